/*
 * Owns the UI's loaded resources in lists by type and hands them out by handle, sharing one record
 * among callers that ask for the same path. A load goes from the normalised key to an existing
 * record, then to a short list of recently dropped textures, and last to the file. Each successful
 * load adds a user that a release must give back. The update, meant to be called repeatedly, keeps
 * the pictures of the user's club, staff and facilities in step with the game and sweeps out
 * orphaned records. The texture graph and a fixed name list decide what is preloaded permanently.
 */
#include "ui/runtime/ui_resources.h"

#include "engine/core/wad_system.h"
#include "game/clubs/club.h"
#include "game/clubs/club_centres.h"
#include "game/people/person.h"
#include "game/people/scout.h"
#include "game/people/staff_work.h"
#include "game/world/game_core.h"
#include "ui/runtime/ui_system.h"
#include "ui/runtime/ui_texgraph.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

cUI_ResourceManager* g_UIResources = nullptr;
uint32_t g_UITempTexture = 0;

namespace
{

// The position is the list number that ListForType returns; 0 stands for "no list" and stays
// empty.
constexpr const char* kListNames[cUI_ResourceManager::kLists] = {
    "", "NGRESTEX", "NGRESPAGE", "NGRESOBJECT", "NGRESBG", "NGRESSND"};
constexpr const char* kTexturePages[cUI_ResourceManager::kPages] = {
    "TEXTURES\\PAGES\\PROGCTRL", "TEXTURES\\PAGES\\QVPAGE2", "TEXTURES\\PAGES\\FLAGPAGE",
    "TEXTURES\\PAGES\\QVPAGE1",  "TEXTURES\\PAGES\\QVPAGE3", "TEXTURES\\PAGES\\HUBPAGE"};

// Which source each tracked texture follows, and the kind that source must have.
constexpr int32_t kSourceOf[cUI_DynamicTextures::kTracked] = {
    cUI_DynamicTextures::kSourceClub,     cUI_DynamicTextures::kSourceClub,
    cUI_DynamicTextures::kSourceClub,     cUI_DynamicTextures::kSourceClub,
    cUI_DynamicTextures::kSourceClub,     cUI_DynamicTextures::kSourceClub,
    cUI_DynamicTextures::kSourceChairman, cUI_DynamicTextures::kSourceCoach,
    cUI_DynamicTextures::kSourcePhysio,   cUI_DynamicTextures::kSourceScout,
    cUI_DynamicTextures::kSourceStadium,  cUI_DynamicTextures::kSourceStadium,
    cUI_DynamicTextures::kSourceMedical,  cUI_DynamicTextures::kSourceTraining};
constexpr uint16_t kSourceKind[cUI_DynamicTextures::kSources] = {15, 13, 7, 8, 6, 16, 33, 60};

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// An empty piece would match at each position and never advance, so it is refused first.
void EraseAll(std::string& text, const std::string& piece)
{
    if (piece.empty()) return;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at))
        text.erase(at, piece.size());
}

// The extensions are in capitals because MakeKey strips them from text it has already put in
// capitals.
const char* ExtensionOf(int32_t type)
{
    switch (type)
    {
    case 2:
    case 4:
        return ".DFF";
    case 8:
    case 79:
    case 97:
        return ".PNG";
    default:
        return "";
    }
}

std::string Format(const char* format, int32_t a, int32_t b = 0)
{
    char text[128];
    std::snprintf(text, sizeof(text), format, a, b);
    return text;
}

std::string FacilityName(const cCentre* centre, const char* format)
{
    char text[256];
    std::snprintf(text, sizeof(text), format, centre != nullptr ? centre->GetName() : "");
    return text;
}

} // namespace

// Handles are zeroed without giving their users back. That fits cUI_ResourceManager::Clear, which
// throws away the records themselves straight after.
void cUI_DynamicTextures::Clear()
{
    for (int32_t i = 0; i < kTracked; ++i)
    {
        handles[i] = 0;
        textures[i].Release();
    }
    for (RecordRef& source : sources)
        source = RecordRef();
    chairmanFace.clear();
}

