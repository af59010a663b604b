/*
 * Implements the element that the UI tree is built of: its reset, loading from a page record,
 * copying, searching and moving between parents. Each element owns its children through unique
 * pointers and points back to its parent with a plain pointer, while parentHandle names the same
 * parent by handle. Top-level elements are owned by the scene's list instead, so a move takes the
 * owning pointer out of one list and puts it in another, then tells the scene that the tree
 * changed. Ids, shared resources and the current scene come from g_UIRoot, which may be null.
 */
#include "ui/runtime/ui_base.h"

#include "ui/widgets/uip_tree.h"
#include "engine/core/uid_allocator.h"
#include "ui/runtime/ui_function_registry.h"
#include "ui/runtime/ui_hash.h"
#include "ui/runtime/ui_menu.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_shader.h"
#include "ui/runtime/ui_system.h"
#include "ui/runtime/ui_whole.h"

#include <algorithm>

using ui_page::sElementRecord;

cUidAllocator* GetUIIdAllocator()
{
    return g_UIRoot != nullptr ? &g_UIRoot->ids : nullptr;
}

namespace
{
cUI_Scene* PageOr(cUI_Scene* page)
{
    return page != nullptr ? page : g_UIRoot != nullptr ? g_UIRoot->GetCurrentScene() : nullptr;
}

// Takes the element out of the list that holds it; null when it is not there.
std::unique_ptr<cUI_Base> Unlink(cUI_ElementList& list, const cUI_Base* element)
{
    // The element is matched by address, and its owning pointer is moved out before the erase, so
    // the erase destroys only an empty pointer.
    auto at = std::find_if(list.begin(), list.end(), [element](const auto& e) { return e.get() == element; });
    if (at == list.end()) return nullptr;
    std::unique_ptr<cUI_Base> taken = std::move(*at);
    list.erase(at);
    return taken;
}

// The bool parameter turns any nonzero mask result into true, so a bit of the file's flag word can
// be passed in directly and land on a different bit here.
void SetBit(uint32_t& word, uint32_t bit, bool on)
{
    word = on ? word | bit : word & ~bit;
}
} // namespace

cUI_Base::cUI_Base()
{
    Quarry_lib::qmMatrix44_Identity(matrix);
    renderState = ui_page::kDefaultRenderState;
    cUI_Base::Reset();
}

cUI_Base::~cUI_Base()
{
    // The dispatch's focused element must never outlive the element (a page reset deletes its elements).
    if (g_FocusedElement == this) g_FocusedElement = nullptr;
    // The hub popup gives the focus back to the element it took it from, unless that one is gone.
    if (g_HubSavedFocus == this) g_HubSavedFocus = nullptr;
    // Gives back the element's id and its use of the resource, and destroys the children, whose
    // own destructors do the same for theirs.
    cUI_Base::Reset();
}

int32_t cUI_Base::Reset()
{
    // The id has to be released before the handle is zeroed below, and likewise the resource
    // before its number is cleared; afterwards nothing would tell which to give back.
    if (cUidAllocator* ids = GetUIIdAllocator(); ids != nullptr && ui_page::IsValidHandle(handle))
        ids->Release(ui_page::HandleId(handle));
    sprite.Reset();
    if (resource != 0 && g_UIRoot != nullptr) g_UIRoot->resources.Release(resource);
    resource = 0;
    name.clear();
    scriptFunction.clear();
    scriptCalls = 0;
    std::fill(std::begin(position), std::end(position), 0.0f);
    std::fill(std::begin(scale), std::end(scale), 1.0f);
    Quarry_lib::qmMatrix44_Identity(matrix);
    std::fill(std::begin(rotation), std::end(rotation), 0.0f);
    width = height = 0;
    handle = 0;
    parent = nullptr;
    children.clear();
    nameHash = 0;
    // The event system is emptied but stays allocated, so LoadRecord creates one only for an
    // element that has none yet.
    if (events)
    {
        events->Clear();
        events->owner = this;
    }
    flags = kDefaultFlags;
    flags2 = 0;
    tabOrder = -1;
    group = -1;
    renderState = ui_page::kDefaultRenderState;
    for (cUI_Colour& c : colours)
        c = {255, 255, 255, 255};
    parentHandle = 0;
    value = selection = 0;
    dataLink.Reset();
    dataHandle = RecordRef();
    formatKind = 0;
    std::fill(std::begin(worldScale), std::end(worldScale), 1.0f);
    std::fill(std::begin(worldPosition), std::end(worldPosition), 1.0f);
    std::fill(std::begin(worldRotation), std::end(worldRotation), 0.0f);
    return 0;
}

