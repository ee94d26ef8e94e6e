/*
 * Builds view trees from JSON interface files. A registry maps class names to property setters and
 * event connectors; a Build walks the parsed document in two passes, first making each top
 * object's views and setting their properties, then connecting outlets and actions to an owner.
 * Owners are woken only after everything is connected. Unknown classes, properties and outlets are
 * gathered into one warning, while a document of the wrong shape ends the load with an error.
 * Lookups climb the class chain, so a view also takes what its superclasses registered.
 */
#include "platform/ui/InterfaceLoader.h"

#include <cmath>
#include <map>

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/graphics/BundleImages.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

namespace platform {
namespace {

// Setters are kept by class and then by property, connectors by class alone. The transparent
// std::less<> lets a property be looked up by string_view without building a string.
struct Registry {
    std::map<std::string, std::map<std::string, InterfaceLoader::PropertySetter, std::less<>>, std::less<>> properties;
    std::map<std::string, InterfaceLoader::EventConnector, std::less<>> events;
};

// Puts the source before the message, as in "menu.json: not JSON", so the caller can tell which
// file failed.
Error fileError(std::string_view source, std::string message) {
    return Error{"interface", 1, std::string(source) + ": " + std::move(message)};
}

template <typename Enum>
std::optional<Enum> named(const Value& value, std::initializer_list<std::pair<const char*, Enum>> names) {
    // An integer is taken as the enum's own number; any other value must match one of the names
    // exactly, case included, or nothing is returned.
    if (value.isInteger()) return Enum(value.intValue());
    for (auto& [name, e] : names)
        if (value.text() == name) return e;
    return std::nullopt;
}

template <typename T>
void add(Registry& r, const char* cls, const char* property, std::function<bool(T&, const Value&)> set) {
    // The cast to T relies on the registration: findSetter() finds this entry only for a view
    // whose class chain contains `cls`, so `cls` must name T or a class derived from it.
    r.properties[cls][property] = [set = std::move(set)](View& view, const Value& value) {
        return set(static_cast<T&>(view), value);
    };
}

void addViewProperties(Registry& r) {
    // Makes a setter from a pointer to a View member. The View flags made with it take an integer
    // as well as a bool, whereas the flags of the other classes below insist on a bool.
    auto boolean = [](void (View::*setter)(bool)) {
        return std::function<bool(View&, const Value&)>([setter](View& v, const Value& value) {
            if (!value.isBool() && !value.isInteger()) return false;
            (v.*setter)(value.boolValue());
            return true;
        });
    };
    // The pattern of all the setters: the result says whether the value was of a usable kind. On
    // false the build reports the property and carries on with the next one.
    add<View>(r, "View", "backgroundColor", [](View& v, const Value& value) {
        auto c = InterfaceLoader::color(value);
        if (c) v.setBackgroundColor(*c);
        return c.has_value();
    });
    add<View>(r, "View", "tag", [](View& v, const Value& value) {
        if (!(value.isInteger())) return false;
        v.setTag(value.intValue());
        return true;
    });
    add<View>(r, "View", "alpha", [](View& v, const Value& value) {
        if (!(value.isNumber())) return false;
        v.setAlpha(value.doubleValue());
        return true;
    });
    add<View>(r, "View", "hidden", boolean(&View::setHidden));
    add<View>(r, "View", "userInteractionEnabled", boolean(&View::setUserInteractionEnabled));
    add<View>(r, "View", "multipleTouchEnabled", boolean(&View::setMultipleTouchEnabled));
    add<View>(r, "View", "exclusiveTouch", boolean(&View::setExclusiveTouch));
    add<View>(r, "View", "clipsToBounds", boolean(&View::setClipsToBounds));
    add<View>(r, "View", "autoresizesSubviews", boolean(&View::setAutoresizesSubviews));
    add<View>(r, "View", "cornerRadius", [](View& v, const Value& value) {
        if (!(value.isNumber())) return false;
        v.setCornerRadius(value.doubleValue());
        return true;
    });
    add<View>(r, "View", "borderWidth", [](View& v, const Value& value) {
        if (!(value.isNumber())) return false;
        v.setBorderWidth(value.doubleValue());
        return true;
    });
    add<View>(r, "View", "borderColor", [](View& v, const Value& value) {
        auto c = InterfaceLoader::color(value);
        if (c) v.setBorderColor(*c);
        return c.has_value();
    });
    add<View>(r, "View", "contentMode", [](View& v, const Value& value) {
        auto mode = named<ContentMode>(value, {{"scaleToFill", ContentMode::ScaleToFill},
                                               {"scaleAspectFit", ContentMode::ScaleAspectFit},
                                               {"scaleAspectFill", ContentMode::ScaleAspectFill},
                                               {"redraw", ContentMode::Redraw},
                                               {"center", ContentMode::Center},
                                               {"top", ContentMode::Top},
                                               {"bottom", ContentMode::Bottom},
                                               {"left", ContentMode::Left},
                                               {"right", ContentMode::Right},
                                               {"topLeft", ContentMode::TopLeft},
                                               {"topRight", ContentMode::TopRight},
                                               {"bottomLeft", ContentMode::BottomLeft},
                                               {"bottomRight", ContentMode::BottomRight}});
        if (mode) v.setContentMode(*mode);
        return mode.has_value();
    });
    add<View>(r, "View", "autoresizingMask", [](View& v, const Value& value) {
        // Either the mask as a number or a list of names whose bits are joined: ["flexibleWidth",
        // "flexibleHeight"] sets those two bits, and an empty list sets none.
        if (value.isInteger()) {
            v.setAutoresizingMask(unsigned(value.intValue()));
            return true;
        }
        if (!value.isArray()) return false;
        unsigned mask = 0;
        for (auto& part : value.array()) {
            auto bit = named<Autoresizing>(part, {{"flexibleLeftMargin", AutoresizingFlexibleLeftMargin},
                                                  {"flexibleWidth", AutoresizingFlexibleWidth},
                                                  {"flexibleRightMargin", AutoresizingFlexibleRightMargin},
                                                  {"flexibleTopMargin", AutoresizingFlexibleTopMargin},
                                                  {"flexibleHeight", AutoresizingFlexibleHeight},
                                                  {"flexibleBottomMargin", AutoresizingFlexibleBottomMargin}});
            // One unknown name rejects the whole list; the view keeps its old mask, as the setter
            // is called only after the loop.
            if (!bit) return false;
            mask |= *bit;
        }
        v.setAutoresizingMask(mask);
        return true;
    });
}

std::optional<TextAlignment> alignmentNamed(const Value& value) {
    return named<TextAlignment>(
        value, {{"left", TextAlignment::Left}, {"center", TextAlignment::Center}, {"right", TextAlignment::Right}});
}

// The text, font, colour and alignment every text-showing class takes.
template <typename T>
void addTextLook(Registry& r, const char* cls) {
    add<T>(r, cls, "text", [](T& v, const Value& value) {
        // A number is accepted too, so a file may give a numeric text without quotes.
        if (!(value.isText() || value.isNumber())) return false;
        v.setText(value.stringValue());
        return true;
    });
    add<T>(r, cls, "font", [](T& v, const Value& value) {
        auto f = InterfaceLoader::font(value);
        if (f) v.setFont(*f);
        return f.has_value();
    });
    add<T>(r, cls, "textColor", [](T& v, const Value& value) {
        auto c = InterfaceLoader::color(value);
        if (c) v.setTextColor(*c);
        return c.has_value();
    });
    add<T>(r, cls, "textAlignment", [](T& v, const Value& value) {
        auto a = alignmentNamed(value);
        if (a) v.setTextAlignment(*a);
        return a.has_value();
    });
}

void addInputProperties(Registry& r) {
    addTextLook<TextField>(r, "TextField");
    addTextLook<TextView>(r, "TextView");
    add<TextField>(r, "TextField", "placeholder", [](TextField& f, const Value& value) {
        if (!value.isText()) return false;
        f.setPlaceholder(value.text());
        return true;
    });
    add<TextField>(r, "TextField", "secureTextEntry", [](TextField& f, const Value& value) {
        if (!value.isBool()) return false;
        f.setSecureTextEntry(value.boolValue());
        return true;
    });
    // Any text counts as handled, even an empty one: image() then returns null, and that null is
    // what gets set.
    add<TextField>(r, "TextField", "background", [](TextField& f, const Value& value) {
        if (!value.isText()) return false;
        f.setBackground(InterfaceLoader::image(value));
        return true;
    });
    add<TextView>(r, "TextView", "editable", [](TextView& v, const Value& value) {
        if (!value.isBool()) return false;
        v.setEditable(value.boolValue());
        return true;
    });
    add<ScrollView>(r, "ScrollView", "contentSize", [](ScrollView& v, const Value& value) {
        // Exactly two numbers, width then height: [320, 900] makes content 320 wide and 900 high.
        if (!value.isArray() || value.count() != 2 || !value.at(0).isNumber() || !value.at(1).isNumber()) return false;
        v.setContentSize({value.at(0).doubleValue(), value.at(1).doubleValue()});
        return true;
    });
    using Flag = void (ScrollView::*)(bool);
    // The first entry spells out the pair's type, from which the type of the whole list is
    // deduced; the others can then be plain braces.
    for (auto [name, setter] : {std::pair<const char*, Flag>{"scrollEnabled", &ScrollView::setScrollEnabled},
                                {"pagingEnabled", &ScrollView::setPagingEnabled},
                                {"bounces", &ScrollView::setBounces},
                                {"showsVerticalScrollIndicator", &ScrollView::setShowsVerticalScrollIndicator},
                                {"showsHorizontalScrollIndicator", &ScrollView::setShowsHorizontalScrollIndicator}})
        add<ScrollView>(r, "ScrollView", name, [flag = setter](ScrollView& v, const Value& value) {
            if (!value.isBool()) return false;
            (v.*flag)(value.boolValue());
            return true;
        });
}

void addLabelProperties(Registry& r) {
    addTextLook<Label>(r, "Label");
    add<Label>(r, "Label", "highlightedTextColor", [](Label& l, const Value& value) {
        auto c = InterfaceLoader::color(value);
        if (c) l.setHighlightedTextColor(*c);
        return c.has_value();
    });
    add<Label>(r, "Label", "shadowColor", [](Label& l, const Value& value) {
        auto c = InterfaceLoader::color(value);
        if (c) l.setShadowColor(*c);
        return c.has_value();
    });
    add<Label>(r, "Label", "shadowOffset", [](Label& l, const Value& value) {
        // Two entries, horizontal then vertical: [0, -1] passes a width of 0 and a height of -1.
        if (!value.isArray() || value.count() != 2) return false;
        l.setShadowOffset({value.at(0).doubleValue(), value.at(1).doubleValue()});
        return true;
    });
    add<Label>(r, "Label", "numberOfLines", [](Label& l, const Value& value) {
        if (!(value.isInteger())) return false;
        l.setNumberOfLines(value.intValue());
        return true;
    });
    add<Label>(r, "Label", "lineBreakMode", [](Label& l, const Value& value) {
        auto m = named<LineBreakMode>(value, {{"wordWrap", LineBreakMode::WordWrap},
                                              {"charWrap", LineBreakMode::CharWrap},
                                              {"clip", LineBreakMode::Clip},
                                              {"truncateHead", LineBreakMode::TruncateHead},
                                              {"truncateTail", LineBreakMode::TruncateTail},
                                              {"truncateMiddle", LineBreakMode::TruncateMiddle}});
        if (m) l.setLineBreakMode(*m);
        return m.has_value();
    });
    add<Label>(r, "Label", "highlighted", [](Label& l, const Value& value) {
        if (!(value.isBool())) return false;
        l.setHighlighted(value.boolValue());
        return true;
    });
}

void addImageViewProperties(Registry& r) {
    add<ImageView>(r, "ImageView", "image", [](ImageView& v, const Value& value) {
        // Only text names a picture. An empty name is valid and clears the picture, since image()
        // gives null for it.
        if (!value.isText()) return false;
        v.setImage(InterfaceLoader::image(value));
        return true;
    });
    add<ImageView>(r, "ImageView", "highlightedImage", [](ImageView& v, const Value& value) {
        if (!value.isText()) return false;
        v.setHighlightedImage(InterfaceLoader::image(value));
        return true;
    });
    add<ImageView>(r, "ImageView", "highlighted", [](ImageView& v, const Value& value) {
        if (!(value.isBool())) return false;
        v.setHighlighted(value.boolValue());
        return true;
    });
}

// "title", "titleColor", "image" and "backgroundImage" take one value (the normal state)
// or a dictionary by state name.
std::optional<unsigned> stateNamed(std::string_view name) {
    if (name == "normal") return ControlStateNormal;
    if (name == "highlighted") return ControlStateHighlighted;
    if (name == "selected") return ControlStateSelected;
    if (name == "disabled") return ControlStateDisabled;
    // Nothing for an unknown name, which makes perState() refuse the entry.
    return std::nullopt;
}

template <typename T>
std::function<bool(Button&, const Value&)> perState(std::function<std::optional<T>(const Value&)> read,
                                                    std::function<void(Button&, const T&, unsigned)> set) {
    // Joins a reader, which turns a value into a T or into nothing, with a setter that takes the
    // control state. Title, title colour and both pictures of a button share this handling and
    // differ only in those two functions.
    return [read, set](Button& b, const Value& value) {
        // A dictionary at this level is always read as states, so a grey title colour has to sit
        // under one: {"normal": {"white": 0.5}}. A bare {"white": 0.5} would be refused, as
        // "white" names no state.
        if (!value.isDictionary()) {
            auto v = read(value);
            if (v) set(b, *v, ControlStateNormal);
            return v.has_value();
        }
        // {"normal": "Buy", "selected": "Sold"} calls the setter twice. Entries take effect one by
        // one, so those before a refused entry remain set.
        for (auto& [name, one] : value.dictionary()) {
            auto state = stateNamed(name);
            auto v = read(one);
            if (!state || !v) return false;
            set(b, *v, *state);
        }
        return true;
    };
}

void addControlProperties(Registry& r) {
    add<Control>(r, "Control", "enabled", [](Control& c, const Value& value) {
        if (!(value.isBool())) return false;
        c.setEnabled(value.boolValue());
        return true;
    });
    add<Control>(r, "Control", "selected", [](Control& c, const Value& value) {
        if (!(value.isBool())) return false;
        c.setSelected(value.boolValue());
        return true;
    });
    std::function<std::optional<std::string>(const Value&)> text = [](const Value& v) -> std::optional<std::string> {
        if (!v.isText()) return std::nullopt;
        return v.text();
    };
    std::function<std::optional<Color>(const Value&)> colour = [](const Value& v) { return InterfaceLoader::color(v); };
    // Two levels of absence: an empty optional means the value was not text and is reported, while
    // a null picture inside a filled one is a valid answer and is passed to the button.
    std::function<std::optional<std::shared_ptr<Image>>(const Value&)> picture =
        [](const Value& v) -> std::optional<std::shared_ptr<Image>> {
        if (!v.isText()) return std::nullopt;
        return InterfaceLoader::image(v);
    };
    using Picture = std::shared_ptr<Image>;
    add<Button>(r, "Button", "title",
                perState<std::string>(text, [](Button& b, const std::string& t, unsigned s) { b.setTitle(t, s); }));
    add<Button>(r, "Button", "titleColor",
                perState<Color>(colour, [](Button& b, const Color& c, unsigned s) { b.setTitleColor(c, s); }));
    add<Button>(r, "Button", "image",
                perState<Picture>(picture, [](Button& b, const Picture& p, unsigned s) { b.setImage(p, s); }));
    add<Button>(r, "Button", "backgroundImage", perState<Picture>(picture, [](Button& b, const Picture& p, unsigned s) {
                    b.setBackgroundImage(p, s);
                }));
    add<Button>(r, "Button", "font", [](Button& b, const Value& value) {
        auto f = InterfaceLoader::font(value);
        if (f) b.setFont(*f);
        return f.has_value();
    });
    // Serves every class below Control as well, since connectEvent() climbs to it. The wrapper
    // passes the control that fired on to the action as its sender.
    r.events["Control"] = [](View& view, std::string_view event, InterfaceAction action) {
        static const std::pair<const char*, ControlEvent> kEvents[] = {
            {"touchDown", ControlEventTouchDown},
            {"touchUpInside", ControlEventTouchUpInside},
            {"touchUpOutside", ControlEventTouchUpOutside},
            {"touchDragInside", ControlEventTouchDragInside},
            {"touchCancel", ControlEventTouchCancel},
            {"valueChanged", ControlEventValueChanged},
            {"editingChanged", ControlEventEditingChanged},
            {"editingDidEnd", ControlEventEditingDidEnd},
            {"editingDidEndOnExit", ControlEventEditingDidEndOnExit},
        };
        for (auto& [name, bits] : kEvents)
            if (event == name) {
                static_cast<Control&>(view).addTarget(
                    nullptr, [action](Control& sender) { action(&sender); }, bits);
                return true;
            }
        // A refusal is not final: connectEvent() goes on to the superclasses, which is how "tap"
        // on a control reaches the connector of View.
        return false;
    };
}

Registry& registry() {
    // Filled on first use and kept for the whole run. Registrations from outside also come through
    // here, so the built-in entries are in place before any of them and can be replaced.
    static Registry r = [] {
        Registry made;
        addViewProperties(made);
        addLabelProperties(made);
        addImageViewProperties(made);
        addControlProperties(made);
        addInputProperties(made);
        // Any view: "tap" runs the action on a one-finger tap.
        made.events["View"] = [](View& view, std::string_view event, InterfaceAction action) {
            if (event != "tap") return false;
            // A plain pointer, because the view owns the recogniser that holds this action; a
            // shared pointer would make the two keep each other alive.
            auto* sender = &view;
            view.addGestureRecognizer(
                make<TapGestureRecognizer>([sender, action](GestureRecognizer&) { action(sender); }));
            return true;
        };
        return made;
    }();
    return r;
}

const InterfaceLoader::PropertySetter* findSetter(std::string className, std::string_view property) {
    auto& r = registry();
    // Climbs from the view's own class towards the root and takes the first match, so a subclass's
    // setter hides its superclass's. For a Label, "text" is found under "Label" itself, while
    // "alpha" is found only on reaching "View". A class without entries is passed over.
    for (; !className.empty() && className != "Object"; className = ClassRegistry::superclassName(className)) {
        auto cls = r.properties.find(className);
        if (cls == r.properties.end()) continue;
        auto it = cls->second.find(property);
        // The address stays valid while other properties are registered, because std::map does not
        // move its elements.
        if (it != cls->second.end()) return &it->second;
    }
    return nullptr;
}

bool connectEvent(View& view, std::string_view event, const InterfaceAction& action) {
    auto& r = registry();
    for (std::string cls = view.className(); !cls.empty() && cls != "Object";
         cls = ClassRegistry::superclassName(cls)) {
        auto it = r.events.find(cls);
        // The first connector that accepts the event ends the search; having a connector is not
        // enough, it must also return true.
        if (it != r.events.end() && it->second(view, event, action)) return true;
    }
    return false;
}

// One file's build: the objects made, what to connect, and what to report.
class Build {
public:
    // The source is kept as a view, so its text must outlive the Build. InterfaceLoader::build()
    // makes the Build for a single call, within which that holds.
    Build(std::shared_ptr<InterfaceOwner> owner, std::string_view source) : owner_(std::move(owner)), source_(source) {}

