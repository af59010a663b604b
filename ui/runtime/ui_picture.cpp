/*
 * Draws two picture elements: a texture element showing one image, and a 640 by 512 background
 * assembled from tiles. Loading a record or setting a picture mostly stores names, handles and
 * flags; Draw then resolves the texture, builds a mesh through the shared quad batch when there is
 * none, refreshes colours and position as the dirty flags ask, and queues the sprite. Both
 * elements follow the user's club, so their draws compare club references and drop pictures of a
 * former club. Club data is read only under a WorldRead that got the step lock; when it did not,
 * the pictures already loaded stay on screen.
 */
#include "ui/runtime/ui_picture.h"

#include "UI_Lib_Plus/rect_pc.h"
#include "engine/core/q_log.h"
#include "game/clubs/club.h"
#include "game/inbox/conversation.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "ui/runtime/font_system.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_system.h"

#include <cmath>
#include <mutex>
#include <cstdio>
#include <cstring>

namespace
{

// Null until the UI root exists, so callers test the result before they load or release.
cUI_ResourceManager* Resources()
{
    return g_UIRoot != nullptr ? &g_UIRoot->resources : nullptr;
}

// The game world may be read for as long as this lives: no game step holds it. A step (or a save or load job)
// on the worker thread holds the step lock; the real-time match, which leaves the core busy for its length,
// runs on this thread and keeps no one out.
class WorldRead
{
public:
    // Both halves matter: the lock can be won with no game loaded, and a loaded game may be in the
    // middle of a step on another thread.
    bool Readable() const { return g_GameCore != nullptr && m_lock.owns_lock(); }

private:
    // Trying instead of waiting keeps a draw from stalling for the length of a step. The mutex is
    // recursive, so a WorldRead nested inside another on the same thread also succeeds;
    // cUI_BG::Draw relies on this when its LoadTextures call reaches BuildTileName.
    std::unique_lock<std::recursive_mutex> m_lock{g_GameStepLock, std::try_to_lock};
};

// The user's club; the caller holds a readable WorldRead.
const cClub* UserClub()
{
    return g_GameCore != nullptr ? GetUserClub() : nullptr;
}

// Looks at the pointer alone and takes no lock, so it may be true while a step holds the world;
// reading game data still needs a readable WorldRead.
bool HasGame()
{
    return g_GameCore != nullptr;
}

// The current user's conversation is running; the caller holds a readable WorldRead.
bool UserTalkRunning()
{
    const cUserManager* user = g_GameCore != nullptr ? g_GameCore->users.GetCurrentUser() : nullptr;
    return user != nullptr && !user->Conversation().IsIdle();
}

// The part after the last separator.
const char* FilePart(const std::string& path)
{
    // The result points into the string's own buffer and lasts only as long as that string is
    // alive and unmodified. A path without a separator comes back whole, and one ending in a
    // separator gives an empty string.
    const size_t slash = path.find_last_of("\\/:");
    return path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

// A piece of a tile name that would lead out of the tile folder.
bool IsUnsafe(const char* piece)
{
    return std::strpbrk(piece, "\\/:") != nullptr || std::strstr(piece, "..") != nullptr;
}

// Formats into the buffer; false (and an empty buffer) when it does not fit.
template <class... A> bool Format(char* buffer, size_t size, const char* format, A... args)
{
    // snprintf returns the length it wanted to write, without the terminator, so a result equal to
    // the size is already cut short: 8 characters do not fit a buffer of 8. A clipped name could
    // match another file, hence the buffer is emptied.
    const int n = std::snprintf(buffer, size, format, args...);
    if (n < 0 || static_cast<size_t>(n) >= size)
    {
        buffer[0] = 0;
        return false;
    }
    return true;
}

} // namespace

cUI_Quad AnchoredQuad(float x, float y, float w, float h, float u0, float v0, float u1, float v1,
                      const Quarry_lib::qrTextureRef& texture)
{
    cUI_Quad quad;
    quad.x = x;
    quad.y = y;
    quad.width = w;
    quad.height = h;
    quad.u0 = u0;
    quad.v0 = v0;
    quad.u1 = u1;
    quad.v1 = v1;
    quad.texture = texture;
    quad.flags = cUI_Quad::kAnchored;
    return quad;
}

// Takes the element's whole matrix, then overwrites its translation row. Truncation puts the
// sprite on whole units and goes toward zero: 10.7 with an offset of -320 gives -309.3, stored as
// -309.
void PlaceSpriteAtWorld(cUI_Sprite& sprite, const cUI_Base& element, float dx, float dy)
{
    sprite.matrix = element.matrix;
    sprite.matrix(3, 0) = std::trunc(element.worldPosition[0] + dx);
    sprite.matrix(3, 1) = std::trunc(element.worldPosition[1] + dy);
    sprite.matrix(3, 2) = 1.0f;
}

// --- Texture ---------------------------------------------------------------------------------------------------

std::unique_ptr<cUI_Base> cUI_Texture::Clone() const
{
    auto clone = std::make_unique<cUI_Texture>();
    CopyFrom(*this, *clone);
    return clone;
}

int32_t cUI_Texture::Reset()
{
    texture.Release();
    textureFlags &= ~kAllFlags;
    external = nullptr;
    u0 = v0 = 0.0f;
    u1 = v1 = 1.0f;
    cUI_Base::Reset();
    named.reset();
    popup.Close();
    return 0;
}

void cUI_Texture::CopyFrom(const cUI_Base& source, cUI_Base& destination) const
{
    // The base part is copied even when one side is not a texture element; the rest needs both.
    // SetTexture comes after the base copy, so a texture that is set decides the final size. The
    // page bits of textureFlags are not taken over, and the copy starts out not activated.
    cUI_Base::CopyFrom(source, destination);
    const auto* s = dynamic_cast<const cUI_Texture*>(&source);
    auto* d = dynamic_cast<cUI_Texture*>(&destination);
    if (s == nullptr || d == nullptr || s == d) return;
    d->SetTexture(s->texture);
    d->textureFlags = (d->textureFlags & ~(kFlag0 | kFlag1 | kActivated)) | (s->textureFlags & (kFlag0 | kFlag1));
    d->u0 = s->u0;
    d->v0 = s->v0;
    d->u1 = s->u1;
    d->v1 = s->v1;
}

// Treats the element's name as a texture path. On success the name is replaced by the resource's
// own name and the handle is kept; the texture itself is fetched by Draw. A failed load leaves
// name and handle as they were and still returns 1.
int32_t cUI_Texture::LoadRecord(cUI_Scene* page, const ui_page::sElementRecord& record,
                                const ui_page::sTextureRecord& r)
{
    cUI_Base::LoadRecord(page, record);
    textureFlags = (textureFlags & ~(kFlag0 | kFlag1)) | (r.options & 3u);
    u0 = r.u0;
    v0 = r.v0;
    u1 = r.u1;
    v1 = r.v1;
    cUI_ResourceManager* resources = Resources();
    if (!name.empty() && resources != nullptr)
    {
        const cUI_TexGraphEntry* entry = g_UIRoot->texGraph.FindByPath(name.c_str());
        // Resident is asked for only when the texture graph knows the path and allows preloading;
        // kBit17 remembers the choice for the loaded resource.
        const int32_t resident = entry != nullptr && g_UIRoot->texGraph.IsPreloadable(*entry) ? 1 : 0;
        if (cUI_NG_Res* found = resources->Load(ui_page::kTypeTexture, name.c_str(), resident))
        {
            name = found->name;
            resource = found->handle;
            flags = resident ? flags | kBit17 : flags & ~kBit17;
        }
    }
    return 1;
}

// With a texture page or a named texture the width field is the answer as it stands. Otherwise it
// is the image's pixel width times the scale: 64 pixels at scale 0.5 give 32.
float cUI_Texture::GetWorldWidth() const
{
    if (GetPage() != 0 || named) return width;
    return static_cast<float>(GetImageWidth(texture)) * scale[0];
}

float cUI_Texture::GetWorldHeight() const
{
    if (GetPage() != 0 || named) return height;
    return static_cast<float>(GetImageHeight(texture)) * scale[1];
}

// kChanged makes the next Draw rebuild the mesh. An empty reference clears the picture but keeps
// the previous size.
void cUI_Texture::SetTexture(const Quarry_lib::qrTextureRef& reference)
{
    flags |= kChanged;
    texture = reference;
    if (!texture) return;
    SetWidth(static_cast<float>(GetImageWidth(texture)));
    SetHeight(static_cast<float>(GetImageHeight(texture)));
}

int32_t cUI_Texture::SetTextureByName(const char* path)
{
    if (path == nullptr || path[0] == 0) return 0;
    if (!named) named = std::make_unique<cUI_RepTex>();
    // Draw prefers the element's own texture over the named one, so the old texture has to go
    // first or it would hide the new one. It is gone even if SetName then fails, in which case the
    // size stays and 0 is returned.
    ReleaseTexture();
    if (named->SetName(path) == 0) return 0;
    SetWidth(static_cast<float>(GetImageWidth(named->GetTexture())));
    SetHeight(static_cast<float>(GetImageHeight(named->GetTexture())));
    return 1;
}

int32_t cUI_Texture::ReleaseTexture()
{
    if (!texture) return 0;
    // A page's texture is left in place here; SetPicture clears the page bits and that texture
    // itself.
    if (GetPage() != 0) return 1;
    if (sprite.GetMesh() != nullptr) InvalidateSprite();
    if (!name.empty())
    {
        if (cUI_ResourceManager* resources = Resources(); resources != nullptr && resource != 0)
            resources->Release(resource);
        // Name and handle are cleared together with the release, so Draw cannot fetch the texture
        // again through a handle this element has given up.
        name.clear();
        resource = 0;
    }
    texture.Release();
    return 1;
}

// Shows either a file by path (page 0 or below) or a rectangle of a texture page. The rectangle r
// holds left, top, right and bottom as fractions of the page and must not be null when page is
// positive; the path branch ignores it.
int32_t cUI_Texture::SetPicture(int32_t page, const char* path, const float* r)
{
    InvalidateSprite();
    if (page <= 0 && path != nullptr && path[0] != 0)
    {
        if (GetPage() != 0)
        {
            // The page bits must be cleared before SetTextureByName, because ReleaseTexture keeps
            // the texture while a page is set and Draw would go on showing it.
            textureFlags &= ~kPageMask;
            texture.Release();
            resource = 0;
            name.clear();
        }
        SetTextureByName(path);
        u0 = v0 = 0.0f;
        u1 = v1 = 1.0f;
        return 1;
    }
    if (page <= 0) return 1; // no picture, or a negative page without a path: nothing changes
    named.reset();
    cUI_ResourceManager* resources = Resources();
    cUI_NG_Res* pageRecord = resources != nullptr ? resources->GetTexturePage(page) : nullptr;
    texture = pageRecord != nullptr ? pageRecord->GetTexture() : Quarry_lib::qrTextureRef();
    // Only the low byte of the page number is stored, so page numbers have to stay within 1 to
    // 255; 256 would be stored as 0, which means no page.
    textureFlags = (textureFlags & ~kPageMask) | (static_cast<uint32_t>(page & 0xFF) << kPageShift);
    const auto pw = static_cast<float>(GetImageWidth(texture)), ph = static_cast<float>(GetImageHeight(texture));
    // The element takes the size of the cut-out in page pixels: from 0.25 to 0.75 on a page 256
    // wide gives a width of 128.
    SetWidth((r[2] - r[0]) * pw);
    SetHeight((r[3] - r[1]) * ph);
    u0 = r[0];
    v0 = r[1];
    u1 = r[2];
    v1 = r[3];
    return 1;
}

// Shows a sprite built elsewhere. Only the pointer is kept, so the sprite must outlive its use
// here. The colour and changed bits are cleared last so that the next Draw places the sprite
// without first recolouring it on their account.
void cUI_Texture::SetImage(cUI_Sprite* sprite_, float w, float h)
{
    InvalidateSprite();
    external = sprite_;
    SetWidth(w);
    SetHeight(h);
    textureFlags |= kExternalSprite;
    flags = (flags | kTransformDirty) & ~(kColourDirty | kChanged);
}

int32_t cUI_Texture::IsClubResourceStale(uint32_t handle) const
{
    if (!HasGame()) return 0;
    const WorldRead world;
    // While a step holds the world, what is shown stays: it is looked at again once the step is over.
    if (!world.Readable()) return 0;
    const cClub* club = UserClub();
    const cUI_ResourceManager* resources = Resources();
    if (resources == nullptr) return 0;
    const cUI_DynamicTextures& dynamic = resources->GetDynamicTextures();
    const RecordRef current = club != nullptr ? club->GetRef() : RecordRef();
    // Same club as the one the dynamic textures were made for, or no club both times: nothing can
    // be stale.
    if (current == dynamic.sources[cUI_DynamicTextures::kSourceClub]) return 0;
    // A talk may take the manager to another club: the pictures of the one he had stay until it is over.
    if (UserTalkRunning()) return 0;
    // Only pictures listed as depending on the club go stale. Zero entries are free slots and must
    // not match an element that has no handle.
    for (uint32_t dependent : dynamic.handles)
        if (dependent != 0 && dependent == handle) return 1;
    return 0;
}

int32_t cUI_Texture::Draw(int32_t pass)
{
    cUI_ResourceManager* resources = Resources();
    // A named texture carries its own handle, which takes precedence over the element's resource
    // for the club check.
    const uint32_t handleNow = named ? named->GetHandle() : resource;
    if (IsClubResourceStale(handleNow))
    {
        // All sources of the picture are dropped together, since any one left would bring the
        // former club's picture back in the lookup below.
        texture.Release();
        if (resources != nullptr && cUI_ResourceManager::IsValidHandle(resource)) resources->Release(resource);
        resource = 0;
        InvalidateSprite();
        named.reset();
    }
    // The lookup order is own texture, named texture, then resource handle. A texture found by
    // handle is stored in the element, so later draws skip the search.
    Quarry_lib::qrTextureRef shown = texture;
    if (!shown && named) shown = named->GetTexture();
    if (!shown)
    {
        if (!cUI_ResourceManager::IsValidHandle(resource)) return 1;
        cUI_NG_Res* record = resources != nullptr ? resources->GetResource(resource) : nullptr;
        if (record != nullptr) texture = shown = record->GetTexture();
    }
    // Pass -1 only makes sure the texture is fetched; nothing is built or queued.
    if (pass == -1) return 1;
    // Reached when the element has a valid handle but its texture is not there; the 0 tells this
    // apart from an element with no picture at all, which returns 1.
    if (!shown) return 0;
    if ((textureFlags & kExternalSprite) == 0)
    {
        if (flags & kChanged) InvalidateSprite();
        if (sprite.GetMesh() == nullptr)
        {
            cUI_Quad quad;
            // A sized picture uses its width and height fields. Otherwise the quad has the plain
            // pixel size of the image, without the scale that GetWorldWidth would multiply in.
            const bool sized = GetPage() != 0 || named;
            quad.width = sized ? GetWorldWidth() : static_cast<float>(GetImageWidth(shown));
            quad.height = sized ? GetWorldHeight() : static_cast<float>(GetImageHeight(shown));
            cUI_Colour c[4];
            GetEffectiveColours(c);
            quad.colours[0] = c[0];
            quad.colours[1] = c[1];
            // The last two corners change places because the quad orders them differently from
            // GetEffectiveColours; SetCornerColours further down takes them unswapped.
            quad.colours[2] = c[3];
            quad.colours[3] = c[2];
            quad.texture = shown;
            quad.u0 = u0;
            quad.v0 = v0;
            quad.u1 = u1;
            quad.v1 = v1;
            cUI_QuadBatch& batch = GetUIQuadBatch();
            batch.Reset();
            batch.Add(quad);
            batch.Flush(sprite);
            // The colours are already in the new mesh, so no recolouring is due, but a new mesh
            // still has to be placed.
            flags = (flags | kTransformDirty) & ~kColourDirty;
        }
    }
    // An element that inherits colour has to notice changes in its parent; marking it here lets
    // the recolouring below happen in this same draw.
    if ((flags & kInheritColour) && parent != nullptr &&
        (parent->IsColourChainDirty() != 0 || (parent->flags & kDataChanged) != 0))
        flags |= kColourDirty;
    cUI_Sprite& shownSprite = GetSprite();
    // Recolours the existing mesh in place instead of rebuilding it. Without a mesh the flag stays
    // set for a later draw.
    if ((flags & kColourDirty) && shownSprite.GetMesh() != nullptr)
    {
        cUI_CornerColours block;
        GetEffectiveColours(block.c);
        shownSprite.SetCornerColours(-1, block);
        flags &= ~kColourDirty;
    }
    if (flags & kTransformDirty) PlaceSpriteAtWorld(shownSprite, *this);
    PrepareSpriteShader(&shownSprite.matrix);
    shownSprite.Queue();
    flags &= ~kDrawnFlags;
    if (g_HubPopup != nullptr) popup.Close();
    return 1;
}

// Acts only on press value 0. An open popup receives the accept instead of the element. The flags
// are raised before Update so that it runs with them set, and Activate is skipped when the data
// link names a focus target.
int32_t cUI_Texture::OnAccept(int32_t press, const float* /*point*/)
{
    if (press != 0) return 1;
    cUI_Base::OnAccept(press, 0);
    if (popup) return popup.PassAccept(press, nullptr);
    flags |= kRefresh | kDataChanged;
    textureFlags |= kActivated;
    Update();
    if (dataLink.FocusTarget() != 0) return 1;
    return Activate();
}

// --- Background ------------------------------------------------------------------------------------------------

std::unique_ptr<cUI_Base> cUI_BG::Clone() const
{
    auto clone = std::make_unique<cUI_BG>();
    CopyFrom(*this, *clone);
    // CopyFrom does not copy tile handles; the clone loads its own, because each background
    // releases the handles it holds.
    if (!name.empty()) clone->LoadTextures();
    return clone;
}

int32_t cUI_BG::Reset()
{
    InvalidateSprite();
    ReleaseTextures();
    cUI_Base::Reset();
    // The same 640 by 512 area that BuildMesh lays its tiles over; Draw centres the mesh by these
    // numbers.
    width = 640;
    height = 512;
    variants = 1;
    prefix.clear();
    bgFlags = kClubBackground;
    chosen = 0;
    baseName.clear();
    loadedClub = RecordRef();
    return 0;
}

void cUI_BG::CopyFrom(const cUI_Base& source, cUI_Base& destination) const
{
    cUI_Base::CopyFrom(source, destination);
    const auto* s = dynamic_cast<const cUI_BG*>(&source);
    auto* d = dynamic_cast<cUI_BG*>(&destination);
    if (s == nullptr || d == nullptr || s == d) return;
    d->variants = s->variants;
    d->chosen = s->chosen;
    d->prefix = s->prefix;
    // The club bit, the tiles and the loaded club remain the destination's own. The chosen variant
    // is copied, so a copy shows the same pick as its source.
    d->bgFlags = (d->bgFlags & ~(kRandomVariant | kWhiteSet)) | (s->bgFlags & (kRandomVariant | kWhiteSet));
    d->baseName = s->baseName;
}

int32_t cUI_BG::LoadRecord(cUI_Scene* page, const ui_page::sElementRecord& record,
                           const ui_page::sBackgroundRecord& r)
{
    cUI_Base::LoadRecord(page, record);
    variants = r.variants;
    bgFlags = r.options & 7u;
    if (r.prefixId != 0 && page != nullptr) prefix = page->GetString(r.prefixId);
    if (r.baseNameId != 0 && page != nullptr) baseName = page->GetString(r.baseNameId);
    if (baseName.empty()) baseName = name;
    // A random pick among no variants would divide by zero.
    if ((bgFlags & kRandomVariant) && variants < 1)
    {
        Quarry_lib::qLog_Printf("Background %s: random variants but none to pick; refused\n", name.c_str());
        return 0;
    }
    LoadTextures();
    return 1;
}

// Builds a name from the prefix's file part up to its star; what follows the star is ignored, and
// no star means no name. With prefix NIGHT*.PNG, variant 2, colour Whi and tile 3 the result is
// NIGHT2_Whi3. The buffer must hold kNameSize bytes.
int32_t cUI_BG::BuildVariantName(int32_t tile, char* buffer) const
{
    buffer[0] = 0;
    const std::string part = FilePart(prefix);
    const size_t star = part.find('*');
    if (star == std::string::npos) return 0;
    const std::string head = part.substr(0, star);
    // White stands in when the white set is asked for, when there is no club, or when a step holds
    // the world.
    char colour[4] = "Whi";
    const WorldRead world;
    const cClub* club = world.Readable() ? UserClub() : nullptr;
    if (club != nullptr && (bgFlags & kWhiteSet) == 0) club->GetBackgroundColourCode(colour);
    colour[3] = 0;
    if (IsUnsafe(head.c_str()) || IsUnsafe(colour)) return 0;
    return Format(buffer, kNameSize, "%s%d_%s%d", head.c_str(), chosen, colour, tile) ? 1 : 0;
}

// Picks the first rule that applies: club tiles, a random variant, then the base name. The club
// rule also records in loadedClub whose tiles were named, which Draw compares against later. Tiles
// count from 1, and 0 is returned when no name can be made.
int32_t cUI_BG::BuildTileName(int32_t tile, char* buffer)
{
    if (tile < 1 || tile > kTiles || buffer == nullptr) return 0;
    buffer[0] = 0;
    if ((bgFlags & kClubBackground) && HasGame())
    {
        // Without a game the club background falls through to the variant and base-name rules.
        const WorldRead world;
        // Named while a step holds the world: the club is not known, so the next draw that can read it loads
        // the club's own tiles.
        if (!world.Readable()) loadedClub = RecordRef();
        if (const cClub* club = world.Readable() ? UserClub() : nullptr)
        {
            loadedClub = club->GetRef();
            // Club index 7 and tile 2 give TEXTURES\BG\BG7_2.PNG; without a readable club the
            // tiles of BG1 are used.
            return Format(buffer, kNameSize, "TEXTURES\\BG\\BG%d_%d.PNG", club->GetIndex(), tile) ? 1 : 0;
        }
        return Format(buffer, kNameSize, "TEXTURES\\BG\\BG1_%d.PNG", tile) ? 1 : 0;
    }
    if (bgFlags & kRandomVariant)
    {
        if (variants < 1) return 0;
        // Zero means not picked yet, so the added 1 keeps a pick from looking like none. The pick
        // is kept, so the tiles of one background come from the same variant.
        if (chosen == 0) chosen = static_cast<int32_t>(UIRandom(static_cast<uint32_t>(variants))) + 1;
        return BuildVariantName(tile, buffer);
    }
    // Base name MAIN1.PNG with tile 3 gives TEXTURES\BG\MAIN3: the base name refers to one
    // numbered tile, and its digit is swapped for the tile wanted.
    std::string stem = FilePart(baseName);
    const size_t dot = stem.find_last_of('.');
    // The extension goes with the character before it (MAIN1.PNG and MAIN1 both give MAIN).
    stem.resize(dot != std::string::npos ? (dot > 0 ? dot - 1 : 0) : (stem.empty() ? 0 : stem.size() - 1));
    if (IsUnsafe(stem.c_str())) return 0;
    return Format(buffer, kNameSize, "TEXTURES\\BG\\%s%d", stem.c_str(), tile) ? 1 : 0;
}

int32_t cUI_BG::LoadTextures()
{
    if ((bgFlags & kClubBackground) == 0 && baseName.empty()) return 0;
    cUI_ResourceManager* resources = Resources();
    if (resources == nullptr) return 0;
    char tileName[kNameSize];
    for (int32_t t = 1; t <= kTiles; ++t)
    {
        // The name is built before the old tile is released, so a tile whose name cannot be made
        // is kept. A failure ends the loop with the earlier tiles already replaced and kChanged
        // not raised here.
        if (BuildTileName(t, tileName) == 0) return 0;
        if (tiles[t - 1] != 0) resources->Release(tiles[t - 1]);
        tiles[t - 1] = 0;
        cUI_NG_Res* record = resources->Load(ui_page::kTypeBackground, tileName, 0);
        if (record == nullptr) return 0;
        tiles[t - 1] = record->handle;
    }
    flags |= kChanged;
    return 1;
}

void cUI_BG::ReleaseTextures()
{
    cUI_ResourceManager* resources = Resources();
    for (uint32_t& tile : tiles)
    {
        if (tile != 0 && resources != nullptr) resources->Release(tile);
        // Zeroing the handle makes a repeated call harmless and keeps a tile from being released
        // twice.
        tile = 0;
    }
}

void cUI_BG::BuildMesh()
{
    struct Tile
    {
        int32_t texture;
        float x, y, w, h, u0, v0, u1, v1;
    };
    // Five textures cover the area in six quads. Four fill 256 by 256 squares; the fifth holds two
    // strips side by side, its left half for the upper right edge and its right half for the lower
    // right, each 128 wide, and 512 + 128 reaches 640.
    static constexpr Tile kLayout[6] = {
        {1, 0, 0, 256, 256, 0, 0, 1, 1},       {2, 256, 0, 256, 256, 0, 0, 1, 1},
        {5, 512, 0, 128, 256, 0, 0, 0.5f, 1},  {3, 0, 256, 256, 256, 0, 0, 1, 1},
        {4, 256, 256, 256, 256, 0, 0, 1, 1},   {5, 512, 256, 128, 256, 0.5f, 0, 1, 1},
    };
    cUI_Colour c[4];
    GetEffectiveColours(c);
    cColourGradient gradient;
    // The gradient spans the whole background and each quad samples it at its own corners, so
    // neighbouring tiles meet with equal colours instead of repeating the gradient per tile.
    gradient.Set(0.0f, 0.0f, 640.0f, 512.0f, c[0].ToARGB(), c[1].ToARGB(), c[2].ToARGB(), c[3].ToARGB());
    cUI_ResourceManager* resources = Resources();
    cUI_QuadBatch& batch = GetUIQuadBatch();
    batch.Reset();
    for (const Tile& t : kLayout)
    {
        cUI_Quad quad = AnchoredQuad(t.x, t.y, t.w, t.h, t.u0, t.v0, t.u1, t.v1);
        uint32_t corners[4];
        gradient.FillQuadCorners(t.x, t.y, t.w, t.h, corners);
        for (int i = 0; i < 4; ++i)
            quad.colours[i] = cUI_Colour::FromARGB(corners[i]);
        cUI_NG_Res* record = resources != nullptr ? resources->GetResource(tiles[t.texture - 1]) : nullptr;
        if (record != nullptr) quad.texture = record->GetTexture();
        batch.Add(quad);
    }
    batch.Flush(sprite);
}

int32_t cUI_BG::Draw(int32_t pass)
{
    if (pass == -1) return 1;
    const WorldRead world;
    // While a step holds the world the tiles loaded stay; the club is looked at again once the step is over.
    if ((bgFlags & kClubBackground) && world.Readable())
    {
        const cClub* club = UserClub();
        const RecordRef current = club != nullptr ? club->GetRef() : RecordRef();
        // Two empty references are equal, so a game without a club does not reload on every draw.
        if (!(current == loadedClub))
        {
            InvalidateSprite();
            ReleaseTextures();
            if (club == nullptr)
            {
                loadedClub = RecordRef();
                for (cUI_Colour& corner : colours)
                    corner = {255, 0, 0, 0};
            }
            else
            {
                // Recorded before loading, so a load that fails is not tried again on each
                // following frame for the same club.
                loadedClub = current;
                for (cUI_Colour& corner : colours)
                    corner = g_UIColourWhite;
                // The dynamic textures are brought up to date before the tiles of the new club are
                // loaded.
                if (cUI_ResourceManager* resources = Resources()) resources->UpdateDynamicTextures();
                LoadTextures();
            }
        }
    }
    if (flags & kChanged) sprite.Reset();
    // A colour change rebuilds the whole mesh here, since each quad's corner colours come from the
    // gradient.
    if (sprite.GetMesh() == nullptr || (flags & kColourDirty))
    {
        BuildMesh();
        flags = (flags | kTransformDirty) & ~kColourDirty;
    }
    // The mesh starts at its top left corner while the element's position marks its centre, so it
    // is shifted by half its scaled size: -320 and -256 for 640 by 512 at scale 1.
    if (flags & kTransformDirty)
        PlaceSpriteAtWorld(sprite, *this, -static_cast<float>(width) * worldScale[0] * 0.5f,
                           -static_cast<float>(height) * worldScale[1] * 0.5f);
    PrepareSpriteShader(&sprite.matrix);
    sprite.Queue();
    flags &= ~kDrawnFlags;
    return 1;
}
