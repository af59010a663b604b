// The team-selection and tactics fields over a small game whose human manager has his next fixture: the squad
// in line-up order, role labels, the formation shape and variant switching his tactic (also with his side on
// the pitch), team instructions, set-piece setters and their crossed candidate lists, formation texts.
#include "ui/screens/team_selection_fields.h"

#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/clubs/tactics.h"
#include "game/match/live_match_fixture.h"
#include "game/match/match_team.h"
#include "game/match/pitch.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_texts.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/field_request.h"

#include <string>

namespace
{
// Run looks up the field numbers used in these tests under this registry category.
constexpr int32_t kCategory = 21;

// Runs the field callbacks straight from a registry, without a page. Call, Option and Fill each
// build a fresh request for one kind of use, Run invokes the callback, and the tests read the
// outcome from request, answer and list.
class TeamSelectionFieldsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        fixture = UserFixture(game);
        ASSERT_NE(fixture, nullptr);
        user = GetCurrentUserManager();
        ASSERT_NE(user, nullptr);
        club = game.Core().users.GetCurrentClubRef().GetClub();
        ASSERT_NE(club, nullptr);
        tactic = GetUserActiveTactic();
        ASSERT_NE(tactic, nullptr);
        ASSERT_NE(club->GetSelection(club->GetLeagueRef()), nullptr);
        // The tests compare against a full line-up of eleven places and five substitutes, so the
        // tactic is filled from the club's selection first and counted before any field runs.
        ASSERT_TRUE(tactic->CopyFromLineup(club->GetRef()));
        ASSERT_EQ(tactic->CountPlayers(), 16);
        RegisterFields_TeamSelection(registry);
        // A global that outlives each test's game; cleared so that a 1 seen later was raised by
        // the test itself.
        g_FormationChanged = 0;
    }
    // Some tests start a match or pause the engine; it is reset while the game member still
    // exists.
    void TearDown() override { game.Core().matchEngine.Reset(); }

    // Returns the shared request member, so a result must be read before the next call overwrites
    // it. Without activated the callback sees a plain display request.
    cUI_FieldRequest& Call(int32_t field, const RecordRef& input = RecordRef(), bool activated = false)
    {
        request = cUI_FieldRequest();
        request.inputRef = input;
        if (activated) request.flags = cUI_FieldRequest::kActivated;
        return Run(field);
    }
    // The display form of an option field at the option (its result record set, as the option widget does).
    cUI_FieldRequest& Option(int32_t field, int32_t option, bool activated = false, int32_t step = 0)
    {
        request = cUI_FieldRequest();
        request.resultRef = RecordRef(1, kKindTactic);
        request.optionIndex = option;
        // Step is kept apart from activation because the formation fields switch only when both
        // are given.
        request.step = step;
        if (activated) request.flags = cUI_FieldRequest::kActivated;
        return Run(field);
    }
    // The list is shared too: Rows reads what the latest Fill put there.
    cUI_FieldRequest& Fill(int32_t field)
    {
        request = cUI_FieldRequest();
        request.holder = &list;
        return Run(field);
    }
    cUI_FieldRequest& Run(int32_t field)
    {
        const FieldCallback callback = registry.GetCallback(kCategory, field);
        EXPECT_NE(callback, nullptr) << field;
        // An unregistered field leaves -1 in answer and the request as built, so the test reports
        // a failure instead of calling through null.
        answer = callback != nullptr ? callback(request) : -1;
        return request;
    }
    std::vector<RecordRef> Rows() const
    {
        std::vector<RecordRef> rows;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            rows.push_back(list.GetItemRef(i));
        return rows;
    }
    // Line-up order: places first, then substitutes, so index 0 is the goalkeeper, 1 to 10 the
    // outfield places and 11 the first substitute.
    std::vector<RecordRef> Sixteen() const
    {
        std::vector<RecordRef> players;
        for (int32_t p = 0; p < cTactic::kPlaceCount; ++p)
            players.push_back(Active().GetPlayer(p));
        for (int32_t j = 0; j < cTactic::kSubstituteCount; ++j)
            players.push_back(Active().GetSubstitute(j));
        return players;
    }
    // Fetched anew on each use, because a formation change points the manager at another tactic
    // while the tactic member still holds the one from SetUp.
    const cTactic& Active() const { return *GetUserActiveTactic(); }
    // A squad player who is neither in the line-up nor among the substitutes.
    RecordRef Reserve() const
    {
        const RecordRefList& squad = club->Personnel().GetSquad();
        for (int32_t i = 0; i < squad.GetLength(); ++i)
            if (Active().FindPlayer(squad.Get(i)) < 0 && Active().FindSubstitute(squad.Get(i)) < 0) return squad.Get(i);
        return RecordRef();
    }

    TestGame game;
    cFixture* fixture = nullptr;
    cUserManager* user = nullptr;
    cClub* club = nullptr;
    cTactic* tactic = nullptr;
    cUI_CallbackRegistry registry;
    cUI_FieldRequest request;
    cUI_ListBinding list;
    int32_t answer = -1;
};

