/*
 * Brings the UI up, resets it and takes it down through a cUI_System, which its constructor
 * publishes as g_UIRoot. Construction ends in Reset; Init then sets screen, clock, platform and
 * prefs before it loads resources and sets up the page, and Deinit closes page, flow, resources
 * and sound. Reset is the common ground state: it also refills the shared colours and drops the
 * camera and the current scene. The pool functions stand apart from the object and work by label,
 * so CreateUIPools has to run before AllocFromUIPool can find these pools.
 */
#include "ui/runtime/ui_system.h"

#include "engine/core/q_log.h"
#include "engine/core/r2_node.h"
#include "engine/core/system.h"
#include "engine/core/wad_system.h"
#include "engine/render/q_render.h"
#include "ui/runtime/ui_colour.h"
#include "ui/runtime/ui_input.h"
#include "ui/runtime/ui_r2_read.h"
#include "ui/runtime/ui_scene.h"
#include "ui/widgets/uip_popup_builders.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <thread>

// Set by the constructor and cleared by the destructor, so it is tested for null before use, as
// IsUIReady does.
cUI_System* g_UIRoot = nullptr;

// The colours get their values in cUI_System::Reset, not here, so they are not ready for use
// before a system has been made. Each Reset puts them back.
cUI_Colour g_UIColourWhite;
cUI_Colour g_UIColourLightGrey;
cUI_Colour g_UIColourRed;
cUI_Colour g_UIColourGreen;
cUI_Colour g_UIColourBlue;
cUI_Colour g_UIColourBlack;
cUI_Colour g_UIColourYellow;
cUI_Colour g_UIColourBlack2;
cUI_Colour g_UIColourGold;
float g_UIUnitScale[2] = {1.0f, 1.0f};

void FillCornerColours(cUI_CornerColours& block, const cUI_Colour& colour)
{
    for (cUI_Colour& c : block.c)
        c = colour;
}

void FillCornerColoursWhite(cUI_CornerColours& block)
{
    FillCornerColours(block, {255, 255, 255, 255});
}

