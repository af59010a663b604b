/*
 * Runs a scout's working day: his assignments and research list, the skills that decide how well
 * he covers them, and the messages and career events that follow. DailyUpdate brings the skills up
 * to date, then DoDailyScouting divides the day's capacity, and WorkOnPlayer or WorkOnGroup turns
 * a share into knowledge about players. EvaluateTarget names the skills an assignment draws on,
 * and that one list serves coverage, practice and the used marks. Knowledge is measured against
 * GetKnowledgeScale, which follows the number of active players, so a player can stop or start
 * counting as known without being scouted. The level decides how many of the fixed slots are
 * worked.
 */
#include "game/people/scout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "game/people/person_skills.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/world/currency.h"
#include "game/world/game_core.h"
#include "game/world/save_record.h"
#include "game/world/save_stream.h"

namespace
{
// A research list read from a save has room for one entry more than a new one.
constexpr int32_t kResearchRoomOnLoad = cScout::kResearchCapacity + 1;

bool IsClubRef(const RecordRef& ref)
{
    return ref.IsOfKind(kKindClub);
}

// Appends a skill type once.
void AddSkill(std::vector<uint32_t>& skills, uint32_t type)
{
    if (std::find(skills.begin(), skills.end(), type) == skills.end()) skills.push_back(type);
}

// 0 means that no skill applies, and both callers skip it, so 0 must not become the number of a
// real skill.
uint32_t PositionSkill(int32_t position)
{
    switch (GetPositionCategory(position))
    {
    case kPositionCategoryGK:
        return cScout::kSkillGoalkeepers;
    case kPositionCategoryDEF:
        return cScout::kSkillDefenders;
    case kPositionCategoryMID:
        return cScout::kSkillMidfielders;
    case kPositionCategoryATT:
        return cScout::kSkillForwards;
    default:
        return 0;
    }
}

// At a scale of 0, when there are no active players, any knowledge from 0 upwards passes.
bool IsFullyKnown(const cPlayer& player, float scale)
{
    return player.Fields().knowledge >= scale;
}

// Where a player is: his club's country, or for a player without a club nothing.
RecordRef PlayerClubCountry(const cPlayer& player)
{
    const RecordRef club = player.GetClubRef();
    return IsClubRef(club) ? GetScoutClubCountry(club) : RecordRef();
}

// The career events of scouting are of category 6.
constexpr int32_t kEventCategory = 6;

// A scout's message about a reference, with the subject and its generator's argument.
void PostScoutMessage(int32_t type, const RecordRef& about, const RecordRef& subject, const MessageArg& arg)
{
    InformerPost post;
    post.type = type;
    post.about = about;
    post.second = subject;
    post.args[0] = arg;
    Game().informer.Post(post);
}

// The two switches exclude each other: with both set, a player fails one or the other and nobody
// passes. With neither set, only background players are refused.
bool PassesKnowledgeSwitches(const cPlayer& player, bool knownOnly, bool belowScale)
{
    if (player.GetPlayerFlags() & cPlayer::kFlagBackground) return false;
    const float scale = GetKnowledgeScale();
    if (knownOnly && !IsFullyKnown(player, scale)) return false;
    if (belowScale && IsFullyKnown(player, scale)) return false;
    return true;
}

// The whole-percent progress of part over whole, at most 100.
int32_t Percent(float part, float whole)
{
    // Whole must be above 0, which the callers check first. The fraction is dropped, so 99.9 gives
    // 99, and the cap is applied before the cast so that a huge quotient cannot overflow the
    // integer.
    const float p = part / whole * 100.0f;
    return p >= 100.0f ? 100 : static_cast<int32_t>(p);
}

// The message a finished wide assignment posts: with players completed on it, or without.
int32_t DoneMessage(int32_t kind, bool completedSome)
{
    switch (kind)
    {
    case cScoutTask::kClub:
        return completedSome ? kMsgScoutClubDoneWithPlayers : kMsgScoutClubDone;
    case cScoutTask::kCompetition:
        return completedSome ? kMsgScoutCompetitionDoneWithPlayers : kMsgScoutCompetitionDone;
    case cScoutTask::kCountry:
        return completedSome ? kMsgScoutCountryDoneWithPlayers : kMsgScoutCountryDone;
    default:
        return completedSome ? kMsgScoutWorldDoneWithPlayers : kMsgScoutWorldDone;
    }
}

// International assignments fall to the default and answer with their country, as country
// assignments do.
RecordRef TargetOf(const cScoutTask& task)
{
    switch (task.kind)
    {
    case cScoutTask::kPlayer:
        return task.player;
    case cScoutTask::kClub:
        return task.club;
    case cScoutTask::kCompetition:
        return task.competition;
    default:
        return task.country;
    }
}
} // namespace

// Neighbouring bands can share an age: 16 fits both the first and second, and 30 fits both bands
// that end or begin with it. An unlisted band accepts any age.
bool AgeInSearchBand(int32_t band, int32_t age)
{
    switch (band)
    {
    case cScoutTask::kAgeTo16:
        return age <= 16;
    case cScoutTask::kAge16To20:
        return age >= 16 && age <= 20;
    case cScoutTask::kAge21To25:
        return age >= 21 && age <= 25;
    case cScoutTask::kAge26To30:
        return age >= 26 && age <= 30;
    case cScoutTask::kAge30To35:
        return age >= 30 && age <= 35;
    case cScoutTask::kAge36Up:
        return age >= 36;
    default:
        return true;
    }
}

