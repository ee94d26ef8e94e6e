// A 200 MB recording sent to a real FTP server on loopback (Debian's pyftpdlib, the one the
// tests and scripts/run start) through the whole upload queue (the record made and queued,
// the check against the stand-in upload API, the transfer with its progress saved to the
// store and reported to the list, and the size check that finds the file whole on the
// server), against the curl command
// line uploading the same file to the same server, in the same run. The bare transfer
// (`DataTransferTool` alone) is printed beside them. Each side runs a few rounds,
// alternating, each to a fresh remote file; the best round of each counts (the least
// disturbed by the machine). The save step's fixed 1.6 s pause after the transfer is not
// part of the speed.
// Last line: upload ours=<MB/s> baseline=<MB/s> ratio=<ours/baseline> unit=MB/s

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "app/transfer/upload/DataTransferTool.h"
#include "app/transfer/upload/UploadCoreDataStorage.h"
#include "app/transfer/upload/UploadManager.h"
#include "bench/BenchFiles.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/Reachability.h"
#include "server/FtpServerProcess.h"
#include "server/Site.h"
#include "server/StandInServer.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kFileBytes = 200u << 20;
constexpr int kRounds = 5;

// Made once and kept: 200 MB of bytes that do not compress.
fs::path sourceFile() { return bench::incompressibleFile("upload-200MB.bin", kFileBytes, 88172645u); }

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double ours(const tavo::DataTransferTool::Values& values, const fs::path& remote) {
    fs::remove(remote);
    const auto start = std::chrono::steady_clock::now();
    auto tool = platform::make<tavo::DataTransferTool>();
    tool->transferWithVideo(values);
    const double elapsed = seconds(start);
    if (fs::file_size(remote) != kFileBytes) std::fprintf(stderr, "ours: the remote file is not whole\n");
    return elapsed;
}

// The record made for the recording and queued, until its transfer is complete and checked
// (status 7); nothing when it did not end so.
double throughQueue(const fs::path& file, int round, const fs::path& root) {
    const std::string name = "bench-" + std::to_string(round) + ".mp4";
    const fs::path recording = fs::path(tavo::Tools::localVideoPath()) / name;
    std::error_code ec;
    fs::create_hard_link(file, recording, ec);
    if (ec) fs::copy_file(file, recording, fs::copy_options::overwrite_existing);
    auto store = tavo::UploadCoreDataStorage::sharedUploadStorage();
    auto queue = tavo::UploadManager::sharedUploadManager();
    const auto start = std::chrono::steady_clock::now();
    auto record = tavo::VQUploadVideo::uploadVideoWithLocalPath(name, store->managedObjectContext());
    queue->addToUploadQueueWithVideo(record);
    platform::RunLoop::main().runUntil(
        [&] {
            return record->status() != tavo::VQUploadVideo::kUploading &&
                   record->status() != tavo::VQUploadVideo::kWaiting;
        },
        600);
    const double elapsed = seconds(start);
    const bool whole = record->status() == tavo::VQUploadVideo::kSaving;
    const fs::path remote = root / record->file_name().value_or("?");
    if (!whole || fs::file_size(remote, ec) != kFileBytes)
        std::fprintf(stderr, "queue: the remote file is not whole\n");
    queue->deleteUploadVideo(record);
    fs::remove(remote, ec);
    platform::RunLoop::main().drain();
    return elapsed;
}

// curl -T, with the account handed over on its standard input (never on its command line).
double baseline(const fs::path& file, const std::string& url, const std::string& account, const fs::path& remote) {
    fs::remove(remote);
    int input[2];
    if (pipe(input) != 0) return 0;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        dup2(input[0], STDIN_FILENO);
        close(input[0]);
        close(input[1]);
        execlp("curl", "curl", "-s", "-K", "-", "-T", file.c_str(), url.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(input[0]);
    const std::string config = "user = \"" + account + "\"\n";
    if (write(input[1], config.data(), config.size()) < 0) std::perror("write");
    close(input[1]);
    int status = 0;
    waitpid(child, &status, 0);
    const double elapsed = seconds(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || fs::file_size(remote) != kFileBytes)
        std::fprintf(stderr, "curl failed (is the curl package installed?)\n");
    return elapsed;
}

}  // namespace

int main() {
    auto& config = platform::Config::shared();
    const fs::path file = sourceFile();
    const fs::path root = bench::benchFolder() / "upload-ftp-root";
    fs::remove_all(root);

    server::FtpServerProcess::Options options;
    options.root = root;
    options.user = config.text("upload.ftpUser");
    options.password = config.text("upload.ftpPassword");
    server::FtpServerProcess ftp(options);
    if (!ftp.start()) {
        std::fprintf(stderr, "the FTP server did not start (is python3-pyftpdlib installed?)\n");
        return 1;
    }

    // The client's own world: a home of its own, the stand-in site's upload API, Wi-Fi, signed in.
    server::StandInServer site(server::ServerOptions::forTests());
    if (!site.start()) {
        std::fprintf(stderr, "the stand-in server did not start\n");
        return 1;
    }
    const fs::path home = bench::benchFolder() / "upload-home";
    fs::remove_all(home);
    platform::paths::setHome(home);
    config.set("server", site.baseUrl());
    config.set("upload.conversionFtp", ftp.address());
    platform::Reachability::setForcedStatus(2);
    tavo::StorageTools::saveValueWithKey("user_hex", site.site().accounts().userHexOf("demo"));
    tavo::StorageTools::saveValueWithKey("userid", "demo");

    tavo::DataTransferTool::Values values;
    values.localFilePath = file.string();
    values.fileName = "ours.bin";
    values.ftpAddress = "conv1.tavo.test";
    values.vmd5 = "bench";
    values.fileSize = static_cast<double>(kFileBytes);
    values.ftpEndpoint = ftp.address();
    values.user = options.user;
    values.password = options.password;

    double bestOurs = 1e9, bestCurl = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const double bare = ours(values, root / "ours.bin");
        fs::remove(root / "ours.bin");
        const double o = throughQueue(file, round, root);
        const double b = baseline(file, "ftp://" + ftp.address() + "/curl.bin", options.user + ":" + options.password,
                                  root / "curl.bin");
        fs::remove(root / "curl.bin");
        std::printf("round %d: queue %.3f s, bare transfer %.3f s, curl %.3f s\n", round + 1, o, bare, b);
        bestOurs = std::min(bestOurs, o);
        bestCurl = std::min(bestCurl, b);
    }
    ftp.stop();
    site.stop();
    fs::remove_all(root);
    fs::remove_all(home);
    const double mb = static_cast<double>(kFileBytes) / 1e6;
    const double oursRate = mb / bestOurs, curlRate = mb / bestCurl;
    std::printf("upload ours=%.1f baseline=%.1f ratio=%.3f unit=MB/s\n", oursRate, curlRate, oursRate / curlRate);
    return 0;
}
