// RecordRef's resolvers: references turned into the records of the game world's tables.
#include <cstring>

#include "game/clubs/club.h"
#include "game/clubs/club_centres.h"
#include "game/clubs/stadium.h"
#include "game/clubs/facility_types.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/progressor.h"
#include "game/people/char_skill_types.h"
#include "game/people/coaches_table.h"
#include "game/people/commercial_managers_table.h"
#include "game/people/physios_table.h"
#include "game/people/players.h"
#include "game/people/users.h"
#include "game/people/scout_assignments.h"
#include "game/people/scouts_table.h"
#include "game/people/staff_work.h"
#include "game/people/staff_work_slots.h"
#include "game/people/user_manager.h"
#include "game/world/cities.h"
#include "game/world/clubs_table.h"
#include "game/people/managers_table.h"
#include "game/world/countries.h"
#include "game/world/record_ref.h"
#include "game/world/stadiums.h"
#include "game/world/game_core.h"

namespace
{
// The running game's table; outside a game a reference names nothing.
#define TABLE(name) (g_GameCore ? &g_GameCore->name : nullptr)

// A table's record at the reference's index when the reference is of the table's kind, else null.
template <class Table> auto ByIndex(Table* table, const RecordRef& ref, uint16_t kind)
{
    // The kind is checked before the index is used, because every table numbers its own records:
    // index 12 of kind club must not be answered with player 12.
    return table && ref.IsOfKind(kind) ? table->Get(ref.index) : nullptr;
}

// Copies text, or the fallback when text is missing or empty, cut to the buffer.
void CopyName(char* buffer, size_t size, const char* text, const char* fallback = "")
{
    // A size of 0 has to leave here, since size - 1 below would wrap round to a huge unsigned
    // value.
    if (!buffer || size == 0) return;
    if (!text || !*text) text = fallback ? fallback : "";
    // One byte is kept for the terminator: a 10-character text in a buffer of 8 is cut to 7
    // characters plus the zero.
    const size_t length = std::min(std::strlen(text), size - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}
} // namespace

cPlayer* RecordRef::GetPlayer() const
{
    return ByIndex(TABLE(players), *this, kKindPlayer);
}

// Looser than GetPlayer: any kind other than 0 is accepted and only the index picks the player, so
// the caller must already know that the index is a player's.
cPlayer* RecordRef::GetPlayerByIndex() const
{
    const cPlayers* players = TABLE(players);
    return players && kind != 0 ? players->Get(index) : nullptr;
}

cManager* RecordRef::GetManager() const
{
    // A human manager is kept in the users table, not among the computer managers, so his kind is
    // sent there first. Callers holding a club's manager reference need not know which of the two
    // it is.
    if (IsOfKind(kKindUser)) return GetUser();
    return ByIndex(TABLE(managers), *this, kKindComputerManager);
}

cUserManager* RecordRef::GetUser() const
{
    return ByIndex(TABLE(users), *this, kKindUser);
}

cScout* RecordRef::GetScout() const
{
    return ByIndex(TABLE(scouts), *this, kKindScout);
}

cCoach* RecordRef::GetCoach() const
{
    return ByIndex(TABLE(coaches), *this, kKindCoach);
}

cPhysio* RecordRef::GetPhysio() const
{
    return ByIndex(TABLE(physios), *this, kKindPhysio);
}

cCommercialManager* RecordRef::GetCommercialManager() const
{
    return ByIndex(TABLE(commercialManagers), *this, kKindCommercialManager);
}

cClub* RecordRef::GetClub() const
{
    return ByIndex(TABLE(clubs), *this, kKindClub);
}

cCountry* RecordRef::GetCountry() const
{
    return ByIndex(TABLE(countries), *this, kKindCountry);
}

cCity* RecordRef::GetCity() const
{
    return ByIndex(TABLE(cities), *this, kKindCity);
}

cStadium* RecordRef::GetStadium() const
{
    return ByIndex(TABLE(stadiums), *this, kKindStadium);
}

cPnPComp* RecordRef::GetCompetition() const
{
    // No kind check here: the whole reference goes to Find, as this serves both leagues and cups.
    // Callers that want only one of them test the kind themselves, as GetLeague does.
    return g_GameCore ? g_GameCore->compDefinitions.Find(*this) : nullptr;
}

cPnPComp* RecordRef::GetLeague() const
{
    cPnPComp* comp = IsOfKind(kKindLeague) ? GetCompetition() : nullptr;
    // The kind in the reference is not enough; the competition found must also report itself a
    // league, otherwise the answer is null.
    return comp && comp->IsLeague() ? comp : nullptr;
}

cFixture* RecordRef::GetFixture() const
{
    return g_GameCore ? g_GameCore->compSystem.GetFixSystem().GetFixture(*this) : nullptr;
}

cTactic* RecordRef::GetTactic() const
{
    // The test of g_GameCore stands before Game(), so the game is not reached for while none is
    // running.
    return IsOfKind(kKindTactic) && g_GameCore ? Game().tactics.GetSlot(index) : nullptr;
}

cPersonSkill* RecordRef::GetSkill() const
{
    return g_GameCore ? g_GameCore->charSkillTypes.GetAllSkills().GetSkill(*this) : nullptr;
}

cFacilityType* RecordRef::GetFacilityType() const
{
    return IsOfKind(kKindFacilityType) && g_GameCore ? g_GameCore->facilityTypes.Get(index) : nullptr;
}

cProgressorItem* RecordRef::GetProgressorItem() const
{
    return IsOfKind(kKindProgressorItem) && g_GameCore ? g_GameCore->progressor.Get(index) : nullptr;
}

cCentre* RecordRef::GetUserTrainingCentre() const
{
    // The :: is needed: inside the class the plain name means this member, which would call itself
    // without end. Only the kind is tested and the index plays no part. A reference of
    // kKindTrainingCentre gives null here, though GetUserCentre accepts it.
    return IsOfKind(kKindTrainingCentre2) ? ::GetUserTrainingCentre() : nullptr;
}

cCentre* RecordRef::GetUserMedicalCentre() const
{
    return IsOfKind(kKindMedicalCentre) ? ::GetUserMedicalCentre() : nullptr;
}

cCentre* RecordRef::GetUserBusinessCentre() const
{
    return IsOfKind(kKindBusinessCentre) ? ::GetUserBusinessCentre() : nullptr;
}

cCentre* RecordRef::GetUserCentre() const
{
    // The kind alone chooses among the current user's centres; the index is not looked at.
    switch (kind)
    {
    case kKindStadium:
        return ::GetUserStadiumCentre();
    case kKindTrainingCentre:
    case kKindTrainingCentre2:
        return ::GetUserTrainingCentre();
    case kKindBusinessCentre:
        return ::GetUserBusinessCentre();
    case kKindMedicalCentre:
        return ::GetUserMedicalCentre();
    default:
        return nullptr;
    }
}

// The assignment in that slot (1..8) of the current user's scout.
cScoutTask* RecordRef::GetScoutAssignment() const
{
    if (!IsOfKind(kKindScoutAssignment)) return nullptr;
    cScout* scout = GetUserScout();
    // References count slots from 1 and the scout from 0, so index 1 is task 0 and index 8 is task
    // 7.
    return scout ? scout->GetTask(index - 1) : nullptr;
}

cPhysioTask* RecordRef::GetPhysioReport() const
{
    cPhysio* physio = IsOfKind(kKindPhysioReport) ? GetUserPhysio() : nullptr;
    // Slots count from 1 in the reference and from 0 in the physio: index 3 is slot 2. Index 0
    // becomes -1, which is put to IsTaskSlotAvailable before GetTask is called.
    const int32_t slot = index - 1;
    return physio && physio->IsTaskSlotAvailable(slot) ? physio->GetTask(slot) : nullptr;
}

cPhysioTreatment* RecordRef::GetPhysioTreatment() const
{
    cPhysio* physio = IsOfKind(kKindPhysioTreatment) ? GetUserPhysio() : nullptr;
    return physio ? physio->GetTreatmentRecord(*this) : nullptr;
}

cTrainingSlot* RecordRef::GetCoachCourse() const
{
    cCoach* coach = IsOfKind(kKindCoachCourse) ? GetUserCoach() : nullptr;
    return coach ? coach->GetCourse(*this) : nullptr;
}

// Does not look at the reference at all: every RecordRef, even an empty one, gives the same
// current user, or null outside a game.
cUserManager* RecordRef::GetCurrentUserManager() const
{
    const cUsers* users = TABLE(users);
    return users ? users->GetCurrentUser() : nullptr;
}

cPerson* RecordRef::LookupPerson() const
{
    // Tests the kind only, not the index; GetPerson, ClubOf and CountryOf check IsSet before they
    // come here. A kind must both carry the person flag and have a case below to be found, so a
    // new person table needs both.
    if (!(GetRecordKindInfo(kind).flags & kRecordKindIsPerson)) return nullptr;
    switch (kind)
    {
    case kKindPlayer:
        return GetPlayer();
    case kKindComputerManager:
        return GetManager();
    case kKindUser:
        return GetUser();
    case kKindScout:
        return GetScout();
    case kKindCoach:
        return GetCoach();
    case kKindPhysio:
        return GetPhysio();
    case kKindCommercialManager:
        return GetCommercialManager();
    default:
        return nullptr; // the other person tables come with the people
    }
}

cPerson* RecordRef::GetPerson() const
{
    return IsSet() ? LookupPerson() : nullptr;
}

cConversation* GetUserConversation(const RecordRef& ref)
{
    // Always the current human manager's: a user reference names him, any other is answered with his record
    // looked up again by his own reference.
    cUserManager* current = ref.GetCurrentUserManager();
    cUserManager* user = ref.IsOfKind(kKindUser) ? current : current ? current->GetRef().GetUser() : nullptr;
    return user ? &user->Conversation() : nullptr;
}

// The way from any reference to a club, on which most of the ...Of methods below fall back. Kinds
// with a direct link are handled in the switch; persons follow, through the club reference in
// their record. A kind with neither gives null, and so does any link that does not resolve.
cClub* RecordRef::ClubOf() const
{
    if (!IsSet()) return nullptr;
    switch (kind)
    {
    case kKindClub:
        return GetClub();
    case kKindClubBoard:
        // A board has no record of its own here: its index is the index of its club, so board 40
        // gives club 40.
        return TABLE(clubs) ? TABLE(clubs)->Get(index) : nullptr;
    case kKindStadium:
    {
        const cStadium* stadium = GetStadium();
        // Only the index of the owner's reference is used and the kind is set to club, so the
        // lookup does not depend on the kind stored in the stadium.
        return stadium ? RecordRef(stadium->GetOwningClubRef().index, kKindClub).GetClub() : nullptr;
    }
    case kKindBusinessCentre:
    case kKindMedicalCentre:
    case kKindTrainingCentre2:
        // A centre's reference names one of the current user's centres by its kind: his club, while he has it.
        return GetUserCentre() != nullptr && TABLE(users) ? TABLE(users)->GetCurrentClub() : nullptr;
    case kKindProgressorItem:
    {
        const cProgressorItem* item = GetProgressorItem();
        // Goes round again with the item's subject: an item about a player ends at that player's
        // club. The recursion stops only when a subject is not itself a progressor item, so items
        // must not refer to each other in a ring.
        return item ? item->subject.ClubOf() : nullptr;
    }
    default:
        break;
    }
    // A person's club is the one he plays or works for (a player's loan club while he is lent).
    if (GetRecordKindInfo(kind).flags & kRecordKindIsPerson)
    {
        const cPerson* person = LookupPerson();
        return person ? person->GetClubRef().GetClub() : nullptr;
    }
    return nullptr;
}

RecordRef RecordRef::ClubRefOf() const
{
    // A club reference is handed back as it is, without a lookup, so a result that is set does not
    // prove that the club exists. Other kinds return the reference held by the club that was
    // found, or an empty one.
    if (IsSet() && kind == kKindClub) return *this;
    const cClub* club = ClubOf();
    return club ? club->GetRef() : RecordRef();
}

cCountry* RecordRef::CountryOf() const
{
    if (!IsSet()) return nullptr;
    const auto countryOfClub = [](const cClub* club)
    { return club ? club->GetCountryRef()->GetCountry() : nullptr; };
    // Persons are taken out before the switch, because its default would answer with the country
    // of their club. A player from one country at a club in another gives his own.
    if (GetRecordKindInfo(kind).flags & kRecordKindIsPerson)
    {
        const cPerson* person = LookupPerson();
        return person ? person->GetCountryRef().GetCountry() : nullptr;
    }
    switch (kind)
    {
    case kKindCountry:
        return GetCountry();
    case kKindCity:
    {
        const cCity* city = GetCity();
        return city ? city->GetCountryRef().GetCountry() : nullptr;
    }
    case kKindFixture:
    {
        // A fixture has no country of its own; it takes that of its competition. A missing fixture
        // or competition gives null.
        const cFixture* fixture = GetFixture();
        const cPnPComp* comp = fixture ? fixture->GetPnPComp() : nullptr;
        return comp ? comp->GetCountryRef().GetCountry() : nullptr;
    }
    case kKindLeague:
    case kKindCup:
    {
        const cPnPComp* comp = GetCompetition();
        return comp ? comp->GetCountryRef().GetCountry() : nullptr;
    }
    case kKindClub:
        return countryOfClub(GetClub());
    case kKindClubBoard:
        return countryOfClub(TABLE(clubs) ? TABLE(clubs)->Get(index) : nullptr);
    case kKindPressCharacter:
        // The index of the press character is ignored: all of them belong to country 29.
        return RecordRef(29, kKindCountry).GetCountry();
    default:
        // Stadiums, the user's centres and progressor items arrive here and take the country of
        // the club that ClubOf finds for them.
        return countryOfClub(ClubOf());
    }
}

cCity* RecordRef::CityOf() const
{
    // A city reference is answered by its own record or null; it does not go on to a club. The
    // methods below treat their own kind the same way, and send all others through ClubOf.
    if (IsOfKind(kKindCity)) return GetCity();
    const cClub* club = ClubOf();
    return club ? club->GetCityRef().GetCity() : nullptr;
}

cStadium* RecordRef::StadiumOf() const
{
    if (IsOfKind(kKindStadium)) return GetStadium();
    const cClub* club = ClubOf();
    return club ? club->GetStadiumRef().GetStadium() : nullptr;
}

cManager* RecordRef::ManagerOf() const
{
    if (IsOfKind(kKindComputerManager) || IsOfKind(kKindUser)) return GetManager();
    const cClub* club = ClubOf();
    // The club's manager may be a computer manager or a user; GetManager resolves both. A player
    // reference therefore gives the manager of the player's club.
    return club ? club->Personnel().GetManagerRef().GetManager() : nullptr;
}

cScout* RecordRef::ScoutOf() const
{
    if (IsOfKind(kKindScout)) return GetScout();
    const cClub* club = ClubOf();
    // GetScout checks the kind of the reference held by the club, so a post whose reference is of
    // another kind gives null. The physio and commercial manager below work alike.
    return club ? club->Personnel().GetScoutRef().GetScout() : nullptr;
}

cPhysio* RecordRef::PhysioOf() const
{
    if (IsOfKind(kKindPhysio)) return GetPhysio();
    const cClub* club = ClubOf();
    return club ? club->Personnel().GetPhysioRef().GetPhysio() : nullptr;
}

cCoach* RecordRef::CoachOf() const
{
    if (IsOfKind(kKindCoach)) return GetCoach();
    const cClub* club = ClubOf();
    return club ? club->GetCoach() : nullptr;
}

cCommercialManager* RecordRef::CommercialManagerOf() const
{
    if (IsOfKind(kKindCommercialManager)) return GetCommercialManager();
    const cClub* club = ClubOf();
    return club ? club->Personnel().GetCommercialManagerRef().GetCommercialManager() : nullptr;
}

cPnPComp* RecordRef::LeagueOf() const
{
    // Cups and fixtures give null from this method, as ClubOf finds no club for them;
    // CompetitionOf is the one that answers for both.
    if (IsOfKind(kKindLeague)) return GetLeague();
    const cClub* club = ClubOf();
    return club ? club->GetLeagueRef().GetLeague() : nullptr;
}

cPnPComp* RecordRef::CompetitionOf() const
{
    if (IsOfKind(kKindLeague) || IsOfKind(kKindCup)) return GetCompetition();
    if (IsOfKind(kKindFixture))
    {
        const cFixture* fixture = GetFixture();
        return fixture != nullptr ? fixture->GetPnPComp() : nullptr;
    }
    const cClub* club = ClubOf();
    // What is left is answered through its club, and always with the league, never with a cup the
    // club plays in.
    return club ? club->GetLeagueRef().GetLeague() : nullptr;
}

cCentre* RecordRef::TrainingCentreOf() const
{
    if (IsOfKind(kKindTrainingCentre2)) return GetUserTrainingCentre();
    const cClub* club = ClubOf();
    // The centre returned is the current user's, so a club run by the computer gets null. A person
    // or stadium gets here through its club.
    return club && club->IsHumanManaged() ? ::GetUserTrainingCentre() : nullptr;
}

cCentre* RecordRef::MedicalCentreOf() const
{
    if (IsOfKind(kKindMedicalCentre)) return GetUserMedicalCentre();
    const cClub* club = ClubOf();
    return club && club->IsHumanManaged() ? ::GetUserMedicalCentre() : nullptr;
}

// Each case either leaves name pointing at text that outlives the switch, or copies a temporary
// text and returns at once. A case that finds no record, or one not fit to show, leaves name null,
// and the last line then writes the name of the kind. The buffer therefore gets some text for
// unknown kinds too.
void RecordRef::GetName(char* buffer, size_t size) const
{
    if (!buffer) return;
    const char* name = nullptr;
    switch (kind)
    {
    case kKindClub:
        // Finding the record is not enough: an inactive club is shown by the name of its kind.
        if (const cClub* club = GetClub(); club && club->IsActive()) name = club->GetName();
        break;
    case kKindTactic:
        // An undefined tactic, or one whose name id is 0, falls back to the kind's name.
        if (const cTactic* tactic = GetTactic(); tactic && tactic->IsDefined() && tactic->GetNameId() != 0)
            name = tactic->GetName();
        break;
    case kKindTrainingCentre:
        // The name comes from the current user's centre whatever the index. kKindTrainingCentre2
        // has no case here and gets the name of its kind.
        if (const cCentre* centre = ::GetUserTrainingCentre()) name = centre->GetName();
        break;
    case kKindFacilityType:
        if (const cFacilityType* type = GetFacilityType(); type && g_GameCore)
            name = g_GameCore->facilityTypes.GetName(type->id);
        break;
    case kKindScoutAssignment:
        if (const cScoutTask* task = GetScoutAssignment())
        {
            char description[256] = {};
            task->FormatDescription(description, sizeof description);
            // Copied before leaving the block, since description ends with it and name would be
            // left pointing at dead memory. An empty description is replaced by the kind's name.
            return CopyName(buffer, size, description, GetKindName());
        }
        break;
    case kKindCoachCourse:
        // A course is named after the skill it trains; with skill type 0 there is none to name, so
        // the kind's name stays.
        if (const cTrainingSlot* course = GetCoachCourse(); course && course->GetSkillType() != 0 && g_GameCore)
            if (const cCharSkillType* type =
                    g_GameCore->charSkillTypes.GetType(static_cast<int32_t>(course->GetSkillType())))
                name = type->GetName();
        break;
    case kKindStadium:
        if (const cStadium* stadium = GetStadium(); stadium && stadium->GetNameId() != 0)
            name = stadium->GetName();
        break;
    case kKindCity:
        if (const cCity* city = GetCity(); city && city->IsNamed()) name = city->GetName();
        break;
    case kKindCountry:
        if (const cCountry* country = GetCountry(); country && (country->GetFlags() & cCountry::kFlagsLoaded))
            name = country->GetName();
        break;
    case kKindLeague:
    case kKindCup:
        if (const cPnPComp* comp = GetCompetition()) name = comp->GetName();
        break;
    // FormatShortName's result is copied within the same statement, because a temporary string
    // would be gone by the time the last line ran.
    case kKindPlayer:
        // A player is shown by his short name, an inactive one by the kind's name.
        if (const cPlayer* player = GetPlayer(); player && player->IsActive())
            return CopyName(buffer, size, player->FormatShortName().c_str(), GetKindName());
        break;
    case kKindComputerManager:
    case kKindScout:
    case kKindCoach:
    case kKindPhysio:
    case kKindCommercialManager:
        // Unlike a player, these are shown by full name and without a test for being active.
        if (const cPerson* person = GetPerson())
            return CopyName(buffer, size, person->FormatFullName().c_str(), GetKindName());
        break;
    case kKindUser:
        // Any user reference names the current human manager.
        if (const cUserManager* user = GetCurrentUserManager())
            return CopyName(buffer, size, user->FormatFullName().c_str(), GetKindName());
        break;
    case kKindPersonSkill:
        if (const cPersonSkill* skill = GetSkill()) name = PickSkillIconName(*skill);
        break;
    case kKindPhysioReport:
        if (const cPhysioTask* task = GetPhysioReport()) name = GetTreatmentTypeName(task->GetTaskType());
        break;
    default:
        break;
    }
    // CopyName takes the fallback for an empty name as well as for a null one.
    CopyName(buffer, size, name, GetKindName());
}
