// The game core's answers to what the human manager and the users table ask of the running game.
#pragma once

#include "game/people/user_world.h"

class cGameCore;

class cCoreUserWorld : public cUserWorld
{
public:
    explicit cCoreUserWorld(cGameCore& core) : m_core(core) {}

    // --- The game
    bool HasGame() const override { return true; }
    bool IsNewDay() const override;
    cDateTime GetDate() const override;
    bool IsSaveStreamBusy() const override;
    cUsers* GetUsers() const override;
    // The inbox keeps no messages yet: every message is refused.

    // --- Daily work
    // Until the competitions run their stages, a league definition runs when the clubs table holds clubs of
    // that league (the club's league reference {definition, 21}); its table is those clubs in table order,
    // none having played, each pair meeting twice.
    bool GetRunningStageTable(int32_t definition, UserStageTable& table) const override;
    int32_t ListRunningLeagues(const RecordRef& country, RecordRefList& leagues) const override;
    UserJobClubFacts GetClubJobFacts(const cClub& club) const override;
    void RecordCareerEvent(int32_t type, int32_t category, const RecordRef& owner, int32_t amount) override;
    // The board's review of its expectations comes with the clubs' boards, the contract list's count of
    // expiring contracts with the contracts, and the standings' counter with the inbox: they keep the "no
    // game" answers.

    // --- Lists, honours and tactics
    RecordRef CreateFillInPlayer(const RecordRef& club, int32_t position) override;

    // --- Requests and replies
    // The inbox keeps no messages yet, so it always has room and holds nothing to find.
    bool HasFreeInboxSlot() const override { return true; }
    // No running league stage exists yet, so none lacks its fixtures.
    bool LeagueFixturesDrawn() const override { return true; }
    uint32_t GetRunUntil() const override;
    void SetRunUntil(uint32_t minute) override;
    // The loan and transfer markets, the contract list, the conversation's answer records, the fixtures and
    // the competition definitions keep the "nothing yet" answers until they exist.

private:
    cGameCore& m_core;
};