// The middle bands must hold the whole range from low to high: 800000 to 1200000 fits neither 26
// nor 27. Band 31 looks at the upper end only, so 15000000 to 25000000 passes it. A single value
// on a border, such as 500000, fits both neighbours.
bool ValueInSearchBand(int32_t band, int64_t low, int64_t high)
{
    switch (band)
    {
    case 25:
        return high <= 500000;
    case 26:
        return low >= 500000 && high <= 1000000;
    case 27:
        return low >= 1000000 && high <= 2500000;
    case 28:
        return low >= 2500000 && high <= 5000000;
    case 29:
        return low >= 5000000 && high <= 10000000;
    case 30:
        return low >= 10000000 && high <= 20000000;
    case 31:
        return high >= 20000000;
    default:
        return true;
    }
}

// --- Free functions
// --------------------------------------------------------------------------------------------------

int32_t g_PerfectScout = 0;
int32_t g_TotalDiscoveryDays = cPlayer::kDefaultKnowledgeDivisor;

// Null when the current user has no club, so callers must test the result.
cScout* GetUserScout()
{
    const RecordRef club = Game().users.GetCurrentClubRef();
    return IsClubRef(club) ? club.ScoutOf() : nullptr;
}

bool IsPlayerScoutedEnough(const cPlayer& player)
{
    return IsFullyKnown(player, player.GetKnowledgeScale());
}

// With 10000 active players and a divisor of 50 the scale would be 200. It is 0 without active
// players, so code that divides by it has to test for that first.
float GetKnowledgeScale()
{
    return static_cast<float>(Game().players.GetActiveCount()) / cPlayer::GetKnowledgeDivisor();
}

// Each criterion has a setting that lets anyone through: a nationality that is not a country, an
// unlisted age band, kValueAny and position 0. No task at all matches everybody.
bool PlayerMatchesTask(const cScoutTask* task, const cPlayer& player)
{
    if (!task) return true;
    if (task->nationality.IsOfKind(kKindCountry) && task->nationality != player.GetCountryRef()) return false;
    if (!AgeInSearchBand(task->ageBand, player.GetAge())) return false;
    if (task->valueBand != cScoutTask::kValueAny)
    {
        // For other clubs' players the band is tested against the scouted estimate, not the real
        // value.
        int64_t low = player.Fields().scoutedLow;
        int64_t high = player.Fields().scoutedHigh;
        const RecordRef human = Game().users.GetCurrentClubRef();
        if (IsClubRef(human) && player.GetClubRef() == human)
        {
            // His own club's player is valued outright, in the money the screens show.
            const int32_t value = Game().transfers.ValuePlayer(player);
            // Low and high become the same number, so the band test works on a single value.
            // Without a currency object the value is used unconverted.
            low = high = g_Currency ? g_Currency->Convert(1, g_Currency->GetDisplayMode(), value) : value;
        }
        if (!ValueInSearchBand(task->valueBand, low, high)) return false;
    }
    return task->position == 0 || task->position == player.GetPosition();
}

namespace
{
// Where the wide kinds look, before the knowledge switches: the country's players (by club, else by
// nationality), or the players abroad (clubs outside the human manager's country, else other nationalities).
bool IsInCandidatePlace(const cScoutTask& task, const cPlayer& player, bool international,
                        const RecordRef& humanCountry)
{
    // Tested here as well as in PassesKnowledgeSwitches, because WorkOnGroup calls this function
    // directly.
    if (player.GetPlayerFlags() & cPlayer::kFlagBackground) return false;
    const RecordRef club = player.GetClubRef();
    const bool byClub = IsClubRef(club);
    // The club outranks the nationality: a foreigner counts where he plays, and his own country
    // matters only while he has no club.
    const RecordRef where = byClub ? GetScoutClubCountry(club) : player.GetCountryRef();
    const bool inPlace =
        !international ? where == task.country : (byClub ? where != humanCountry : where != task.country);
    return inPlace && PlayerMatchesTask(&task, player);
}

// Looks up the human manager's country on each call. WorkOnGroup walks the whole world and
// therefore works it out once and calls IsInCandidatePlace itself.
bool IsCandidate(const cScoutTask& task, const cPlayer& player, bool international, bool knownOnly,
                 bool belowScale)
{
    if (!PassesKnowledgeSwitches(player, knownOnly, belowScale)) return false;
    return IsInCandidatePlace(task, player, international,
                              GetScoutClubCountry(Game().users.GetCurrentClubRef()));
}
} // namespace

bool IsCountryCandidate(const cScoutTask& task, const cPlayer& player, bool knownOnly, bool belowScale)
{
    return IsCandidate(task, player, false, knownOnly, belowScale);
}

bool IsInternationalCandidate(const cScoutTask& task, const cPlayer& player, bool knownOnly, bool belowScale)
{
    return IsCandidate(task, player, true, knownOnly, belowScale);
}

// --- cScout
// -----------------------------------------------------------------------------------------------------------

cScout::cScout()
{
    ResetAllTasks();
}

cScout::~cScout() = default;

// ReadRecord depends on this to empty the scout before it fills in the saved fields, so a new
// member needs a line here too.
void cScout::Reset()
{
    cPerson::Reset();
    ResetAllTasks();
    m_Research.Reset();
    std::fill(std::begin(m_CategoryCounts), std::end(m_CategoryCounts), uint16_t{0});
    m_DaysWorked = 0;
    m_TasksGiven = 0;
    m_Spare = 0;
}

