// Bytes as a page engine that a page took over could send → the web view's cutting of them
// into messages and its reading of each answer. Nothing reads past a message; every answer
// read whole comes back the same through the engine's writer (the server writes what the
// web view reads); a drawn run's bands have the sizes asked for.

#include <cstdint>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/ui/WebPageMessages.h"
#include "platform/webpage/PageMessage.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace platform;

void readAnswer(PageMessage message) {
    using tavo::fuzz::require;
    if (auto built = WebPageMessages::built(message)) {
        PageMessage again(PageMessageKind::Loaded);
        again.addText(built->title).addReal(built->content.width).addReal(built->content.height);
        require(again.frame() == message.frame(), "a page built reads back as it was written");
    }
    if (auto refused = WebPageMessages::refused(message)) {
        PageMessage again(PageMessageKind::Refused);
        again.addNumber(std::uint32_t(refused->reason)).addText(refused->what);
        require(again.frame() == message.frame(), "a refusal reads back as it was written");
    }
    if (auto link = WebPageMessages::link(message))
        require(PageMessage(PageMessageKind::Link).addText(*link).frame() == message.frame(), "a link reads back");
    if (auto named = WebPageMessages::pictureNamed(message))
        require(PageMessage(PageMessageKind::PictureNamed).addText(*named).frame() == message.frame(),
                "a picture's name reads back");
    (void)WebPageMessages::laidOut(message);
    WebPageMessages::Run run;
    run.width = 3;
    run.bandHeight = 2;
    run.count = 2;
    for (const auto& band : WebPageMessages::bands(std::move(message), run, 1))
        require(band && band->pixelWidth() == 3 && band->pixelHeight() == 2, "a band has the size asked for");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PageFrameReader frames(kMaxPageAnswerBytes);
    (void)frames.add(data, size, readAnswer);
    return 0;
}
