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
