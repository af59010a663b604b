/*
 * Keeps a club's people: the squad, the five staff posts, the former managers and the departures.
 * AddPerson and RemovePerson keep the posts, club links and contracts in step, and SignPerson,
 * Hire and the human manager's arrival and departure build on them. The listing and counting
 * queries walk the squad list. One Transfer routine serves both saving and loading; it brings back
 * the squad's order but not its members, so RestoreSavedSquadOrder has to run once the players are
 * in the squad again.
 */
#include "game/clubs/club_personnel.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/contracts.h"
#include "game/clubs/lineup.h"
#include "game/clubs/player_valuation.h"
#include "game/clubs/tactics.h"
#include "game/competitions/player_season_stats.h"
#include "game/people/coach.h"
#include "game/people/coaches_table.h"
#include "game/people/disclosers.h"
#include "game/people/injury.h"
#include "game/people/managers_table.h"
#include "game/people/physios_table.h"
#include "game/people/scouts_table.h"
#include "game/people/commercial_manager.h"
#include "game/people/person.h"
#include "game/people/physio.h"
#include "game/people/player.h"
#include "game/people/positions.h"
#include "game/people/scout.h"
#include "game/inbox/message_types.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"
#include "game/world/record_transfer.h"
#include "game/world/save_record.h"

namespace
{
constexpr RecordRef kNewsRef{0, 61};

// Shifts a newest-first list down one place and puts ref first.
template <int32_t N> void PushFront(RecordRef (&list)[N], const RecordRef& ref)
{
    // Runs from the end so that no entry is overwritten before it has moved; the oldest drops off.
    // Putting E before A, B, C, D leaves E, A, B, C.
    for (int32_t i = N - 1; i > 0; --i)
        list[i] = list[i - 1];
    list[0] = ref;
}

// Computer and human managers share the one manager post, so tests on that post have to accept
// both kinds.
bool IsManagerKind(uint16_t kind)
{
    return kind == kKindComputerManager || kind == kKindUser;
}

// A manager table with no free manager would keep the draw going for ever; after this many draws the post
// stays empty.
constexpr int32_t kMaxManagerDraws = 1000000;

// A scout, physio or coach the club takes on: character skills with the has-skills bit and the kind's
// start-of-work routine.
void BeginStaffWork(const RecordRef& ref)
{
    cPerson* person = ref.GetPerson();
    if (!person) return;
    person->CreateSkills(person);
    person->SetHired(true);
    if (cCoach* coach = ref.IsOfKind(kKindCoach) ? ref.GetCoach() : nullptr) coach->AssignTrainingSkills();
    if (cPhysio* physio = ref.IsOfKind(kKindPhysio) ? ref.GetPhysio() : nullptr) physio->BeginConditionRoutine();
}

// The capacity of a staff kind's table; 0 while it is not set up.
int32_t StaffCapacity(uint16_t kind)
{
    // HireStartingStaff passes over a kind with a capacity of 2 or less, so the 0 for a table that
    // is not set up leaves that post alone.
    cGameCore& game = Game();
    switch (kind)
    {
    case kKindScout:
        return game.scouts.IsInitialised() ? cScouts::kCapacity : 0;
    case kKindCoach:
        return game.coaches.IsInitialised() ? cCoaches::kCapacity : 0;
    case kKindPhysio:
        return game.physios.IsInitialised() ? cPhysios::kCapacity : 0;
    case kKindCommercialManager:
        return game.commercialManagers.IsInitialised() ? cCommercialManagers::kCapacity : 0;
    default:
        return 0;
    }
}

// The staff member's daily work; the human manager's runs with the users' stage.
int32_t RunStaffDailyWork(const RecordRef& staff, const cGameDay& today, int32_t mode)
{
    // A reference whose record cannot be found gives 0, like an unknown kind, so RunStaffJobs
    // carries on with the next post.
    switch (staff.kind)
    {
    case kKindComputerManager:
        if (cManager* manager = staff.GetManager()) return manager->DailyUpdate(today);
        return 0;
    case kKindCoach:
        if (cCoach* coach = staff.GetCoach()) return coach->DailyUpdate(today, mode);
        return 0;
    case kKindPhysio:
        if (cPhysio* physio = staff.GetPhysio()) return physio->DailyUpdate(today, mode);
        return 0;
    case kKindCommercialManager:
        if (cCommercialManager* manager = staff.GetCommercialManager()) return manager->DailyUpdate(today, mode);
        return 0;
    case kKindScout:
        if (cScout* scout = staff.GetScout()) return scout->DailyUpdate(today, mode);
        return 0;
    default:
        return 0;
    }
}

RecordRef ClubRefOfPerson(const RecordRef& ref)
{
    const cPerson* person = ref.GetPerson();
    return person ? person->GetClubRef() : RecordRef();
}

void LinkPersonToClub(const RecordRef& ref, const RecordRef& club)
{
    if (cPerson* person = ref.GetPerson()) person->LinkToClub(club);
}
} // namespace

cClubPersonnel::cClubPersonnel()
{
    // Clear also allocates the squad list, so a new object can take players at once.
    Clear();
}

cClubPersonnel::~cClubPersonnel()
{
    Clear();
    // Clear leaves the squad list allocated, so the reset has to come after it.
    m_Squad.Reset();
}

// Drops the owner and the squad-number flag along with the people, but leaves the other flags as
// they are. A caller that still needs the owner, such as ReadSaveRecord, has to keep the pointer
// and put it back.
void cClubPersonnel::Clear()
{
    m_Scout = m_Physio = m_CommercialManager = m_Coach = m_Manager = {};
    m_Squad.Allocate(kSquadCapacity);
    m_ManagerLeft = m_ManagerSince = 0;
    for (RecordRef& former : m_FormerManagers)
        former = {};
    for (RecordRef& departure : m_Departures)
        departure = {};
    m_Flags &= ~kFlagSquadNumbers;
    m_Owner = nullptr;
    m_HumanManagerLeft = 0;
}

// Without an owner the result is an empty reference, and people linked with it belong to no club.
RecordRef cClubPersonnel::OwnRef() const
{
    return m_Owner ? m_Owner->GetRef() : RecordRef();
}

// Null for a player or an unknown kind. AddPerson, RemovePerson and Hire use the pointer untested,
// so they must ask for staff kinds alone.
RecordRef* cClubPersonnel::PostOf(uint16_t kind)
{
    switch (kind)
    {
    case kKindScout:
        return &m_Scout;
    case kKindPhysio:
        return &m_Physio;
    case kKindCommercialManager:
        return &m_CommercialManager;
    case kKindCoach:
        return &m_Coach;
    case kKindComputerManager:
    case kKindUser:
        return &m_Manager;
    default:
        return nullptr;
    }
}