// Goes through all slots, not just the usable ones, because a slot above the current level may
// still hold an assignment that names the person.
int32_t cScout::OnPersonRemoved(const RecordRef& person)
{
    RemoveFromResearchList(person);
    for (cScoutTask& task : m_Tasks)
    {
        task.RemoveFromStudy(person);
        // The IsSet test keeps an unset reference from matching assignments that name no player.
        if (person.IsSet() && task.player == person) task.Clear();
    }
    return cPerson::OnPersonRemoved(person);
}

// The question score counts against him: a score of 30 gives a morale of 70. The result stays
// within 1..100, so it is not 0 even at the worst score.
int32_t cScout::GetMorale() const
{
    const float morale = 100.0f - Game().standings.GetQuestionScore(GetRef(), kMoraleQuestion);
    return morale < 1.0f ? 1 : morale > 100.0f ? 100 : static_cast<int32_t>(morale);
}

// Characteristics 10 and 12 lower the score and 1 and 3 raise it. With 0.2 and 0.4 for the first
// pair, judgement is 0.7; with 0.8 and 0.9 for the second, the sum is 2.4, times 0.9999, cut to 2.
int32_t cScout::GetTraitScore() const
{
    const float judgement = 1.0f - (GetCharacteristic(10) + GetCharacteristic(12)) / 2.0f;
    const float score = 3.0f * 0.3333f * (judgement + GetCharacteristic(1) + GetCharacteristic(3));
    return score < 1.0f ? 1 : static_cast<int32_t>(score);
}

void cScout::PostStaffMessage()
{
    PostScoutMessage(kMsgScoutStaff, GetRef(), RecordRef(), 0);
}

// Can be const because the mark is set on the skill object, not on the scout. A skill he does not
// have is passed over.
void cScout::MarkSkillUsed(uint32_t type) const
{
    if (cPersonSkill* skill = FindSkill(type)) skill->used = 1;
}

// Starts from no marks and collects the types of running assignments and researched players first.
// The shared list holds each type once, however many targets need it.
void cScout::RebuildSkillMarks()
{
    if (!GetSkills()) return;
    GetSkills()->ClearUsedMarks();
    std::vector<uint32_t> types;
    const int32_t usable = GetUsableSlots();
    for (int32_t i = 0; i < usable; ++i)
        if (m_Tasks[i].IsInUse()) EvaluateTarget(&m_Tasks[i], &types);
    for (int32_t i = 0; i < m_Research.GetLength(); ++i)
        if (const cPlayer* player = m_Research.Get(i).GetPlayer()) GetPlayerCoverage(*player, &types);
    for (uint32_t type : types)
        MarkSkillUsed(type);
}

void cScout::RecordEvent(int32_t event, const RecordRef& subject, int32_t amount,
                         const RecordRef& further) const
{
    Game().progressor.RecordEvent(event, kEventCategory, subject, 0, amount, further, RecordRef());
}

// --- Daily work

int32_t cScout::DailyUpdate(const cGameDay& today, int32_t /*mode*/)
{
    // The skill update writes the skills' total into the rating.
    const uint32_t before = GetRating();
    const int32_t update = UpdateSkills(this);
    // This result ends the day before any scouting, and the caller gets 4.
    if (update == 1) return 4;

    // Scouts of other clubs have their skills updated above but do no assignments and cause no
    // messages.
    if (!IsHumanClub(GetClubRef())) return 0;

    if (update == cCharacterSkills::kLevelChanged)
    {
        RecordEvent(kEventLevelChanged, GetRef(), GetLevel());
        PostScoutMessage(kMsgScoutLevelChanged, GetRef(), RecordRef(), GetLevel());
    }
    else if (update == cCharacterSkills::kLevelTop)
        RecordEvent(kEventTopLevel, GetRef(), 0);

    // Cleared before the work because PracticeSkills marks the skills again as it goes.
    if (GetSkills()) GetSkills()->ClearUsedMarks();
    if (const int32_t result = DoDailyScouting(today)) return result;

    const uint32_t after = GetRating();
    // The comparison also protects the unsigned subtraction: a lower rating records nothing
    // instead of wrapping to a huge gain.
    if (after > before) RecordEvent(kEventRatingGain, GetRef(), static_cast<int32_t>(after - before));
    return 0;
}

