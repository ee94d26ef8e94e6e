#include "platform/webpage/PageEngineSandbox.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "platform/foundation/Text.h"

namespace platform {

namespace {

// The access rights and scopes of later Landlock versions, by the version that brought them
// (the kernel's interface; the system's headers may be older than the kernel).
constexpr std::uint64_t kLandlockFsVersion1 = (1ULL << 13) - 1;  // execute ... make symlink
constexpr std::uint64_t kLandlockRefer = 1ULL << 13;             // version 2
constexpr std::uint64_t kLandlockTruncate = 1ULL << 14;          // version 3
constexpr std::uint64_t kLandlockIoctlDevice = 1ULL << 15;       // version 5
constexpr std::uint64_t kLandlockTcpBindAndConnect = 3;          // version 4
constexpr std::uint64_t kLandlockScopes = 3;                     // version 6: abstract sockets, signals
constexpr std::uint64_t kLandlockReadFile = LANDLOCK_ACCESS_FS_READ_FILE;
constexpr std::uint64_t kLandlockReadDirectory = LANDLOCK_ACCESS_FS_READ_DIR;

struct LandlockRulesetAttributes {
    std::uint64_t handledFs = 0;
    std::uint64_t handledNet = 0;
    std::uint64_t scoped = 0;
};

struct LandlockPathBeneath {
    std::uint64_t allowed = 0;
    std::int32_t parentFd = -1;
} __attribute__((packed));

// The data the process holds now, as RLIMIT_DATA counts it.
std::size_t dataBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmData:", 0) == 0) return std::size_t(std::stoull(line.substr(7))) * 1024;
    return 0;
}

Result<void> limitMemory(std::size_t memoryBytes) {
    const std::size_t held = dataBytes();
    if (held == 0) return Error{"page engine", 1, "the memory held is not known"};
    const rlimit data{held + memoryBytes, held + memoryBytes};
    if (::setrlimit(RLIMIT_DATA, &data) != 0) return Error::posix("limiting the memory");
    // A crash leaves no copy of a hostile page's memory on the disk.
    const rlimit core{0, 0};
    if (::setrlimit(RLIMIT_CORE, &core) != 0) return Error::posix("refusing core files");
    return {};
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// What a sanitizer reads after the fence is up: the files of the code mapped (the program and
// its libraries), and the suppressions files its options name ("suppressions=PATH", options
// parted by colons).
std::vector<std::filesystem::path> sanitizerReads() {
    std::set<std::filesystem::path> files;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (const auto at = line.find(" /"); at != std::string::npos) files.insert(line.substr(at + 1));
    for (const char* variable : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"}) {
        const char* options = std::getenv(variable);
        for (const auto& option : split(options ? options : "", ":"))
            if (option.rfind("suppressions=", 0) == 0) files.insert(option.substr(13));
    }
    std::vector<std::filesystem::path> readable;
    for (const auto& file : files)
        if (std::filesystem::is_regular_file(file)) readable.push_back(file);
    return readable;
}
#endif

// False where the kernel has no Landlock.
Result<bool> enterLandlock(const std::vector<std::filesystem::path>& readable) {
    const long version = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (version < 1) return false;
    LandlockRulesetAttributes attributes;
    attributes.handledFs = kLandlockFsVersion1;
    if (version >= 2) attributes.handledFs |= kLandlockRefer;
    if (version >= 3) attributes.handledFs |= kLandlockTruncate;
    if (version >= 5) attributes.handledFs |= kLandlockIoctlDevice;
    if (version >= 4) attributes.handledNet = kLandlockTcpBindAndConnect;
    if (version >= 6) attributes.scoped = kLandlockScopes;
    const std::size_t size = version >= 6   ? sizeof attributes
                             : version >= 4 ? 2 * sizeof(std::uint64_t)
                                            : sizeof(std::uint64_t);
    const int ruleset = int(::syscall(SYS_landlock_create_ruleset, &attributes, size, 0));
    if (ruleset < 0) return Error::posix("making the file fence");
    auto allow = [ruleset](const std::filesystem::path& path, std::uint64_t access) -> Result<void> {
        const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
        if (fd < 0) return Error::posix("opening " + path.string() + " for the file fence");
        LandlockPathBeneath beneath{access, fd};
        const long added = ::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &beneath, 0);
        ::close(fd);
        if (added != 0) return Error::posix("letting the fence read " + path.string());
        return {};
    };
    Result<void> allowed;
    for (const auto& path : readable)
        if (allowed) allowed = allow(path, kLandlockReadFile);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // A sanitizer's report reads the process's own maps and the files of its code to name
    // the code it shows, and the leak check at the end reads its suppressions then.
    if (allowed) allowed = allow("/proc", kLandlockReadFile | kLandlockReadDirectory);
    for (const auto& file : sanitizerReads())
        if (allowed) allowed = allow(file, kLandlockReadFile);
#endif
    if (allowed && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) allowed = Error::posix("giving up privileges");
    if (allowed && ::syscall(SYS_landlock_restrict_self, ruleset, 0) != 0)
        allowed = Error::posix("entering the file fence");
    ::close(ruleset);
    if (!allowed) return allowed.error();
    return true;
}

Result<void> enterFilters() {
    scmp_filter_ctx filter = ::seccomp_init(SCMP_ACT_ALLOW);
    if (!filter) return Error{"page engine", 1, "the system-call filters could not be made"};
    const std::uint32_t refused = SCMP_ACT_ERRNO(EACCES);
    int failed = 0;
    // No connection anywhere, no program, no limit lifted.
    for (int call : {SCMP_SYS(socket), SCMP_SYS(execve), SCMP_SYS(execveat), SCMP_SYS(setrlimit)})
        failed |= ::seccomp_rule_add(filter, refused, call, 0);
    failed |= ::seccomp_rule_add(filter, refused, SCMP_SYS(prlimit64), 1, SCMP_A2(SCMP_CMP_NE, 0));
    // No file written, made, renamed or removed. Opening with any of these flags asks to
    // write (O_TMPFILE carries O_WRONLY or O_RDWR); openat2 hides its flags in a structure.
    for (std::uint64_t flag :
         {std::uint64_t(O_WRONLY), std::uint64_t(O_RDWR), std::uint64_t(O_CREAT), std::uint64_t(O_TRUNC)}) {
        failed |= ::seccomp_rule_add(filter, refused, SCMP_SYS(open), 1, SCMP_A1(SCMP_CMP_MASKED_EQ, flag, flag));
        failed |= ::seccomp_rule_add(filter, refused, SCMP_SYS(openat), 1, SCMP_A2(SCMP_CMP_MASKED_EQ, flag, flag));
    }
    for (int call :
         {SCMP_SYS(openat2), SCMP_SYS(creat),    SCMP_SYS(truncate),  SCMP_SYS(unlink),   SCMP_SYS(unlinkat),
          SCMP_SYS(rename),  SCMP_SYS(renameat), SCMP_SYS(renameat2), SCMP_SYS(mkdir),    SCMP_SYS(mkdirat),
          SCMP_SYS(rmdir),   SCMP_SYS(link),     SCMP_SYS(linkat),    SCMP_SYS(symlink),  SCMP_SYS(symlinkat),
          SCMP_SYS(mknod),   SCMP_SYS(mknodat),  SCMP_SYS(chmod),     SCMP_SYS(fchmodat), SCMP_SYS(chown),
          SCMP_SYS(lchown),  SCMP_SYS(fchownat)})
        failed |= ::seccomp_rule_add(filter, refused, call, 0);
    if (failed == 0) failed = ::seccomp_load(filter);
    ::seccomp_release(filter);
    if (failed != 0) return Error::posix("entering the system-call filters", -failed);
    return {};
}

}  // namespace

bool PageEngineSandbox::tieToParent(pid_t parent) {
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0) != 0) return false;
    // The parent may have gone before the request was made: then nobody sends the signal.
    return ::getppid() == parent;
}

Result<PageEngineSandbox::Fence> PageEngineSandbox::enter(std::size_t memoryBytes,
                                                          const std::vector<std::filesystem::path>& readable) {
    Fence fence;
    if (auto limited = limitMemory(memoryBytes); !limited) return limited.error();
    fence.memory = true;
    auto landlock = enterLandlock(readable);
    if (!landlock) return landlock.error();
    fence.landlock = *landlock;
    if (auto filtered = enterFilters(); !filtered) return filtered.error();
    fence.filters = true;
    return fence;
}

}  // namespace platform