namespace
{

// The label is also the name AllocFromUIPool looks a pool up by, so changing one means changing
// its users too.
struct PoolRow
{
    const char* label;
    uint32_t size, count, growth, alignment;
};

// Reserved under the UI's class names for the heap statistics.
constexpr PoolRow kUIPools[] = {
    {"cUI_Event", 72, 294, 20, 16},
    {"cUI_Message", 40, 100, 20, 16},
    {"cUI_Text Heap", 508, 100, 50, 16},
    {"cUI_Texture Heap", 456, 304, 50, 16},
    {"cUI_Menu Heap", 428, 160, 10, 16},
    {"cUI_Light Heap", 436, 11, 5, 16},
    {"cUI_Object Heap", 452, 30, 20, 16},
    {"ANI_ExtSetTime", 28, 100, 15, 16},
    {"ANI_Activate", 24, 50, 15, 16},
    {"ANI_Add_Delta_Angle", 16, 5, 5, 16},
    {"ANI_Add_Delta_Pos", 52, 5, 5, 16},
    {"ANI_Colour", 52, 10, 10, 16},
    {"ANI_Colour_Single", 28, 230, 10, 16},
    {"cUI_Ani_Exit", 28, 10, 10, 16},
    {"cUI_Ani_Exit_Exception", 16, 10, 10, 16},
    {"cUI_Ani_Log_NOP", 16, 50, 10, 16},
    {"cUI_Ani_Log_Send", 28, 100, 20, 16},
    {"cUI_Ani_Move", 52, 120, 10, 16},
    {"cUI_Ani_Nav_Back", 20, 50, 10, 16},
    {"cUI_Ani_Rotate_To", 52, 50, 10, 16},
    {"cUI_Ani_Scale_To", 56, 50, 10, 16},
    {"cUI_Ani_Set_BMP", 20, 10, 5, 16},
    {"cUI_Ani_Set_Char", 28, 10, 10, 16},
    {"cUI_Ani_Set_Child", 36, 20, 10, 16},
    {"cUI_Ani_Set_Colour", 32, 35, 15, 16},
    {"cUI_Ani_Set_Colour_Single", 20, 230, 5, 16},
    {"cUI_Ani_Set_Layer", 20, 10, 5, 16},
    {"cUI_Ani_Set_Parent", 20, 10, 2, 16},
    {"cUI_Ani_Set_Pos", 32, 76, 5, 16},
    {"cUI_Ani_Set_Rotation", 32, 10, 5, 16},
    {"cUI_Ani_Set_Scale", 32, 5, 10, 16},
    {"cUI_Ani_Text_Set", 28, 10, 5, 16},
    {"cUI_Ani_Time_Goto", 20, 52, 5, 16},
    {"cUI_Ani_Time_Stop", 24, 10, 5, 16},
    {"cUI_Ani_Sound", 36, 10, 2, 16},
    {"cUI_Ani_StreamSound", 24, 10, 2, 16},
    {"cUI_Ani_StopSound", 16, 10, 2, 16},
    {"SoundManagerStream", 16, 2, 2, 16},
    {"cUI_Event_Sys", 28, 230, 5, 16},
    {"UI_RES", 260, 50, 10, 16},
    {"cFR_Menu", 144, 10, 2, 16},
    {"cFR_If", 36, 10, 2, 16},
    {"cFR_Exception", 36, 5, 5, 16},
    {"cFR_Connection", 12, 500, 5, 16},
    {"cFR_Start", 32, 2, 2, 16},
    {"cUI_Question", 40, 10, 2, 16},
    {"cUI_Scene", 2340, 15, 2, 16},
    {"cUI_BG Heap", 460, 7, 5, 16},
    {"cUI_Poly Heap", 420, 100, 5, 16},
    {"g_ui_spreadsheet_heap", 1448, 10, 5, 16},
    {"g_uip_column_heap Heap", 324, 5, 5, 16},
    {"g_uip_field_text_heap Heap", 276, 10, 5, 16},
    {"g_uip_field_progress_heap Heap", 248, 5, 5, 16},
    {"g_uip_page_heap Heap", 108, 20, 5, 16},
    {"g_uip_scaler_heap Heap", 600, 50, 5, 16},
    {"g_uip_tablist_heap Heap", 856, 8, 5, 16},
    {"g_uip_field_icon", 280, 2, 5, 16},
    {"g_uip_box_heap Heap", 508, 20, 5, 16},
    {"g_uip_button Heap", 528, 2, 5, 16},
    {"g_uip_tickbox Heap", 600, 2, 5, 16},
    {"g_uip_tree Heap", 748, 2, 5, 16},
    {"g_uip_sb_heap", 892, 16, 5, 16},
    {"cUI_Ani_Index", 24, 10, 5, 16},
    {"cUIP_Field_Freq_Bonus", 252, 34, 1, 16},
    {"cUIP_FreqBonus", 508, 34, 1, 16},
    {"cUIP_Spinner", 720, 34, 1, 16},
    {"cUI_RepTex", 16, 70, 1, 16},
    {"cUI_TexGraph", 148, 10, 10, 16},
    {"cUIP_Scrollbar", 540, 10, 5, 16},
    {"cUIP_Title", 108, 200, 5, 16},
    {"cUIP_LineGraph", 572, 10, 2, 16},
    {"cFont_Font", 7220, 5, 1, 6},
    {"cNDS_ID", 72, 50, 5, 16},
    {"cUI_NG_Res_Object", 32, 10, 1, 16},
    {"cUI_NG_Res_Texture", 32, 200, 1, 16},
    {"cNDS_INT_Store", 68, 50, 10, 16},
    {"cNDS_ID_Store", 68, 50, 10, 16},
    {"cNDS_MEL_Store", 68, 50, 10, 16},
    {"cNDS_MREP_Store", 68, 50, 10, 16},
    {"cNDS_GS_Store", 68, 50, 10, 16},
    {"cNDS_CV_Entry_Store", 68, 50, 10, 16},
    {"cNDS_Comp_Table_Store", 136, 50, 10, 16},
    {kTreeCellPool, 100, 100, 10, 16},
    {kElementPointerPool, 4, 2000, 10, 1},
    {"ANI_ActivatePos", 40, 50, 15, 16},
    {"g_uip_tooltip_heap", 444, 5, 5, 16},
    {"g_ui_CUIP_GC_Clump", 72, 100, 10, 16},
    {"g_ui_CUIP_Level", 508, 200, 10, 16},
    {"g_uip_field_level", 248, 2, 5, 16},
};

// In slot order, and at the same time the keys LoadPrefs looks for under [paths]: a renamed or
// moved entry no longer matches its line in the prefs.
const char* const kPathNames[cUI_System::kPathSlots] = {
    "System Path",  "Texture Path",     "Mesh Path",          "Save Path",         "Font Path",
    "Library Path", "Header File Path", "Wad User Directory", "Auto Texture Path", "Sound Path",
    "Unknown",      "Background Path",  "Wad Save Path"};

void LowerInPlace(char* text)
{
    // The cast keeps characters above 127 from reaching tolower as negative numbers, which it does
    // not accept.
    for (char* p = text; *p != 0; ++p)
        *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
}

using ui_r2::FindGroup;

} // namespace

