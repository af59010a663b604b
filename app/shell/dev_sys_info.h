#pragma once
// The developer's system information window: the frame rate with its lowest and running average, the UI
// clock's frame factor, and the registered heaps with their bookmark and report buttons. One object for the
// program's life; the window is made once and then only shown and hidden.

#include "app/shell/dev_lists.h"

#include <cstdint>
#include <string>

class cHeap;

class cDlg_Sys_Info
{
public:
    static constexpr int32_t kMasterHeap = 999;
    static constexpr int32_t kNoLowest = 9999999;

    // Makes the window on the first call, shows it, fills the heap list and refreshes.
    void Show();
    // 1; the window stays made.
    int32_t Hide();
    bool IsVisible() const { return m_visible; }
    bool IsCreated() const { return m_created != 0; }

    // Reads the UI root's clock (nothing without one); the figures' rule is that of the overload.
    void Refresh();
    // The read-outs of one frame rate and frame factor: a rate above 10 (cut to a whole number) updates the
    // lowest and the running average.
    void Refresh(float fps, float frameFactor);
    // "Reset": the UI's data refresh count and the data read-outs to 0, no lowest rate; the average stays.
    void Reset();
    void FillHeapList();
    void SelectHeap(int32_t position);
    // The three heap buttons; each does nothing without a heap for the selection.
    void SetBookmark();
    void ReportAllocations(int32_t mode);
    // The heap the buttons act on, or null.
    cHeap* SelectedHeap() const;

    void Draw();

    int32_t m_created = 0;
    int32_t m_lowestFps = kNoLowest;
    float m_averageFps = 0.0f;
    int32_t m_selectedHeap = 0;
    cDevCombo heaps;                                     // list box 1014
    std::string fps, speedScaler, lowestFps, averageFps; // 1051, 1052, 1058, 1059
    // Two of the three read-outs of "Total Data Primes Per Frame" (1048 stays empty); "Primable Max" (1060) is
    // never written.
    std::string dataPrimes, dataPrimesMore; // 1049, 1050

private:
    bool m_visible = false;
};

extern cDlg_Sys_Info g_SysInfo;
