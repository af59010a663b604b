#pragma once
// The developer's standings dialog: how each standing question rates a player of the human manager's club,
// a member of its staff or its chairman, and any club manager's job security. It reads the game only.

#include "app/shell/dev_lists.h"

class cDlg_ShowStandings
{
public:
    // The "Others" categories by their item data.
    enum Category : int32_t
    {
        kUserClub = 1,
        kUser,
        kChairman,
        kFirstTeamCoach,
        kGoalkeepingCoach,
        kFitnessCoach,
        kCommercialManager,
        kPhysio,
        kScout,
        kBackgroundPlayer,
        kSupporters,
        kSecretary,
        kBackgroundClub,
        kYouthCoach,
    };

    // Fills every list and selects the first entries; the manager value stays empty.
    void Init();

    void OnPlayerChanged();
    // Refills the names, selects the first and fills the other score list.
    void OnOthersChanged();
    void OnNameChanged() { FillOtherScores(); }
    void OnLeagueChanged();
    void OnClubChanged();

    // With locked the game may be read and the controls act; without, the dialog shows what it had.
    void Draw(bool locked, bool* open);

    cDevCombo players, others, names, league, club;
    cDevReportList playerScores, otherScores;
    std::string availability; // edit 1020
    std::string managerValue; // edit 1023

private:
    void FillPlayers();
    void FillPlayerScores();
    void FillOthers();
    void FillNames();
    void FillOtherScores();
};