cUI_ResourceManager::cUI_ResourceManager(cUI_TexGraph& graph) : m_graph(graph)
{
    g_UIResources = this;
}

cUI_ResourceManager::~cUI_ResourceManager()
{
    Clear();
    // A manager built later may have taken the pointer over, so it is cleared only while it still
    // names this one.
    if (g_UIResources == this) g_UIResources = nullptr;
}

int32_t cUI_ResourceManager::ListForType(int32_t type)
{
    switch (type)
    {
    case 2:
        return 3;
    case 8:
        return 1;
    case 78:
        return 5;
    case 79:
        return 4;
    case 97:
        return 2;
    default:
        return 0;
    }
}

// The low byte is the type and the rest is the slot counted from 1, so a handle up to 255 has no
// slot. 0x308 is type 8, slot 3.
bool cUI_ResourceManager::IsValidHandle(uint32_t handle)
{
    const uint32_t type = handle & 0xFFu;
    return type >= 1 && type <= 102 && handle > 255;
}

// Records are shared by their path, not by the file name alone: two folders' pictures of one name would
// otherwise show the first one loaded in both places.
std::string cUI_ResourceManager::MakeKey(int32_t type, const char* name)
{
    // With type 8, "textures/badges/cb12.png" and "TEXTURES\BADGES\CB12" both give
    // "TEXTURES\BADGES\CB12.PNG". Load hands its finished key to Find, which runs it through here
    // again, so a key made from an ordinary path has to come out unchanged.
    std::string prefix = Upper(g_UIRoot != nullptr ? g_UIRoot->GetPath(cUI_System::kSystemPath) : "");
    if (!prefix.empty() && prefix.back() != '\\') prefix += '\\';
    const std::string extension = ExtensionOf(type);
    std::string full = Upper(name != nullptr ? name : "");
    for (char& c : full)
        if (c == '/') c = '\\';
    // The System Path and the extension appear once each, whatever the caller wrote; "." folders go.
    if (prefix != ".\\") EraseAll(full, prefix);
    EraseAll(full, extension);
    // Only a leading ".\" is cut here, since erasing it anywhere would also damage "..\".
    while (full.rfind(".\\", 0) == 0)
        full.erase(0, 2);
    // Erasing two characters leaves the second backslash, so "A\.\B" becomes "A\B". The search
    // resumes at the same place and so catches "A\.\.\B" too.
    for (size_t at = full.find("\\.\\"); at != std::string::npos; at = full.find("\\.\\", at))
        full.erase(at, 2);
    return full + extension;
}

// Success is 0 here, and 4 means a capacity of zero or less. After a failure the lists before the
// bad one are already set, but m_ready stays 0 from the Clear.
int32_t cUI_ResourceManager::Init(int32_t textures, int32_t pages, int32_t objects, int32_t backgrounds,
                                  int32_t sounds)
{
    Clear();
    const int32_t capacities[kLists] = {0, textures, pages, objects, backgrounds, sounds};
    for (int32_t list = 1; list < kLists; ++list)
    {
        if (capacities[list] <= 0) return 4;
        m_lists[list].name = kListNames[list];
        m_lists[list].capacity = capacities[list];
    }
    // Keys depend on the paths held by the UI root, so the pages wait for its preferences.
    // Otherwise m_pages stays empty until LoadTexturePages is called.
    if (g_UIRoot != nullptr && g_UIRoot->ArePrefsLoaded()) LoadTexturePages();
    m_ready = 1;
    return 0;
}

// Empties the slots but keeps each list's name and capacity. All handles given out before are void
// afterwards.
void cUI_ResourceManager::Clear()
{
    m_dynamic.Clear();
    for (List& list : m_lists)
        list.slots.clear();
    for (auto& page : m_pages)
        page.Release();
    m_recent.clear();
    m_ready = 0;
}

