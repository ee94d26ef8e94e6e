#pragma once
// Sends a file of the data folder: its whole content or the byte range that the request's
// Range header asks for (cpp-httplib answers 206 with Content-Range for one range), paced
// when a throttle fault is armed, and whole with 200 when an ignore-Range fault is armed.
// A path from the request never leaves the folder it is served from.

#include <filesystem>
#include <string>

#include "server/Exchange.h"
#include "server/StopSignal.h"

namespace server {

class FileSender {
public:
    explicit FileSender(const StopSignal& stopping) : stopping_(stopping) {}

    // Serves `relative` below `folder`; 404 when it is missing or would leave the folder.
    void send(Exchange& exchange, const std::filesystem::path& folder, const std::string& relative) const;

    static std::string contentType(const std::filesystem::path& file);

private:
    const StopSignal& stopping_;
};

}  // namespace server
