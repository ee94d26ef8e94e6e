#pragma once
// What the upload tests share: the stand-in server (its upload API answers the client), a
// real FTP server (Debian's pyftpdlib, a child process) holding the uploaded files in a
// folder of the test's own, the demo account signed in, and a log of the transfers'
// reports as the main run loop delivers them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/services/StorageTools.h"
#include "app/services/Tools.h"
#include "app/transfer/upload/UploadKeys.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "server/FtpServerProcess.h"
#include "server/Site.h"
#include "tests/app/services/StandInPeer.h"
#include "tests/support/TestPaths.h"

namespace tavo::testing {

// The transfers' reports in the order they were delivered. A transfer hands them to the
// main run loop: a test reads them after draining it (or running it until the transfer has
// left its pool). Each notes whether it came on the main thread.
class TransferReports {
public:
    TransferReports() {
        subscription_ = platform::NotificationCenter::defaultCenter().addObserver(
            this, upload::kTransferProgressNotification, nullptr, [this](const platform::Notification& note) {
                std::lock_guard lock(mutex_);
                reports_.push_back(note.userInfo);
                if (!platform::RunLoop::isMainThread()) ++offMainThread_;
            });
    }
    // Reports that came on another thread than the main one.
    int offMainThread() const {
        std::lock_guard lock(mutex_);
        return offMainThread_;
    }
    std::vector<platform::Dictionary> all() const {
        std::lock_guard lock(mutex_);
        return reports_;
    }
    std::vector<int> types() const {
        std::vector<int> types;
        for (const auto& report : all())
            types.push_back(static_cast<int>(report.get(upload::kReportType).integerValue()));
        return types;
    }
    std::size_t count() const { return all().size(); }
    platform::Dictionary last() const {
        auto reports = all();
        return reports.empty() ? platform::Dictionary() : reports.back();
    }
    void clear() {
        std::lock_guard lock(mutex_);
        reports_.clear();
        offMainThread_ = 0;
    }

private:
    mutable std::mutex mutex_;  // a report off the main thread would be a fault, but is kept
    int offMainThread_ = 0;
    std::vector<platform::Dictionary> reports_;
    platform::Subscription subscription_;
};

class UploadTest : public StandInServerTest {
protected:
    void SetUp() override {
        StandInServerTest::SetUp();
        ftpRoot_ = home_ / "ftp-root";
        signIn("demo");
        server_->site().uploadApi().setFtpFolder(std::nullopt);
    }
    void TearDown() override {
        for (auto& ftp : ftpServers_) ftp->stop();
        StandInServerTest::TearDown();
    }

    void signIn(const std::string& account) {
        StorageTools::saveValueWithKey("user_hex", server_->site().accounts().userHexOf(account));
        StorageTools::saveValueWithKey("userid", account);
    }
    static void signOut() {
        StorageTools::removeValueForKey("user_hex");
        StorageTools::removeValueForKey("userid");
    }

    // A real FTP server on a free loopback port, keeping its files in `ftpRoot_`, and the
    // client's conversion hosts (and, for vsftpd, its login) pointed at it.
    server::FtpServerProcess& startFtp(server::FtpServerProcess::Options options) {
        options.root = ftpRoot_;
        options.user = platform::Config::shared().text("upload.ftpUser");
        options.password = platform::Config::shared().text("upload.ftpPassword");
        ftpServers_.push_back(std::make_unique<server::FtpServerProcess>(options));
        auto& ftp = *ftpServers_.back();
        EXPECT_TRUE(ftp.start());
        platform::Config::shared().set("upload.conversionFtp", ftp.address());
        platform::Config::shared().set("upload.ftpUser", ftp.loginUser());
        return ftp;
    }
    server::FtpServerProcess& startFtp(std::optional<std::size_t> cutAfter = std::nullopt, std::size_t readLimit = 0,
                                       bool writeAfterHangup = false) {
        server::FtpServerProcess::Options options;
        options.cutAfter = cutAfter;
        options.readLimit = readLimit;
        options.writeAfterHangup = writeAfterHangup;
        return startFtp(std::move(options));
    }

    // A server that refuses every upload with the FTP reply `code`.
    static server::FtpServerProcess::Options refusingStore(int code) {
        server::FtpServerProcess::Options options;
        options.refuseStore = code;
        return options;
    }

    // Servers whose word is not what they hold: every upload is answered "226 Transfer
    // complete." while the file kept is off by a byte, either way.
    struct OffSize {
        const char* name;
        long bytes;  // what the server's file holds past what was sent
    };
    static constexpr OffSize kOffSizes[] = {{"a byte fewer", -1}, {"a byte more", 1}};
    static server::FtpServerProcess::Options keepingOffBy(long bytes) {
        server::FtpServerProcess::Options options;
        options.keepOffBy = bytes;
        return options;
    }

    // proftpd with its own defaults (a STOR after a REST refused), or refusing overwrites too.
    static server::FtpServerProcess::Options proftpd(bool refuseOverwrite) {
        server::FtpServerProcess::Options options;
        options.kind = server::FtpServerProcess::Kind::Proftpd;
        options.refuseOverwrite = refuseOverwrite;
        return options;
    }

    // A file of `size` bytes of a repeating, position-dependent pattern in the local
    // recordings folder; its absolute path.
    static std::string writeRecording(const std::string& name, std::size_t size) {
        std::filesystem::create_directories(Tools::localVideoPath());
        const std::string path = Tools::localVideoPath() + "/" + name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        std::string block(4096, '\0');
        for (std::size_t written = 0; written < size;) {
            for (std::size_t i = 0; i < block.size(); ++i)
                block[i] = static_cast<char>((written + i) * 131 + (written + i) / 4093);
            const std::size_t n = std::min(block.size(), size - written);
            out.write(block.data(), static_cast<std::streamsize>(n));
            written += n;
        }
        return path;
    }
    static std::string contents(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // A slow server that writes what its sockets hold even after the client has hung up:
    // bytes an interrupted upload already sent land seconds after it ended.
    server::FtpServerProcess& startLateWritingFtp() { return startFtp(std::nullopt, 400'000, true); }

    std::filesystem::path ftpRoot_;
    std::vector<std::unique_ptr<server::FtpServerProcess>> ftpServers_;
};

}  // namespace tavo::testing
