#pragma once
// What the answer that began a partial download said about its file, kept beside the
// partial file ("<partial>.resume") so that a later attempt appends only to the same file.
//
// The validator sent back as If-Range is the strong ETag, else the Last-Modified date (a
// weak ETag may not validate a range). An answer continues the file when every validator
// it carries equals the one kept and the whole length it announces equals the one kept.
// A record with nothing to check (no validator, no length) cannot vouch for a partial file.
//
// Ordering keeps a kill at any moment safe: the record is dropped before its partial file
// is emptied and written again only after, and the partial file goes before its record.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/foundation/Error.h"
#include "platform/net/ResponseSink.h"

namespace platform {

struct ResumeRecord {
    std::string etag;          // as the server sent it, quotes included; "" when none or weak
    std::string lastModified;  // as the server sent it; "" when none
    std::int64_t length = -1;  // the whole file's size; -1 when not announced

    // The record of an answer that carries the whole file of `length` bytes (-1: unknown).
    static ResumeRecord ofAnswer(const HeaderList& headers, std::int64_t length);
    // Nothing when the partial file has no readable record.
    static std::optional<ResumeRecord> load(const std::filesystem::path& partial);
    Result<void> save(const std::filesystem::path& partial) const;
    // Fine when there is none.
    static Result<void> discard(const std::filesystem::path& partial);
    // Every record in `folder` whose partial file is gone: what a kill between a finished
    // file's move and its record's discard (or between a partial file's removal and its
    // record's) leaves. Only for an owner that knows no download of the folder is running.
    static void removeOrphansIn(const std::filesystem::path& folder);
    static std::filesystem::path pathFor(const std::filesystem::path& partial);

    bool canVouch() const { return !etag.empty() || !lastModified.empty() || length >= 0; }
    // The If-Range value; "" when there is no validator.
    std::string validator() const { return etag.empty() ? lastModified : etag; }
    // Whether an answer about the whole file of `length` bytes (-1: not said) is about this file.
    bool isContinuedBy(const HeaderList& headers, std::int64_t length) const;
};

}  // namespace platform
