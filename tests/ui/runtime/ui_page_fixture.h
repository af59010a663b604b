// A UI root with one page made current, and records built by the page compiler's own writer.
#pragma once

#include "tools/content/page_writer.h"
#include "ui/runtime/ui_elements.h"
#include "ui/runtime/ui_hash.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"

#include <gtest/gtest.h>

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
