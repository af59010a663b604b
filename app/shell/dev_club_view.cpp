/*
 * Draws three developer windows: a club viewer, a fixture list and a messages editor. CClubView
 * resolves a club from its league and club pickers, and ShowClub copies that club's figures into
 * strings that Draw shows until the next pick. cFixturesView and its sort function find the same
 * club through g_OpenClubView, so the club viewer must exist before the fixture list is
 * initialised. Double-clicking a squad row and the hijack button change the running game, and Draw
 * disables both unless its caller passes locked.
 */
#include "app/shell/dev_club_view.h"

#include "game/clubs/club.h"
#include "game/clubs/stadium.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/message_text.h"
#include "game/people/manager.h"
#include "game/people/player.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"

#include <imgui.h>

#include <cstdio>
#include <cstring>

// The view built last. CompareDevFixtures needs it as a global because a comparison function
// receives only the two elements.
CClubView* g_OpenClubView = nullptr;
int32_t g_FixtureSortKey = 0;
int32_t g_FixtureSortDescending = 0;

CClubView::CClubView()
{
    g_OpenClubView = this;
}

CClubView::~CClubView()
{
    // Cleared only if it still points here, so destroying an older view does not unhook a newer
    // one.
    if (g_OpenClubView == this) g_OpenClubView = nullptr;
}

void CClubView::Init()
{
    squad.DeleteAll();
    squad.AddColumn("Type", 50);
    squad.AddColumn("Name", 100);
    // The order matters: the club list is filled from the selected league, and ShowClub reads both
    // selections.
    FillDevLeagueList(league);
    league.SelectFirst();
    FillDevClubList(league, club);
    club.SelectFirst();
    ShowClub();
}

void CClubView::OnLeagueChanged()
{
    FillDevClubList(league, club);
    club.SelectFirst();
    ShowClub();
}

// Gives a line such as "HOME - Opponent - 14/8/2001 - Stage", seen from the given club. A missing
// opponent or stage leaves its part empty, and snprintf cuts the text at 255 characters.
std::string FormatDevFixture(const cFixture& fixture, const RecordRef& club)
{
    const cClub* opponent = fixture.GetOpponentRef(club).GetClub();
    const cCompStage* stage = fixture.GetStage();
    const cDateTime kickOff = fixture.GetKickOffTime();
    char text[256];
    std::snprintf(text, sizeof text, "%s - %s - %d/%d/%d - %s",
                  fixture.GetHomeClubRef() == club ? "HOME" : "AWAY",
                  opponent != nullptr ? opponent->GetSecondName() : "", kickOff.GetDay(), kickOff.GetMonth(),
                  kickOff.GetYear(), stage != nullptr ? stage->GetDisplayName() : "");
    return text;
}

void CClubView::ShowClub()
{
    // Filled by ResolveDevClub along with the club, and used for the caption without a test of its
    // own, so a returned club must come with its stage. When no club is found, the texts of the
    // previous one stay on show.
    cCompStage* stage = nullptr;
    const cClub* shown = ResolveDevClub(league, club, &stage);
    if (shown == nullptr) return;
    cGameCore& game = *g_GameCore;
    const RecordRef clubRef = shown->GetRef();
    caption = std::string(stage->GetDisplayName()) + " - " + shown->GetName();
    clubTitle = shown->GetName();
    averageAttendance = std::to_string(shown->GetAverageAttendance());

    leagueFixture.clear();
    otherFixture.clear();
    const cFixSystem& fixtures = game.compSystem.GetFixSystem();
    const cFixture* inLeague = nullptr;
    if (const cPnPComp* definition = game.compDefinitions.Find(shown->GetLeagueRef()))
        if (const cCompStage* leagueStage = definition->GetStage())
            inLeague = fixtures.FindNextFixture(clubRef, leagueStage->GetId());
    // The empty reference sets no competition, so this is the club's next match of any kind. If
    // that is the league match already found, otherFixture stays empty instead of repeating it.
    const cFixture* any = fixtures.FindNextFixture(clubRef, RecordRef());
    if (inLeague != nullptr) leagueFixture = FormatDevFixture(*inLeague, clubRef);
    if (any != nullptr && any != inLeague) otherFixture = FormatDevFixture(*any, clubRef);

    const cUserManager* user = game.users.GetCurrentUser();
    const bool human = shown->IsHumanManaged();
    // For a club under human management the current user supplies the manager's figures, and his
    // ledger the balance; otherwise they come from the club's own manager and bank balance.
    const cManager* manager = human ? user : shown->Personnel().GetManagerRef().GetManager();
    const int32_t money =
        human && user != nullptr ? user->Ledger().GetRunningBalance() : shown->GetBankBalance();
    balance = FormatThousands(game.options, money);

    // Paired by position with values below, so both lists must keep the same order and length:
    // index 3 puts GetClubQuality into jobSize, and index 4 puts GetJobSecurityAtReview into
    // initialReputation.
    std::string* const figures[] = {&reputation, &rating,    &salary,     &jobSize, &initialReputation,
                                    &gamesWon,   &gamesLost, &gamesDrawn, &tries};
    if (manager == nullptr)
    {
        managerName = "NO MANAGER";
        for (std::string* figure : figures)
            figure->clear();
    }
    else
    {
        managerName = std::string(manager->GetFirstName()) + " " + manager->GetSurname();
        // Of the negotiation rounds only the low byte is shown, so 0x0102 reads as 2.
        const int64_t values[] = {manager->GetJobSecurity(),
                                  manager->GetRatingPercent(),
                                  manager->GetWage(),
                                  manager->GetClubQuality(),
                                  manager->GetJobSecurityAtReview(),
                                  manager->GetWins(),
                                  manager->GetLosses(),
                                  manager->GetDraws(),
                                  manager->GetNegotiationRounds() & 0xFF};
        for (size_t i = 0; i < std::size(figures); ++i)
            *figures[i] = std::to_string(static_cast<int32_t>(values[i]));
    }

    squad.DeleteRows();
    const RecordRefList& members = shown->Personnel().GetSquad();
    for (int32_t i = 0; i < members.GetLength(); ++i)
    {
        const RecordRef member = members.Get(i);
        char name[128];
        member.GetName(name, sizeof name);
        squad.SetCell(i, 0, member.GetKindName());
        squad.SetCell(i, 1, name);
        // The packed reference lets InjureMarkedMember get back from a row to the person. The
        // cells are set first, because the row must exist before rowData is indexed.
        squad.rowData[i] = PackItemRef(member);
    }
}

