// The human manager's day: his club's money, the transfer window, job offers, job security and the sack.
#include "game/people/user_manager.h"
#include "game/world/game_core.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/people/player.h"
#include "game/people/player_life_world.h"
#include "game/people/users.h"

namespace
{
// Finance review marks: bits 8-11 for the score falling to -3, -6, -9, -12; bits 12-15 for rising to 3, 6,
// 9, 12.
constexpr uint32_t kFallMarks = 0xFu << 8;
constexpr uint32_t kRiseMarks = 0xFu << 12;
constexpr int32_t kJobOfferRetries = 50;
constexpr uint32_t kShortlistInterestOdds = 183;
// A shortlisted player notices the interest of a club at most this far below him.
constexpr int32_t kShortlistReach = 10;
// The player's 2-bit monthly countdown in his flags word.
constexpr uint32_t kPlayerCountdownMask = 3u << 9;
constexpr uint32_t kPlayerCountdownStart = 2u << 9;

// Points of a move in the balance: 1 to 4 for a move of more than 25, 50, 75 or 100 percent.
int32_t MovePoints(float percent)
{
    if (percent > 100.0f) return 4;
    if (percent > 75.0f) return 3;
    if (percent > 50.0f) return 2;
    if (percent > 25.0f) return 1;
    return 0;
}

struct FinanceThreshold
{
    int32_t score;
    uint32_t mark;
    int32_t message;
};

// Highest first: only the first threshold reached and not yet reported is reported.
constexpr FinanceThreshold kRiseThresholds[] = {{12, 1u << 15, cUserManager::kMessageFinanceHigh},
                                                {9, 1u << 14, cUserManager::kMessageFinanceHigh},
                                                {6, 1u << 13, cUserManager::kMessageFinanceUp},
                                                {3, 1u << 12, cUserManager::kMessageFinanceUp}};
constexpr FinanceThreshold kFallThresholds[] = {{-12, 1u << 11, cUserManager::kMessageFinanceDown12},
                                                {-9, 1u << 10, cUserManager::kMessageFinanceDown9},
                                                {-6, 1u << 9, cUserManager::kMessageFinanceDown6},
                                                {-3, 1u << 8, cUserManager::kMessageFinanceDown3}};

struct JobOfferCandidate
{
    UserStageTable::Row row;
    cClub* club = nullptr;
    uint8_t ranking = 0;
    int32_t rating = 0;
};

// A club of a running league may offer the unemployed manager its job: one of the last four of its table,
// when its manager has held the post long enough, its season is not over and he has not applied there.
void OfferJob(cUserManager& user)
{
    cUserWorld& world = UserWorld();
    UserStageTable table;
    bool running = false;
    for (int32_t pick = 0; pick <= kJobOfferRetries && !running; ++pick)
    {
        const int32_t definition = cUserManager::kJobOfferDefinitions[NextRandom() % 8];
        running = world.GetRunningStageTable(definition, table);
    }
    if (!running || table.rows.empty()) return;

    std::vector<JobOfferCandidate> clubs;
    clubs.reserve(table.rows.size());
    for (const UserStageTable::Row& row : table.rows)
    {
        JobOfferCandidate entry{row, row.club.GetClub()};
        if (entry.club)
        {
            entry.ranking = world.GetClubJobFacts(*entry.club).ranking;
            entry.rating = entry.club->GetRating();
        }
        clubs.push_back(entry);
    }
    std::stable_sort(clubs.begin(), clubs.end(),
                     [](const JobOfferCandidate& a, const JobOfferCandidate& b)
                     {
                         if (a.ranking == 0 && b.ranking == 0) return a.rating > b.rating;
                         return a.ranking > b.ranking;
                     });
    // A table of fewer than four clubs keeps the pick inside it; the draw is made all the same.
    const uint32_t length = static_cast<uint32_t>(clubs.size());
    const JobOfferCandidate& picked = clubs[length - 1 - NextRandom() % std::min(4u, length)];

    cClub* club = picked.club;
    if (!club || club->IsInUnplayableLeague() || picked.row.gamesPlayed == table.playAmount) return;
    const int64_t tenure = static_cast<int64_t>(PersonWorld().GetTime()) -
                           static_cast<int64_t>(club->Personnel().GetManagerSince());
    if (tenure <= static_cast<int64_t>(cUserManager::kJobOfferTenure)) return;
    if (user.HasAppliedTo(club->GetRef())) return;

    const RecordRef manager = club->Personnel().GetManagerRef();
    if (manager.IsOfKind(kKindComputerManager))
        if (cPerson* person = PersonWorld().GetPerson(manager)) static_cast<cManager*>(person)->Dismiss();
    club->SetPendingManager(user.GetRef());
    user.ApplyForJob(club->GetRef(), 1);
    PostUserMessage(cUserManager::kMessageJobOffer, club->GetRef(), club->GetRef());
}
} // namespace