int32_t cScout::DoDailyScouting(const cGameDay& today)
{
    const int32_t work = CountActiveWork();
    if (work < 1) return 0;
    // Counts days with any work, not assignments, so five assignments in a day still add 1.
    // GetWorkRatio builds on this.
    ++m_DaysWorked;

    const float scale = GetKnowledgeScale();
    // Without players to know there is nothing to learn, and every amount below would divide by 0.
    if (scale > 0.0f)
    {
        // Capacity grows with the square of the scale and is shared equally. With a scale of 10
        // and 2 pieces of work: 2 times 20 is 40, so 20 for each.
        const float perTask = (scale / 5.0f) * (2.0f * scale) / static_cast<float>(work);
        const int32_t skillCount = GetSkills() ? GetSkills()->GetCount() : 0;
        // With 10 skills: 1000000 / 10 / 121 gives 826. One assignment plus a research list makes
        // work 2 and the divisor 3, so 275, and 276 after the final 1. That last step keeps the
        // practice above 0 even for a scout without skills.
        int32_t practice = (skillCount > 0 ? 1000000 / skillCount : 1) / 121;
        practice /= m_Research.GetLength() > 0 ? work + 1 : work;
        practice += 1;

        // Assignments in slots above the level are kept but get no work until the level reaches
        // them.
        const int32_t usable = GetUsableSlots();
        for (int32_t i = 0; i < usable; ++i)
        {
            cScoutTask& task = m_Tasks[i];
            if (!task.IsInUse()) continue;
            ++task.daysRun;
            // Practice runs before EvaluateTarget is asked for the coverage, so the coverage is
            // read after today's teaching.
            PracticeSkills(task, practice);

            // The developer's perfect scout covers every assignment whole.
            const float coverage = g_PerfectScout != 0 ? 1.0f : EvaluateTarget(&task, nullptr);
            const float amount = coverage * perTask;
            const int32_t done = task.kind == cScoutTask::kPlayer ? WorkOnPlayer(task, amount, scale)
                                                                  : WorkOnGroup(task, amount, scale);
            // Only 1 ends an assignment. Both 0 and the 2 from WorkOnPlayer leave it in its slot
            // for the next day.
            if (done != 1) continue;

            RecordEvent(kEventTaskDone, task.ownRef, 0,
                        task.kind == cScoutTask::kPlayer ? task.player : RecordRef());
            // The event above and this call both need the assignment's fields, so Clear has to
            // stay last.
            RebuildSkillMarks();
            task.Clear();
        }
    }

    const int32_t unreported = CountScoutedUnreported(nullptr);
    // The event comes once a week for any number of unreported players, while the message below
    // comes on each working day on which the threshold is reached.
    if (today.newWeek && unreported > 0) RecordEvent(kEventUnreported, RecordRef(), unreported);
    if (unreported >= kUnreportedWarning)
        PostScoutMessage(kMsgScoutUnreported, GetRef(), RecordRef(), unreported);
    return 0;
}

// Calls EvaluateTarget for its list of types and ignores the coverage it returns. The list is
// empty for a scout without a club, who then learns nothing here.
void cScout::PracticeSkills(const cScoutTask& task, int32_t perTask)
{
    std::vector<uint32_t> types;
    EvaluateTarget(&task, &types);
    if (types.empty()) return;
    // Divided by the number of types, so an assignment that draws on many skills trains each of
    // them less. The test for an empty list above prevents a division by 0.
    const int32_t share = perTask / static_cast<int32_t>(types.size());
    for (uint32_t type : types)
    {
        const cPersonSkill* skill = FindSkill(type);
        const float progress = skill ? skill->GetProgress() : 0.0f;
        const float aptitude = skill ? skill->rating : 0.0f;
        MarkSkillUsed(type);
        // The plain share plus a bonus for what he already knows. With a share of 100, progress
        // 0.6 and rating 10, the bonus is 0.6 times 0.5 times 50, which is 15, so 115 points. A
        // skill he lacks gets the plain 100.
        const float points =
            progress * (aptitude / 20.0f) * (static_cast<float>(share) * 0.5f) + static_cast<float>(share);
        TeachSkill(this, type, static_cast<uint32_t>(points));
    }
}

// Returns 1 when the player has become fully known, 2 while work goes on, and 0 when nothing was
// done because the player is gone or belongs to the scout's own club.
int32_t cScout::WorkOnPlayer(cScoutTask& task, float amount, float scale)
{
    cPlayer* target = task.player.GetPlayer();
    if (!target) return 0;
    const RecordRef own = GetClubRef();
    if (IsClubRef(own) && target->GetClubRef() == own) return 0;

    // AddKnowledge wants a pointer, hence the local copy. Anything left in it is not passed on to
    // another assignment.
    float points = amount;
    if (target->AddKnowledge(&points) == 1 && IsFullyKnown(*target, scale))
    {
        PostScoutMessage(kMsgScoutPlayerKnown, GetRef(), task.player, task.player);
        return 1;
    }
    const int32_t before = task.progress;
    task.SetProgress(Percent(target->Fields().knowledge, scale));
    // Fires on the crossing alone: 48 to 52 records the event, 52 to 55 does not.
    if (before < 50 && task.progress >= 50) RecordEvent(kEventTaskHalfWay, task.ownRef, task.progress);
    return 2;
}

