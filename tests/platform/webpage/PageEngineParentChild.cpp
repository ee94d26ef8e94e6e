// A client in the smallest: it starts a page engine, has it build a page, prints the engine's
// process number and then waits to be killed, or, with "exit", leaves at once as tavo does
// (_Exit, no destructor run). The test that starts it shows the engine ends with it.
//   page_engine_parent_child wait|exit

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/webpage/PageMessage.h"
#include "platform/webpage/PageProcess.h"

int main(int argc, char** argv) {
    using namespace platform;
    if (argc != 2) return 2;
    const std::string how = argv[1];
    Clock::install(std::make_shared<ManualClock>());
    bool built = false;
    auto engine = PageProcess::start(nullptr, [](const std::string& why) {
        std::fprintf(stderr, "%s\n", why.c_str());
        std::_Exit(3);
    });
    PageMessage load(PageMessageKind::Load);
    load.addText("http://localhost/").addText("<p>页</p>").addReal(320).addReal(480);
    engine->request(std::move(load), PageProcess::kFirstLayoutSeconds, "the first layout",
                    [&built](const PageMessage&) { built = true; });
    if (!RunLoop::main().runUntil([&] { return built; }, 120)) return 4;
    std::printf("%d\n", int(engine->pid()));
    std::fflush(stdout);
    if (how == "exit") std::_Exit(0);
    for (;;) ::pause();
}