int32_t cUserManager::DailyUpdate(int32_t /*arg*/)
{
    if (const int32_t result = m_Centres.DailyUpdate(PersonWorld().GetTime()); result != 0) return result;
    MonthlyFinanceReview();

    cUserWorld& world = UserWorld();
    cClub* club = GetClub();
    RecordRef chairman;
    if (club)
    {
        chairman = ChairmanOf(club->GetRef());
        // An empty squad has no average to rate him by; he keeps his rating.
        if (club->Personnel().GetSquad().GetLength() > 0)
            SetRating(static_cast<uint32_t>(club->Personnel().GetAverageRating()));
    }
    m_Ledger.DailyUpdate(GetRef());

    if (club)
    {
        if (m_BoardReviewCountdown == 0)
        {
            world.ReviewBoardExpectation(*club);
            m_BoardReviewCountdown = -1;
        }
        else if (m_BoardReviewCountdown > 0 && world.IsNewDay())
            --m_BoardReviewCountdown;
    }

    if ((m_FlagsA & kPaidSackings) >> 4 >= 2)
    {
        PostUserMessage(kMessagePaidSackings, chairman, GetRef());
        m_FlagsA &= ~kPaidSackings;
    }

    if (world.IsNewDay())
    {
        const cDateTime date = world.GetDate();
        if (club) ShortlistInterestEvent();
        if (club && date.GetDay() == 1 && date.GetMonth() == 1 && world.CountExpiringContracts(*club) > 0)
            PostUserMessage(kMessageContractsExpiring, chairman);
        TrackTransferWindow();
        const int32_t mood = PlayerLifeWorld().GetEmotionAmount(kEmotionChairman, chairman);
        if (mood >= 100)
            PostUserMessage(kMessageChairmanEmotion, chairman);
        else
            m_FlagsA &= ~kA9;
        if (!club)
        {
            world.ClearStandingsCounter();
            if (date.GetDay() == m_JobOfferDay)
            {
                OfferJob(*this);
                const int32_t days = std::max(date.GetDaysInMonth(), 1);
                m_JobOfferDay = static_cast<uint8_t>(1 + NextRandom() % static_cast<uint32_t>(days));
            }
        }
    }

    if (PlayerLifeWorld().IsNewMonthStep())
    {
        m_FlagsA &= ~(kPaidSackings | kA8 | kVoteOfConfidence);
        m_FlagsB &= ~kB2;
    }
    return cManager::DailyUpdate();
}

