/*
 * Gives the conversation functions their null-tolerant lookups, their repeatable draws and the
 * byte access to their forms. Lookups start from the conversation or the informer and return null
 * or an empty reference when a link is absent, so callers test one result. Draws turn a record
 * reference into a seed, mix in the game's seed and take a single generator step, keeping no state
 * between calls.
 */
#include "game/inbox/conv_common.h"

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"

namespace conv
{
cUserManager* User(const cConversation& conversation)
{
    return g_GameCore ? conversation.GetUser() : nullptr;
}

cClub* UserClub(const cConversation& conversation)
{
    const cUserManager* user = User(conversation);
    return user ? user->GetClubRef().ClubOf() : nullptr;
}

RecordRef UserClubKey(const cConversation& conversation)
{
    const cClub* club = UserClub(conversation);
    return club ? club->GetRef() : RecordRef();
}

cMessage* SelectedMessage()
{
    if (!g_GameCore) return nullptr;
    // Slot 0 or below means no message is selected.
    const int32_t slot = g_GameCore->informer.currentMessage;
    return slot > 0 ? g_GameCore->informer.GetMessage(slot) : nullptr;
}

RecordRef SecondSubject()
{
    const cMessage* message = SelectedMessage();
    return message ? message->subject : RecordRef();
}

cClub* SubjectClub(const cConversation& conversation)
{
    const RecordRef subject = conversation.GetSubject();
    if (!g_GameCore || subject.index == 0) return nullptr;
    // Only the index is used, so a club key and its board's key find the same club; the caller
    // must know that the subject is one of these.
    return g_GameCore->clubs.Get(subject.index);
}

uint32_t SeededDraw(uint32_t seed)
{
    seed &= 0x7FFFFFFFu;
    // Zero and 2^31 - 1 are both 0 to the generator's modulus and would never leave it.
    if (seed == 0 || seed == 0x7FFFFFFFu) seed = 1;
    return ParkMillerStep(seed);
}

uint32_t RefSeed(const RecordRef& ref)
{
    // Board 7 (kind 13) gives 13 * 16777216 + 7 = 218103815.
    return static_cast<uint32_t>(ref.kind) << 24 | ref.index;
}

uint32_t GameSeededDraw(const RecordRef& ref)
{
    const uint32_t seed = g_GameCore ? static_cast<uint32_t>(g_GameCore->GetGameSeed()) : 1u;
    // The unsigned product may wrap, which is harmless for a seed.
    return SeededDraw(RefSeed(ref) * seed);
}

void PutU32(std::vector<uint8_t>& form, size_t at, uint32_t value)
{
    // Writing past the end grows the buffer.
    if (form.size() < at + 4) form.resize(at + 4);
    for (size_t i = 0; i < 4; ++i)
        form[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetU32(const std::vector<uint8_t>& form, size_t at)
{
    if (form.size() < at + 4) return 0;
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= uint32_t(form[at + i]) << (8 * i);
    return value;
}

void PutRef(std::vector<uint8_t>& form, size_t at, const RecordRef& ref)
{
    // Index 7 with kind 15 is stored as bytes 7, 0, 15, 0.
    PutU32(form, at, uint32_t(ref.index) | uint32_t(ref.kind) << 16);
}

RecordRef GetRef(const std::vector<uint8_t>& form, size_t at)
{
    const uint32_t word = GetU32(form, at);
    return RecordRef(static_cast<uint16_t>(word & 0xFFFF), static_cast<uint16_t>(word >> 16));
}
} // namespace conv
