#pragma once
// The encoding a page names among its first bytes, found as browsers find it before they
// parse the page: a light walk over the first 1024 bytes that steps over comments and other
// tags and reads the attributes of each <meta>, charset="…" or http-equiv="Content-Type"
// with content="…; charset=…" (quoted or not, in any letter case). The first <meta> that
// names an encoding browsers know wins; one that names UTF-16 means UTF-8 (the bytes before
// it read as ASCII, which UTF-16 would not), and x-user-defined means windows-1252. Without
// one, an XML declaration at the very start (<?xml … encoding="…"?>) may name it.
//
// A <meta> cut off by the end of those bytes names nothing.

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/net/TextEncoding.h"

namespace platform {

class MetaCharsetPrescan {
public:
    static constexpr std::size_t kPrescanBytes = 1024;

    // Of the page's bytes, only the first kPrescanBytes are read.
    static std::optional<TextEncoding> encodingOf(std::string_view page);
    // The encoding a <meta>'s content attribute names: "text/html; charset=gbk" gives GBK.
    static std::optional<TextEncoding> encodingOfContent(std::string_view content);

private:
    struct Attribute;
    explicit MetaCharsetPrescan(std::string_view page) : bytes_(page.substr(0, kPrescanBytes)) {}
    std::optional<TextEncoding> walk();
    std::optional<TextEncoding> meta();
    std::optional<Attribute> attribute();
    std::optional<TextEncoding> xmlDeclaration() const;
    bool startsHere(std::string_view text) const;
    void skipBlanks();

    std::string_view bytes_;
    std::size_t at_ = 0;
    bool ranOut_ = false;  // a tag went on past the bytes read: the walk ends there
};

}  // namespace platform
