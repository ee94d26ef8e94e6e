/*
 * Keeps the validators and length of a download's first answer as a small JSON file beside the
 * partial file, and compares later answers with them. ofAnswer() builds a record, save() and
 * load() carry it across runs, and isContinuedBy() judges a new answer. Throughout, an empty
 * string or a length of -1 means unknown, and an unknown kept value rules nothing out.
 */
#include "platform/net/ResumeRecord.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"

namespace platform {
namespace {

constexpr const char* kETagKey = "etag";
constexpr const char* kLastModifiedKey = "lastModified";
constexpr const char* kLengthKey = "length";
constexpr std::string_view kResumeSuffix = ".resume";  // after the partial file's name

// "abc" with its quotes passes; W/"abc" fails on its first character, and a lone quote fails on
// its size.
bool isStrongTag(std::string_view tag) { return tag.size() >= 2 && tag.front() == '"' && tag.back() == '"'; }

}  // namespace

std::filesystem::path ResumeRecord::pathFor(const std::filesystem::path& partial) {
    std::filesystem::path record = partial;
    // += extends the file name, where / would add a folder level: "a.zip" becomes "a.zip.resume".
    record += std::string(kResumeSuffix);
    return record;
}

ResumeRecord ResumeRecord::ofAnswer(const HeaderList& headers, std::int64_t length) {
    ResumeRecord record;
    if (std::string tag = headerValue(headers, "ETag"); isStrongTag(tag)) record.etag = tag;
    record.lastModified = headerValue(headers, "Last-Modified");
    record.length = length;
    return record;
}

std::optional<ResumeRecord> ResumeRecord::load(const std::filesystem::path& partial) {
    auto text = FileSystem::readText(pathFor(partial));
    if (!text) return std::nullopt;
    auto stored = json::parse(*text);
    if (!stored || !stored->isDictionary()) return std::nullopt;
    ResumeRecord record;
    record.etag = (*stored)[kETagKey].stringValue();
    record.lastModified = (*stored)[kLastModifiedKey].stringValue();
    // A missing length must read as -1, because 0 is a real length, that of an empty file.
    record.length = (*stored)[kLengthKey].isNil() ? -1 : (*stored)[kLengthKey].integerValue();
    // The stored text gets the same test as a header, so etag is either empty or strong whichever
    // way the record was made.
    if (!record.etag.empty() && !isStrongTag(record.etag)) record.etag.clear();
    return record;
}

Result<void> ResumeRecord::save(const std::filesystem::path& partial) const {
    Dictionary fields{{kETagKey, etag}, {kLastModifiedKey, lastModified}, {kLengthKey, length}};
    return FileSystem::replaceAtomically(pathFor(partial), json::write(Value(std::move(fields))));
}

Result<void> ResumeRecord::discard(const std::filesystem::path& partial) {
    std::filesystem::path record = pathFor(partial);
    // A missing record counts as success, so callers can discard without looking first.
    if (!FileSystem::exists(record)) return {};
    return FileSystem::removeItem(record);
}

void ResumeRecord::removeOrphansIn(const std::filesystem::path& folder) {
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an empty walk instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // A file named just ".resume" is skipped, as it would leave an empty partial name.
        // "a.zip.resume" has 12 characters; less the suffix's 7, "a.zip" remains.
        if (name.size() <= kResumeSuffix.size() || !hasSuffix(name, kResumeSuffix)) continue;
        const std::filesystem::path partial = folder / name.substr(0, name.size() - kResumeSuffix.size());
        if (!FileSystem::exists(partial))
            logIfFailed("net", "cannot remove a resume record left behind", FileSystem::removeItem(entry.path()));
    }
}

// A record that knows nothing accepts whatever answer comes, so canVouch() has to be asked
// separately.
bool ResumeRecord::isContinuedBy(const HeaderList& headers, std::int64_t answerLength) const {
    auto differs = [&headers](const std::string& kept, std::string_view name) {
        std::string sent = headerValue(headers, name);
        // A validator missing on either side is no difference; a weak tag sent against a kept
        // strong one is.
        return !kept.empty() && !sent.empty() && sent != kept;
    };
    if (differs(etag, "ETag") || differs(lastModified, "Last-Modified")) return false;
    // A kept length of 1000 needs an answer of exactly 1000: one that does not say its length (-1)
    // is turned down.
    return length < 0 || answerLength == length;
}

}  // namespace platform
