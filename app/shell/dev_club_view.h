#pragma once
// The developer's club viewer: any competition's clubs with their balance, manager figures, next fixtures and
// squad; it injures a squad member at once and moves the human manager to the shown club. Beside it the
// fixtures viewer it opens (headed with its club, columns without rows) and the messages editor (controls
// without behaviour).

#include "app/shell/dev_lists.h"
#include "game/world/record_ref_list.h"

class cFixture;

class CClubView
{
public:
    CClubView();
    ~CClubView();
    CClubView(const CClubView&) = delete;
    CClubView& operator=(const CClubView&) = delete;

    // The squad columns, the League and Club lists with their first entries, and the club shown.
    void Init();
    void OnLeagueChanged();
    void ShowClub();
    // Double click on the squad list: the member at the selection mark gets an injury of type 30 and a
    // condition of 1; the list is not refreshed.
    void InjureMarkedMember();
    // "Hijack Club": the human manager, while he has a club, moves to the shown one.
    void HijackClub();

    void Draw(bool locked, bool* open);

    // The injury type the developer's double click gives.
    static constexpr int32_t kInjuryType = 30;

    cDevCombo league, club;
    std::string caption;
    std::string clubTitle;                                      // group box 1024
    std::string balance, managerName, rating, reputation;       // 1025, 1026, 1037, 1027
    std::string initialReputation, salary, jobSize;             // 1030, 1028, 1029
    std::string gamesWon, gamesLost, gamesDrawn, tries;         // 1031, 1032, 1033, 1038
    std::string leagueFixture, otherFixture, averageAttendance; // 1039, 1040, 1041
    cDevReportList squad;
    bool fixturesOpen = false;
};

// The club viewer while one is open; the fixtures viewer reads its selections.
extern CClubView* g_OpenClubView;

// A fixture as the club viewer writes it: "HOME - %s - %d/%d/%d - %s" (or "AWAY ...") with the opponent's
// name, the kick-off day, month and year and the stage's display name.
std::string FormatDevFixture(const cFixture& fixture, const RecordRef& club);

// The fixtures viewer's sort state, kept across openings.
extern int32_t g_FixtureSortKey;
extern int32_t g_FixtureSortDescending;

class cFixturesView
{
public:
    cFixturesView() = default;
    ~cFixturesView() { fixtures.Reset(); }
    cFixturesView(const cFixturesView&) = delete;
    cFixturesView& operator=(const cFixturesView&) = delete;

    // Headed "%s - %d Capacity" with the club viewer's club and its stadium's capacity, with the eight
    // columns; without that club the caption stays "Dialog" and there are no columns.
    void Init();
    // Columns 0-4 set the sort key, flip the direction and sort the fixture references; 5-7 do nothing.
    void OnColumnClick(int32_t column);

    void Draw(bool* open);

    std::string caption = "Dialog";
    cDevReportList list;
    RecordRefList fixtures;
};

// Orders two fixture references (kind 14) by g_FixtureSortKey for the club viewer's club; the direction flag
// swaps them.
int CompareDevFixtures(const void* a, const void* b);

// "Messages Editor": its controls, none of which does anything; the dialog only opens and closes.
class cMessagesEditor
{
public:
    void Draw(bool* open);

private:
    int m_group = -1;
    char m_text[64] = {};
};