// Works in four stages: gather the candidates, top up the study list, spend the day's amount on
// it, then measure progress. Returns 1 when the assignment is finished and 0 otherwise.
int32_t cScout::WorkOnGroup(cScoutTask& task, float amount, float scale)
{
    const RecordRef own = GetClubRef();
    const RecordRef human = Game().users.GetCurrentClubRef();
    // The placeholder stands for the clubs ListOtherClubs gives for the country. It is kept away
    // from FindCompetition and GetAllClubs, which work on a real competition.
    const bool placeholder = task.competition == cScoutTask::kOtherCompetitions;

    if (task.kind == cScoutTask::kClub && task.club == own) return 0;
    if (task.kind == cScoutTask::kCompetition && !placeholder)
    {
        RecordRef country;
        int32_t code = 0;
        // An assignment whose competition cannot be found stays in its slot, with its progress
        // unchanged.
        if (!Game().compDefinitions.FindCompetition(task.competition, country, code)) return 0;
    }

    // Candidates, and what the progress will be measured against.
    std::vector<RecordRef> candidates;
    std::vector<RecordRef> squad;
    int32_t knownBefore = 0;
    int32_t matching = 0;
    // Clubs and squads may yield the same reference twice, so duplicates are refused here. The
    // walk over the world below visits each player once and adds directly, which avoids this
    // linear search on a long list.
    const auto addCandidate = [&](const RecordRef& ref)
    {
        if (std::find(candidates.begin(), candidates.end(), ref) == candidates.end())
            candidates.push_back(ref);
    };
    switch (task.kind)
    {
    case cScoutTask::kClub:
        // Matching and knownBefore stay 0 for a club, because its progress is counted from the
        // squad at the end.
        GetScoutClubSquad(task.club, squad);
        for (const RecordRef& ref : squad)
        {
            const cPlayer* player = ref.GetPlayer();
            if (player && !IsFullyKnown(*player, scale) && PlayerMatchesTask(&task, *player))
                addCandidate(ref);
        }
        break;
    case cScoutTask::kCompetition:
    {
        std::vector<RecordRef> clubs;
        if (placeholder)
            ListOtherClubs(task.country, clubs);
        else
            Game().compDefinitions.GetAllClubs(task.competition, clubs);
        for (const RecordRef& club : clubs)
        {
            GetScoutClubSquad(club, squad);
            for (const RecordRef& ref : squad)
            {
                const cPlayer* player = ref.GetPlayer();
                if (!player || !PlayerMatchesTask(&task, *player)) continue;
                // Counted before the player is sorted, since matching is the total that progress
                // is measured against.
                ++matching;
                // Players of the human manager's club count as known, so they do not hold the
                // progress below 100.
                const bool atHuman = IsClubRef(human) && player->GetClubRef() == human;
                if (IsFullyKnown(*player, scale) || atHuman)
                    ++knownBefore;
                else if (club != own)
                    addCandidate(ref);
            }
        }
        break;
    }
    default:
    {
        // One walk over the world sorts the matching players into the known and the candidates; the scale and
        // the human manager's country are the same for every player.
        const bool international = task.kind == cScoutTask::kInternational;
        const RecordRef humanCountry = GetScoutClubCountry(human);
        for (const cPlayer& player : Game().players)
        {
            if (!IsInCandidatePlace(task, player, international, humanCountry)) continue;
            ++matching;
            if (IsFullyKnown(player, scale))
                ++knownBefore;
            else
                candidates.push_back(player.GetRef());
        }
        break;
    }
    }

    // Nobody under study and nobody left to draw means the work is done. The number completed over
    // the whole assignment, not just today, selects the message.
    if (task.GetStudyCount() == 0 && candidates.empty())
    {
        PostScoutMessage(DoneMessage(task.kind, task.completed > 0), GetRef(), TargetOf(task), TargetOf(task));
        task.SetProgress(100);
        return 1;
    }

    // Fill the study list with random candidates not studied yet.
    const float unit = scale / 5.0f;
    // One study place for each fifth of the scale in the day's amount, rounded up. With a scale of
    // 10 the unit is 2, so an amount of 10 asks for 5 players. At least one is wanted even when
    // the coverage is 0.
    const int32_t wanted = std::max(1, static_cast<int32_t>(std::ceil(amount / unit)));
    task.GrowStudyRoom(wanted);
    int32_t fresh = 0;
    for (const RecordRef& ref : candidates)
        if (!task.IsStudying(ref)) ++fresh;
    const int32_t count = static_cast<int32_t>(candidates.size());
    // The list may hold players who are no longer candidates: once every candidate is in it, a further draw
    // would never find a fresh one, so the filling stops there.
    for (int32_t n = wanted - task.GetStudyCount(); n > 0 && fresh > 0 && task.GetStudyCount() < count; --n)
    {
        RecordRef drawn;
        // Draws again until it hits someone not yet studied. A positive fresh count guarantees
        // that such a candidate exists, so the loop can end, and also that count is not 0 in the
        // remainder.
        do
            drawn = candidates[NextRandom() % static_cast<uint32_t>(count)];
        while (task.IsStudying(drawn));
        if (!task.PutInStudy(drawn)) break;
        --fresh;
    }

    // Study.
    int32_t completedToday = 0;
    float remaining = amount;
    // Places are served in order and the rest of the amount moves on through the pointer. Later
    // places may get nothing today, but their players stay in the list.
    for (int32_t i = 0; i < task.GetStudyRoom() && remaining > 0.0f; ++i)
    {
        const RecordRef ref = task.GetStudySlot(i);
        if (!ref.IsPlayer()) continue;
        cPlayer* player = ref.GetPlayer();
        if (!player)
        {
            // The reference no longer leads to a player, so the place is freed for a new
            // candidate.
            task.EmptyStudySlot(i);
            continue;
        }
        if (player->AddKnowledge(&remaining) == 1 && IsFullyKnown(*player, scale))
        {
            // This count lives in the assignment and adds up over its days, while completedToday
            // serves today's progress alone.
            ++task.completed;
            ++completedToday;
            task.EmptyStudySlot(i);
        }
    }

    // Progress.
    float part = 0.0f;
    float whole = 0.0f;
    // A club is measured by its whole squad, without the age, value or position filters: 10 known
    // of 25 gives 40.
    if (task.kind == cScoutTask::kClub)
    {
        GetScoutClubSquad(task.club, squad);
        for (const RecordRef& ref : squad)
            if (const cPlayer* player = ref.GetPlayer(); player && IsFullyKnown(*player, scale)) ++part;
        whole = static_cast<float>(squad.size());
    }
    else
    {
        // Players completed today were counted as candidates above, not as known, so adding both
        // counts nobody twice. With 30 known before, 2 today and 80 matching, progress is 40.
        part = static_cast<float>(completedToday + knownBefore);
        whole = static_cast<float>(matching);
    }
    const int32_t before = task.progress;
    // With nobody to measure against, progress falls to 0 and the assignment goes on. This also
    // keeps Percent from dividing by 0.
    if (whole <= 0.0f)
    {
        task.SetProgress(0);
        return 0;
    }
    task.SetProgress(Percent(part, whole));
    // Comes before the half-way test, so a jump from below 50 straight to 100 does not record the
    // half-way event.
    if (task.progress >= 100) return 1;
    if (before < 50 && task.progress >= 50) RecordEvent(kEventTaskHalfWay, task.ownRef, task.progress);
    return 0;
}