void CClubView::InjureMarkedMember()
{
    // A negative mark means no row is marked, and the upper bound guards against a mark left from
    // a longer squad. A member that does not resolve to a player is passed over.
    if (g_GameCore == nullptr || squad.mark < 0 || squad.mark >= static_cast<int32_t>(squad.rowData.size()))
        return;
    if (cPlayer* player = UnpackItemRef(squad.rowData[squad.mark]).GetPlayerByIndex())
        player->InjureAtOnce(kInjuryType, g_GameCore->clock.GetTime());
}

void CClubView::HijackClub()
{
    // Nothing happens unless there is a current user who already has a club and the pickers
    // resolve to one.
    if (g_GameCore == nullptr || g_GameCore->users.GetCurrentUser() == nullptr) return;
    const cClub* shown = ResolveDevClub(league, club);
    if (shown == nullptr || g_GameCore->users.GetCurrentClub() == nullptr) return;
    g_LogUser.MoveToClub(shown->GetRef());
}

void CClubView::Draw(bool locked, bool* open)
{
    PlaceDevWindow(520.0f, 560.0f);
    // ImGui takes the window's identity from the part after ###, so the window keeps its place and
    // size when the caption changes with the club.
    const std::string title = (caption.empty() ? std::string("Club Viewer") : caption) + "###clubview";
    if (!ImGui::Begin(title.c_str(), open))
    {
        ImGui::End();
        return;
    }
    // Without the lock the pickers, the squad list and the action buttons are disabled, as they
    // read or change game data. OK stands after EndDisabled, so the window can be closed at any
    // time.
    ImGui::BeginDisabled(!locked);
    // The pickers come before the readouts, so a new choice refills the strings in time for the
    // same frame.
    if (league.Draw("League:")) OnLeagueChanged();
    if (club.Draw("Club:")) ShowClub();
    DrawDevGroup(clubTitle.c_str());
    const DevReadout readouts[] = {
        {"Balance:", &balance},
        {"Manager:", &managerName},
        {"Rating:", &rating},
        {"Reputation:", &reputation},
        {"Initial Reputation:", &initialReputation},
        {"Salary:", &salary},
        {"Job Size:", &jobSize},
        {"Games Won:", &gamesWon},
        {"Games Lost:", &gamesLost},
        {"Games Drawn:", &gamesDrawn},
        {"Tries:", &tries},
        {"League Fixture:", &leagueFixture},
        {"Non-League Fixture:", &otherFixture},
        {"Av. Attendance:", &averageAttendance},
    };
    DrawDevReadouts(readouts);
    if (squad.Draw("##squad", 200.0f) == cDevReportList::kDoubleClicked) InjureMarkedMember();
    if (ImGui::Button("Fixtures")) fixturesOpen = true;
    ImGui::SameLine();
    if (ImGui::Button("Hijack Club")) HijackClub();
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ImGui::Button("OK")) *open = false;
    ImGui::End();
}

