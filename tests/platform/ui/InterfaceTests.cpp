/*
 * Checks that a screen described by a JSON file is built into views, with its named outlets and
 * actions joined to the owning controller. A screen's constructor binds members and handlers by
 * name, loading its view fills the members, and a Driver tap shows that a touch reaches the
 * handler. Other tests call InterfaceLoader directly for file choice, object order, rejected input
 * and value parsing.
 */
#include <cstdlib>
#include <filesystem>

#include "platform/foundation/Json.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/Button.h"
#include "platform/ui/Driver.h"
#include "platform/ui/InterfaceLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "tests/platform/ui/UiTestWorld.h"

namespace platform::testing {
namespace {

// A screen made from the fixture file "SampleScreen", as the app's screens are.
class SampleScreen : public ViewController {
public:
    // Binding happens before the view is loaded, and the names must match those in the file. The
    // members stay empty until the load and are emptied again when the view is dropped, so use
    // them only while it is loaded.
    SampleScreen() : ViewController("SampleScreen") {
        outlets().bind("titleLabel", titleLabel);
        outlets().bind("loginButton", loginButton);
        outlets().bindAction("clickWithLoginButton:", [this](View* sender) {
            ++logins;
            this->sender = sender;
        });
    }
    std::shared_ptr<Label> titleLabel;
    std::shared_ptr<Button> loginButton;
    int logins = 0;
    View* sender = nullptr;
};

class InterfaceTests : public UiTestWorld {
protected:
    void SetUp() override {
        UiTestWorld::SetUp();
        // The resource path is shared by the whole process, so it is kept here and put back in
        // TearDown. The environment variable names the source tree; without it the tests must run
        // from that tree's root.
        saved = paths::resources();
        const char* source = std::getenv("TAVO_SOURCE_DIR");
        paths::setResources(std::filesystem::path(source ? source : ".") / "tests" / "fixtures");
    }
    void TearDown() override {
        paths::setResources(saved);
        UiTestWorld::TearDown();
    }
    std::filesystem::path saved;
};

TEST_F(InterfaceTests, OutletsAndActionsReachTheOwner) {
    // Set before the view loads, since the 568 point height picks another file with another title.
    Screen::setHeight(480);
    auto screen = make<SampleScreen>();
    window->setRootViewController(screen);
    ASSERT_TRUE(screen->titleLabel);
    EXPECT_EQ(screen->titleLabel->text(), "登录");
    EXPECT_EQ(screen->titleLabel->textAlignment(), TextAlignment::Center);
    EXPECT_EQ(screen->view()->viewWithTag(7), screen->titleLabel);
    ASSERT_TRUE(screen->loginButton);
    EXPECT_EQ(screen->loginButton->titleForState(ControlStateHighlighted), "登录中");

    Driver driver(renderer);
    EXPECT_TRUE(driver.tapText("登录账号"));
    EXPECT_EQ(screen->logins, 1);
    EXPECT_EQ(screen->sender, screen->loginButton.get());
}

// A scroll view keeps parts of its own among its subviews: the file's entries still reach
// their outlets and actions.
TEST_F(InterfaceTests, OutletsInsideAScrollViewReachTheOwner) {
    struct FormScreen : ViewController {
        FormScreen() : ViewController("ScrollForm") {
            outlets().bind("form", form);
            outlets().bind("nameField", nameField);
            outlets().bind("passwordField", passwordField);
            outlets().bindAction("send:", [this](View*) { ++sends; });
        }
        std::shared_ptr<ScrollView> form;
        std::shared_ptr<TextField> nameField;
        std::shared_ptr<TextField> passwordField;
        int sends = 0;
    };
    Screen::setHeight(480);
    auto screen = make<FormScreen>();
    window->setRootViewController(screen);
    ASSERT_TRUE(screen->form);
    ASSERT_TRUE(screen->nameField);
    ASSERT_TRUE(screen->passwordField);
    EXPECT_EQ(screen->passwordField->frame().y(), 70);
    Driver driver(renderer);
    EXPECT_TRUE(driver.tapText("发送"));
    EXPECT_EQ(screen->sends, 1);
}

TEST_F(InterfaceTests, AScreenOffScreenDropsItsOutletsOnAMemoryWarningAndReloadsThem) {
    Screen::setHeight(480);
    auto screen = make<SampleScreen>();
    screen->view();
    // Holding the old label keeps its memory in use, so the reloaded label cannot get the same
    // address and EXPECT_NE proves a new object.
    auto first = screen->titleLabel;
    screen->receiveMemoryWarning();
    EXPECT_FALSE(screen->isViewLoaded());
    EXPECT_FALSE(screen->titleLabel);
    window->setRootViewController(screen);
    ASSERT_TRUE(screen->titleLabel);
    EXPECT_NE(screen->titleLabel, first);
    screen->receiveMemoryWarning();
    EXPECT_TRUE(screen->titleLabel) << "a screen on screen keeps its view";
}

TEST_F(InterfaceTests, TheTallVariantIsTakenOnThe568PointScreen) {
    Screen::setHeight(568);
    auto screen = make<SampleScreen>();
    window->setRootViewController(screen);
    ASSERT_TRUE(screen->titleLabel);
    EXPECT_EQ(screen->titleLabel->text(), "登录（高屏）");
    EXPECT_EQ(InterfaceLoader::pathFor("SampleScreen")->filename(), "SampleScreen_p5.json");
    // A name that already ends in the suffix is not given it twice. The choice is made at each
    // call, so the lower height below gives the plain file again.
    EXPECT_EQ(InterfaceLoader::pathFor("SampleScreen_p5")->filename(), "SampleScreen_p5.json");
    Screen::setHeight(480);
    EXPECT_EQ(InterfaceLoader::pathFor("SampleScreen")->filename(), "SampleScreen.json");
}

TEST_F(InterfaceTests, TopLevelObjectsComeInFileOrderAndUnknownPartsDoNotStopTheLoad) {
    Screen::setHeight(480);
    // With no owner the outlets and actions have nowhere to go, and the load must still succeed.
    auto loaded = InterfaceLoader::load("SampleScreen", nullptr);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->size(), 2u);
    EXPECT_EQ(loaded->at(1)->displayedText(), "second top-level object");
    auto root = loaded->front();
    // The ASSERT guards the indexes below. The unknown class still takes place 3, so the text
    // field after it stays at 4.
    ASSERT_EQ(root->subviews().size(), 5u);
    EXPECT_EQ(root->subviews()[3]->className(), "View") << "an unknown class gets a plain view";
    EXPECT_EQ(root->subviews()[2]->alpha(), 1) << "a value of the wrong kind is skipped";
    auto field = std::dynamic_pointer_cast<TextField>(root->subviews()[4]);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->placeholder(), "请输入密码");
    EXPECT_TRUE(field->isSecureTextEntry());
}

