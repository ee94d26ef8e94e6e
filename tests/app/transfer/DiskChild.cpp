// The client on a small disk of its own, for the full-disk tests: the process enters a
// user and mount namespace of its own and mounts a tmpfs as its home, so that it can fill
// the disk and free it again without touching the machine's.
//
//   transfer_disk_child fills HOME SERVER FLVID SERVER_FILE [PICTURES]
//     downloads the video; when two fifths are held the disk fills; once space is back
//     the row is resumed to its end.
//   transfer_disk_child full-launch HOME SERVER FLVID SERVER_FILE [PICTURES]
//     downloads the video and pauses a second row, fills the disk, launches again (a new
//     program image in the same namespace) and opens the offline tab; then frees space and
//     shows the tab again.
//
// It prints what the user saw as "name=value" lines on its output, for the test to judge,
// and saves the offline tab's pictures in PICTURES when given. Exit status 0 when every
// step could be taken, 3 when one timed out, 5 when the disk could not be set up.

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>

#include "app/kit/VQErrorView.h"
#include "app/offline/OfflineSizeTexts.h"
#include "app/offline/OfflineViewController.h"
#include "app/services/Tools.h"
#include "app/shell/VQAppDelegate.h"
#include "app/transfer/DataManager.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Application.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Window.h"

namespace fs = std::filesystem;
using namespace tavo;

