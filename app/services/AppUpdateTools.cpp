#include "app/services/AppUpdateTools.h"

#include <vector>

#include "app/services/AlertPresenter.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/StorePage.h"
#include "app/services/Tools.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Singleton.h"

namespace tavo {
using platform::Dictionary;
using platform::Value;

namespace {

// The parts of a dotted version as numbers (leading digits of each part).
std::vector<std::int64_t> versionParts(std::string_view version) {
    std::vector<std::int64_t> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = version.find('.', start);
        parts.push_back(platform::integerValueOfText(version.substr(start, dot - start)));
        if (dot == std::string_view::npos) return parts;
        start = dot + 1;
    }
}

bool isLowerDotted(std::string_view local, std::string_view server) {
    const auto localParts = versionParts(local);
    const auto serverParts = versionParts(server);
    for (std::size_t i = 0; i < std::max(localParts.size(), serverParts.size()); ++i) {
        const std::int64_t ours = i < localParts.size() ? localParts[i] : 0;
        const std::int64_t theirs = i < serverParts.size() ? serverParts[i] : 0;
        if (ours != theirs) return ours < theirs;
    }
    return false;
}

std::string withoutDots(std::string text) {
    std::erase(text, '.');
    return text;
}

}  // namespace

std::shared_ptr<AppUpdateTools> AppUpdateTools::sharedInstance() { return platform::sharedInstance<AppUpdateTools>(); }

void AppUpdateTools::checkUpdateForType(std::int32_t type) {
    appUpdateToolsType_ = type;
    protocolTools()->cancelAllProtocolRequest();
    protocolTools()->getVersionWithUserInfo(userInfoNamed(keys::kGetVersion));
}

bool AppUpdateTools::isNeedUpdate(const Value& serverVersion) {
    const std::string server =
        serverVersion.isText() || serverVersion.isNumber() ? serverVersion.stringValue() : std::string("100");
    const std::string local = Tools::appVersion();
    if (server.find('.') != std::string::npos) return isLowerDotted(local, server);
    return platform::integerValueOfText(withoutDots(local)) < platform::integerValueOfText(server);
}

void AppUpdateTools::protocolFinishWithResult(const Dictionary& result, const Dictionary&) {
    const Value& data = result.get(keys::kAnswerData);
    if (!data.isDictionary()) {
        report(1);
        return;
    }
    versionCode_ = data.dictionary().get(keys::kVersionCode);
    descriptions_ = data.dictionary().get(keys::kDescriptions);
    if (!isNeedUpdate(versionCode_)) {
        report(1);
        return;
    }
    report(2);
    if (appUpdateToolsType_ == kCheckAtStart) {
        const double declined = StorageTools::valueForKey(keys::kLastUpdateRejectTime).doubleValue();
        if (platform::Date::now().timeIntervalSince1970 - declined < keys::kPromptInterval) return;
    }
    showUpdateDialog();
}

void AppUpdateTools::protocolErrorWithResult(const Value&, const Dictionary&) { report(0); }

void AppUpdateTools::report(std::int32_t isNeedToUpdate) {
    isNeedToUpdate_ = isNeedToUpdate;
    if (auto delegate = delegate_.lock()) delegate->needToUpdate(isNeedToUpdate);
}

void AppUpdateTools::showUpdateDialog() {
    if (isDialogShowed_) return;
    const bool described = descriptions_.isText() && !descriptions_.text().empty();
    std::weak_ptr<AppUpdateTools> weak = weakFromThis<AppUpdateTools>();
    AlertPrompt prompt{
        .title = std::string(keys::kUpdateTitle),
        .message = described ? descriptions_.text() : std::string(keys::kUpdateMessage),
        .cancelButtonTitle = std::string(keys::kUpdateConfirm),
        .otherButtonTitle = std::string(keys::kUpdateDecline),
        .onCancelButton =
            [weak] {
                auto self = weak.lock();
                if (!self) return;
                self->isDialogShowed_ = false;
                platform::RunLoop::main().after(keys::kLeaveDelay, [weak] {
                    if (auto later = weak.lock()) later->update();
                });
            },
        .onOtherButton =
            [weak] {
                StorageTools::saveValueWithKey(keys::kLastUpdateRejectTime,
                                               Value(platform::Date::now().timeIntervalSince1970));
                if (auto self = weak.lock()) self->isDialogShowed_ = false;
            },
    };
    isDialogShowed_ = true;
    AlertPresenter::present(prompt);
}

void AppUpdateTools::update() { StorePage::open(StorePage::updateUrl()); }

}  // namespace tavo
