/*
 * Exercises the GL queue and the shader program builder against a live context. The fixture makes
 * a new context for each test, and GL calls and program builds are handed to it through sync or
 * async, so they run on the thread where the context is current. Results come back through locals
 * captured by reference, which the test thread reads once sync has returned or waitUntilIdle has
 * drained the queue. The program tests feed in shaders broken in a known place and look for the
 * culprit in the matching log.
 */
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/gl/GLError.h"
#include "platform/gl/GLProgram.h"
#include "platform/gl/ProcessingContext.h"

namespace platform {
namespace {

const char* kVertex = "attribute vec4 position; void main() { gl_Position = position; }";
const char* kFragment = "precision mediump float; void main() { gl_FragColor = vec4(1.0); }";

class ContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = ProcessingContext::create("test.gl");
        // A fatal failure in SetUp makes gtest skip the test body, so the bodies may use context
        // without a null check.
        ASSERT_TRUE(made) << made.error().description();
        context = *made;
    }
    std::shared_ptr<ProcessingContext> context;
};

TEST_F(ContextTest, EveryBlockRunsOnTheOneQueueThreadWithTheContextCurrent) {
    std::thread::id first, second;
    bool current = false;
    context->sync([&] {
        first = std::this_thread::get_id();
        current = context->checkContext().ok();
    });
    std::atomic<bool> ran{false};
    context->async([&] {
        second = std::this_thread::get_id();
        ran = true;
    });
    // The async block writes to locals of this function, so the queue must be drained before they
    // are read or go out of scope.
    context->waitUntilIdle();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(current);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, std::this_thread::get_id());
    EXPECT_FALSE(context->isOnQueue());
    EXPECT_FALSE(context->renderer().empty());
}

TEST_F(ContextTest, SyncFromInsideTheQueueRunsInPlaceInsteadOfDeadlocking) {
    int depth = 0;
    // The inner sync is called on the queue thread itself. Queueing it and waiting would hang,
    // because the outer block would have to end first.
    context->sync([&] { context->sync([&] { depth = 2; }); });
    EXPECT_EQ(depth, 2);
}

TEST_F(ContextTest, AsyncBlocksRunInTheOrderHandedIn) {
    std::vector<int> order;
    // The index is captured by value because the block may run after the loop has moved on. The
    // vector needs no lock: the queue thread alone appends, and the test reads it after the queue
    // is idle.
    for (int i = 0; i < 20; ++i) context->async([&order, i] { order.push_back(i); });
    context->waitUntilIdle();
    ASSERT_EQ(order.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);
}

TEST_F(ContextTest, GLErrorsAreReportedByNameAndThenCleared) {
    Result<void> first, second;
    context->sync([&] {
        glBindTexture(0x1234, 0);  // not a texture target
        // The first check must consume the pending GL error. If the flag stayed set, the second
        // check would blame the same error on an innocent step.
        first = checkGLError("binding a bogus target");
        second = checkGLError("nothing");
    });
    ASSERT_FALSE(first);
    EXPECT_EQ(first.error().domain, "gl");
    EXPECT_EQ(first.error().code, GL_INVALID_ENUM);
    EXPECT_NE(first.error().message.find("binding a bogus target: GL_INVALID_ENUM"), std::string::npos);
    EXPECT_TRUE(second);
}

TEST_F(ContextTest, CheckContextFailsOffTheQueue) { EXPECT_FALSE(context->checkContext()); }

struct ProgramCase {
    const char* name;
    const char* vertex;
    const char* fragment;
    const char* expectedInMessage;
    // The log that names what went wrong, taken apart from the error, and a word it holds.
    std::string GLProgram::BuildLogs::*log;
    const char* culprit;
};

class ProgramFailureTest : public ContextTest, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(ProgramFailureTest, FailureCarriesTheLogsAndLeavesNoProgram) {
    const auto& c = GetParam();
    int before = GLProgram::liveCount();
    // Seeded with an empty error so that it can be declared out here and assigned inside the queue
    // block.
    Result<std::shared_ptr<GLProgram>> built = Error{};
    context->sync([&] { built = GLProgram::build(c.vertex, c.fragment, {"position"}); });
    ASSERT_FALSE(built);
    EXPECT_EQ(built.error().domain, "gl");
    EXPECT_NE(built.error().message.find(c.expectedInMessage), std::string::npos) << built.error().message;
    EXPECT_NE(built.error().message.find("fragment shader log"), std::string::npos);
    EXPECT_NE(built.error().message.find("vertex shader log"), std::string::npos);
    auto logs = GLProgram::buildLogs(built.error());
    // The member pointer selects which of the three logs this case looks in; c.log binds before
    // the .* operator, so no inner parentheses are needed.
    EXPECT_NE((logs.*c.log).find(c.culprit), std::string::npos) << built.error().message;
    // A failed build must give back what it created and leave no GL error pending, or a later,
    // unrelated check would report it.
    EXPECT_EQ(GLProgram::liveCount(), before);
    Result<void> clean;
    context->sync([&] { clean = checkGLError("after a failed build"); });
    EXPECT_TRUE(clean) << clean.error().description();
}

// The first two cases pair one broken shader with a valid one, so the fault has a single source.
// In the third both shaders compile alone, but the fragment shader reads a varying that the vertex
// shader never declares, which shows up only at link time.
INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramFailureTest,
    ::testing::Values(
        ProgramCase{"BadFragment", kVertex, "precision mediump float; void main() { gl_FragColor = vec4(oops); }",
                    "shader failed to compile", &GLProgram::BuildLogs::fragmentShader, "oops"},
        ProgramCase{"BadVertex", "void main() { gl_Position = nothing; }", kFragment, "shader failed to compile",
                    &GLProgram::BuildLogs::vertexShader, "nothing"},
        ProgramCase{"MismatchedVarying", "attribute vec4 position; void main() { gl_Position = position; }",
                    "precision mediump float; varying vec2 missing; void main() { gl_FragColor = vec4(missing, 0.0, "
                    "1.0); }",
                    "failed to link", &GLProgram::BuildLogs::program, "missing"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GLProgramLogs, AnErrorThatIsNoBuildFailureHasNoLogs) {
    // The domain is the same "gl" that build failures carry, so the domain alone must not be
    // enough to yield logs.
    auto logs = GLProgram::buildLogs(Error{"gl", 0, "drawing a filter pass: GL_INVALID_VALUE"});
    EXPECT_TRUE(logs.program.empty() && logs.fragmentShader.empty() && logs.vertexShader.empty());
}

TEST_F(ContextTest, ABuiltProgramFindsItsAttributesAndUniforms) {
    context->sync([&] {
        auto built = GLProgram::build(
            kVertex, "precision mediump float; uniform vec4 tint; void main() { gl_FragColor = tint; }", {"position"});
        // A failed assertion returns from the lambda only, which suffices because nothing follows
        // the sync.
        ASSERT_TRUE(built) << built.error().description();
        EXPECT_EQ((*built)->attribute("position"), 0);
        // The shader output depends on tint, which keeps the uniform active; a linker may drop an
        // unused one, and its location would then be -1 like that of an unknown name.
        EXPECT_GE((*built)->uniform("tint"), 0);
        EXPECT_EQ((*built)->uniform("absent"), -1);
    });
}

}  // namespace
}  // namespace platform
