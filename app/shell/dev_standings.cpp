/*
 * Shows how the game scores the people around the human manager's club, in combos that feed one
 * another. The players combo feeds one score list; the category combo fills the names combo, whose
 * entry feeds the other; the league combo fills the club combo, which gives the manager read-out.
 * Person entries carry a packed record reference as item data, and the fill methods unpack it to
 * find the person again. A parent must therefore be filled and selected before its child is
 * filled. Draw calls the change handlers, and its controls are disabled while the game may not be
 * read.
 */
#include "app/shell/dev_standings.h"

#include "game/clubs/club.h"
#include "game/people/manager.h"
#include "game/people/player.h"
#include "game/world/game_core.h"

#include <imgui.h>

#include <cstdio>
#include <iterator>

namespace
{

constexpr int32_t kScoreColumnWidth = 30;

// The column titles of each kind of person, spelt as the dialog always had them.
const std::vector<const char*> kPlayerTitles = {"Contract Length",
                                                "Overall Performance",
                                                "Bigger Club Thoughts",
                                                "Happiness with First Team Coach",
                                                "Happiness with Goalkeeping Coach",
                                                "Respect for Manager",
                                                "Happiness with Physio",
                                                "League Performance",
                                                "Contract Salary",
                                                "Happiness with Selection Policy"};
const std::vector<const char*> kScoutTitles = {"Happiness with Contract Length",
                                               "Happiness with Contract Salary", "General Happiness"};
const std::vector<const char*> kCoachTitles = {"Hapiness with Contract Length",
                                               "Happiness with contract salary",
                                               "Squad too old",
                                               "Squad too young",
                                               "Happiness with the training centre",
                                               "General Happiness",
                                               "Happiness with Foreign players in the squad",
                                               "Happines with Morale",
                                               "Happiness with Trainign Schedule"};
const std::vector<const char*> kPhysioTitles = {"Happiness with Contract Length",
                                                "Happiness with Contract Salary",
                                                "Happiness with Medical Centre", "General Happiness"};
const std::vector<const char*> kChairmanTitles = {"Overall User Performance",
                                                  "Respect for First Team Coach",
                                                  "Financial Situation",
                                                  "League performance",
                                                  "Willingness to pump money into the club",
                                                  "Willingness to Improve Stadium"};
const std::vector<const char*> kCommercialTitles = {
    "Happiness with Contract Length", "Happiness with Contract Salary", "Happiness with Club Shop",
    "General Happiness", "Chance of success profits"};
// The order must follow Category, since FillOthers numbers the entries by position plus one:
// "Chairman" at index 2 gets 3, which is kChairman. An entry moved here alone would make FillNames
// look up another person.
const char* const kCategories[] = {
    "User Club",          "User",       "Chairman", "First Team Coach",  "Goalkeeping Coach", "Fitness Coach",
    "Commercial Manager", "Physio",     "Scout",    "Background Player", "Supporters",        "Secretary",
    "Background Club",    "Youth Coach"};

// Null means the kind has no questions to show. Players are absent because FillPlayerScores passes
// their titles itself. The pointer refers to a constant list of this namespace, so it stays good
// for the program's life.
const std::vector<const char*>* TitlesOfKind(uint16_t kind)
{
    switch (kind)
    {
    case kKindScout:
        return &kScoutTitles;
    case kKindCoach:
        return &kCoachTitles;
    case kKindPhysio:
        return &kPhysioTitles;
    // The chairman's reference has the club board's kind, not that of a person.
    case kKindClubBoard:
        return &kChairmanTitles;
    case kKindCommercialManager:
        return &kCommercialTitles;
    default:
        return nullptr;
    }
}

// One row of the reference's scores, a column per question.
void FillScores(cDevReportList& list, const RecordRef& ref, const std::vector<const char*>& titles)
{
    // A title's position is both the question number and the column number. Reordering a title
    // list would put a heading over another question's score, and columns left from an earlier
    // person would shift the cells, so both callers empty the list first.
    for (int32_t question = 0; question < static_cast<int32_t>(titles.size()); ++question)
    {
        list.AddColumn(titles[question], kScoreColumnWidth);
        char text[32];
        // The score is rounded to a whole number for display: 72.6 becomes "73".
        std::snprintf(text, sizeof text, "%0.0f", g_GameCore->standings.GetQuestionScore(ref, question));
        list.SetCell(0, question, text);
    }
}

} // namespace

// Each list is selected before the one that depends on it is filled, because the fill reads the
// parent's selection. Nothing here calls OnClubChanged, which alone writes the manager value.
void cDlg_ShowStandings::Init()
{
    FillPlayers();
    players.SelectFirst();
    FillPlayerScores();
    FillOthers();
    others.SelectFirst();
    FillNames();
    names.SelectFirst();
    FillOtherScores();
    FillDevLeagueList(league);
    league.SelectFirst();
    FillDevClubList(league, club);
    club.SelectFirst();
}

// Squad entries that resolve to no player are skipped, so a position in the combo need not be the
// squad index. The packed reference in the item data identifies the player instead. Without a
// current club the combo stays empty.
void cDlg_ShowStandings::FillPlayers()
{
    players.Clear();
    const cClub* current = GetDevGuardClub();
    if (current == nullptr) return;
    const RecordRefList& squad = current->Personnel().GetSquad();
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        if (const cPlayer* player = squad.Get(i).GetPlayerByIndex())
            players.Add(player->FormatFullName(), PackItemRef(player->GetRef()));
}