cUI_NG_Res* cUI_ResourceManager::CreateResource(int32_t type)
{
    // A light's model is filed as an object; being listed nowhere itself, it is never found to be shared.
    const uint32_t filedType = type == 4 ? 2u : static_cast<uint32_t>(type);
    const int32_t index = ListForType(static_cast<int32_t>(filedType));
    if (index == 0 || type == 78) return nullptr; // no record kind for these
    List& list = m_lists[index];
    size_t slot = 0;
    // The first empty slot is reused, so a handle kept after its record has gone can come to name
    // a different record.
    while (slot < list.slots.size() && list.slots[slot])
        ++slot;
    if (static_cast<int32_t>(slot) >= list.capacity) return nullptr;
    if (slot == list.slots.size()) list.slots.emplace_back();
    std::unique_ptr<cUI_NG_Res> record;
    if (type == 2 || type == 4)
        record = std::make_unique<cUI_NG_Res_Object>();
    else
        record = std::make_unique<cUI_NG_Res_Texture>();
    // The third slot of type 8 gives 8 | 3 << 8 = 0x308. A type 4 record carries type 2 in its
    // handle, which is how GetResource finds the object list for it.
    record->handle = filedType | static_cast<uint32_t>(slot + 1) << 8;
    list.slots[slot] = std::move(record);
    return list.slots[slot].get();
}

// Compares against the key stored in the record, which Load fills in after a successful load. Type
// 4 belongs to no list, so it finds nothing here.
cUI_NG_Res* cUI_ResourceManager::Find(int32_t type, const char* name) const
{
    const int32_t index = ListForType(type);
    if (index == 0 || name == nullptr) return nullptr;
    const std::string key = MakeKey(type, name);
    for (const auto& record : m_lists[index].slots)
        if (record && record->name == key) return record.get();
    return nullptr;
}

cUI_NG_Res* cUI_ResourceManager::GetResource(uint32_t handle) const
{
    if (!IsValidHandle(handle)) return nullptr;
    // A valid type without a list leads to list 0, which has no slots, and so to null.
    const List& list = m_lists[ListForType(static_cast<int32_t>(handle & 0xFF))];
    const size_t slot = handle >> 8;
    return slot >= 1 && slot <= list.slots.size() ? list.slots[slot - 1].get() : nullptr;
}

// Gives back one user. The texture reference is taken before that, so the picture can still go to
// the recent list if the record turns out to be orphaned. The slot is emptied rather than removed,
// because removing it would shift the slots that other handles point to.
int32_t cUI_ResourceManager::Release(uint32_t handle)
{
    cUI_NG_Res* record = GetResource(handle);
    if (record == nullptr) return 0;
    Quarry_lib::qrTextureRef decoded = record->DecodedTexture();
    record->Release();
    if ((record->flags & cUI_NG_Res::kOrphaned) != 0)
    {
        KeepRecent(*record, std::move(decoded));
        m_lists[ListForType(static_cast<int32_t>(handle & 0xFF))].slots[(handle >> 8) - 1].reset();
    }
    return 1;
}

namespace
{
std::string TexturePathNow()
{
    return g_UIRoot != nullptr ? g_UIRoot->GetPath(cUI_System::kTexturePath) : "";
}
} // namespace

// Keeps the newest first and one entry per key, so dropping the last entry drops the oldest. The
// Texture Path of the moment is stored as well, since the same key may mean another file once that
// path changes.
void cUI_ResourceManager::KeepRecent(const cUI_NG_Res& record, Quarry_lib::qrTextureRef texture)
{
    if (!texture || record.name.empty() || (record.flags & cUI_NG_Res::kNotShareable) != 0) return;
    std::erase_if(m_recent, [&](const Recent& recent) { return recent.key == record.name; });
    m_recent.insert(m_recent.begin(), Recent{record.name, TexturePathNow(), std::move(texture)});
    if (m_recent.size() > kRecentTextures) m_recent.pop_back();
}