void cFixturesView::Init()
{
    // Without an open club viewer or a resolved club, Init returns before setting the caption or
    // adding columns.
    if (g_OpenClubView == nullptr) return;
    const cClub* shown = ResolveDevClub(g_OpenClubView->league, g_OpenClubView->club);
    if (shown == nullptr) return;
    const cStadium* stadium = shown->GetStadiumRef().GetStadium();
    char text[256];
    std::snprintf(text, sizeof text, "%s - %d Capacity", shown->GetSecondName(),
                  stadium != nullptr ? stadium->GetCapacity() : 0);
    caption = text;
    // The order fixes the column numbers that OnColumnClick receives: 0 to 4 match the cases in
    // CompareDevFixtures, and 5 to 7 are ignored there.
    const std::pair<const char*, int32_t> columns[] = {{"Opponent", 100}, {"Date", 100},      {"Comp", 200},
                                                       {"Round", 100},    {"Home/Away", 100}, {"Type", 100},
                                                       {"Result", 100},   {"Attendance", 100}};
    for (const auto& [title, width] : columns)
        list.AddColumn(title, width);
}

void cFixturesView::OnColumnClick(int32_t column)
{
    if (column < 0 || column > 4) return;
    g_FixtureSortKey = column;
    // The direction flips on each accepted click, whichever column it falls on. It starts at 0, so
    // the first click sorts in descending order.
    g_FixtureSortDescending ^= 1;
    fixtures.Sort(CompareDevFixtures);
}

int CompareDevFixtures(const void* a, const void* b)
{
    const cFixture* first = static_cast<const RecordRef*>(a)->GetFixture();
    const cFixture* second = static_cast<const RecordRef*>(b)->GetFixture();
    // Swapping before the null test reverses the place of unresolved fixtures too: they come first
    // in ascending order and last in descending order.
    if (g_FixtureSortDescending != 0) std::swap(first, second);
    if (first == nullptr || second == nullptr) return (first != nullptr) - (second != nullptr);
    const cClub* shown =
        g_OpenClubView != nullptr ? ResolveDevClub(g_OpenClubView->league, g_OpenClubView->club) : nullptr;
    const RecordRef club = shown != nullptr ? shown->GetRef() : RecordRef();
    // Gives -1, 0 or 1 without subtracting the values, which could overflow: 5 against 9 is 0 - 1
    // = -1.
    const auto order = [](auto x, auto y) { return (x > y) - (x < y); };
    switch (g_FixtureSortKey)
    {
    case 0:
    {
        const cClub* x = first->GetOpponentRef(club).GetClub();
        const cClub* y = second->GetOpponentRef(club).GetClub();
        return std::strcmp(x != nullptr ? x->GetName() : "", y != nullptr ? y->GetName() : "");
    }
    case 1:
        return order(first->GetKickOffMinutes(), second->GetKickOffMinutes());
    case 2:
    {
        const cCompStage* x = first->GetStage();
        const cCompStage* y = second->GetStage();
        // Sorts by the stage's index, not its name, with 0 standing in for a fixture without a
        // stage.
        return order(x != nullptr ? x->GetId().index : 0, y != nullptr ? y->GetId().index : 0);
    }
    case 3:
    {
        const cCompStage* x = first->GetStage();
        const cCompStage* y = second->GetStage();
        return order(x != nullptr ? x->GetRoundType() : 0u, y != nullptr ? y->GetRoundType() : 0u);
    }
    case 4:
        // Compares two truth values, so in ascending order away matches (0) come before home
        // matches (1).
        return order(first->GetHomeClubRef() == club, second->GetHomeClubRef() == club);
    default:
        return 0;
    }
}

void cFixturesView::Draw(bool* open)
{
    PlaceDevWindow(600.0f, 300.0f);
    if (ImGui::Begin((caption + "###fixturesview").c_str(), open))
    {
        if (list.Draw("##fixtures", 200.0f) == cDevReportList::kColumnClicked)
            OnColumnClick(list.clickedColumn);
        if (ImGui::Button("OK")) *open = false;
    }
    // ImGui requires End after each Begin, even when Begin returns false for a collapsed window,
    // so it stands outside the if.
    ImGui::End();
}

void cMessagesEditor::Draw(bool* open)
{
    PlaceDevWindow(420.0f, 320.0f);
    if (ImGui::Begin("Messages Editor###messageseditor", open))
    {
        // None of the controls has a handler.
        ImGui::Combo("Groups:", &m_group, "\0");
        // ImGui writes the typed text straight into m_text, limited to its size, so it lasts from
        // frame to frame.
        ImGui::InputText("##1023", m_text, sizeof m_text);
        ImGui::BeginChild("##1014", ImVec2(180.0f, 160.0f), true);
        ImGui::EndChild();
        ImGui::SameLine();
        ImGui::BeginChild("##1016", ImVec2(180.0f, 160.0f), true);
        ImGui::EndChild();
        ImGui::Button("Add");
        ImGui::SameLine();
        ImGui::Button("Delete");
        ImGui::SameLine();
        ImGui::Button("Find");
        // The only button here whose result is used; it clears the caller's flag, as the window's
        // own close box does.
        if (ImGui::Button("OK")) *open = false;
    }
    ImGui::End();
}
