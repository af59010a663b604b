/*
 * Keeps one person's skills as a list of refs into the shared skill table; the skill records live
 * in that table, and this object creates and deletes them. ChooseInitialSkills must fill the list,
 * or ReadRecord restore it, before the other methods have anything to work on. After that
 * GainPoints raises a single skill when it is taught, and Update lets idle skills change and
 * writes the capped total back as the owner's rating. Levels are derived from that total, so both
 * compare the level before and after their work. The lookups and lists resolve refs through
 * GetSkillAt and tolerate slots that give no skill.
 */
#include "game/people/person_skills.h"

#include <cstring>

#include "engine/core/random.h"
#include "game/people/character.h"
#include "game/world/game_core.h"
#include "game/world/game_random.h"
#include "game/world/save_stream.h"

namespace
{
// Skill events go to the progressor under the staff kind's category (players and managers have none).
void RecordEvent(int32_t event, const RecordRef& person, int32_t a, int32_t b, const RecordRef& skill)
{
    // Without a running game core the event is dropped, so skill code can run before the game is
    // set up.
    if (!g_GameCore) return;
    int32_t category = 0;
    if (person.IsOfKind(kKindScout))
        category = 6;
    else if (person.IsOfKind(kKindCoach))
        category = 4;
    else if (person.IsOfKind(kKindPhysio))
        category = 5;
    g_GameCore->progressor.RecordEvent(event, category, person, a, b, skill, RecordRef());
}

cAllSkillsTable* AllSkills()
{
    return g_AllSkills;
}

// Integer division leaves a person with all skills at their cap slightly short of the full total.
// With three skills the cap is 333,333 each, which adds up to 999,999, and this turns it into
// 1,000,000.
uint32_t CapTotal(uint64_t sum)
{
    return sum > cCharacterSkills::kFullFrom - 1 ? cCharacterSkills::kFullPoints : static_cast<uint32_t>(sum);
}
} // namespace

void cCharacterSkills::StartHistory(const RecordRef& subject)
{
    m_History.Init(subject, 0);
}

// The cast keeps the low 16 bits, so amounts have to stay within 65,535 to be counted whole.
void cCharacterSkills::AddToHistory(uint32_t amount)
{
    m_History.AddToCurrentWeek(static_cast<uint16_t>(amount));
}

cCharacterSkills::cCharacterSkills() = default;

cCharacterSkills::~cCharacterSkills()
{
    Clear();
    m_History.Reset();
}

// Gives null when the table does not exist, so callers test the result before using it.
cPersonSkill* cCharacterSkills::GetSkillAt(int32_t position) const
{
    return AllSkills() ? AllSkills()->GetSkill(m_List.Get(position)) : nullptr;
}

// The table slots have to be emptied while the list still names them; once the list is reset
// nothing here could find them again. Without a table the list and total are still cleared.
void cCharacterSkills::Clear()
{
    if (cAllSkillsTable* all = AllSkills())
    {
        for (int32_t i = 0; i < m_List.GetLength(); ++i)
        {
            // Only a slot that really holds this person's skill is emptied.
            const RecordRef ref = m_List.Get(i);
            const cPersonSkill* skill = all->GetSkill(ref);
            if (skill && skill->ref == ref) all->DeleteAt(ref.index);
        }
    }
    m_StoredTotal = 0;
    m_List.Reset();
}

int32_t cCharacterSkills::ReserveList(int32_t n)
{
    if (n <= 0 || !m_List.Allocate(n)) return kTableFailed;
    return 0;
}