void cUserManager::MonthlyFinanceReview()
{
    const cUserWorld& world = UserWorld();
    if (world.GetDate().GetDay() != 1) return;
    const cUsers* users = world.GetUsers();
    const cClub* club = users ? users->GetCurrentClub() : nullptr;
    if (!club) return;

    float now = static_cast<float>(m_Ledger.GetRunningBalance());
    if (now == 0.0f) now = 1.0f;
    if (m_LastReviewedBalance != 0.0f)
    {
        const float change = now - m_LastReviewedBalance;
        // Against a negative balance the percentage is negative, so a rise from it scores nothing.
        const float percent = std::fabs(change) / m_LastReviewedBalance * 100.0f;
        const bool rise = change > 0.0f;
        m_FinanceTrendScore += rise ? MovePoints(percent) : -MovePoints(std::fabs(percent));
        for (const FinanceThreshold& t : rise ? kRiseThresholds : kFallThresholds)
        {
            const bool reached = rise ? m_FinanceTrendScore >= t.score : m_FinanceTrendScore <= t.score;
            if (!reached || (m_FlagsB & t.mark)) continue;
            m_FlagsB |= t.mark;
            PostUserMessage(t.message, ChairmanOf(club->GetRef()), GetRef());
            // The other direction may report again once the trend has turned.
            m_FlagsB &= ~(rise ? kFallMarks : kRiseMarks);
            break;
        }
    }
    m_LastReviewedBalance = now;
}

void cUserManager::TrackTransferWindow()
{
    cClub* club = GetClub();
    if (!club)
    {
        m_LastWindowStatus = 0;
        return;
    }
    const RecordRef coach = club->Personnel().GetCoachRef();
    const RecordRef sender = coach.IsOfKind(kKindCoach) ? coach : ChairmanOf(club->GetRef());
    const RecordRef owner = club->GetRef();
    cUserWorld& world = UserWorld();
    const int32_t status = PlayerLifeWorld().GetTransferWindowStatus(*club, 1);
    const bool changed = status != m_LastWindowStatus;
    switch (status)
    {
    case 2:
    case 3:
        if (m_LastWindowStatus == 1)
        {
            PostUserMessage(kMessageWindowOpened, sender);
            world.RecordCareerEvent(kEventWindowOpened, 1, owner, 0);
        }
        break;
    case 4:
        if (changed)
        {
            PostUserMessage(kMessageWindowMonthLeft, sender);
            world.RecordCareerEvent(kEventWindowClosing, 1, owner, 43200);
        }
        break;
    case 5:
        if (changed)
        {
            PostUserMessage(kMessageWindowWeekLeft, sender);
            world.RecordCareerEvent(kEventWindowClosing, 1, owner, 10080);
        }
        break;
    case 6:
        if (changed) world.RecordCareerEvent(kEventWindowClosing, 1, owner, 1440);
        break;
    case 1:
        if (changed)
        {
            PostUserMessage(kMessageWindowClosed, sender);
            world.RecordCareerEvent(kEventWindowClosed, 1, owner, 0);
        }
        break;
    default:
        break;
    }
    m_LastWindowStatus = status;
}

void cUserManager::ShortlistInterestEvent()
{
    if (!UserWorld().IsNewDay()) return;
    const cClub* club = GetClub();
    if (!club || NextRandom() % kShortlistInterestOdds != 0) return;
    std::vector<cPlayer*> candidates;
    for (const RecordRef& entry : m_Shortlist)
    {
        if (!entry.IsPlayer()) continue;
        auto* player = static_cast<cPlayer*>(PersonWorld().GetPerson(entry));
        if (player && player->GetAbility() - club->GetRatingByte() <= kShortlistReach)
            candidates.push_back(player);
    }
    if (candidates.empty()) return;
    cPlayer& picked = *candidates[NextRandom() % candidates.size()];
    picked.Fields().flags = (picked.Fields().flags & ~kPlayerCountdownMask) | kPlayerCountdownStart;
}

void cUserManager::UpdateJobSecurity()
{
    cManager::UpdateJobSecurity();
    m_FlagsA = (m_FlagsA | kA2) & ~kA10;
    // With a club the transfer budget is taken from it again; clubs keep no transfer budget yet, so his
    // stays as it is.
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
    if (g_GameCore) g_GameCore->informer.DeleteMessagesAbout(club->GetRef());
}
