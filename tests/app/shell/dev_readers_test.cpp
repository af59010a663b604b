// The developer dialogs that read the game: standings, club viewer, fixtures viewer, and their lists.
#include "app/shell/dev_club_view.h"
#include "app/shell/dev_standings.h"
#include "dev_game.h"

#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/people/manager.h"
#include "game/people/player.h"

#include <string>

namespace
{

TEST(DevReportList, ToggleWidensUpToAHundredPixelsAndNarrowsAbove)
{
    // The first column decides for the whole list. The second starts at 30 each time, yet it
    // follows to 200 when the first is 100 and stays at 30 when the first is 101.
    for (const auto& [first, want] : {std::pair{100, 200}, {101, 30}, {30, 200}, {200, 30}})
    {
        cDevReportList list;
        list.AddColumn("a", first);
        list.AddColumn("b", 30);
        list.ToggleWidths();
        EXPECT_EQ(list.columns[0].width, want) << first;
        EXPECT_EQ(list.columns[1].width, want) << first;
    }
}

TEST(DevLists, ItemDataPacksTheKindInTheTopByte)
{
    // The kind, 0x0D for a club board, fills bits 24 to 31 and the index 0x1234 stays in the low
    // bits. List items can therefore carry a whole reference in one 32-bit number.
    EXPECT_EQ(PackItemRef(RecordRef(0x1234, kKindClubBoard)), 0x0D001234u);
    EXPECT_EQ(UnpackItemRef(0x0D001234u), RecordRef(0x1234, kKindClubBoard));
}

// DevGameTest has already put the human manager at a club whose league is running, so the current
// club and user can be dereferenced in these tests without a null check.
class DevReaders : public DevGameTest
{
protected:
    cClub& UserClub() const { return *Core().users.GetCurrentClub(); }