int32_t cUI_Base::LoadRecord(cUI_Scene* page, const sElementRecord& r)
{
    // The qualified call resets the base part only, even on a derived element. It comes first
    // because it releases the id of the old handle, which the next lines replace.
    cUI_Base::Reset();
    dataLink.LoadRecord(r.link);
    handle = ui_page::HandleFromFile(r.handle);
    if (cUidAllocator* ids = GetUIIdAllocator()) ids->MarkUsed(ui_page::HandleId(handle));
    parentHandle = ui_page::HandleFromFile(r.parent);
    formatKind = r.formatKind;
    std::copy(std::begin(r.position), std::end(r.position), position);
    std::copy(std::begin(r.scale), std::end(r.scale), scale);
    std::copy(std::begin(r.rotation), std::end(r.rotation), rotation);
    width = static_cast<int16_t>(r.width);
    height = static_cast<int16_t>(r.height);
    // Colour i takes the bytes 4i to 4i+3 of the record, so colour 2 is read from bytes 8 to 11.
    for (int i = 0; i < 4; ++i)
        colours[i] = {r.colours[4 * i], r.colours[4 * i + 1], r.colours[4 * i + 2], r.colours[4 * i + 3]};
    renderState = r.renderState;
    tabOrder = r.tabOrder;
    group = r.group;
    nameHash = r.nameHash;

    const uint32_t f = r.flags;
    SetBit(flags2, kColourFromData, f & sElementRecord::kColourFromData);
    SetBit(flags2, kRefreshWhenHidden, f & sElementRecord::kRefreshWhenHidden);
    SetBit(flags2, kTypeBit, f & sElementRecord::kTypeBit2);
    SetBit(flags, kFocusable, f & sElementRecord::kFocusable);
    SetBit(flags, kFocusWhenEmpty, f & sElementRecord::kFocusWhenEmpty);
    SetBit(flags2, kPassFocusRecord, f & sElementRecord::kPassFocusRecord);
    SetBit(flags2, kClipsChildren, f & sElementRecord::kClipsChildren);
    flags = (flags & ~kAlignMask) | (f & 15u) << kAlignShift;
    // A record that leaves the layer at 0 is put on layer 5; any other value is taken as it is.
    const uint32_t layer = (f & sElementRecord::kLayerMask) >> sElementRecord::kLayerShift;
    SetLayer(static_cast<int32_t>(layer == 0 ? 5 : layer));
    SetBit(flags, kPointer, f & sElementRecord::kPointer);

    const char* const kNone = "Not Localised";
    // Id 0 means no text and gives an empty string; an id that cannot be looked up because there
    // is no page gives the placeholder.
    name = r.nameId != 0 ? (page != nullptr ? page->GetString(r.nameId) : kNone) : "";
    scriptFunction = r.scriptId != 0 ? (page != nullptr ? page->GetString(r.scriptId) : kNone) : "";

    // These two lines need the pointer bit from the record to be set already, since SetBit would
    // overwrite their result. A focusable element always gets the bit, but a menu loses it even
    // when focusable, so the menu test comes last.
    if (flags & kFocusable) flags |= kPointer;
    if (GetType() == ui_page::kTypeMenu) flags &= ~kPointer;
    SetBit(flags, kClipToAncestors, f & sElementRecord::kClipToAncestors);
    SetBit(flags, kRelativePosition, f & sElementRecord::kRelativePosition);
    SetBit(flags, kRelativeRotation, f & sElementRecord::kRelativeRotation);
    SetBit(flags, kRelativeScale, f & sElementRecord::kRelativeScale);
    SetBit(flags, kInheritColour, f & sElementRecord::kInheritColour);
    flags &= ~kBit17;
    // The shift binds tighter than the mask: the record's four type bits are brought down to 0..15
    // first and then moved to their place in flags.
    flags = (flags & ~kTypeBitsMask) | (f >> sElementRecord::kTypeBitsShift & 15u) << kTypeBitsShift;
    if (r.eventCount > 0 && !events)
    {
        events = std::make_unique<cUI_Event_Sys>();
        events->owner = this;
    }
    return 1;
}

