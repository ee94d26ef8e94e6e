#pragma once
// What made a data folder, as the build saw it: digests of the generator's own sources,
// taken again by a build step whenever one of them changes (cmake/GeneratorDigest.cmake;
// the files are named in server/CMakeLists.txt). The data folder's stamps carry them, so a
// folder made by other sources is made again, whether or not anybody remembered to say so.
//
//   kContent   every source of server/catalogue that makes the catalogue and the media:
//              all of them but the catalogue's reader and the pictures' drawing
//   kDrawing   the pictures' drawing, kept apart so that a new drawing redraws the
//              pictures alone and keeps the long-made media

#include <string>
#include <vector>

namespace server::generator_digest {

extern const char* const kContent;  // lowercase hexadecimal SHA-256
extern const char* const kDrawing;
// The files each digest was taken of, paths from the checkout's root, in digest order.
extern const std::vector<std::string> kContentFiles;
extern const std::vector<std::string> kDrawingFiles;

}  // namespace server::generator_digest
