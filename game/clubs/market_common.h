#pragma once

// What the transfer and loan machines share: who runs a club, the press desks that carry the market's news,
// and the posting of a message that names an offer or loan entry as its subject. The time is the people's
// `GameMinutesNow` and the chairman a club's `ChairmanOf`.

#include "game/clubs/club.h"
#include "game/inbox/informer.h"
#include "game/world/game_core.h"
#include "game/world/record_ref.h"

#include <vector>

// The senders of the press items about transfers and loans.
inline constexpr RecordRef kNewsDesk(0, kKindGameNotice);
inline constexpr RecordRef kMarketDesk(1, kKindGameNotice);

inline bool IsHumanRun(const cClub* club)
{
    return club && club->IsHumanManaged();
}

inline bool IsHumanRun(const RecordRef& club)
{
    return IsHumanRun(club.GetClub());
}

// A message about the subject; a keyed one names the offer or entry (anything with a `GetKey`) as its
// subject, so ending its talks in the inbox finds the message and takes it away.
template <class Entry>
cMessage* PostFor(const Entry& entry, int32_t type, const RecordRef& about, const MessageArgs& args,
                  bool keyed)
{
    cMessage* message = Game().informer.Post(InformerPost{type, about, args, {}, -1});
    if (message && keyed) message->subject = entry.GetKey();
    return message;
}

// The walk of the markets' fixed slot lists: the first entry in use after `after` (from the first slot
// without one) that passes the test; none past the end or for an `after` that is not one of the slots.
template <class Entry, class Test>
Entry* FindInSlots(const std::vector<Entry>& slots, const Entry* after, Test test)
{
    size_t slot = 0;
    if (after)
    {
        const Entry* base = slots.data();
        if (after < base || after >= base + slots.size()) return nullptr;
        slot = static_cast<size_t>(after - base) + 1;
    }
    for (; slot < slots.size(); ++slot)
        if (slots[slot].InUse() && test(slots[slot])) return const_cast<Entry*>(&slots[slot]);
    return nullptr;
}

template <class Entry> int32_t CountInUse(const std::vector<Entry>& slots)
{
    int32_t count = 0;
    for (const Entry& entry : slots)
        count += entry.InUse() ? 1 : 0;
    return count;
}
