/*
 * Keeps a map of totals under one mutex; a name starts at zero with its first increment.
 */
#include "server/support/Counters.h"

namespace server {

void Counters::increment(const std::string& name) {
    std::lock_guard lock(mutex_);
    ++values_[name];
}

std::int64_t Counters::value(const std::string& name) const {
    std::lock_guard lock(mutex_);
    // Uses find() so that asking for an unknown name does not add it.
    auto it = values_.find(name);
    return it == values_.end() ? 0 : it->second;
}

std::map<std::string, std::int64_t> Counters::all() const {
    std::lock_guard lock(mutex_);
    return values_;
}

void Counters::clear() {
    std::lock_guard lock(mutex_);
    values_.clear();
}

}  // namespace server
