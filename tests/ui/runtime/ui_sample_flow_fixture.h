#pragma once
// The compiled sample flow (data/ui/sample/flow.txt) in a fresh UI root, its main page open (reached from the
// front page's Start): the one set-up of every test that drives the flow frame by frame.
#include "engine/core/wad_system.h"
#include "platform/path_resolver.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"

#include <gtest/gtest.h>

#include <memory>

namespace ui_test
{

class SampleFlowTest : public ::testing::Test
{
protected:
    // The hook, when given, answers the sample's question (slot 1) in a table of that many slots.
    void OpenSampleFlow(FlowHook hook = nullptr, int32_t hookSlots = 8)
    {
        // The roots are the process's: what this test sets is put back, so a test that follows in the same
        // process (a small game of its own) reads its content where it did before.
        pathRoot = platform::GetPathRoot();
        looseRoot = cWadSystem::Get()->GetLooseRoot();
        platform::SetPathRoot(TOLVANE_SAMPLE_ROOT);
        cWadSystem::Get()->SetLooseRoot(".\\");
        ASSERT_EQ(ui.Init(640, 512, nullptr, nullptr, nullptr, 0), 1);
        ui.SetPath(cUI_System::kSavePath, "ASSETS\\English\\MENUS");
        ASSERT_EQ(flow.LoadProject("FLOW.PRJ"), 1);
        if (hook != nullptr)
        {
            flow.hooks.Allocate(hookSlots);
            flow.hooks.Register(1, hook);
        }
        flow.UpdateActive();
        // The flow starts at the front page; its Start button leads to the main page these tests begin on, alone
        // in the active list.
        cFR_Menu* front = Active("Front");
        ASSERT_NE(front, nullptr);
        cUI_Base* start = front->GetPage()->FindObjectByName("Start");
        ASSERT_NE(start, nullptr);
        ASSERT_EQ(start->Navigate(-1), 1);
        flow.runner.Remove(front);
        flow.UpdateActive();
    }
    void TearDown() override
    {
        flow.Clear();
        platform::SetPathRoot(pathRoot);
        cWadSystem::Get()->SetLooseRoot(looseRoot.c_str());
    }
    // The active menu node of that title, or null.
    cFR_Menu* Active(const char* title) const
    {
        for (const std::unique_ptr<cFR_Node>& node : flow.runner.active)
            if (node->IsMenu() && static_cast<cFR_Menu*>(node.get())->title == title)
                return static_cast<cFR_Menu*>(node.get());
        return nullptr;
    }
    // The loaded menu node of that title, or null.
    const cFR_Node* FindLoaded(const char* title) const
    {
        for (const std::unique_ptr<cFR_Node>& node : flow.loaded)
            if (node->IsMenu() && static_cast<const cFR_Menu*>(node.get())->title == title) return node.get();
        return nullptr;
    }

    cUI_System ui;
    cFR_System& flow = ui.flow;
    std::string pathRoot, looseRoot;
};

} // namespace ui_test
