// A small real game with a human manager and a UI root over the compiled sample pages: a page is shown by the
// flow's top menu node carrying a record, as the flow shows it, and given a few frames of its data pass.
#pragma once

#include "engine/core/wad_system.h"
#include "game/clubs/club.h"
#include "game/competitions/pnp_comp.h"
#include "game/people/users.h"
#include "game/world/clubs_table.h"
#include "game/world/game_core.h"
#include "platform/path_resolver.h"
#include "../runtime/ui_page_fixture.h"
#include "support/test_game.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class SamplePageGameTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        TestGameTest::SetUp();
        ASSERT_EQ(game.JoinAsManager(ClubToJoin()), 0);
        club = Core().users.GetCurrentClub();
        ASSERT_NE(club, nullptr);
        looseRoot = cWadSystem::Get()->GetLooseRoot();
        platform::SetPathRoot(TOLVANE_SAMPLE_ROOT);
        cWadSystem::Get()->SetLooseRoot(".\\");
        ASSERT_EQ(ui.Init(640, 512, nullptr, nullptr, nullptr, 0), 1);
    }
    void TearDown() override
    {
        Close();
        platform::SetPathRoot("");
        cWadSystem::Get()->SetLooseRoot(looseRoot.c_str());
        TestGameTest::TearDown();
    }

    // The index of the club the human manager joins.
    virtual int32_t ClubToJoin() { return 1; }

    // The compiled sample page, shown by the flow's top menu node carrying the record, after a few frames of its
    // data pass.
    void Open(const char* file, const RecordRef& nodeRecord = RecordRef())
    {
        bytes = ui_test::ReadSamplePage(file);
        ASSERT_FALSE(bytes.empty()) << file;
        page = ui_test::ShowByFlowNode(ui, bytes, file, nodeRecord);
        ASSERT_NE(page, nullptr) << file;
        Settle();
    }
    void Settle(int32_t frames = 3)
    {
        for (int32_t frame = 0; frame < frames; ++frame)
        {
            ui.registry.ResetBudget();
            page->Update();
        }
    }
    void Close()
    {
        ui.SetCurrentScene(nullptr);
        ui.flow.runner.active.clear();
        page = nullptr;
    }
    // The first club of a running league: a league club's pages have every list to show.
    int32_t FirstClubOfARunningLeague()
    {
        for (int32_t i = 1; i <= Core().clubs.GetHighestIndex(); ++i)
        {
            const cClub* candidate = Core().clubs.Get(i);
            const cPnPComp* league = candidate != nullptr ? candidate->GetLeagueRef().GetCompetition() : nullptr;
            if (league != nullptr && candidate->GetLeagueRef().IsOfKind(kKindLeague) && league->GetStage() != nullptr)
                return i;
        }
        ADD_FAILURE() << "no club plays in a running league";
        return 1;
    }
    // The text an element of the shown page holds ("" without the element).
    std::string Text(const char* element) const
    {
        const cUI_Base* found = page != nullptr ? page->FindObjectByName(element) : nullptr;
        return found != nullptr && found->GetText() != nullptr ? std::string(found->GetText()) : std::string();
    }
    cUI_ListBinding* Holder(const char* element) const
    {
        cUI_Base* found = page != nullptr ? page->FindObjectByName(element) : nullptr;
        return found != nullptr ? found->GetValueHolder() : nullptr;
    }

    std::string looseRoot;
    cClub* club = nullptr;
    cUI_System ui;
    std::vector<uint8_t> bytes;
    cUI_Scene* page = nullptr;
};