// The entry leaves the list whether it fits or not: either the record now holds the texture, or it
// was kept under another Texture Path and the caller must read the file again.
bool cUI_ResourceManager::TakeRecent(const std::string& key, cUI_NG_Res& record)
{
    const auto found = std::find_if(m_recent.begin(), m_recent.end(),
                                    [&](const Recent& recent) { return recent.key == key; });
    if (found == m_recent.end()) return false;
    const bool same = found->texturePath == TexturePathNow();
    if (same) record.AdoptTexture(found->texture);
    m_recent.erase(found);
    return same;
}

// Pages count from 1, so page 1 is the first slot of list 2. An emptied slot gives null just as a
// number out of range does.
cUI_NG_Res* cUI_ResourceManager::GetTexturePage(int32_t page) const
{
    const auto& slots = m_lists[2].slots;
    return page >= 1 && page <= static_cast<int32_t>(slots.size())
               ? slots[static_cast<size_t>(page - 1)].get()
               : nullptr;
}

cUI_NG_Res* cUI_ResourceManager::Load(int32_t type, const char* name, int32_t permanent)
{
    if (name == nullptr || name[0] == 0 || type < 1 || type > 103) return nullptr;
    const std::string key = MakeKey(type, name);
    cUI_NG_Res* record = Find(type, key.c_str());
    if (record != nullptr && (record->flags & cUI_NG_Res::kNotShareable) == 0)
    {
        record->AddUser();
        return record;
    }
    // True here means a record of that key exists but may not be shared. The caller then gets a
    // record of its own, read from the file without asking the recent list.
    const bool existing = record != nullptr;
    record = CreateResource(type);
    if (record == nullptr) return nullptr;
    if (permanent != 0) record->flags |= cUI_NG_Res::kPermanent;
    if (!existing && TakeRecent(key, *record))
    {
        record->name = key;
        record->AddUser();
        return record;
    }
    if (record->Load(key.c_str()) == 0)
    {
        const uint32_t handle = record->handle;
        // The record has to be able to go, so it loses its permanent mark before the release. The
        // handle was copied first because Release may delete the record.
        record->flags &= ~cUI_NG_Res::kPermanent;
        Release(handle);
        return nullptr;
    }
    // Storing the key is what lets later calls find and share this record.
    record->name = key;
    record->AddUser();
    return record;
}

// A page that fails to load is skipped and its entry stays as it was; the result is 1 regardless.
int32_t cUI_ResourceManager::LoadTexturePages()
{
    for (int32_t page = 0; page < kPages; ++page)
        if (cUI_NG_Res* record = Load(97, kTexturePages[page], 1)) m_pages[page] = record->GetTexture();
    return 1;
}

// Needs the WAD open, else 0 with nothing changed. The graph is rebuilt from its file, the fixed
// textures are added as type 8, and what it then picks is loaded as permanent.
int32_t cUI_ResourceManager::Preload()
{
    if (cWadSystem::Get()->IsOpen() == 0) return 0;
    m_graph.Clear();
    m_graph.SetThreshold(0.8f);
    m_graph.LoadOrCreate("TEXGPH.BIN", 1);
    for (const std::string& name : UIFixedTextures())
        m_graph.AddFixed(name.c_str(), 8);
    m_graph.Report();
    for (int32_t slot : m_graph.CollectPreloadable(static_cast<size_t>(cUI_TexGraph::kDefaultCapacity)))
    {
        const cUI_TexGraphEntry* entry = m_graph.GetEntry(slot);
        std::string name = entry->name;
        const size_t dot = name.find_last_of('.');
        // MakeKey adds the extension that suits the type, so the one in the graph is cut. A dot
        // followed by a slash belongs to a folder: "A.B\C" stays whole, while "A\C.PNG" becomes
        // "A\C".
        if (dot != std::string::npos && name.find_first_of("\\/", dot) == std::string::npos) name.erase(dot);
        Load(entry->type, name.c_str(), 1);
    }
    return 1;
}

