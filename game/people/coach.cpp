/*
 * Runs a coach's working life: a grid of training slots that fixes which skills he practises and
 * teaches, his dealings with the club's physio, and the friendlies and players he proposes.
 * DailyUpdate drives it: a new week redraws the slots, the coach's skills are updated,
 * DailyTraining spreads a day's effort over the filled slots, and the physio check follows. The
 * slots are the shared state: AssignTrainingSkills fills them, DailyTraining consumes them, and
 * the marking, listing and opinion methods read them. Row 0 trains the coach alone, while rows 1
 * and up also train the squad players of the row's category. ArrangeFriendlies and SuggestPlayers
 * stand apart from the daily cycle and work on the club's fixtures and the user's shortlist.
 */
#include "game/people/coach.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/player_valuation.h"
#include "game/people/char_skill_types.h"
#include "game/people/person_skills.h"
#include "game/people/physio.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/people/staff_work.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/record_ref_list.h"
#include "game/world/save_record.h"
#include "game/world/save_stream.h"

namespace
{
constexpr int32_t kCategory = 4; // career events of coaches
constexpr int32_t kEventRatingGain = 21;
constexpr int32_t kSquadCapacity = 100;
constexpr int32_t kStandingQuestion = 5;
// Bounds the lookup array in MarkPlayerTrainingSkills; a skill type above it is never marked
// there.
constexpr int32_t kMaxSkillType = 60;

// A day on which no drawn opponent can play would be redrawn for ever: after this many opponents the day is
// given up, and after this many row draws the league is.
constexpr int32_t kMaxOpponentDraws = 64;
constexpr int32_t kMaxRowDraws = 32;

// Characteristics the coach's questions read.
constexpr uint32_t kPatienceBase = 6;
// Entry i goes with task bit i of the physio, m_Patience[i] and kPhysioPatienceMessages[i], so the
// order here must match theirs.
constexpr uint32_t kPatienceKinds[3] = {1, 4, 5};

// The level doubles as the number of training columns in use, so the clamp also keeps the column
// loops between none and eight.
int32_t Level(const cCharacter& person)
{
    return std::clamp(person.GetLevel(), 0, 8);
}

} // namespace

// --- Construction and reset
// ------------------------------------------------------------------------------------------

cCoach::cCoach()
{
    // The call is qualified because a virtual call during construction or destruction cannot reach
    // a derived class anyway.
    cCoach::Reset();
}

cCoach::~cCoach()
{
    cCoach::Reset();
}

// Brings the coach back to the blank state that ReadRecord also starts from. The base part goes
// first, then the slots, counters and review time.
void cCoach::Reset()
{
    cPerson::Reset();
    ResetTrainingSlots();
    m_NextPhysioReview = 0;
    std::fill(std::begin(m_Patience), std::end(m_Patience), 0);
    std::fill(std::begin(m_PointsTaught), std::end(m_PointsTaught), 0);
    std::fill(std::begin(m_Assignments), std::end(m_Assignments), 0);
    std::fill(std::begin(m_TrainingDays), std::end(m_TrainingDays), 0);
    std::fill(std::begin(m_TrainedToday), std::end(m_TrainedToday), 0);
    // Only this bit is cleared, and it is also the only flag bit that the save record carries.
    m_CoachFlags &= ~kFlagFriendliesAsked;
}

// Encodes a grid place as 100 * row + column, so row 2, column 3 becomes index 203; GetCourse
// decodes it. Row 0 and rows outside the grid have no course and give an empty reference.
RecordRef cCoach::CourseOf(int32_t row, int32_t column)
{
    if (row < 1 || row >= kRows) return {};
    return RecordRef(static_cast<uint16_t>(100 * row + column), kKindCoachCourse);
}

// Empties the slots and then gives each its course again, since the course is how screens and the
// training centre refer to a slot. Slots of row 0 receive an empty reference.
void cCoach::ResetTrainingSlots()
{
    for (int32_t row = 0; row < kRows; ++row)
        for (int32_t column = 0; column < kColumns; ++column)
        {
            cTrainingSlot& slot = GetSlot(row, column);
            slot.Clear();
            slot.SetCourse(CourseOf(row, column));
        }
}

