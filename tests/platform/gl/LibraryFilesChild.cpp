// A program that builds one shader program on a fresh GL context, for the test that the
// driver's shader cache stays in the app's home:
//
//   gl_library_files_child HOME
//
// It points the libraries' folders into HOME as the app does at its start, then builds the
// program. Exit status: 0 built, 1 no context, 2 the program did not build.

#include <cstdio>

#include "platform/foundation/LibraryFolders.h"
#include "platform/foundation/Paths.h"
#include "platform/gl/GLProgram.h"
#include "platform/gl/ProcessingContext.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s HOME\n", argv[0]);
        return 64;
    }
    platform::paths::setHome(argv[1]);
    platform::keepLibraryFilesInHome();
    auto context = platform::ProcessingContext::create("test.gl.library-files");
    if (!context) return 1;
    bool built = false;
    (*context)->sync([&] {
        built = platform::GLProgram::build("attribute vec4 position; void main() { gl_Position = position; }",
                                           "precision mediump float; void main() { gl_FragColor = vec4(0.5); }",
                                           {"position"})
                    .ok();
    });
    return built ? 0 : 2;
}
