#pragma once
// Sends a file of the data folder: its whole content or the byte range that the request's
// Range header asks for (cpp-httplib answers 206 with Content-Range for one range), 416
// with "Content-Range: bytes */SIZE" when no range asked for has a byte in the file, paced
// when a throttle fault is armed, and whole with 200 when an ignore-Range fault is armed.
// A path from the request never leaves the folder it is served from.
//
// Every answer names its file's version with a strong ETag (inode, size and modification
// time) and a Last-Modified date. A range whose If-Range names another version is not
// sent: the whole file comes with 200, so a client never joins two versions.
//
// A test may change a file under its address (`replace`): the new content is served from
// memory with new validators until `restore`, and the data folder is left alone (other
// test binaries share it).

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "server/exchange/Exchange.h"
#include "server/support/StopSignal.h"

namespace server {

class FileSender {
public:
    explicit FileSender(const StopSignal& stopping) : stopping_(stopping) {}

    // Serves `relative` below `folder`; 404 when it is missing or would leave the folder.
    void send(Exchange& exchange, const std::filesystem::path& folder, const std::string& relative) const;

    // Serves `content` in place of `file` (a path inside a served folder, which must exist).
    void replace(const std::filesystem::path& file, std::string content);
    void restore(const std::filesystem::path& file);

    static std::string contentType(const std::filesystem::path& file);

private:
    struct Replacement {
        std::string content;
        std::string etag;
        std::string lastModified;
    };
    std::shared_ptr<const Replacement> replacementOf(const std::filesystem::path& file) const;

    const StopSignal& stopping_;
    mutable std::mutex mutex_;  // guards the replacements; worker threads read them
    std::map<std::filesystem::path, std::shared_ptr<const Replacement>> replacements_;
    long long lastReplacementTime_ = 0;  // keeps every replacement's date apart from the one before
};

}  // namespace server