// Makes one skill for each type the owner's kind may have, gives each an equal share of the
// rating, then shifts points between random pairs so the skills differ. When a skill cannot be
// made the ones before it stay in the list, where Clear can still find and delete them.
int32_t cCharacterSkills::ChooseInitialSkills(cCharacter* owner, uint32_t rating)
{
    if (!owner || !g_CharSkillTypes || !AllSkills()) return kTableFailed;
    RecordRef ownerRef = owner->GetRef();
    const int32_t n = g_CharSkillTypes->CountOfCategory(ownerRef.kind);
    if (n < 1)
    {
        m_List.Reset();
        return 0;
    }
    if (ReserveList(n) != 0) return kTableFailed;

    RecordRefList types;
    g_CharSkillTypes->CollectIndexes(&ownerRef, &types, &cCharSkillType::HasCategoryOfRefPredicate, 0);
    cAllSkillsTable& all = *AllSkills();
    for (int32_t i = 0; i < types.GetLength(); ++i)
    {
        const uint32_t type = types.GetRaw(i);
        if (type == 0) continue;
        const int32_t index = all.GetFreeIndex();
        // Index 0 means no record in a ref, so a free index of 0 or below counts as a full table.
        if (index <= 0 || all.CreateSkill(index) == kNoSlot) return kTableFailed;
        const RecordRef ref(static_cast<uint16_t>(index), kKindPersonSkill);
        m_List.Append(ref);
        cPersonSkill& skill = *all.Get(index);
        skill.ref = ref;
        skill.owner = ownerRef;
        skill.type = static_cast<uint8_t>(type);
    }

    const uint32_t count = static_cast<uint32_t>(m_List.GetLength());
    if (count == 0) return 0;
    // With a rating of 500,000 and 10 skills each starts at 50,000 and can hold at most 100,000.
    // The remainder of the division is dropped.
    const uint32_t per = rating / count;
    // Seeded from the person, so the same person always gets the same split.
    SetRandomSeed(SeedOfRef(ownerRef));
    const uint32_t needed = kFullPoints / count;
    for (int32_t i = 0; i < m_List.GetLength(); ++i)
    {
        cPersonSkill* skill = GetSkillAt(i);
        skill->used = 0;
        skill->points = per;
        skill->pointsNeeded = needed;
    }

    // With a single skill there is no second one to trade with; drawing for one would never end.
    if (count >= 2)
    {
        // There are as many rounds as skills, and a skipped pair still uses up its round.
        for (uint32_t round = 0; round < count; ++round)
        {
            RecordRef refA, refB;
            PickRandomSkillRef(refA);
            do
                PickRandomSkillRef(refB);
            while (refB == refA);
            cPersonSkill* a = AllSkills()->GetSkill(refA);
            cPersonSkill* b = AllSkills()->GetSkill(refB);
            // Keeps the split from becoming extreme: a giver under half the equal share or a
            // receiver over one and a half times it is left alone. With a share of 50,000 those
            // limits are 25,000 and 75,000.
            if (!a || !b || a->points < per / 2 || b->points > per + per / 2) continue;
            const float u = GameRandom::ToUnitFloat(NextRandom());
            float d = static_cast<float>(a->points) * u;
            // Cuts the move to the room the receiver has left. If it holds 70,000 of 100,000 and
            // 48,000 would move, the move shrinks to 30,000.
            if (static_cast<float>(b->points) + d > static_cast<float>(needed))
                d = d - ((static_cast<float>(b->points) + d) - static_cast<float>(needed));
            // A receiver that is already full gives a move of 0, and a part of a point cannot be
            // stored, so both are skipped.
            if (d >= 1.0f)
            {
                a->points = static_cast<uint32_t>(static_cast<float>(a->points) - d);
                b->points = static_cast<uint32_t>(static_cast<float>(b->points) + d);
            }
        }
    }
    // Stores what the skills really add up to after the rounding, which can be a little under the
    // rating passed in. GainPoints and Update leave this value as it is.
    m_StoredTotal = GetTotalPoints();
    return 0;
}

int32_t cCharacterSkills::GainPoints(cCharacter* owner, uint32_t skillType, uint32_t points)
{
    cPersonSkill* skill = FindSkill(skillType);
    if (!skill || !owner) return 0;
    const RecordRef ownerRef = owner->GetRef();
    // Taken before any points change, as the level events below depend on the difference.
    const int32_t before = GetLevel(0);

    const float aptitude = owner->GetSkillAptitude(skillType);
    const uint32_t gain = static_cast<uint32_t>(static_cast<float>(points) * aptitude);
    // The division cannot be by zero, because a skill was found and so the list has an entry. With
    // 10 skills the cap is 100,000: a skill at 99,500 that gains 1,000 points at aptitude 0.8
    // would reach 100,300 and stops at the cap.
    const uint32_t cap = kFullPoints / static_cast<uint32_t>(m_List.GetLength());
    const uint64_t raised = static_cast<uint64_t>(skill->points) + gain;
    skill->points = raised < cap ? static_cast<uint32_t>(raised) : cap;

    // Read before AddRatingFor so that reaching the top can be told from being there already. A
    // rating of 19.9 gives 99, so arriving at exactly 20 afterwards counts as complete once.
    const int32_t percentBefore = static_cast<int32_t>(skill->rating / 20.0f * 100.0f);
    skill->AddRatingFor(owner, 0);
    if (percentBefore != 100 && skill->rating / 20.0f * 100.0f == 100.0f && ownerRef.kind == kKindPlayer)
        RecordEvent(kEventSkillComplete, ownerRef, 0, owner->GetLevel(), skill->ref);
    ++skill->useCount;

    const int32_t after = GetLevel(0);
    if (after != before)
    {
        // The top level event carries the old and the new level, while an ordinary one carries the
        // new level twice.
        if (after == 8)
            RecordEvent(kEventTopLevel, ownerRef, before, 8, skill->ref);
        else
            RecordEvent(kEventLevelUp, ownerRef, after, after, skill->ref);
    }
    return 1;
}

