// Fonts for the text tests: a small font whose metrics are read from text (no glyph page needed to lay out), and
// the sample root with its compiled fonts started as the shell starts them.
#pragma once

#include "engine/core/locale.h"
#include "engine/core/wad_system.h"
#include "platform/path_resolver.h"
#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_sprite.h"

#include <memory>
#include <string>

namespace ui_test
{

// Space 5 wide, 'X' 10 wide and 20 high (the cell), 'a' 8, 'b' 7; line height 20.
inline constexpr const char kTestMetrics[] = "Test font\r\nits second line\r\n20\r\n"
                                             "32 0 0 5 20\r\n"
                                             "88 10 0 20 20\r\n"
                                             "97 20 0 28 20\r\n"
                                             "98 30 0 37 20\r\n";

inline std::unique_ptr<cFont_Font> MakeTestFont(int32_t size, const std::string& metrics = kTestMetrics)
{
    auto font = std::make_unique<cFont_Font>();
    font->name = "TEST";
    font->size = size;
    font->metrics.Read(metrics.data(), metrics.size(), "test");
    font->lineHeight = font->metrics.lineHeight;
    return font;
}

// The quads a font call flushed into the sprite, in order.
inline const std::vector<cUI_MeshQuad>& Quads(const cUI_Sprite& sprite)
{
    static const std::vector<cUI_MeshQuad> none;
    return sprite.GetMesh() != nullptr ? sprite.GetMesh()->quads : none;
}

// The sample root as the asset root for the scope.
class SampleRoot
{
public:
    SampleRoot()
    {
        platform::SetPathRoot(TOLVANE_SAMPLE_ROOT);
        cWadSystem::Get()->SetLooseRoot(".\\");
    }
    ~SampleRoot()
    {
        cWadSystem::Get()->SetLooseRoot(".\\");
        platform::SetPathRoot("");
    }
    SampleRoot(const SampleRoot&) = delete;
    SampleRoot& operator=(const SampleRoot&) = delete;
};

// The shell's fonts of the language, from the sample root.
inline int32_t StartSampleFonts(cFont_System& fonts, int32_t language)
{
    cLocale locale;
    locale.SetLanguage(language);
    return StartUIFonts(fonts, locale, "ASSETS\\FONTS");
}

} // namespace ui_test