// The commercial manager is not counted as a member here; ReplaceStaffContract tests for him
// separately.
bool cClubPersonnel::IsMember(const RecordRef& ref) const
{
    if (!ref.IsPerson()) return false;
    if (ref == m_Scout || ref == m_Physio || ref == m_Coach || ref == m_Manager) return true;
    return m_Squad.Contains(ref) != 0;
}

void cClubPersonnel::AddFormerManager(const RecordRef& ref)
{
    PushFront(m_FormerManagers, ref);
}

void cClubPersonnel::AddDeparture(const RecordRef& ref)
{
    PushFront(m_Departures, ref);
}

// The position is the index inside whichever list matched, former managers first, so it does not
// say which list that was. It stays untouched when the result is false.
bool cClubPersonnel::IsFormerManagerOrDeparture(const RecordRef& ref, int32_t* position) const
{
    for (int32_t i = 0; i < kFormerManagerCount; ++i)
        if (m_FormerManagers[i] == ref)
        {
            if (position) *position = i;
            return true;
        }
    for (int32_t i = 0; i < kDepartureCount; ++i)
        if (m_Departures[i] == ref)
        {
            if (position) *position = i;
            return true;
        }
    return false;
}

// Staff kinds answer 1 whether or not the post is filled. For players the optional loans are those
// CountClubLoans finds with true as its second argument, where CountLoanedIn passes false.
int32_t cClubPersonnel::GetSquadSize(uint16_t kind, bool includeLoans) const
{
    switch (kind)
    {
    case kKindComputerManager:
    case kKindScout:
    case kKindCoach:
    case kKindPhysio:
    case kKindUser:
    case kKindCommercialManager:
        return 1;
    default:
        break;
    }
    int32_t size = m_Squad.GetLength();
    if (includeLoans) size += Game().loans.CountClubLoans(OwnRef(), true, false);
    return size;
}

// ---------------------------------------------------------------------------------------------------------
// Joining and leaving

int32_t cClubPersonnel::AddPerson(RecordRef person, const cContract* contract)
{
    // Puts the person in the squad or post first, then handles skills, contract and club link, and
    // gives a squad number last. Returns 0 only for a reference that is no person.
    if (!person.IsPerson()) return 0;
    cGameCore& game = Game();

    switch (person.kind)
    {
    case kKindPlayer:
        // A full squad refuses him silently; he is still linked to the club below.
        m_Squad.Append(person);
        break;
    case kKindComputerManager:
    case kKindScout:
    case kKindCoach:
    case kKindPhysio:
    case kKindCommercialManager:
    {
        RecordRef* post = PostOf(person.kind);
        // The outgoing holder is released in full, contracts included. Comparing with the newcomer
        // keeps a person added again to his own post from being released by it.
        if (post->IsSet() && *post != person) RemovePerson(*post, 0);
        *post = person;
        break;
    }
    default:
        // A human manager is linked but takes no post here: whoever appoints him fills it.
        break;
    }

    // A human-managed club needs its people's individual skills, which elsewhere stay folded into
    // the rating.
    if (m_Owner && m_Owner->IsHumanManaged())
        if (cPerson* found = person.GetPerson()) found->CreateSkills(found);
    if (contract && !game.saveStream.IsLoading()) game.contracts.AddCopy(*contract);
    LinkPersonToClub(person, OwnRef());

    if (person.kind == kKindPlayer)
    {
        // He is already in the squad by now, which does no harm, as AssignSquadNumber leaves his
        // own entry out when it collects the numbers in use.
        if (m_Flags & kFlagSquadNumbers) AssignSquadNumber(person);
    }
    return 1;
}

// With keep 0 the person is released in full: skills, contracts and club link go, and staff get a
// new identity. Otherwise he just leaves the squad or post, as when another club takes him over,
// though a player loses his link either way. The reference comes by value because callers pass the
// post itself, which is cleared on the way; by reference, the later steps would be working on
// nobody.
int32_t cClubPersonnel::RemovePerson(RecordRef person, int32_t keep)
{
    if (!person.IsPerson()) return 0;
    cGameCore& game = Game();

    switch (person.kind)
    {
    case kKindPlayer:
        RemoveSquadPlayer(person);
        LinkPersonToClub(person, {});
        break;
    case kKindScout:
    case kKindPhysio:
    case kKindCoach:
    case kKindCommercialManager:
    {
        RecordRef* post = PostOf(person.kind);
        if (*post == person) *post = {};
        break;
    }
    case kKindComputerManager:
        // Someone who does not hold the post keeps his contracts and link: the return comes before
        // the release below.
        if (m_Manager != person) return 1;
        m_Manager = {};
        AddFormerManager(person);
        m_ManagerSince = 0;
        m_ManagerLeft = game.clock.GetTime();
        break;
    case kKindUser:
        if (m_Manager != person) return 1;
        // This may already have seated a successor by the time it returns, so the history entry
        // uses the person passed in and not m_Manager.
        ReplaceHumanManager();
        AddFormerManager(person);
        m_ManagerSince = 0;
        m_HumanManagerLeft = 1;
        break;
    default:
        break;
    }

    cPerson* found = person.GetPerson();
    if (keep == 0)
    {
        if (found) found->DropSkills();
        game.contracts.RemoveAllContractsOf(person);
        LinkPersonToClub(person, {});
        // Released staff go back to the pools as new people.
        if (found && person.kind != kKindPlayer && !IsManagerKind(person.kind)) found->RandomiseIdentity();
    }
    if (found) found->RemoveFromGame();
    return 1;
}

// Clears what is kept about the player beside the squad list: set pieces, transfers, loans, the
// users' records and the line-up. His club link is left for RemovePerson to clear. Without an
// owner only the list changes.
int32_t cClubPersonnel::RemoveSquadPlayer(RecordRef player)
{
    if (!player.IsPlayer()) return 0;
    m_Squad.Remove(player);
    if (m_Owner)
    {
        // Here, not in the player's own leaving: a player lent out still names his owner, and his loan club
        // already answers for him by then.
        m_Owner->ForgetSetPieceTaker(player);
        Game().transfers.DropPlayer(player);
        Game().loans.CancelForPlayer(player);
        cUserManager::PlayerLeftClub(m_Owner->GetRef(), player);
        // A player on loan keeps his squad status; for others it goes back to 1.
        if (cPlayer* leaving = player.GetPlayer(); leaving && !leaving->IsOnLoan()) leaving->SetSquadStatus(1);
        // The line-up lets him go last: it may name the human manager's active slot (after he joins, a live
        // match or a load) or the game's slot of the formation (after other picks), and its forgetting him
        // before the manager's tactics took a replacement would leave a hole in the one slot the replacement
        // then skips, so a loaded game and the game it was saved from would part.
        m_Owner->GetLineup()->RemovePlayer(player);
    }
    return 1;
}

