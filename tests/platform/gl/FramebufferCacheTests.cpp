/*
 * Checks how framebuffers move between their users and the cache of a processing context. A fetch
 * hands one out with a lock count of 1, and the unlock that brings the count to 0 parks it for a
 * later fetch with the same size, options and texture-only flag. The tests follow this through
 * cachedCount and pointer identity, and use the live object count to show that purging releases
 * what was parked. Direct GL calls go through sync, because they need the context to be current.
 */
#include <gtest/gtest.h>

#include "platform/gl/FramebufferCache.h"
#include "platform/gl/ProcessingContext.h"

namespace platform {
namespace {

class FramebufferCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = ProcessingContext::create("test.gl.cache");
        ASSERT_TRUE(made) << made.error().description();
        context = *made;
    }
    FramebufferCache& cache() { return context->framebufferCache(); }
    std::shared_ptr<Framebuffer> fetch(GLSize size, TextureOptions options = {}, bool onlyTexture = false) {
        auto fetched = cache().fetch(size, options, onlyTexture);
        EXPECT_TRUE(fetched) << fetched.error().description();
        // A failed fetch is recorded without stopping the test, and the caller gets null.
        return fetched ? *fetched : nullptr;
    }
    std::shared_ptr<ProcessingContext> context;
};

TEST_F(FramebufferCacheTest, TheLastUnlockReturnsTheFramebufferForTheNextFetchOfTheSameKind) {
    auto first = fetch({8, 4});
    EXPECT_EQ(first->lockCount(), 1);
    first->lock();
    first->unlock();
    EXPECT_EQ(cache().cachedCount(), 0u) << "still locked once";
    first->unlock();
    EXPECT_EQ(cache().cachedCount(), 1u);
    auto second = fetch({8, 4});
    // The test still holds the first pointer, so its address cannot have been reused: equal
    // pointers mean the same framebuffer.
    EXPECT_EQ(second.get(), first.get());
    EXPECT_EQ(second->lockCount(), 1);
}

struct KeyCase {
    const char* name;
    GLSize size;
    TextureOptions options;
    bool onlyTexture;
};

class FramebufferKeyTest : public FramebufferCacheTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(FramebufferKeyTest, ADifferentSizeOrOptionGetsItsOwnFramebuffer) {
    auto original = fetch({8, 4});
    original->unlock();
    const auto& c = GetParam();
    auto other = fetch(c.size, c.options, c.onlyTexture);
    EXPECT_NE(other.get(), original.get());
    EXPECT_EQ(other->size(), c.size);
    EXPECT_EQ(other->onlyTexture(), c.onlyTexture);
    // The original is still parked, which shows that the fetch passed it over and did not replace
    // it.
    EXPECT_EQ(cache().cachedCount(), 1u);
}

TextureOptions nearest() {
    TextureOptions options;
    options.minFilter = options.magFilter = GL_NEAREST;
    return options;
}

TextureOptions repeating() {
    TextureOptions options;
    options.wrapS = GL_REPEAT;
    return options;
}

// Each case departs from the parked 8 by 4 framebuffer in one respect. Transposed keeps the same
// area, so a key built on the number of texels would wrongly match.
INSTANTIATE_TEST_SUITE_P(Keys, FramebufferKeyTest,
                         ::testing::Values(KeyCase{"Wider", {9, 4}, {}, false},
                                           KeyCase{"Transposed", {4, 8}, {}, false},
                                           KeyCase{"Nearest", {8, 4}, nearest(), false},
                                           KeyCase{"Repeating", {8, 4}, repeating(), false},
                                           KeyCase{"TextureOnly", {8, 4}, {}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FramebufferCacheTest, AnEmptySizeIsAnErrorNotAFramebuffer) {
    auto fetched = cache().fetch({0, 16});
    ASSERT_FALSE(fetched);
    EXPECT_EQ(fetched.error().domain, "gl");
}

TEST_F(FramebufferCacheTest, AnUnbalancedUnlockDoesNotRecycleTwice) {
    auto framebuffer = fetch({2, 2});
    framebuffer->unlock();
    // The count is already 0 here. Parking the framebuffer a second time would let the two fetches
    // below share it, and two users would draw over each other.
    framebuffer->unlock();
    EXPECT_EQ(cache().cachedCount(), 1u);
    auto again = fetch({2, 2});
    auto another = fetch({2, 2});
    EXPECT_NE(again.get(), another.get());
}

TEST_F(FramebufferCacheTest, DrawnPixelsReadBackAsRGBA) {
    auto framebuffer = fetch({3, 2});
    std::vector<std::uint8_t> pixels;
    context->sync([&] {
        // The framebuffer must be bound first, since both the clear and the read act on the
        // current binding.
        framebuffer->activate();
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        pixels = framebuffer->readRGBA();
    });
    ASSERT_EQ(pixels.size(), 3u * 2u * 4u);
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        EXPECT_EQ(pixels[i], 255);
        EXPECT_EQ(pixels[i + 1], 0);
        EXPECT_EQ(pixels[i + 2], 255);
        EXPECT_EQ(pixels[i + 3], 255);
    }
}

TEST_F(FramebufferCacheTest, AThousandRebuildsLeaveNoObjectBehind) {
    int before = Framebuffer::liveObjectCount();
    for (int round = 0; round < 1000; ++round) {
        // Each round wants a size of its own, as a chain rebuilt for a new frame size does.
        GLSize size{16 + round % 7, 16 + round % 5};
        // The two fetches share a size but differ in filtering, so they need separate
        // framebuffers. Sizes repeat only after 35 rounds, while the purge comes in every tenth,
        // so a rebuild is not served from an earlier round.
        auto a = fetch(size);
        auto b = fetch(size, nearest());
        a->unlock();
        b->unlock();
        if (round % 10 == 9) cache().purge();
    }
    cache().purge();
    // Lets work still waiting on the queue finish before the objects are counted.
    context->waitUntilIdle();
    EXPECT_EQ(Framebuffer::liveObjectCount(), before);
    // Starts at -1, so the 0 expected below has to come from GL and shows that no texture was left
    // bound.
    GLint boundTexture = -1;
    context->sync([&] { glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture); });
    EXPECT_EQ(boundTexture, 0);
}

TEST_F(FramebufferCacheTest, AFramebufferOutlivingItsContextIsHarmless) {
    auto framebuffer = fetch({4, 4});
    // The fixture gives up its reference first, so both the unlock and the final release happen
    // after that.
    context.reset();
    framebuffer->unlock();  // no cache to return to
    framebuffer.reset();
}

}  // namespace
}  // namespace platform
