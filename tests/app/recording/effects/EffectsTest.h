#pragma once
// A world for the effects tests: the shared processing context, on which the catalogue
// builds its chains, with the pipeline tests' pictures and read-backs; the catalogue's overlay
// picture and the bundle's pictures are dropped after each test.

#include <memory>
#include <vector>

#include "platform/gl/ChainStage.h"
#include "tests/platform/gl/GLTestSupport.h"

namespace tavo::testing {

class EffectsTest : public platform::gltest::PipelineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // `source` as a camera frame (at a time of its own, unlike a still picture) through the
    // stages, read back: the first stage takes it, the last hands it on.
    std::vector<std::uint8_t> render(const platform::gltest::Picture& source,
                                     const std::vector<platform::ChainStage>& stages, platform::GLSize* size = nullptr);
};

}  // namespace tavo::testing
