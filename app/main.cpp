// tavo: the client.
//   tavo [--headless] [--drive FILE] [--screenshots DIR] [--home DIR] [--screen 480|568]
//        [--scale 1|2] [--open-url URL] [--push JSON] [--local JSON]
// The window fits the display unless --scale names its pixels a point. --help prints the
// usage; an option it does not know prints it too and exits with 2, and without a display
// (and without --headless) the client says so and exits with 1 before it starts anything.
// A second tavo started while one runs hands its address, push or local notification to
// the running one and leaves. Headless runs with a script use a manual clock, so waits and
// launch timers take no real time (the clock starts at the real date; a script's "date"
// line moves it); the script's end terminates the app as a user would. A script's
// screenshots go to DIR/screenshots of the home folder, or to --screenshots DIR, by their
// file names: a run by hand never writes over the pictures committed under docs/.
// SIGINT and SIGTERM terminate it too (the download database is written out first).

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "app/player/VideoPlayer.h"
#include "app/recording/VQBaseCameraViewController.h"
#include "app/shell/VQAppDelegate.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlBackend.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/LibraryFolders.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Font.h"
#include "platform/net/HttpRequest.h"
#include "platform/net/NetworkThread.h"
#include "platform/net/Reachability.h"
#include "platform/services/LaunchOptions.h"
#include "platform/services/LocalMessageChannel.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/PushService.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/Application.h"
#include "platform/ui/Driver.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebPagePictures.h"
#include "platform/webpage/PageProcess.h"

using namespace platform;

namespace {

struct Options {
    bool headless = false;
    std::string drive;
    std::string screenshots;  // empty: the home folder's "screenshots"
    std::string home;
    double screenHeight = 0;        // 0: the setting's
    double windowScale = 0;         // 0: fit the display
    std::vector<std::string> rest;  // the launch options' flags
};

constexpr const char* kUsage =
    "usage: tavo [--headless] [--drive FILE] [--screenshots DIR] [--home DIR] [--screen 480|568]\n"
    "            [--scale 1|2] [--open-url URL] [--push JSON] [--local JSON]\n"
    "  --headless      no window: the app runs on its own renderer (scripts, servers without a display)\n"
    "  --drive FILE    walks the app through the script FILE (see docs/ui.md), then quits\n"
    "  --screenshots DIR\n"
    "                  where the script's screenshots go, by file name (default: the home folder's\n"
    "                  screenshots/; docs/screenshots/NAME refreshes a script's committed ones)\n"
    "  --home DIR      keeps the app's files under DIR instead of the user's home\n"
    "  --screen N      the phone's screen height in points: 480 or 568\n"
    "  --scale N       window pixels a point (the window fits the display without it)\n"
    "  --open-url URL, --push JSON, --local JSON\n"
    "                  launches as the phone would for an address, a push payload or a local\n"
    "                  notification (handed to a tavo already running, if there is one)\n"
    "  --help          prints this\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// The launch flags, read by LaunchOptions: the name, and with it the value when it is
// not written as --flag=value.
bool isLaunchFlag(const std::string& argument) {
    const std::string name = argument.substr(0, argument.find('='));
    return name == "--open-url" || name == "--push" || name == "--local";
}

enum class Parsed { Run, Help, Wrong };

Parsed parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string text;
        if (a == "--help" || a == "-h") {
            return Parsed::Help;
        } else if (a == "--headless") {
            options.headless = true;
        } else if (a == "--drive") {
            if (!value(options.drive)) return Parsed::Wrong;
        } else if (a == "--screenshots") {
            if (!value(options.screenshots)) return Parsed::Wrong;
        } else if (a == "--home") {
            if (!value(options.home)) return Parsed::Wrong;
        } else if (a == "--screen") {
            if (!value(text) || (text != "480" && text != "568")) return Parsed::Wrong;
            options.screenHeight = std::stod(text);
        } else if (a == "--scale") {
            if (!value(text) || (text != "1" && text != "2")) return Parsed::Wrong;
            options.windowScale = std::stod(text);
        } else if (isLaunchFlag(a)) {
            options.rest.push_back(a);
            if (a.find('=') == std::string::npos && i + 1 < argc) options.rest.push_back(argv[++i]);
        } else {
            std::fprintf(stderr, "tavo: unknown option %s\n", a.c_str());
            return Parsed::Wrong;
        }
    }
    return Parsed::Run;
}

// What the phone's system would hand the running app: pushes, addresses and local
// notifications from a second tavo (through the local socket) and the scheduled ones.
void connectSystemMessages() {
    auto& application = Application::shared();
    auto channel = LocalMessageChannel::sharedInstance();
    auto push = PushService::sharedInstance();
    push->setReceiveHandler(
        [&application](const Dictionary& payload) { application.receiveRemoteNotification(payload); });
    push->listenOn(*channel);
    auto local = LocalNotifications::sharedInstance();
    local->setDeliveryHandler([&application](const LocalNotification& notification) {
        application.receiveLocalNotification(notification.toValue().dictionary());
    });
    local->listenOn(*channel);
    channel->setHandler(kLocalMessageUrl, [&application](const Value& body) {
        if (body.isText()) application.openURLFromOtherApplication(body.text());
    });
    channel->listen();
}

