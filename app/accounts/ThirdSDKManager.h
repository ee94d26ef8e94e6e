#pragma once
// The one bridge to the outside services: QQ (sign-in, messages, QQ Zone), the chat app,
// the microblog and Moxtel. It signs a viewer in with a QQ or microblog identity and binds
// it to a site account, shares a video or a topic to each service (falling back to a web
// share where an app is missing), and follows the site's microblog account.
//
// One delegate at a time, replaced by whoever starts the next sign-in, share or follow;
// each result goes to the delegate current when it arrives. `isLogin` tells what an
// authorisation that comes back is for: 0 sign-in, 1 sharing, 2 following. The outside
// identity (QQ open id and token, the microblog's user id, token and expiry) lives only in
// memory; the profile's nickname and picture are stored only once the binding succeeds.
// The services' apps answer through addresses handed to the application: the application
// delegate passes every incoming address to handleOpenURL. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "app/accounts/PendingProfile.h"
#include "app/accounts/ShareMessages.h"
#include "app/accounts/ThirdSDKManagerDelegate.h"
#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"
#include "platform/services/ChatApi.h"
#include "platform/services/MicroblogRequest.h"
#include "platform/services/MicroblogSdk.h"
#include "platform/services/MoxtelSdk.h"
#include "platform/services/QQConnect.h"
#include "platform/services/QQMessageApi.h"

namespace tavo {

class Video;
class VQTopicItem;

class ThirdSDKManager final : public platform::Object,
                              public platform::QQConnectDelegate,
                              public platform::QQMessageApiDelegate,
                              public platform::ChatApiDelegate,
                              public platform::MicroblogSdkDelegate,
                              public platform::MicroblogRequestDelegate,
                              public platform::MoxtelSdkDelegate {
    TAVO_OBJECT(ThirdSDKManager, platform::Object)
public:
    enum Purpose { kSignIn = 0, kSharing = 1, kFollowing = 2 };
    using MicroblogMessage = ShareMessages::MicroblogMessage;

    // Registers the application with every service on first use.
    static std::shared_ptr<ThirdSDKManager> sharedInstance();
    ThirdSDKManager(const ThirdSDKManager&) = delete;  // the services hold it as their delegate
    ThirdSDKManager& operator=(const ThirdSDKManager&) = delete;
    ThirdSDKManager() = default;

    void setDelegate(std::weak_ptr<ThirdSDKManagerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ThirdSDKManagerDelegate> delegate() const { return delegate_.lock(); }
    int isLogin() const { return isLogin_; }

    // An address that opened the application; true when one of the services took it.
    bool handleOpenURL(const std::string& url);

    // --- sign-in and binding
    void qqLogin();
    void sinaWeiboLogin();
    void outerLoginBind(const std::string& tag, const std::string& uid, const std::string& name);
    static std::string getToken(const std::string& tag, const std::string& uid, const std::string& name);
    void loginFailed();

    // --- sharing
    static platform::Dictionary getShareParamsWithVideo(const Video& video);
    static platform::Dictionary getShareParamsWithTopicItem(const VQTopicItem& topic);
    void qqShareVideo(const Video& video);
    void qqshareTopicItem(const VQTopicItem& topic);
    void weixinShareVideo(const Video& video);
    void weixinShareTopic(const VQTopicItem& topic);
    void weixinShareVideoToFriends(const Video& video);
    void weixinShareTopicToFriends(const VQTopicItem& topic);
    void sinaWeiboShareVideo(const Video& video);
    void sinaWeiboShareTopicItem(const VQTopicItem& topic);
    void moxtelShareVideo(const Video& video);
    void moxtelShareTopic(const VQTopicItem& topic);

    void qqShare(const platform::Dictionary& params);
    void weixinShare(const platform::Dictionary& params, int scene);
    void sinaWeiboShare(const platform::Dictionary& params);
    void moxtelShare(const platform::Dictionary& params);
    // Web shares, with the text panel's dictionary.
    void qqWebShare(const platform::Dictionary& params);
    void sinaWeiboWebShare(const platform::Dictionary& params);
    void moxtelWebShare(const platform::Dictionary& params);

    // --- following, sessions, Moxtel
    void sinaWeiboFocus();
    bool isSinaWeiboSessionValid() const;
    MicroblogMessage messageToShare(const platform::Dictionary& params) const;
    void requestWithURLForFocus(const std::string& path, std::optional<platform::Dictionary> params,
                                const std::string& httpMethod,
                                std::weak_ptr<platform::MicroblogRequestDelegate> delegate);
    void moxtelLoginOut();
    void moxtLoginCancelded();
    const std::optional<platform::MicroblogAuthResponse>& wbAuthResponse() const { return wbAuthResponse_; }

private:
    void setUp();
    void qqDoLogin();
    void sinaWeiboDoLogin();
    void moxtelDoLogin();
    void sinaWeiboGetUserInfo();
    void bindProfile(std::string_view tag, const std::string& uid, platform::Value nickname, platform::Value faceUrl);
    void bindingAnswered(const platform::Value& answer);
    template <typename Call>
    void tell(Call call) const {
        if (auto receiver = delegate_.lock()) call(*receiver);
    }

    // QQConnectDelegate
    void qqDidLogin() override;
    void getUserInfoResponse(int retCode, const platform::Dictionary& answer) override;
    void addShareResponse(int retCode, const platform::Dictionary& answer) override;
    // QQMessageApiDelegate
    void onQQSendAnswer(const std::string& result) override;
    // ChatApiDelegate
    void onChatResponse(int errCode) override;
    // MicroblogSdkDelegate
    void didReceiveAuthorizeResponse(const platform::MicroblogAuthResponse& response) override;
    void didReceiveSendResponse(int status) override;
    // MicroblogRequestDelegate
    void didFinishLoadingWithResult(const std::string& url, const platform::Value& result) override;
    void didFailWithError(const std::string& url, const platform::Dictionary& information) override;
    // MoxtelSdkDelegate
    void moxtelDidLogin() override;
    void moxtelLoginCancelled() override;
    void requestDidFinish(const std::string& service, const platform::Value& result) override;
    void requestFailed(const std::string& service, const platform::Dictionary& information) override;

    std::weak_ptr<ThirdSDKManagerDelegate> delegate_;                // not owned; the last to start an action
    std::shared_ptr<platform::QQConnect> qqOAuth_;                   // owned; the QQ sign-in state
    std::shared_ptr<platform::QQMessageApi> qqMessages_;             // owned
    std::shared_ptr<platform::ChatApi> chat_;                        // owned
    std::shared_ptr<platform::MicroblogSdk> microblog_;              // owned
    std::shared_ptr<platform::MoxtelSdk> moxtel_;                    // owned
    std::optional<platform::MicroblogAuthResponse> wbAuthResponse_;  // the last authorisation; memory only
    PendingProfile pendingProfile_;                                  // the outside profile of the sign-in under way
    int isLogin_ = kSignIn;
    bool setUp_ = false;
};

}  // namespace tavo