int32_t cClubPersonnel::PlayerLeaving(RecordRef player)
{
    // The scout, coach and physio are told before the squad and line-up let him go.
    for (const RecordRef& staff : {m_Scout, m_Coach, m_Physio})
        if (cPerson* person = staff.IsSet() ? staff.GetPerson() : nullptr) person->OnPersonRemoved(player);
    RemoveSquadPlayer(player);
    return 1;
}

// Fills one staff post. The kind is checked before the present holder is released, so a refused
// hire leaves the post as it was.
int32_t cClubPersonnel::Hire(RecordRef person, uint16_t kind)
{
    cPerson* found = person.IsOfKind(kind) ? person.GetPerson() : nullptr;
    if (!found) return 0;
    RecordRef* post = PostOf(kind);
    if (post->IsSet()) RemovePerson(*post, 0);
    *post = person;
    // The raw link: a hire must not run the person's own leaving of his old club. Linking from no club
    // stamps his join date with now.
    found->cPerson::SetClubRef(RecordRef());
    found->cPerson::SetClub(OwnRef());
    BeginStaffWork(person);
    found->SetDateJoined(Game().clock.GetTime());
    // His terms: his expected wage for as many years as his traits score.
    Game().contracts.AddStaffContract(OwnRef(), person, found->GetExpectedWage(), found->GetTraitScore());
    return 1;
}

// Moves a manager into this club. The outgoing man leaves first, then the newcomer is taken from
// his old club, loses his old contracts and is added here. For a human, AddPerson makes the link
// but does not fill m_Manager.
int32_t cClubPersonnel::SignPerson(RecordRef manager)
{
    if (!manager.IsSet()) return 0;
    cGameCore& game = Game();
    const RecordRef own = OwnRef();
    const bool human = manager.kind == kKindUser;

    // If a human is leaving, this runs through ReplaceHumanManager and may put a computer manager
    // in the post; AddPerson below then releases that one when a computer manager is being signed.
    if (m_Manager.IsSet() && IsManagerKind(m_Manager.kind)) RemovePerson(m_Manager, 0);
    const RecordRef otherClubRef = ClubRefOfPerson(manager);
    // Leaves out this club itself, or he would be removed from the place he is about to join.
    // Passing 1 keeps him from being released in full.
    if (otherClubRef.IsSet() && otherClubRef != own)
        if (cClub* other = otherClubRef.GetClub()) other->Personnel().RemovePerson(manager, 1);
    // Has to come before the human manager's new contract is signed, or that one would be removed
    // with the old ones.
    game.contracts.RemoveAllContractsOf(manager);
    if (human && m_Owner) game.contracts.SignHumanManagerContract(own, manager);
    AddPerson(manager);
    if (cPerson* person = manager.GetPerson()) person->SetDateJoined(game.clock.GetTime());
    // The post is taken, so the users' applications to this club are withdrawn.
    for (cUserManager& user : game.users)
        user.WithdrawApplication(own);
    game.informer.PostMessage(kMsgManagerJoinsClub, kNewsRef, manager, own);
    // The board's welcome (1082) went with the human manager's contract above: posting it a second time put
    // the same letter in his inbox twice.
    if (m_Owner) m_Owner->AdoptManagerTactic();
    return 1;
}

void cClubPersonnel::ReplaceHumanManager()
{
    // The list holds copies of the posts, so clearing them during the loop does not disturb it.
    for (const RecordRef staff : {m_Physio, m_CommercialManager, m_Coach, m_Scout})
        if (staff.IsSet()) RemovePerson(staff, 0);

    if (m_Manager.IsOfKind(kKindUser))
    {
        m_Manager = {};
        const cManagers& managers = Game().managers;
        const RecordRef own = OwnRef();
        const int32_t capacity = managers.IsInitialised() ? cManagers::kCapacity : 0;
        // The draw needs a capacity above 2, since the modulus is the capacity less 2 and must not
        // be 0.
        if (own.IsOfKind(kKindClub) && capacity > 2)
        {
            const uint32_t range = static_cast<uint32_t>(capacity - 2);
            for (int32_t draw = 0; draw < kMaxManagerDraws; ++draw)
            {
                // With a capacity of 100 the modulus is 98, so the draw gives 0 to 97 and, with 0
                // rejected, an index from 1 to 97.
                const uint32_t index = NextRandom() % range;
                if (index == 0 || index > static_cast<uint32_t>(capacity)) continue;
                const cManager* free = managers.Get(static_cast<int32_t>(index));
                // A manager already tied to a club is passed over, and the draw goes on until a
                // free one turns up or the limit is reached.
                if (!free || free->GetClubRef().IsOfKind(kKindClub)) continue;
                m_Manager = RecordRef(static_cast<uint16_t>(index), kKindComputerManager);
                // The seed is built from the club and the manager kind, so it is the same for this
                // club whichever record was drawn.
                GeneratePersonWithSeed((static_cast<uint32_t>(kKindClub) << 24 | own.index) +
                                           kKindComputerManager,
                                       m_Manager, own, 0);
                break;
            }
        }
    }
    // Runs once the post no longer names the human. Its call to SignPerson removes whoever holds
    // the post, and with the human still there that would lead back into this method.
    ReleaseHumanClub();
}

