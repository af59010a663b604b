// What the staff, board and league conversation functions share: the lookups every function makes at the
// moment of its call, the draws that repeat for the same person, and the byte layout of their forms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/world/record_ref.h"

class cClub;
class cConversation;
class cMessage;
class cUserManager;

namespace conv
{
// The owner when he is the current human manager; null for a conversation started without one.
cUserManager* User(const cConversation& conversation);
// The user's club; null without a user or a club.
cClub* UserClub(const cConversation& conversation);
// The club's key {index, 15}; empty without a club.
RecordRef UserClubKey(const cConversation& conversation);
// The message the user is answering (the informer's current slot); null when none is selected.
cMessage* SelectedMessage();
// Its subject: what the conversation is about; empty without a selected message.
RecordRef SecondSubject();
// The club table entry at the subject's index; null when there is none.
cClub* SubjectClub(const cConversation& conversation);
// One Park-Miller step from a seed, the seed's top bit cleared and 0 taken as 1: the draw that is the same
// every time for the same person or board.
uint32_t SeededDraw(uint32_t seed);
// The seed of a reference: kind x 2^24 + index.
uint32_t RefSeed(const RecordRef& ref);
// The same, times the game's seed value (the manager-contract draws).
uint32_t GameSeededDraw(const RecordRef& ref);

// Little-endian fields of a form in the conversation's work buffer. Reads outside the buffer give 0, so an
// evaluator never reads past a form that is missing or short.
void PutU32(std::vector<uint8_t>& form, size_t at, uint32_t value);
uint32_t GetU32(const std::vector<uint8_t>& form, size_t at);
inline void PutS32(std::vector<uint8_t>& form, size_t at, int32_t value)
{
    PutU32(form, at, static_cast<uint32_t>(value));
}
inline int32_t GetS32(const std::vector<uint8_t>& form, size_t at)
{
    return static_cast<int32_t>(GetU32(form, at));
}
void PutRef(std::vector<uint8_t>& form, size_t at, const RecordRef& ref);
RecordRef GetRef(const std::vector<uint8_t>& form, size_t at);
} // namespace conv
