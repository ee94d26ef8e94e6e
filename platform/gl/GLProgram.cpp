/*
 * Builds GL programs from two shader sources and answers questions about them from remembered
 * results. A build compiles, binds attributes, links and checks for GL errors; the object is
 * constructed only after all of that succeeds. Failure texts are written with three marks that
 * buildLogs later searches for, so the two must change together. Uniform locations and sampling
 * answers are cached in plain maps without a lock, which ties an instance to one thread at a time.
 */
#include "platform/gl/GLProgram.h"

#include <string_view>

#include "platform/gl/GLError.h"
#include "platform/gl/TexelSampling.h"

namespace platform {

std::atomic<int> GLProgram::live_{0};

namespace {

// How a build's failure lays out its three logs, so that buildLogs can take them apart.
constexpr std::string_view kProgramLogMark = "; program log: ";
constexpr std::string_view kFragmentLogMark = "; fragment shader log: ";
constexpr std::string_view kVertexLogMark = "; vertex shader log: ";

// Shader and program logs come through the same pair of calls.
std::string infoLog(GLuint object, void (*getLength)(GLuint, GLenum, GLint*),
                    void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*)) {
    // Stays 0 if the query fails, which gives an empty log.
    GLint length = 0;
    getLength(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the closing null, so the buffer has room for it and the loop below strips
    // it along with trailing newlines.
    std::string text(length > 0 ? length : 0, '\0');
    if (length > 0) getLog(object, length, nullptr, text.data());
    while (!text.empty() && (text.back() == '\0' || text.back() == '\n')) text.pop_back();
    return text;
}

std::string shaderLog(GLuint shader) { return infoLog(shader, glGetShaderiv, glGetShaderInfoLog); }
std::string programLog(GLuint program) { return infoLog(program, glGetProgramiv, glGetProgramInfoLog); }

GLuint compile(GLenum kind, const std::string& source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    // The status is not checked here: build asks compiled() later, so that a failure can carry the
    // logs of both shaders.
    glCompileShader(shader);
    return shader;
}

bool compiled(GLuint shader) {
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    return status == GL_TRUE;
}

}  // namespace

// writesEveryPixel_ is worked out from the members because the parameters have been moved from by
// then. It must stay declared after both source strings in the class, since members are
// initialised in declaration order.
GLProgram::GLProgram(GLuint program, std::vector<std::string> attributes, std::string vertexShader,
                     std::string fragmentShader)
    : program_(program),
      attributes_(std::move(attributes)),
      vertexShader_(std::move(vertexShader)),
      fragmentShader_(std::move(fragmentShader)),
      writesEveryPixel_(platform::writesEveryPixel(vertexShader_, fragmentShader_)) {
    ++live_;
}

// The delete is issued directly, so the last reference has to go where the GL context is current.
GLProgram::~GLProgram() {
    glDeleteProgram(program_);
    --live_;
}

GLProgram::BuildLogs GLProgram::buildLogs(const Error& error) {
    const auto& text = error.message;
    auto program = text.find(kProgramLogMark);
    // The marks must appear in the order build writes them: program, fragment, vertex. A missing
    // or misplaced one gives three empty logs.
    auto fragment = text.find(kFragmentLogMark, program == std::string::npos ? 0 : program);
    auto vertex = text.rfind(kVertexLogMark);
    if (error.domain != "gl" || program == std::string::npos || fragment == std::string::npos ||
        vertex == std::string::npos || vertex < fragment)
        return {};
    // Cuts the text after one mark and before the next. With "program failed to link" in front,
    // the program mark starts at 22 and is 15 long; a fragment mark at 40 leaves the 3 characters
    // from 37.
    auto between = [&](std::size_t from, std::string_view mark, std::size_t to) {
        return text.substr(from + mark.size(), to - from - mark.size());
    };
    return {between(program, kProgramLogMark, fragment), between(fragment, kFragmentLogMark, vertex),
            text.substr(vertex + kVertexLogMark.size())};
}

Result<std::shared_ptr<GLProgram>> GLProgram::build(const std::string& vertexShader, const std::string& fragmentShader,
                                                    const std::vector<std::string>& attributes) {
    GLuint vertex = compile(GL_VERTEX_SHADER, vertexShader);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentShader);
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Bindings take effect at the next link, so they have to come before glLinkProgram.
    for (std::size_t i = 0; i < attributes.size(); ++i)
        glBindAttribLocation(program, static_cast<GLuint>(i), attributes[i].c_str());
    // If either shader failed, linking is skipped and `linked` stays GL_FALSE, so both kinds of
    // failure share the path below.
    bool shadersOk = compiled(vertex) && compiled(fragment);
    GLint linked = GL_FALSE;
    if (shadersOk) {
        glLinkProgram(program);
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
    }
    // Collected before the deletes below, while the objects can still be asked for their logs.
    std::string failure;
    if (linked != GL_TRUE) {
        failure = std::string(shadersOk ? "program failed to link" : "shader failed to compile") +
                  std::string(kProgramLogMark) + programLog(program) + std::string(kFragmentLogMark) +
                  shaderLog(fragment) + std::string(kVertexLogMark) + shaderLog(vertex);
    }
    // Once linked the program keeps what it needs; the shaders go either way.
    glDeleteShader(vertex);
    // A shader still attached is only flagged here and goes when the program does.
    glDeleteShader(fragment);
    if (linked != GL_TRUE) {
        glDeleteProgram(program);
        // Only drains what the delete may have raised: the link failure is the one to report.
        (void)checkGLError("discarding a failed program");
        return glFailure(failure);
    }
    // Any error still pending fails the build, even one raised by an earlier call on this context.
    if (auto status = checkGLError("building a program"); !status) {
        glDeleteProgram(program);
        return status.error();
    }
    // The constructor is private, out of reach of std::make_shared, hence the plain new.
    return std::shared_ptr<GLProgram>(new GLProgram(program, attributes, vertexShader, fragmentShader));
}

// A listed name answers its index without asking GL, even if the shaders do not use it. Other
// names are looked up in the program, which gives -1 for an unknown one.
GLint GLProgram::attribute(const std::string& name) const {
    for (std::size_t i = 0; i < attributes_.size(); ++i)
        if (attributes_[i] == name) return static_cast<GLint>(i);
    return glGetAttribLocation(program_, name.c_str());
}

GLint GLProgram::uniform(const std::string& name) {
    auto found = uniforms_.find(name);
    if (found != uniforms_.end()) return found->second;
    GLint location = glGetUniformLocation(program_, name.c_str());
    // A -1 is remembered too, so a missing uniform costs one query. The cache stays valid because
    // the program is not linked again.
    uniforms_.emplace(name, location);
    return location;
}

bool GLProgram::samplesAtPassedCoordinate(const std::string& sampler, const std::string& attribute) {
    auto key = std::make_pair(sampler, attribute);
    auto found = passedCoordinateReads_.find(key);
    if (found != passedCoordinateReads_.end()) return found->second;
    // The qualified name reaches the free function; unqualified, it would find this method. The
    // answer can be kept because the sources never change after construction.
    bool passed = platform::samplesAtPassedCoordinate(vertexShader_, fragmentShader_, sampler, attribute);
    passedCoordinateReads_.emplace(std::move(key), passed);
    return passed;
}

}  // namespace platform