// The destination must be new or freshly reset, as Assign sees to: its old handle and resource are
// overwritten without being released, and the cloned children are added to those it already has.
void cUI_Base::CopyFrom(const cUI_Base& s, cUI_Base& d) const
{
    if (&s == &d) return;
    cUidAllocator* ids = GetUIIdAllocator();
    // The copy keeps the type part of the source's handle but gets an id of its own, so both can
    // stand in one tree; without an allocator the id is 0.
    d.handle = ui_page::MakeHandle(ui_page::HandleType(s.handle), ids != nullptr ? ids->Allocate() : 0);
    d.parent = nullptr;
    std::copy(std::begin(s.scale), std::end(s.scale), d.scale);
    // The local rotation, not the world one: a copy put under a turned parent like its source's would turn twice.
    std::copy(std::begin(s.rotation), std::end(s.rotation), d.rotation);
    d.matrix = s.matrix;
    d.SetWidth(s.width);
    d.SetHeight(s.height);
    d.resource = s.resource;
    // The copy shares the source's resource and counts as one more user, which balances the
    // Release in its own Reset.
    if (d.resource != 0 && g_UIRoot != nullptr)
        if (cUI_NG_Res* record = g_UIRoot->resources.GetResource(d.resource)) record->AddUser();
    if (!s.name.empty()) d.name = s.name;
    d.SetLayer(s.GetLayer());
    d.scene = s.scene;
    d.events.reset();
    if (s.events)
    {
        d.events = std::make_unique<cUI_Event_Sys>();
        d.events->owner = &d;
        d.events->Assign(*s.events);
        d.events->SetOwnerElement(&d);
    }
    constexpr uint32_t kCopied = kRelativePosition | kRelativeRotation | kRelativeScale | kInheritColour |
                                 kClipToAncestors | kPointer | kAlignMask | 0x7Eu << 16 | kFocusable |
                                 kFocusWhenEmpty; // 17-22 are 0x7E << 16
    // Only the bits in the mask come from the source; the others keep the destination's values.
    // The same holds for flags2.
    d.flags = (d.flags & ~kCopied) | (s.flags & kCopied);
    constexpr uint32_t kCopied2 = kColourFromData | kRefreshWhenHidden | kTypeBit | kPassFocusRecord | kClipsChildren;
    d.flags2 = (d.flags2 & ~kCopied2) | (s.flags2 & kCopied2);
    d.SetParentHandle(s.parentHandle);
    std::copy(std::begin(s.position), std::end(s.position), d.position);
    d.renderState = s.renderState;
    d.SetTabOrder(s.tabOrder);
    d.value = s.value;
    std::copy(std::begin(s.colours), std::end(s.colours), d.colours);
    d.group = s.group;
    for (const std::unique_ptr<cUI_Base>& child : s.children)
    {
        std::unique_ptr<cUI_Base> clone = child->Clone();
        if (!clone) continue;
        // CopyFrom carries over the parent handle of its source, which names the original parent,
        // so each clone is pointed at d and its new handle here. A child whose Clone answers null
        // is left out.
        clone->parent = &d;
        clone->SetParentHandle(d.handle);
        d.children.push_back(std::move(clone));
    }
    d.dataLink.Assign(s.dataLink);
}

cUI_Base& cUI_Base::Assign(const cUI_Base& other)
{
    // Without this test, Reset would wipe the very element that is about to be copied.
    if (&other == this) return *this;
    Reset();
    CopyFrom(other, *this);
    return *this;
}