int32_t cCharacterSkills::Update(cCharacter* owner)
{
    if (!owner) return 0;
    // Compares against the rating stored on the owner, so it must be read before SetRating
    // replaces it. A rating of 0 makes GetLevel use the current total instead.
    const int32_t before = GetLevel(owner->GetRating());
    bool anyUsed = false;
    uint64_t sum = 0;
    for (int32_t i = 0; i < m_List.GetLength(); ++i)
    {
        cPersonSkill* skill = GetSkillAt(i);
        if (!skill) continue;
        if (skill->used)
            anyUsed = true;
        else
            skill->AddRatingFor(owner, 1);
        // Summed after AddRatingFor, so the new rating includes today's change to idle skills.
        sum += skill->points;
    }
    owner->SetRating(CapTotal(sum));

    int32_t result = 0;
    if (!anyUsed)
    {
        AddToHistory(0);
        result = kNoneUsed;
    }
    const int32_t after = GetLevel(0);
    // A change of level takes precedence over kNoneUsed, so a caller learns of the level even when
    // no skill was in use.
    if (after != before) result = after == 8 ? kLevelTop : kLevelChanged;
    return result;
}

uint32_t cCharacterSkills::GetTotalPoints() const
{
    // A 64-bit sum cannot wrap before CapTotal limits it.
    uint64_t sum = 0;
    for (int32_t i = 0; i < m_List.GetLength(); ++i)
        if (const cPersonSkill* skill = GetSkillAt(i)) sum += skill->points;
    return CapTotal(sum);
}

int32_t cCharacterSkills::GetLevel(uint32_t points) const
{
    const uint32_t value = points != 0 ? points : GetTotalPoints();
    return LevelOfFraction(static_cast<float>(value) / 1000000.0f);
}

// The threshold at index level is where the next level starts. If that is 0.5 and the total is
// 450,000, about 50,000 points are missing. Level 8 returns first, as it has no next level.
int32_t cCharacterSkills::GetPointsToNextLevel() const
{
    const int32_t level = GetLevel(0);
    if (level >= 8) return 0;
    return static_cast<int32_t>((g_LevelThresholds[level] - GetTotalFraction()) * 1000000.0f);
}

cPersonSkill* cCharacterSkills::FindSkill(uint32_t skillType) const
{
    for (int32_t i = 0; i < m_List.GetLength(); ++i)
    {
        cPersonSkill* skill = GetSkillAt(i);
        if (skill && skill->type == skillType) return skill;
    }
    return nullptr;
}

namespace
{
template <class Accept> int32_t ListWhere(const cCharacterSkills& skills, RecordRefList* list, Accept accept)
{
    if (!list) return 0;
    // Room for the whole list is made up front, so the matches fit however many are accepted.
    list->Allocate(skills.GetCount());
    for (int32_t i = 0; i < skills.GetCount(); ++i)
    {
        const cPersonSkill* skill = skills.GetSkillAt(i);
        if (skill && accept(*skill)) list->Append(skill->ref);
    }
    return list->GetLength();
}
} // namespace

// Copies the refs without looking them up, so unlike the filtered lists it also includes a ref
// whose slot gives no skill.
int32_t cCharacterSkills::ListSkills(RecordRefList* list) const
{
    if (!list) return 0;
    list->Allocate(m_List.GetLength());
    for (int32_t i = 0; i < m_List.GetLength(); ++i)
        list->Append(m_List.Get(i));
    return list->GetLength();
}

int32_t cCharacterSkills::ListSkillsOfCategory(RecordRefList* list, int32_t category) const
{
    return ListWhere(*this, list,
                     [category](const cPersonSkill& skill)
                     {
                         const cCharSkillType* type = skill.GetType();
                         return type && type->HasPositionCategory(category);
                     });
}