int32_t CreateUIPools()
{
    cHeapRegistry& heaps = GetSystem().heaps;
    for (const PoolRow& row : kUIPools)
        if (heaps.CreatePoolHeap(row.size, row.count, row.label, row.growth, row.alignment) < 0)
        {
            // The pools only reserve memory for the statistics; the UI runs without one.
            char text[96];
            std::snprintf(text, sizeof(text), "Cant allocate %s", row.label);
            Quarry_lib::qLog_Printf("%s\n", text);
        }
    // The answer is 1 even when pools failed; a missing one shows later as a null from
    // AllocFromUIPool.
    return 1;
}

void* AllocFromUIPool(const char* label, size_t bytes, uint32_t alignment, const char* tag)
{
    cHeap* pool = GetSystem().heaps.FindByName(label);
    // Sizes past 32 bits are refused because the cast below would cut them down: 4294967297 would
    // ask for 1 byte. The alignment must not be 0, since the check further down divides by it.
    if (pool == nullptr || bytes == 0 || bytes > UINT32_MAX) return nullptr;
    void* block = pool->Alloc(static_cast<uint32_t>(bytes), alignment, tag);
    // A pool places runs at its own block size: a run off the alignment is given back, not used.
    if (block != nullptr && reinterpret_cast<uintptr_t>(block) % alignment != 0)
    {
        pool->Free(block);
        return nullptr;
    }
    return block;
}

void FreeToUIPool(void* block)
{
    // The heap is found from the block's address, so no label is needed; a block that no heap owns
    // is left alone.
    if (cHeap* owner = GetSystem().heaps.FindOwner(block)) owner->Free(block);
}

// Copies the terminator too and answers the source position after it, so repeated calls walk
// strings packed end to end: with "ab" followed by "cd", the first call copies 3 bytes and answers
// the address of "cd". The destination needs room for the terminator and must not overlap the
// source.
const char* CopyStringAdvance(char* destination, const char* source)
{
    const size_t length = std::strlen(source);
    std::memcpy(destination, source, length + 1);
    return source + length + 1;
}

int32_t IsUIReady()
{
    // Answers 0 after Reset or Deinit, since both drop the current scene.
    return g_UIRoot != nullptr && g_UIRoot->GetCurrentScene() != nullptr && g_UIRoot->HasCamera() ? 1 : 0;
}

cUI_System::cUI_System()
{
    // Published first, so that code called from the rest of the constructor can already reach the
    // object.
    g_UIRoot = this;
    ids.Init(kElementIds);
    ids.CreateValueTable();
    // Reset leaves the paths alone, so this starting value, the current directory, holds until
    // SetPath replaces it.
    for (char* path : m_paths)
        std::strcpy(path, ".\\");
    Reset();
}

cUI_System::~cUI_System()
{
    // The global is cleared only afterwards, so whatever is released here can still go through it.
    Reset();
    g_UIRoot = nullptr;
}

void cUI_System::WaitWhileFlowBusy() const
{
    // Holds Reset and SetCurrentScene back until the busy word is 0, so that neither changes the
    // scene while the flow is at work.
    flow.AssertUIThread();
    // A plain word of the UI thread, read afresh on every pass.
    while (*static_cast<const volatile int32_t*>(&flow.busy) != 0)
        std::this_thread::yield();
}

void cUI_System::Reset()
{
    WaitWhileFlowBusy();
    // Alpha comes first in these lists: {255, 255, 0, 0} is opaque red.
    g_UIColourWhite = {255, 255, 255, 255};
    g_UIColourLightGrey = {255, 200, 200, 200};
    g_UIColourRed = {255, 255, 0, 0};
    g_UIColourGreen = {255, 0, 255, 0};
    g_UIColourBlue = {255, 0, 0, 255};
    g_UIColourBlack = {255, 0, 0, 0};
    g_UIColourYellow = {255, 255, 255, 0};
    g_UIColourBlack2 = {255, 0, 0, 0};
    g_UIColourGold = {255, 255, 215, 0};
    g_UIUnitScale[0] = g_UIUnitScale[1] = 1.0f;
    m_camera.reset();
    registry.Clear();
    quadBatch.Clear();
    fonts.Clear();
    clock.Reset();
    platform.Clear();
    questions.Clear();
    flow.Clear();
    texGraph.Clear();
    resources.Clear();
    // Only the pointer is dropped; the scene Init made belongs to m_firstScene, which is not
    // touched here.
    m_currentScene = nullptr;
    fade.Reset();
    m_prefsLoaded = 0;
    m_initialised = 0;
}

