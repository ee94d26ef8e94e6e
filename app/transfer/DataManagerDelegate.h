#pragma once
// What the offline list hears from the download queue while it is on screen. Both
// operations are optional (the defaults do nothing).

#include <string>

namespace tavo {

class DataManagerDelegate {
public:
    // Why downloads stopped, for `tipDownloadType`.
    enum TipType { kTipNoSpace = 1, kTipCellular = 2, kTipNoNetwork = 3, kTipOtherNetworkChange = 4 };

    virtual ~DataManagerDelegate() = default;
    // The free-space text, after every finished transfer.
    virtual void updateAvailableDiskSpace(const std::string& text) {}
    virtual void tipDownloadType(int type) {}
};

}  // namespace tavo
