// The head of an answer to a resumed download (a status line, then header lines) as the
// download's sink reads it: Content-Range, Content-Length, Content-Encoding, Content-Type
// and the validators. Whatever it holds, an answer that is refused leaves the partial file
// and its record as they were, and one whose body is encoded is never taken as the file.

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/net/DownloadFileSink.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

namespace fs = std::filesystem;
using platform::HeaderList;
using platform::ResumeRecord;

const std::string kHeld(1000, 'p');
const ResumeRecord kKept{"\"v1\"", "Mon, 14 Dec 2026 10:00:00 GMT", 5000};

// The run's own folder, gone when the run ends.
const fs::path& folder() {
    struct Folder {
        fs::path path = fs::temp_directory_path() / ("tavo-fuzz-downloadhead-" + std::to_string(::getpid()));
        ~Folder() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

std::string contentOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Whether any coding named by a Content-Encoding line is other than identity.
bool isEncoded(const HeaderList& headers) {
    for (const auto& [name, value] : headers) {
        if (lower(name) != "content-encoding") continue;
        std::string coding;
        for (char c : value + ",") {
            if (c != ',') {
                if (!std::isspace(static_cast<unsigned char>(c))) coding += c;
                continue;
            }
            if (!coding.empty() && lower(coding) != "identity") return true;
            coding.clear();
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavo::fuzz;
    const std::string text(textOf(data, size));
    const std::string firstLine = text.substr(0, text.find('\n'));
    const long status = std::strtol(firstLine.c_str(), nullptr, 10);
    HeaderList headers;
    for (std::size_t at = text.find('\n'); at != std::string::npos && at + 1 <= text.size();) {
        const std::size_t end = text.find('\n', at + 1);
        const std::string line = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        if (auto colon = line.find(':'); colon != std::string::npos)
            headers.emplace_back(line.substr(0, colon), line.substr(colon + 1));
        at = end;
    }

    const fs::path partial = folder() / "Tmp" / "vd_1.mp4";
    fs::create_directories(partial.parent_path());
    std::ofstream(partial, std::ios::binary | std::ios::trunc) << kHeld;
    require(kKept.save(partial).ok(), "cannot write the record");

    platform::DownloadFileSink sink(partial, folder() / "Finished" / "vd_1.mp4", nullptr, {5000, 1000}, {}, true);
    sink.requestHeaders();
    const auto verdict = sink.begin(status, headers);
    if ((status == 200 || status == 206) && isEncoded(headers))
        require(verdict == platform::ResponseSink::Verdict::Refuse, "an encoded body taken as the file");
    if (verdict == platform::ResponseSink::Verdict::Refuse) {
        require(contentOf(partial) == kHeld, "a refused answer changed the partial file");
        const auto record = ResumeRecord::load(partial);
        require(record && record->etag == kKept.etag && record->lastModified == kKept.lastModified &&
                    record->length == kKept.length,
                "a refused answer changed the record");
    }
    sink.abandon();
    return 0;
}
