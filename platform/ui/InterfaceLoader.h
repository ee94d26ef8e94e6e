#pragma once
// Builds view trees from interface files (resources/interfaces/<Name>.json, format in
// docs/interface-files.md) and connects them to their owner.
//
// Objects are created by class name through the ClassRegistry, so any registered view
// class can appear; properties are applied through setters registered per class and
// found up the class chain (a Label takes View's properties too). A property a class does
// not know, a class the registry does not know (a plain View stands in) and an outlet the
// owner does not have are gathered into one log line per file, never a failure. Outlets
// connect while the file loads; actions are looked up on the owner by name each time
// their event fires (weakly: an owner that is gone is not called). Without an owner, the
// outlets and actions of a top-level object's tree go to that object when it is itself
// an InterfaceOwner (a view that loads its own contents).
//
// On the 568-point screen, load("Name") takes "Name_p5.json" when it exists. Names are
// plain file names: one with a path separator or ".." is refused. Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/InterfaceOwner.h"
#include "platform/ui/View.h"

namespace platform {

class InterfaceLoader {
public:
    using Objects = std::vector<std::shared_ptr<View>>;
    // Applies one property value; false when the value has the wrong shape.
    using PropertySetter = std::function<bool(View& view, const Value& value)>;
    // Connects one event of a view (by its name in the file) to an action; false when the
    // class has no such event.
    using EventConnector = std::function<bool(View& view, std::string_view event, InterfaceAction action)>;

    // The top-level objects of resources/interfaces/<name>.json, in file order.
    static Result<Objects> load(std::string_view name, const std::shared_ptr<InterfaceOwner>& owner);
    static Result<Objects> loadFile(const std::filesystem::path& path, const std::shared_ptr<InterfaceOwner>& owner);
    // From a parsed document; `source` names it in log lines.
    static Result<Objects> build(const Value& document, const std::shared_ptr<InterfaceOwner>& owner,
                                 std::string_view source);
    // The file load() would read (nothing when it does not exist or the name is refused).
    static std::optional<std::filesystem::path> pathFor(std::string_view name);

    static void registerProperty(std::string_view className, std::string_view property, PropertySetter setter);
    static void registerEvents(std::string_view className, EventConnector connector);

    // Value shapes shared by setters.
    static std::optional<Color> color(const Value& value);    // "#rrggbb", "#rrggbbaa", "clear", {"white", "alpha"}
    static std::optional<Font> font(const Value& value);      // {"size", "bold"} or {"name", "size"}
    static std::optional<Rect> rect(const Value& value);      // [x, y, w, h]
    static std::shared_ptr<Image> image(const Value& value);  // a bundle picture name
};

}  // namespace platform
