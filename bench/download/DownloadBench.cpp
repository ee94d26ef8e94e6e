// A 200 MB offline download through the client's whole queue (play information, the row's
// store updates and progress, the resumable transfer, the move into the finished folder,
// the check that the file is a video)
// against the curl command line fetching the same file from the same in-process HTTP
// server over loopback, in the same run. The platform's bare download request is timed too
// and printed per round. Each side runs a few rounds, alternating; the best round of each
// counts (the least disturbed by the machine).
// Last line: download ours=<MB/s> baseline=<MB/s> ratio=<ours/baseline> unit=MB/s

#include <fcntl.h>
#include <httplib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "app/shell/VQAppDelegate.h"
#include "app/transfer/DataManager.h"
#include "bench/BenchFiles.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/DownloadRequest.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Application.h"
#include "tests/platform/media/MediaFixtures.h"

namespace fs = std::filesystem;
using namespace platform;

namespace {

constexpr std::size_t kFileBytes = 200u << 20;
constexpr int kRounds = 3;

// Made once and kept: a movie of 200 MB whose bytes do not compress. The queue finishes a
// row only for a file that decodes as a video, so it is the media tests' short clip (its
// index first) followed by a box that players skip ("free", with a 64-bit size) holding the
// rest of the 200 MB.
fs::path sourceFile() {
    const fs::path path = bench::benchFolder() / "download-200MB.mp4";
    std::error_code ec;
    if (fs::file_size(path, ec) == kFileBytes) return path;
    const Bytes clip = platform::testing::readFile(platform::testing::clipFile());
    constexpr std::size_t kBoxHeader = 16;  // size 1, "free", the 64-bit size
    const std::uint64_t box = kFileBytes - clip.size();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(clip.data()), static_cast<std::streamsize>(clip.size()));
    const char header[8] = {0, 0, 0, 1, 'f', 'r', 'e', 'e'};
    out.write(header, sizeof header);
    for (int shift = 56; shift >= 0; shift -= 8) out.put(static_cast<char>((box >> shift) & 0xff));
    bench::writeIncompressible(out, box - kBoxHeader, 2463534242u);
    return path;
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double ours(const std::string& url, const fs::path& folder) {
    fs::path destination = folder / "ours.bin";
    fs::remove(destination);
    auto request = DownloadRequest::withUrl(url);
    request->setFolder(folder);
    request->setDestinationPath(destination);
    request->setTemporaryPath(folder / "ours.part");
    bool ended = false;
    request->setCompletionBlock([&](const auto&) { ended = true; });
    request->setFailedBlock([&](const auto&) { ended = true; });
    auto start = std::chrono::steady_clock::now();
    request->startAsynchronous();
    RunLoop::main().runUntil([&] { return ended; }, 600);
    double elapsed = seconds(start);
    if (request->state() != HttpRequest::State::Finished || fs::file_size(destination) != kFileBytes) {
        std::fprintf(stderr, "our download failed: %s\n", request->error() ? request->error()->reason().c_str() : "");
        std::exit(1);
    }
    fs::remove(destination);
    return elapsed;
}

constexpr const char* kVideoId = "bench200";

// The whole queue: the video is added as a player page adds it, and the clock stops when
// its row is finished. The row and its file are deleted afterwards for the next round.
double throughQueue() {
    auto queue = tavo::DataManager::sharedInstance();
    auto item = platform::make<tavo::DownloadItem>();
    item->setFlvid(kVideoId);
    item->setTitle("bench");
    item->setState(tavo::DownloadItem::kWaiting);
    item->setType(tavo::DownloadItem::kOwnType);
    item->setStatus(tavo::kDownloadUnfinishedStatus);
    item->setDefinition(tavo::DownloadItem::kInitialDefinition);
    auto row = [&]() -> std::shared_ptr<StoreObject> {
        for (const auto& each : queue->fetchedResultsController()->fetchedObjects())
            if (each->text("flvid") == kVideoId) return each;
        return nullptr;
    };
    auto start = std::chrono::steady_clock::now();
    queue->insertDownloadItem(item, false);
    RunLoop::main().runUntil(
        [&] {
            auto current = row();
            return !current || current->integer("state") == tavo::DownloadItem::kFinished ||
                   current->integer("state") == tavo::DownloadItem::kPausedBySystem;
        },
        600);
    double elapsed = seconds(start);
    auto done = row();
    auto file = tavo::DownloadItem::finishedPathForId(kVideoId);
    std::error_code ec;
    if (!done || done->integer("state") != tavo::DownloadItem::kFinished || !file ||
        fs::file_size(*file, ec) != kFileBytes) {
        std::fprintf(stderr, "the queue's download failed\n");
        std::exit(1);
    }
    queue->deleteAllDownloadItemWithArray({done});
    return elapsed;
}

double baseline(const std::string& url, const fs::path& folder) {
    fs::path destination = folder / "curl.bin";
    fs::remove(destination);
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        execlp("curl", "curl", "-s", "-o", destination.c_str(), url.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    double elapsed = seconds(start);
    std::error_code ec;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || fs::file_size(destination, ec) != kFileBytes) {
        std::fprintf(stderr, "curl failed (is the curl package installed?)\n");
        std::exit(1);
    }
    fs::remove(destination);
    return elapsed;
}

}  // namespace