// Translates a grid row into the position category used to list skills and players: rows 1, 2, 3
// and 4 give 4, 1, 2 and 3. Row 0 and rows outside the grid give 0.
int32_t cCoach::RowCategory(int32_t row)
{
    static constexpr int32_t kCategories[kRows] = {0, 4, 1, 2, 3};
    return row >= 0 && row < kRows ? kCategories[row] : 0;
}

// --- Person questions
// ------------------------------------------------------------------------------------------------

int32_t cCoach::GetMorale() const
{
    return StaffMorale(*this, kStandingQuestion);
}

int32_t cCoach::GetTraitScore() const
{
    return StaffTraitScore(*this, 1, 2);
}

void cCoach::PostStaffMessage()
{
    Game().informer.PostMessage(kMsgCoachStaff, GetRef());
}

// Derives the age from a seed built of the person's and the club's references, so repeated calls
// agree without storing anything, while a change of club can change the answer. The draw runs on a
// local state. The result is cut to whole years: a draw of 0.5 gives 62.5, hence 62.
int32_t cCoach::StaffRetirementAge(const cPerson& person)
{
    const RecordRef own = person.GetRef();
    const RecordRef club = person.GetClubRef();
    const uint32_t seed = ((static_cast<uint32_t>(own.kind) << 24) + own.index) +
                          ((static_cast<uint32_t>(club.kind) << 24) + club.index);
    uint32_t state = SeedToState(seed);
    return static_cast<int32_t>(60.0f + 5.0f * GameRandomSigned(state));
}

int32_t cCoach::GetRetirementAge() const
{
    return StaffRetirementAge(*this);
}

// --- Save record
// -----------------------------------------------------------------------------------------------------

int32_t cCoach::WriteRecord(cSaveStream& stream, uint8_t* record, size_t size)
{
    // The buffer must hold the whole record, the person part included; a short or null one is
    // refused before anything is written.
    if (!record || size < kRecordSize) return kSaveErrBadBuffer;
    // Zeroing first gives the bytes between the fields a fixed content.
    std::memset(record, 0, kRecordSize);
    cRecordWriter w(record, kRecordSize);
    w.U32(0, m_CoachFlags & kFlagFriendliesAsked);
    // The slots fill bytes 4 to 643, directly before the review time at 644. Offsets here and in
    // ReadRecord must change together. m_TrainedToday is not stored, because DailyTraining clears
    // it at the start of its work.
    for (int32_t i = 0; i < kSlotCount; ++i)
        m_Slots[i].WriteRecord(w, 4 + static_cast<size_t>(i) * cTrainingSlot::kRecordSize);
    w.S32(644, m_NextPhysioReview);
    for (int32_t i = 0; i < 3; ++i)
        w.S32(648 + 4 * static_cast<size_t>(i), m_Patience[i]);
    for (int32_t i = 0; i < kCategoryCount; ++i)
    {
        w.S32(660 + 4 * static_cast<size_t>(i), m_PointsTaught[i]);
        w.U16(680 + 2 * static_cast<size_t>(i), m_Assignments[i]);
        w.S32(692 + 4 * static_cast<size_t>(i), m_TrainingDays[i]);
    }
    // ReadRecord refuses a record whose check value differs.
    w.U32(712, kCheckValue);
    return cPerson::WriteRecord(stream, record, kRecordSize, kPersonOffset);
}

int32_t cCoach::ReadRecord(cSaveStream& stream, const uint8_t* record, size_t size)
{
    if (!record || size < kRecordSize) return kSaveErrBadBuffer;
    cRecordReader r(record, kRecordSize);
    // Tested before Reset, so a refused record leaves the coach as he was.
    if (r.U32(712) != kCheckValue) return kSaveErrBadChunk;
    // Must come before the fields are read, as it would wipe them, and before the person part for
    // the same reason.
    Reset();
    m_CoachFlags = r.U32(0) & kFlagFriendliesAsked;
    for (int32_t i = 0; i < kSlotCount; ++i)
        m_Slots[i].ReadRecord(r, 4 + static_cast<size_t>(i) * cTrainingSlot::kRecordSize);
    m_NextPhysioReview = r.S32(644);
    for (int32_t i = 0; i < 3; ++i)
        m_Patience[i] = r.S32(648 + 4 * static_cast<size_t>(i));
    for (int32_t i = 0; i < kCategoryCount; ++i)
    {
        m_PointsTaught[i] = r.S32(660 + 4 * static_cast<size_t>(i));
        m_Assignments[i] = r.U16(680 + 2 * static_cast<size_t>(i));
        m_TrainingDays[i] = r.S32(692 + 4 * static_cast<size_t>(i));
    }
    return cPerson::ReadRecord(stream, record + kPersonOffset, cPerson::kRecordSize);
}

