// The people tests that still build their records outside a game, on their own tables and worlds, get an
// empty game core for the clubs to reach (clock, tactics, the stand-ins) until they move onto a test game.
#include <gtest/gtest.h>

#include <memory>

#include "game/people/char_skill_types.h"
#include "game/people/person_skills.h"
#include "game/people/weekly_history.h"
#include "game/world/game_core.h"
#include "game/world/world_tables.h"

namespace
{
class EmptyGameCore : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override
    {
        if (g_GameCore) return;
        m_core = std::make_unique<cGameCore>();
        // Everything else stays as outside a game: no time has passed and the people see none of the core.
        m_core->clock.SetTime(0);
        m_core->GetPeopleWorlds().Uninstall();
        SetWorldTables({});
        SetSkillOwnerLookup(nullptr);
        SetCurrentClubCountryLookup(nullptr);
        SetCareerEventSink(nullptr);
        SetGameTimeSource(nullptr);
    }
    void OnTestEnd(const testing::TestInfo&) override { m_core.reset(); }

    std::unique_ptr<cGameCore> m_core;
};

const bool g_Registered = []
{
    testing::UnitTest::GetInstance()->listeners().Append(new EmptyGameCore);
    return true;
}();
} // namespace
