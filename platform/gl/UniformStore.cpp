/*
 * Holds named uniform values under a lock and sends them to a program just before it draws. The
 * variant's held type picks the glUniform call, so a value stored as int goes out as an integer
 * even where the shader expects a float.
 */
#include "platform/gl/UniformStore.h"

namespace platform {

namespace {

template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

}  // namespace

void UniformStore::apply(GLProgram& program, std::string_view prefix) const {
    // The lock is held for the whole walk, so a draw sees no setter's change halfway through.
    std::lock_guard lock(mutex_);
    for (const auto& [name, value] : values_) {
        GLint location = program.uniform(prefix.empty() ? name : std::string(prefix) + name);
        // A negative location means the program has no active uniform of that name; the value is
        // skipped.
        if (location < 0) continue;
        std::visit(Overload{
                       [&](int v) { glUniform1i(location, v); },
                       [&](float v) { glUniform1f(location, v); },
                       [&](const std::array<float, 2>& v) { glUniform2fv(location, 1, v.data()); },
                       [&](const std::array<float, 3>& v) { glUniform3fv(location, 1, v.data()); },
                       [&](const std::array<float, 4>& v) { glUniform4fv(location, 1, v.data()); },
                       [&](const std::array<float, 9>& v) { glUniformMatrix3fv(location, 1, GL_FALSE, v.data()); },
                       [&](const std::array<float, 16>& v) { glUniformMatrix4fv(location, 1, GL_FALSE, v.data()); },
                   },
                   value);
    }
}

}  // namespace platform