TEST_F(TeamSelectionFieldsTest, SquadListsComeInLineupOrderAndOnlyTheSixteenWhilePaused)
{
    const std::vector<RecordRef> sixteen = Sixteen();
    Fill(509);
    ASSERT_EQ(answer, 1);
    std::vector<RecordRef> rows = Rows();
    ASSERT_EQ(rows.size(), size_t(club->Personnel().GetSquad().GetLength()));
    // Only the first sixteen rows have their order checked; the rest of the squad is covered by
    // the row count alone.
    EXPECT_EQ(std::vector<RecordRef>(rows.begin(), rows.begin() + 16), sixteen);

    Fill(511);
    EXPECT_EQ(Rows(), sixteen);

    // The same field 509 that listed the whole squad must now shrink to the sixteen, from the run
    // state alone.
    game.Core().matchEngine.SetRunState(cMatchEngine::kRunPaused);
    Fill(509);
    EXPECT_EQ(Rows(), sixteen);

    // Candidates: the eleven with the goalkeeper, the ten outfield places without.
    Fill(512);
    EXPECT_EQ(Rows(), std::vector<RecordRef>(sixteen.begin(), sixteen.begin() + 11));
    Fill(515);
    EXPECT_EQ(Rows(), std::vector<RecordRef>(sixteen.begin() + 1, sixteen.begin() + 11));

    request = cUI_FieldRequest(); // no holder: nothing
    Run(509);
    EXPECT_EQ(answer, 0);
}

TEST_F(TeamSelectionFieldsTest, RoleLabelsNameThePlaceTheBenchOrNothingInGrey)
{
    const RecordRef starter = Active().GetPlayer(3), substitute = Active().GetSubstitute(0), reserve = Reserve();
    ASSERT_TRUE(reserve.IsOfKind(kKindPlayer));
    const PlayerPosition code = Active().Place(3).code;
    // No cUI_System is created in this fixture, so the global grey that the reserve's label is
    // compared with is filled in by hand.
    g_UIColourLightGrey = {255, 200, 200, 200}; // as the UI's reset sets it
    Call(510, starter);
    EXPECT_EQ(request.value, code);
    EXPECT_STREQ(request.text, GetPositionAbbreviationOf(&code));
    EXPECT_EQ(request.resultRef, starter);
    Call(510, substitute);
    EXPECT_STREQ(request.text, GetInterfaceText(463));
    Call(510, reserve);
    EXPECT_STREQ(request.text, "-");
    EXPECT_EQ(request.colour, (cUI_Colour{255, 200, 200, 200}));
    // A reference that is not a player is refused with answer 0.
    Call(510, RecordRef(4, kKindClub));
    EXPECT_EQ(answer, 0);
}

TEST_F(TeamSelectionFieldsTest, FormationShapeSwitchesOnlyWithAStepAndKeepsTheSixteen)
{
    request = cUI_FieldRequest();
    // Asked without a result record, an option field answers with its number of options and puts
    // the current one in optionIndex. Options count from 0 and shapes from 1, so shape 2 is option
    // 1.
    EXPECT_EQ(Run(527).optionIndex, Active().GetShape() - 1);
    EXPECT_EQ(answer, 7);

    const int32_t target = Active().GetShape() == 2 ? 3 : 2; // another shape, variant 0
    const int32_t before = user->GetTacticRef().index;
    const std::vector<RecordRef> sixteen = Sixteen();
    // Step 0 still yields the name of the option's formation, but the manager's tactic must stay
    // where it was.
    Option(527, target - 1, true, 0);
    EXPECT_EQ(user->GetTacticRef().index, before) << "activation alone changes nothing";
    EXPECT_EQ(g_FormationChanged, 0);
    EXPECT_STREQ(request.text, game.Core().tactics.GetSlot(FormationFromShape(target, 0))->GetFormationName());

    // The option index picks the shape and the step only has to be non-zero: 2 here and 1 in the
    // match test both land on the given option.
    Option(527, target - 1, true, 2);
    EXPECT_EQ(user->GetTacticRef().index, FormationFromShape(target, 0));
    EXPECT_EQ(g_FormationChanged, 1);
    // Sixteen now reads the newly chosen tactic, so equality shows that the players were carried
    // over to it in the same order.
    EXPECT_EQ(Sixteen(), sixteen);
}