// Prepares a club for the current user: he takes the manager's post, four staff posts are drawn
// from the tables, and the squad gets its skills. A post whose draw finds nobody keeps its holder.
void cClubPersonnel::HireStartingStaff()
{
    const RecordRef own = OwnRef();
    const RecordRef user = Game().users.GetCurrentUserRef();
    // Starts from the club's index, so the contract lengths follow from the club, while the people
    // themselves come from the shared random sequence.
    uint32_t seed = (static_cast<uint32_t>(own.index) + 10) & 0x7FFFFFFF;
    if (seed == 0) seed = 1;

    // Releasing the human manager himself would hand the club to a computer manager.
    if (IsManagerKind(m_Manager.kind) && m_Manager != user) RemovePerson(m_Manager, 0);
    m_Manager = user;

    for (const uint16_t kind : {kKindPhysio, kKindCoach, kKindCommercialManager, kKindScout})
    {
        const int32_t capacity = StaffCapacity(kind);
        if (capacity <= 2) continue;
        const uint32_t range = static_cast<uint32_t>(capacity - 2);
        RecordRef drawn;
        for (int32_t draw = 0; draw < kMaxManagerDraws && !drawn.IsSet(); ++draw)
        {
            const uint32_t index = NextRandom() % range;
            if (index == 0 || index > static_cast<uint32_t>(capacity)) continue;
            const RecordRef candidate(static_cast<uint16_t>(index), static_cast<uint8_t>(kind));
            // An index without a person behind it is drawn again.
            if (candidate.GetPerson()) drawn = candidate;
        }
        if (!drawn.IsSet()) continue;

        RecordRef* post = PostOf(kind);
        // The holder he replaces is let go: kept, he would still name the club and draw its wage.
        if (post->IsSet() && *post != drawn) RemovePerson(*post, 0);
        // The draw may name another club's staff: that club lets him go, so no two posts share one person.
        const RecordRef otherClubRef = ClubRefOfPerson(drawn);
        if (otherClubRef.IsSet() && otherClubRef != own)
            if (cClub* other = otherClubRef.GetClub()) other->Personnel().RemovePerson(drawn, 1);
        *post = drawn;
        // The kind is added to the club's seed so that the four staff members do not start from
        // the same one.
        GeneratePersonWithSeed((static_cast<uint32_t>(kKindClub) << 24 | own.index) + kind, drawn, own, 0);
        // The physio's start-of-work too: it mends a human club's squad that never recovered condition, which
        // only its physio's routine restores.
        if (kind == kKindPhysio || kind == kKindCoach) BeginStaffWork(drawn);

        // A staff contract of 1 to 4 years (5 only at the top draw) at his expected wage.
        seed = ParkMillerStep(seed);
        // The shift leaves 0 to 524287. A value of 131070 gives 4 * 131071 / 524288 = 0 and one
        // year, 262143 gives 2 and three years, and 524287 gives exactly 4 and so five.
        const uint32_t years = 1 + static_cast<uint32_t>(4ull * ((seed >> 12) + 1) / 524288);
        if (const cPerson* person = drawn.GetPerson())
            Game().contracts.AddStaffContract(own, drawn, person->GetExpectedWage(), static_cast<int32_t>(years));
    }

    // These players joined before the user did; AddPerson creates skills only at a club that is
    // already human-managed.
    for (int32_t i = 0; i < m_Squad.GetLength(); ++i)
        if (cPerson* player = m_Squad.Get(i).GetPerson()) player->CreateSkills(player);
    // The user starts with the average rating of the squad he takes over.
    if (cPerson* manager = user.GetPerson()) manager->SetRating(static_cast<uint32_t>(GetAverageRating()));
}

int32_t cClubPersonnel::GetDiscloserAverage(int32_t id, float* share) const
{
    const SquadDiscloserTally tally = TallySquadDiscloser(m_Squad, id);
    // An empty squad gives a share of 0 and avoids dividing by it. Callers that want just the mean
    // can leave share null.
    if (share) *share = tally.length ? static_cast<float>(tally.visible) / static_cast<float>(tally.length) : 0.0f;
    return tally.Mean();
}

// Hands the club back to the computer: skills folded, flags changed, a new manager signed and the
// user's messages and contract closed. Without an owner it stops after the skills.
int32_t cClubPersonnel::ReleaseHumanClub()
{
    // Without the human manager the players' character skills fold back into their ratings.
    for (int32_t i = 0; i < m_Squad.GetLength(); ++i)
        if (cPerson* player = m_Squad.Get(i).GetPerson()) player->DropSkills();
    if (!m_Owner) return 1;

    // Cleared before SignPerson, because AddPerson would otherwise create individual skills for
    // the new manager as if the club still had a human in charge.
    m_Owner->SetHumanManaged(false);
    m_Owner->SetDailyUpdateFlag(true);
    m_Owner->StartManagerProtection();
    cGameCore& game = Game();
    const RecordRef closest = game.managers.FindNearestUnemployedTo(GetAverageRating());
    // When nobody suitable is unemployed the post stays as ReplaceHumanManager left it.
    if (closest.index != 0 && IsManagerKind(closest.kind)) SignPerson(closest);
    game.informer.DeleteMessagesAbout(m_Owner->GetRef());
    game.contracts.MarkUserContractEnded();
    return 1;
}

// Swaps a staff member's or player's contract for the given one; returns 0 and changes nothing
// when the person does not belong to the club.
int32_t cClubPersonnel::ReplaceStaffContract(const RecordRef& person, const cContract& contract)
{
    // The commercial manager counts as staff here: his renewed terms would otherwise be lost.
    if (!IsMember(person) && !(person.IsSet() && person == m_CommercialManager)) return 0;
    cGameCore& game = Game();
    // The talks about his old terms are over.
    switch (person.kind)
    {
    case kKindScout:
        for (const int32_t type : {347, 625})
            game.informer.DeleteMessagesOfType(type);
        break;
    case kKindCoach:
        game.informer.DeleteMessagesOfTypeAbout(678, OwnRef());
        for (const int32_t type : {407, 634})
            game.informer.DeleteMessagesOfType(type);
        break;
    case kKindPhysio:
        for (const int32_t type : {359, 631})
            game.informer.DeleteMessagesOfType(type);
        break;
    default:
        break;
    }
    // A member who had no contract with the club (one hired before contracts were kept) gets the new one too,
    // rather than being left without any.
    game.contracts.RemoveAllOfPerson(person);
    game.contracts.AddCopy(contract);
    return 1;
}

namespace
{
// The number a squad player wears here: his loan-club number while on loan, else his own club's.
uint16_t WornNumber(const cPlayer& player)
{
    return player.IsOnLoan() ? player.Fields().loanSquadNumber : player.Fields().squadNumber;
}
} // namespace

// Keeps the player's number when no squad mate wears it, and otherwise looks upwards for a free
// one. If nothing from the starting point to 99 is free, his number stays as it was.
void cClubPersonnel::AssignSquadNumber(const RecordRef& ref)
{
    cPlayer* player = ref.IsPlayer() ? ref.GetPlayer() : nullptr;
    if (!player) return;

    bool used[100] = {};
    // Zero means no number, so marking it as used forces a search for a player who has none.
    used[0] = true;
    for (int32_t i = 0; i < m_Squad.GetLength(); ++i)
    {
        const RecordRef other = m_Squad.Get(i);
        // His own entry is skipped, or his present number would clash with itself.
        const cPlayer* mate = other != ref ? other.GetPlayer() : nullptr;
        if (!mate) continue;
        const uint16_t number = WornNumber(*mate);
        // The bound protects the array, as a stored number can be above 99.
        if (number <= 99) used[number] = true;
    }

    const uint16_t current = WornNumber(*player);
    if (current <= 99 && !used[current]) return;

    int32_t start;
    switch (GetPositionCategory(player->GetPosition()))
    {
    case kPositionCategoryGK:
        start = 1;
        break;
    case kPositionCategoryDEF:
        start = 2;
        break;
    case kPositionCategoryMID:
        start = 4;
        break;
    default:
        start = 7;
        break;
    }
    // The position counts only for a player whose valid number is taken. A midfielder whose 8 is
    // worn by another tries 4, 5, 6 and so on, while one with number 0 starts at 30.
    if (current == 0 || current > 99) start = 30;

    for (int32_t n = start; n <= 99; ++n)
        if (!used[n])
        {
            const uint8_t number = static_cast<uint8_t>(n);
            if (player->IsOnLoan()) player->Fields().loanSquadNumber = number;
            player->Fields().squadNumber = number;
            return;
        }
}

