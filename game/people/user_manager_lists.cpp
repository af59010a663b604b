// The human manager's lists, honours and tactics.
#include "game/people/user_manager.h"

#include "game/clubs/club.h"
#include "game/clubs/club_world.h"
#include "game/people/users.h"

int32_t cUserManager::FindInShortlist(const RecordRef& ref) const
{
    for (int32_t i = 0; i < kShortlistSize; ++i)
        if (m_Shortlist[i] == ref) return i;
    return -1;
}

int32_t cUserManager::AddToShortlist(const RecordRef& ref)
{
    if (const cClub* club = GetClub(); club && ref.IsPlayer() && club->Personnel().GetSquad().Contains(ref))
        return -2;
    if (const int32_t found = FindInShortlist(ref); found >= 0) return found;
    for (int32_t i = 0; i < kShortlistSize; ++i)
        if (m_Shortlist[i] == RecordRef())
        {
            m_Shortlist[i] = ref;
            return i;
        }
    return -1;
}

int32_t cUserManager::ApplyForJob(const RecordRef& club, int32_t offered)
{
    if (club == GetClubRef()) return 1;
    if (m_Applications.GetLength() >= kApplicationCapacity - 1 || HasAppliedTo(club)) return 0;
    m_Applications.AppendRaw(club.index | (offered ? kApplicationOffered : 0));
    return 0;
}

int32_t cUserManager::HasAppliedTo(const RecordRef& club) const
{
    for (int32_t i = 0; i < m_Applications.GetLength(); ++i)
        if ((m_Applications.GetRaw(i) & 0xFFFF) == club.index) return 1;
    return 0;
}

void cUserManager::WithdrawApplication(const RecordRef& club)
{
    RecordRef* entries = m_Applications.GetEntries();
    for (int32_t i = 0; entries && i < m_Applications.GetLength(); ++i)
        if (entries[i].index == club.index)
        {
            entries[i] = RecordRef::FromWord(entries[i].ToWord() & ~(0xFFFFu | kApplicationOffered));
            return;
        }
}

int32_t cUserManager::ListJobApplications(RecordRefList& list) const
{
    list.Reset();
    int32_t count = 0;
    for (int32_t i = 0; i < m_Applications.GetLength(); ++i)
        if (m_Applications.GetRaw(i) & 0xFFFF) ++count;
    list.Allocate(count + 1);
    for (int32_t i = 0; i < m_Applications.GetLength(); ++i)
        if (const uint32_t index = m_Applications.GetRaw(i) & 0xFFFF)
            list.Append(RecordRef(static_cast<uint16_t>(index), kKindClub));
    return list.GetLength();
}
