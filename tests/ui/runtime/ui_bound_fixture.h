// Bound elements on a current page: an element type that shows a number, a text and a list, made and linked
// by the test, and field callbacks that record how they were asked.
#pragma once

#include "ui_page_fixture.h"

#include "engine/core/wad_system.h"
#include "support/scratch_folder.h"
#include "tools/content/fields_writer.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/field_request.h"

#include <string>
#include <vector>

namespace ui_test
{

// A Poly that shows a number and a text and may hold a list.
class cShowingElement : public cUI_Poly
{
public:
    int32_t* GetValuePtr() override { return &shown; }
    const char* GetText() const override { return text.c_str(); }
    void SetText(const char* t) override { text = t; }
    void SetValue(int32_t v) override { shown = v; }
    cUI_ListBinding* GetValueHolder() override { return withHolder ? &holder : nullptr; }
    int32_t GetCurrentItem() const override { return selection; }

    int32_t shown = 0;
    std::string text;
    bool withHolder = false;
    cUI_ListBinding holder;
};

// What the last callback saw, and how often it ran.
struct sAsked
{
    int32_t calls = 0;
    RecordRef input;
    int32_t option = -1;
    bool activated = false;
    bool withHolder = false;
};
inline sAsked g_asked;
inline int32_t g_answerValue = 0;
inline const char* g_answerText = "";

inline int32_t RecordingField(cUI_FieldRequest& q)
{
    ++g_asked.calls;
    g_asked.input = q.inputRef;
    g_asked.option = q.optionIndex;
    g_asked.activated = q.IsActivated();
    g_asked.withHolder = q.holder != nullptr;
    q.value = g_answerValue;
    q.SetText(g_answerText);
    q.resultRef = q.inputRef;
    return 1;
}

class BoundTest : public PageTest
{
protected:
    void SetUp() override
    {
        cWadSystem::Get()->SetLooseRoot(".\\");
        PageTest::SetUp();
        g_asked = {};
        g_answerValue = 0;
        g_answerText = "";
        ui.registry.Clear();
    }

    // A shown element of the page, bound to container.field, its refresh still pending.
    cShowingElement* Add(uint32_t id, uint32_t container = 0, uint32_t field = 0, cUI_Base* under = nullptr)
    {
        auto element = std::make_unique<cShowingElement>();
        element->handle = ui_page::MakeHandle(ui_page::kTypePoly, id);
        element->scene = &page;
        element->width = element->height = 10;
        element->dataLink.binding |= container | field << cNDS_ID::kFieldShift;
        cShowingElement* raw = element.get();
        if (under != nullptr)
            under->AddChild(std::move(element));
        else
        {
            page.elements.push_back(std::move(element));
            page.TreeChanged();
        }
        return raw;
    }
    // Writes the description files of these fields (under container 3 unless given) and loads them.
    int32_t Describe(const std::vector<content::FieldSourceField>& fields)
    {
        content::FieldsSource source;
        for (uint32_t c = 1; c <= 45; ++c)
            source.containers.push_back({c, "C" + std::to_string(c)});
        source.fields = fields;
        WriteFiles(content::BuildFieldsFiles(source));
        return ui.registry.LoadDescriptions();
    }
    void WriteFiles(const content::FieldsImage& image)
    {
        root.Write("ASSETS/N_CONT.BIN", image.containers);
        root.Write("ASSETS/N_CONT.SIN", image.containerTexts);
        root.Write("ASSETS/N_CONT.SOF", image.containerOffsets);
        root.Write("ASSETS/N_FIELD.BIN", image.fields);
        root.Write("ASSETS/N_FIELD.SIN", image.fieldTexts);
        root.Write("ASSETS/N_FIELD.SOF", image.fieldOffsets);
    }

    ScratchRoot root;
};

} // namespace ui_test
