/*
 * Checks the texts built for QQ, the microblog and Moxtel, above all how a long title is
 * shortened. Lengths are counted in UTF-16 units, with limits of 512 for QQ and 140 for the
 * microblog. The title gives way first and is cut only between whole characters, while the
 * addresses and fixed words stay complete even when they alone pass the limit. The first test
 * compares the cut with a plain search over known pieces, and the later ones look at finished
 * texts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/accounts/ShareText.h"
#include "platform/foundation/Text.h"

namespace tavo {
namespace {

std::size_t units(const std::string& text) { return platform::utf16Length(text); }

// True if half of a surrogate pair stands alone, the trace of a cut through an emoji. A high half
// must be followed by a low one, and the extra step of i skips that partner so that it is not
// taken for a stray.
bool hasLoneSurrogate(const std::string& text) {
    const std::u16string wide = platform::toUtf16(text);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const char16_t unit = wide[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 >= wide.size() || wide[i + 1] < 0xDC00 || wide[i + 1] > 0xDFFF) return true;
            ++i;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return true;
        }
    }
    return false;
}

// A text made of whole characters, each given as its own piece: the only places a cut may fall
// are between pieces.
struct Pieces {
    const char* name;
    std::vector<std::string> characters;
};

const std::vector<Pieces>& pieceTable() {
    static const std::vector<Pieces> table{
        {"ascii", {"T", "a", "v", "o"}},
        {"chinese", {"视", "频", "分", "享"}},
        {"astral", {"😀", "a", "😀", "😀", "b"}},
        {"skin tones", {"👍🏽", "x", "👋🏿"}},
        {"joined family", {"a", "👨‍👩‍👧‍👦", "b", "👩‍💻"}},
        {"flags", {"🇨🇳", "🇯🇵", "z"}},
        {"keycaps", {"1️⃣", "#️⃣", "o", "k"}},
        {"marks", {"e\u0301", "a\u0308\u0301", "n"}},
        {"variation selector", {"❤️", "☺️", "!"}},
    };
    return table;
}

TEST(ShareTextTest, CutsFallOnlyBetweenWholeCharactersAtEveryLimit) {
    for (const Pieces& row : pieceTable()) {
        SCOPED_TRACE(row.name);
        std::string text;
        std::vector<std::string> allowed{""};
        for (const std::string& character : row.characters) {
            text += character;
            allowed.push_back(text);
        }
        // The limits run from below zero to two past the full length, covering the empty result,
        // each cut inside a piece and the uncut text.
        for (long limit = -3; limit <= static_cast<long>(units(text)) + 2; ++limit) {
            SCOPED_TRACE(limit);
            const std::string cut = ShareText::prefixOnWholeCharacters(text, limit);
            // The longest allowed prefix within the limit.
            std::string expected;
            // The prefixes grow in length, so the last one that fits is the longest. For "😀a" the
            // prefixes measure 0, 2 and 3 units, so limit 1 gives the empty text and limit 2 the
            // emoji.
            for (const std::string& prefix : allowed)
                if (static_cast<long>(units(prefix)) <= limit) expected = prefix;
            EXPECT_EQ(cut, expected);
            EXPECT_FALSE(hasLoneSurrogate(cut));
        }
    }
}

TEST(ShareTextTest, QQTextOfExactly512IsSentUnchanged) {
    const std::string link = "http://tavo.test/sp/api/appclick.phtml?n=42";
    const std::size_t fixed = units(std::string(" \n 马上体验 ") + link);
    // The link has 43 units and the words before it 8, so fixed is 51 and the title gets 461.
    const std::string title(512 - fixed, 'a');
    const std::string text = ShareText::qqDescription(title, link);
    EXPECT_EQ(units(text), 512u);
    EXPECT_EQ(text, title + " \n 马上体验 " + link);

    // One more unit and the title loses one from its end.
    EXPECT_EQ(ShareText::qqDescription(title + "b", link), text);
}

TEST(ShareTextTest, LongTitlesWithEmojiAreCutWholeAtEveryLength) {
    const std::string link = "http://tavo.test/sp/api/appclick.phtml?n=42";
    const std::string webUrl = "http://tavo.test/u12/v_ABC.html";
    const std::string emoji = "👨‍👩‍👧";  // 8 units, one character
    // Emoji and single characters alternate in the title, and steps of 7 move its end, so the cut
    // meets the 8-unit emoji at different offsets.
    for (std::size_t length = 100; length <= 600; length += 7) {
        SCOPED_TRACE(length);
        std::string title;
        while (units(title) < length) title += units(title) % 3 == 0 ? emoji : std::string("话");

        const std::string qq = ShareText::qqDescription(title, link);
        EXPECT_LE(units(qq), 512u);
        EXPECT_FALSE(hasLoneSurrogate(qq));
        EXPECT_TRUE(platform::hasSuffix(qq, " \n 马上体验 " + link));
        // Never more than one character short of the limit.
        if (units(title) + units(" \n 马上体验 " + link) > 512) {
            // A cut that would split the emoji drops it whole and leaves at most 7 units unused,
            // so the text has at least 505.
            EXPECT_GT(units(qq), 512u - 8u);
        }

        const std::string microblog = ShareText::microblogText(title, webUrl, link);
        EXPECT_LE(units(microblog), 140u);
        // No condition is needed here: the addresses and fixed words take 82 units, which leaves
        // 58 for a title of at least 100.
        EXPECT_GT(units(microblog), 140u - 8u);
        EXPECT_FALSE(hasLoneSurrogate(microblog));
        EXPECT_TRUE(platform::hasSuffix(microblog, " " + webUrl + " 下载App：" + link));
    }
}

TEST(ShareTextTest, AMicroblogTitleOf200IsCutToAWholeTextOf140) {
    const std::string link = "http://tavo.test/sp/api/appclick.phtml?n=42";
    const std::string webUrl = "http://tavo.test/u1/v_1.html";
    const std::string title(200, 'x');
    const std::string first = ShareText::prefixOnWholeCharacters(title, ShareText::kMicroblogTitleLimit);
    EXPECT_EQ(units(first), 139u);
    const std::string text = ShareText::microblogText(first, webUrl, link);
    // The title is cut twice: first to 139 by the title limit, then to 61, because the rest of the
    // text takes 79 of the 140 units.
    EXPECT_EQ(units(text), 140u);
}

TEST(ShareTextTest, AddressesLongerThanTheLimitDropTheTitleAndAreNeverCut) {
    const std::string link = "http://tavo.test/sp/api/appclick.phtml?n=42";
    // This address has 137 units, and with the link and the words the text reaches 188 without any
    // title. The title's share is then below zero, and it is dropped entirely.
    const std::string webUrl = "http://tavo.test/" + std::string(120, 'p');
    const std::string text = ShareText::microblogText("标题😀", webUrl, link);
    EXPECT_EQ(text, " " + webUrl + " 下载App：" + link);

    const std::string longLink = "http://tavo.test/" + std::string(600, 'q');
    EXPECT_EQ(ShareText::qqDescription("标题", longLink), " \n 马上体验 " + longLink);
}

TEST(ShareTextTest, MoxtelCommentKeepsTheWholeTitle) {
    EXPECT_EQ(ShareText::moxtelComment("好看😀", "http://l"), "好看😀 下载App：http://l");
}

}  // namespace
}  // namespace tavo
