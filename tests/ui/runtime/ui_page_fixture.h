// A UI root with one page made current, and records built by the page compiler's own writer.
#pragma once

#include "tools/content/page_writer.h"
#include "ui/runtime/flow_node.h"
#include "ui/runtime/ui_elements.h"
#include "ui/runtime/ui_hash.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace ui_test
{

constexpr uint32_t FileHandle(int32_t type, uint32_t id)
{
    return static_cast<uint32_t>(type) << 24 | id;
}

// A common record of the type and id, under the parent (a file handle word, 0 for none).
inline ui_page::sElementRecord Record(int32_t type, uint32_t id, uint32_t parent = 0)
{
    ui_page::sElementRecord record;
    record.handle = FileHandle(type, id);
    record.parent = parent;
    record.flags = ui_page::sElementRecord::kRelativePosition | ui_page::sElementRecord::kRelativeScale;
    return record;
}

// The extra record a type of this issue needs (empty for a Poly).
inline std::vector<uint8_t> Extra(int32_t type)
{
    if (type == ui_page::kTypeMenu) return content::PackMenuRecord({});
    if (type == ui_page::kTypeObject) return content::PackObjectRecord({});
    if (type == ui_page::kTypeLight) return content::PackLightRecord({});
    return std::vector<uint8_t>(static_cast<size_t>(std::max(0, ui_page::ExtraRecordSize(type))), 0);
}

// Adds a named element (the name into the pool, its hash into the record).
inline void AddNamed(content::PageFileWriter& writer, ui_page::sElementRecord record, const std::string& name)
{
    record.nameId = writer.AddString(name);
    record.nameHash = HashName(name.c_str());
    writer.AddElement(record, Extra(static_cast<int32_t>(record.handle >> 24)));
}

// The page in the bytes (kept by the caller while it shows) made current under a new active flow menu node with
// the record, as the flow shows a menu page; null when the bytes hold no page.
inline cUI_Scene* ShowByFlowNode(cUI_System& ui, const std::vector<uint8_t>& bytes, const char* name,
                                 const RecordRef& nodeRecord = {})
{
    auto scene = std::make_unique<cUI_Scene>();
    if (scene->LoadFromMemory(bytes.data(), bytes.size(), name) != 1) return nullptr;
    auto node = std::make_unique<cFR_Menu>();
    node->dataHandle = nodeRecord;
    node->SetActive(true);
    cUI_Scene* page = scene.get();
    node->AdoptPage(std::move(scene));
    ui.flow.runner.active.push_back(std::move(node));
    ui.SetCurrentScene(page);
    return page;
}

#ifdef TOLVANE_SAMPLE_ROOT
// The bytes of a compiled English sample page (ASSETS/English/MENUS/<file>); empty when it is missing.
inline std::vector<uint8_t> ReadSamplePage(const std::string& file)
{
    std::ifstream in(std::string(TOLVANE_SAMPLE_ROOT) + "/ASSETS/English/MENUS/" + file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
#endif

class PageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(ui.Init(640, 512, nullptr, nullptr, nullptr, 0), 1);
        ui.SetCurrentScene(&page);
    }
    void TearDown() override
    {
        GetUIDrawQueue().Clear();
        page.Reset();
        ui.SetCurrentScene(nullptr);
    }
    // Loads from a copy of exactly the file's bytes, so a read past them is caught.
    int32_t Load(const std::vector<uint8_t>& file)
    {
        std::vector<uint8_t> copy(file);
        return page.LoadFromMemory(copy.empty() ? nullptr : copy.data(), copy.size(), "fixture");
    }
    cUI_Base* Named(const char* name) const { return page.FindObjectByName(name); }

    cUI_System ui;
    cUI_Scene page;
};

} // namespace ui_test
