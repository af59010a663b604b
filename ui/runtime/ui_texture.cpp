/*
 * Finds UI picture files by bare name, decodes them into renderer textures and shares the results
 * through counted records. A cUI_RepTex asks g_UIResources for a record by lower-cased name, then
 * takes a texture reference from it. The record reads its encoded bytes in Load and decodes them
 * on first use in MakeTexture, which loads again by name if the bytes are gone. Two counts run
 * side by side: the record's users, and the texture's own references, which decide when the
 * decoded picture is dropped.
 */
#include "ui/runtime/ui_texture.h"

#include "engine/core/wad_system.h"
#include "engine/image/q_image.h"
#include "engine/render/q_render.h"
#include "engine/render/q_resource_manager.h"
#include "game/clubs/club.h"
#include "game/world/game_core.h"
#include "quarry/io/q_memory_io_stream.h"
#include "ui/runtime/ui_resources.h"
#include "ui/runtime/ui_system.h"

#include <cctype>

using namespace Quarry_lib;

namespace
{
// Searched in this order, and the first hit wins, so a file name present in two folders resolves
// to the earlier one.
const char* const kTextureFolders[] = {
    "FONTS\\",          "TEXTURES\\BG",     "TEXTURES\\PROGRESSOR", "TEXTURES\\SCOUT",
    "TEXTURES\\SKILLS", "TEXTURES\\BADGES", "TEXTURES\\FACILITY",   "TEXTURES\\FLAGS",
    "TEXTURES\\KITS",   "TEXTURES\\FACES",  "TEXTURES\\PITCHES"};

// Both slash kinds count: "A\B/c.png" gives "c.png". Null, or a name ending in a slash, gives an
// empty string.
std::string FileNamePart(const char* name)
{
    const std::string text = name != nullptr ? name : "";
    const size_t slash = text.find_last_of("\\/");
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

std::string Folder(const std::string& folder)
{
    return !folder.empty() && folder.back() == '\\' ? folder : folder + "\\";
}

// Reads an asset whole; the bytes and their count, or null.
std::unique_ptr<uint8_t[]> ReadAsset(const char* path, uint32_t& size)
{
    std::unique_ptr<uint8_t[]> bytes(LoadAssetFile(path, nullptr, nullptr, 1));
    size = bytes ? cWadSystem::Get()->GetLastSize() : 0;
    return bytes;
}
} // namespace

// The directory part of the name is ignored. The texture path is tried first, then each folder
// under the system path: "x/a.png" with system path "DATA" is tried as "DATA\FONTS\a.png", then
// "DATA\TEXTURES\BG\a.png". On failure path is left as it was, but folder still receives the
// texture path.
int32_t ResolveAssetPath(const char* name, std::string& path, std::string& folder, uint32_t& size)
{
    const std::string file = FileNamePart(name);
    const std::string texturePath = g_UIRoot != nullptr ? g_UIRoot->GetPath(cUI_System::kTexturePath) : ".\\";
    const std::string systemPath = g_UIRoot != nullptr ? g_UIRoot->GetPath(cUI_System::kSystemPath) : ".\\";
    cWadSystem* wad = cWadSystem::Get();
    if (!file.empty())
    {
        std::string candidate = texturePath + "\\" + file;
        if (wad->ExistsWithSize(candidate.c_str(), &size))
        {
            path = candidate;
            folder = texturePath + "\\";
            return 1;
        }
        for (const char* entry : kTextureFolders)
        {
            const std::string under = Folder(entry);
            candidate = systemPath == ".\\" ? under + file : systemPath + "\\" + under + file;
            if (wad->ExistsWithSize(candidate.c_str(), &size))
            {
                path = candidate;
                folder = systemPath + "\\" + under;
                return 1;
            }
        }
    }
    folder = texturePath + "\\";
    return 0;
}

// Every failure returns 0 before out is assigned, so the caller's earlier texture survives a bad
// file.
int32_t LoadTextureFromMemory(const uint8_t* bytes, uint32_t size, const char* name, qrTextureRef& out)
{
    if (bytes == nullptr || size == 0) return 0;
    qMemoryIOStream stream(bytes, size);
    const std::unique_ptr<qImage> image = qImage::Import(&stream, name);
    if (!image) return 0;
    // Whatever the file holds becomes 32-bit ARGB with the sides and levels the renderer takes.
    const std::unique_ptr<qImage> converted = qResourceManager_ConvertForTexture(*image);
    if (!converted) return 0;
    qrTextureRef texture = qrTextureResourcePC::CreateFromImage(*converted);
    if (!texture) return 0;
    // The device's copy is made with the picture, where the loads are (the start, a page opening), rather
    // than on the first frame that draws it.
    qRender::MakeDeviceTexture(*texture);
    out = texture;
    return 1;
}

// ---------------------------------------------------------------------------------------------------------------

void cUI_NG_Res::Free()
{
    FreeRaw();
    users = 0;
    handle = 0;
    name.clear();
    flags &= ~0xFu;
}

int32_t cUI_NG_Res::AddUser()
{
    flags &= ~kOrphaned;
    users = (flags & kPermanent) != 0 ? kPermanentUsers : users + 1;
    return users;
}

// Reaching zero users only marks the record orphaned; nothing is freed here, and a later AddUser
// takes the mark off again. A permanent record ignores the call.
int32_t cUI_NG_Res::Release()
{
    if ((flags & kPermanent) == 0)
    {
        if (users > 0) --users;
        if (users == 0) flags |= kOrphaned;
    }
    return users;
}

qrTextureRef cUI_NG_Res::GetTexture()
{
    MakeTexture();
    return m_texture;
}

void cUI_NG_Res_Texture::Free()
{
    cUI_NG_Res::Free();
    m_texture.Release();
}

int32_t cUI_NG_Res_Texture::Release()
{
    // The user count does not decide the texture's fate: it can go while users remain, if none of
    // them holds a reference.
    const int32_t left = cUI_NG_Res::Release();
    // Only the record holds the texture: it goes, and the next use decodes it again.
    if (m_texture && m_texture->m_refCount == 1) m_texture.Release();
    return left;
}

// Tries the name as given, then the resolved path, then the placeholder picture. A result of 1
// means the name was accepted, not that bytes were found; raw can still be null.
int32_t cUI_NG_Res_Texture::Load(const char* fullName)
{
    if (fullName == nullptr || fullName[0] == 0) return 0;
    name = fullName;
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> bytes = ReadAsset(name.c_str(), size);
    if (!bytes)
    {
        std::string path, folder;
        uint32_t found = 0;
        if (ResolveAssetPath(name.c_str(), path, folder, found)) bytes = ReadAsset(path.c_str(), size);
    }
    if (!bytes) bytes = ReadAsset(kUIPlaceholderTexture, size);
    raw = std::move(bytes);
    rawSize = size;
    return 1;
}

// The pointer is borrowed: no reference is added for the caller, and it is null when decoding
// failed.
qrTextureResourcePC* cUI_NG_Res_Texture::GetTextureChecked()
{
    MakeTexture();
    return m_texture.get();
}

int32_t cUI_NG_Res_Texture::MakeTexture()
{
    if (m_texture) return 1;
    if (!raw)
    {
        if (name.empty()) return 0;
        // Load overwrites name, so it gets a copy rather than a pointer into the string being
        // changed.
        const std::string again = name;
        Load(again.c_str());
    }
    LoadTextureFromMemory(raw.get(), rawSize, name.c_str(), m_texture);
    // A permanent record keeps its encoded bytes and can decode again without reading the file;
    // others read it again by name.
    if ((flags & kPermanent) == 0) FreeRaw();
    return 1;
}

// ---------------------------------------------------------------------------------------------------------------

int32_t cUI_RepTex::SetName(const char* name)
{
    if (name == nullptr)
    {
        Reset();
        return 0;
    }
    if (m_texture && m_name == name) return 1;
    // Copied before Clear, which empties m_name, in case the argument points into it.
    const std::string wanted = name;
    Clear();
    m_name = wanted;
    if (g_UIResources == nullptr) return 0;
    // Lower-casing lets spellings that differ only in case share a record, while m_name keeps the
    // caller's spelling.
    std::string lower = wanted;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    cUI_NG_Res* record = g_UIResources->Find(8, lower.c_str());
    if (record != nullptr)
        record->AddUser();
    else
    {
        record = g_UIResources->Load(8, lower.c_str(), 0);
        // Loaded without a game (or a club), the picture may stand for another club's once one exists.
        if (record != nullptr && (g_GameCore == nullptr || GetUserClub() == nullptr))
            record->flags |= cUI_NG_Res::kNotShareable;
    }
    if (record != nullptr)
    {
        m_handle = record->handle;
        m_texture = record->GetTexture();
    }
    if (!m_texture)
    {
        Reset();
        return 0;
    }
    return 1;
}

void cUI_RepTex::Clear()
{
    // This reference goes before the record is released; while it was held, the record's texture
    // count could not fall to 1 and the picture would stay.
    m_texture.Release();
    if (cUI_ResourceManager::IsValidHandle(m_handle) && g_UIResources != nullptr)
        g_UIResources->Release(m_handle);
    m_handle = 0;
    m_name.clear();
}
