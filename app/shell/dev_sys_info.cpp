/*
 * Keeps the figures of a system information window as text and draws them with a list of the
 * registered heaps. Show rebuilds the heap list and takes a first reading; later readings come
 * through Refresh, which turns the UI clock's values into strings that Draw prints. The heap
 * buttons act through m_selectedHeap, a registry slot or kMasterHeap, which is looked up anew at
 * each press, so no heap pointer is kept between frames.
 */
#include "app/shell/dev_sys_info.h"

#include "engine/core/heap.h"
#include "engine/core/heap_registry.h"
#include "engine/core/system.h"
#include "ui/runtime/ui_system.h"

#include <imgui.h>

#include <cstdio>

cDlg_Sys_Info g_SysInfo;

void cDlg_Sys_Info::Show()
{
    if (m_created == 0) m_created = 1;
    m_visible = true;
    FillHeapList();
    Refresh();
}

int32_t cDlg_Sys_Info::Hide()
{
    if (m_created != 0) m_visible = false;
    return 1;
}

void cDlg_Sys_Info::Refresh()
{
    if (g_UIRoot == nullptr) return;
    Refresh(g_UIRoot->clock.GetFps(), g_UIRoot->clock.GetFrameFactor());
}

// The threshold tests the truncated rate, so 10.9 is left out and 11.0 counts. The average halves
// the distance to each new rate: from 0, a rate of 60.9 gives 30.45, shown as "30", and a second
// one gives 45.675, shown as "45".
void cDlg_Sys_Info::Refresh(float rate, float frameFactor)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.04f", rate);
    fps = text;
    const int32_t whole = static_cast<int32_t>(rate);
    if (whole > 10)
    {
        if (whole < m_lowestFps) m_lowestFps = whole;
        m_averageFps = (rate + m_averageFps) / 2.0f;
        lowestFps = std::to_string(m_lowestFps);
        averageFps = std::to_string(static_cast<int32_t>(m_averageFps));
    }
    std::snprintf(text, sizeof text, "%.04f", frameFactor);
    speedScaler = text;
}

void cDlg_Sys_Info::Reset()
{
    if (g_UIRoot != nullptr) g_UIRoot->refreshCount = 0;
    // Once these texts are not empty, Draw shows them as " / 0 / 0" instead of a blank.
    dataPrimes = "0";
    dataPrimesMore = "0";
    // The sentinel lets the next rate above 10 become the lowest; the text shown changes with it.
    m_lowestFps = kNoLowest;
}

void cDlg_Sys_Info::FillHeapList()
{
    heaps.Clear();
    heaps.Add("MASTER HEAP", kMasterHeap);
    bool first = true;
    for (int32_t slot = 0; slot < cHeapRegistry::kMaxHeaps; ++slot)
    {
        const cHeap* heap = GetSystem().heaps.GetHeap(slot);
        // Empty slots are skipped, so the slot number travels as item data: with slots 0 and 3 in
        // use, list positions 1 and 2 carry 0 and 3.
        if (heap == nullptr) continue;
        const char* name = heap->GetName();
        heaps.Add(name != nullptr && name[0] != '\0' ? name : "Not Defined", static_cast<uint32_t>(slot));
        // The first heap found becomes the one the buttons act on, replacing an earlier choice
        // each time the window is shown. With no heap registered the old value stays.
        if (first) m_selectedHeap = slot;
        first = false;
    }
}

void cDlg_Sys_Info::SelectHeap(int32_t position)
{
    heaps.selected = position;
    if (heaps.HasSelection()) m_selectedHeap = static_cast<int32_t>(heaps.SelectedData());
}

// The master heap's number is compared before the range check because it is not used as a slot.
cHeap* cDlg_Sys_Info::SelectedHeap() const
{
    if (m_selectedHeap == kMasterHeap) return GetSystem().heaps.GetMasterHeap();
    if (m_selectedHeap < 0 || m_selectedHeap >= cHeapRegistry::kMaxHeaps) return nullptr;
    return GetSystem().heaps.GetHeap(m_selectedHeap);
}

void cDlg_Sys_Info::SetBookmark()
{
    if (cHeap* heap = SelectedHeap()) heap->SetBookmark();
}

void cDlg_Sys_Info::ReportAllocations(int32_t mode)
{
    if (cHeap* heap = SelectedHeap()) heap->ReportAllocations(mode);
}

void cDlg_Sys_Info::Draw()
{
    // The main loop refreshes the read-outs once a pass while the window shows.
    if (!m_visible) return;
    PlaceDevWindow(420.0f, 520.0f);
    bool open = true;
    if (ImGui::Begin("System Information###sysinfo", &open))
    {
        DrawDevGroup("Graphics");
        DrawDevReadout("Total Geom Creations Per Frame", "");
        DrawDevReadout("Total G Subs PF", "");
        DrawDevGroup("Data");
        DrawDevReadout("Total Data Primes Per Frame",
                       dataPrimes.empty() ? std::string() : " / " + dataPrimes + " / " + dataPrimesMore);
        DrawDevReadout("Primable Max", "");
        DrawDevGroup("GFX");
        DrawDevReadout("FPS / Speed Scaler", fps + " / " + speedScaler);
        DrawDevReadout("Lowest FPS", lowestFps);
        DrawDevReadout("Average FPS", averageFps);
        DrawDevReadout("Vram Refs", "");
        DrawDevReadout("Res Refs", "");
        DrawDevReadout("FileBuffers", "");
        if (ImGui::Button("Reset")) Reset();
        DrawDevGroup("Heap Info");
        if (ImGui::BeginListBox("##heaps", ImVec2(-1.0f, 100.0f)))
        {
            for (int32_t i = 0; i < static_cast<int32_t>(heaps.entries.size()); ++i)
            {
                // Heaps may share a name, such as "Not Defined", so the row number keeps their
                // ImGui identities apart.
                ImGui::PushID(i);
                if (ImGui::Selectable(heaps.entries[i].text.c_str(), i == heaps.selected)) SelectHeap(i);
                ImGui::PopID();
            }
            ImGui::EndListBox();
        }
        if (ImGui::Button("BookMark")) SetBookmark();
        ImGui::SameLine();
        if (ImGui::Button("Report Leaks")) ReportAllocations(0);
        ImGui::SameLine();
        if (ImGui::Button("New Allocations")) ReportAllocations(1);
    }
    ImGui::End();
    if (!open) Hide();
}