// --- Coverage and estimates

float cScout::EvaluateTarget(const cScoutTask* task, std::vector<uint32_t>* skills) const
{
    const RecordRef own = GetClubRef();
    // A scout without a club, or a missing task, counts as full coverage, and the caller's skill
    // list is left as it was.
    if (!IsClubRef(own) || !task) return 1.0f;
    // Kept apart from the caller's list, which may already hold types of other targets, as in
    // RebuildSkillMarks. The average must cover this target alone.
    std::vector<uint32_t> used;

    const auto homeOrAbroad = [&](const RecordRef& where, const RecordRef& home)
    { AddSkill(used, where == home ? kSkillHome : kSkillAbroad); };
    switch (task->kind)
    {
    case cScoutTask::kInternational:
        AddSkill(used, kSkillAbroad);
        break;
    case cScoutTask::kCountry:
        // A country is compared with the country of the scout's club, whereas the other kinds
        // below are compared with the country stored in the task.
        homeOrAbroad(task->country, GetScoutClubCountry(own));
        break;
    case cScoutTask::kCompetition:
    {
        RecordRef where = task->country;
        int32_t code = 0;
        // The placeholder skips the lookup and keeps the task's own country, so it counts as home.
        // A competition that is not found leaves the place unset, which counts as abroad when the
        // task names a country.
        if (task->competition != cScoutTask::kOtherCompetitions &&
            !Game().compDefinitions.FindCompetition(task->competition, where, code))
            where = RecordRef();
        homeOrAbroad(where, task->country);
        break;
    }
    case cScoutTask::kClub:
        homeOrAbroad(GetScoutClubCountry(task->club), task->country);
        break;
    case cScoutTask::kPlayer:
        // A player without a club adds neither the home nor the abroad skill.
        if (const cPlayer* player = task->player.GetPlayer())
            if (const RecordRef club = player->GetClubRef(); IsClubRef(club))
                homeOrAbroad(GetScoutClubCountry(club), task->country);
        break;
    default:
        break;
    }
    // Uses the position the task asks for, not the position of the player it names.
    if (const uint32_t skill = PositionSkill(task->position)) AddSkill(used, skill);
    if (task->ageBand == cScoutTask::kAge16To20 || task->ageBand == cScoutTask::kAge21To25)
        AddSkill(used, kSkillYoung);
    // Ages 16 to 20 draw on both the young and the youth skill, ages 21 to 25 on the young one
    // alone.
    if (task->ageBand == cScoutTask::kAge16To20) AddSkill(used, kSkillYouth);
    if (task->kind == cScoutTask::kClub || task->kind == cScoutTask::kCompetition)
        AddSkill(used, kSkillClubs);
    if (task->kind == cScoutTask::kClub) AddSkill(used, kSkillClubOnly);
    if (task->kind == cScoutTask::kCountry || task->kind == cScoutTask::kInternational)
        AddSkill(used, kSkillCountries);

    float sum = 0.0f;
    for (uint32_t type : used)
    {
        const cPersonSkill* skill = FindSkill(type);
        // A skill he lacks adds 0 but still counts in the average: progress of 0.6 and 0.3 with a
        // third skill missing gives 0.3.
        sum += skill ? skill->GetProgress() : 0.0f;
        if (skills) AddSkill(*skills, type);
    }
    // A task that draws on no skill has a coverage of 0, so it brings no knowledge.
    return used.empty() ? 0.0f : sum / static_cast<float>(used.size());
}

// The counterpart of EvaluateTarget for a single player: the types follow from his real club,
// position and age instead of an assignment's filters.
float cScout::GetPlayerCoverage(const cPlayer& player, std::vector<uint32_t>* skills) const
{
    const RecordRef own = GetClubRef();
    if (!IsClubRef(own)) return 1.0f;
    std::vector<uint32_t> used;

    const RecordRef where = PlayerClubCountry(player);
    // Stays true for a player without a club country. He then needs the countries skill, although
    // neither home nor abroad is added for him.
    bool abroad = true;
    if (where.IsSet())
    {
        abroad = where != GetScoutClubCountry(own);
        AddSkill(used, abroad ? kSkillAbroad : kSkillHome);
    }
    if (const uint32_t skill = PositionSkill(player.GetPosition())) AddSkill(used, skill);
    const int32_t age = player.GetAge();
    if (age <= 25) AddSkill(used, kSkillYoung);
    AddSkill(used, kSkillClubs);
    AddSkill(used, kSkillClubOnly);
    if (abroad) AddSkill(used, kSkillCountries);
    if (age <= 20) AddSkill(used, kSkillYouth);

    float sum = 0.0f;
    for (uint32_t type : used)
    {
        const cPersonSkill* skill = FindSkill(type);
        sum += skill ? skill->GetProgress() : 0.0f;
        if (skills) AddSkill(*skills, type);
    }
    // Needs no test for an empty list, because the two club skills are added for any player.
    return sum / static_cast<float>(used.size());
}