// --- Daily work
// ------------------------------------------------------------------------------------------------------

int32_t cCoach::DailyUpdate(const cGameDay& today, int32_t /*mode*/)
{
    // Done ahead of the day's training, so a new week already trains on the new slots.
    if (today.newWeek && IsHired()) AssignTrainingSkills();

    // Taken before UpdateSkills and DailyTraining, so the gain recorded at the end covers both.
    const uint32_t oldRating = GetRating();
    const int32_t result = UpdateSkills(this);
    if (result == 1) return 4;

    cClub* club = GetClub();
    const cClubCentres* centres = GetUserCentres();
    int32_t centreLevel = 0;
    // Without skills, a club or a training centre level the day ends here: no training, no physio
    // check and no rating event.
    if (!GetSkills() || !club || !centres || !centres->GetTrainingLevel(centreLevel)) return 0;

    AnnounceStaffLevel(*this, *club, result, centreLevel,
                       {kCategory, kMsgCoachLevelChanged, kMsgCoachCentreTooSmall});
    if (const int32_t training = DailyTraining(); training != 0) return training;
    CheckPhysioRelations(today);
    // Ratings are unsigned, so the comparison also guards the subtraction against wrapping when
    // the rating fell.
    if (GetRating() > oldRating)
        Game().progressor.RecordEvent(kEventRatingGain, kCategory, GetRef(), 0,
                                      static_cast<int32_t>(GetRating() - oldRating), {}, {});
    return 0;
}

// Draws a new plan: for each row from 1 up, as many random skills as the coach has levels, taken
// from his own skills in the row's training group. Row 0 is left empty by the reset.
int32_t cCoach::AssignTrainingSkills()
{
    ResetTrainingSlots();
    // The grid has just been emptied, so this clears the squad's used marks and sets no new ones.
    MarkPlayerTrainingSkills();
    const int32_t level = Level(*this);
    const cCharacterSkills* skills = GetSkills();
    for (int32_t row = 1; row < kRows && skills && g_AllSkills; ++row)
    {
        RecordRefList list;
        const int32_t count = skills->ListSkillsOfTrainingGroup(&list, RowCategory(row));
        // Skips a row for which the coach has no skill, which also keeps the modulo below from
        // dividing by zero.
        if (count <= 0) continue;
        for (int32_t column = 0; column < level; ++column)
        {
            // Draws are independent, so one skill can fill several columns of a row and then gets
            // several shares of the day.
            const cPersonSkill* skill =
                g_AllSkills->GetSkill(list.Get(static_cast<int32_t>(NextRandom() % count)));
            if (!skill) continue;
            cTrainingSlot& slot = GetSlot(row, column);
            slot.SetSkillType(skill->type);
            slot.SetRow(static_cast<uint32_t>(row));
            // The assignment is counted on the next line; with the changed mark cleared,
            // DailyTraining does not count it again.
            slot.ClearChanged();
            ++m_Assignments[slot.GetPositionCategory()];
        }
    }
    return 1;
}

int32_t cCoach::CountUsedTrainingSlots() const
{
    return static_cast<int32_t>(std::count_if(std::begin(m_Slots), std::end(m_Slots),
                                              [](const cTrainingSlot& s) { return s.GetSkillType() != 0; }));
}

