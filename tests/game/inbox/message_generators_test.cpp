#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "game/inbox/message_generators.h"
#include "support/test_game.h"

namespace
{
// Runs a type's generator on the arguments: its answer and the id of the template it chose (0 for none).
struct Outcome
{
    int32_t result = -1;
    int32_t templateId = 0;
};

class GeneratorTest : public TestGameTest
{
protected:
    Outcome Run(int32_t type, const MessageArgs& args = {})
    {
        MessageParams& params = Core().informer.Params();
        ClearMessageParams(params);
        GeneratorCall call{type, Core().informer, args, params};
        const MessageGenerator generator = GetMessageGenerator(type);
        if (!generator) return {};
        Outcome out;
        out.result = generator(call);
        out.templateId = call.chosen ? call.chosen->id : 0;
        return out;
    }
    std::set<int32_t> Chosen(int32_t type, const MessageArgs& args = {}, int draws = 64)
    {
        std::set<int32_t> ids;
        for (int i = 0; i < draws; ++i)
            ids.insert(Run(type, args).templateId);
        return ids;
    }
    // Generators test kinds only; they look nothing up.
    static RecordRef AnyPlayer() { return RecordRef(1, kKindPlayer); }
    static RecordRef AnyClub() { return RecordRef(1, kKindClub); }
};

TEST_F(GeneratorTest, EveryTemplateTheTablesNameIsInTheCompiledEnglishMessages)
{
    for (int32_t id : GetGeneratorTemplateIds())
        EXPECT_NE(Core().informer.GetTemplate(id), nullptr) << "template " << id;
    for (int32_t id = 1221; id <= 1293; ++id)
        EXPECT_NE(Core().informer.GetTemplate(id), nullptr) << "live text " << id;
    EXPECT_EQ(GetMessageGenerator(0), nullptr);
    EXPECT_EQ(GetMessageGenerator(2012), nullptr);
}

// Each of the 443 types has exactly one generator: a second entry for a type would silently change what an
// earlier-registered type posts.
TEST(GeneratorTableTest, EveryTypeHasOneGeneratorAndTheTableHoldsAll443)
{
    EXPECT_TRUE(GetGeneratorTypesRegisteredTwice().empty())
        << "first type registered twice: " << GetGeneratorTypesRegisteredTwice().front();
    EXPECT_EQ(CountMessageGenerators(), 443);
}

// The informer's set-up fills the global generator table with exactly the table's generators and gives the
// three facility upgrade messages their hooks through the centre registrars.
TEST_F(GeneratorTest, InstallGeneratorsFillsTheTableAndTheCentreHooks)
{
    int32_t entries = 0;
    for (int32_t type = 0; type < cInformer::kTemplateCount; ++type)
    {
        EXPECT_EQ(MessageGeneratorTable[type] != nullptr, GetMessageGenerator(type) != nullptr) << type;
        entries += MessageGeneratorTable[type] ? 1 : 0;
    }
    EXPECT_EQ(entries, 443);
    for (int32_t type : {854, 860, 866})
    {
        const cMessageTemplate* tmpl = Core().informer.GetTemplate(type);
        ASSERT_NE(tmpl, nullptr) << type;
        EXPECT_NE(tmpl->acceptHook, nullptr) << type;
        EXPECT_NE(tmpl->dismissHook, nullptr) << type;
    }
    // A type without an entry posts nothing.
    EXPECT_EQ(Core().informer.PostMessage(RecordRef(0, 61), 0, MessageArgs{}), nullptr);
}

TEST_F(GeneratorTest, FixedChoicesKeepToTheirLists)
{
    EXPECT_EQ(Chosen(1243), (std::set<int32_t>{1243, 1244, 1246})); // never 1245
    EXPECT_EQ(Chosen(1800), (std::set<int32_t>{1800}));
    EXPECT_EQ(Chosen(1991), (std::set<int32_t>{1992}));
    EXPECT_EQ(Chosen(13), (std::set<int32_t>{13, 14, 15, 1037, 1038, 1039}));
    // Arguments a fixed choice does not read are ignored, and it fills nothing: the accepted bid's message
    // (455) names nobody even when its poster hands it the offer.
    EXPECT_EQ(Run(40, {AnyClub(), 7}).result, 0);
    EXPECT_EQ(Chosen(455, {AnyClub()}), (std::set<int32_t>{455, 456, 457}));
    EXPECT_EQ(Run(455, {}).result, 0);
    EXPECT_EQ(Core().informer.GetParams().person1, RecordRef());
    EXPECT_EQ(Core().informer.GetParams().club1, RecordRef());
}

TEST_F(GeneratorTest, TheSecondArgumentChoosesTheListOf22And675)
{
    EXPECT_EQ(Chosen(22, {AnyPlayer(), RecordRef()}), (std::set<int32_t>{22}));
    EXPECT_EQ(Chosen(22, {AnyPlayer(), AnyClub()}), (std::set<int32_t>{22, 23, 24}));
    EXPECT_EQ(Chosen(675, {AnyPlayer(), RecordRef()}), (std::set<int32_t>{675, 677}));
    EXPECT_EQ(Chosen(675, {AnyPlayer(), AnyClub()}), (std::set<int32_t>{675, 676, 677}));
}

TEST_F(GeneratorTest, ArgumentsAreTestedInOrderAndCopied)
{
    const RecordRef player = AnyPlayer(), club = AnyClub();
    const RecordRef coach(1, kKindCoach);
    struct Case
    {
        int32_t type;
        MessageArgs args;
        int32_t result;
    };
    const Case cases[] = {
        {631, {coach}, 1},                     // a coach where a physio belongs
        {269, {RecordRef(0, kKindPlayer)}, 1}, // a player kind without an index
        {386, {club}, 3},                      // not a player: code 3
        {386, {5}, 1},                         // not a reference at all: 1
        {37, {player}, 4},                     // not a club: code 4
        {1898, {player, player}, 4},           // the second argument fails
        {252, {club, club}, 5},                // not a manager
        {1727, {club}, 9},                     // not a league
        {1730, {club}, 7},                     // not a cup
        {807, {club, player, 3}, 1},           // a reference where a number belongs
        {269, {}, 1},                          // no argument at all
        {807, {club, 250000, 3}, 0},
        {1898, {player, club}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Run(c.type, c.args).result, c.result) << "type " << c.type;

    ASSERT_EQ(Run(807, {club, 250000, 3}).result, 0);
    const MessageParams& p = Core().informer.GetParams();
    EXPECT_EQ(p.club1, club);
    EXPECT_EQ(p.money, 250000);
    EXPECT_EQ(p.number1, 3);
    ASSERT_EQ(Run(1357, {player, RecordRef(4, kKindLeague)}).result, 0);
    EXPECT_EQ(p.competition1, RecordRef(4, kKindLeague));
    EXPECT_EQ(p.competition3, RecordRef(4, kKindLeague));
}

TEST_F(GeneratorTest, Type471DrawsEvenWhenItRefuses)
{
    const uint32_t before = GetRandomSeed();
    EXPECT_EQ(Run(471, {AnyPlayer()}).result, 1);
    EXPECT_NE(GetRandomSeed(), before);
    const uint32_t again = GetRandomSeed();
    EXPECT_EQ(Run(34, {AnyPlayer()}).result, 1);
    EXPECT_EQ(GetRandomSeed(), again); // the others draw only after their tests
}

TEST_F(GeneratorTest, LiveTextShowsTheTemplateOfItsOwnId)
{
    // Type 1221 chooses among five wordings; the live text is always its own template's.
    const std::string text = Core().informer.LiveText(1221, AnyPlayer());
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(Core().informer.GetParams().person1, AnyPlayer());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Core().informer.LiveText(1221, AnyPlayer()), text);
    // The generator still draws.
    const uint32_t before = GetRandomSeed();
    Core().informer.LiveText(1221, AnyClub());
    EXPECT_NE(GetRandomSeed(), before);
    EXPECT_EQ(Core().informer.GetParams().club1, AnyClub());
    // The two-goal substitution's line about a player names the opponent club as its third reference.
    EXPECT_FALSE(Core().informer.LiveText(1282, AnyPlayer(), AnyClub()).empty());
    EXPECT_EQ(Core().informer.GetParams().person1, AnyPlayer());
    EXPECT_EQ(Core().informer.GetParams().club1, AnyClub());
    Core().informer.LiveText(1282, AnyPlayer());
    EXPECT_FALSE(Core().informer.GetParams().club1.IsSet());
    // A type without a generator gives no line.
    EXPECT_EQ(Core().informer.LiveText(2, AnyPlayer()), "");
}
} // namespace
