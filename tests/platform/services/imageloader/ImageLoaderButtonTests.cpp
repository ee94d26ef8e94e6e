/*
 * Checks that a button keeps a separate background load for each control state, shows the
 * placeholder until a picture comes, and ignores the answer of a load that was replaced. Slow
 * addresses are held back until gate.release(), which lets a test inspect the button or change its
 * address while a load is still open. Answers arrive through the main run loop, so the tests wait
 * on what their handlers record.
 */
#include <fstream>

#include "platform/foundation/DispatchQueue.h"
#include "platform/services/ButtonImageLoading.h"
#include "tests/platform/services/imageloader/ImageLoaderTestSupport.h"

using namespace platform;
using tavo::testing::ImageLoaderTest;
using tavo::testing::pngOf;
using tavo::testing::shows;

namespace {

using ButtonImageLoadingTest = ImageLoaderTest;

TEST_F(ButtonImageLoadingTest, EachStateLoadsItsOwnBackground) {
    auto button = make<Button>(Rect{0, 0, 320, 150});
    int normalAnswers = 0, staleAnswers = 0;
    std::optional<ImageLoadResult> highlighted;
    ButtonImageLoading::setBackgroundImageWithURL(button, slowPng(1), ControlStateNormal, placeholder,
                                                  [&](const ImageLoadResult&) { ++staleAnswers; });
    EXPECT_EQ(button->backgroundImageForState(ControlStateNormal), placeholder);
    ButtonImageLoading::setBackgroundImageWithURL(button, png(2), ControlStateHighlighted, nullptr,
                                                  [&](const ImageLoadResult& r) { highlighted = r; });
    // Waiting for the hit as well makes sure that the first load has reached the server before it
    // is replaced.
    ASSERT_TRUE(waitFor([&] { return highlighted.has_value() && hits("/slow/png/1") == 1; }));
    EXPECT_TRUE(shows(button->backgroundImageForState(ControlStateHighlighted), 2));
    EXPECT_EQ(button->backgroundImageForState(ControlStateNormal), placeholder);  // its load still runs

    // The normal state is given another address before its first picture came.
    ButtonImageLoading::setBackgroundImageWithURL(button, png(3), ControlStateNormal, placeholder,
                                                  [&](const ImageLoadResult&) { ++normalAnswers; });
    // Released only after the replacement, so picture 1 could still arrive late and overwrite
    // picture 3.
    gate.release();
    ASSERT_TRUE(waitFor([&] { return normalAnswers == 1; }));
    // Gives a stale answer its chance to be delivered before staleAnswers is checked.
    RunLoop::main().drain();
    EXPECT_TRUE(shows(button->backgroundImageForState(ControlStateNormal), 3));
    EXPECT_TRUE(shows(button->currentBackgroundImage(), 3));
    EXPECT_TRUE(shows(button->backgroundImageForState(ControlStateHighlighted), 2));
    EXPECT_EQ(staleAnswers, 0);
    EXPECT_EQ(ButtonImageLoading::backgroundImageURL(*button, ControlStateNormal), png(3));
    EXPECT_EQ(ButtonImageLoading::backgroundImageURL(*button, ControlStateHighlighted), png(2));
}

TEST_F(ButtonImageLoadingTest, APageWithoutAPictureKeepsItsPlaceholder) {
    auto button = make<Button>(Rect{0, 0, 320, 150});
    // One address is empty and the other has no picture on the server. Both must report an error
    // and leave the placeholder, on a button that is used again.
    for (std::string url : {std::string(""), http.url("/missing.png")}) {
        std::optional<ImageLoadResult> answer;
        ButtonImageLoading::setBackgroundImageWithURL(button, url, ControlStateNormal, placeholder,
                                                      [&](const ImageLoadResult& r) { answer = r; });
        ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
        EXPECT_TRUE(answer->error);
        EXPECT_EQ(button->currentBackgroundImage(), placeholder);
    }
}

// A placeholder stands in until the picture comes, in every row of a list at once. One read
// from the bundle is decoded on a worker as it is bound, while the screen is still being
// built, rather than by the frame that first shows it.
TEST_F(ButtonImageLoadingTest, AnUndecodedPlaceholderIsDecodedOnAWorkerAsItIsBound) {
    const auto file = folder / "placeholder.png";
    const Bytes png = pngOf(9);
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is opened below.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    auto undecoded = Image::fromFileDecodedOnUse(file);
    ASSERT_TRUE(undecoded->awaitsDecoding());
    auto button = make<Button>(Rect{0, 0, 320, 150});
    // The picture itself is held at the gate, so it cannot replace the placeholder during the
    // checks.
    ButtonImageLoading::setBackgroundImageWithURL(button, slowPng(1), ControlStateNormal, undecoded);
    EXPECT_EQ(button->currentBackgroundImage(), undecoded);
    // A claim succeeds for one caller only. False here means that the binding has already claimed
    // the decoding, before any worker need have finished it.
    EXPECT_FALSE(undecoded->claimDecoding()) << "taken on as it was bound";
    // The decoding runs on the high priority queue; once that is idle the placeholder must be
    // decoded.
    DispatchQueue::global(DispatchQueue::Priority::High).waitUntilIdle();
    EXPECT_FALSE(undecoded->awaitsDecoding());
    gate.release();
}

}  // namespace