// Returns the value blurred by what is still unknown about the player, limited to 0..cap. A value
// of 0, or a reference that leads to no player, gives 0.
int32_t cScout::EstimateWithError(int32_t value, const RecordRef& ref, int32_t cap) const
{
    if (value == 0 || !ref.IsPlayer()) return 0;
    const cPlayer* player = ref.GetPlayer();
    if (!player) return 0;
    const float scale = GetKnowledgeScale();
    // With no scale to measure by, the player counts as fully known.
    const float known = scale > 0.0f ? player->Fields().knowledge / scale : 1.0f;
    const float unknown = 1.0f - known;
    const float spread = static_cast<float>(value) * 0.25f;
    const float coverage = GetPlayerCoverage(*player, nullptr);
    // The draws run on a local state seeded from the reference, which ties the error to the player
    // and not to the moment of asking.
    uint32_t state = SeedOfRef(ref);
    const float r1 = GameRandomSigned(state);
    const float r2 = GameRandomSigned(state);
    // For a value of 1000000, 0.6 known, coverage 0.5 and draws of 0.5 and -0.2: the spread is
    // 250000 and 0.4 is unknown, so the errors are 25000 and -20000 and the estimate is 1005000.
    // At full knowledge both errors vanish.
    const float estimate =
        static_cast<float>(value) + r1 * spread * unknown * coverage + r2 * spread * unknown;
    if (estimate < 0.0f) return 0;
    // Limited while still a float, so the cast below receives a number no larger than cap.
    if (estimate > static_cast<float>(cap)) return cap;
    return static_cast<int32_t>(estimate);
}

// Days worked so far against days left on the contract: 60 worked with 120 left gives 0.5. The
// ratio therefore rises as the contract runs out and can exceed 1.
float cScout::GetWorkRatio() const
{
    PersonContract contract;
    if (!GetContract(contract)) return 0.0f;
    const uint32_t now = Game().clock.GetTime();
    // Must come before the subtraction, which is unsigned and would wrap for an expired contract.
    if (contract.end <= now) return 0.0f;
    const uint32_t days = (contract.end - now) / GameTime::kMinutesPerDay;
    // Less than a full day left gives 0 days, which is answered with 0 instead of a division.
    return days == 0 ? 0.0f : static_cast<float>(m_DaysWorked) / static_cast<float>(days);
}

// The research list counts as one piece of work, however many players are in it. DoDailyScouting
// divides by this number and stops when it is 0.
int32_t cScout::CountActiveWork() const
{
    int32_t work = m_Research.GetLength() > 0 ? 1 : 0;
    const int32_t usable = GetUsableSlots();
    for (int32_t i = 0; i < usable; ++i)
        if (m_Tasks[i].IsInUse()) ++work;
    return work;
}

// --- Save record

int32_t cScout::WriteRecord(cSaveStream& stream, uint8_t* buffer, size_t size)
{
    if (!buffer || size < kRecordSize) return kErrNoRecord;
    // Research entries beyond the list's length are not written below, so they must already read
    // as 0.
    std::fill(buffer, buffer + kRecordSize, uint8_t{0});
    cRecordWriter record(buffer, kRecordSize);
    for (int32_t i = 0; i < kCategoryCount; ++i)
        record.U16(2 * static_cast<size_t>(i), m_CategoryCounts[i]);
    // Bounded by the capacity as well as the length, because a loaded list has room for one entry
    // more. The words start at byte 8 and the next field is at 408, which leaves space for 100 of
    // them.
    for (int32_t i = 0; i < kResearchCapacity && i < m_Research.GetLength(); ++i)
        record.U32(8 + 4 * static_cast<size_t>(i), m_Research.Get(i).ToWord());
    record.U32(408, m_DaysWorked);
    record.U32(412, m_TasksGiven);
    for (int32_t i = 0; i < kTaskCount; ++i)
        m_Tasks[i].WriteRecord(buffer + kTaskRecordsOffset + cScoutTask::kRecordSize * static_cast<size_t>(i),
                               cScoutTask::kRecordSize);
    record.U32(1408, m_Spare);
    record.U32(kCheckOffset, kCheckValue);
    // The person's part goes into the same buffer, and this is the call that gets the stream, so
    // the scout's own fields must be in place before it.
    return cPerson::WriteRecord(stream, buffer, kRecordSize, kPersonOffset);
}

int32_t cScout::ReadRecord(cSaveStream& stream, const uint8_t* data, size_t size)
{
    if (!data || size < kRecordSize) return kErrNoRecord;
    cRecordReader record(data, kRecordSize);
    // Checked before Reset, so a refused record leaves the scout as he was.
    if (record.U32(kCheckOffset) != kCheckValue) return kErrBadCheck;
    Reset();
    for (int32_t i = 0; i < kCategoryCount; ++i)
        m_CategoryCounts[i] = record.U16(2 * static_cast<size_t>(i));
    m_DaysWorked = record.U32(408);
    m_TasksGiven = record.U32(412);
    for (int32_t i = 0; i < kTaskCount; ++i)
    {
        m_Tasks[i].ReadRecord(data + kTaskRecordsOffset + cScoutTask::kRecordSize * static_cast<size_t>(i),
                              cScoutTask::kRecordSize);
        // A slot's own reference is its place, whatever the record says.
        m_Tasks[i].ownRef = RecordRef(static_cast<uint16_t>(i + 1), kKindScoutAssignment);
    }
    m_Spare = record.U32(1408);

    // Counted first so that an empty list allocates nothing. AddToResearchList makes room later
    // when the first player is added.
    int32_t players = 0;
    for (int32_t i = 0; i < kResearchCapacity; ++i)
        if (RecordRef::FromWord(record.U32(8 + 4 * static_cast<size_t>(i))).IsPlayer()) ++players;
    if (players > 0 && m_Research.Allocate(kResearchRoomOnLoad))
        for (int32_t i = 0; i < kResearchCapacity; ++i)
            if (const RecordRef ref = RecordRef::FromWord(record.U32(8 + 4 * static_cast<size_t>(i)));
                ref.IsPlayer())
                m_Research.Append(ref);

    // Has to follow Reset, which also resets the person's part and would wipe what is read here.
    return cPerson::ReadRecord(stream, data + kPersonOffset, size - kPersonOffset);
}