void cUI_Base::SetShown(int32_t shown)
{
    SetBit(flags, kShown, shown != 0);
    flags |= kTransformDirty;
}

void cUI_Base::SetLayer(int32_t layer)
{
    // The layer is held in five bits, 0 to 31, and higher bits are dropped: 37 is stored as 5.
    flags = (flags & ~kLayerMask) | (static_cast<uint32_t>(layer) & 31u) << kLayerShift;
}

namespace
{
// A size held in 16 bits: what a page's floats make of it may lie past them, or be no number at all.
int16_t ToSize(float value)
{
    // Clamping keeps a large size at the limit instead of letting it wrap: 40000 is held as 32767,
    // not as -25536.
    return static_cast<int16_t>(std::clamp(ui_page::ToWhole(value), int32_t{INT16_MIN}, int32_t{INT16_MAX}));
}
} // namespace

void cUI_Base::SetWidth(float w)
{
    // The new size is compared before it is cut to a whole number, so setting 10.5 twice raises
    // kChanged both times.
    if (w != width) flags |= kChanged;
    width = ToSize(w);
}

void cUI_Base::SetHeight(float h)
{
    if (h != height) flags |= kChanged;
    height = ToSize(h);
}

// --- tree ------------------------------------------------------------------------------------------------------

int32_t cUI_Base::HasAncestor(uint32_t h) const
{
    for (const cUI_Base* a = parent; a != nullptr; a = a->parent)
        if (a->handle == h) return 1;
    return 0;
}

int32_t cUI_Base::IsInside(uint32_t h) const
{
    // The element's own handle does not count, only those of the elements above it, as in
    // HasAncestor.
    if (parent == nullptr) return 0;
    return parent->handle == h ? 1 : parent->HasAncestor(h);
}

namespace
{
template <class Test> cUI_Base* Search(const cUI_Base& from, const Test& test, cUI_Base** owner)
{
    // The walk is depth first, each child before its own subtree, and the first match wins when
    // several fit. The starting element itself is not tested, and owner is written only on a
    // match, with the element whose list holds it.
    for (const std::unique_ptr<cUI_Base>& child : from.children)
    {
        if (test(*child))
        {
            if (owner != nullptr) *owner = const_cast<cUI_Base*>(&from);
            return child.get();
        }
        if (cUI_Base* found = Search(*child, test, owner)) return found;
    }
    return nullptr;
}
} // namespace

cUI_Base* cUI_Base::FindChild(uint32_t h, cUI_Base** owner) const
{
    // Refused up front, so an invalid handle cannot match an element that holds the same invalid
    // value.
    if (!ui_page::IsValidHandle(h)) return nullptr;
    return Search(*this, [h](const cUI_Base& e) { return e.handle == h; }, owner);
}

cUI_Base* cUI_Base::FindChildByName(const char* text) const
{
    // Only the hashes are compared, never the texts, so the result depends on the nameHash that
    // the page record supplied.
    const uint32_t hash = HashName(text);
    return Search(*this, [hash](const cUI_Base& e) { return e.nameHash == hash; }, nullptr);
}

cUI_Base* cUI_Base::FindChildByTabOrder(int16_t order) const
{
    return Search(*this, [order](const cUI_Base& e) { return e.tabOrder == order; }, nullptr);
}

cUI_Base* cUI_Base::FindDirectChild(uint32_t h) const
{
    for (const std::unique_ptr<cUI_Base>& child : children)
        if (child->handle == h) return child.get();
    return nullptr;
}

cUI_Base* cUI_Base::AddChild(std::unique_ptr<cUI_Base> element)
{
    // The element was handed over by value, so a refused one is destroyed when this returns null.
    if (!element || !ui_page::IsValidHandle(element->handle)) return nullptr;
    element->parent = this;
    element->SetParentHandle(handle);
    children.push_back(std::move(element));
    if (scene != nullptr) scene->TreeChanged();
    return children.back().get();
}