    Result<InterfaceLoader::Objects> run(const Value& document) {
        const Value& objects = document["objects"];
        if (!objects.isArray()) return fileError(source_, "no \"objects\" list");
        InterfaceLoader::Objects top;
        for (auto& object : objects.array()) {
            auto view = make(object, "objects");
            // Any malformed object fails the whole file; the views made so far are released with
            // the local list and nobody is woken.
            if (!view) return fileError(source_, problem_);
            // Without an owner from the caller, a top object that is itself an InterfaceOwner
            // receives the outlets and actions of its own tree. If it is not one, the target is
            // null and each outlet and action in that tree is reported.
            auto ownOwner = owner_ ? nullptr : std::dynamic_pointer_cast<InterfaceOwner>(view);
            connect(object, *view, owner_ ? owner_ : ownOwner);
            if (ownOwner) awaken_.push_back(ownOwner);
            top.push_back(view);
        }
        // The caller's owner is woken before any other. It and the self-owning top objects exclude
        // each other, since the latter are looked for only when no owner was given.
        if (owner_) awaken_.insert(awaken_.begin(), owner_);
        // What could not be applied is no error: the views are still returned, and one log line
        // lists all of it.
        if (!unknown_.empty()) {
            std::string line = "interface " + std::string(source_) + ":";
            for (auto& u : unknown_) line += " " + u + ";";
            logWarning("ui", line);
        }
        // Only now, with every top object connected, so an owner finds all its outlets set when it
        // wakes.
        for (auto& o : awaken_) o->awakeFromInterface();
        return top;
    }

private:
    // Makes one entry and, by recursion, its subviews. Null means that an entry somewhere below is
    // no dictionary; problem_ then says where by the chain of classes, for example
    // "objects/View/Button: an object is not a dictionary".
    std::shared_ptr<View> make(const Value& object, const std::string& where) {
        if (!object.isDictionary()) {
            problem_ = where + ": an object is not a dictionary";
            return nullptr;
        }
        std::string cls = object["class"].stringValue();
        if (cls.empty()) cls = "View";
        // The kind is checked first, so a class that is not a View is never created. An unknown or
        // unfit class gets a plain View, which keeps the frame and subviews of the entry in the
        // tree.
        auto view = ClassRegistry::isKindOf(cls, "View") ? objectCast<View>(ClassRegistry::create(cls)) : nullptr;
        if (!view) {
            unknown_.push_back("class " + cls + " (a View stands in)");
            // Qualified, as the member make() hides the function template of the same name.
            view = ::platform::make<View>();
        }
        for (auto& [key, value] : object.dictionary()) {
            // These keys describe the tree and its connections and are handled elsewhere; every
            // other key is a property.
            if (key == "class" || key == "outlet" || key == "actions" || key == "subviews") continue;
            if (key == "frame") {
                auto frame = InterfaceLoader::rect(value);
                if (frame)
                    view->setFrame(*frame);
                else
                    unknown_.push_back(cls + ".frame (not [x, y, w, h])");
                continue;
            }
            auto setter = findSetter(view->className(), key);
            if (!setter)
                unknown_.push_back(cls + "." + key);
            else if (!(*setter)(*view, value))
                unknown_.push_back(cls + "." + key + " (value of another kind)");
        }
        if (object["subviews"].isArray())
            for (auto& sub : object["subviews"].array()) {
                auto child = make(sub, where + "/" + cls);
                if (!child) return nullptr;
                view->addSubview(child);
                // Keyed by the entry's address in the document, which stays put because the
                // document is const and outlives run(). Top objects need no record, as run()
                // passes them to connect() directly.
                made_[&sub] = child.get();
            }
        return view;
    }