// Splits 1000 points evenly over the filled slots and scales each share by the centre's factor for
// that course. Twenty filled slots at factor 1 give 50 points each. Without centres the factor is
// 0, so the days are counted but no points are given.
int32_t cCoach::DailyTraining()
{
    const int32_t level = Level(*this);
    const int32_t used = CountUsedTrainingSlots();
    if (level <= 0 || used <= 0) return 0;

    const cClubCentres* centres = GetUserCentres();
    const float share = 1000.0f / static_cast<float>(used);
    std::fill(std::begin(m_TrainedToday), std::end(m_TrainedToday), 0);
    for (int32_t row = 0; row < kRows; ++row)
        for (int32_t column = 0; column < level; ++column)
        {
            cTrainingSlot& slot = GetSlot(row, column);
            const uint32_t type = slot.GetSkillType();
            if (type == 0) continue;
            const float e = (centres ? centres->GetTrainingFactor(slot.GetCourse()) : 0.0f) * share;
            const int32_t category = slot.GetPositionCategory();
            // Several slots can share a category; the mark lets the category gain one training day
            // however many there are.
            if (!m_TrainedToday[category])
            {
                m_TrainedToday[category] = 1;
                ++m_TrainingDays[category];
            }
            if (slot.IsChanged()) ++m_Assignments[category];

            // Read before TeachSkill, so today's teaching does not feed into its own bonus or into
            // the players' amount.
            const cPersonSkill* own = FindSkill(type);
            const float progress = own ? own->GetProgress() : 0.0f;
            const float value = own ? own->rating : 0.0f;
            // The coach gets the share plus a bonus growing with his progress and rating in the
            // skill. A share of 50 with progress 0.5 and rating 10 gives 50 + 0.5 * 0.5 * 25 =
            // 56.25, cut to 56. A skill he does not have earns the bare share.
            TeachSkill(this, type, static_cast<uint32_t>(e + progress * (value / 20.0f) * (e * 0.5f)));
            // Players receive the share times the coach's progress, so he passes on nothing of a
            // skill he lacks. Answer 1 means there is nobody to train, and the slot is given up.
            if (row >= 1 && TrainPlayers(slot, progress * e, RowCategory(row)) == 1) slot.Clear();
        }
    return 0;
}

// Divides the amount evenly over the squad players of the category. Answers 0 when the coach has
// no skills, 1 when there is no club or no such player, which makes the caller clear the slot, and
// 2 otherwise.
int32_t cCoach::TrainPlayers(cTrainingSlot& slot, float amount, int32_t category)
{
    if (!GetSkills()) return 0;
    const cClub* club = GetClub();
    if (!club) return 1;
    RecordRefList list(kSquadCapacity);
    const int32_t count = ListSquadPlayersByCategory(*club, list, category);
    if (count <= 0) return 1;

    // Injured players count in the divisor, so their part is lost and not shared among the others.
    // Each part is later cut to a whole number: 25 points over 20 players give 1 each, and 25 over
    // 30 give none.
    const float each = amount / static_cast<float>(count);
    const int32_t taughtCategory = slot.GetPositionCategory();
    for (int32_t i = 0; i < count; ++i)
    {
        cPlayer* player = SquadPlayer(list.Get(i));
        if (!player) continue;
        if (player->Injury().IsActive())
        {
            // An injured player learns nothing but still gets a zero entry, so his history shows
            // the missed session.
            if (player->GetSkills()) player->GetSkills()->AddToHistory(0);
            continue;
        }
        m_PointsTaught[taughtCategory] +=
            player->TeachSkill(player, slot.GetSkillType(), static_cast<uint32_t>(each));
    }
    return 2;
}

// --- The physio
// ------------------------------------------------------------------------------------------------------