cUI_Base* cUI_Base::AddChild(cUI_Base* element, cUI_Scene* page)
{
    if (element == nullptr || !ui_page::IsValidHandle(element->handle)) return nullptr;
    std::unique_ptr<cUI_Base> taken;
    // Ownership has to be taken from the present holder first: the parent's list, or the page's
    // top-level list for an element without a parent. If neither gives it up, the answer is null
    // and nothing is added.
    if (element->parent != nullptr)
        taken = element->parent->DetachChild(element->handle);
    else if (cUI_Scene* holder = PageOr(page))
        if ((taken = Unlink(holder->elements, element))) holder->TreeChanged();
    return taken ? AddChild(std::move(taken)) : nullptr;
}

std::unique_ptr<cUI_Base> cUI_Base::DetachChild(uint32_t h)
{
    cUI_Base* owner = nullptr;
    // The search covers the whole subtree, so the list to unlink from is that of the owner found,
    // which need not be this element. The caller then owns the detached element with its subtree;
    // parentHandle keeps its old value until AddChild or SetParent replaces it.
    cUI_Base* found = FindChild(h, &owner);
    if (found == nullptr) return nullptr;
    std::unique_ptr<cUI_Base> taken = Unlink(owner->children, found);
    taken->parent = nullptr;
    if (scene != nullptr) scene->TreeChanged();
    return taken;
}

int32_t cUI_Base::DeleteChild(uint32_t h)
{
    // The detached pointer is a temporary, so the element and its subtree are destroyed at the end
    // of this statement.
    return DetachChild(h) ? 1 : 0;
}

void cUI_Base::SetParent(cUI_Base* newParent, cUI_Scene* page, int32_t keepLocal)
{
    if (newParent == parent) return;
    cUI_Scene* holder = PageOr(page);
    std::unique_ptr<cUI_Base> self;
    if (parent != nullptr)
    {
        // Folds the old parent's scale and position into the relative values: a scale of 0.5 under
        // a parent at 2 becomes 1. These results last only when keepLocal is nonzero; otherwise
        // the world values replace them below.
        if (flags & kRelativeScale)
            for (int i = 0; i < 3; ++i)
                scale[i] *= parent->worldScale[i];
        if (flags & kRelativePosition)
            for (int i = 0; i < 3; ++i)
                position[i] += parent->worldPosition[i];
        // From here the local pointer owns this element, and it must reach another list before the
        // function ends, or the element would be destroyed with it.
        self = Unlink(parent->children, this);
    }
    else if (holder != nullptr)
        self = Unlink(holder->elements, this);
    if (!self) return; // held by no list: nothing to move
    if (newParent != nullptr)
    {
        parent = newParent;
        parentHandle = newParent->handle;
        newParent->children.push_back(std::move(self));
        if (keepLocal == 0)
            for (int i = 0; i < 3; ++i)
            {
                // Works the local values back from the world ones so that the element stays in
                // place: world x 100 under a parent at 40 with scale 2 gives 30, and world scale 3
                // gives 1.5.
                if (flags & kRelativePosition)
                    position[i] = (worldPosition[i] - newParent->worldPosition[i]) / newParent->worldScale[i];
                if (flags & kRelativeScale) scale[i] = worldScale[i] / newParent->worldScale[i];
            }
    }
    else
    {
        parentHandle = 0;
        parent = nullptr;
        // At the top level there is no parent to be relative to, so the world position and scale
        // are taken over as they are.
        if (keepLocal == 0)
        {
            std::copy(std::begin(worldPosition), std::end(worldPosition), position);
            std::copy(std::begin(worldScale), std::end(worldScale), scale);
        }
        if (holder != nullptr) holder->elements.push_back(std::move(self));
    }
    flags |= kTransformDirty;
    if (holder != nullptr) holder->TreeChanged();
}

void cUI_Base::HideSubtree()
{
    // The element's own kVisible bit stays; only those of its descendants are cleared.
    for (const std::unique_ptr<cUI_Base>& child : children)
    {
        child->flags &= ~kVisible;
        child->HideSubtree();
    }
}

