#pragma once
// What a block of style declarations asks of litehtml's layout that costs more than the
// elements it applies to: floats, table boxes and stacking orders.
//
// litehtml places each float by looking through the floats already placed beside every
// line and float edge below it: n floats in one flow take it some n³ steps (1,000 floats
// one under the other, half a second). It lays a table's cells out two or three times (for
// their narrowest and widest, then at their width), so what lies in k nested tables is laid
// out some 3^k times. And it draws a stacking context once for each z-index its positioned
// elements use, walking every element each time. The scan bounds what these may cost from
// the declarations read here.
//
// Read as litehtml reads them: split at ";" outside quotes, the name before the first ":"
// (blanks around it and case do not matter), the value after it up to a "!". Comments are
// the caller's to erase (withoutCssComments): litehtml keeps them in a style attribute, where
// such a name is then no float; taken out there too, the reading errs on the high side.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct WebLayoutDeclarations {
    bool floats = false;                // a float other than none
    bool tablePart = false;             // a display of table, inline-table or a part of one
    std::vector<std::string> zIndexes;  // the values of its z-index declarations

    static WebLayoutDeclarations read(std::string_view declarations);
};

}  // namespace platform