TEST_F(TeamSelectionFieldsTest, FormationVariantsFollowTheShapeAndSwitchTheTacticOnlyWithAStep)
{
    user->SetTacticRef(RecordRef(static_cast<uint16_t>(FormationFromShape(3, 5)), kKindTactic));
    request = cUI_FieldRequest();
    Run(528);
    EXPECT_EQ(answer, 4);
    EXPECT_EQ(request.optionIndex, 1); // 3-5-2's variants 0, 5, 2, 1
    // Option 3 is the fourth entry of 0, 5, 2, 1, hence variant 1 in value; the options end there,
    // so option 4 below is answered with 0.
    Option(528, 3);
    EXPECT_EQ(request.value, 1);
    EXPECT_EQ(request.resultRef, RecordRef(1, 65));
    EXPECT_STREQ(request.text, GetInterfaceText(336));
    Option(528, 4);
    EXPECT_EQ(answer, 0);

    // The option box reads its option as activated whenever the page reads itself again: that alone must
    // not switch (nor raise the formation change the tactics page refetches on).
    const std::vector<RecordRef> sixteen = Sixteen();
    Option(528, 2, true);
    EXPECT_EQ(user->GetTacticRef().index, FormationFromShape(3, 5)) << "activation alone changes nothing";
    EXPECT_EQ(g_FormationChanged, 0);
    // Option 2 maps to the third entry of that order, which happens to be variant 2 as well.
    Option(528, 2, true, 2);
    EXPECT_EQ(user->GetTacticRef().index, FormationFromShape(3, 2));
    EXPECT_EQ(g_FormationChanged, 1);
    EXPECT_EQ(Sixteen(), sixteen);
}

TEST_F(TeamSelectionFieldsTest, AFormationChangeDuringTheMatchKeepsTheElevenOnThePitch)
{
    cMatchEngine& engine = game.Core().matchEngine;
    ASSERT_TRUE(engine.StartMatch(fixture));
    cMatchTeam* team = engine.GetUserTeam();
    ASSERT_NE(team, nullptr);
    // The people on the pitch are noted before the change, to be matched by index afterwards both
    // in the match team and in the new tactic.
    std::vector<RecordRef> pitch;
    for (int32_t p = 0; p < cMatchTeam::kPitchPlayers; ++p)
        pitch.push_back(team->Player(p).GetPerson());
    engine.SetRunState(cMatchEngine::kRunPaused);
    const PitchCell cellBefore = team->Player(9).GetFormationCell();

    // Picks a shape that differs from the current one, so the switch is real: from 7 it goes to 2
    // (option 1), from any other to 7 (option 6).
    const int32_t target = Active().GetShape() == 7 ? 2 : 7;
    Option(527, target - 1, true, 1);
    ASSERT_EQ(Active().GetShape(), target);
    for (int32_t p = 0; p < cMatchTeam::kPitchPlayers; ++p)
    {
        EXPECT_EQ(team->Player(p).GetPerson(), pitch[size_t(p)]) << p;
        EXPECT_EQ(Active().GetPlayer(p), pitch[size_t(p)]) << p;
    }
    const FormationRecord* record = engine.GetFormations().GetFormationRecord(user->GetTacticRef());
    // The slot's cell comes for one direction of play only; a side that does not attack up must
    // stand in the mirrored cell.
    const PitchCell home = cPitch::FormationSlotCell(record, 9, false);
    EXPECT_EQ(team->Player(9).GetFormationCell(), team->Player(9).AttacksUp() ? home : home.Mirrored())
        << "before: " << cellBefore.column << "," << cellBefore.row;
}