    // Outlets and actions of `object`'s tree go to `target` (may be null: reported).
    void connect(const Value& object, View& view, const std::shared_ptr<InterfaceOwner>& target) {
        std::string outlet = object["outlet"].stringValue();
        if (!outlet.empty()) {
            auto shared = view.sharedFromThis<View>();
            // Both a missing target and a target that refuses the name end up in the warning;
            // neither stops the build.
            if (!target || !target->setOutlet(outlet, shared)) unknown_.push_back("outlet " + outlet);
        }
        for (auto& [event, actionName] : object["actions"].dictionary()) {
            // Weak, since an owner commonly holds the views through its outlets; a strong
            // reference from a view's action back to it would form a cycle.
            std::weak_ptr<InterfaceOwner> weak = target;
            std::string name = actionName.stringValue();
            // The action is looked up by name each time the event fires, so a missing one is
            // logged then and not at load. The source is copied into a string because the text
            // behind source_ may be gone by that time.
            auto fire = [weak, name, source = std::string(source_)](View* sender) {
                auto owner = weak.lock();
                if (!owner) return;
                if (auto action = owner->actionNamed(name))
                    action(sender);
                else
                    logWarning("ui", "interface " + source + ": the owner has no action " + name);
            };
            // An event that no class in the chain accepts is reported here, as is any action
            // without a target.
            if (!target || !connectEvent(view, event, fire)) unknown_.push_back("action " + event + " → " + name);
        }
        // By what each entry made, not by position: a view may hold parts of its own (a
        // scroll view's indicators) among its subviews.
        if (!object["subviews"].isArray()) return;
        for (const auto& sub : object["subviews"].array()) {
            auto made = made_.find(&sub);
            // Children get the same target as their parent, so one owner serves the whole tree.
            if (made != made_.end()) connect(sub, *made->second, target);
        }
    }

