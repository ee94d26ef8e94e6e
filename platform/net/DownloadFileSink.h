#pragma once
// The sink of a resumable download: the body goes into a temporary file, which becomes
// the destination when the download completes.
//
// The answer that starts the file leaves a ResumeRecord beside it (its validator and the
// whole length). Each later attempt asks for the bytes after the temporary file's length,
// with the validator as If-Range; a partial file without a record that can vouch for it
// is fetched again from the start. A 206 whose range starts there and whose validator and
// whole length are the kept ones is appended; any other 206 drops the file and starts
// over, as does a 200, which is the whole file again (changed, or a server that ignores
// ranges): two files are never joined. A 416 means there is nothing after our length:
// when the server's full size equals what we hold the download is complete, otherwise the
// file is dropped and fetched again. Any other status leaves the file as it was. On
// failure the partial file stays for the next attempt. Progress is the fraction of the
// whole file held, reported at most ten times a second plus once at the end.
//
// An answer that cannot be the file asked for is refused before a byte of its body is
// written, with an UnusableAnswer failure: a body sent with a Content-Encoding other than
// identity (its lengths and ranges count the encoded bytes, and the file's are asked for),
// a web page served with a success status (when the owner refuses them), or a whole file
// whose size is outside the window the owner expects (an error page, a cut or another
// file). An answer of unknown length is measured against that window at its end instead,
// and as it comes: one that runs past the size the server told or the top of the window (a
// body that never ends) is refused at the first byte past it, and what it wrote goes.
// Files are made private (0600), their folders 0700.
//
// An owner that wants room left on the disk (`Room`) has the free space asked before each
// piece is written: a piece that would leave less fails the attempt as a full disk does,
// keeping what was written for the next attempt.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/net/ResponseSink.h"
#include "platform/net/ResumeRecord.h"

namespace platform {

class DownloadFileSink final : public ResponseSink {
public:
    using ProgressReport = std::function<void(double)>;  // called on the network thread
    // The whole file's expected size and how far from it an answer may be; a negative
    // length expects nothing.
    struct ExpectedLength {
        std::int64_t length = -1;
        std::int64_t tolerance = 0;
        bool admits(std::int64_t total) const;
    };

    // The free space to leave on the download's disk; nothing is checked while it is 0.
    struct Room {
        std::uint64_t leastFreeBytes = 0;
        std::function<std::optional<std::uint64_t>()> freeBytes;  // asked on the network thread
    };

    DownloadFileSink(std::filesystem::path temporaryPath, std::filesystem::path destinationPath, ProgressReport report,
                     ExpectedLength expected, Room room, bool refusesWebPages);
    ~DownloadFileSink() override;

    HeaderList requestHeaders() override;
    Verdict begin(long status, const HeaderList& headers) override;
    bool write(const char* data, std::size_t size) override;
    void progress(std::int64_t received, std::int64_t expected) override;
    bool finish() override;
    void abandon() override { closeFile(); }
    HttpError failure() const override;

private:
    bool openFile(bool append);
    bool closeFile();
    Verdict beginWholeFile(const HeaderList& headers, std::int64_t total);
    Verdict startOver();
    Verdict refuse(std::string problem);
    // A refusal when an answer's whole length is outside the expected window.
    std::optional<Verdict> refusalOfLength(std::int64_t total);
    // The most bytes the file may hold: the size the server told, else the top of the
    // expected window; -1 when neither is known.
    std::int64_t mostBytes() const;
    bool refuseOverlongAnswer(std::int64_t most);
    bool hasRoomFor(std::size_t bytes);
    bool moveIntoPlace();
    void report(double fraction, bool always);

    // All fields belong to the network thread.
    std::filesystem::path temporaryPath_;
    std::filesystem::path destinationPath_;
    ProgressReport report_;
    ExpectedLength expected_;
    Room room_;
    bool refusesWebPages_ = false;
    bool refused_ = false;  // the answer was not the file: an UnusableAnswer failure
    int fd_ = -1;
    std::int64_t offset_ = 0;       // bytes held when the attempt began
    std::int64_t written_ = 0;      // bytes written by this attempt
    std::int64_t total_ = -1;       // the whole file's size, when the server told it
    ResumeRecord record_;           // of the partial file this attempt continues
    bool alreadyComplete_ = false;  // a 416 confirmed we hold the whole file
    double lastReport_ = 0;
    std::string problem_;
};

}  // namespace platform