void cUI_Base::TickEvents(float time, float step, bool first, int32_t pageState)
{
    if (events) events->Update(time, step, first);
    // The hidden test is made on the children, not on this element, so the caller answers for the
    // element it starts with. A hidden child stops the ticking of its whole subtree.
    for (size_t i = 0; i < children.size(); ++i) // a step may re-parent: index, and read the list afresh
        if (children[i]->IsShown() && children[i]->IsVisible()) children[i]->TickEvents(time, step, first, pageState);
}

namespace
{
// The inner search answers the best so far, so a subtree holding any candidate ends the walk (as designed).
cUI_Base* DefaultFocusIn(const cUI_ElementList& list, cUI_Base*& best, size_t first = 0)
{
    for (size_t i = first; i < list.size(); ++i)
    {
        const std::unique_ptr<cUI_Base>& c = list[i];
        if (!c->IsShown() || !c->IsVisible()) continue;
        // This tab order wins at once, whatever was found before, and without the element having
        // to be focusable.
        if (c->tabOrder == cUI_Base::kDefaultFocusTabOrder)
        {
            best = c.get();
            return best;
        }
        // The comparison is strict, so among equal tab orders the earliest in the walk stays: of
        // 3, 7 and 7 the first 7 is kept.
        if (c->IsFocusable() && (best == nullptr || c->tabOrder > best->tabOrder)) best = c.get();
        if (!c->children.empty())
            if (cUI_Base* found = DefaultFocusIn(c->children, best)) return found;
    }
    return best;
}
} // namespace

cUI_Base* cUI_Base::FindDefaultFocus(cUI_Base* best) const
{
    // best is this function's own copy of the pointer, so the search may change it without
    // touching the caller's; it is also the answer when no better candidate turns up.
    return DefaultFocusIn(children, best);
}

cUI_Base* cUI_Base::FindDefaultFocusFrom(const cUI_ElementList& list, size_t first, cUI_Base* best)
{
    return DefaultFocusIn(list, best, first);
}

cUI_Base* cUI_Base::GetOwningMenu(int32_t requireTabOrder) const
{
    if (parent == nullptr) return nullptr;
    // The tab order is demanded of the direct parent only. The search further up passes 0, so a
    // menu there is accepted even with tab order -1.
    if (parent->GetType() == ui_page::kTypeMenu && (requireTabOrder == 0 || parent->tabOrder != -1)) return parent;
    return parent->GetOwningMenu(0);
}

int32_t AddUniqueString(const std::string& text, std::vector<std::string>& list)
{
    if (text.empty() || std::find(list.begin(), list.end(), text) != list.end()) return 0;
    list.push_back(text);
    return 1;
}

void cUI_Base::RemapIds(const cUidAllocator& ids)
{
    // Every handle the element keeps is translated with the same table, so its links still agree
    // afterwards. Children are not visited; each needs a call of its own.
    handle = RemapHandle(handle, ids);
    parentHandle = RemapHandle(parentHandle, ids);
    dataLink.RemapIds(ids);
    if (events) events->RemapHandles(ids);
}

void cUI_Base::ReplaceHandle(uint32_t from, uint32_t to)
{
    // Only references to the old handle are changed; the element's own handle stays even if it
    // equals from.
    if (parentHandle == from) SetParentHandle(to);
    dataLink.ReplaceHandle(from, to);
    if (events) events->ReplaceHandle(from, to);
}

void cUI_Base::MarkTreeForRefresh(int32_t refresh, int32_t changed)
{
    if (refresh != 0) flags |= kRefresh;
    if (changed != 0) flags |= kChanged;
    // The cast relies on GetType telling the truth about the object. A menu's show-if is evaluated
    // before its children are marked, and whether or not either argument is set.
    if (GetType() == ui_page::kTypeMenu) static_cast<cUI_Menu*>(this)->EvaluateShowIf();
    for (size_t i = 0; i < children.size(); ++i) // a show-if may not change the child list, but index anyway
        children[i]->MarkTreeForRefresh(refresh, changed);
}
