/*
 * Keeps the whole list as one stored array and no copy in memory: save reads it through words,
 * reorders it and writes all of it back.
 */
#include "app/discovery/search/VQSearchHistory.h"

#include <algorithm>

#include "app/services/StorageTools.h"

namespace tavo {

using platform::Array;
using platform::Value;

std::vector<std::string> VQSearchHistory::words() {
    const Value stored = StorageTools::valueForKey(kKey);
    std::vector<std::string> found;
    if (!stored.isArray()) return found;
    // Items that are not texts are skipped one by one; the rest of the array still counts.
    for (const Value& item : stored.array())
        if (item.isText()) found.push_back(item.stringValue());
    return found;
}

void VQSearchHistory::save(const std::string& word) {
    std::vector<std::string> list = words();
    if (auto held = std::find(list.begin(), list.end(), word); held != list.end()) {
        // Moves the held word to the front and shifts those before it by one: saving c into a, b,
        // c gives c, a, b.
        std::rotate(list.begin(), held, held + 1);
    } else {
        // Cutting to five first makes room for the new word, and also shortens a stored list that
        // is over the limit.
        if (list.size() >= kLimit) list.resize(kLimit - 1);
        list.insert(list.begin(), word);
    }
    Array stored;
    for (const std::string& item : list) stored.emplace_back(item);
    StorageTools::saveValueWithKey(kKey, Value(std::move(stored)));
}

bool VQSearchHistory::clear() {
    if (StorageTools::valueForKey(kKey).isNil()) return false;
    StorageTools::removeValueForKey(kKey);
    return true;
}

}  // namespace tavo