int32_t cClubPersonnel::RunStaffJobs(const cGameDay& today, int32_t mode)
{
    // Stamped before the work begins, so the day counts as run even when a result below cuts the
    // round short.
    m_LastStaffDay = today.time;
    // The order decides who works first, and who is missed when an earlier job returns something
    // other than 0. The list holds copies, so a job that changes a post does not alter the round.
    for (const RecordRef staff : {m_Scout, m_Physio, m_CommercialManager, m_Coach, m_Manager})
    {
        if (!staff.IsSet()) continue;
        if (const int32_t result = RunStaffDailyWork(staff, today, mode)) return result;
    }
    return 0;
}

int32_t cClubPersonnel::ListFitPlayers(RecordRefList& list) const
{
    int32_t count = 0;
    for (int32_t i = 0; i < m_Squad.GetLength(); ++i)
        if (const cPlayer* player = m_Squad.Get(i).GetPlayer(); player && !player->Injury().IsActive())
            ++count;
    // The first pass sizes the list exactly, with one place to spare.
    list.Allocate(count + 1);
    for (int32_t i = 0; i < m_Squad.GetLength(); ++i)
        if (const cPlayer* player = m_Squad.Get(i).GetPlayer(); player && !player->Injury().IsActive())
            list.Append(m_Squad.Get(i));
    return count;
}

int32_t cClubPersonnel::ListPlayersByCategory(RecordRefList& list, int32_t category) const
{
    // A list that already has room keeps its capacity and contents, and the players are added
    // behind them. The count returned covers this call's additions alone.
    if (list.GetCapacity() == 0) list.Allocate(kSquadCapacity);
    int32_t count = 0;
    for (int32_t i = 0; i < m_Squad.GetLength() && !list.IsFull(); ++i)
    {
        const cPlayer* player = m_Squad.Get(i).GetPlayer();
        if (!player || GetPositionCategory(player->GetPosition()) != category) continue;
        list.Append(m_Squad.Get(i));
        ++count;
    }
    return count;
}

int32_t cClubPersonnel::CountPlayersAtPosition(int32_t position) const
{
    int32_t count = 0;
    for (int32_t i = 0; i < m_Squad.GetLength(); ++i)
        if (const cPlayer* player = m_Squad.Get(i).GetPlayer(); player && player->GetPosition() == position)
            ++count;
    return count;
}

// Type 0 stands for an active injury of whatever type.
int32_t cClubPersonnel::CountInjuredOfType(int32_t type) const
{
    int32_t count = 0;
    for (int32_t i = 0; i < m_Squad.GetLength(); ++i)
    {
        const cPlayer* player = m_Squad.Get(i).GetPlayer();
        if (player && player->Injury().IsActive() && (type == 0 || player->Injury().GetType() == type))
            ++count;
    }
    return count;
}

namespace
{
bool IsAvailable(const cPlayer* player, const RecordRef& club, const RecordRef& competition)
{
    if (!player || !player->IsAtClub(club) || player->IsInjured()) return false;
    // With no competition given, suspensions are ignored and fitness and presence at the club
    // decide.
    return !competition.IsSet() || !player->Discipline().IsSuspended(competition);
}
} // namespace

int32_t cClubPersonnel::ListAvailablePlayers(RecordRefList* list, const RecordRef& competition) const
{
    // A capacity chosen by the caller is kept. The count goes on past a full list, so it can
    // exceed what the list holds; a null list just counts.
    if (list) list->Allocate(list->GetCapacity() > 0 ? list->GetCapacity() : kSquadCapacity);
    const RecordRef club = OwnRef();
    int32_t count = 0;
    for (int32_t i = 0; i < m_Squad.GetLength(); ++i)
    {
        if (!IsAvailable(m_Squad.Get(i).GetPlayer(), club, competition)) continue;
        ++count;
        if (list) list->Append(m_Squad.Get(i));
    }
    return count;
}

// Stops as soon as enough players are found, so the result does not exceed a positive enough. It
// answers "are there at least this many" without walking the whole squad.
int32_t cClubPersonnel::CountAvailablePlayers(int32_t enough) const
{
    const RecordRef club = OwnRef();
    int32_t count = 0;
    for (int32_t i = 0; i < m_Squad.GetLength() && count < enough; ++i)
        if (IsAvailable(m_Squad.Get(i).GetPlayer(), club, RecordRef())) ++count;
    return count;
}

namespace
{
// Two passes over the squad: count, then (with a list) make it ready for them and one more and fill it.
template <class Test> int32_t ListSquadWhere(const RecordRefList& squad, RecordRefList* list, Test test)
{
    int32_t count = 0;
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        if (const cPlayer* player = squad.Get(i).GetPlayer(); player && test(*player)) ++count;
    // With a list the test runs a second time on each player, so it must give the same answer
    // twice and change nothing.
    if (!list) return count;
    list->Allocate(count + 1);
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        if (const cPlayer* player = squad.Get(i).GetPlayer(); player && test(*player)) list->Append(squad.Get(i));
    return count;
}

constexpr uint32_t kPlayerFlagInTreatment = 0x4000;
// This is bit 9 of the injury's first word, the second of the flags that start at bit 8.
constexpr uint32_t kInjuryDiagnosed = 0x200;
} // namespace

// Mode 1 keeps injuries not yet diagnosed, mode 2 the diagnosed ones, and other values keep both.
int32_t cClubPersonnel::ListInjuredPlayers(RecordRefList* list, bool skipInTreatment, int32_t mode) const
{
    return ListSquadWhere(m_Squad, list,
                          [&](const cPlayer& p)
                          {
                              if (!p.IsInjured()) return false;
                              if (skipInTreatment && (p.GetPlayerFlags() & kPlayerFlagInTreatment)) return false;
                              // The injury record's flags sit from bit 8 of its first word.
                              const bool diagnosed = (p.Injury().GetFirstWord() & kInjuryDiagnosed) != 0;
                              return mode == 1 ? !diagnosed : mode == 2 ? diagnosed : true;
                          });
}

