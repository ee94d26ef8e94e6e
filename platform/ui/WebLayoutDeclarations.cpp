/*
 * Walks the text once, cutting it into declarations and handing each to one lambda, which adds
 * what it finds to a single result.
 */
#include "platform/ui/WebLayoutDeclarations.h"

#include "platform/foundation/Text.h"

namespace platform {

WebLayoutDeclarations WebLayoutDeclarations::read(std::string_view declarations) {
    WebLayoutDeclarations found;
    auto take = [&found](std::string_view declaration) {
        std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos) return;
        std::string name = lowercased(trimmed(declaration.substr(0, colon)));
        std::string_view rest = declaration.substr(colon + 1);
        std::string value = trimmed(rest.substr(0, rest.find('!')));
        if (value.empty()) return;
        // Findings only add up: in "float:left;float:none" the later none does not take the float
        // back.
        if (name == "float") found.floats = found.floats || lowercased(value) != "none";
        if (name == "display")
            found.tablePart = found.tablePart || lowercased(value).find("table") != std::string::npos;
        if (name == "z-index") found.zIndexes.push_back(std::move(value));
    };
    char quote = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < declarations.size(); ++i) {
        char c = declarations[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';' || c == '{' || c == '}') {
            // Braces cut as well, so "p{float:left}" gives "p", which has no colon and is dropped,
            // and then "float:left".
            take(declarations.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last declaration needs no closing semicolon; after one, this piece is empty and take
    // returns at once.
    take(declarations.substr(start));
    return found;
}

}  // namespace platform
