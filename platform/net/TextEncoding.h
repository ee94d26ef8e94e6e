#pragma once
// The text encodings of the web, named and labelled as browsers name and label them: every
// label a server or a page may give ("gb2312", "x-gbk", "latin1", "utf8" ...) stands for one
// encoding, and a label browsers do not know stands for none. As in browsers, the Chinese
// labels gb2312, gbk and x-gbk all mean the GB18030 family (GBK), and iso-8859-1, latin1
// and us-ascii mean windows-1252, which differs from Latin-1 only in 0x80 to 0x9F, where
// pages labelled Latin-1 put the euro sign and curly quotes.
//
// Decoding never fails: a sequence invalid in the encoding is one U+FFFD and the rest
// decodes on, so the text is always valid UTF-8. The replacement encoding (the labels of
// ISO-2022-KR, ISO-2022-CN and HZ, whose shifts can hide markup) gives one U+FFFD for the
// whole text, as browsers show those pages.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class TextEncoding {
public:
    // The label, blanks at its ends and letter case aside.
    static std::optional<TextEncoding> forLabel(std::string_view label);
    static TextEncoding utf8();
    static TextEncoding utf16BigEndian();
    static TextEncoding utf16LittleEndian();
    static TextEncoding windows1252();

    // Its name as browsers give it: "UTF-8", "GBK", "Big5", "windows-1252" ...
    const char* name() const;
    bool isUtf16() const;
    bool isUserDefined() const;

    // The bytes as UTF-8 text.
    std::string decode(std::string_view bytes) const;

    bool operator==(const TextEncoding& other) const { return index_ == other.index_; }

private:
    explicit TextEncoding(std::size_t index) : index_(index) {}
    std::size_t index_;  // in the table of encodings
};

}  // namespace platform
