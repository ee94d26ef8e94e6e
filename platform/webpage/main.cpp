// tavo-page: the page engine's process. A web view starts one for each page (PageProcess),
// with its end of a socket as descriptor 3:
//   tavo-page --parent PID --memory BYTES
// It makes its heap ready, loads its fonts, lays out and draws a page of its own once (so that
// nothing it needs later is opened from the disk after the fence is up), fences itself in
// (PageEngineSandbox) and then serves the socket (PageEngineServer).

#include <malloc.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Log.h"
#include "platform/graphics/Font.h"
#include "platform/webpage/PageEngine.h"
#include "platform/webpage/PageEngineSandbox.h"
#include "platform/webpage/PageEngineServer.h"

namespace {

constexpr int kSocket = 3;

// A page's first building in a new process spent as long again faulting in fresh heap pages
// (some 7,000 for the site's 200 KB article) as on litehtml's own work: the heap it will take
// is faulted in, and kept, while the engine waits for its page.
constexpr std::size_t kHeapMadeReady = 32 << 20;

void makeHeapReady() {
    ::mallopt(M_MMAP_THRESHOLD, int(kHeapMadeReady));  // what is freed stays for the next block
    ::mallopt(M_TRIM_THRESHOLD, int(4 * kHeapMadeReady));
    auto* heap = static_cast<volatile unsigned char*>(std::malloc(kHeapMadeReady - 4096));
    if (!heap) return;
    for (std::size_t page = 0; page < kHeapMadeReady - 4096; page += 4096) heap[page] = 0;
    std::free(const_cast<unsigned char*>(heap));
}

// Every face and style a page can ask for, measured and drawn once.
void warmUp() {
    platform::PageEngine engine(nullptr);
    (void)engine.load("http://localhost/", "<p>页 <b>页</b> <i>页 <b>x</b></i> <u>1</u></p><ul><li>·</li></ul>",
                      {320, 480});
    platform::PageEngine::Piece piece;
    piece.pixelWidth = 64;
    piece.pixelHeight = 64;
    std::vector<std::uint8_t> pixels(std::size_t(piece.pixelWidth) * piece.pixelHeight * 4);
    (void)engine.draw(piece, pixels.data());
}

}  // namespace

int main(int argc, char** argv) {
    long parent = 0;
    unsigned long long memory = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--parent") parent = std::strtol(argv[i + 1], nullptr, 10);
        if (option == "--memory") memory = std::strtoull(argv[i + 1], nullptr, 10);
    }
    if (parent <= 0 || memory == 0) {
        platform::logError("web", "tavo-page is started by the client's web view, not by hand");
        return platform::PageEngineServer::kExitBrokenRequest;
    }
    if (!platform::PageEngineSandbox::tieToParent(pid_t(parent))) return 0;
    makeHeapReady();
    warmUp();
    auto fence = platform::PageEngineSandbox::enter(std::size_t(memory), platform::pinnedFontFiles());
    if (!fence) {
        platform::logError("web", "the page engine could not fence itself in: " + fence.error().description());
        return platform::PageEngineServer::kExitUnfenced;
    }
    if (!fence->landlock)
        platform::logWarning("web", "the page engine's files are not fenced: the kernel has no Landlock");
    return platform::PageEngineServer().run(kSocket);
}