// Also works on an entry that is already empty, since Release refuses handle 0.
void cUI_ResourceManager::DropDynamic(int32_t texture)
{
    m_dynamic.textures[texture].Release();
    Release(m_dynamic.handles[texture]);
    m_dynamic.handles[texture] = 0;
}

// With an empty name or a failed load the entry stays empty, and UpdateDynamicTextures can try
// again on a later call.
void cUI_ResourceManager::LoadDynamic(int32_t texture, int32_t type, const std::string& name)
{
    if (name.empty()) return;
    cUI_NG_Res* record = Load(type, name.c_str(), 0);
    if (record == nullptr) return;
    m_dynamic.handles[texture] = record->handle;
    m_dynamic.textures[texture] = record->GetTexture();
    record->FreeRaw();
}

// Works in two passes: the first drops the textures whose source has changed, the second loads
// whatever is missing. Outside the idle state, or without a user club, it returns 0 and leaves the
// present textures alone.
int32_t cUI_ResourceManager::UpdateDynamicTextures()
{
    // The world is read only between game steps.
    if (g_GameCore == nullptr || g_GameCore->GetState() != cGameCore::kStateIdle) return 0;
    const cClub* club = GetUserClub();
    if (club == nullptr) return 0;
    const uint16_t clubIndex = club->GetIndex();
    const cCoach* coach = GetUserCoach();
    const cPhysio* physio = GetUserPhysio();
    const cScout* scout = GetUserScout();
    const cStadiumCentre* stadium = GetUserStadiumCentre();
    const cMedicalCentre* medical = GetUserMedicalCentre();
    const cTrainingCentre* training = GetUserTrainingCentre();
    // The order must follow the source numbers, as both passes index by them. The board and the
    // three facilities have no reference of their own here, so the club's index with a fixed kind
    // stands in, and a change of club shows up as a change in them.
    const RecordRef now[cUI_DynamicTextures::kSources] = {
        club->GetRef(),
        RecordRef(clubIndex, kKindClubBoard),
        coach != nullptr ? coach->GetRef() : RecordRef(),
        physio != nullptr ? physio->GetRef() : RecordRef(),
        scout != nullptr ? scout->GetRef() : RecordRef(),
        stadium != nullptr ? RecordRef(clubIndex, kSourceKind[cUI_DynamicTextures::kSourceStadium])
                           : RecordRef(),
        medical != nullptr ? RecordRef(clubIndex, kSourceKind[cUI_DynamicTextures::kSourceMedical])
                           : RecordRef(),
        training != nullptr ? RecordRef(clubIndex, kSourceKind[cUI_DynamicTextures::kSourceTraining])
                            : RecordRef()};
    std::string chairmanFace;
    GetFaceTextureName(chairmanFace, now[cUI_DynamicTextures::kSourceChairman]);
    chairmanFace = Lower(chairmanFace);

    for (int32_t source = 0; source < cUI_DynamicTextures::kSources; ++source)
    {
        RecordRef& seen = m_dynamic.sources[source];
        bool changed = seen.ToWord() != now[source].ToWord();
        // The board's reference is just the club's index and a kind, so it stays equal when the
        // same club gets another chairman. Comparing the face name catches that; both names are in
        // lower case, so letter case alone causes no reload.
        if (source == cUI_DynamicTextures::kSourceChairman)
            changed = changed || seen.kind != kKindClubBoard || chairmanFace != m_dynamic.chairmanFace;
        if (!changed) continue;
        // One source can feed several textures: a new club drops the badge and all five
        // backgrounds.
        for (int32_t texture = 0; texture < cUI_DynamicTextures::kTracked; ++texture)
            if (kSourceOf[texture] == source) DropDynamic(texture);
        seen = now[source];
    }

    // The five backgrounds come together, when the first is missing.
    const bool loadBackgrounds = !m_dynamic.textures[cUI_DynamicTextures::kBackground1];
    for (int32_t texture = 0; texture < cUI_DynamicTextures::kTracked; ++texture)
    {
        const int32_t source = kSourceOf[texture];
        const RecordRef seen = m_dynamic.sources[source];
        // Skips a source that is absent or of the wrong kind, and a texture already held. On a
        // quiet update this is where the loaded entries stop.
        if (seen.index == 0 || seen.kind != kSourceKind[source] || m_dynamic.textures[texture]) continue;
        const bool background = texture >= cUI_DynamicTextures::kBackground1 &&
                                texture < cUI_DynamicTextures::kBackground1 + 5;
        // While the first background is held, another one that is missing is not tried again.
        if (background && !loadBackgrounds) continue;
        std::string name;
        int32_t type = 8;
        switch (texture)
        {
        case cUI_DynamicTextures::kBadge:
            name = Format("TEXTURES\\BADGES\\cb%d.PNG", clubIndex);
            break;
        case cUI_DynamicTextures::kChairmanFace:
            name = chairmanFace;
            // Remembered for the next update's comparison, even if the load below fails.
            m_dynamic.chairmanFace = chairmanFace;
            break;
        case cUI_DynamicTextures::kCoachFace:
        case cUI_DynamicTextures::kPhysioFace:
        case cUI_DynamicTextures::kScoutFace:
            GetFaceTextureName(name, seen);
            break;
        case cUI_DynamicTextures::kStadium:
            name = FacilityName(stadium, "TEXTURES\\FACILITY\\%s.PNG");
            break;
        case cUI_DynamicTextures::kStadium2:
            name = FacilityName(stadium, "TEXTURES\\FACILITY\\%s_2.PNG");
            break;
        case cUI_DynamicTextures::kMedicalCentre:
            name = FacilityName(medical, "TEXTURES\\FACILITY\\%s.PNG");
            break;
        case cUI_DynamicTextures::kTrainingCentre:
            name = FacilityName(training, "TEXTURES\\FACILITY\\%s.PNG");
            break;
        default: // the five backgrounds
            // Tiles count from 1: club 12 and the third background give "TEXTURES\BG\BG12_3.PNG".
            // Type 79 files them in the background list instead of the texture list.
            name = Format("TEXTURES\\BG\\BG%d_%d.PNG", clubIndex,
                          texture - cUI_DynamicTextures::kBackground1 + 1);
            type = 79;
            break;
        }
        LoadDynamic(texture, type, name);
    }
    return 1;
}

