// Laying out boxed text with a game font. Budget: 1,000 characters of boxed text in at most 0.2 ms.
#include "engine/core/locale.h"
#include "engine/core/wad_system.h"
#include "platform/path_resolver.h"
#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_sprite.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

void BM_BoxedText1000(benchmark::State& state)
{
    platform::SetPathRoot(TOLVANE_SAMPLE_ROOT);
    cWadSystem::Get()->SetLooseRoot(".\\");
    cFont_System fonts;
    cLocale english;
    if (StartUIFonts(fonts, english, "ASSETS\\FONTS") != 0)
    {
        state.SkipWithError("the sample fonts did not load");
        return;
    }
    // Words of a news story with a break now and then: 1,000 bytes.
    std::string text;
    const char* words[] = {"The ", "club ", "bids ", "\xA3" "2.5m ", "for ", "a ", "winger; ", "training ",
                           "resumes ", "on ", "Thursday.\r\n"};
    for (size_t i = 0; text.size() < 1000; ++i)
        text += words[i % std::size(words)];
    text.resize(1000);
    cFont_Font& font = *fonts.GetFont(1);
    cUI_Sprite sprite;
    const cUI_Colour white;
    for (auto _ : state)
    {
        int32_t width = 0;
        font.DrawTextBox(width, &sprite, text.c_str(), cFont_Font::kAlignLeft, 0, 0, 600, 500, white, 0, nullptr,
                         nullptr, true);
        benchmark::DoNotOptimize(width);
    }
    platform::SetPathRoot("");
}
BENCHMARK(BM_BoxedText1000)->Unit(benchmark::kMicrosecond);

} // namespace