int32_t cClubPersonnel::ListInjuredByFlag(RecordRefList& list, bool inTreatment) const
{
    // The flag test is turned into a bool before the comparison, so false picks the injured
    // players who are not in treatment.
    ListSquadWhere(m_Squad, &list,
                   [&](const cPlayer& p)
                   { return p.IsInjured() && ((p.GetPlayerFlags() & kPlayerFlagInTreatment) != 0) == inTreatment; });
    return list.GetLength();
}

int32_t cClubPersonnel::CountInjuredOfGrade(int32_t grade) const
{
    // The grade belongs to the injury's type and is looked up there, not stored with the player.
    return ListSquadWhere(m_Squad, nullptr,
                          [&](const cPlayer& p)
                          { return p.IsInjured() && GetInjuryType(p.Injury().GetType()).grade == grade; });
}

// Starting from 0 with a strict comparison, a squad without a goal gives an empty reference, and a
// tie goes to the player who comes first in the squad.
RecordRef cClubPersonnel::GetTopScorer() const
{
    RecordRef best;
    int32_t most = 0;
    for (int32_t i = 0; i < m_Squad.GetLength(); ++i)
        if (const cPlayer* player = m_Squad.Get(i).GetPlayer())
            if (const int32_t goals = player->SeasonStats().GetGoals(RecordRef(), kStatsAll); goals > most)
            {
                most = goals;
                best = m_Squad.Get(i);
            }
    return best;
}

int32_t cClubPersonnel::ListStaffCandidates(uint16_t kind, RecordRefList& list) const
{
    static constexpr int32_t kCandidates = 15;
    const cUserManager* user = g_GameCore ? Game().users.GetCurrentUser() : nullptr;
    // With no current user the candidates are matched against a rating of 0.
    int32_t rating = user ? static_cast<int32_t>(user->GetRating()) : 0;
    list.Allocate(kCandidates);
    cGameCore& game = Game();
    switch (kind)
    {
    case kKindScout:
        // The rating goes along by address for the filter to compare with. Scouts and physios are
        // matched within ten per cent, coaches within twenty.
        game.scouts.Collect(&list, IsWithinTenPercent<cScout>, &rating);
        break;
    case kKindCoach:
        game.coaches.Collect(&list, IsWithinTwentyPercent<cCoach>, &rating);
        break;
    case kKindPhysio:
        game.physios.Collect(&list, IsWithinTenPercent<cPhysio>, &rating);
        break;
    default:
        return 0;
    }
    return list.GetLength();
}

// A tactic reference is looked up directly. For a club the manager decides: a human's tactic
// first, then a computer manager's, and without either the tactic of the line-up selected for the
// club's league.
cTactic* cClubPersonnel::GetTacticForRef(const RecordRef& ref) const
{
    if (!g_GameCore) return nullptr;
    cGameCore& game = Game();
    if (ref.kind == kKindTactic) return game.tactics.GetSlot(ref.index);
    cClub* club = ref.ClubOf();
    if (!club) return nullptr;
    const RecordRef managerRef = club->Personnel().GetManagerRef();
    if (managerRef.IsOfKind(kKindUser))
    {
        // A human manager's tactics lie in his own slots, so his index must not be used on the
        // game's shared table.
        cUserManager* user = managerRef.GetUser();
        return user ? user->GetTacticSlot(user->GetTacticRef().index) : nullptr;
    }
    if (const cManager* manager = managerRef.IsManager() ? managerRef.GetManager() : nullptr)
        return game.tactics.GetSlot(manager->GetTacticRef().index);
    const cLineup* selection = club->GetSelection(club->GetLeagueRef());
    return selection ? selection->GetTactic() : nullptr;
}

void cClubPersonnel::GetTopThreePlayers(RecordRef out[3]) const
{
    // Starting at -1 lets a player of ability 0 take a place; places not filled stay empty
    // references.
    int32_t best[3] = {-1, -1, -1};
    for (int32_t k = 0; k < 3; ++k)
        out[k] = RecordRef();
    for (int32_t i = 0; i < m_Squad.GetLength(); ++i)
    {
        const cPlayer* player = m_Squad.Get(i).GetPlayer();
        if (!player) continue;
        const int32_t ability = player->CalcAbility();
        // An insertion into a sorted three. With 80, 70 and 60 held, an ability of 75 goes in
        // second, 70 moves to third and 60 drops out. Equal ability does not displace the earlier
        // player.
        for (int32_t k = 0; k < 3; ++k)
            if (ability > best[k])
            {
                for (int32_t m = 2; m > k; --m)
                {
                    best[m] = best[m - 1];
                    out[m] = out[m - 1];
                }
                best[k] = ability;
                out[k] = m_Squad.Get(i);
                break;
            }
    }
}

// Writes the first n places of the squad after sorting the chosen category by falling ability, and
// tells whether the given player is among them. Players of other categories keep their places, so
// they can appear in the result as well.
bool cClubPersonnel::GetBestPlayers(RecordRef* out, int32_t n, const RecordRef& player, int32_t category) const
{
    // The sort works on a copy, because the squad's own order is saved and must not change here.
    std::vector<RecordRef> order;
    for (int32_t i = 0; i < m_Squad.GetLength() && i < kSquadCapacity; ++i)
        order.push_back(m_Squad.Get(i));
    const auto ability = [](const RecordRef& ref)
    {
        const cPlayer* p = ref.GetPlayer();
        // A reference without a player ranks as ability 0.
        return p ? p->CalcAbility() : 0;
    };
    const auto inCategory = [category](const RecordRef& ref)
    {
        const cPlayer* p = ref.GetPlayer();
        // Category 5 takes in all players. For another category only its own places trade: with a
        // defender of 60, a goalkeeper of 50 and a defender of 70, sorting defenders gives 70, 50,
        // 60.
        return p && (category == 5 || GetPositionCategory(p->GetPosition()) == category);
    };
    // The exchange sort over the places the category's players hold.
    for (size_t i = 0; i < order.size(); ++i)
        for (size_t k = 0; k < order.size(); ++k)
            if (inCategory(order[i]) && inCategory(order[k]) && ability(order[k]) < ability(order[i]))
                std::swap(order[i], order[k]);
    bool found = false;
    for (int32_t i = 0; i < n; ++i)
    {
        // Places past the end of the squad are filled with empty references, and an empty player
        // is not reported as found among them.
        out[i] = static_cast<size_t>(i) < order.size() ? order[static_cast<size_t>(i)] : RecordRef();
        found = found || (player.IsSet() && out[i] == player);
    }
    return found;
}

