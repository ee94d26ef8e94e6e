#pragma once
// Whether a feature must ask before it spends mobile data. Four features (playing, the
// offline tab's downloads, a player's download button, uploading) each keep a state in the
// settings store: "YES" asks before the next use; "NO", saved when the user chose to go on,
// keeps it quiet for the rest of that calendar day. The master switch "wwan" turns every
// question off. It shows no dialog itself. Main thread; only creation takes a lock.

#include <memory>
#include <string_view>

#include "platform/foundation/Date.h"
#include "platform/foundation/Object.h"

namespace tavo {

class WWANManager : public platform::Object {
    TAVO_OBJECT(WWANManager, platform::Object)
public:
    static std::shared_ptr<WWANManager> sharedInstance();
    WWANManager();

    bool isPlayerShouldShowDialog() const;
    bool isDownloadShouldShowDialog() const;
    bool isPlayerDownloadShouldShowDialog() const;
    bool isUploadShouldShowDialog() const;

    void savePlayerState(bool ask);
    void saveDownloadState(bool ask);
    void savePlayerDownloadState(bool ask);
    void saveUploadState(bool ask);

    void setWWANState(bool on);
    bool getWWANState() const;
    // True when the date's calendar day (local time) lies before today's.
    static bool checkDate(platform::Date date);

private:
    bool shouldShowDialog(std::string_view stateKey) const;
    static void saveState(std::string_view stateKey, bool ask);
};

}  // namespace tavo
