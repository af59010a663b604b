// A knock-out round (`cCupStage`: the clubs paired two by two over one or more legs) and a pool
// (`cPoolStage`, round type 17: a stage that only holds clubs for later draws and plays nothing).
#pragma once

#include <cstdint>

#include "game/competitions/comp_stage.h"

class cCupStage : public cCompStage
{
public:
    cCupStage() { Reset(); }

    int32_t Start(const cDateTime& today) override;
    int32_t Draw(const cCompDay& day) override;
    // Pairs the clubs in draw order on every match day of each leg: 1, or 0 when the clubs drawn are not the
    // stage's team amount.
    int32_t CreateFixtures() override;
};

class cPoolStage : public cCompStage
{
public:
    cPoolStage() { Reset(); }

    int32_t CreateFixtures() override
    {
        SetFixturesMade(false);
        return 1;
    }
};
