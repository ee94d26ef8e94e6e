#pragma once
// The text panel of the share flow: the text of a microblog, QQ Zone or Moxtel web share,
// editable before it is sent, with a counter "n/140字", the shared address under it and
// the parameters the web share gets. The text is held to 140 UTF-16 units (as the
// services count) and is only ever cut between whole characters, so an emoji or a letter
// with its marks is kept whole or left out whole; a pasted or typed text goes in place of
// the selection, at the caret, as far as it fits. The panel follows the keyboard. The
// interface file "ShareView" builds it; its buttons' actions go to the share flow. Main
// thread only.

#include <memory>
#include <string>
#include <string_view>

#include "platform/foundation/Subscription.h"
#include "platform/foundation/Value.h"
#include "platform/ui/Button.h"
#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

namespace tavo {

class Video;
class VQTopicItem;

class ShareContentView : public platform::View, public platform::InterfaceOwner, public platform::TextViewDelegate {
    TAVO_OBJECT(ShareContentView, platform::View)
public:
    static constexpr std::size_t kTextLimit = 140;
    // Kinds of web share.
    static constexpr int kSinaWeibo = 0;
    static constexpr int kQQZone = 1;
    static constexpr int kMoxtel = 2;

    ShareContentView();

    void freshUI();
    void freshPanelUI(int kind, const Video& video);
    void freshPanelUI(int kind, const VQTopicItem& topic);
    void freshPanelUI(int kind);
    // Closes the keyboard, stores the edited text under "pretitle" and hands out the
    // dictionary itself.
    platform::Dictionary& getParamsDictionary();
    void adjustPanelsWithKeyBordHeight(double keyboardHeight);

    void setActionTarget(std::weak_ptr<platform::InterfaceOwner> target) { actionTarget_ = std::move(target); }

    int shareContentViewType() const { return shareContentViewType_; }
    const platform::Dictionary& paramsDictionary() const { return paramsDictionary_; }
    const std::shared_ptr<platform::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<platform::TextView>& contentTextView() const { return contentTextView_; }
    const std::shared_ptr<platform::Label>& numberLabel() const { return numberLabel_; }
    const std::shared_ptr<platform::Label>& webUrlLabel() const { return webUrlLabel_; }
    const std::shared_ptr<platform::View>& shareContentViewPanel() const { return shareContentViewPanel_; }
    const std::shared_ptr<platform::Button>& closeButton() const { return closeButton_; }
    const std::shared_ptr<platform::Button>& shareButton() const { return shareButton_; }

    // InterfaceOwner
    bool setOutlet(const std::string& name, const std::shared_ptr<platform::View>& view) override;
    platform::InterfaceAction actionNamed(std::string_view name) override;

    // TextViewDelegate
    bool shouldChangeTextInRange(platform::TextView& view, platform::TextRange range,
                                 const std::string& replacement) override;
    void textViewDidEndEditing(platform::TextView& view) override;
    void textViewDidChange(platform::TextView& view) override;
    void textViewDidChangeSelection(platform::TextView& view) override;

private:
    void fill(int kind, std::string text, std::string webUrl);
    void showCount();
    // Cuts a text longer than the limit to its whole characters within the limit.
    bool cutToLimit();
    void setTextKeepingCaret(std::string text, std::size_t caret);

    platform::OutletTable outlets_;
    std::weak_ptr<platform::InterfaceOwner> actionTarget_;
    std::shared_ptr<platform::Label> titleLabel_;
    std::shared_ptr<platform::TextView> contentTextView_;
    std::shared_ptr<platform::Label> numberLabel_;
    std::shared_ptr<platform::Label> webUrlLabel_;
    std::shared_ptr<platform::View> shareContentViewPanel_;
    std::shared_ptr<platform::Button> closeButton_;
    std::shared_ptr<platform::Button> shareButton_;
    int shareContentViewType_ = kSinaWeibo;
    platform::Dictionary paramsDictionary_;
    bool hasParams_ = false;
    bool observingKeyboard_ = false;
    bool cutting_ = false;  // a cut's own selection change is not looked at again
    platform::Subscription keyboardWillShow_;
    platform::Subscription keyboardWillHide_;
};

}  // namespace tavo