RecordRef cClubPersonnel::GetMostBookedPlayer() const
{
    RecordRef worst;
    int32_t most = 0;
    for (int32_t i = 0; i < m_Squad.GetLength(); ++i)
        if (const cPlayer* p = m_Squad.Get(i).GetPlayer())
        {
            const cPlayerSeasonStats& stats = p->SeasonStats();
            // A red card weighs as much as three yellows: one red and one yellow make 4 and
            // outrank three yellows. A squad without cards gives an empty reference.
            const int32_t score =
                3 * stats.GetRedCards(RecordRef(), kStatsAll) + stats.GetYellowCards(RecordRef(), kStatsAll);
            if (score > most)
            {
                most = score;
                worst = m_Squad.Get(i);
            }
        }
    return worst;
}

// Players are valued from this club's point of view. The first of equal values is kept, and a
// squad in which nobody is worth more than 0 gives an empty reference.
RecordRef cClubPersonnel::GetMostValuablePlayer() const
{
    RecordRef best;
    uint32_t top = 0;
    for (int32_t i = 0; i < m_Squad.GetLength(); ++i)
        if (const cPlayer* p = m_Squad.Get(i).GetPlayer())
            if (const uint32_t v = ValuePlayer(p, m_Owner ? m_Owner->GetRef() : RecordRef(), false, false); v > top)
            {
                top = v;
                best = m_Squad.Get(i);
            }
    return best;
}

void cClubPersonnel::CountSeasonCards(int32_t* bookings, int32_t* sendingsOff) const
{
    int32_t yellow = 0, red = 0;
    for (int32_t i = 0; i < m_Squad.GetLength(); ++i)
        if (const cPlayer* p = m_Squad.Get(i).GetPlayer())
        {
            yellow += p->SeasonStats().GetYellowCards(RecordRef(), kStatsAll);
            red += p->SeasonStats().GetRedCards(RecordRef(), kStatsAll);
        }
    // Either total may be left out by passing null.
    if (bookings) *bookings = yellow;
    if (sendingsOff) *sendingsOff = red;
}

RecordRef cClubPersonnel::GetBestPerformer() const
{
    RecordRef best;
    float top = 0.0f;
    for (int32_t i = 0; i < m_Squad.GetLength(); ++i)
        if (const cPlayer* p = m_Squad.Get(i).GetPlayer())
            if (const float v = p->SeasonStats().GetAveragePerformance(RecordRef(), kStatsAll); v > top)
            {
                top = v;
                best = m_Squad.Get(i);
            }
    return best;
}

int32_t cClubPersonnel::CountTransferListed() const
{
    return ListSquadWhere(m_Squad, nullptr, [](const cPlayer& p) { return p.IsTransferListed(); });
}

int32_t cClubPersonnel::CountWithStatus(uint32_t mask) const
{
    // One shared bit is enough, so a mask of several bits counts players with at least one of
    // those statuses.
    return ListSquadWhere(m_Squad, nullptr, [mask](const cPlayer& p) { return (p.GetSquadStatus() & mask) != 0; });
}

int32_t cClubPersonnel::ListExpiringContracts(RecordRefList* list, int32_t years) const
{
    if (list) list->Allocate(list->GetCapacity() > 0 ? list->GetCapacity() : kSquadCapacity);
    const cContractList& contracts = Game().contracts;
    const uint32_t now = Game().clock.GetTime();
    const RecordRef club = OwnRef();
    int32_t count = 0;
    for (int32_t i = 0; i < m_Squad.GetLength(); ++i)
    {
        const cContract* contract = contracts.FindPersonContract(club, m_Squad.Get(i));
        // Contracts already past are left out, which also keeps the unsigned subtraction below
        // from wrapping.
        if (!contract || contract->expiry < now) continue;
        // Compares whole days: for one year, 364 days and 23 hours still counts as expiring, while
        // exactly 365 days does not.
        if ((contract->expiry - now) / GameTime::kMinutesPerDay >= static_cast<uint32_t>(years) * 365u) continue;
        ++count;
        if (list) list->Append(m_Squad.Get(i));
    }
    return count;
}

// Adds behind what the list already holds and stops when it is full; the length returned includes
// the earlier entries.
int32_t cClubPersonnel::CopySquadList(RecordRefList& list) const
{
    for (int32_t i = 0; i < m_Squad.GetLength() && !list.IsFull(); ++i)
        list.Append(m_Squad.Get(i));
    return list.GetLength();
}

// The whole-number mean over the squad, or 0 for an empty one. A member whose record is missing
// adds nothing to the sum but still counts in the divisor.
int32_t cClubPersonnel::GetAverageRating() const
{
    const int32_t size = m_Squad.GetLength();
    if (size <= 0) return 0;
    int64_t sum = 0;
    for (int32_t i = 0; i < size; ++i)
        if (const cPerson* player = m_Squad.Get(i).GetPerson()) sum += player->GetRating();
    return static_cast<int32_t>(sum / size);
}

// Averages each player's knowledge as a percentage of his own scale, with category 5 for the whole
// squad. Knowledge of 30 on a scale of 40 counts as 75.
float cClubPersonnel::GetAverageValuePercent(int32_t category) const
{
    float sum = 0.0f;
    int32_t count = 0;
    for (int32_t i = 0; i < m_Squad.GetLength(); ++i)
    {
        const cPlayer* player = m_Squad.Get(i).GetPlayer();
        if (!player || (category != 5 && GetPositionCategory(player->GetPosition()) != category)) continue;
        const float scale = player->GetKnowledgeScale();
        // A scale of 0 or less would spoil the division, so such a player adds 0 but is still
        // counted.
        sum += scale > 0.0f ? player->Fields().knowledge / scale * 100.0f : 0.0f;
        ++count;
    }
    return count ? sum / static_cast<float>(count) : 0.0f;
}

namespace
{
// Lists people without a club in table order, up to 15. One the list refuses is not counted.
template <class Table> int32_t ListFreeStaff(const Table& table, RecordRefList& list)
{
    constexpr int32_t kMostCandidates = 15;
    int32_t count = 0;
    for (const auto& person : table)
    {
        if (count >= kMostCandidates) break;
        if (person.GetClubRef().IsSet() || !list.Append(person.GetRef())) continue;
        ++count;
    }
    return count;
}
} // namespace

// Unlike ListStaffCandidates, this does not allocate the list or compare ratings, so the caller
// has to pass a list with room.
int32_t cClubPersonnel::ListStaffForHire(uint16_t kind, RecordRefList& list)
{
    const cGameCore& game = Game();
    switch (kind)
    {
    case kKindScout: return ListFreeStaff(game.scouts, list);
    case kKindCoach: return ListFreeStaff(game.coaches, list);
    case kKindPhysio: return ListFreeStaff(game.physios, list);
    default: return 0;
    }
}

