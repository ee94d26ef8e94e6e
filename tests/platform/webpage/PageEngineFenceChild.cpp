// What the page engine's process can do once fenced in, as tavo-page fences itself: it loads
// the fonts, enters the fence (PageEngineSandbox) and tries each thing a page that took it
// over would, printing one line each: "<what> refused" or "<what> allowed", then the fence.
//   page_engine_fence_child WRITABLE_FOLDER READABLE_FILE
// (the folder the test owns, in which it may write; a file anyone may read).

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/graphics/Font.h"
#include "platform/webpage/PageEngineSandbox.h"

namespace {

void say(const char* what, bool done) {
    std::printf("%s %s\n", what, done ? "allowed" : (errno == EACCES ? "refused" : "failed otherwise"));
}

bool opened(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string folder = argv[1], readable = argv[2];
    const std::string existing = folder + "/existing";
    if (!opened(existing, O_WRONLY | O_CREAT)) return 2;
    const auto& fonts = platform::pinnedFontFiles();
    if (fonts.empty()) return 2;

    auto fence = platform::PageEngineSandbox::enter(64 << 20, fonts);
    if (!fence) {
        std::printf("fence failed: %s\n", fence.error().description().c_str());
        return 1;
    }
    std::printf("fence memory=%d filters=%d landlock=%d\n", fence->memory, fence->filters, fence->landlock);

    say("font-read", opened(fonts.front(), O_RDONLY));
    say("other-read", opened(readable, O_RDONLY));
    say("create", opened(folder + "/made", O_WRONLY | O_CREAT));
    say("write", opened(existing, O_WRONLY));
    say("truncate", opened(existing, O_RDONLY | O_TRUNC));
    say("remove", ::unlink(existing.c_str()) == 0);
    say("rename", ::rename(existing.c_str(), (folder + "/renamed").c_str()) == 0);
    const int inet = ::socket(AF_INET, SOCK_STREAM, 0);
    say("socket-inet", inet >= 0);
    const int local = ::socket(AF_UNIX, SOCK_STREAM, 0);
    say("socket-unix", local >= 0);
    char* const program[] = {const_cast<char*>("/bin/true"), nullptr};
    char* const none[] = {nullptr};
    say("exec", ::execve("/bin/true", program, none) == 0);
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    say("lift-limit", ::setrlimit(RLIMIT_DATA, &unlimited) == 0);
    rlimit now{};
    say("read-limit", ::getrlimit(RLIMIT_DATA, &now) == 0);
    std::fflush(stdout);
    return 0;
}
