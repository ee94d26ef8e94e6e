#pragma once
// The texts the outside services get with a share, measured in UTF-16 code units as the
// services count them. A text that must be shortened loses whole characters from its
// end: never half of a surrogate pair, never part of an emoji sequence (joined emoji, skin
// tones, flags, keycaps) or of a letter with its marks. When the fixed part alone is longer
// than the limit, the title is dropped and the text is the fixed part: addresses are never
// cut.

#include <cstdint>
#include <string>
#include <string_view>

namespace tavo {

class ShareText {
public:
    static constexpr std::int64_t kQQLimit = 512;
    static constexpr std::int64_t kMicroblogTitleLimit = 139;
    static constexpr std::int64_t kMicroblogLimit = 140;

    // The longest run of whole characters from the start of `text` that is at most
    // `maxUnits` long (nothing for a negative or zero limit).
    static std::string prefixOnWholeCharacters(std::string_view text, std::int64_t maxUnits);

    // "%@ \n 马上体验 %@": the title and the app-download link, at most 512 units.
    static std::string qqDescription(std::string_view pretitle, std::string_view link);
    // "%@ %@ %@": the title, the page address and "下载App：" with the link; when longer
    // than 139 units the title is shortened so that the whole is at most 140.
    static std::string microblogText(std::string_view pretitle, std::string_view webUrl, std::string_view link);
    // "%@ 下载App：%@": the Moxtel comment (not shortened).
    static std::string moxtelComment(std::string_view pretitle, std::string_view link);
};

}  // namespace tavo
