#pragma once
// The faults that tests arm, by request type or by path. A path ending in "/" covers every
// path below it ("/media/"); other paths match exactly. A type fault wins over a path fault.
// A fault with a count answers that many requests and then disarms itself. While the
// server is down every request's connection closes before any byte, whatever is armed.

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "server/Fault.h"

namespace server {

class FaultInjector {
public:
    void setForType(const std::string& type, Fault fault);
    void setForPath(const std::string& path, Fault fault);
    void clear();  // the site is up again too
    void setDown(bool down);
    bool isDown() const;
    // The fault that answers this request, counted as used.
    std::optional<Fault> take(const std::string& path, const std::string& type);
    // How many requests faults have answered since the start.
    std::size_t takenCount() const;

private:
    static std::optional<Fault> use(std::map<std::string, Fault>& faults, const std::string& key);

    std::optional<Fault> find(const std::string& path, const std::string& type);

    mutable std::mutex mutex_;  // tests arm, worker threads take
    std::map<std::string, Fault> byType_;
    std::map<std::string, Fault> byPath_;
    std::size_t taken_ = 0;
    bool down_ = false;
};

}  // namespace server