// --- Slots

void cScout::ResetAllTasks()
{
    for (int32_t i = 0; i < kTaskCount; ++i)
    {
        m_Tasks[i].Clear();
        // References count from 1, so slot 0 has index 1. Set after Clear so that the slot ends up
        // with its reference.
        m_Tasks[i].ownRef = RecordRef(static_cast<uint16_t>(i + 1), kKindScoutAssignment);
    }
}

// A level of 0 or less still gives one slot, and a level above kTaskCount gives no more than the
// array holds.
int32_t cScout::GetUsableSlots() const
{
    return std::clamp(GetLevel(), 1, static_cast<int32_t>(kTaskCount));
}

int32_t cScout::FindFreeTaskSlot() const
{
    const int32_t usable = GetUsableSlots();
    for (int32_t i = 0; i < usable; ++i)
        if (!m_Tasks[i].IsInUse()) return i;
    return -1;
}

int32_t cScout::IsTaskListFull() const
{
    return FindFreeTaskSlot() < 0 ? 1 : 0;
}

// Looks at the usable slots alone, so an assignment kept in a slot above the level does not change
// the answer.
int32_t cScout::AreAllTasksFree() const
{
    const int32_t usable = GetUsableSlots();
    for (int32_t i = 0; i < usable; ++i)
        if (m_Tasks[i].IsInUse()) return 0;
    return 1;
}

// A slot of -1 means the first free one. A slot given outright is overwritten even if it is in
// use, and it may lie above the level. Without a valid slot the result is an unset reference and
// the counter stays as it is.
RecordRef cScout::AddTask(const cScoutTask& task, int32_t slot)
{
    if (slot == -1) slot = FindFreeTaskSlot();
    if (slot < 0 || slot >= kTaskCount) return RecordRef();
    cScoutTask& into = m_Tasks[slot];
    into.CopyFrom(task);
    // Set after the copy, because the source may carry the reference of another slot.
    into.ownRef = RecordRef(static_cast<uint16_t>(slot + 1), kKindScoutAssignment);
    ++m_TasksGiven;
    return into.ownRef;
}

namespace
{
bool TaskAimsAt(const cScoutTask& task, const RecordRef& target)
{
    // Without this an unset target could match tasks whose field is unset as well.
    if (!target.IsSet()) return false;
    // The target's kind picks the field, not the task's kind. A country therefore also matches
    // club and competition tasks that carry that country.
    switch (target.kind)
    {
    case kKindPlayer:
        return task.player == target;
    case kKindClub:
        return task.club == target;
    case kKindCountry:
        return task.country == target;
    case kKindLeague:
        return task.competition == target;
    default:
        return false;
    }
}
} // namespace

// Returns the first match in slot order. The pointer leads into the scout's own array, so a later
// Clear or AddTask on that slot changes what it shows.
cScoutTask* cScout::FindTask(const RecordRef& target)
{
    const int32_t usable = GetUsableSlots();
    for (int32_t i = 0; i < usable; ++i)
        if (TaskAimsAt(m_Tasks[i], target)) return &m_Tasks[i];
    return nullptr;
}

// Clears each match, also in slots above the level that FindTask does not look at. No event or
// message is sent.
void cScout::CancelTask(const RecordRef& target)
{
    for (cScoutTask& task : m_Tasks)
        if (TaskAimsAt(task, target)) task.Clear();
}

// Free slots are listed too, so the result is the number of usable slots and not of running
// assignments; 0 means the list got no room.
int32_t cScout::ListTaskRefs(RecordRefList& list) const
{
    const int32_t usable = GetUsableSlots();
    if (!list.Allocate(usable)) return 0;
    // By place: a slot never used yet has no own reference to give.
    for (int32_t i = 0; i < usable; ++i)
        list.Append(RecordRef(static_cast<uint16_t>(i + 1), kKindScoutAssignment));
    return usable;
}

// --- Research list

int32_t cScout::FindInResearchList(const RecordRef& player) const
{
    for (int32_t i = 0; i < m_Research.GetLength(); ++i)
        if (m_Research.Get(i) == player) return i;
    return -1;
}

int32_t cScout::AddToResearchList(const RecordRef& player)
{
    // A player already listed counts as success and is not added twice.
    if (FindInResearchList(player) >= 0) return 1;
    // Room is made on the first addition. A list restored from a save already has its room and
    // keeps it.
    if (m_Research.GetCapacity() == 0 && !m_Research.Allocate(kResearchCapacity)) return 0;
    return m_Research.Append(player);
}

// Returns 0 when the player was not listed, so OnPersonRemoved can call it for anybody.
int32_t cScout::RemoveFromResearchList(const RecordRef& player)
{
    const int32_t i = FindInResearchList(player);
    return i < 0 ? 0 : m_Research.RemoveAt(i);
}
