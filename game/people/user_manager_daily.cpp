// The human manager's day: his club's money, the transfer window, job offers, job security and the sack.
#include "game/people/user_manager.h"

#include "game/clubs/club.h"
#include "game/clubs/club_world.h"
#include "game/people/users.h"

void cUserManager::UpdateJobSecurity()
{
    cManager::UpdateJobSecurity();
    m_FlagsA = (m_FlagsA | kA2) & ~kA10;
    // The club's transfer budget is taken again when clubs keep one.
}

void cUserManager::LoseJob()
{
    if (g_UserSackingsOff != 0) return;
    cClub* club = GetClub();
    if (!club) return;
    club->Personnel().RemovePerson(GetRef(), 0);
    SetJobSecurity(GetJobSecurity() - 7);
    SetJobSecurityAtReview(GetJobSecurity());
    SetClub(RecordRef());
    club->StartManagerProtection();
    ClubWorld().PurgeMessagesFor(club->GetRef());
}

int32_t cUserManager::DailyUpdate(int32_t /*arg*/)
{
    if (const int32_t result = m_Centres.DailyUpdate(PersonWorld().GetTime()); result != 0) return result;
    m_Ledger.DailyUpdate(GetRef());
    if (UserWorld().IsNewDay() && UserWorld().GetDate().GetDay() == 1)
    {
        m_FlagsA &= ~(kPaidSackings | kA8 | kVoteOfConfidence);
        m_FlagsB &= ~kB2;
    }
    return cManager::DailyUpdate();
}
