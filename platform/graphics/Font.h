#pragma once
// Fonts by role and size. Every font of the system, whatever name a screen asks for, is
// the one pinned CJK face ("Noto Sans CJK SC", regular or bold) loaded explicitly through
// its own fontconfig set, so a text measures the same on every machine and row heights do
// not depend on the fonts someone has installed. Sizes are in points.

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

typedef struct _PangoFontDescription PangoFontDescription;
typedef struct _PangoContext PangoContext;

namespace platform {

class Font {
public:
    Font() : Font(17, false) {}
    static Font systemFont(double size) { return Font(size, false); }
    static Font boldSystemFont(double size) { return Font(size, true); }
    // Named fonts map to the pinned face; a name that mentions "Bold" or "Medium" is bold.
    static Font named(std::string_view name, double size);

    double pointSize() const { return size_; }
    bool isBold() const { return bold_; }
    bool operator==(const Font& o) const { return size_ == o.size_ && bold_ == o.bold_; }

    // Distance from one baseline to the next, and the parts above and below the baseline.
    double lineHeight() const;
    double ascender() const;
    double descender() const;

    // Owned by the font; valid while it lives.
    const PangoFontDescription* description() const { return description_.get(); }

private:
    Font(double size, bool bold);
    double size_;
    bool bold_;
    std::shared_ptr<PangoFontDescription> description_;  // shared by copies; immutable
};

// The pango context of the pinned font set: main thread only.
PangoContext* textContext();

// The files the pinned font set was loaded from (none when the family is not installed).
const std::vector<std::filesystem::path>& pinnedFontFiles();

// Starts loading the pinned font set on a thread of its own (it reads the system's font
// configuration: tens of milliseconds), so that a launch goes on meanwhile and its first
// text waits only for what is left. Later calls, and calls after textContext(), do nothing.
void prepareTextContext();

}  // namespace platform
