#pragma once
// How the download queue hears the transfer: progress, the chosen file, the end, and the
// network's changes. Every operation is optional (the defaults do nothing).

#include <string>

namespace tavo {

class DownloadNetToolsDelegate {
public:
    virtual ~DownloadNetToolsDelegate() = default;
    // Fraction of the whole file held, 0 to 1.
    virtual void downloadProgress(float fraction) {}
    // The whole file is in the finished folder: the transfer checked it against the length
    // the server gave.
    virtual void downloadFinish() {}
    // No usable id, no play information, no usable file, or the transfer failed (a
    // cancellation by the program is never reported).
    virtual void downloadFailed() {}
    // The server answered with something that is not the file (a web page, a file far from
    // the announced size); nothing of it was kept. Without this operation, downloadFailed.
    virtual void downloadRefused() { downloadFailed(); }
    // The file chosen from the play information: its size in bytes, duration text and quality tag.
    virtual void downloadFileSize(double bytes, const std::string& duration, const std::string& definition) {}
    // 0 none, 1 cellular, 2 Wi-Fi.
    virtual void networkChange(unsigned status) {}
};

}  // namespace tavo