    std::shared_ptr<InterfaceOwner> owner_;
    std::string_view source_;
    std::vector<std::shared_ptr<InterfaceOwner>> awaken_;
    std::vector<std::string> unknown_;
    std::string problem_;
    std::map<const Value*, View*> made_;  // each file entry's view; the views live in the tree
};

}  // namespace

std::optional<std::filesystem::path> InterfaceLoader::pathFor(std::string_view name) {
    // A name is a bare file name without its extension; separators and ".." are refused, which
    // keeps the lookup inside the interfaces folder.
    if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
        name.find("..") != std::string_view::npos)
        return std::nullopt;
    auto folder = paths::resources() / "interfaces";
    std::string plain(name);
    constexpr std::string_view kTall = "_p5";
    // The length check keeps the bare suffix "_p5" from counting as a tall name.
    bool tallName = plain.size() > kTall.size() && plain.ends_with(kTall);
    // On a screen 568 points high, "login" tries login_p5.json first and falls back to login.json.
    // A name that already ends in the suffix is looked up as it stands, so it is not added twice.
    if (Screen::bounds().height() == 568 && !tallName) {
        auto tall = folder / (plain + std::string(kTall) + ".json");
        if (FileSystem::exists(tall)) return tall;
    }
    auto path = folder / (plain + ".json");
    if (!FileSystem::exists(path)) return std::nullopt;
    return path;
}

