#include "app/services/AppCommentTools.h"

#include "app/services/AlertPresenter.h"
#include "app/services/ServiceKeys.h"
#include "app/services/StorageTools.h"
#include "app/services/StorePage.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/RunLoop.h"

namespace tavo {
using platform::Value;

namespace {
double now() { return platform::Date::now().timeIntervalSince1970; }
std::int64_t storedInteger(std::string_view key) { return StorageTools::valueForKey(key).integerValue(); }
}  // namespace

std::shared_ptr<AppCommentTools> AppCommentTools::sharedAppCommentTools() { return platform::make<AppCommentTools>(); }

void AppCommentTools::checkAppComment() {
    if (storedInteger(keys::kCommentTime) > 1) return;
    if (StorageTools::valueForKey(keys::kLastCommentRejectTime).isNil())
        StorageTools::saveValueWithKey(keys::kLastCommentRejectTime, Value(now()));
    if (StorageTools::valueForKey(keys::kCommentTimes).isNil())
        StorageTools::saveValueWithKey(keys::kCommentTimes, Value(0));
    if (storedInteger(keys::kCommentTimes) > 2) return;
    if (now() - StorageTools::valueForKey(keys::kLastCommentRejectTime).doubleValue() < keys::kPromptInterval) return;

    auto self = sharedFromThis<AppCommentTools>();  // the dialog keeps the tool until it closes
    AlertPresenter::present(AlertPrompt{
        .title = {},
        .message = std::string(keys::kCommentMessage),
        .cancelButtonTitle = std::string(keys::kCommentConfirm),
        .otherButtonTitle = std::string(keys::kCommentDecline),
        .onCancelButton =
            [self] {
                StorageTools::saveValueWithKey(keys::kCommentTime, Value(storedInteger(keys::kCommentTime) + 1));
                StorageTools::saveValueWithKey(keys::kLastCommentRejectTime, Value(now()));
                platform::RunLoop::main().after(keys::kLeaveDelay, [self] { self->comment(); });
            },
        .onOtherButton = [self] { StorageTools::saveValueWithKey(keys::kLastCommentRejectTime, Value(now())); },
    });
}

void AppCommentTools::comment() {
    StorageTools::saveValueWithKey(keys::kCommentTimes, Value(storedInteger(keys::kCommentTimes) + 1));
    StorePage::open(StorePage::reviewUrl());
}

}  // namespace tavo
