// The root of the user interface: its services, settings and the page being shown. The shell makes one,
// initialises it with the view's size and the clock's callbacks, and reaches it through g_UIRoot.
#pragma once

#include "engine/core/uid_allocator.h"
#include "quarry/math/q_view_projection.h"
#include "ui/runtime/flow_system.h"
#include "ui/runtime/font_system.h"
#include "ui/runtime/sound_manager.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_clock.h"
#include "ui/runtime/ui_platform_info.h"
#include "ui/runtime/ui_question_list.h"
#include "ui/runtime/ui_resources.h"
#include "ui/runtime/ui_shader.h"
#include "ui/runtime/ui_sprite.h"
#include "ui/runtime/ui_texgraph.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class cUI_Scene;

class cUI_System
{
public:
    static constexpr int32_t kPathSlots = 13;
    static constexpr int32_t kPathSize = 256;
    enum : int32_t
    {
        kSystemPath = 0,
        kTexturePath = 1,
        kMeshPath = 2,
        kSavePath = 3, // the page files of the flow's menu nodes
        kFontPath = 4,
        kSoundPath = 9,
    };

    cUI_System();
    ~cUI_System();
    cUI_System(const cUI_System&) = delete;
    cUI_System& operator=(const cUI_System&) = delete;

    // 1 done, 0 when the first page's set-up fails.
    int32_t Init(int32_t screenWidth, int32_t screenHeight, UIClockStartCallback start, UIClockCallback stop,
                 UITimeSource time, int32_t makeFirstPage);
    int32_t Deinit();
    void Reset();
    void SetCurrentScene(cUI_Scene* scene);
    cUI_Scene* GetCurrentScene() const { return m_currentScene; }
    // 1 the first time, 0 afterwards.
    int32_t SetupProjections();
    static void GetPixelScale(float& x, float& y);

    void SetPath(int32_t slot, const char* text);
    // Copies the slot (the argument's low 24 bits) into a buffer of kPathSize bytes.
    void GetPath(int32_t slot, char* buffer) const;
    const char* GetPath(int32_t slot) const;
    static const char* GetPathName(int32_t slot);
    int32_t LoadPrefs();

    int32_t IsInitialised() const { return m_initialised; }
    int32_t ArePrefsLoaded() const { return m_prefsLoaded; }
    bool HasCamera() const { return m_camera != nullptr; }
    // Where the camera stands and the way it looks, in world units (from the view matrix); false without one.
    bool GetCameraPlacement(float position[3], float direction[3]) const;
    Quarry_lib::qrViewProjection* GetCamera() const { return m_camera.get(); }
    float GetScreenWidth() const { return m_screenWidth; }
    float GetScreenHeight() const { return m_screenHeight; }
    float GetScaleX() const { return m_scaleX; }
    float GetScaleY() const { return m_scaleY; }
    // The view's client size, and the scale from the 640 x 512 page to it.
    void SetScreenSize(float width, float height);
    // The screen in page units, whatever the window's size: what elements are placed and tested against.
    float GetPageWidth() const { return m_screenWidth / m_scaleX; }
    float GetPageHeight() const { return m_screenHeight / m_scaleY; }

    cUI_CallbackRegistry registry;
    cUI_QuadBatch quadBatch;
    cUI_Clock clock;
    cUI_PlatformInfo platform;
    cUI_QuestionList questions;
    cFR_System flow;
    cUI_Fade fade;
    SoundManager sound;
    cUI_TexGraph texGraph;
    cUI_ResourceManager resources{texGraph};
    cFont_System fonts;
    // Element ids: unique among the elements alive, with the remap table of copied groups in its values.
    cUidAllocator ids;
    // Data refreshes run, for the developer statistics.
    int32_t refreshCount = 0;
    // Set by the view when the window is resized, cleared once a page has drawn: until then every element
    // places itself anew.
    int32_t resized = 0;
    // The clipping switch: while on, a spreadsheet's cells are clipped to their columns.
    int32_t clipping = 0;
    static constexpr uint32_t kElementIds = 65535;

private:
    void WaitWhileFlowBusy() const;

    int32_t m_initialised = 0;
    std::unique_ptr<Quarry_lib::qrViewProjection> m_camera;
    cUI_Scene* m_currentScene = nullptr;
    std::unique_ptr<cUI_Scene> m_firstScene; // the empty page Init makes when asked to
    int32_t m_projectionsReady = 0;
    float m_screenWidth = 640.0f;
    float m_screenHeight = 480.0f;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    int32_t m_prefsLoaded = 0;
    char m_paths[kPathSlots][kPathSize] = {};
};

extern cUI_System* g_UIRoot;

// 1 when the root exists with a current page and a camera.
int32_t IsUIReady();
// Reserves the UI's labelled pools in the heap registry; 1.
int32_t CreateUIPools();
// The labels of the two pools the UI allocates from.
inline constexpr const char* kTreeCellPool = "UIP_TREE_CELL heap";
inline constexpr const char* kElementPointerPool = "CUI_BASE_PTR heap";
// Memory for bytes from the UI pool of that label, at the alignment asked; null when the pool was not made or
// has no run of blocks left, and the caller then takes plain memory.
void* AllocFromUIPool(const char* label, size_t bytes, uint32_t alignment, const char* tag);
// Gives back memory AllocFromUIPool answered; nothing once its pool has gone, its memory with it.
void FreeToUIPool(void* block);
// Copies a zero-terminated text and answers the position just past the source's terminator.
const char* CopyStringAdvance(char* destination, const char* source);
