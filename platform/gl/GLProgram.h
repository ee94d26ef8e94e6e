#pragma once
// A linked GLSL ES program. Building it compiles both shaders and links them; any failure
// comes back with the program's, the fragment shader's and the vertex shader's logs, and
// leaves no GL object behind. Use only on the processing queue.

#include <GLES2/gl2.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"

namespace platform {

class GLProgram {
public:
    // The logs a failed build carries in its error.
    struct BuildLogs {
        std::string program, fragmentShader, vertexShader;
    };

    // `attributes` are bound to locations 0, 1, ... in order before linking.
    static Result<std::shared_ptr<GLProgram>> build(const std::string& vertexShader, const std::string& fragmentShader,
                                                    const std::vector<std::string>& attributes);
    // The three logs of a build's failure; empty for any other error.
    static BuildLogs buildLogs(const Error& error);
    ~GLProgram();
    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;

    void use() const { glUseProgram(program_); }
    GLuint id() const { return program_; }
    GLint attribute(const std::string& name) const;
    // -1 when the program has no such uniform (or the compiler dropped it as unused).
    GLint uniform(const std::string& name);
    // Whether every read of `sampler` is at the coordinate the vertex shader takes unchanged
    // from `attribute` (see TexelSampling.h); worked out once per pair.
    bool samplesAtPassedCoordinate(const std::string& sampler, const std::string& attribute);
    const std::string& vertexShader() const { return vertexShader_; }
    const std::string& fragmentShader() const { return fragmentShader_; }
    // Whether a full-frame strip writes every pixel (see TexelSampling.h).
    bool writesEveryPixel() const { return writesEveryPixel_; }

    // Programs alive in the process, so tests see that rebuilding a chain leaks none.
    static int liveCount() { return live_.load(); }

private:
    GLProgram(GLuint program, std::vector<std::string> attributes, std::string vertexShader,
              std::string fragmentShader);

    GLuint program_;
    std::vector<std::string> attributes_;
    std::map<std::string, GLint> uniforms_;
    std::string vertexShader_;
    std::string fragmentShader_;
    std::map<std::pair<std::string, std::string>, bool> passedCoordinateReads_;
    bool writesEveryPixel_;
    static std::atomic<int> live_;
};

}  // namespace platform
