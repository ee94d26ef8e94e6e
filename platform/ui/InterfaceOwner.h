#pragma once
// What an interface file connects to: the object that loads it (a screen, or a view that
// loads its own contents). Outlets are handed over by name while the tree is built;
// actions are looked up by name when their event fires, so an owner that is gone by then
// is simply not called. OutletTable gives owners a name → member map in a few lines.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class View;

// An action's receiver: the view that sent it (a button, a tapped view).
using InterfaceAction = std::function<void(View* sender)>;

class InterfaceOwner {
public:
    virtual ~InterfaceOwner() = default;
    // False when the owner has no outlet of that name (the loader logs it).
    virtual bool setOutlet(const std::string& name, const std::shared_ptr<View>& view) = 0;
    // The action of that name, or an empty function when there is none.
    virtual InterfaceAction actionNamed(std::string_view name) = 0;
    // After every outlet and action of the file is connected.
    virtual void awakeFromInterface() {}
};

// Outlets and actions by name, for owners that keep them in members:
//   outlets_.bind("titleLabel", titleLabel_);   actions_.bind("dismissVC:", [this](View*) {...});
class OutletTable {
public:
    template <typename T>
    void bind(std::string name, std::shared_ptr<T>& member) {
        outlets_[std::move(name)] = [&member](const std::shared_ptr<View>& view) {
            member = std::dynamic_pointer_cast<T>(view);
            return member != nullptr || view == nullptr;
        };
    }
    void bindAction(std::string name, InterfaceAction action) { actions_[std::move(name)] = std::move(action); }

    bool set(const std::string& name, const std::shared_ptr<View>& view) const {
        auto it = outlets_.find(name);
        return it != outlets_.end() && it->second(view);
    }
    InterfaceAction action(std::string_view name) const {
        auto it = actions_.find(name);
        return it == actions_.end() ? InterfaceAction{} : it->second;
    }
    // Empties every bound member (a screen that unloads its view drops its outlets).
    void clearOutlets() const {
        for (auto& [name, set] : outlets_) set(nullptr);
    }

private:
    std::map<std::string, std::function<bool(const std::shared_ptr<View>&)>, std::less<>> outlets_;
    std::map<std::string, InterfaceAction, std::less<>> actions_;
};

}  // namespace platform
