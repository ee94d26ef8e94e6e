// The page engine as the web view's tests start it (TAVO_PAGE_ENGINE): tavo-page's own server
// and fence, which acts out, for a page that names it in a comment, what a hostile page could
// make the real engine do where no page known today does:
//   <!--crash-->          crash while building the page
//   <!--hang-->           never finish building it
//   <!--block-->          wait for ever, spending no time, instead of building it
//   <!--garble-->         answer the page with what is not its answer
//   <!--flood-->          name more pictures than a page has elements, then answer
//   <!--crash-on-draw-->  show the page, then crash on the first piece drawn
// Every other page it serves as tavo-page does.

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/graphics/Font.h"
#include "platform/webpage/PageEngineSandbox.h"
#include "platform/webpage/PageEngineServer.h"
#include "platform/webpage/PageMessage.h"

namespace {

using namespace platform;

constexpr int kSocket = 3;

bool names(const std::string& page, std::string_view fault) {
    return page.find("<!--" + std::string(fault) + "-->") != std::string::npos;
}

[[noreturn]] void crash() {
    std::raise(SIGSEGV);
    std::abort();
}

[[noreturn]] void hang() {
    volatile unsigned long turns = 0;
    for (;;) turns = turns + 1;
}

}  // namespace

int main(int argc, char** argv) {
    long parent = 0;
    unsigned long long memory = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string_view(argv[i]) == "--parent") parent = std::strtol(argv[i + 1], nullptr, 10);
        if (std::string_view(argv[i]) == "--memory") memory = std::strtoull(argv[i + 1], nullptr, 10);
    }
    if (!PageEngineSandbox::tieToParent(pid_t(parent))) return 0;
    if (!PageEngineSandbox::enter(std::size_t(memory), pinnedFontFiles())) return PageEngineServer::kExitUnfenced;

    PageEngineServer server;
    if (!writePageMessage(kSocket, PageMessage(PageMessageKind::Ready))) return 0;
    bool crashOnDraw = false;
    while (auto request = readPageMessage(kSocket, kMaxPageRequestBytes)) {
        if (request->kind() == PageMessageKind::Load) {
            PageMessageReader reader(*request);
            reader.text(kMaxPageAddressBytes);
            const std::string page = reader.text(kMaxPageTextBytes);
            if (names(page, "crash")) crash();
            if (names(page, "hang")) hang();
            if (names(page, "block"))
                for (;;) ::pause();
            if (names(page, "flood"))
                for (int picture = 0; picture < 30'000; ++picture)
                    if (!writePageMessage(kSocket,
                                          PageMessage(PageMessageKind::PictureNamed)
                                              .addText("http://127.0.0.1/" + std::to_string(picture) + ".png")))
                        return 0;
            if (names(page, "garble")) {
                if (!writePageMessage(kSocket, PageMessage(PageMessageKind::Link).addText(""))) return 0;
                continue;
            }
            crashOnDraw = names(page, "crash-on-draw");
        }
        if (request->kind() == PageMessageKind::Draw && crashOnDraw) crash();
        auto answers = server.handle(*request);
        if (!answers) return PageEngineServer::kExitBrokenRequest;
        for (const PageMessage& answer : *answers)
            if (!writePageMessage(kSocket, answer)) return 0;
    }
    return 0;
}