float cCoach::CheckPhysioRelations(const cGameDay& today)
{
    // Only the coach of the club the current user runs judges his physio; for other clubs, or
    // without a physio, nothing changes.
    const RecordRef clubRef = GetClubRef();
    if (!clubRef.IsOfKind(kKindClub) || clubRef != Game().users.GetCurrentClubRef()) return 0.0f;
    const cClub* club = clubRef.GetClub();
    const RecordRef physioRef = club ? club->Personnel().GetPhysioRef() : RecordRef();
    const cPhysio* physio = physioRef.IsPhysio() ? physioRef.GetPhysio() : nullptr;
    if (!physio) return 0.0f;

    cInformer& informer = Game().informer;
    const int32_t now = static_cast<int32_t>(today.time);
    // Times are in game minutes, and 0 means no review is pending. The date moves only after a
    // complaint, so a physio who passes is compared again the next day.
    if (m_NextPhysioReview == 0 || m_NextPhysioReview <= now)
    {
        const float x = CompareRating(physio->GetRating());
        if (x < 0.25f)
        {
            // The next complaint about his rating waits 96 to 126 days.
            m_NextPhysioReview =
                now + static_cast<int32_t>((96 + NextRandom() % 31) * GameTime::kMinutesPerDay);
            informer.PostMessage(kMsgCoachPhysioPoor, GetRef(), physioRef);
            // Leaves before the patience counters, so they stand still on a day with this
            // complaint. A comparison of 0.2 answers 80.
            return 100.0f - x * 100.0f;
        }
    }

    const float base = 1.0f - GetCharacteristic(kPatienceBase);
    const uint32_t taskBits = physio->GetTaskBits();
    for (int32_t test = 0; test < 3; ++test)
    {
        // Days the coach waits before complaining about a neglected task. With both
        // characteristics at 0.5 this is (0.5 + 0.5) * 0.5 * 128 = 64 days; a higher base
        // characteristic shortens the wait, a higher one of the task's own kind lengthens it.
        const float threshold = (base + GetCharacteristic(kPatienceKinds[test])) * 0.5f * 128.0f;
        if (physio->HasWorkBlock() && (taskBits & (1u << test)))
        {
            // The physio is at work on this task, so the wait starts over.
            m_Patience[test] = 0;
            continue;
        }
        ++m_Patience[test];
        if (static_cast<float>(m_Patience[test]) >= threshold)
        {
            // Starting again from zero makes the complaint return after another full wait, not
            // daily.
            m_Patience[test] = 0;
            informer.PostMessage(kPhysioPatienceMessages[test], physioRef);
        }
    }
    return 0.0f;
}

// --- Friendlies
// -------------------------------------------------------------------------------------------------------

int32_t cCoach::ArrangeFriendlies(int32_t count)
{
    // Answers 0 when there is no club or no human manages it, and 1 otherwise, even if fewer
    // friendlies than asked for, or none, were arranged.
    count = std::min(count, kMaxFriendlies);
    cClub* club = GetClub();
    if (!club || !club->IsHumanManaged()) return 0;

    cGameCore& game = Game();
    std::vector<const cCompDay*> days;
    const int32_t dayCount =
        game.compSystem.GetFixSystem().FindFreeDaysForPair(club->GetLeagueRef(), days, club->GetRef(), {});
    count = std::min(count, dayCount);
    RecordRefList leagues(256);
    const int32_t leagueCount = game.compDefinitions.GetLeagues(leagues, RecordRef(), true);
    if (leagueCount <= 0) return 1;

    const RecordRef own = club->GetRef();
    for (int32_t day = 0; day < dayCount && count > 0; ++day)
    {
        bool arranged = false;
        for (int32_t draw = 0; draw < kMaxOpponentDraws && !arranged; ++draw)
        {
            const RecordRef league =
                leagues.Get(static_cast<int32_t>(NextRandom() % static_cast<uint32_t>(leagueCount)));
            const int32_t rows = game.compSystem.CountTableRows(league);
            // A league without table rows uses up one of the day's draws; going on would divide by
            // zero below.
            if (rows <= 0) continue;
            RecordRef opponent;
            bool found = false;
            for (int32_t pick = 0; pick < kMaxRowDraws && !found; ++pick)
            {
                // Table rows count from 1. The own club is a possible draw and is turned down on
                // the next line.
                const int32_t row = 1 + static_cast<int32_t>(NextRandom() % static_cast<uint32_t>(rows));
                found = game.compSystem.GetTableRowClub(league, row, opponent) && opponent != own;
            }
            if (!found) continue;
            const int32_t home = static_cast<int32_t>(NextRandom() % 2);
            arranged = club->ArrangeFriendly(days[static_cast<size_t>(day)], opponent, home);
        }
        // The count falls only on success, so a day given up is made good by a later free day.
        if (arranged) --count;
    }
    return 1;
}

// --- Player suggestions
// ---------------------------------------------------------------------------------------------------------

namespace
{
// A player plays a position he fits this well or better (the squad review's measure).
constexpr float kSuggestFit = 0.95f;
// The join chance is read five points kindly: a player who would not come even so is no suggestion.
constexpr int32_t kJoinOffset = 5;

// A candidate in one group's list, which is kept with the highest score first.
struct Suggestion
{
    RecordRef player;
    float score = 0.0f;
};
} // namespace

