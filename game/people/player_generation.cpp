// New background players: a birth date under an age limit, a nationality that suits the club, names from the
// name generator, and position and skills copied a little weaker from an existing player of suitable ability.
#include <cstdint>

#include "engine/core/date_time.h"
#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/pnp_comp.h"
#include "game/people/player.h"
#include "game/world/collection.h"
#include "game/world/game_core.h"
#include "game/world/game_random.h"

namespace
{
constexpr int32_t kYoungestAge = 17;
constexpr int32_t kCopyPenalty = 2;
constexpr int32_t kWeakSkill = 15;
constexpr int32_t kBaselinePenalty = 8;
constexpr int32_t kDefaultBaseline = 30;
// Redraws of the template search before the last draw is taken whatever it is.
constexpr int32_t kTemplateRedraws = 10000;
constexpr uint32_t kDatabaseFlag = 1u << 21;

// The country of the club's league while the league's running stage is active.
bool ActiveLeagueCountry(const cClub& club, RecordRef& country)
{
    const RecordRef leagueRef = club.GetLeagueRef();
    const cPnPComp* league = leagueRef.IsOfKind(kKindLeague) ? leagueRef.GetLeague() : nullptr;
    const cCompStage* stage = league && g_GameCore ? g_GameCore->compSystem.GetStageOfComp(league->GetNumber()) : nullptr;
    if (!stage || !stage->IsActive()) return false;
    country = league->GetCountryRef();
    return true;
}

// a + trunc(u x (b - a)) on the game sequence, u in (0, 1].
int32_t BetweenOnGameSequence(int32_t a, int32_t b)
{
    uint32_t state = GetRandomSeed();
    const float u = GameRandom::NextFloat(state);
    SetRandomSeed(state);
    if (a < b) return a + static_cast<int32_t>(u * static_cast<float>(b - a));
    return b + static_cast<int32_t>(u * static_cast<float>(a - b));
}

// Random players of a table, for the template search. A slot draw may hit a free slot and is repeated; on an
// empty table (or one holding only the player being made) that would never end, so the slot draws of a search
// are bounded, and past the bound the table is walked for its first other player instead.
class cTemplateDraw
{
public:
    static constexpr int32_t kSlotDrawBudget = 1000000;

    cTemplateDraw(const cCollection<cPlayer>& table, const cPlayer& self) : m_table(table), m_self(self) {}

    const cPlayer* Next()
    {
        const int32_t highest = m_table.GetHighestIndex();
        while (m_slotDraws < kSlotDrawBudget && highest > 0)
        {
            ++m_slotDraws;
            const cPlayer* found = m_table.Get(BetweenOnGameSequence(1, highest));
            if (found && found != &m_self) return found;
        }
        m_walked = true;
        for (int32_t i = 1; i <= highest; ++i)
            if (const cPlayer* found = m_table.Get(i); found && found != &m_self) return found;
        return nullptr;
    }
    // The walk always answers the same player: drawing again would change nothing.
    bool IsExhausted() const { return m_walked; }

private:
    const cCollection<cPlayer>& m_table;
    const cPlayer& m_self;
    int32_t m_slotDraws = 0;
    bool m_walked = false;
};

// The template: random players until one's ability lies in low .. top; the 10001st redraw is taken untested.
const cPlayer* FindTemplate(const cCollection<cPlayer>* table, const cPlayer& self, int32_t low, int32_t top)
{
    if (!table) return nullptr;
    cTemplateDraw draw(*table, self);
    const cPlayer* candidate = draw.Next();
    for (int32_t redraw = 1; candidate && !draw.IsExhausted(); ++redraw)
    {
        const int32_t ability = candidate->CalcAbility();
        if (ability >= low && ability <= top) break;
        candidate = draw.Next();
        if (redraw > kTemplateRedraws) break;
    }
    return candidate;
}

// A country picked by the name generator; the fallback when it has no usable country to pick.
RecordRef PickCountryOr(const RecordRef& fallback)
{
    cGameCore* game = g_GameCore;
    const RecordRef picked = game ? game->nameGenerator.PickCountry() : RecordRef();
    return picked.IsSet() ? picked : fallback;
}

RecordRef ChooseNationality(const cPlayer::GenerationParams& params, const cClub* club)
{
    if (params.country.IsOfKind(kKindCountry)) return params.country;
    const RecordRef clubCountry = club ? *club->GetCountryRef() : RecordRef();
    RecordRef leagueCountry;
    if (club && ActiveLeagueCountry(*club, leagueCountry))
        return NextRandom() % 7 != 0 ? leagueCountry : PickCountryOr(leagueCountry);
    if (club)
    {
        if (NextRandom() % 7 != 0 && g_GameCore && g_GameCore->nameGenerator.IsUsableCountry(clubCountry)) return clubCountry;
        return PickCountryOr(clubCountry);
    }
    return PickCountryOr(RecordRef());
}
} // namespace