int main() {
    fs::path source = sourceFile();
    fs::path folder = bench::benchFolder() / "download-out";
    fs::create_directories(folder);

    int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    httplib::Server server;
    server.Get("/video.mp4", [fd](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(kFileBytes, "video/mp4",
                                 [fd](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                     std::vector<char> chunk(std::min<std::size_t>(length, 1 << 20));
                                     ssize_t n = ::pread(fd, chunk.data(), chunk.size(), static_cast<off_t>(offset));
                                     return n > 0 && sink.write(chunk.data(), static_cast<std::size_t>(n));
                                 });
    });
    int port = server.bind_to_any_port("127.0.0.1");
    std::string base = "http://127.0.0.1:" + std::to_string(port);
    std::string url = base + "/video.mp4";
    // The play information of the one video: the file above, with its size.
    server.Get(std::string("/mobile/") + kVideoId + "/", [url](const httplib::Request&, httplib::Response& res) {
        Array files{Dictionary{
            {"type", "wvga"}, {"url", url}, {"totaltime", "1000"}, {"filesize", static_cast<long long>(kFileBytes)}}};
        res.set_content(json::write(Value(Dictionary{{"info", Dictionary{{"rfiles", files}}}})), "application/json");
    });
    std::thread serving([&] { server.listen_after_bind(); });

    // The client's own world: a home folder of its own, this server as the site, Wi-Fi.
    fs::path home = bench::benchFolder() / "download-home";
    fs::remove_all(home);
    paths::setHome(home);
    Config::shared().set("server", base);
    Reachability::setForcedStatus(2);
    auto application = make<tavo::VQAppDelegate>();
    Application::shared().setDelegate(application);

    double bestOurs = 1e9, bestBaseline = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        double bare = ours(url, folder);
        double o = throughQueue();
        double b = baseline(url, folder);
        std::printf("round %d: queue %.3f s, bare request %.3f s, curl %.3f s\n", round + 1, o, bare, b);
        bestOurs = std::min(bestOurs, o);
        bestBaseline = std::min(bestBaseline, b);
    }
    fs::remove_all(home);
    server.stop();
    serving.join();
    ::close(fd);

    double megabytes = static_cast<double>(kFileBytes) / (1 << 20);
    double oursRate = megabytes / bestOurs, baselineRate = megabytes / bestBaseline;
    std::printf("download ours=%.1f baseline=%.1f ratio=%.3f unit=MB/s\n", oursRate, baselineRate,
                oursRate / baselineRate);
    return 0;
}