// Adds up to count players to the user's shortlist and answers how many were added. It finds what
// score each group must beat, gathers the best outsiders per group, then hands them out in rounds.
int32_t cCoach::SuggestPlayers(int32_t count)
{
    cClub* club = GetClub();
    if (!club || count <= 0) return 0;
    cGameCore& game = Game();
    const RecordRef own = club->GetRef();
    cUserManager* user = game.users.FindUserByClub(own);
    if (!user) return 0;

    // The line-up's groups, each with its best players by ability and fit; a place no player holds needs
    // anyone who fits it.
    cClub::SquadAnalysis analysis;
    club->AnalyseSquad(analysis, false);
    const int32_t groups = static_cast<int32_t>(analysis.groupCount);
    if (groups == 0) return 0;
    std::vector<float> need(static_cast<size_t>(groups), 0.0f);
    for (int32_t g = 0; g < groups; ++g)
    {
        const cClub::SquadAnalysis::Group& group = analysis.groups[g];
        // The score of the group's last starter: with 2 places and scores 80, 70 and 60 it is 70.
        // A group that cannot fill its places stays at 0 and so counts as the neediest.
        if (group.places > 0 && group.count >= group.places) need[g] = group.entries[group.places - 1].score;
    }

    // The best few players of other clubs for every group, better than the group's weakest starter.
    const size_t keep = static_cast<size_t>(count) * static_cast<size_t>(groups);
    std::vector<std::vector<Suggestion>> best(static_cast<size_t>(groups));
    for (cPlayer& p : game.players)
    {
        // The own club is checked both through the player's club and through the person's club
        // reference; a match on either rules him out.
        if (!p.IsActive() || p.IsBackground() || p.GetClub() == club || p.cPerson::GetClubRef() == own)
            continue;
        const RecordRef ref = p.GetRef();
        const float ability = static_cast<float>(p.CalcAbility());
        bool asked = false, joins = false;
        for (int32_t g = 0; g < groups; ++g)
        {
            const float fit = GetPositionCompatibility(p.GetPosition(), analysis.groups[g].position);
            if (fit < kSuggestFit) continue;
            // Fit above 1.1 earns nothing more: ability 80 with fit 1.2 scores 88.
            const float score = ability * std::min(fit, 1.1f);
            std::vector<Suggestion>& list = best[static_cast<size_t>(g)];
            // A score equal to the last starter's is not enough, and neither is one equal to the
            // last entry of a full list.
            if (score <= need[g] || (list.size() >= keep && score <= list.back().score)) continue;
            if (!asked)
            {
                // Shortlist and join chance are looked up once per player, and only after his
                // score has earned a place in some group.
                asked = true;
                joins = user->FindInShortlist(ref) < 0 && GetJoinChance(&p, club, kJoinOffset) != 0;
            }
            // The answer concerns the player and not the group, so the remaining groups need no
            // look.
            if (!joins) break;
            // Equal scores keep the earlier player.
            const auto at = std::upper_bound(list.begin(), list.end(), score,
                                             [](float s, const Suggestion& e) { return s > e.score; });
            list.insert(at, {ref, score});
            if (list.size() > keep) list.pop_back();
        }
    }

    // Neediest group first; one player per group and round.
    std::vector<int32_t> order(static_cast<size_t>(groups));
    for (int32_t g = 0; g < groups; ++g)
        order[static_cast<size_t>(g)] = g;
    // Lowest score to beat comes first; the stable sort keeps groups with equal need in line-up
    // order.
    std::stable_sort(order.begin(), order.end(), [&need](int32_t a, int32_t b) { return need[a] < need[b]; });
    std::vector<size_t> next(static_cast<size_t>(groups), 0);
    int32_t suggested = 0;
    // Each pass offers every group one pick. It ends when the count is reached or a whole pass
    // finds nobody.
    for (bool found = true; found && suggested < count;)
    {
        found = false;
        for (const int32_t g : order)
        {
            std::vector<Suggestion>& list = best[static_cast<size_t>(g)];
            size_t& i = next[static_cast<size_t>(g)];
            // A player can stand in several groups' lists; checking the shortlist again passes
            // over one already taken for another group.
            while (i < list.size() && user->FindInShortlist(list[i].player) >= 0)
                ++i;
            if (i == list.size()) continue;
            // A negative answer means he could not be added, so the search stops with the number
            // reached so far.
            if (user->AddToShortlist(list[i++].player) < 0) return suggested;
            found = true;
            if (++suggested == count) break;
        }
    }
    return suggested;
}

