#pragma once
// A toolbar that follows the keyboard with previous, next and hide buttons for a list of
// text fields. It observes the keyboard only between showBar and hiddenKeyBoard.

#include <memory>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Subscription.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"

namespace tavo {

class KeyBoardTopBarDelegate {
public:
    virtual ~KeyBoardTopBarDelegate() = default;
    // The bar is hiding the keyboard: the screen puts its layout back.
    virtual void resetView() {}
};

class KeyBoardTopBar : public platform::Object {
    TAVO_OBJECT(KeyBoardTopBar, platform::Object)
public:
    KeyBoardTopBar() = default;
    ~KeyBoardTopBar() override;
    static std::shared_ptr<KeyBoardTopBar> init();
    // Kept for callers to come; nothing in the app calls it yet.
    static std::shared_ptr<KeyBoardTopBar> initWithFlag(bool flag);

    void registerKeyboardEvent();
    void unregisterKeyboardEvent();
    void keyboardDidShow(const platform::Notification& notification);
    void showBar(const std::shared_ptr<platform::TextField>& textField);
    void showPrevious();
    void showNext();
    void hiddenKeyBoard();

    // Kept for callers to come; nothing in the app calls it yet.
    void setTextFieldsArray(std::vector<std::shared_ptr<platform::TextField>> fields) {
        textFields_ = std::move(fields);
    }
    void setAllowShowPreAndNext(bool allow) { allowShowPreAndNext_ = allow; }
    void setIsInNavigationController(bool inside) { isInNavigationController_ = inside; }
    void setDelegate(std::weak_ptr<KeyBoardTopBarDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<platform::Toolbar>& view() const { return view_; }
    const std::shared_ptr<platform::TextField>& currentTextField() const { return currentTextField_; }
    bool registered() const { return registered_; }
    bool flag() const { return flag_; }
    const std::shared_ptr<platform::BarButtonItem>& prevButtonItem() const { return prevButtonItem_; }
    const std::shared_ptr<platform::BarButtonItem>& nextButtonItem() const { return nextButtonItem_; }

private:
    // Index of the current field in the list, or -1.
    int currentIndex() const;
    void moveTo(int index);

    std::shared_ptr<platform::Toolbar> view_;  // owned; the screen adds it to its view
    std::shared_ptr<platform::BarButtonItem> prevButtonItem_, nextButtonItem_, hiddenButtonItem_, spaceButtonItem_;
    std::vector<std::shared_ptr<platform::TextField>> textFields_;
    std::shared_ptr<platform::TextField> currentTextField_;
    std::weak_ptr<KeyBoardTopBarDelegate> delegate_;
    std::vector<platform::Subscription> observations_;  // while registered
    bool allowShowPreAndNext_ = true;
    bool isInNavigationController_ = true;
    bool registered_ = false;
    bool flag_ = false;
};

}  // namespace tavo