TEST_F(InterfaceTests, BadNamesAndBadFilesAreErrors) {
    for (auto name : {"../Info", "a/b", "", "Missing"}) EXPECT_FALSE(InterfaceLoader::load(name, nullptr)) << name;
    struct Case {
        const char* json;
    } cases[] = {{R"({"objects": 3})"}, {R"({"objects": [4]})"}, {R"({"objects": [{"subviews": [1]}]})"}, {"[]"}};
    for (auto& c : cases) {
        // Each case is valid JSON, so the refusal comes from build() and not from the parser. A
        // wrong structure fails the whole build, even one level down in subviews, whereas a wrong
        // property value is only skipped.
        auto value = json::parse(c.json);
        ASSERT_TRUE(value);
        EXPECT_FALSE(InterfaceLoader::build(*value, nullptr, "case")) << c.json;
    }
}

TEST_F(InterfaceTests, ValueShapes) {
    EXPECT_EQ(InterfaceLoader::color(Value("#ff0000")), Color::rgb(1, 0, 0));
    // The last two digits are alpha: 80 in hex is 128, so 128 / 255, about 0.5.
    EXPECT_EQ(InterfaceLoader::color(Value("#00ff0080"))->alpha, 128 / 255.0);
    EXPECT_EQ(InterfaceLoader::color(Value("clear")), Color::clear());
    EXPECT_FALSE(InterfaceLoader::color(Value("#12345")));
    EXPECT_FALSE(InterfaceLoader::color(Value("#gg0000")));
    EXPECT_TRUE(InterfaceLoader::rect(*json::parse("[1, 2, 3, 4]")));
    EXPECT_FALSE(InterfaceLoader::rect(*json::parse("[1, 2, 3]")));
    EXPECT_FALSE(InterfaceLoader::font(*json::parse(R"({"bold": true})")));
    // Past what the drawing code's integer pixels hold: a hostile file, not a layout.
    EXPECT_FALSE(InterfaceLoader::rect(*json::parse("[0, 0, 3.3e119, 20]")));
    // The limit holds for negative coordinates as well. The huge values here are finite numbers,
    // so testing for infinity alone would let them through.
    EXPECT_FALSE(InterfaceLoader::rect(*json::parse("[0, -1e6, 10, 20]")));
    EXPECT_FALSE(InterfaceLoader::font(*json::parse(R"({"size": 1e300})")));
    EXPECT_FALSE(InterfaceLoader::font(*json::parse(R"({"size": -3})")));
}

}  // namespace
}  // namespace platform::testing
