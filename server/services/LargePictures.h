#pragma once
// Pictures far larger than any place the client draws them into, as users meet them: a
// phone photo (4032 × 3024 JPEG, some 3 MB) and a PNG of 4096 × 4096 that compresses to
// some 20 KB (64 MB once decoded whole). Each number gives a picture of its own, the same
// on every run, so a page or a list of them is as many distinct pictures. Made on request,
// in memory; safe from several threads at once.
//
//   GET /large/photo-<n>.jpg, /large/png-<n>.png
//
// The faults "picture-page" (a page of them) and "large-picture" (any picture answer
// replaced by one) serve them to the web view and to the lists (Fault.h).

#include <cstdint>
#include <string>
#include <optional>
#include <string_view>

#include "platform/foundation/Value.h"
#include "server/exchange/Exchange.h"

namespace server {

class LargePictures {
public:
    static constexpr const char* kPathPattern = R"(/large/(photo|png)-(\d+)\.(jpg|png))";

    enum class Kind { Photo, Png };

    static platform::Bytes photo(std::uint32_t number);
    static platform::Bytes png(std::uint32_t number);
    // "photo" or "png" and a number; nothing for another kind.
    static std::optional<Kind> kindNamed(std::string_view name);
    // The address of picture `number` of that kind, as a page names it.
    static std::string pathOf(Kind kind, std::uint32_t number);

    // Answers with the picture of that kind and number.
    static void answer(Exchange& exchange, Kind kind, std::uint32_t number);
    // The route's handler.
    static void serve(Exchange& exchange);
};

}  // namespace server