int32_t cUI_ResourceManager::Update()
{
    UpdateDynamicTextures();
    for (List& list : m_lists)
        for (auto& record : list.slots)
        {
            if (!record) continue;
            if ((record->flags & cUI_NG_Res::kOrphaned) != 0)
            {
                // The recent list copies the key and takes the texture from the record, so this
                // must come before the reset. The slot stays, empty, for CreateResource to reuse.
                KeepRecent(*record, record->DecodedTexture());
                record.reset();
            }
            else if ((record->flags & cUI_NG_Res::kPurgeRaw) != 0 && record->raw)
                record->FreeRaw();
        }
    return 1;
}

// Counts filled slots only, so the result can be lower than the number of slots.
int32_t cUI_ResourceManager::CountRecords(int32_t list) const
{
    if (list < 0 || list >= kLists) return 0;
    int32_t count = 0;
    for (const auto& record : m_lists[list].slots)
        count += record ? 1 : 0;
    return count;
}

// The list is built on the first call and kept, so the reference stays good for later callers.
const std::vector<std::string>& UIFixedTextures()
{
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> out = {
            "TEXTURES\\TEMP.PNG",     "TEXTURES\\BLANK.PNG",    "TEXTURES\\ps2_c.PNG",
            "TEXTURES\\ps2_r1.PNG",   "TEXTURES\\ps2_sq.PNG",   "TEXTURES\\ps2_tri.PNG",
            "TEXTURES\\ps2_x.PNG",    "TEXTURES\\hicon1.PNG",   "TEXTURES\\hicon2.PNG",
            "TEXTURES\\hicon3.PNG",   "TEXTURES\\hicon4.PNG",   "TEXTURES\\hicon6.PNG",
            "TEXTURES\\hicon7.PNG",   "TEXTURES\\hicon8.PNG",   "TEXTURES\\hicntran.PNG",
            "TEXTURES\\hicnimp.png",  "TEXTURES\\hicnnew.png",  "TEXTURES\\hiconprg.png",
            "TEXTURES\\hicnpnew.png", "TEXTURES\\hicninew.png", "TEXTURES\\hiconman.png",
            "TEXTURES\\iconphys.png", "TEXTURES\\iconscou.png", "TEXTURES\\icontrai.png",
            "TEXTURES\\fav_star.png"};
        // Each stem gives two names, all the "s_" ones before the "b_" ones: "speed" gives
        // "TEXTURES\SKILLS\s_speed.PNG" and "TEXTURES\SKILLS\b_speed.PNG". Mixed letter case does
        // no harm, as MakeKey puts names in capitals when they are loaded.
        auto skills = [&](std::initializer_list<const char*> stems)
        {
            for (const char* prefix : {"s_", "b_"})
                for (const char* stem : stems)
                    out.push_back(std::string("TEXTURES\\SKILLS\\") + prefix + stem + ".PNG");
        };
        skills({"stami", "stren", "speed", "fitne", "handl", "posit", "refle", "agili", "balan",
                "catch", "tackl", "tackl", "passi", "headi", "marki", "contr", "dribb", "shoot",
                "finis", "avsd",  "freek", "corne", "5as",   "penal", "throw", "fullm", "keepp",
                "offsi", "count", "closi", "stand", "man2m", "zonal", "throu", "runs"});
        for (const char* name : {"pos_all", "pos_att", "pos_def", "pos_gk", "pos_mid"})
            out.push_back(std::string("TEXTURES\\") + name + ".PNG");
        for (const char* stem :
             {"up",   "down", "task", "xp",   "tick", "ball", "club", "comp", "e1",   "e2",   "e3",   "e4",
              "eoth", "f1",   "f2",   "foth", "g1",   "g2",   "goth", "i1",   "i2",   "ioth", "sc1",  "sc2",
              "sc3",  "sc4",  "sp1",  "sp2",  "spot", "con",  "frqb", "levl", "phy",  "sct",  "skl",  "fine",
              "finp", "div1", "div2", "div3", "div4", "domc", "domt", "eurc", "eurl", "int",  "trnc", "trno"})
            out.push_back(std::string("TEXTURES\\PROGRESSOR\\prg_") + stem + ".PNG");
        for (const char* nation : {"029", "034", "036", "045", "076", "082"})
            out.push_back(std::string("TEXTURES\\FLAGS\\nat_") + nation + ".PNG");
        for (const char* name :
             {"hiconclk", "hiconeur", "hiconpnd", "icon_bg",  "barleft", "barmid",  "barmidns",
              "barright", "barig_g",  "barlef_g", "barmid_g", "button1", "button2", "fe_curv1",
              "fe_curv2", "fffade",   "picfrm1",  "ss_lr",    "attrib1", "attrib2", "task3",
              "task4",    "tasksel",  "zone",     "counter",  "card",    "home_1",  "smlstr"})
            out.push_back(std::string("TEXTURES\\") + name + ".PNG");
        skills({"anal", "foot", "knee", "leg",   "back", "chest", "groin", "arm", "head", "virus", "focus",
                "ment", "fit",  "life", "relax", "perf", "youth", "poten", "gk",  "def",  "mid",   "att",
                "int",  "stat", "tact", "conn",  "eng",  "fra",   "ger",   "ita", "Sco",  "spa"});
        for (const char* name : {"no_d_1", "no_d_2", "no_dg_1", "no_dg_2"})
            out.push_back(std::string("TEXTURES\\") + name + ".PNG");
        return out;
    }();
    return names;
}
