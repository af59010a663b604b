// The player's bookmarks: pages of the flow with the record each showed, kept on the human manager so that
// they are saved with him. Every operation works on the current human manager's list; without one there are
// no bookmarks.
#pragma once

#include "game/world/record_ref.h"

#include <cstddef>
#include <cstdint>

class cUI_Bookmarks
{
public:
    // The entry's index, or -1 for an identifier that names no flow node, or when the list is full.
    int32_t Add(uint32_t node, const RecordRef& record);
    int32_t Find(uint32_t node, const RecordRef& record) const;
    // 1 when that entry was there and the later ones moved down.
    int32_t Remove(uint32_t node, const RecordRef& record);
    // Every entry of the record goes. A person who leaves the game takes his own with him
    // (cUserManager::RemoveBookmarksOfRecord, called where he leaves).
    void RemoveReference(const RecordRef& record);
    // "<page title> : <record name>", or the page title alone; a single blank for an entry whose page is not loaded.
    void GetTitle(int32_t index, char* out, size_t size) const;
    // The flow's top page: 1 bookmarked (or refused by a full list), 0 unbookmarked (or no page), -1 when it may
    // not be bookmarked.
    int32_t ToggleCurrent();
    void Clear();
    int32_t GetCount() const;
};
