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

private:
    cGameCore& m_core;
};
