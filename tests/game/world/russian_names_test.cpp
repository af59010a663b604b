// The Russian game's fonts are code page 1251: names written with accented Latin letters come out with their
// plain letters there, the same world and ids as in every other language.
#include "app/common/headless_game.h"
#include "engine/core/locale.h"
#include "engine/core/string_table.h"
#include "game/clubs/club.h"
#include "game/world/game_core.h"
#include "support/kept_roots.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// The club of Valmorie (country 34) whose name begins with "Étoile", with its name in the game's language.
struct Shown
{
    int32_t index = 0;
    uint16_t nameId = 0;
    std::string name;
    int32_t clubs = 0;
};

Shown EtoileIn(int32_t language)
{
    KeptRoots roots;
    cHeadlessGame game;
    game.SetLanguage(language);
    EXPECT_EQ(game.NewGame(TOLVANE_SAMPLE_ROOT, 1, {34}), 0);
    Shown shown;
    const cGameCore& core = *game.GetCore();
    shown.clubs = core.clubs.GetCount();
    for (int32_t i = 1; i <= core.clubs.GetSlotCount(); ++i)
    {
        const cClub* club = core.clubs.Get(i);
        if (club == nullptr || std::string(club->GetName()).find("toile de Saint-Aubrac") == std::string::npos)
            continue;
        shown = {i, club->GetNameIndex(), club->GetName(), shown.clubs};
        break;
    }
    return shown;
}

TEST(RussianNames, AnAccentedClubNameIsReadableInRussianWithTheSameWorld)
{
    const Shown english = EtoileIn(cLocale::kEnglish);
    const Shown russian = EtoileIn(cLocale::kRussian);
    ASSERT_NE(english.index, 0);
    EXPECT_EQ(english.name, "\xC9toile de Saint-Aubrac"); // code page 1252's capital E acute
    // In code page 1251 byte 0xC9 is a Cyrillic letter: the Russian game shows the plain E instead.
    EXPECT_EQ(russian.name, "Etoile de Saint-Aubrac");
    EXPECT_EQ(russian.index, english.index);
    EXPECT_EQ(russian.nameId, english.nameId);
    EXPECT_EQ(russian.clubs, english.clubs);
}

} // namespace
