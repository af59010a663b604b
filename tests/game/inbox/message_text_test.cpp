#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/locale.h"
#include "game/clubs/club.h"
#include "game/clubs/stadium.h"
#include "game/competitions/pnp_comp_system.h"
#include "game/inbox/message_text.h"
#include "game/world/game_texts.h"
#include "support/test_game.h"

namespace
{
class ExpanderTest : public TestGameTest
{
protected:
    void SetUp() override { ASSERT_EQ(game.JoinAsManager(1), 0); }

    std::string Expand(const char* text, int32_t language = cLocale::kEnglish, size_t size = 2048)
    {
        cGameOptions options = Core().options;
        options.language = language;
        std::string buffer(size, '\x7f');
        ExpandMessageText(options, params, buffer.data(), size, text);
        return buffer.c_str();
    }
    cGameOptions Language(int32_t language) const
    {
        cGameOptions options = Core().options;
        options.language = language;
        return options;
    }
    const cClub& Club() const { return *Core().clubs.Get(1); }
    cPlayer& SomePlayer() const { return *Core().players.begin(); }
    static std::string Text(int32_t id) { return GetInterfaceText(id) ? GetInterfaceText(id) : ""; }

    MessageParams params;
};

TEST_F(ExpanderTest, PercentSignsThatStartNoTokenAreDroppedAndTheRestIsText)
{
    params.number1 = 1234;
    params.club1 = Club().GetRef();
    params.speaker = SomePlayer().GetRef();
    const std::string club = Club().GetName();
    const std::string stadium = Club().GetStadiumRef().GetStadium()->GetName();
    struct Case
    {
        const char* text;
        std::string expected;
    };
    const Case cases[] = {
        {"50%", "50"},
        {"100%%", "100"},
        {"%b6", "1,2346"},                  // number1, then the digit
        {"%c5", club + "5"},                // club1, then the digit
        {"%sn", stadium + "n"},             // club1's stadium, then the letter
        {"%ss", SomePlayer().GetSurname()}, // the speaker's surname
        {"%cx is here", "cx is here"},      // %c with a letter other than n or o: no token
        {"Not Defined", " "},
        {"NOT DEFINED", " "},
        {"not defined.", "not defined."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expand(c.text), c.expected) << c.text;
}

// Amounts in a sentence take one space before them and none at the start of a body; a debt keeps its sign.
// Money is the currency's full text, lead character and all: a blank before a positive amount, the minus
// sign before a negative one.
TEST_F(ExpanderTest, MoneyIsTheCurrencysFullText)
{
    params.club1 = Club().GetRef();
    const std::string club = Club().GetName();
    params.money = 18648000;
    EXPECT_EQ(Expand("%c are said to hold %x."), club + " are said to hold  \xA3" "18,648,000.");
    params.money = -50;
    EXPECT_EQ(Expand("Balance: %x"), "Balance: -\xA3" "50");
    params.wage = 2500; // weekly, shown per week by default
    EXPECT_EQ(Expand("He earns %gx a week."), "He earns  \xA3" "2,500 a week.");
}

TEST_F(ExpanderTest, PersonTokensResolveByKind)
{
    cPlayer& player = SomePlayer();
    params.person1 = player.GetRef();
    const std::string initial(1, player.GetFirstName()[0]);
    EXPECT_EQ(Expand("%pf %ps left"), initial + " " + player.GetSurname() + " left");

    // A known-as name stands alone: the surname token after it goes.
    player.Fields().knownAsId = 1;
    const std::string knownAs = player.GetFirstName();
    ASSERT_FALSE(knownAs.empty());
    EXPECT_EQ(Expand("%pf %ps left"), knownAs + " left");

    // The human manager's reference names him, not the player at the same index.
    const cUserManager& user = *Core().users.GetCurrentUser();
    params.person1 = user.GetRef();
    EXPECT_EQ(Expand("%ps"), user.GetSurname());
    params.manager = user.GetRef();
    EXPECT_EQ(Expand("%mf %ms"), "Alex Morrow");
    // A reference that names no record writes nothing.
    params.person1 = RecordRef(0xFFF0, kKindCoach);
    EXPECT_EQ(Expand("[%pf %ps]"), "[ ]");
}

// A club speaks through its contact: the chairman's names, the same on every expansion.
TEST_F(ExpanderTest, AClubSpeakerIsNamedByItsChairman)
{
    params.speaker = Club().GetRef();
    const std::string first = Club().GetChairmanFirstName(), surname = Club().GetChairmanSurname();
    ASSERT_FALSE(surname.empty());
    EXPECT_EQ(Expand("%sf %ss speaks"), first + " " + surname + " speaks");
    EXPECT_EQ(Expand("%ss"), surname);
    params.speaker = RecordRef(0xFFF0, kKindClub); // no such club: nothing
    EXPECT_EQ(Expand("[%sf %ss]"), "[ ]");
}

TEST_F(ExpanderTest, CompetitionTokensNameTheirCompetitions)
{
    std::vector<const cPnPComp*> named;
    for (const cPnPComp& comp : Core().compDefinitions)
        if (comp.GetName() && *comp.GetName()) named.push_back(&comp);
    ASSERT_GE(named.size(), 3u);
    params.competition1 = named[0]->GetRef();
    params.competition2 = named[1]->GetRef();
    params.competition3 = named[2]->GetRef();
    EXPECT_EQ(Expand("%ln|%ln1|%ln2|%cn"), std::string(named[0]->GetName()) + "|" + named[0]->GetName() + "|" +
                                               named[1]->GetName() + "|" + named[2]->GetName());
    // A reference that names no competition writes nothing.
    params.competition1 = RecordRef(0, kKindLeague);
    EXPECT_EQ(Expand("[%ln]"), "[]");
}

TEST_F(ExpanderTest, ThousandsFollowTheLanguage)
{
    const cGameOptions english = Language(cLocale::kEnglish), french = Language(cLocale::kFrench);
    EXPECT_EQ(FormatThousands(english, 1234567), "1,234,567");
    EXPECT_EQ(FormatThousands(french, 1234567), "1.234.567");
    EXPECT_EQ(FormatThousands(english, -1234), "-1,234");
    EXPECT_EQ(FormatThousands(english, 7), "7");
    EXPECT_EQ(FormatThousands(english, -5), "-  5");
    EXPECT_EQ(FormatThousands(english, 2000000001), "2,000,000,001");
    EXPECT_EQ(FormatThousands(english, INT32_MIN), "-2,147,483,648");
}

TEST_F(ExpanderTest, OrdinalsInEnglishOnly)
{
    params.number1 = params.ordinal = 22;
    EXPECT_EQ(Expand("%b%a"), "22" + Text(40));
    EXPECT_EQ(Expand("%b%a", cLocale::kFrench), "22");
    EXPECT_EQ(Text(40), "nd");
    for (int32_t n : {11, 12, 13, 4, 10, 111})
        EXPECT_EQ(MessageOrdinalSuffix(n), Text(39)) << n;
    EXPECT_EQ(MessageOrdinalSuffix(21), Text(77));
    EXPECT_EQ(MessageOrdinalSuffix(3), Text(38));
    EXPECT_EQ(MessageOrdinalSuffix(-1), "");
}

TEST_F(ExpanderTest, AnExpansionNeverPassesItsBuffer)
{
    params.club1 = Club().GetRef();
    std::string longText;
    for (int i = 0; i < 600; ++i)
        longText += "%c ";
    const std::string out = Expand(longText.c_str(), cLocale::kEnglish, 2048);
    EXPECT_EQ(out.size(), 2047u);
    EXPECT_EQ(Expand("%c%c%c", cLocale::kEnglish, 5), std::string(Club().GetName()).substr(0, 4));
    EXPECT_EQ(Expand(nullptr), "");
}
} // namespace