    // Selects the league of the club and the club in a League and Club pair; false when they are not listed.
    static bool SelectClub(cDevCombo& league, cDevCombo& club, const cClub& wanted)
    {
        for (size_t i = 0; i < league.entries.size(); ++i)
            if (UnpackItemRef(league.entries[i].data).index == wanted.GetLeagueRef().index)
                league.selected = static_cast<int32_t>(i);
        // The club list is filled from the league selected above, so the league has to be chosen
        // first. Setting a selection only changes the index; the dependent list must be refilled
        // by hand.
        FillDevClubList(league, club);
        for (size_t i = 0; i < club.entries.size(); ++i)
            if (club.entries[i].text == wanted.GetName()) club.selected = static_cast<int32_t>(i);
        // Clubs were matched by their shown name, and the last match wins. Resolving the pair back
        // to a club and comparing addresses turns a wrong match into false.
        return league.HasSelection() && club.HasSelection() && ResolveDevClub(league, club) == &wanted;
    }
};

TEST_F(DevReaders, StandingsFillThePlayersAndTheChairman)
{
    cDlg_ShowStandings dialog;
    dialog.Init();
    // Init alone lists the squad of the human manager's club, before a league or club has been
    // selected.
    EXPECT_EQ(static_cast<int32_t>(dialog.players.entries.size()),
              UserClub().Personnel().GetSquad().GetLength());
    ASSERT_EQ(dialog.playerScores.columns.size(), 10u);
    EXPECT_EQ(dialog.playerScores.columns[9].title, "Happiness with Selection Policy");
    EXPECT_EQ(dialog.playerScores.columns[0].width, 30);
    // One row holds the scores of one player, a cell for each of the ten questions.
    ASSERT_EQ(dialog.playerScores.rows.size(), 1u);
    EXPECT_EQ(dialog.playerScores.rows[0].size(), 10u);
    EXPECT_FALSE(dialog.availability.empty());

    // "User Club" names nobody; "Chairman" is the club's board, with six questions.
    EXPECT_EQ(dialog.others.entries.size(), 14u);
    EXPECT_TRUE(dialog.names.entries.empty());
    // Categories are numbered from 1 and list entries from 0, hence the minus one. Assigning the
    // selection does not notify the dialog, so the handler is called explicitly.
    dialog.others.selected = cDlg_ShowStandings::kChairman - 1;
    dialog.OnOthersChanged();
    ASSERT_EQ(dialog.names.entries.size(), 1u);
    EXPECT_EQ(UnpackItemRef(dialog.names.entries[0].data), ChairmanOf(UserClub().GetRef()));
    ASSERT_EQ(dialog.otherScores.columns.size(), 6u);
    EXPECT_EQ(dialog.otherScores.columns.front().title, "Overall User Performance");
    EXPECT_EQ(dialog.otherScores.columns.back().title, "Willingness to Improve Stadium");

    // These categories have neither names nor questions. The chairman's name and six columns are
    // still shown when the loop starts, so the first pass also proves that the handler empties
    // both lists.
    for (int32_t category : {2, 5, 6, 10, 11, 12, 13, 14})
    {
        dialog.others.selected = category - 1;
        dialog.OnOthersChanged();
        EXPECT_TRUE(dialog.names.entries.empty()) << category;
        EXPECT_TRUE(dialog.otherScores.columns.empty()) << category;
    }
}

TEST_F(DevReaders, StandingsShowTheManagerValueOrNoManager)
{
    cDlg_ShowStandings dialog;
    dialog.Init();
    // Init leaves the value blank; it is filled by OnClubChanged, which shows the user's job
    // security when the selected club is his.
    EXPECT_TRUE(dialog.managerValue.empty());
    ASSERT_TRUE(SelectClub(dialog.league, dialog.club, UserClub()));
    dialog.OnClubChanged();
    EXPECT_EQ(dialog.managerValue, std::to_string(Core().users.GetCurrentUser()->GetJobSecurity()));

    // Another club of the league, left without a manager.
    const int32_t other = dialog.club.selected == 0 ? 1 : 0;
    // Picks entry 1 if the user's club is entry 0, and entry 0 otherwise, so the new selection is
    // a different club.
    dialog.club.selected = other;
    cClub* club = ResolveDevClub(dialog.league, dialog.club);
    ASSERT_NE(club, nullptr);
    // The manager has to be removed before OnClubChanged, because the dialog keeps its text from
    // that call and does not follow later changes to the club.
    club->Personnel().SetManagerRef(RecordRef());
    dialog.OnClubChanged();
    EXPECT_EQ(dialog.managerValue, "No Manager");

    // A new league selects its first club but leaves the value until a club is chosen.
    dialog.OnLeagueChanged();
    EXPECT_EQ(dialog.club.selected, 0);
    EXPECT_EQ(dialog.managerValue, "No Manager");
}

TEST_F(DevReaders, TheLeagueListCarriesEachDefinitionsReference)
{
    cDevCombo league;
    FillDevLeagueList(league);
    ASSERT_FALSE(league.entries.empty());
    for (const cDevCombo::Entry& entry : league.entries)
    {
        // Looking the definition up through the packed data and then comparing names shows that an
        // entry's text and its reference belong to the same league.
        const cPnPComp* definition = Core().compDefinitions.Find(UnpackItemRef(entry.data));
        ASSERT_NE(definition, nullptr) << entry.text;
        EXPECT_EQ(entry.text, definition->GetName());
    }
}

TEST(DevReadersWithoutAManager, EveryListStaysEmpty)
{
    // A bare TestGame is used because the DevReaders fixture would make a human manager join a
    // club.
    TestGame game; // nobody manages a club
    cDlg_ShowStandings standings;
    standings.Init();
    EXPECT_TRUE(standings.players.entries.empty());
    EXPECT_TRUE(standings.others.entries.empty());
    EXPECT_TRUE(standings.league.entries.empty());
    CClubView view;
    view.Init();
    EXPECT_TRUE(view.league.entries.empty());
    view.HijackClub(); // nothing to act on
    EXPECT_EQ(game.Core().users.GetCurrentUser(), nullptr);
}

TEST_F(DevReaders, TheClubViewerShowsTheClubAndItsSquad)
{
    // The fixture lines need fixtures to exist, so the game is first run on, by up to 90 days,
    // until the club has a next one.
    ASSERT_NE(AdvanceToFixtures(), nullptr);
    CClubView view;
    view.Init();
    ASSERT_TRUE(SelectClub(view.league, view.club, UserClub()));
    view.ShowClub();
    EXPECT_EQ(view.clubTitle, UserClub().GetName());
    EXPECT_NE(view.caption.find(std::string(" - ") + UserClub().GetName()), std::string::npos);
    const cUserManager& user = *Core().users.GetCurrentUser();
    EXPECT_EQ(view.managerName, std::string(user.GetFirstName()) + " " + user.GetSurname());
    EXPECT_EQ(view.reputation, std::to_string(user.GetJobSecurity()));
    const RecordRefList& squad = UserClub().Personnel().GetSquad();
    ASSERT_EQ(static_cast<int32_t>(view.squad.rows.size()), squad.GetLength());
    EXPECT_EQ(UnpackItemRef(view.squad.rowData[0]).index, squad.Get(0).index);
    ASSERT_EQ(view.squad.columns.size(), 2u);
    EXPECT_EQ(view.squad.columns[0].title, "Type");

    // The league's next fixture is the next one of any kind too: only the league line.
    const cFixture* next = Core().compSystem.GetFixSystem().FindNextFixture(UserClub().GetRef(), RecordRef());
    ASSERT_NE(next, nullptr);
    // The next fixture may belong to another competition, in which case the two line checks are
    // skipped. The format checks further down hold for either kind.
    if (next->GetStage() != nullptr &&
        next->GetStage()->GetCompRef().index == UserClub().GetLeagueRef().index)
    {
        EXPECT_EQ(view.leagueFixture, FormatDevFixture(*next, UserClub().GetRef()));
        EXPECT_TRUE(view.otherFixture.empty());
    }
    const cDateTime kickOff = next->GetKickOffTime();
    const std::string text = FormatDevFixture(*next, UserClub().GetRef());
    // rfind with position 0 can match at the very start only, so a result of 0 means that the text
    // begins with the prefix.
    EXPECT_EQ(text.rfind(next->GetHomeClubRef() == UserClub().GetRef() ? "HOME - " : "AWAY - ", 0), 0u);
    char date[32];
    // Day and month are printed without leading zeros: 5 August appears as 5/8 followed by the
    // year.
    std::snprintf(date, sizeof date, " - %d/%d/%d - ", kickOff.GetDay(), kickOff.GetMonth(),
                  kickOff.GetYear());
    EXPECT_NE(text.find(date), std::string::npos) << text;
    // The opponent goes by his second name, which the sample world sets apart from the first.
    const cClub* opponent = next->GetOpponentRef(UserClub().GetRef()).GetClub();
    ASSERT_NE(opponent, nullptr);
    ASSERT_STRNE(opponent->GetSecondName(), opponent->GetName());
    EXPECT_NE(text.find(std::string(" - ") + opponent->GetSecondName() + " - "), std::string::npos) << text;

    // A computer club without a manager keeps its balance and squad.
    view.club.selected = view.club.selected == 0 ? 1 : 0;
    cClub* other = ResolveDevClub(view.league, view.club);
    ASSERT_NE(other, nullptr);
    other->Personnel().SetManagerRef(RecordRef());
    view.ShowClub();
    EXPECT_EQ(view.managerName, "NO MANAGER");
    EXPECT_TRUE(view.reputation.empty());
    EXPECT_TRUE(view.tries.empty());
    EXPECT_FALSE(view.balance.empty());
    EXPECT_EQ(static_cast<int32_t>(view.squad.rows.size()), other->Personnel().GetSquad().GetLength());
}

TEST_F(DevReaders, DoubleClickInjuresTheMarkedMemberAndHijackMovesTheManager)
{
    CClubView view;
    view.Init();
    ASSERT_TRUE(SelectClub(view.league, view.club, UserClub()));
    view.ShowClub();
    int32_t row = 0;
    // Skips members who are injured already, so that the injury checked afterwards can only come
    // from InjureMarkedMember. If the whole squad were injured, row would reach the size and the
    // assertion below would stop the test.
    while (row < static_cast<int32_t>(view.squad.rowData.size()) &&
           UnpackItemRef(view.squad.rowData[row]).GetPlayerByIndex()->IsInjured())
        ++row;
    ASSERT_LT(row, static_cast<int32_t>(view.squad.rowData.size()));
    view.squad.mark = row;
    view.InjureMarkedMember();
    const cPlayer& player = *UnpackItemRef(view.squad.rowData[row]).GetPlayerByIndex();
    EXPECT_TRUE(player.IsInjured());
    EXPECT_EQ(player.Injury().GetType(), CClubView::kInjuryType);
    // The injury also drops the player's condition to 1, not just his injury type.
    EXPECT_EQ(player.GetCondition(), 1);
    RecordRefList injured;
    EXPECT_GE(UserClub().Personnel().ListInjuredPlayers(&injured, false, 0), 1);
    EXPECT_GE(injured.Contains(player.GetRef()), 1);

    view.club.selected = view.club.selected == 0 ? 1 : 0;
    cClub* target = ResolveDevClub(view.league, view.club);
    ASSERT_NE(target, nullptr);
    // Hijacking acts on the club selected in the lists, and the human manager's current club
    // becomes that one at once.
    view.HijackClub();
    EXPECT_EQ(Core().users.GetCurrentClub(), target);
}

TEST_F(DevReaders, TheFixturesViewerIsHeadedWithTheViewersClub)
{
    ASSERT_NE(AdvanceToFixtures(), nullptr);
    {
        // Kept in its own scope and run before a CClubView exists: without an open club viewer,
        // Init leaves the default caption and adds no columns.
        cFixturesView alone; // no club viewer open
        alone.Init();
        EXPECT_EQ(alone.caption, "Dialog");
        EXPECT_TRUE(alone.list.columns.empty());
    }
    CClubView view;
    view.Init();
    ASSERT_TRUE(SelectClub(view.league, view.club, UserClub()));
    // The club is not passed in. Init finds it through the open club viewer, so view must be shown
    // and stay alive here.
    cFixturesView fixtures;
    fixtures.Init();
    EXPECT_EQ(fixtures.caption.rfind(std::string(UserClub().GetSecondName()) + " - ", 0), 0u);
    EXPECT_NE(fixtures.caption.find(" Capacity"), std::string::npos);
    ASSERT_EQ(fixtures.list.columns.size(), 8u);
    EXPECT_EQ(fixtures.list.columns[2].width, 200);
    EXPECT_TRUE(fixtures.list.rows.empty());

    // Each click on a sortable column flips the direction, so two clicks on column 0 bring back
    // the starting value, whichever it was.
    const int32_t direction = g_FixtureSortDescending;
    fixtures.OnColumnClick(0);
    fixtures.OnColumnClick(0);
    EXPECT_EQ(g_FixtureSortDescending, direction);
    fixtures.OnColumnClick(6); // not sortable
    EXPECT_EQ(g_FixtureSortKey, 0);
    EXPECT_EQ(g_FixtureSortDescending, direction);

    // The comparison the sort uses: the date column orders by kick-off, the direction flag reverses it.
    RecordRefList all;
    FixtureFilter filter;
    filter.club = UserClub().GetRef();
    ASSERT_GE(Core().compSystem.GetFixSystem().QueryFixtures(&all, filter), 2);
    // Two of the club's fixtures are put into the dialog's own list in the reverse of the order
    // the query gave them.
    fixtures.fixtures.Allocate(2);
    fixtures.fixtures.Append(all.Get(1));
    fixtures.fixtures.Append(all.Get(0));
    const auto kickOff = [&](int32_t i)
    { return fixtures.fixtures.Get(i).GetFixture()->GetKickOffMinutes(); };
    // The click flips the flag before sorting: starting from 1, the first click sorts with 0,
    // ascending, and the second with 1, descending.
    g_FixtureSortDescending = 1;
    fixtures.OnColumnClick(1); // ascending
    EXPECT_LE(kickOff(0), kickOff(1));
    fixtures.OnColumnClick(1); // descending
    EXPECT_GE(kickOff(0), kickOff(1));
    // Equal kick-offs would satisfy both comparisons above without any sorting, so the two must
    // differ for the checks to mean anything.
    EXPECT_NE(kickOff(0), kickOff(1));
    // Sort key and direction are globals that outlive the dialog, so they are put back to 0 for
    // whatever test runs next.
    g_FixtureSortDescending = 0;
    g_FixtureSortKey = 0;
}

} // namespace
