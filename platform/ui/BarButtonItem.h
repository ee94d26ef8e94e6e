#pragma once
// One item of a toolbar: a title or a picture with an action, or a space (fixed width or
// a share of what is left). The toolbar shows each item as a button; changing an item
// refreshes the toolbar that shows it.

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Object.h"
#include "platform/graphics/Image.h"

namespace platform {

class BarButtonItem : public Object {
    TAVO_OBJECT(BarButtonItem, Object)
public:
    enum class Kind { Item, FlexibleSpace, FixedSpace };
    using Action = std::function<void(BarButtonItem& item)>;

    BarButtonItem() = default;
    static std::shared_ptr<BarButtonItem> withTitle(std::string title, Action action);
    static std::shared_ptr<BarButtonItem> withImage(std::shared_ptr<Image> image, Action action);
    static std::shared_ptr<BarButtonItem> flexibleSpace();
    static std::shared_ptr<BarButtonItem> fixedSpace(double width);

    Kind kind() const { return kind_; }
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    // 0: as wide as its title or picture needs.
    double width() const { return width_; }
    void setWidth(double width);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    void setAction(Action action) { action_ = std::move(action); }
    void perform() {
        if (action_ && enabled_) action_(*this);
    }

    // The toolbar showing it hears its changes.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    void changed() {
        if (changed_) changed_();
    }

    Kind kind_ = Kind::Item;
    std::string title_;
    std::shared_ptr<Image> image_;
    Action action_;
    std::function<void()> changed_;
    double width_ = 0;
    int tag_ = 0;
    bool enabled_ = true;
};

}  // namespace platform