TEST_F(TeamSelectionFieldsTest, InstructionsReachTheManagerAndHisSideOnThePitch)
{
    request = cUI_FieldRequest();
    EXPECT_EQ(Run(529).optionIndex, user->GetInstructionA() - 1);
    EXPECT_EQ(answer, 4);
    EXPECT_EQ(Option(530, 1).value, 1);
    EXPECT_STREQ(request.text, GetInterfaceText(333));
    EXPECT_EQ(user->GetInstructionB(), 2) << "a display call changed it";

    ASSERT_TRUE(game.Core().matchEngine.StartMatch(fixture));
    // Instructions are stored one above the option index, so option 2 becomes style 3, and with a
    // match running the team on the pitch must receive it as well as the manager.
    Option(529, 2, true);
    EXPECT_EQ(user->GetInstructionA(), 3);
    EXPECT_EQ(game.Core().matchEngine.GetUserTeam()->Instructions().style, 3);
    Option(530, 0, true);
    EXPECT_EQ(user->GetInstructionB(), 1);
    EXPECT_EQ(game.Core().matchEngine.GetUserTeam()->Instructions().markingMode, 1);
    // The field has four options, 0 to 3, so index 4 is refused.
    Option(529, 4, true);
    EXPECT_EQ(answer, 0);
}

TEST_F(TeamSelectionFieldsTest, SetPieceSettersNameHolderOnlyAtAHumanClubAndListsOpenOnTheCrossedRoles)
{
    const RecordRef a = Active().GetPlayer(4), b = Active().GetPlayer(7);
    // Pairs each setter field with the set-piece role it writes. The roles are not consecutive:
    // 526 writes role 7, not 6.
    struct Case
    {
        int32_t setter, role;
    } setters[] = {{514, 0}, {516, 1}, {518, 2}, {520, 3}, {522, 4}, {524, 5}, {526, 7}};
    for (const Case& c : setters)
    {
        Call(c.setter, a, true);
        EXPECT_EQ(club->GetSetPieceTaker(c.role), a) << c.setter;
        EXPECT_EQ(request.text, a.GetPlayer()->FormatShortName());
    }
    // The loop left the same player in each of these roles, so roles 4 and 5 get different players
    // here; otherwise the crossed lists could not be told apart.
    club->SetSetPieceTaker(4, a);
    club->SetSetPieceTaker(5, b);
    // 521 opens on the centre taker (role 5) and 523 on role 4, as the page is laid out.
    Fill(521);
    // The selection hint is a row index into the filled list, so it is turned back into a player;
    // -1 means that the role has no taker.
    EXPECT_EQ(list.GetItemRef(list.GetStore()->selectionHint), b);
    Fill(523);
    EXPECT_EQ(list.GetItemRef(list.GetStore()->selectionHint), a);
    club->SetSetPieceTaker(7, RecordRef());
    Fill(525);
    EXPECT_EQ(list.GetStore()->selectionHint, -1);

    // A player of a club no human manages: shown, never named.
    const cPlayer* other = nullptr;
    for (const cPlayer& player : game.Core().players)
        if (const cClub* theirs = player.GetClubRef().GetClub(); theirs != nullptr && !theirs->IsHumanManaged())
        {
            other = &player;
            break;
        }
    ASSERT_NE(other, nullptr);
    cClub* theirs = other->GetClubRef().GetClub();
    // Role 0 is the one field 514 writes, so its holder is remembered to show that the activated
    // call left it alone even though it answered 1.
    const RecordRef captain = theirs->GetSetPieceTaker(0);
    Call(514, other->GetRef(), true);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(theirs->GetSetPieceTaker(0), captain);
    Call(514, RecordRef(), true);
    EXPECT_EQ(answer, 0);
}

TEST_F(TeamSelectionFieldsTest, FormationTextsOfATacticOrAClub)
{
    const cTactic* shown = game.Core().tactics.GetSlot(FormationFromShape(4, 5));
    ASSERT_NE(shown, nullptr);
    const std::string name = shown->GetFormationName(), variant = shown->GetVariantName();
    EXPECT_EQ(Call(28, shown->GetRef()).text, name);
    EXPECT_EQ(Call(32, shown->GetRef()).text, variant);
    EXPECT_EQ(Call(33, shown->GetRef()).text, name + " " + variant);
    Call(1161, shown->GetRef());
    EXPECT_EQ(request.text, name + " " + variant);
    // The picture path is built from the tactic's record index, not from its shape and variant
    // numbers.
    EXPECT_EQ(std::string(request.picturePath), "TEXTURES\\PITCHES\\FRM_" + std::to_string(shown->GetRef().index) + ".PNG");
    // The user's club: his active tactic.
    EXPECT_EQ(Call(28, club->GetRef()).resultRef, Active().GetRef());
    Call(28, RecordRef());
    EXPECT_EQ(answer, 0);
}
} // namespace
