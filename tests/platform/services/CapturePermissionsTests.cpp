/*
 * Checks how camera and microphone access is asked for, answered and remembered. A request waits
 * for answerPrompt, takes the preset prompt answer, or is settled by a status that is already
 * decided; the tests then drain the main loop to get the callback's value. Status is separate for
 * each medium and outlives the run, so a later run answers from it without a new prompt.
 */
#include "ServicesTest.h"
#include "platform/services/CapturePermissions.h"

using namespace platform;

using CapturePermissionsTest = ServicesTest;

TEST_F(CapturePermissionsTest, UserGrantsWhenAsked) {
    auto permissions = CapturePermissions::sharedInstance();
    permissions->setPromptAnswer(std::nullopt);  // wait for the user
    EXPECT_EQ(permissions->status(CaptureMedium::Camera), CaptureAuthorization::NotDetermined);
    std::vector<bool> answers;
    permissions->requestAccess(CaptureMedium::Camera, [&](bool granted) { answers.push_back(granted); });
    // Asked while the first prompt is still open: the single answerPrompt below must settle both
    // requests, giving two entries in `answers`.
    permissions->requestAccess(CaptureMedium::Camera, [&](bool granted) { answers.push_back(granted); });
    loop.drain();
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(permissions->hasPendingPrompt(CaptureMedium::Camera));
    EXPECT_FALSE(permissions->hasPendingPrompt(CaptureMedium::Microphone));

    ASSERT_TRUE(permissions->answerPrompt(CaptureMedium::Camera, true));
    EXPECT_TRUE(answers.empty());  // answers come on the main loop's next turn
    loop.drain();
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(permissions->status(CaptureMedium::Camera), CaptureAuthorization::Authorized);
    EXPECT_EQ(permissions->status(CaptureMedium::Microphone), CaptureAuthorization::NotDetermined);

    endRun();
    EXPECT_EQ(CapturePermissions::sharedInstance()->status(CaptureMedium::Camera), CaptureAuthorization::Authorized);
}

TEST_F(CapturePermissionsTest, UserRefusesAndIsNotAskedAgain) {
    auto permissions = CapturePermissions::sharedInstance();
    // A preset answer settles the prompt by itself, so draining the loop is enough and
    // answerPrompt is not called.
    permissions->setPromptAnswer(false);
    std::vector<bool> answers;
    permissions->requestAccess(CaptureMedium::Microphone, [&](bool granted) { answers.push_back(granted); });
    loop.drain();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(permissions->status(CaptureMedium::Microphone), CaptureAuthorization::Denied);

    endRun();
    auto next = CapturePermissions::sharedInstance();
    next->setPromptAnswer(true);  // a user who would now say yes is not asked again
    next->requestAccess(CaptureMedium::Microphone, [&](bool granted) { answers.push_back(granted); });
    EXPECT_FALSE(next->hasPendingPrompt(CaptureMedium::Microphone));
    loop.drain();
    // `answers` spans both runs. The second false shows that the stored Denied wins over the
    // preset true.
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
}

TEST_F(CapturePermissionsTest, StatusSetByTheDriverAnswersRequests) {
    auto permissions = CapturePermissions::sharedInstance();
    struct Case {
        CaptureAuthorization status;
        bool granted;
    } cases[] = {{CaptureAuthorization::Restricted, false},
                 {CaptureAuthorization::Denied, false},
                 {CaptureAuthorization::Authorized, true}};
    // The same instance goes through all the cases, so each setStatus must replace the status left
    // by the one before.
    for (const Case& c : cases) {
        permissions->setStatus(CaptureMedium::Camera, c.status);
        // Starts empty so that a callback that never ran differs from one that answered false.
        std::optional<bool> answer;
        permissions->requestAccess(CaptureMedium::Camera, [&](bool granted) { answer = granted; });
        loop.drain();
        EXPECT_EQ(answer, c.granted);
    }
    EXPECT_FALSE(permissions->answerPrompt(CaptureMedium::Camera, false));  // nobody asked
}
