#pragma once
// What the page process gives up before it reads a page. It runs litehtml on whatever a
// server sends, so it is fenced in as if the page could take it over:
//
// - it dies with the client, even when the client is killed with SIGKILL (the kernel sends
//   it SIGKILL when its parent goes);
// - it may hold only so much more memory than it held once set up (its data, as the kernel
//   counts it: heap and private mappings, whatever allocator, sanitizers' included);
// - it opens no socket, starts no program, changes no limit of its own, writes, creates,
//   renames or removes no file (seccomp filters, refused with EACCES), and, where the kernel
//   has Landlock, reads no file but the fonts it names and connects nowhere.
//
// Entered once, by the process itself, after its fonts are loaded and before the first
// page; nothing of it can be undone.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

namespace platform {

class PageEngineSandbox {
public:
    // Asks for SIGKILL when the parent ends; false when `parent` is already gone (the
    // process then has nobody to serve).
    static bool tieToParent(pid_t parent);

    struct Fence {
        bool memory = false;    // the memory limit holds
        bool filters = false;   // the system-call filters hold
        bool landlock = false;  // the kernel limits files and connections to what is allowed
    };
    // `memoryBytes` more than held now; reads of `readable` (files) alone.
    static Result<Fence> enter(std::size_t memoryBytes, const std::vector<std::filesystem::path>& readable);
};

}  // namespace platform