Result<InterfaceLoader::Objects> InterfaceLoader::load(std::string_view name,
                                                       const std::shared_ptr<InterfaceOwner>& owner) {
    auto path = pathFor(name);
    if (!path) return fileError(name, "no such interface file");
    return loadFile(*path, owner);
}

Result<InterfaceLoader::Objects> InterfaceLoader::loadFile(const std::filesystem::path& path,
                                                           const std::shared_ptr<InterfaceOwner>& owner) {
    auto text = FileSystem::readText(path);
    // A read failure is passed on unchanged, while a parse failure below gets an error of its own
    // that carries the file name.
    if (!text) return text.error();
    auto document = json::parse(*text);
    std::string source = path.filename().string();
    if (!document) return fileError(source, "not JSON");
    return build(*document, owner, source);
}

Result<InterfaceLoader::Objects> InterfaceLoader::build(const Value& document,
                                                        const std::shared_ptr<InterfaceOwner>& owner,
                                                        std::string_view source) {
    return Build(owner, source).run(document);
}

void InterfaceLoader::registerProperty(std::string_view className, std::string_view property, PropertySetter setter) {
    // The last registration for a class and property wins, over a built-in one too. A setter must
    // return false for a value it cannot use, or the build will not report it.
    registry().properties[std::string(className)][std::string(property)] = std::move(setter);
}

