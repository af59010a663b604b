// The human manager's day: his club's money, the transfer window, job offers, job security and the sack.
#include "game/people/user_manager.h"
#include "game/world/game_core.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/people/player.h"
#include "game/people/users.h"
#include "game/world/game_core.h"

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
constexpr FinanceThreshold kRiseThresholds[] = {{12, 1u << 15, kMsgUserFinanceHigh},
                                                {9, 1u << 14, kMsgUserFinanceHigh},
                                                {6, 1u << 13, kMsgUserFinanceUp},
                                                {3, 1u << 12, kMsgUserFinanceUp}};
constexpr FinanceThreshold kFallThresholds[] = {{-12, 1u << 11, kMsgUserFinanceDown12},
                                                {-9, 1u << 10, kMsgUserFinanceDown9},
                                                {-6, 1u << 9, kMsgUserFinanceDown6},
                                                {-3, 1u << 8, kMsgUserFinanceDown3}};

struct JobOfferCandidate
{
    StageTable::Row row;
    cClub* club = nullptr;
    uint8_t ranking = 0;
    int32_t rating = 0;
};

// A club of a running league may offer the unemployed manager its job: one of the last four of its table,
// when its manager has held the post long enough, its season is not over and he has not applied there.
void OfferJob(cUserManager& user)
{
    cGameCore& game = Game();
    StageTable table;
    bool running = false;
    for (int32_t pick = 0; pick <= kJobOfferRetries && !running; ++pick)
    {
        const int32_t definition = cUserManager::kJobOfferDefinitions[NextRandom() % 8];
        running = game.compSystem.GetRunningStageTable(definition, table);
    }
    if (!running || table.rows.empty()) return;

    std::vector<JobOfferCandidate> clubs;
    clubs.reserve(table.rows.size());
    for (const StageTable::Row& row : table.rows)
    {
        JobOfferCandidate entry{row, row.club.GetClub()};
        if (entry.club)
        {
            entry.ranking = GetClubJobFacts(*entry.club).ranking;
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
    const int64_t tenure = static_cast<int64_t>(game.clock.GetTime()) -
                           static_cast<int64_t>(club->Personnel().GetManagerSince());
    if (tenure <= static_cast<int64_t>(cUserManager::kJobOfferTenure)) return;
    if (user.HasAppliedTo(club->GetRef())) return;

    const RecordRef manager = club->Personnel().GetManagerRef();
    if (manager.IsOfKind(kKindComputerManager))
        if (cManager* person = manager.GetManager()) person->Dismiss();
    club->SetPendingManager(user.GetRef());
    user.ApplyForJob(club->GetRef(), 1);
    PostUserMessage(kMsgUserJobOffer, club->GetRef(), club->GetRef());
}
} // namespace

int32_t cUserManager::DailyUpdate(const cGameDay& today, int32_t /*mode*/)
{
    if (const int32_t result = m_Centres.DailyUpdate(today.time); result != 0) return result;
    MonthlyFinanceReview(today);

    cClub* club = GetClub();
    RecordRef chairman;
    if (club)
    {
        chairman = ChairmanOf(club->GetRef());
        // An empty squad has no average to rate him by; he keeps his rating.
        if (club->Personnel().GetSquad().GetLength() > 0)
            SetRating(static_cast<uint32_t>(club->Personnel().GetAverageRating()));
    }
    m_Ledger.DailyUpdate(today);

    if (club)
    {
        if (m_BoardReviewCountdown == 0)
        {
            club->ReviewBoardExpectation(true);
            m_BoardReviewCountdown = -1;
        }
        else if (m_BoardReviewCountdown > 0)
            --m_BoardReviewCountdown;
    }

    if ((m_FlagsA & kPaidSackings) >> 4 >= 2)
    {
        PostUserMessage(kMsgUserPaidSackings, chairman, GetRef());
        m_FlagsA &= ~kPaidSackings;
    }

    // The users' stage hands down new days only.
    cGameCore& game = Game();
    const cDateTime date = today.date;
    if (club) ShortlistInterestEvent();
    if (club && date.GetDay() == 1 && date.GetMonth() == 1 && club->Personnel().ListExpiringContracts(nullptr, 1) > 0)
        PostUserMessage(kMsgUserContractsExpiring, chairman);
    TrackTransferWindow();
    const int32_t emotion = game.emotions.Find(0, kEmotionChairman, chairman);
    const int32_t mood = emotion < 0 ? -1 : game.emotions.GetEntry(emotion).amount;
    if (mood >= 100)
        PostUserMessage(kMsgUserChairmanEmotion, chairman);
    else
        m_FlagsA &= ~kA9;
    if (!club)
    {
        game.standings.ClearCounter();
        if (date.GetDay() == m_JobOfferDay)
        {
            OfferJob(*this);
            const int32_t days = std::max(date.GetDaysInMonth(), 1);
            m_JobOfferDay = static_cast<uint8_t>(1 + NextRandom() % static_cast<uint32_t>(days));
        }
    }

    if (today.newMonth)
    {
        m_FlagsA &= ~(kPaidSackings | kA8 | kVoteOfConfidence);
        m_FlagsB &= ~kB2;
    }
    return cManager::DailyUpdate(today);
}

void cUserManager::MonthlyFinanceReview(const cGameDay& today)
{
    if (today.date.GetDay() != 1) return;
    const cClub* club = Game().users.GetCurrentClub();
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
    cProgressor& progressor = Game().progressor;
    const int32_t status = Game().transfers.GetWindowStatus(*club, 1);
    const auto recordEvent = [&](int32_t type, int32_t amount)
    { progressor.RecordEvent(type, 1, owner, 0, amount, RecordRef(), RecordRef()); };
    const bool changed = status != m_LastWindowStatus;
    switch (status)
    {
    case 2:
    case 3:
        if (m_LastWindowStatus == 1)
        {
            PostUserMessage(kMsgUserWindowOpened, sender);
            recordEvent(kEventWindowOpened, 0);
        }
        break;
    case 4:
        if (changed)
        {
            PostUserMessage(kMsgUserWindowMonthLeft, sender);
            recordEvent(kEventWindowClosing, GameTime::kMinutesPerMonth);
        }
        break;
    case 5:
        if (changed)
        {
            PostUserMessage(kMsgUserWindowWeekLeft, sender);
            recordEvent(kEventWindowClosing, GameTime::kMinutesPerWeek);
        }
        break;
    case 6:
        if (changed) recordEvent(kEventWindowClosing, GameTime::kMinutesPerDay);
        break;
    case 1:
        if (changed)
        {
            PostUserMessage(kMsgUserWindowClosed, sender);
            recordEvent(kEventWindowClosed, 0);
        }
        break;
    default:
        break;
    }
    m_LastWindowStatus = status;
}

void cUserManager::ShortlistInterestEvent()
{
    const cClub* club = GetClub();
    if (!club || NextRandom() % kShortlistInterestOdds != 0) return;
    std::vector<cPlayer*> candidates;
    for (const RecordRef& entry : m_Shortlist)
    {
        if (!entry.IsPlayer()) continue;
        cPlayer* player = entry.GetPlayer();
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
    if (const cClub* club = GetClub()) m_TransferBudget = club->GetTransferBudget();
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
    Game().informer.PurgeMessagesFor(club->GetRef());
}
