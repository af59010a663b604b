// Steps that change an element: its parent, picture, text and look, layer, visibility and list position.
#include "engine/core/core_string.h"
#include "ui/runtime/nds_id.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_picture.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_text.h"
#include "ui/widgets/ui_event_steps.h"

#include <cctype>

namespace
{
constexpr int32_t kTypeScrollBar = 94;

// Looks the handle up on the UI root's current page, not in the owner's scene as StepString does,
// and does so afresh on each call. Null when there is no page, so callers test the result before
// use.
cUI_Base* FindOnPage(uint32_t handle)
{
    cUI_Scene* page = GetEventPage();
    return page != nullptr ? page->FindObject(handle) : nullptr;
}

} // namespace

// Called from the LoadRecord methods below, so the string is fixed at load time. The step needs an
// owner with a scene by then, or it keeps an empty string.
std::string StepString(const cUI_Base* owner, uint16_t id)
{
    if (id == 0 || owner == nullptr || owner->scene == nullptr) return {};
    return owner->scene->GetString(id);
}

template <class D> void cUI_AniTargetOf<D>::RemapHandles(const cUidAllocator& ids)
{
    // A target that fails the validity test is left as it is. ShowTarget gives such a value its
    // own meaning: act on the owner.
    if (ui_page::IsValidHandle(target)) target = RemapHandle(target, ids);
}

// The body of RemapHandles exists only in this file, so each kind derived from cUI_AniTargetOf
// needs its instantiation here, or the program does not link.
template class cUI_AniTargetOf<cUI_Ani_Set_Parent>;
template class cUI_AniTargetOf<cUI_Ani_Set_Child>;
template class cUI_AniTargetOf<ANI_Activate>;
template class cUI_AniTargetOf<ANI_ActivatePos>;
template class cUI_AniTargetOf<cUI_Ani_Text_Set>;
template class cUI_AniTargetOf<cUI_Ani_Time_Stop>;
template class cUI_AniTargetOf<ANI_ExtSetTime>;
template class cUI_AniTargetOf<cUI_Ani_Log_Send>;

// --- parent and child ------------------------------------------------------------------------------------------

void cUI_Ani_Set_Parent::LoadRecord(const ui_page::cRecordReader& r)
{
    ReadStepTarget(r, target);
}

int32_t cUI_Ani_Set_Parent::Execute(float /*time*/, float /*dt*/)
{
    cUI_Base* owner = Owner();
    cUI_Base* to = FindOnPage(target);
    // An element cannot go under itself or its own subtree.
    if (owner == nullptr || to == nullptr || to == owner || to->HasAncestor(owner->handle)) return kStepCarryOn;
    owner->SetParent(to, nullptr, 0);
    JumpToEnd();
    return kStepCarryOn;
}

void cUI_Ani_Set_Child::LoadRecord(const ui_page::cRecordReader& r)
{
    ReadStepTarget(r, target);
    ReadStepVector(r, 4, position);
}

int32_t cUI_Ani_Set_Child::Execute(float /*time*/, float /*dt*/)
{
    cUI_Base* owner = Owner();
    cUI_Base* child = FindOnPage(target);
    // The reverse of the test in cUI_Ani_Set_Parent: here the owner becomes the parent, so it must
    // not already lie below the child, or the tree would close into a loop.
    if (owner == nullptr || child == nullptr || child == owner || owner->HasAncestor(child->handle))
        return kStepCarryOn;
    child->SetParent(owner, nullptr, 0);
    std::copy(std::begin(position), std::end(position), child->position);
    // The position was written straight into the field, so the transform is marked dirty by hand.
    child->flags |= cUI_Base::kTransformDirty;
    JumpToEnd();
    return kStepCarryOn;
}

// --- picture and text ------------------------------------------------------------------------------------------

cUI_Ani_Set_BMP::cUI_Ani_Set_BMP(const cUI_Ani_Set_BMP& other) : cUI_AniOf<cUI_Ani_Set_BMP>(other)
{
    // Clone goes through this constructor, so a cloned step holds the normalised name while a
    // freshly loaded one holds it as stored. An empty name becomes "not defined", which passes the
    // non-empty test in Execute.
    std::string name = other.picture.empty() ? "Not Defined" : other.picture;
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const char* const kBlanks = " \t\r\n";
    const size_t first = name.find_first_not_of(kBlanks);
    // A name of blanks only gives an empty string. For "  ab " the first kept index is 2 and the
    // last 3, so 2 characters are copied.
    picture = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(kBlanks) - first + 1);
}

