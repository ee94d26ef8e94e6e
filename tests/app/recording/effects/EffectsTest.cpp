/*
 * Frames each effects test: counts live GL objects, takes the shared context, and pushes single
 * pictures through filter chains.
 */
#include "tests/app/recording/effects/EffectsTest.h"

#include "platform/foundation/Singleton.h"
#include "platform/gl/FramebufferCache.h"
#include "platform/gl/GLProgram.h"

namespace tavo::testing {

void EffectsTest::SetUp() {
    // Counted before the context is fetched, so whatever fetching it creates is not in the
    // baseline.
    framebuffersBefore = platform::Framebuffer::liveObjectCount();
    programsBefore = platform::GLProgram::liveCount();
    context = platform::ProcessingContext::shared();
    ASSERT_TRUE(context) << "no GL here";
}

void EffectsTest::TearDown() {
    platform::testing::resetWorld();
    PipelineTest::TearDown();
}

// An empty chain returns no pixels and leaves size untouched.
std::vector<std::uint8_t> EffectsTest::render(const platform::gltest::Picture& source,
                                              const std::vector<platform::ChainStage>& stages, platform::GLSize* size) {
    if (stages.empty()) return {};
    auto camera = std::make_shared<platform::gltest::FrameSender>(context);
    auto out = reader();
    camera->addTarget(stages.front().input);
    stages.back().output->addTarget(out);
    auto frame = upload(source);
    camera->send(frame, 1.0);
    frame->unlock();
    auto pixels = out->lastPixels(size);
    // Detached only after the read-back, so the caller's stages no longer feed this reader and can
    // be rendered through again.
    camera->removeAllTargets();
    stages.back().output->removeTarget(out);
    return pixels;
}

}  // namespace tavo::testing
