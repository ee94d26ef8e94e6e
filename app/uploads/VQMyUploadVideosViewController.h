#pragma once
// The base of the two upload-list screens: the title bar with its back button, a
// rightward swipe that goes back, portrait only, and the right title-bar button that
// switches the list into and out of edit mode. Tags of that button: 1000 the list is not
// in edit mode, 1001 it is, 1002 (the unpublished screen) the list is empty and the button
// imports a movie. A list's request to change the button (a row swipe) changes only the
// button; the list keeps its own edit mode.

#include <memory>
#include <string>

#include "app/kit/VQBaseViewController.h"
#include "app/kit/VQNavgationBarView.h"
#include "app/uploads/VQUploadBaseTableView.h"
#include "app/uploads/VQUploadBaseTableViewDelegate.h"
#include "platform/ui/Button.h"

namespace tavo {

class VQMyUploadVideosViewController : public VQBaseViewController, public VQUploadBaseTableViewDelegate {
    TAVO_OBJECT(VQMyUploadVideosViewController, VQBaseViewController)
public:
    static constexpr int kEditTag = 1000;
    static constexpr int kCompleteTag = 1001;
    static constexpr int kImportTag = 1002;
    static constexpr double kRightButtonLeft = 274;

    void viewDidLoad() override;
    void initNavgationBarView();
    void initBackGesture();
    void backToPreNav();
    // Kept for callers to come; nothing in the app calls it yet.
    static std::string whiteSpaceWhenParamIsNil(const std::optional<std::string>& text) { return text.value_or(""); }

    // The right button; made after the list.
    void initNavigatorRightItem();
    // Tag 1001 and the done images; unless the list asked for it, the list enters edit mode.
    virtual void changeToComplete(platform::Button& button, bool isDelegate);
    // Tag 1000 and the edit images; unless the list asked for it, the list leaves edit mode.
    virtual void changeToEdit(platform::Button& button, bool isDelegate);
    virtual void changeEditStatusWithBtn(platform::Button& button);
    void statusChangeToEdit(bool editing) override;

    const std::shared_ptr<VQNavgationBarView>& navgationBar() const { return navgationBar_; }
    std::shared_ptr<platform::Button> rightButton() const;

protected:
    // The screen's one list, for the shared operations.
    virtual std::shared_ptr<VQUploadBaseTableView> listView() const = 0;
    // Adds the list below the title bar, lays it out and loads it once.
    void placeList(const std::shared_ptr<VQUploadBaseTableView>& list);
    void setRightButtonImages(const char* normal, const char* pressed);
    void setTitleText(const std::string& title);

private:
    std::shared_ptr<VQNavgationBarView> navgationBar_;  // owned through the view
};

}  // namespace tavo