int32_t cCharacterSkills::ListSkillsOfTrainingGroup(RecordRefList* list, int32_t group) const
{
    return ListWhere(*this, list,
                     [group](const cPersonSkill& skill)
                     {
                         const cCharSkillType* type = skill.GetType();
                         return type && type->HasTrainingGroup(group);
                     });
}

// A skill is passed over when it alone holds the full 1,000,000, which GainPoints allows to a
// person with a single skill; the result is then null. On a tie the earlier skill wins, while
// GetStrongestSkill takes the later one.
cPersonSkill* cCharacterSkills::GetWeakestSkill() const
{
    cPersonSkill* weakest = nullptr;
    for (int32_t i = 0; i < m_List.GetLength(); ++i)
    {
        cPersonSkill* skill = GetSkillAt(i);
        if (skill && skill->points < kFullPoints && (!weakest || skill->points < weakest->points))
            weakest = skill;
    }
    return weakest;
}

cPersonSkill* cCharacterSkills::GetStrongestSkill() const
{
    cPersonSkill* strongest = nullptr;
    for (int32_t i = 0; i < m_List.GetLength(); ++i)
    {
        cPersonSkill* skill = GetSkillAt(i);
        if (skill && (!strongest || skill->points >= strongest->points)) strongest = skill;
    }
    return strongest;
}

void cCharacterSkills::ClearUsedMarks()
{
    for (int32_t i = 0; i < m_List.GetLength(); ++i)
        if (cPersonSkill* skill = GetSkillAt(i)) skill->used = 0;
}

void cCharacterSkills::PickRandomSkillRef(RecordRef& out) const
{
    // The number is drawn before the length is tested, so an empty list also moves the generator
    // on by one step.
    const uint32_t seed = NextRandom();
    if (m_List.GetLength() > 0) out = m_List.Get(static_cast<int32_t>(seed % m_List.GetLength()));
}

bool cCharacterSkills::BuildRecord(uint8_t (&record)[kRecordSize]) const
{
    // Clearing first leaves unused slots as zero words. The 61 slots take bytes 0 to 243, the
    // reserved words 244 to 255, the history 256 to 587 and the total the last four.
    std::memset(record, 0, kRecordSize);
    if (m_List.GetLength() > kRecordSlots) return false;
    cRecordWriter writer(record, kRecordSize);
    for (int32_t i = 0; i < m_List.GetLength(); ++i)
        writer.U32(static_cast<size_t>(i) * 4, m_List.Get(i).ToWord());
    for (int32_t i = 0; i < kReservedWords; ++i)
        writer.U16(244 + static_cast<size_t>(i) * 2, m_Reserved[i]);
    m_History.WriteRecord(record + kHistoryOffset, cWeeklyHistory::kRecordSize);
    writer.U32(kTotalOffset, m_StoredTotal);
    return true;
}

int32_t cCharacterSkills::WriteRecord(cSaveStream& stream) const
{
    uint8_t record[kRecordSize];
    // A list that is too long fails here, before anything reaches the stream.
    if (!BuildRecord(record)) return kTableFailed;
    return stream.Write(record, kRecordSize);
}

void cCharacterSkills::ReadRecord(const uint8_t (&record)[kRecordSize], const cCharacter* owner)
{
    cRecordReader reader(record, kRecordSize);
    for (int32_t i = 0; i < kReservedWords; ++i)
        m_Reserved[i] = reader.U16(244 + static_cast<size_t>(i) * 2);
    const uint16_t kind = owner ? owner->GetRef().kind : 0;
    // The list is sized by the types the owner's kind has now, not by the record. A kind without
    // types, or a null owner whose kind 0 has none, stops here with just the reserved words
    // restored.
    if (!g_CharSkillTypes || ReserveList(g_CharSkillTypes->CountOfCategory(kind)) != 0) return;
    for (int32_t i = 0; i < kRecordSlots && !m_List.IsFull(); ++i)
    {
        const RecordRef ref = RecordRef::FromWord(reader.U32(static_cast<size_t>(i) * 4));
        // Unused slots and refs of other kinds are skipped. The skills themselves are not in this
        // record, only the refs to them.
        if (ref.index != 0 && ref.kind == kKindPersonSkill) m_List.Append(ref);
    }
    m_StoredTotal = reader.U32(kTotalOffset);
    m_History.ReadRecord(record + kHistoryOffset, cWeeklyHistory::kRecordSize);
}