int32_t cPlayer::GenerateNew(GenerationParams params)
{
    cGameCore* game = g_GameCore;
    const uint32_t now = GameMinutesNow();
    m_Fields.baselineAge = 0;

    const int32_t maxAge = params.maxAge < kYoungestAge ? kYoungestAge : params.maxAge;
    const int32_t month = static_cast<int32_t>(NextRandom() % 12) + 1;
    const int32_t years =
        maxAge == kYoungestAge
            ? 0
            : static_cast<int32_t>(NextRandom() % static_cast<uint32_t>(maxAge - kYoungestAge));
    const int32_t year = (game ? game->clock.GetDate().GetYear() : 0) - years - kYoungestAge;
    const int32_t days = DaysInMonth(month, year);
    // A day of 0 is the last day of the month before.
    const int32_t day = days > 0 ? static_cast<int32_t>(NextRandom() % static_cast<uint32_t>(days)) : 0;
    const uint32_t born = cDateTime::ToMinutes(cDateTime(year, month, day));
    SetBirthDate(born);

    const cClub* club = params.club.GetClub();
    SetCountry(ChooseNationality(params, club));
    const RecordRef country = GetCountryRef();

    const uint32_t birth = GetBirthDate();
    const uint32_t first = NextRandom() + now + birth;
    SetFirstNameId(game ? static_cast<uint16_t>(game->nameGenerator.PickFirstName(first, country)) : 0);
    const uint32_t surname = NextRandom() + now + birth;
    SetSurnameId(game ? static_cast<uint16_t>(game->nameGenerator.PickSurname(surname, country)) : 0);
    m_Fields.knownAsId = 0;

    SetClub(RecordRef());
    m_Fields.loanClub = 0;

    int32_t low = 38, high = 58;
    if (club)
    {
        low = club->GetRatingByte() - 32;
        high = club->GetRatingByte() - 2;
    }
    if (params.abilityLow != 0 && params.abilityHigh != 0)
    {
        low = params.abilityLow + kBaselinePenalty;
        high = params.abilityHigh + kBaselinePenalty;
    }
    if (low < 30) low = 30;
    if (high < 40) high = 40;
    if (low > 70) low = 70;
    const int32_t top = high < 80 ? high : 80;

    const cPlayer* model = FindTemplate(params.templates, *this, low, top);
    if (model)
    {
        SetPosition(model->GetPosition());
        m_Fields.squadNumber =
            model->Fields().loanClub ? model->Fields().loanSquadNumber : model->Fields().squadNumber;
    }
    else
    {
        // Nobody to copy: any position, and the band's floor for the ability.
        SetPosition(static_cast<PlayerPosition>(NextRandom() % 18 + 1));
    }
    NormalisePosition();
    SetCondition(100);
    // A template weaker than the penalty would leave no ability at all.
    int32_t baseline = model ? model->CalcAbility() - kBaselinePenalty : low;
    if (baseline < 1) baseline = kDefaultBaseline;
    SetBaselineAbility(baseline);

    for (int32_t k = 1; k <= kSkillCount; ++k)
    {
        const int32_t type = TrainingBonusTypeOfSkill(k);
        if (model)
        {
            int32_t v = model->ScaleSkill(model->GetStoredSkill(k), type ? model->GetTrainingBonus(type) : 0);
            if (v >= 3) v -= kCopyPenalty;
            SetStoredSkill(k, StoredSkillFor(v));
        }
        if (!model || ScaleSkill(GetStoredSkill(k), type ? GetTrainingBonus(type) : 0) < kWeakSkill)
            SetStoredSkill(k, StoredSkillFor(10 + static_cast<int32_t>(NextRandom() % 10)));
    }

    SetPeakAbility(EstimatePeakAbility());
    UpdateDevelopmentFactor(now);
    m_Fields.worthWord &= ~kDatabaseFlag;
    SetActive(1);
    return 1;
}
