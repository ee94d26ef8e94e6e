#pragma once
// The requests the server answered, in arrival order, for tests to read. A long-running
// server keeps the newest kMaxEntries.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "server/exchange/RequestRecord.h"

namespace server {

class RequestLog {
public:
    static constexpr std::size_t kMaxEntries = 20000;

    void add(RequestRecord record);
    std::vector<RequestRecord> entries() const;
    std::vector<RequestRecord> entriesOfType(const std::string& type) const;
    std::vector<RequestRecord> entriesForPath(const std::string& path) const;
    std::size_t size() const;
    void clear();

private:
    std::vector<RequestRecord> matching(const std::function<bool(const RequestRecord&)>& wanted) const;

    mutable std::mutex mutex_;  // worker threads add, tests read
    std::vector<RequestRecord> records_;
};

}  // namespace server
