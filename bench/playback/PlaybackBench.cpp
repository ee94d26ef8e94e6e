// Plays a 30-second 640x480 H.264 clip at full speed through the whole player (demuxer,
// decoder, conversion to BGRA, presenting thread, frame hand-off to the main thread) and
// compares the CPU time it takes with `ffmpeg -i clip -f null -` decoding the same file in
// the same run. Last line: playback ours=<s> baseline=<s> ratio=<ours/baseline> unit=cpu-s

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/FrameSink.h"
#include "platform/media/QueuePlayer.h"
#include "tests/platform/media/MediaFixtures.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](timeval t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct Run {
    double cpuSeconds = 0;
    std::uint64_t picturesHandedOver = 0;
    std::uint64_t mainThreadNotices = 0;
    bool ended = false;
};

// A rate far beyond real time makes every picture due as soon as it is decoded.
constexpr float kFullSpeed = 1e6f;

Run playThrough(const fs::path& clip) {
    Run run;
    const double before = processCpuSeconds();
    auto item = PlayerItem::playerItemWithURL("file://" + clip.string());
    auto player = QueuePlayer::queuePlayerWithItems({item});
    auto notices = player->videoOutput()->observe([&] {
        ++run.mainThreadNotices;
        (void)player->videoOutput()->latestFrame();  // what a renderer would take
    });
    auto ended = NotificationCenter::defaultCenter().addObserver(
        nullptr, kPlayerItemDidPlayToEndTimeNotification, item.get(), [&](const Notification&) { run.ended = true; });
    player->setRate(kFullSpeed);
    RunLoop::main().runUntil([&] { return run.ended || item->status() == PlayerItem::StatusFailed; }, 300);
    run.picturesHandedOver = player->videoOutput()->presentedCount();
    player.reset();
    run.cpuSeconds = processCpuSeconds() - before;
    return run;
}

}  // namespace

int main() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path clip = platform::testing::benchClipFile();
    if (!fs::exists(clip)) {
        std::fprintf(stderr, "could not make the clip with ffmpeg\n");
        return 1;
    }
    const fs::path home = fs::temp_directory_path() / ("tavo-bench-playback-" + std::to_string(::getpid()));
    paths::setHome(home);
    const fs::path local = paths::documents() / clip.filename();
    fs::copy_file(clip, local, fs::copy_options::overwrite_existing);

    playThrough(local);  // warm-up: file cache, libraries, the audio subsystem
    Run ours = playThrough(local);
    auto baseline = platform::testing::runProcess(
        {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-i", local.string(), "-f", "null", "-"});
    fs::remove_all(home);
    if (!ours.ended || !baseline || baseline->exitCode != 0) {
        std::fprintf(stderr, "playback did not finish (ended=%d) or ffmpeg failed\n", ours.ended);
        return 1;
    }
    std::printf("pictures handed over: %llu, main-thread notices: %llu\n",
                static_cast<unsigned long long>(ours.picturesHandedOver),
                static_cast<unsigned long long>(ours.mainThreadNotices));
    std::printf("playback ours=%.3f baseline=%.3f ratio=%.3f unit=cpu-s\n", ours.cpuSeconds, baseline->cpuSeconds,
                ours.cpuSeconds / baseline->cpuSeconds);
    return 0;
}