void InterfaceLoader::registerEvents(std::string_view className, EventConnector connector) {
    // Replaces the class's connector as a whole: one registered for "Control" or "View" must
    // handle the built-in events itself if they are to go on working.
    registry().events[std::string(className)] = std::move(connector);
}

std::optional<Color> InterfaceLoader::color(const Value& value) {
    // A grey is given as a dictionary, {"white": 0.5, "alpha": 0.8}; without a numeric alpha it is
    // opaque.
    if (value.isDictionary()) {
        if (!value["white"].isNumber()) return std::nullopt;
        double alpha = value["alpha"].isNumber() ? value["alpha"].doubleValue() : 1;
        return Color::white(value["white"].doubleValue(), alpha);
    }
    const std::string& text = value.text();
    if (text == "clear") return Color::clear();
    // "#" with six digits for red, green and blue, or with eight when alpha follows them.
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    std::uint32_t bits = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) return std::nullopt;
        // Each digit shifts the earlier ones up by four bits. Eight digits fill the 32 bits
        // exactly, so nothing is lost.
        bits = bits * 16 + std::uint32_t(digit);
    }
    if (text.size() == 7) return Color::hex(bits);
    // Alpha is the lowest byte: "#ff800080" gives the colour 0xff8000 and an alpha of 128 / 255,
    // about 0.5.
    return Color::hex(bits >> 8, (bits & 0xff) / 255.0);
}