int32_t cUI_System::Init(int32_t screenWidth, int32_t screenHeight, UIClockStartCallback start,
                         UIClockCallback stop, UITimeSource time, int32_t makeFirstPage)
{
    InstallPopupBuilders();
    ClearInputLatches();
    SetScreenSize(static_cast<float>(screenWidth), static_cast<float>(screenHeight));
    clock.SetCallbacks(start, stop, time);
    // Selected before the prefs, not after: selecting clears the screen sizes, and would lose those they bind.
    platform.SelectPlatform(platform.GetPlatform());
    LoadPrefs();
    texGraph.SetThreshold(0.5f);
    // The shell's start-up report shows what the registry missed (GetLoadProblem).
    registry.Load();
    resources.Init(1024, 32, 64, 64, 128);
    // Without prefs, or when the load answers null, g_UITempTexture keeps what it had.
    if (m_prefsLoaded != 0)
        if (cUI_NG_Res* temp = resources.Load(8, "TEXTURES\\TEMP", 1)) g_UITempTexture = temp->handle;
    if (makeFirstPage != 0)
    {
        // The assignment destroys a first scene left from an earlier Init, so m_currentScene is
        // pointed at the new one straight after.
        m_firstScene = std::make_unique<cUI_Scene>();
        m_currentScene = m_firstScene.get();
    }
    // A failed page setup ends Init before the camera, the shaders and m_initialised are set. With
    // no current scene the setup is skipped and Init goes on.
    if (m_currentScene != nullptr && m_currentScene->Setup() == 0) return 0;
    questions.LoadDefault();
    if (!m_camera)
    {
        // A camera from an earlier Init is kept; Reset is what drops it.
        m_camera = std::make_unique<Quarry_lib::qrViewProjection>();
        m_camera->SetPerspective(90.0f, 1.3f, 1.0f, 3000.0f);
        Quarry_lib::qmMatrix44_Identity(m_camera->view);
    }
    InitElementShaders();
    // Passing true covers the current shader as well. SetupProjections later raises the height to
    // 512 for the others and leaves the current one alone.
    SetUIShaderScreens(640.0f, 480.0f, true);
    m_initialised = 1;
    return 1;
}

int32_t cUI_System::Deinit()
{
    if (m_initialised == 0) return 1;
    // An element that belongs to no page (the hub popup) would otherwise stay focused past its page's reset.
    g_FocusedElement = nullptr;
    // The page is reset first, while the questions, flow and resources are still in place.
    if (m_currentScene != nullptr) m_currentScene->Reset();
    m_currentScene = nullptr;
    platform.Clear();
    questions.Clear();
    flow.Clear();
    resources.Clear();
    sound.Shutdown();
    return 1;
}

bool cUI_System::GetCameraPlacement(float position[3], float direction[3]) const
{
    if (!m_camera) return false;
    // The view takes the world to the camera: its inverse places the camera, with the eye in the translation
    // row and the way it looks (+z) in the third.
    Quarry_lib::qmMatrix44 world;
    Quarry_lib::qmMatrix44_Inverse(m_camera->view, world);
    for (int i = 0; i < 3; ++i)
    {
        // For the identity view that Init sets, this gives position (0, 0, 0) and direction (0, 0,
        // 1).
        position[i] = world(3, i);
        direction[i] = world(2, i);
    }
    return true;
}

void cUI_System::SetCurrentScene(cUI_Scene* scene)
{
    // The same scene returns before the wait. A replaced scene is neither reset nor freed here,
    // and null is accepted, which makes IsUIReady answer 0.
    if (scene == m_currentScene) return;
    WaitWhileFlowBusy();
    m_currentScene = scene;
}

