#pragma once
// Named event counters (beacons, push registrations, ad requests and reports) that tests
// read to check what the client reported. Shared by all worker threads.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace server {

class Counters {
public:
    void increment(const std::string& name);
    std::int64_t value(const std::string& name) const;
    std::map<std::string, std::int64_t> all() const;
    void clear();

private:
    mutable std::mutex mutex_;  // worker threads count, tests read
    std::map<std::string, std::int64_t> values_;
};

}  // namespace server
