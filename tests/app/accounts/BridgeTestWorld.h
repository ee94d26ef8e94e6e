/*
 * Setup clears the outside services and the binding refusals, marks the four services installed,
 * and then wires in a consent handler, an application delegate and a bridge delegate that each
 * write down what reaches them. An address that arrives at the application passes through
 * AddressHandOff to the shared ThirdSDKManager, whose callbacks end up as strings in the recorder.
 * A test starts an operation on bridge(), waits until enough events or hand-offs have been
 * counted, and compares the strings. The bridge, the configuration and the application are shared
 * by the whole process, so a change to the setup also touches the tests that run later in it.
 */
#pragma once
// A world for the outside-service bridge: the shared stand-in server (which also plays the
// outside services' servers and the site's binding service), an application delegate that
// hands incoming addresses to the bridge as the app's does, a consent answer chosen by the
// test, and a delegate that writes down every result in order.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/accounts/ThirdSDKManager.h"
#include "platform/foundation/Config.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/OutsideServiceStandIn.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/Application.h"
#include "server/Site.h"
#include "tests/app/accounts/WebConsentPage.h"
#include "tests/app/services/StandInPeer.h"

namespace tavo::testing {

// Every result of the bridge, as "operation" or "operation:argument".
struct BridgeRecorder : ThirdSDKManagerDelegate {
    // Callbacks stay in arrival order, so a test can compare a whole sequence and notice a
    // repeated or unexpected call.
    std::vector<std::string> events;
    // Only loginSuccess adds here, so an index counts logins and does not match an index in
    // events.
    std::vector<platform::Value> logins;

    void note(std::string event) { events.push_back(std::move(event)); }
    void loginSuccess(const platform::Value& answer) override {
        // The answer is stored before the event is noted, so a wait that ends on the event count
        // finds the answer already here.
        logins.push_back(answer);
        note("loginSuccess:" + answer["code"].stringValue());
    }
    void thirdSDKLoginSuccess() override { note("thirdSDKLoginSuccess"); }
    void qqShareSuccess() override { note("qqShareSuccess"); }
    void qqAuthWithWebFinish() override { note("qqAuthWithWebFinish"); }
    void qqShareFailed(int code) override { note("qqShareFailed:" + std::to_string(code)); }
    void weixinShareSuccess() override { note("weixinShareSuccess"); }
    void weixinShareFailed(int code) override { note("weixinShareFailed:" + std::to_string(code)); }
    void sinaWeiboAuthWithWeb() override { note("sinaWeiboAuthWithWeb"); }
    void sinaWeiboAuthWithWebFinish(bool cancelled) override {
        // YES stands for cancelled, not for success: a finished authorisation reads
        // "sinaWeiboAuthWithWebFinish:NO".
        note(std::string("sinaWeiboAuthWithWebFinish:") + (cancelled ? "YES" : "NO"));
    }
    void sinaWeiboShareSuccess() override { note("sinaWeiboShareSuccess"); }
    void sinaWeiboShareFailed(int code) override { note("sinaWeiboShareFailed:" + std::to_string(code)); }
    void sinaWeiboFocusSuccess() override { note("sinaWeiboFocusSuccess"); }
    void sinaWeiboFocusError(int code) override { note("sinaWeiboFocusError:" + std::to_string(code)); }
    void moxtelAuthWithWeb() override { note("moxtelAuthWithWeb"); }
    void moxtelAuthWithWebFinish(bool cancelled) override {
        note(std::string("moxtelAuthWithWebFinish:") + (cancelled ? "YES" : "NO"));
    }
    void moxtelShareSuccess() override { note("moxtelShareSuccess"); }
    void moxtelShareFailed(int code) override { note("moxtelShareFailed:" + std::to_string(code)); }
};

// Hands every incoming address to the bridge, as the application delegate does.
struct AddressHandOff : platform::ApplicationDelegate {
    std::vector<std::string> handled;
    bool handleOpenURL(const std::string& url) override {
        // The bridge runs first and the address is recorded afterwards, so a hand-off that has
        // been counted is one the bridge has already answered. Refused addresses are recorded too.
        const bool taken = ThirdSDKManager::sharedInstance()->handleOpenURL(url);
        handled.push_back(url);
        return taken;
    }
};

class BridgeTest : public StandInServerTest {
protected:
    void SetUp() override {
        StandInServerTest::SetUp();
        server_->site().outside().reset();
        server_->site().outerLoginBind().clearRefusals();
        for (const char* service : {"qq", "wechat", "weibo", "moxtel"}) setInstalled(service, true);
        // allowConsent_ is read when consent is asked for, not here, so a test can change it at
        // any time before it starts the operation.
        platform::OutsideServiceStandIn::setConsentHandler(
            [this](const std::string& service, platform::OutsideServiceStandIn::ConsentAnswer answer) {
                consentAsked_.push_back(service);
                answer(allowConsent_);
            });
        handOff_ = std::make_shared<AddressHandOff>();
        platform::Application::shared().setDelegate(handOff_);
        recorder_ = std::make_shared<BridgeRecorder>();
        bridge()->setDelegate(recorder_);
    }
    void TearDown() override {
        // The handler holds a raw pointer to this fixture, so it has to go before the fixture
        // does.
        platform::OutsideServiceStandIn::setConsentHandler(nullptr);
        platform::Application::shared().setDelegate({});
        StandInServerTest::TearDown();
    }

    static std::shared_ptr<ThirdSDKManager> bridge() { return ThirdSDKManager::sharedInstance(); }
    static void setInstalled(const std::string& service, bool installed) {
        platform::Config::shared().set("outside." + service + ".installed", platform::Value(installed ? "1" : "0"));
    }
    static void setShareResult(const std::string& service, const std::string& result) {
        platform::Config::shared().set("outside." + service + ".shareResult", platform::Value(result));
    }
    const std::vector<std::string>& events() const { return recorder_->events; }
    // The count is the total since SetUp, not the number of new events: with two already noted,
    // waiting for one more means waitForEvents(3). More events than asked for also end the wait.
    bool waitForEvents(std::size_t count, double seconds = 10) {
        return platform::RunLoop::main().runUntil([&] { return events().size() >= count; }, seconds);
    }
    bool waitForHandOffs(std::size_t count, double seconds = 10) {
        return platform::RunLoop::main().runUntil([&] { return handOff_->handled.size() >= count; }, seconds);
    }

    // The user agrees on the service's web page: the page's "授权" link comes back to the app.
    void agreeOnWebPage() { agreeOnWebConsentPage(server_->baseUrl()); }

    std::shared_ptr<BridgeRecorder> recorder_;
    std::shared_ptr<AddressHandOff> handOff_;
    std::vector<std::string> consentAsked_;
    bool allowConsent_ = true;
};

}  // namespace tavo::testing