// --- Screens
// ---------------------------------------------------------------------------------------------------------

cTrainingSlot* cCoach::GetCourse(const RecordRef& course)
{
    // Reverses CourseOf: index 203 gives row 2, column 3. The mask keeps the column within 0 to 7.
    // Row 0 has no courses, so it answers null like any row outside the grid.
    if (course.kind != kKindCoachCourse) return nullptr;
    const int32_t row = course.index / 100;
    if (row < 1 || row >= kRows) return nullptr;
    return &GetSlot(row, (course.index % 100) & 7);
}

int32_t cCoach::ListRowCourses(RecordRefList& list, int32_t row, bool all) const
{
    list.Allocate(kColumns);
    if (row < 1 || row >= kRows) return 0;
    for (int32_t column = 0; column < kColumns; ++column)
    {
        const cTrainingSlot& slot = GetSlot(row, column);
        // Empty slots are listed only when all is set.
        if (all || slot.GetSkillType() != 0) list.Append(slot.GetCourse());
    }
    return list.GetLength();
}

// Marks the coach's own skills that stand in a used column, row 0 included, then does the same for
// the squad. Old marks are cleared first, so they are gone even when there is no level or current
// club and nothing new is marked.
void cCoach::MarkScheduledSkills()
{
    if (GetSkills()) GetSkills()->ClearUsedMarks();
    const int32_t level = Level(*this);
    if (level <= 0 || !Game().users.GetCurrentClub()) return;
    for (int32_t row = 0; row < kRows; ++row)
        for (int32_t column = 0; column < level; ++column)
            if (cPersonSkill* skill = FindSkill(GetSlot(row, column).GetSkillType())) skill->used = 1;
    MarkPlayerTrainingSkills();
}

void cCoach::MarkPlayerTrainingSkills()
{
    const int32_t level = Level(*this);
    const cClub* club = Game().users.GetCurrentClub();
    if (level <= 0 || !club) return;
    for (int32_t row = 1; row < kRows; ++row)
    {
        // Built afresh for each row, so players are matched only against the skills planned for
        // their own category.
        bool planned[kMaxSkillType + 1] = {};
        for (int32_t column = 0; column < level; ++column)
        {
            const uint32_t type = GetSlot(row, column).GetSkillType();
            if (type <= kMaxSkillType) planned[type] = true;
        }
        RecordRefList list(kSquadCapacity);
        const int32_t count = ListSquadPlayersByCategory(*club, list, RowCategory(row));
        for (int32_t i = 0; i < count; ++i)
        {
            const cPlayer* player = SquadPlayer(list.Get(i));
            cCharacterSkills* skills = player ? player->GetSkills() : nullptr;
            if (!skills) continue;
            // Clearing first removes marks left from an earlier plan; done after the loop below,
            // it would wipe the new ones.
            skills->ClearUsedMarks();
            // Empty slots set planned[0], so type 0 has to be ruled out; the upper limit keeps the
            // index inside the array.
            for (int32_t k = 0; k < skills->GetCount(); ++k)
                if (cPersonSkill* skill = skills->GetSkillAt(k);
                    skill && skill->type != 0 && skill->type <= kMaxSkillType && planned[skill->type])
                    skill->used = 1;
        }
    }
}

// Compares the mean aptitude for the planned skills with the coach's level as a share of 8; the
// lower the mean, the higher the answer. At level 4, ten slots of aptitude 0.3 give 100 - 3 / 5 *
// 100 = 40.
int32_t cCoach::GetTrainingOpinion() const
{
    const float share = static_cast<float>(Level(*this)) / 8.0f;
    float sum = 0.0f;
    float total = 0.0f;
    for (int32_t row = 1; row < kRows; ++row)
        for (int32_t column = 0; column < kColumns; ++column)
        {
            const uint32_t type = GetSlot(row, column).GetSkillType();
            if (type == 0 || !g_CharSkillTypes || !g_CharSkillTypes->GetType(static_cast<int32_t>(type)))
                continue;
            sum += GetSkillAptitude(type);
            total += share;
        }
    // Total is 0 when no slot counts or the level is 0; this avoids the division, and an empty
    // plan answers 100.
    if (total == 0.0f) return static_cast<int32_t>(100.0f - sum);
    return static_cast<int32_t>(100.0f - sum / total * 100.0f);
}
