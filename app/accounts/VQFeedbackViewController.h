#pragma once
// The feedback form: one of six categories, a text of at most 150 UTF-16 units and a
// contact of at most 100, sent with the API client's feedback request; the page goes back when the
// server accepts. Only an answer whose "error"."code" is 0 is an acceptance: one without a
// code tells nothing of the feedback's fate and counts as a failure. Pushed on the root
// navigation controller from the interface file "VQFeedbackViewController"; portrait only.
// Main thread.

#include <array>
#include <memory>
#include <string>

#include "app/accounts/VQPlaceHolderTextView.h"
#include "app/kit/VQBaseViewController.h"
#include "app/kit/VQNavgationBarView.h"
#include "app/services/ProtocolTools.h"
#include "app/services/ProtocolToolsDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

namespace tavo {

class VQFeedbackViewController : public VQBaseViewController,
                                 public ProtocolToolsDelegate,
                                 public platform::TextFieldDelegate,
                                 public platform::TextViewDelegate {
    TAVO_OBJECT(VQFeedbackViewController, VQBaseViewController)
public:
    static constexpr const char* kProtocol = "addFeedback";
    // Check box tags 1000 to 1005; each title button's tag is twice its check box's.
    static constexpr int kFirstCheckBoxTag = 1000;
    static constexpr int kCategoryCount = 6;

    VQFeedbackViewController();
    ~VQFeedbackViewController() override;

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void initContentScrollView();
    void initCheckButton();
    void initTextView();
    // Selects the pressed control's category (a check box or a title button).
    void checkWithButton(platform::View& button);
    // The content and contact of the form, then the request.
    void parseContent();
    void addFeedbackWithContent(const std::string& content, const std::string& contract);
    void initProtocolTools();
    void protocolErrorWithResult(const platform::Value& result, const platform::Dictionary& userInfo) override;
    void protocolFinishWithResult(const platform::Dictionary& result, const platform::Dictionary& userInfo) override;
    void initNavgationBarView();
    void backToPreNav();

    void textFieldDidBeginEditing(platform::TextField& field) override;
    bool shouldChangeCharactersInRange(platform::TextField& field, platform::TextRange range,
                                       const std::string& replacement) override;
    void textFieldDidEndEditing(platform::TextField& field) override;
    bool textFieldShouldReturn(platform::TextField& field) override;
    void textViewDidChange(platform::TextView& view) override;
    bool shouldChangeTextInRange(platform::TextView& view, platform::TextRange range,
                                 const std::string& replacement) override;
    void textViewDidBeginEditing(platform::TextView& view) override;
    void textViewDidEndEditing(platform::TextView& view) override;

    // The text as it is sent: trimmed of spaces and tabs, empty while it is the placeholder.
    std::string feedbackText() const;
    // The selected category's index, table order (suggestion 0 ... cannot play 5).
    int selectedCategory() const;

    const std::shared_ptr<VQNavgationBarView>& navgationBar() const { return navgationBar_; }
    const std::shared_ptr<platform::View>& checkBoxBackView() const { return checkBoxBackView_; }
    const std::shared_ptr<platform::Button>& checkBox(int category) const { return checkBoxes_.at(category); }
    const std::shared_ptr<platform::Button>& titleButton(int category) const { return titleButtons_.at(category); }
    const std::shared_ptr<VQPlaceHolderTextView>& vTextView() const { return vTextView_; }
    const std::shared_ptr<platform::Label>& vTextNumberLabel() const { return vTextNumberLabel_; }
    const std::shared_ptr<platform::TextField>& vContactTextField() const { return vContactTextField_; }
    const std::shared_ptr<platform::Button>& vSubmitBtn() const { return vSubmitBtn_; }
    const std::shared_ptr<platform::ScrollView>& vContentScrollView() const { return vContentScrollView_; }
    const std::shared_ptr<ProtocolTools>& protocolTools() const { return protocolTools_; }

private:
    void showCount(std::size_t length);
    void closeKeyboards();
    void restContentSize();

    std::shared_ptr<VQNavgationBarView> navgationBar_;  // owned through the view; main thread, as all below
    std::array<std::shared_ptr<platform::Button>, kCategoryCount> checkBoxes_;
    std::array<std::shared_ptr<platform::Button>, kCategoryCount> titleButtons_;
    std::shared_ptr<platform::View> checkBoxBackView_;
    std::shared_ptr<VQPlaceHolderTextView> vTextView_;
    std::shared_ptr<platform::Label> vTextNumberLabel_;
    std::shared_ptr<platform::TextField> vContactTextField_;
    std::shared_ptr<platform::Button> vSubmitBtn_;
    std::shared_ptr<platform::ScrollView> vContentScrollView_;
    std::shared_ptr<ProtocolTools> protocolTools_;  // made on the first submit
};

}  // namespace tavo
