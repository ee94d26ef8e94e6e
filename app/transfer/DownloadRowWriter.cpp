/*
 * Turns download records into store rows and sets their state. insertAll builds on insertRow and
 * adds the save; insertRow and writeState only change objects, so their caller has to save the
 * context.
 */
#include "app/transfer/DownloadRowWriter.h"

#include <set>
#include <string>

#include "platform/foundation/Log.h"

namespace tavo {

using platform::Value;

DownloadRowWriter::Row DownloadRowWriter::insertRow(platform::StoreContext& context, const DownloadItem& item,
                                                    std::int32_t state, bool idsAsText) {
    auto inserted = context.insertNewObject(DownloadItem::kClassName);
    if (!inserted) {
        platform::logError(kLogArea, "Unresolved error " + inserted.error().message);
        return nullptr;
    }
    Row row = *inserted;
    for (const auto& [name, value] : item.attributes()) row->setValue(name, value);
    if (idsAsText)
        for (const char* id : {"textid", "cid", "flvid"}) row->setValue(id, Value(item.valueForKey(id).stringValue()));
    // Written after the copied attributes, so the time and the given state replace those of the
    // record.
    row->setValue("date", platform::Date::now());
    row->setValue("state", state);
    return row;
}

platform::Result<void> DownloadRowWriter::insertAll(platform::StoreContext& context,
                                                    const std::vector<const DownloadItem*>& items,
                                                    const IsStored& isStored) {
    std::vector<Row> inserted;
    std::set<std::string> ids;
    auto dropInserted = [&] {
        // Rows left behind would stay in the context and could reach the disk with a later save.
        for (const Row& row : inserted) context.deleteObject(row);
    };
    for (const DownloadItem* item : items) {
        const std::string flvid = item->flvid();
        // The set catches repeats within the list, which isStored may not see before the save: ids
        // "7", "7", "8" give two rows. Records with an empty id are skipped without an error.
        if (flvid.empty() || isStored(*item) || !ids.insert(flvid).second) continue;
        Row row = insertRow(context, *item, item->state(), false);
        if (!row) {
            dropInserted();
            return platform::Error{kLogArea, 2, "cannot insert the row of video " + flvid};
        }
        inserted.push_back(row);
    }
    // Nothing new counts as success and costs no save.
    if (inserted.empty()) return {};
    auto saved = context.save();
    if (!saved) dropInserted();
    return saved;
}

void DownloadRowWriter::writeState(platform::StoreObject& row, std::int32_t state) {
    row.setValue("state", state);
    // Other states leave `status` and `date` as they were.
    if (state == DownloadItem::kFinished) {
        row.setValue("status", kDownloadFinishedStatus);
        row.setValue("date", platform::Date::now());
    }
}

}  // namespace tavo