namespace {

// Geometry and sizes from a file stay finite and within reach of the text and drawing
// code, whose integer pixel arithmetic a hostile 1e300 would overflow.
constexpr double kLargestLength = 100'000;

bool isPlausibleLength(const Value& value) {
    // The sign does not matter, so an origin may be negative; the limit itself still passes.
    return value.isNumber() && std::isfinite(value.doubleValue()) && std::fabs(value.doubleValue()) <= kLargestLength;
}

}  // namespace

std::optional<Font> InterfaceLoader::font(const Value& value) {
    // A font needs a size above zero, unlike a length in a rectangle, which may be zero or
    // negative.
    if (!value.isDictionary() || !isPlausibleLength(value["size"]) || value["size"].doubleValue() <= 0)
        return std::nullopt;
    double size = value["size"].doubleValue();
    // A name takes precedence, and "bold" is then not looked at; it chooses only between the two
    // system fonts.
    if (value["name"].isText()) return Font::named(value["name"].text(), size);
    return value["bold"].boolValue() ? Font::boldSystemFont(size) : Font::systemFont(size);
}

std::optional<Rect> InterfaceLoader::rect(const Value& value) {
    // The order is x, y, width, height: [10, 20, 100, 44]. One part that is no number or is out of
    // range refuses the whole rectangle, and the view keeps the frame it had.
    if (!value.isArray() || value.count() != 4) return std::nullopt;
    for (auto& part : value.array())
        if (!isPlausibleLength(part)) return std::nullopt;
    return Rect{value.at(0).doubleValue(), value.at(1).doubleValue(), value.at(2).doubleValue(),
                value.at(3).doubleValue()};
}

std::shared_ptr<Image> InterfaceLoader::image(const Value& value) {
    // Null for an empty name as well as for a value that is not text; setters that must tell the
    // two apart check isText() before calling.
    if (!value.isText() || value.text().empty()) return nullptr;
    return imageNamed(value.text());
}

}  // namespace platform