void cUI_System::SetScreenSize(float width, float height)
{
    m_screenWidth = width;
    m_screenHeight = height;
    // Real pixels for each unit of the 640 x 512 virtual screen: 1920 x 1080 gives 3 and 2.109375.
    m_scaleX = width / 640.0f;
    m_scaleY = height / 512.0f;
}

int32_t cUI_System::SetupProjections()
{
    // Does its work once and answers 0 from then on; Reset does not clear the flag.
    if (m_projectionsReady != 0) return 0;
    if (Quarry_lib::qRender::SurfaceGetCurrent() != nullptr) SetUIShaderScreens(640.0f, 512.0f, false);
    m_projectionsReady = 1;
    return 1;
}

void cUI_System::GetPixelScale(float& x, float& y)
{
    // The share of the screen one virtual pixel takes, whatever size SetScreenSize was given: 320
    // times x is 0.5.
    x = 1.0f / 640.0f;
    y = 1.0f / 512.0f;
}

void cUI_System::SetPath(int32_t slot, const char* text)
{
    // An empty text keeps the present path, and LoadPrefs counts on that for keys the file lacks.
    if (slot < 0 || slot >= kPathSlots || text == nullptr || text[0] == 0) return;
    // Longer text is cut to kPathSize - 1 characters, with the terminator always written.
    std::snprintf(m_paths[slot], kPathSize, "%s", text);
    LowerInPlace(m_paths[slot]);
}

void cUI_System::GetPath(int32_t slot, char* buffer) const
{
    if (buffer == nullptr) return;
    // Copies all kPathSize bytes however short the path is, so the buffer must be that large.
    std::memcpy(buffer, GetPath(slot), kPathSize);
}

const char* cUI_System::GetPath(int32_t slot) const
{
    // Keeps the low 24 bits, which also rules out negative slots: -1 becomes 16777215, past the
    // table, and gives the system path, while 0x01000002 gives slot 2.
    slot &= 0xFFFFFF;
    // Out of the table the slot names nothing; the program's buffers would read past it.
    return slot < kPathSlots ? m_paths[slot] : m_paths[kSystemPath];
}

const char* cUI_System::GetPathName(int32_t slot)
{
    // Slot 10 is itself named "Unknown", so the answer does not tell a bad slot from that one.
    return slot >= 0 && slot < kPathSlots ? kPathNames[slot] : "Unknown";
}

int32_t cUI_System::LoadPrefs()
{
    // Has to stay alive as long as the tree is used, since UseTree may put the tree there.
    std::unique_ptr<cR2File> own;
    cR2File* tree = ui_r2::UseTree(own);
    if (!tree->Load("prefs.r2"))
    {
        // Paths and platform screens keep what they had, and Init carries on without prefs.
        m_prefsLoaded = 0;
        return 0;
    }
    m_prefsLoaded = 1;
    cR2Iterator root;
    root.SetFile(tree);
    root.Rewind();
    cR2Iterator general, paths, platforms;
    const bool hasGeneral = FindGroup(root, "[general]", general);
    if (hasGeneral && FindGroup(general, "[paths]", paths))
        for (int32_t slot = 0; slot < kPathSlots; ++slot)
        {
            cR2Node key;
            key.SetFile(tree);
            // Starts empty for each slot, so a missing key hands SetPath an empty text and the old
            // path stays.
            char value[kPathSize] = {};
            if (paths.FindChild(GetPathName(slot), key)) key.GetString(value, sizeof(value), "");
            LowerInPlace(value);
            SetPath(slot, value);
        }
    if (hasGeneral && FindGroup(general, "[platform]", platforms))
    {
        // Platform ids start at 1. A platform without a group is left alone; one whose group lacks
        // width or height is given 0 for it.
        for (int32_t id = 1; id <= cUI_PlatformInfo::kPlatforms; ++id)
        {
            cR2Iterator group;
            if (!FindGroup(platforms, cUI_PlatformInfo::GetPlatformName(id), group)) continue;
            int32_t width = 0, height = 0;
            cR2Node key;
            key.SetFile(tree);
            if (group.FindChild("width", key)) key.GetInt(width, 0);
            if (group.FindChild("height", key)) key.GetInt(height, 0);
            platform.SetPlatformScreen(id, width, height);
        }
        // Comes after the paths have been read, so that a system path given in the prefs is the
        // one used.
        cWadSystem::Get()->SetLooseRoot(m_paths[kSystemPath]);
    }
    // A shared tree is left closed, so that its next reader finds no stale content.
    tree->Close();
    return 1;
}