namespace {

// Enough for the queue to start (it wants 100 MiB free); tmpfs takes memory only for what
// is written.
constexpr std::uintmax_t kRoomyDisk = 110ull * 1024 * 1024;
constexpr double kPatience = 90;

struct Arguments {
    std::string scenario, home, server, flvid, serverFile, pictures;
};

bool writeText(const char* path, const std::string& text) {
    std::ofstream file(path);
    file << text;
    return bool(file.flush());
}

bool enterOwnNamespace() {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    if (!writeText("/proc/self/setgroups", "deny") ||
        !writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
        !writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        return false;
    // Nothing mounted here reaches the machine's namespace.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

std::uintmax_t usedBytes(const std::string& home) {
    struct statvfs disk {};
    if (::statvfs(home.c_str(), &disk) != 0) return 0;
    return (disk.f_blocks - disk.f_bfree) * disk.f_frsize;
}

bool sizeDisk(const std::string& home, std::uintmax_t bytes, bool remount) {
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    return ::mount("tavo-disk", home.c_str(), "tmpfs", remount ? MS_REMOUNT : 0, options.c_str()) == 0;
}

// Leaves no byte free: the disk holds exactly what is on it.
bool fillDisk(const std::string& home, std::uintmax_t spare = 0) {
    return sizeDisk(home, usedBytes(home) + spare, true);
}

void report(const std::string& name, const std::string& value) { std::printf("%s=%s\n", name.c_str(), value.c_str()); }
void report(const std::string& name, std::int64_t value) { report(name, std::to_string(value)); }

std::string contentOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The launched client: the application delegate over the tmpfs home, on Wi-Fi, and the
// offline tab in a window of its own.
class Client {
public:
    explicit Client(const Arguments& arguments) : arguments_(arguments) {
        platform::paths::setHome(arguments.home);
        platform::Config::shared().set("server", arguments.server);
        platform::Reachability::setForcedStatus(2);
        application_ = platform::make<VQAppDelegate>();
        platform::Application::shared().setDelegate(application_);
        queue_ = DataManager::sharedInstance();
    }

    std::shared_ptr<DataManager>& queue() { return queue_; }

    OfflineViewController& openTab() {
        window_ = platform::make<platform::Window>();
        window_->setBackgroundColor(platform::Color::whiteColor());
        window_->makeKeyAndVisible();
        tab_ = platform::make<OfflineViewController>();
        window_->addSubview(tab_->view());
        tab_->view()->setFrame({0, 0, 320, 568});
        tab_->viewWillAppear(false);
        return *tab_;
    }
    OfflineViewController& tab() { return *tab_; }

    DataManager::Row row(const std::string& flvid) {
        const auto& controller = queue_->fetchedResultsController();
        if (!controller) return nullptr;
        for (const auto& row : controller->fetchedObjects())
            if (row->text("flvid") == flvid) return row;
        return nullptr;
    }
    std::int64_t state(const std::string& flvid) {
        auto found = row(flvid);
        return found ? found->integer("state") : -1;
    }
    bool waitFor(const std::function<bool()>& done) { return platform::RunLoop::main().runUntil(done, kPatience); }

    // What the caching page's first row and the tab's other lines read.
    void reportTab(const std::string& prefix) {
        tab_->tableView()->layoutIfNeeded();
        report(prefix + "caching", tab_->downloadingButton()->titleForState(platform::ControlStateNormal));
        report(prefix + "downloaded", tab_->downloadedButton()->titleForState(platform::ControlStateNormal));
        report(prefix + "footer", tab_->totalSizeLabel()->text());
        report(prefix + "footerNow",
               OfflineSizeTexts::diskSpaceLine(Tools::usedDiskSpaceInApp(), Tools::availableDiskSpace()));
        std::string cover;
        if (auto card = tab_->tableView()->viewWithTag(VQErrorView::kTag)) collectTexts(*card, cover);
        report(prefix + "cover", cover);
        if (auto cell = std::dynamic_pointer_cast<OfflineLongCell>(tab_->tableView()->cellForRowAtIndexPath({0, 0}))) {
            report(prefix + "rowState", cell->downloadingFlagLabel()->text());
            report(prefix + "rowHeld", cell->downLoadedSizeLabel()->text());
        }
    }

    void picture(const std::string& name) {
        if (arguments_.pictures.empty()) return;
        platform::RunLoop::main().advance(1.5);
        tab_->view()->layoutIfNeeded();
        platform::Renderer renderer{platform::Size{320, 568}, 2};
        renderer.render();
        fs::create_directories(arguments_.pictures);
        if (!renderer.snapshot()->writePng(fs::path(arguments_.pictures) / (name + ".png")))
            report("pictureFailed", name);
    }

    // Everything goes, as at the end of a run: the store's connection closes cleanly.
    void quit() {
        queue_->stopAllForExit();
        if (window_) window_->setHidden(true);
        tab_.reset();
        window_.reset();
        queue_.reset();
        platform::RunLoop::main().reset();
        platform::testing::resetWorld();
        application_.reset();
        platform::Application::shared().resetForTesting();
    }

private:
    static void collectTexts(const platform::View& view, std::string& into) {
        if (auto label = dynamic_cast<const platform::Label*>(&view)) into += (into.empty() ? "" : "|") + label->text();
        for (const auto& child : view.subviews()) collectTexts(*child, into);
    }

    const Arguments& arguments_;
    std::shared_ptr<VQAppDelegate> application_;
    std::shared_ptr<DataManager> queue_;
    std::shared_ptr<platform::Window> window_;
    std::shared_ptr<OfflineViewController> tab_;
};

std::shared_ptr<DownloadItem> recordOf(const std::string& flvid, const std::string& title, std::int32_t state) {
    auto item = platform::make<DownloadItem>();
    item->setFlvid(flvid);
    item->setTitle(title);
    item->setState(state);
    item->setType(DownloadItem::kOwnType);
    item->setStatus(kDownloadUnfinishedStatus);
    item->setDefinition(DownloadItem::kInitialDefinition);
    return item;
}

int fills(const Arguments& arguments) {
    Client client(arguments);
    client.queue()->insertDownloadItem(recordOf(arguments.flvid, "夜色中的城市", DownloadItem::kWaiting), false);
    // Opened after the video is added, so that its toast is not in the pictures.
    client.openTab().changeState(client.tab().downloadingButton().get());
    const std::string partial = *DownloadItem::partialPathForId(arguments.flvid);
    const auto whole = static_cast<std::int64_t>(fs::file_size(arguments.serverFile));
    if (!client.waitFor([&] { return Tools::fileSizeAtPath(partial) >= whole * 2 / 5; })) return 3;
    client.reportTab("before.");
    if (!fillDisk(arguments.home, 16 * 1024)) return 5;
    // The transfer fails on the full disk; the same turn of the loop shows it.
    if (!client.waitFor([&] { return client.state(arguments.flvid) != DownloadItem::kDownloading; })) return 3;
    report("stateAfterFill", client.state(arguments.flvid));
    report("heldAfterFill", Tools::fileSizeAtPath(partial));
    client.reportTab("full.");
    client.picture("offline-06-disk-full-paused");

    if (!sizeDisk(arguments.home, kRoomyDisk, true)) return 5;
    client.queue()->networkChange(2);
    if (!client.waitFor([&] { return client.state(arguments.flvid) == DownloadItem::kFinished; })) return 3;
    const std::string finished = *DownloadItem::finishedPathForId(arguments.flvid);
    report("identical", contentOf(finished) == contentOf(arguments.serverFile) ? 1 : 0);
    report("rows", static_cast<std::int64_t>(client.queue()->fetchedResultsController()->fetchedObjects().size()));
    client.quit();
    return 0;
}

int fullLaunch(const Arguments& arguments, char** argv) {
    {
        Client client(arguments);
        client.queue()->insertDownloadItem(recordOf(arguments.flvid, "夜色中的城市", DownloadItem::kWaiting), false);
        if (!client.waitFor([&] { return client.state(arguments.flvid) == DownloadItem::kFinished; })) return 3;
        client.queue()->insertDataForUpdate(
            *recordOf("waiting-1", "周末厨房：十分钟早餐", DownloadItem::kPausedByUser));
        client.quit();
    }
    if (!fillDisk(arguments.home)) return 5;
    argv[1] = const_cast<char*>("full-launch-again");
    ::execv("/proc/self/exe", argv);
    return 5;
}

int fullLaunchAgain(const Arguments& arguments) {
    Client client(arguments);
    client.queue()->startDownloadAtLaunch();
    client.openTab();
    report("storeOpen", client.queue()->fetchedResultsController() ? 1 : 0);
    client.reportTab("full.");
    client.picture("offline-07-launch-on-full-disk");

    if (!sizeDisk(arguments.home, kRoomyDisk, true)) return 5;
    client.tab().viewWillDisappear(false);
    client.tab().viewWillAppear(false);
    report("storeOpenAfterFreeing", client.queue()->fetchedResultsController() ? 1 : 0);
    client.reportTab("freed.");
    client.picture("offline-08-space-freed");
    client.tab().changeState(client.tab().downloadingButton().get());
    client.reportTab("freedCaching.");
    client.quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6 || argc > 7) {
        std::fprintf(stderr, "usage: %s fills|full-launch HOME SERVER FLVID SERVER_FILE [PICTURES]\n", argv[0]);
        return 64;
    }
    Arguments arguments{argv[1], argv[2], argv[3], argv[4], argv[5], argc == 7 ? argv[6] : ""};
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (arguments.scenario == "full-launch-again") return fullLaunchAgain(arguments);
    if (!enterOwnNamespace() || !sizeDisk(arguments.home, kRoomyDisk, false)) {
        std::perror("the disk of the child");
        return 5;
    }
    if (arguments.scenario == "fills") return fills(arguments);
    if (arguments.scenario == "full-launch") return fullLaunch(arguments, argv);
    return 64;
}