int32_t cClubPersonnel::CountLoanedIn(bool leagueOneLendersOnly) const
{
    return Game().loans.CountClubLoans(OwnRef(), false, leagueOneLendersOnly);
}

// ---------------------------------------------------------------------------------------------------------
// Save part

// A post's reference; one holding a reference of another kind is written as none.
template <class IO> void TransferPost(IO& io, size_t offset, RecordRef& post, bool valid)
{
    // The valid flag is worked out from the post as it stood before the call, so it counts only
    // when saving. While loading, stored is just a place for the incoming value.
    RecordRef stored = IO::kLoading || valid ? post : RecordRef();
    io.Ref(offset, stored);
    if constexpr (IO::kLoading) post = stored;
}

// One routine for both directions, so the offsets used to save and to load cannot drift apart. The
// direction is fixed at compile time through IO::kLoading.
template <class IO> void cClubPersonnel::Transfer(IO& io)
{
    io.U32(0, m_ManagerLeft);
    io.U32(4, m_ManagerSince);
    io.U32(8, m_HumanManagerLeft);
    // References take 4 bytes each, so a change in a list's length would run it into the next
    // block: departures start at 12, former managers at 52, the squad at 68 and the posts at 204.
    // The squad block therefore has room for (204 - 68) / 4 = 34 references.
    for (int32_t i = 0; i < kDepartureCount; ++i)
        io.Ref(12 + 4 * i, m_Departures[i]);
    for (int32_t i = 0; i < kFormerManagerCount; ++i)
        io.Ref(52 + 4 * i, m_FormerManagers[i]);
    // The players' load rebuilds the squad in index order; the written order puts it back afterwards.
    for (int32_t i = 0; i < kSavedSquadCount; ++i)
    {
        if constexpr (IO::kLoading)
            io.Ref(68 + 4 * i, m_SavedSquadOrder[i]);
        else
        {
            // Places beyond the squad's length are written as empty references, so the record has
            // the same layout for a small squad.
            RecordRef player = i < m_Squad.GetLength() ? m_Squad.Get(i) : RecordRef();
            io.Ref(68 + 4 * i, player);
        }
    }
    TransferPost(io, 204, m_Manager, IsManagerKind(m_Manager.kind));
    TransferPost(io, 208, m_Physio, m_Physio.kind == kKindPhysio);
    TransferPost(io, 212, m_Coach, m_Coach.kind == kKindCoach);
    TransferPost(io, 216, m_Scout, m_Scout.kind == kKindScout);
    TransferPost(io, 220, m_CommercialManager, m_CommercialManager.kind == kKindCommercialManager);
    // The owner is the club of the stored own reference: the club that is reading this record.
    RecordRef own = OwnRef();
    io.Ref(224, own);
    if constexpr (IO::kLoading)
        if (!m_Owner) m_Owner = own.GetClub();
}

int32_t cClubPersonnel::WriteSaveRecord(uint8_t* out, size_t size)
{
    if (!out) return kNoRecord;
    cRecordWriter w(out, size);
    return WriteSaveRecord(w, 0);
}

int32_t cClubPersonnel::WriteSaveRecord(cRecordWriter& w, size_t at)
{
    // Tested before the first write, so a buffer that is too small is left untouched.
    if (w.Size() < at + kSaveRecordSize) return kNoRecord;
    cRecordSave save(w, at);
    Transfer(save);
    // The check value sits right behind the owner's reference at 224; ReadSaveRecord refuses a
    // record without it.
    w.U32(at + 228, kSaveCheckValue);
    return 0;
}

int32_t cClubPersonnel::ReadSaveRecord(const uint8_t* record, size_t size)
{
    if (!record) return kNoRecord;
    cRecordReader r(record, size);
    return ReadSaveRecord(r, 0);
}

int32_t cClubPersonnel::ReadSaveRecord(cRecordReader& r, size_t at)
{
    // Both this test and the check value come before Clear, so a record that is refused leaves the
    // club's people as they were.
    if (r.Size() < at + kSaveRecordSize) return kNoRecord;
    if (r.U32(at + 228) != kSaveCheckValue) return kBadCheckValue;
    // Clear drops the owner. With the pointer put back, Transfer does not have to look the club up
    // from the stored reference.
    cClub* owner = m_Owner;
    Clear();
    m_Owner = owner;
    cRecordLoad load(r, at);
    Transfer(load);
    return 0;
}

// To be called once the loaded players are back in the squad. Members named in the saved order
// come first, then the others as they stand. A saved order of C, A, X and a squad of A, B, C give
// C, A, B.
void cClubPersonnel::RestoreSavedSquadOrder()
{
    const int32_t length = m_Squad.GetLength();
    std::vector<RecordRef> order;
    order.reserve(static_cast<size_t>(length));
    // Names no longer in the squad are dropped, and a name saved twice is taken once.
    for (const RecordRef& saved : m_SavedSquadOrder)
        if (saved.IsSet() && m_Squad.Contains(saved) &&
            std::find(order.begin(), order.end(), saved) == order.end())
            order.push_back(saved);
    for (int32_t i = 0; i < length; ++i)
        if (std::find(order.begin(), order.end(), m_Squad.Get(i)) == order.end())
            order.push_back(m_Squad.Get(i));
    // The order is complete in its own copy by now, so the squad can be emptied and filled again
    // without losing anyone.
    while (m_Squad.GetLength() > 0)
        m_Squad.RemoveAt(m_Squad.GetLength() - 1);
    for (const RecordRef& player : order)
        m_Squad.Append(player);
    // With the saved order emptied, a second call finds no saved names and leaves the squad's
    // order alone.
    std::fill(std::begin(m_SavedSquadOrder), std::end(m_SavedSquadOrder), RecordRef());
}

// Gives an existing person record a new identity from a seed. A reference without a person behind
// it is ignored.
void GeneratePersonWithSeed(uint32_t seed, const RecordRef& person, const RecordRef& club, uint32_t rating)
{
    seed &= 0x7FFFFFFF;
    // Zero would stay zero through the generator's steps, so it becomes 1.
    if (seed == 0) seed = 1;
    // Only a person without a club and without a given rating gets a drawn one, between 125,000
    // and 999,999. With a club, a rating of 0 is passed on as it is.
    if (!club.IsOfKind(kKindClub) && rating == 0) rating = 125000 + ParkMillerStep(seed) % 875000;
    if (cPerson* found = person.GetPerson())
        found->Generate(seed + person.kind, person.kind, person.index, club, rating, 0);
}
