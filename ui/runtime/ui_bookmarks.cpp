/*
 * Edits, searches and names the bookmark list that belongs to the current user manager. Nothing is
 * stored in the class: each operation calls UserList for a fresh view whose entries point into the
 * manager's own array, while its count is a copy. A change therefore has to write the count back
 * through SetBookmarkCount. An entry is identified by node and record together, so one page can be
 * listed once for each record it showed.
 */
#include "ui/runtime/ui_bookmarks.h"

#include "game/people/user_manager.h"
#include "ui/runtime/flow_system.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int32_t kMaxBookmarks = cUserManager::kBookmarkCount;

// The user's list with its count held to the list's size, so a hostile save cannot reach past it.
struct sList
{
    FlowBookmark* entries = nullptr;
    int32_t count = 0;
    cUserManager* owner = nullptr;
};

sList UserList()
{
    sList list;
    list.owner = GetCurrentUserManager();
    // Without a manager the count stays 0, so loops over the list do not run and the null entries
    // pointer is not touched.
    if (list.owner == nullptr) return list;
    list.entries = list.owner->GetBookmarks();
    list.count = static_cast<int32_t>(std::min<uint32_t>(list.owner->GetBookmarkCount(), kMaxBookmarks));
    return list;
}

bool Same(const FlowBookmark& entry, uint32_t node, const RecordRef& record)
{
    return entry.node == node && entry.ref == record;
}

void RemoveAt(sList& list, int32_t index)
{
    // Copying forwards is valid for this overlap because the target lies before the source.
    // Removing index 1 of five moves entries 2 to 4 down, resets entry 4 and stores a count of 4.
    std::copy(list.entries + index + 1, list.entries + list.count, list.entries + index);
    list.entries[--list.count] = FlowBookmark();
    list.owner->SetBookmarkCount(static_cast<uint32_t>(list.count));
}

// Leading and trailing blanks of a title go, as the core's text clean-up does.
void Trim(char* text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t start = 0;
    size_t length = std::strlen(text);
    while (start < length && blank(text[start]))
        ++start;
    while (length > start && blank(text[length - 1]))
        --length;
    // The ranges can overlap, which memmove allows and memcpy does not.
    std::memmove(text, text + start, length - start);
    text[length - start] = '\0';
}
} // namespace

int32_t cUI_Bookmarks::Add(uint32_t node, const RecordRef& record)
{
    // The top byte is the kind and the low 24 bits the number: 0x02000005 passes, while 0x07000001
    // and 0x02000000 are refused. Duplicates are not looked for; ToggleCurrent tries Remove first.
    const uint32_t kind = node >> 24;
    if (kind < 1 || kind > 6 || (node & 0xFFFFFFu) == 0) return -1;
    sList list = UserList();
    if (list.owner == nullptr || list.count >= kMaxBookmarks) return -1;
    list.entries[list.count] = {node, record};
    list.owner->SetBookmarkCount(static_cast<uint32_t>(list.count + 1));
    // The local count was not raised, so it is the index of the new entry.
    return list.count;
}

int32_t cUI_Bookmarks::Find(uint32_t node, const RecordRef& record) const
{
    const sList list = UserList();
    for (int32_t i = 0; i < list.count; ++i)
        if (Same(list.entries[i], node, record)) return i;
    return -1;
}

int32_t cUI_Bookmarks::Remove(uint32_t node, const RecordRef& record)
{
    sList list = UserList();
    // Find builds its own view, but of the same manager's list, so the index fits this one.
    // Without a manager it is -1, which keeps RemoveAt from a null owner.
    const int32_t index = Find(node, record);
    if (index < 0) return 0;
    RemoveAt(list, index);
    return 1;
}

void cUI_Bookmarks::RemoveReference(const RecordRef& record)
{
    if (cUserManager* user = GetCurrentUserManager()) user->RemoveBookmarksOfRecord(record);
}

void cUI_Bookmarks::GetTitle(int32_t index, char* out, size_t size) const
{
    if (out == nullptr || size == 0) return;
    std::snprintf(out, size, " ");
    const sList list = UserList();
    if (index >= 0 && index < list.count && g_FlowSystem != nullptr)
    {
        const FlowBookmark& entry = list.entries[index];
        const cFR_Node* node = g_FlowSystem->FindNode(entry.node);
        if (node != nullptr && node->IsMenu())
        {
            const char* title = static_cast<const cFR_Menu*>(node)->GetTitle();
            // The record's name is added only for a set reference that is not of the user kind.
            if (entry.ref.index != 0 && entry.ref.kind != 0 && entry.ref.kind != kKindUser)
            {
                char name[128] = {};
                entry.ref.GetName(name, sizeof(name));
                std::snprintf(out, size, "%s : %s", title, name);
            }
            else
                std::snprintf(out, size, "%s", title);
            Trim(out);
        }
    }
    // An entry whose page is not loaded keeps the blank it started with (the popup's caption for it).
}

int32_t cUI_Bookmarks::ToggleCurrent()
{
    const cFR_Menu* top = g_FlowSystem != nullptr ? g_FlowSystem->runner.FindTopActivePage() : nullptr;
    if (top == nullptr) return 0;
    // This test comes before Remove, so a page without the bit is left alone even if it is listed.
    if ((top->menuBits & cFR_Menu::kBookmark) == 0) return -1;
    if (Remove(top->GetId(), top->dataHandle) != 0) return 0;
    // A full list takes nothing, yet the answer is "added": the view tells the player the list is full.
    Add(top->GetId(), top->dataHandle);
    return 1;
}

void cUI_Bookmarks::Clear()
{
    sList list = UserList();
    if (list.owner == nullptr) return;
    std::fill(list.entries, list.entries + kMaxBookmarks, FlowBookmark());
    list.owner->SetBookmarkCount(0);
}

int32_t cUI_Bookmarks::GetCount() const
{
    return UserList().count;
}
