#pragma once
// The uniform values of one program. Setters may be called from any thread; the values
// reach the program before each draw, so every frame drawn after a setter returns uses them.

#include <array>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

#include "platform/gl/GLProgram.h"

namespace platform {

class UniformStore {
public:
    void setInt(const std::string& name, int value) { set(name, value); }
    void setFloat(const std::string& name, float value) { set(name, value); }
    void setVec2(const std::string& name, std::array<float, 2> value) { set(name, value); }
    void setVec3(const std::string& name, std::array<float, 3> value) { set(name, value); }
    void setVec4(const std::string& name, std::array<float, 4> value) { set(name, value); }
    // Column-major, as GLSL takes them.
    void setMatrix3(const std::string& name, std::array<float, 9> value) { set(name, value); }
    void setMatrix4(const std::string& name, std::array<float, 16> value) { set(name, value); }

    // Sends every value to `program`, which is in use (processing queue), each under its name
    // with `prefix` before it (a stage's names in a composed program).
    void apply(GLProgram& program, std::string_view prefix = {}) const;

private:
    using Value = std::variant<int, float, std::array<float, 2>, std::array<float, 3>, std::array<float, 4>,
                               std::array<float, 9>, std::array<float, 16>>;
    void set(const std::string& name, Value value) {
        std::lock_guard lock(mutex_);
        values_[name] = std::move(value);
    }

    mutable std::mutex mutex_;
    std::map<std::string, Value> values_;
};

}  // namespace platform
