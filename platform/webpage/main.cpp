// tavo-page: the page engine's process. A web view starts one for each page (PageProcess),
// with its end of a socket as descriptor 3:
//   tavo-page --parent PID --memory BYTES
// It loads its fonts, lays out and draws a page of its own once (so that nothing it needs
// later is opened from the disk after the fence is up), fences itself in
// (PageEngineSandbox) and then serves the socket (PageEngineServer).

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/foundation/Log.h"
#include "platform/graphics/Font.h"
#include "platform/webpage/PageEngine.h"
#include "platform/webpage/PageEngineSandbox.h"
#include "platform/webpage/PageEngineServer.h"

namespace {

constexpr int kSocket = 3;

// Every face and style a page can ask for, measured and drawn once.
void warmUp() {
    platform::PageEngine engine(nullptr);
    (void)engine.load("http://localhost/", "<p>页 <b>页</b> <i>页 <b>x</b></i> <u>1</u></p><ul><li>·</li></ul>",
                      {320, 480});
    platform::PageEngine::Piece piece;
    piece.pixelWidth = 64;
    piece.pixelHeight = 64;
    (void)engine.draw(piece);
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
    warmUp();
    auto fence = platform::PageEngineSandbox::enter(std::size_t(memory), platform::pinnedFontFiles());
    if (!fence) {
        platform::logError("web", "the page engine could not fence itself in: " + fence.error().description());
        return platform::PageEngineServer::kExitUnfenced;
    }
    if (!fence->landlock) platform::logWarning("web", "the page engine's files are not fenced: the kernel has no Landlock");
    return platform::PageEngineServer().run(kSocket);
}
