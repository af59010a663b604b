// The UI's resource manager: every texture and model record of the interface, filed in one list per kind of
// resource under a handle (element type | slot << 8) and shared by their relative path, so each picture file
// is decoded once however many elements show it. It keeps the six texture pages and the textures the usage
// graph rates as often used for the whole run, and swaps the textures that follow the human manager's club
// and staff.
#pragma once

#include "engine/render/qr_texture_resource.h"
#include "game/world/record_ref.h"
#include "ui/runtime/ui_texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cUI_TexGraph;

// The textures that depend on the game: for each a handle and a texture reference, and the last seen value
// of each source they depend on.
struct cUI_DynamicTextures
{
    enum : int32_t
    {
        kBadge = 0,
        kBackground1 = 1, // to kBackground1 + 4
        kChairmanFace = 6,
        kCoachFace = 7,
        kPhysioFace = 8,
        kScoutFace = 9,
        kStadium = 10,
        kStadium2 = 11,
        kMedicalCentre = 12,
        kTrainingCentre = 13,
        kTracked = 14,
    };
    enum : int32_t
    {
        kSourceClub,
        kSourceChairman,
        kSourceCoach,
        kSourcePhysio,
        kSourceScout,
        kSourceStadium,
        kSourceMedical,
        kSourceTraining,
        kSources,
    };

    void Clear();

    uint32_t handles[kTracked] = {};
    Quarry_lib::qrTextureRef textures[kTracked];
    RecordRef sources[kSources];
    std::string chairmanFace; // lower case
};

class cUI_ResourceManager
{
public:
    static constexpr int32_t kLists = 6;
    static constexpr int32_t kPages = 6;

    cUI_ResourceManager(cUI_TexGraph& graph);
    ~cUI_ResourceManager();
    cUI_ResourceManager(const cUI_ResourceManager&) = delete;
    cUI_ResourceManager& operator=(const cUI_ResourceManager&) = delete;

    // 2 -> 3, 8 -> 1, 78 -> 5, 79 -> 4, 97 -> 2; any other type -> 0 (no list). A light's model (4) is filed
    // as an object by CreateResource, but a light's name finds nothing.
    static int32_t ListForType(int32_t type);
    // Type byte 1..102 and a value above 255.
    static bool IsValidHandle(uint32_t handle);
    // The name a record is filed and found under: the path relative to the System Path in capitals, '\'
    // separated, with its type's extension once.
    static std::string MakeKey(int32_t type, const char* name);

    // Capacities of lists 1 to 5; 4 when a list cannot be made, else 0.
    int32_t Init(int32_t textures, int32_t pages, int32_t objects, int32_t backgrounds, int32_t sounds);
    void Clear();
    cUI_NG_Res* CreateResource(int32_t type);
    cUI_NG_Res* Find(int32_t type, const char* name) const;
    cUI_NG_Res* GetResource(uint32_t handle) const;
    int32_t Release(uint32_t handle);
    cUI_NG_Res* GetTexturePage(int32_t page) const;
    // The record of the file with one more user, loading it when needed; null on failure.
    cUI_NG_Res* Load(int32_t type, const char* name, int32_t permanent);
    int32_t LoadTexturePages();
    // Fills the usage graph and loads what it rates preloadable; 0 while the asset archives are closed.
    int32_t Preload();
    int32_t UpdateDynamicTextures();
    int32_t Update();

    int32_t IsReady() const { return m_ready; }
    // Records in use in a list (for tests and statistics).
    int32_t CountRecords(int32_t list) const;
    const cUI_DynamicTextures& GetDynamicTextures() const { return m_dynamic; }

private:
    struct List
    {
        std::string name;
        int32_t capacity = 0;
        std::vector<std::unique_ptr<cUI_NG_Res>> slots; // slot s at s - 1
    };
    void DropDynamic(int32_t texture);
    void LoadDynamic(int32_t texture, int32_t type, const std::string& name);
    // The record about to go: its texture joins the recent ones. Taking one back: true when the record got it.
    void KeepRecent(const cUI_NG_Res& record, Quarry_lib::qrTextureRef texture);
    bool TakeRecent(const std::string& key, cUI_NG_Res& record);

    // The textures of the records last let go, newest first: a page left and opened again (the hub and the
    // pages it leads to) finds its pictures decoded instead of decoding each again on its first frame.
    struct Recent
    {
        std::string key;
        std::string texturePath; // the folder a name alone was looked for in: another folder, another picture
        Quarry_lib::qrTextureRef texture;
    };
    static constexpr size_t kRecentTextures = 24;

    cUI_TexGraph& m_graph;
    List m_lists[kLists];
    int32_t m_ready = 0;
    Quarry_lib::qrTextureRef m_pages[kPages];
    cUI_DynamicTextures m_dynamic;
    std::vector<Recent> m_recent;
};

extern cUI_ResourceManager* g_UIResources;
// The handle of "TEXTURES\TEMP", loaded by the UI root when its settings were read.
extern uint32_t g_UITempTexture;
// The fixed UI textures the preload ranks first, in order.
const std::vector<std::string>& UIFixedTextures();