void cUI_Ani_Set_BMP::LoadRecord(const ui_page::cRecordReader& r)
{
    uint16_t id;
    r.U16(0, id);
    picture = StepString(Owner(), id);
}

int32_t cUI_Ani_Set_BMP::Execute(float /*time*/, float /*dt*/)
{
    cUI_Base* owner = Owner();
    // The type test must come before the cast to cUI_Texture.
    if (owner == nullptr || owner->GetType() != ui_page::kTypeTexture) return kStepCarryOn;
    if (!picture.empty()) static_cast<cUI_Texture*>(owner)->SetTextureByName(picture.c_str());
    JumpToEnd();
    return kStepCarryOn;
}

void cUI_Ani_Set_Char::LoadRecord(const ui_page::cRecordReader& r)
{
    float speed;
    r.F32(0, speed);
    uint16_t id;
    r.U16(4, id);
    r.U8(6, font);
    uint8_t bits;
    r.U8(7, bits);
    text = StepString(Owner(), id);
    // Stored as hundredths: 0.2 becomes 20, the default look. Zero and negative speeds give 0, and
    // the mask keeps the number out of the mode bits.
    const uint32_t hundredths = speed > 0.0f ? static_cast<uint32_t>(speed * 100.0f) & kSpeedMask : 0;
    // Repacks the file's byte: bits 0-1 alignment, bit 2 upper case, bits 3-5 mode. With speed
    // 0.2, byte 0x0D (alignment 1, upper case, mode 1) gives 0xA4000014.
    look = hundredths | uint32_t{bits >> 3 & 7u} << kModeShift | uint32_t{bits & 3u} << kAlignShift |
           ((bits & 4) != 0 ? uint32_t{kUpperCase} : 0u);
}

int32_t cUI_Ani_Set_Char::Execute(float /*time*/, float /*dt*/)
{
    cUI_Base* owner = Owner();
    if (owner == nullptr) return kStepHold;
    if (owner->GetType() != ui_page::kTypeText) return kStepCarryOn;
    auto& t = static_cast<cUI_Text&>(*owner);
    const uint32_t align = look >> kAlignShift & 3u;
    // Compared before textFlags takes the new alignment, so kChanged is raised here only for a
    // real difference.
    if (static_cast<int32_t>(align) != t.GetAlignment()) t.flags |= cUI_Base::kChanged;
    t.textFlags = (t.textFlags & ~cUI_Text::kAlignMask) | align;
    t.SetFont(font);
    t.SetMode(static_cast<int32_t>(look >> kModeShift & 7u));
    t.tickerSpeed = static_cast<float>(look & kSpeedMask) / 100.0f;
    // An empty text changes only the look; the element keeps the text it shows.
    if (!text.empty())
    {
        std::string shown = text;
        if (look & kUpperCase)
        {
            MakeTextUpper(shown.data(), true);
            // The conversion works inside the buffer and cannot change the string's own length, so
            // the length is taken again from the terminator.
            shown.resize(std::char_traits<char>::length(shown.c_str()));
        }
        t.SetText(shown.c_str());
    }
    if (GetDuration() <= 1) JumpToEnd();
    return kStepCarryOn;
}

void cUI_Ani_Text_Set::LoadRecord(const ui_page::cRecordReader& r)
{
    ReadStepTarget(r, target);
    uint16_t id;
    r.U16(4, id);
    r.U8(6, keys);
    text = StepString(Owner(), id);
}

int32_t cUI_Ani_Text_Set::Execute(float /*time*/, float /*dt*/)
{
    // The type comes from the handle itself, and the cast to cUI_Text below relies on it.
    if (!IsEventPageRunning() || ui_page::HandleType(target) != ui_page::kTypeText) return kStepCarryOn;
    cUI_Base* found = FindOnPage(target);
    if (found == nullptr) return kStepCarryOn;
    auto& t = static_cast<cUI_Text&>(*found);
    // Clear wins over backspace, and either one over typing. Typed text is appended and cut to 8
    // characters: "1234567" plus "89" gives "12345678". An empty field takes the step's text
    // whole, without the cut.
    if (keys & kClear)
        t.SetText("");
    else if (keys & kBackspace)
    {
        if (!t.text.empty())
        {
            std::string shorter = t.text;
            shorter.pop_back();
            t.SetText(shorter.c_str());
        }
    }
    else if (!t.text.empty())
        t.SetText((t.text + text).substr(0, kLongestTyped).c_str());
    else
        t.SetText(text.c_str());
    JumpToEnd();
    return kStepCarryOn;
}