void cDlg_ShowStandings::OnPlayerChanged()
{
    FillPlayerScores();
}

// The old scores go first, so a selection that is no player leaves an empty list. The availability
// text is written only once a player is found and otherwise keeps its last value.
void cDlg_ShowStandings::FillPlayerScores()
{
    playerScores.DeleteAll();
    const RecordRef ref = UnpackItemRef(players.SelectedData());
    if (g_GameCore == nullptr || !ref.IsOfKind(kKindPlayer)) return;
    const cPlayer* player = ref.GetPlayerByIndex();
    if (player == nullptr) return;
    // The figure shown as availability is the player's recent form percentage.
    availability = std::to_string(player->GetRecentFormPercent());
    FillScores(playerScores, ref, kPlayerTitles);
}

void cDlg_ShowStandings::FillOthers()
{
    others.Clear();
    if (GetDevGuardClub() == nullptr) return;
    for (uint32_t i = 0; i < std::size(kCategories); ++i)
        others.Add(kCategories[i], i + 1);
}

void cDlg_ShowStandings::OnOthersChanged()
{
    FillNames();
    names.SelectFirst();
    FillOtherScores();
}

// Gives at most one name, the holder of the chosen post at the current club. The list is emptied
// before any check, so a failed lookup cannot leave the previous holder behind.
void cDlg_ShowStandings::FillNames()
{
    names.Clear();
    const cClub* current = GetDevGuardClub();
    if (!others.HasSelection() || current == nullptr) return;
    RecordRef ref;
    const cClubPersonnel& staff = current->Personnel();
    switch (others.SelectedData())
    {
    case kChairman:
        ref = ChairmanOf(current->GetRef());
        break;
    case kFirstTeamCoach:
        ref = staff.GetCoachRef();
        break;
    case kCommercialManager:
        ref = staff.GetCommercialManagerRef();
        break;
    case kPhysio:
        ref = staff.GetPhysioRef();
        break;
    case kScout:
        ref = staff.GetScoutRef();
        break;
    // The other categories lead to no person here and leave the names empty.
    default:
        return;
    }
    // A staff member the club does not have is no entry; the person's own reference is the item's.
    if (ref.kind != kKindClubBoard)
    {
        const cPerson* person = ref.GetPerson();
        if (person == nullptr) return;
        ref = person->GetRef();
    }
    char name[128];
    ref.GetName(name, sizeof name);
    names.Add(name, PackItemRef(ref));
}

// The titles follow the kind inside the selected reference, not the category, so the questions fit
// the record being scored. Index 0 counts as no reference, and a kind without titles leaves the
// list empty.
void cDlg_ShowStandings::FillOtherScores()
{
    otherScores.DeleteAll();
    const RecordRef ref = UnpackItemRef(names.SelectedData());
    if (g_GameCore == nullptr || ref.index == 0) return;
    if (const std::vector<const char*>* titles = TitlesOfKind(ref.kind))
        FillScores(otherScores, ref, *titles);
}

void cDlg_ShowStandings::OnLeagueChanged()
{
    if (GetDevGuardClub() == nullptr || !league.HasSelection()) return;
    FillDevClubList(league, club);
    club.SelectFirst();
}

// A selection that resolves to no club keeps the last text; a club without a manager says so.
void cDlg_ShowStandings::OnClubChanged()
{
    const cClub* shown = ResolveDevClub(league, club);
    if (shown == nullptr) return;
    const cManager* manager = shown->Personnel().GetManagerRef().GetManager();
    managerValue = manager != nullptr ? std::to_string(manager->GetJobSecurity()) : "No Manager";
}

void cDlg_ShowStandings::Draw(bool locked, bool* open)
{
    PlaceDevWindow(560.0f, 520.0f);
    if (!ImGui::Begin("Standings###standings", open))
    {
        // ImGui wants End after every Begin, even when Begin reports that nothing of the window
        // shows.
        ImGui::End();
        return;
    }
    // Disabled controls report no change or click, so the handlers that read the game cannot run
    // without the lock.
    ImGui::BeginDisabled(!locked);
    if (players.Draw("Players")) OnPlayerChanged();
    playerScores.Draw("##playerscores", 60.0f);
    DrawDevReadout("Avaliablity", availability);
    // The part after ## is not shown; it gives the two buttons of the same label separate ImGui
    // identities.
    if (ImGui::Button("Toggle Column Size##players")) playerScores.ToggleWidths();
    if (others.Draw("Others")) OnOthersChanged();
    if (names.Draw("Names")) OnNameChanged();
    otherScores.Draw("##otherscores", 60.0f);
    if (ImGui::Button("Toggle Column Size##others")) otherScores.ToggleWidths();
    if (league.Draw("League")) OnLeagueChanged();
    if (club.Draw("Club")) OnClubChanged();
    DrawDevReadout("Manager Reputation:", managerValue);
    ImGui::EndDisabled();
    // Placed after EndDisabled so that the dialog can be closed without the lock. It clears the
    // same flag as the title bar's close box, and the owner destroys the dialog after Draw
    // returns.
    if (ImGui::Button("OK")) *open = false;
    ImGui::End();
}
