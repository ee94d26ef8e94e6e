/*
 * Keeps the answered requests in one vector behind one mutex. The queries hand out copies, so a
 * test can walk its result without the lock while worker threads go on adding.
 */
#include "server/RequestLog.h"

#include <algorithm>
#include <iterator>

namespace server {

void RequestLog::add(RequestRecord record) {
    std::lock_guard lock(mutex_);
    // At 20,000 records the oldest 2,000 go in one step, so the costly shift of the rest comes
    // once in 2,000 adds.
    if (records_.size() >= kMaxEntries) records_.erase(records_.begin(), records_.begin() + kMaxEntries / 10);
    records_.push_back(std::move(record));
}

std::vector<RequestRecord> RequestLog::entries() const {
    std::lock_guard lock(mutex_);
    return records_;
}

std::vector<RequestRecord> RequestLog::matching(const std::function<bool(const RequestRecord&)>& wanted) const {
    std::lock_guard lock(mutex_);
    std::vector<RequestRecord> found;
    // The filter runs under the lock, so it must not call back into the log.
    std::copy_if(records_.begin(), records_.end(), std::back_inserter(found), wanted);
    return found;
}

std::vector<RequestRecord> RequestLog::entriesOfType(const std::string& type) const {
    return matching([&](const RequestRecord& record) { return record.type == type; });
}

std::vector<RequestRecord> RequestLog::entriesForPath(const std::string& path) const {
    return matching([&](const RequestRecord& record) { return record.path == path; });
}

std::size_t RequestLog::size() const {
    std::lock_guard lock(mutex_);
    return records_.size();
}

void RequestLog::clear() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

}  // namespace server