// --- layer, visibility, list position --------------------------------------------------------------------------

void cUI_Ani_Set_Layer::LoadRecord(const ui_page::cRecordReader& r)
{
    r.I8(0, layer);
}

int32_t cUI_Ani_Set_Layer::Execute(float /*time*/, float /*dt*/)
{
    if (cUI_Base* owner = Owner()) owner->SetLayer(layer);
    JumpToEnd();
    return kStepCarryOn;
}

namespace
{
// Activate's common part: shows or hides the target, or the owner when the handle is not valid. The element
// acted on, or null; result 3 when the target is the owner itself.
cUI_Base* ShowTarget(cUI_Base* owner, uint32_t target, int32_t shown, int32_t& result)
{
    result = kStepCarryOn;
    // Only an invalid handle falls back to the owner; a valid one that is not on the page gives
    // null and changes nothing.
    cUI_Base* e = ui_page::IsValidHandle(target) ? FindOnPage(target) : owner;
    if (e != nullptr)
    {
        // Only bit 0 counts: 2 hides, -1 shows.
        e->SetShown(shown & 1);
        // The stop needs a handle that names the owner; reaching the owner through the fallback
        // carries on.
        if (ui_page::IsValidHandle(target) && e == owner) result = kStepStop;
    }
    return e;
}

void ReadShown(const ui_page::cRecordReader& r, uint32_t& target, int32_t& shown)
{
    ReadStepTarget(r, target);
    int16_t value;
    r.I16(4, value);
    shown = value;
}
} // namespace

void ANI_Activate::LoadRecord(const ui_page::cRecordReader& r)
{
    ReadShown(r, target, shown);
}

int32_t ANI_Activate::Execute(float /*time*/, float /*dt*/)
{
    if (!IsEventPageRunning()) return kStepCarryOn;
    int32_t result;
    ShowTarget(Owner(), target, shown, result);
    JumpToEnd();
    return result;
}

void ANI_ActivatePos::LoadRecord(const ui_page::cRecordReader& r)
{
    ReadShown(r, target, shown);
    // The vector starts at 8; bytes 6 and 7 after the 16-bit shown value are not read.
    ReadStepVector(r, 8, position);
}

int32_t ANI_ActivatePos::Execute(float /*time*/, float /*dt*/)
{
    if (!IsEventPageRunning()) return kStepCarryOn;
    int32_t result;
    // The position goes to whichever element ShowTarget acted on, the owner included.
    if (cUI_Base* e = ShowTarget(Owner(), target, shown, result)) e->SetPositionVec(position, 1);
    JumpToEnd();
    return result;
}

void cUI_Ani_Index::LoadRecord(const ui_page::cRecordReader& r)
{
    int16_t value;
    r.I16(0, value);
    by = value;
    r.I16(2, value);
    repeat = value;
}

int32_t cUI_Ani_Index::Execute(float /*time*/, float /*dt*/)
{
    if (!IsEventPageRunning()) return kStepCarryOn;
    // Comes before the repeat branch, whose SetTime(0) must have the last word on the clock.
    JumpToEnd();
    cUI_Base* owner = Owner();
    if (owner == nullptr) return kStepCarryOn;
    constexpr uint32_t kDataRefresh = cUI_Base::kRefresh | cUI_Base::kDataChanged;
    bool wrapped = false;
    const int32_t type = owner->GetType();
    if (type == ui_page::kTypeSpreadSheet || type == ui_page::kTypeSelectionBox || type == kTypeScrollBar)
    {
        // The value field serves as the item count. With n = 5, by 1 from 4 reaches 5 and wraps to
        // 0; by -2 from 1 reaches -1 and wraps to 5 - 2 = 3. A by of 999 selects 0 and does not
        // count as a wrap.
        const int32_t n = owner->value, i = owner->selection;
        int32_t next;
        if (by == 999)
            next = 0;
        else if (by < 0)
        {
            next = i + by;
            if (next < 0) next = n + by, wrapped = true;
        }
        else
        {
            next = i + by;
            if (next >= n) next = 0, wrapped = true;
        }
        owner->SetSelection(next);
        owner->flags |= kDataRefresh;
    }
    // Repeating rewinds the timeline to frame 0 until a wrap ends it. Owners of other types never
    // wrap, so they rewind each time.
    if (repeat != 0 && !wrapped)
    {
        timeline->SetTime(0.0f);
        owner->flags |= kDataRefresh;
        return kStepCarryOn;
    }
    if (wrapped || GetDuration() <= 1) JumpToEnd();
    return kStepCarryOn;
}