// SIGINT and SIGTERM become a termination on the main run loop, so the app leaves the way a
// closed window makes it leave. Called before any other thread starts, so all inherit the mask.
void terminateOnSignals() {
    static sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::thread([] {
        int received = 0;
        sigwait(&signals, &received);
        RunLoop::main().post([] { Application::shared().terminate(); });
    }).detach();
}

// The driver's "server down|up": the stand-in server's switch, a POST on loopback that the
// script waits for (the site's own answers are what the script is about, not this one).
bool switchServer(bool up) {
    auto& config = Config::shared();
    auto request =
        HttpRequest::withUrl(config.text("server") + config.text(up ? "standIn.upPath" : "standIn.downPath"));
    request->setPostBody({}, "text/plain");
    request->startAsynchronous();
    RunLoop::main().runUntil([&] { return request->isFinished(); }, HttpRequest::kDefaultTimeOutSeconds);
    return request->state() == HttpRequest::State::Finished && request->responseStatusCode() == 200;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    switch (parse(argc, argv, options)) {
        case Parsed::Help: std::fputs(kUsage, stdout); return 0;
        case Parsed::Wrong: return usage();
        case Parsed::Run: break;
    }
    if (!options.home.empty()) paths::setHome(options.home);
    // Before any thread starts and before the GL driver or the sound library loads.
    keepLibraryFilesInHome();
    if (options.screenHeight > 0) Screen::setHeight(options.screenHeight);

    auto launch = LaunchOptions::parse(options.rest);
    if (!launch) {
        std::fprintf(stderr, "tavo: %s\n", launch.error().description().c_str());
        return usage();
    }
    if (LocalMessageChannel::isInstanceRunning(LocalMessageChannel::defaultSocketPath())) {
        switch (launch->handToRunningInstance()) {
            case LocalMessageChannel::SendResult::Delivered: return 0;
            case LocalMessageChannel::SendResult::Rejected:
                std::fprintf(stderr, "tavo: the running instance refused the message\n");
                return 1;
            case LocalMessageChannel::SendResult::NoInstance: break;  // it just left: this one runs
        }
    }
    if (!options.headless && !SdlBackend::hasDisplay()) {
        std::fprintf(stderr,
                     "tavo: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); "
                     "run with --headless, or under a display\n");
        return 1;
    }
    terminateOnSignals();
    prepareTextContext();
    prepareDigests();

    bool scripted = options.headless && !options.drive.empty();
    // The real date, so that what a run stores ages as it would on the device.
    if (scripted) Clock::install(std::make_shared<ManualClock>(SystemClock().wallTime()));

    std::unique_ptr<HeadlessBackend> quiet;
    std::unique_ptr<SdlBackend> shown;
    Renderer* renderer = nullptr;
    if (options.headless) {
        quiet = std::make_unique<HeadlessBackend>();
        renderer = &quiet->renderer();
    } else {
        shown = std::make_unique<SdlBackend>(2, options.windowScale);
        if (auto opened = shown->open("Tavo"); !opened) {
            std::fprintf(stderr, "tavo: %s (try --headless)\n", opened.error().message.c_str());
            return 1;
        }
        renderer = &shown->renderer();
    }

    connectSystemMessages();
    launch->collectLocalNotification(*LocalNotifications::sharedInstance());
    auto delegate = make<tavo::VQAppDelegate>();
    auto& application = Application::shared();
    application.setDelegate(delegate);
    // The app leaves at once when it ends (what it keeps is written out by then). Static
    // destructors are skipped: single instances would otherwise outlive the run loop
    // their destructors cancel their timers on. The queues' running work ends first, as it
    // does where a program returns from main, so none is cut off half way.
    int scriptStatus = 0;
    application.setExitHandler([&scriptStatus](int code) {
        (void)DispatchQueue::stopAllForExit();  // leaving either way; a late queue is named
        std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
        // What the single instances still hold is reachable; anything else is a leak.
        __lsan_do_leak_check();
#endif
        std::_Exit(scriptStatus != 0 ? scriptStatus : code);
    });
    application.launch(launch->toDictionary());
    if (quiet) quiet->open();

    if (!options.drive.empty()) {
        Driver driver(*renderer);
        if (shown) driver.setPump([&] { shown->pumpOnce(0); });
        driver.setNetworkHandler([](int kind) { Reachability::setForcedStatus(kind); });
        driver.setServerHandler(switchServer);
        const std::filesystem::path shots =
            options.screenshots.empty() ? paths::home() / "screenshots" : std::filesystem::path(options.screenshots);
        driver.setScreenshotFolder(shots);
        driver.setQuietCheck([] {
            return NetworkThread::shared().idle() && RemoteImageLoader::sharedInstance()->runningLoadCount() == 0 &&
                   WebPagePictures::decodingCount() == 0 && PageProcess::busyCount() == 0 &&
                   !tavo::VideoPlayer::isOpening() && !tavo::VQBaseCameraViewController::isOpening();
        });
        DriverResult result = driver.runFile(options.drive);
        if (!result.ok) {
            std::fprintf(stderr, "tavo: %s line %d: %s\n", options.drive.c_str(), result.line, result.message.c_str());
            scriptStatus = 1;
        }
        if (driver.scriptScreenshotCount() > 0)
            std::fprintf(stderr, "tavo: %d screenshots in %s\n", driver.scriptScreenshotCount(), shots.c_str());
        if (quiet) {
            application.terminate();
            return scriptStatus;
        }
    }
    if (shown)
        shown->run();
    else
        quiet->run();
    return scriptStatus;
}
