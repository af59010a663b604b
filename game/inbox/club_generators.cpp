// The generators of messages about the user's club's money and staff, and about clubs' seasons, their
// boards and managers.

#include "game/clubs/club.h"
#include "game/clubs/club_centres.h"
#include "game/clubs/club_finance.h"
#include "game/clubs/contracts.h"
#include "game/clubs/sponsor_contract.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/comp_table.h"
#include "game/competitions/fix_system.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/message_generator_rows.h"
#include "game/people/manager.h"
#include "game/people/person.h"
#include "game/people/physio.h"
#include "game/people/scout.h"
#include "game/people/staff_work.h"
#include "game/people/user_manager.h"
#include "game/people/users.h"
#include "game/world/game_core.h"

using namespace generators;

namespace
{
using Ids = std::vector<int32_t>;

// Reference kind of a sponsor.
constexpr uint16_t kKindSponsorRef = 28;
// Ledger categories of a sponsor's bonus to the club and of the manager's own bonus. The club pays his bonus
// under his contract as it pays his wage (an expense line): booked as prize money (28) it would be income to
// the club as well as to him.
constexpr int32_t kSponsorBonusCategory = 31;
constexpr int32_t kManagerBonusCategory = 10;
// The marker of an empty competition value.
constexpr uint16_t kEmptyIndex = 31268;

// Reads argument i into out and accepts it only when its kind matches. The kind is tested after
// the read, so out may already be changed when this returns false. Callers that pass a field of
// call.params directly therefore return at once on false.
bool TakeRef(const GeneratorCall& call, int32_t i, uint16_t kind, RecordRef& out)
{
    return call.args.Ref(i, out) && out.IsOfKind(kind);
}

// A post made inside a generator must not change what the outer message shows.
void PostNested(GeneratorCall& call, int32_t type, const RecordRef& about, const MessageArg& arg)
{
    // Copied by value before the post and put back after it, so fields the caller has already
    // filled survive and whatever the nested post writes into call.params is dropped. Callers may
    // thus post before or after filling their own fields.
    const MessageParams kept = call.params;
    call.informer.PostMessage(type, about, arg);
    call.params = kept;
}

// The board shares its club's index and differs only in kind, so no lookup is made and the club is
// not checked here.
RecordRef ClubBoardOf(const RecordRef& club)
{
    return RecordRef(club.index, kKindClubBoard);
}

// --- The user's club

int32_t RunUserClub(GeneratorCall& call)
{
    const RecordRef club = Game().users.GetCurrentClubRef();
    // Without a current club there is nothing to tell, so the type is refused with 1 before any
    // field is filled.
    if (!club.IsOfKind(kKindClub)) return 1;
    const int32_t t = call.type;
    if (t == 1043) call.params.manager = Game().users.GetCurrentUserRef();
    call.params.club1 = club;
    if (t == 1043 || t == 10)
        if (const cClub* record = ClubOf(club)) call.params.stadium = record->GetStadiumRef();
    // The ids of type 10 are not consecutive, so they are listed by hand; the same six stand in
    // its row in AddClubGenerators and the two lists must agree.
    if (t == 10) return Choose(call, {10, 11, 12, 1063, 1064, 1065}, Draw());
    if (t == 1052) return Choose(call, {1052, 1053}, Draw());
    // Run(first, count) is a list of consecutive ids: for type 1046 the choice is among 1046, 1047
    // and 1048.
    return Choose(call, Run(t, 3), Draw());
}

// Takes the money from argument 0 and the number from argument 1; the club and its league come
// from the current user, not from the arguments. A refusal can leave the money or the league
// already filled in.
int32_t Run782(GeneratorCall& call)
{
    if (!call.args.Number(0, call.params.money)) return 1;
    const cClub* club = ClubOf(Game().users.GetCurrentClubRef());
    if (!club) return 1;
    call.params.competition1 = club->GetLeagueRef();
    if (!call.args.Number(1, call.params.number1)) return 1;
    return Choose(call, Run(782, 3), Draw());
}

// 1082, 1325, 1765, 821 and 389: a club given as an argument.
int32_t RunClubArg(GeneratorCall& call)
{
    const int32_t t = call.type;
    RecordRef club;
    // Type 821 carries its money in argument 0, which moves its club to argument 1; the other
    // types of this function have the club in argument 0.
    if (t == 821 && !call.args.Number(0, call.params.money)) return 1;
    const int32_t at = t == 821 ? 1 : 0;
    // A missing club is refused with 4, except for 389, which answers 1. A club reference that has
    // no record is refused with 1 for all five types.
    if (!TakeRef(call, at, kKindClub, club)) return t == 389 ? 1 : 4;
    call.params.club1 = club;
    const cClub* record = ClubOf(club);
    if (!record) return 1;
    switch (t)
    {
    case 1082:
        call.params.stadium = record->GetStadiumRef();
        return Choose(call, Run(1082, 7), Draw());
    case 1325:
        // An overdrawn club is shown with 0: a balance of -5000 gives 0, one of 5000 stays 5000.
        call.params.money = record->GetBankBalance() < 0 ? 0 : record->GetBankBalance();
        return Choose(call, Run(1325, 3), Draw());
    case 1765:
    {
        RecordRef ground;
        if (!call.args.Number(1, call.params.number1)) return 1;
        // The stadium comes from this second club, which may differ from club1. If it has no
        // record the message still goes on, with the stadium left as it was.
        if (!TakeRef(call, 2, kKindClub, ground)) return 4;
        if (const cClub* g = ClubOf(ground)) call.params.stadium = g->GetStadiumRef();
        return Choose(call, Run(1765, 3), Draw());
    }
    case 821:
        call.params.stadium = record->GetStadiumRef();
        return Choose(call, Run(821, 3), Draw());
    default: // 389
    {
        // The country is tested before it is put into the fields, so a club without a proper
        // country gives refusal 1 and leaves call.params.country alone.
        const RecordRef country = *record->GetCountryRef();
        if (!country.IsOfKind(kKindCountry)) return 1;
        call.params.country = country;
        return Choose(call, Run(389, 3), Draw());
    }
    }
}

// The user's club's sponsor deal: its own reference is the sponsor {club index, 28}.
const cSponsorContract* UserSponsorDeal()
{
    const RecordRef club = Game().users.GetCurrentClubRef();
    if (!club.IsOfKind(kKindClub)) return nullptr;
    // The cast gives nullptr both when no contract is found and when the one found is not a
    // sponsor contract, so callers need just one null test.
    return dynamic_cast<const cSponsorContract*>(
        Game().contracts.FindByRef(RecordRef(club.index, kKindSponsorRef)));
}

// A sponsor's bonus for a success: a share of one instalment, and for some a bonus of the manager's contract.
struct SponsorBonus
{
    int32_t type;
    // Percent of one yearly instalment (amount / years), not of the whole deal.
    uint32_t percent;
    int32_t managerBonus; // 0 none, else the contract's first, second or third bonus
    uint16_t argKind;     // 0 without an argument
    // The answer when the argument is absent or of another kind; not used by rows whose argKind is
    // 0.
    int32_t argRefusal;
};
// The types lie three apart because each one owns the ids type, type + 1 and type + 2.
// AddClubGenerators registers its rows from this table too, so a row added here is registered and
// paid by the same entry.
constexpr SponsorBonus kSponsorBonuses[] = {
    {741, 20, 1, kKindLeague, 9}, {744, 15, 2, kKindCup, 7}, {747, 10, 2, kKindCup, 7},
    {750, 10, 0, 0, 0},           {753, 5, 0, 0, 0},         {756, 50, 3, 0, 0},
    {759, 20, 3, 0, 0},           {762, 10, 0, 0, 0},
};

// 741..762 book the sponsor's share (and the manager's bonus) before the message is decided: a wrong
// argument afterwards still leaves the money booked.
int32_t RunSponsorBonus(GeneratorCall& call)
{
    const SponsorBonus* bonus = nullptr;
    for (const SponsorBonus& b : kSponsorBonuses)
        if (b.type == call.type) bonus = &b;
    cUserManager* user = Game().users.GetCurrentUser();
    const cSponsorContract* deal = UserSponsorDeal();
    // Everything needed for the booking is tested here, before any money moves; the test of years
    // also guards the division below.
    if (!bonus || !user || !deal || deal->years == 0) return 1;
    // Whole-number arithmetic from left to right, dropping the remainder at both divisions: an
    // amount of 1000 over 3 years at 15 percent gives 333, then 4995, then a share of 49.
    const uint32_t share = static_cast<uint32_t>(deal->amount) / deal->years * bonus->percent / 100;
    // The receiver is named first and the payer second: here the club receives the share from its
    // sponsor.
    ClubTransaction(deal->GetClubRef(), deal->GetSponsorParty(), static_cast<int32_t>(share),
                    kSponsorBonusCategory);
    if (bonus->managerBonus != 0)
    {
        const RecordRef userRef = user->GetRef(), club = user->GetClubRef();
        // A manager without a user contract at this club gets no bonus, but the club's share is
        // already booked and the message still goes on.
        if (const auto* contract =
                dynamic_cast<const cUserContract*>(Game().contracts.FindPersonContract(club, userRef)))
        {
            // managerBonus counts from 1 and clauses from 0, so a bonus of 1 reads clauses[0] and
            // one of 3 reads clauses[2].
            const int32_t amount = contract->clauses[bonus->managerBonus - 1];
            // The manager is now the receiver and the club the payer. The same amount is then
            // added to his personal earnings, a separate figure that the transaction call is not
            // relied on to update.
            ClubTransaction(userRef, club, amount, kManagerBonusCategory);
            user->AddPersonalEarnings(amount);
        }
    }
    // The message shows the club's share; the manager's own bonus appears nowhere in it.
    call.params.money = static_cast<int32_t>(share);
    if (bonus->argKind != 0)
    {
        RecordRef competition;
        // Only 741, 744 and 747 get here. The league of 741 goes into competition1, the cup of the
        // other two into competition3.
        if (!TakeRef(call, 0, bonus->argKind, competition)) return bonus->argRefusal;
        (bonus->argKind == kKindLeague ? call.params.competition1 : call.params.competition3) = competition;
    }
    return Choose(call, Run(call.type, 3), Draw());
}

// 738: the sponsor's renewed deal, told in its yearly instalments. Nothing is booked.
int32_t RunSponsorRenewed(GeneratorCall& call)
{
    RecordRef sponsor;
    // The deal is looked up by the sponsor passed as argument, not by the user's club as
    // UserSponsorDeal does.
    if (!TakeRef(call, 0, kKindSponsorRef, sponsor)) return 1;
    const auto* deal = dynamic_cast<const cSponsorContract*>(Game().contracts.FindByRef(sponsor));
    if (!deal || deal->years == 0) return 1;
    call.params.number1 = deal->years;
    // An amount of 900000 over 3 years is told as 3 instalments of 300000; a remainder is dropped.
    // The test above keeps years from being 0 here.
    call.params.money = deal->amount / deal->years;
    return Choose(call, Run(738, 3), Draw());
}

// 866, 869, 1973, 1976, 1979, 1982: the human manager's stadium project, named by its stadium.
int32_t RunStadiumProject(GeneratorCall& call)
{
    // Without a project the advice is still given, naming no ground.
    if (const cStadiumCentre* project = GetUserStadiumCentre())
        if (project->GetSecondRef().IsOfKind(kKindStadium)) call.params.stadium = project->GetSecondRef();
    return Choose(call, {call.type, call.type + 1}, Draw());
}

// --- Staff

// 513, 1336, 511, 509: a member of another club's staff speaks.
int32_t RunClubStaff(GeneratorCall& call)
{
    const int32_t t = call.type;
    // The type decides which kind of staff argument 0 must be; 509 is the last case, so a type
    // newly registered for this function would be read as a commercial manager unless it gets a
    // branch.
    const uint16_t kind = t == 513    ? kKindPhysio
                          : t == 1336 ? kKindScout
                          : t == 511  ? kKindCoach
                                      : kKindCommercialManager;
    RecordRef speaker;
    // A wrong speaker is refused with 10 for the coach's type 511 and with 1 for the other three.
    if (!TakeRef(call, 0, kind, speaker)) return t == 511 ? 10 : 1;
    call.params.speaker = speaker;
    call.params.club1 = speaker.ClubRefOf();
    const cClub* club = ClubOf(call.params.club1);
    if (!club) return 1;
    // When the speaker works for the user's own club the message addresses the user himself;
    // otherwise it addresses the manager in that club's personnel.
    call.params.manager = call.params.club1 == Game().users.GetCurrentClubRef()
                              ? Game().users.GetCurrentUserRef()
                              : club->Personnel().GetManagerRef();
    return Choose(call, {t, t + 1}, Draw());
}

// The user's scout, physio and coach report.
int32_t RunUserStaff(GeneratorCall& call)
{
    const int32_t t = call.type;
    const cPerson* speaker = nullptr;
    if (t == 1903 || t == 1965 || t == 1971)
        speaker = GetUserPhysio();
    else if (t == 1962)
        speaker = GetUserCoach();
    else
        speaker = GetUserScout();
    // Arguments before the speaker test, as copied without a test.
    if (t == 1903 || t == 1971) call.args.Ref(0, call.params.person1);
    // The answers of these reads are ignored: a missing argument does not refuse the message. The
    // number is read for four types only, so 1926 and those from 1997 on do not touch number1.
    if (t == 1965 || t == 1962 || t == 1923 || t == 1968) call.args.Number(0, call.params.number1);
    if (!speaker) return 1;
    call.params.speaker = speaker->GetRef();
    switch (t)
    {
    case 1929:
    case 1998:
        call.args.Ref(0, call.params.country);
        break;
    case 1932:
    case 1999:
        call.args.Ref(0, call.params.competition1);
        call.args.Ref(1, call.params.country);
        // With the empty marker as competition only the country is left to tell, so the ids of the
        // country-only type are used: 1932 goes over to 1929, 1930 and 1931, and 1999 to 1998. The
        // rows of 1932 and 1999 in AddClubGenerators list these ids for that reason.
        if (call.params.competition1.index == kEmptyIndex)
            return t == 1932 ? Choose(call, Run(1929, 3), Draw()) : Choose(call, {1998}, Draw());
        break;
    case 1935:
    case 2000:
        call.args.Ref(0, call.params.club1);
        break;
    default:
        break;
    }
    if (t == 1971) return Choose(call, {1971, 1972}, Draw());
    if (t == 1903) return Choose(call, Run(1903, 5), Draw());
    // The types from 1997 on have a single text each. This test must stay ahead of the general run
    // of three, which would otherwise offer 1998 and 1999 for type 1997.
    if (t >= 1997) return Choose(call, {t}, Draw());
    return Choose(call, Run(t, 3), Draw());
}

// 1911..1920: the physio of the user's club; without one no message and no refusal.
int32_t RunUserClubPhysio(GeneratorCall& call)
{
    const cClub* club = ClubOf(Game().users.GetCurrentClubRef());
    if (!club) return 0;
    const RecordRef physio = club->Personnel().GetPhysioRef();
    if (!physio.IsOfKind(kKindPhysio)) return 0;
    call.params.speaker = physio;
    return Choose(call, {call.type, call.type + 1}, Draw());
}

// --- Club seasons and the board

int32_t Run61(GeneratorCall& call)
{
    RecordRef club, competition;
    // Tests the index for 0 instead of the kind; a reference that is no club drops out below,
    // where no record or manager is found for it.
    if (!call.args.Ref(0, club) || club.index == 0) return 1;
    if (!call.args.Ref(1, competition) || !Game().compDefinitions.Get(competition.index)) return 1;
    const cClub* record = ClubOf(club);
    const cManager* manager = record ? record->Personnel().GetManagerRef().GetManager() : nullptr;
    if (!manager) return 1;
    // For a human manager the club's board is told of the competition as well. This happens once
    // the club, competition and manager are known to be valid and before this message fills its
    // own fields.
    if (manager->IsHumanManager() == 1) PostNested(call, 587, ClubBoardOf(club), competition);
    call.params.manager = manager->GetRef();
    call.params.club1 = club;
    // The second club is optional: its absence is not tested and does not refuse the message.
    call.args.Ref(2, call.params.club2);
    call.params.competition3 = competition;
    return Choose(call, Run(61, 3), Draw());
}

// A club's league season: the definition its league names, the definition's running stage and the table
// shown for it.
struct LeagueSeason
{
    // The pointers refer to objects held by the game and are not owned here. All of them are set
    // only when FindLeagueSeason returns true.
    const cClub* club = nullptr;
    RecordRef league;
    const cPnPComp* definition = nullptr;
    const cCompStage* stage = nullptr;
    const cCompTable* table = nullptr;
};
// Follows club, league, definition, stage and table in that order, each step needing the one
// before. It stops with false at the first gap, leaving the earlier fields filled, so callers must
// not use the result after false.
bool FindLeagueSeason(const RecordRef& clubRef, LeagueSeason& out)
{
    out.club = ClubOf(clubRef);
    if (!out.club) return false;
    out.league = out.club->GetLeagueRef();
    // League index 0 means the club has no league, so no definition is looked up for it.
    out.definition = out.league.index != 0 ? Game().compDefinitions.Find(out.league.index) : nullptr;
    if (!out.definition) return false;
    out.stage = Game().compSystem.GetStageOfComp(out.league.index);
    if (!out.stage) return false;
    out.table = &out.stage->GetDisplayTable();
    return true;
}

// The manager of a club, as an object.
const cManager* ManagerObjectOf(const cClub& club)
{
    return club.Personnel().GetManagerRef().GetManager();
}

// RunSeasonEnd uses this to refuse, with 1, a league whose definition names neither a league nor a
// cup in the direction the club is moving.
bool IsCompetitionRef(const RecordRef& ref)
{
    return ref.IsOfKind(kKindLeague) || ref.IsOfKind(kKindCup);
}

// 73, 72 and 69: a club's league season at its end, with the competition it goes up (73, 72) or down to (69).
int32_t RunSeasonEnd(GeneratorCall& call)
{
    const int32_t t = call.type;
    RecordRef club;
    if (!call.args.Ref(0, club) || !club.IsOfKind(kKindClub)) return 4;
    LeagueSeason season;
    if (!FindLeagueSeason(club, season)) return 1;
    const RecordRef linked = t == 69 ? season.definition->GetDownRef() : season.definition->GetUpRef();
    if (!IsCompetitionRef(linked)) return 1;
    const cManager* manager = ManagerObjectOf(*season.club);
    if (!manager) return 1;
    MessageParams& p = call.params;
    p.manager = manager->GetRef();
    p.club1 = club;
    // competition1 is the club's new competition for 72 and its old league for 73 and 69; 73 also
    // gives the new one in competition2.
    p.competition1 = t == 72 ? linked : season.league;
    // The row may be null. Each branch below tests it before its first use, at the point where
    // that type refuses.
    const cCompTableRow* row = season.table->FindClubRow(club);
    if (t == 73)
    {
        p.competition2 = linked;
        if (!row) return 1;
        p.number1 = row->points;
        return Choose(call, {73}, 0);
    }
    if (t == 72)
    {
        const int32_t position = season.table->FindClubPosition(club);
        p.number1 = p.ordinal = position;
        if (!row) return 1;
        p.number2 = row->points;
        // Type 72 needs both a place in the table and points: place 1 with 60 points offers 72,
        // while place 1 with 0 points hands Choose an empty list.
        return Choose(call, position > 0 && row->points != 0 ? Ids{72} : Ids{}, 0);
    }
    if (!row) return 1;
    // A season without a win has its own text, 124, and is settled before the draw, so the three
    // texts below can count on at least one win.
    if (row->wins == 0) return Choose(call, {124}, 0);
    // Each text needs different numbers, so the draw is made here and Choose gets the one id that
    // fits the fields. A draw of 5 leaves 2 and gives 71, with losses and games played.
    switch (Draw() % 3)
    {
    case 0:
        p.number1 = row->points;
        return Choose(call, {69}, 0);
    case 1:
        p.number1 = row->wins;
        return Choose(call, {70}, 0);
    default:
        // Text 71 names the competition the club goes down to, so this replaces the old league set
        // above.
        p.competition1 = linked;
        p.number1 = row->losses;
        p.number2 = row->GamesPlayed();
        return Choose(call, {71}, 0);
    }
}

// 66: the champions of a top league, with their last match.
int32_t Run66(GeneratorCall& call)
{
    RecordRef club;
    if (!call.args.Ref(0, club) || !club.IsOfKind(kKindClub)) return 4;
    LeagueSeason season;
    if (!FindLeagueSeason(club, season)) return 9;
    const cCompTableRow* row = season.table->FindClubRow(club);
    if (!row) return 1;
    const cManager* manager = ManagerObjectOf(*season.club);
    if (!manager) return 1;
    MessageParams& p = call.params;
    p.manager = manager->GetRef();
    // The search is held to the competition of the running stage, so a later match in another
    // competition is not taken for the last one.
    const cFixture* last =
        Game().compSystem.GetFixSystem().FindPreviousFixture(club, season.stage->GetCompRef());
    if (!last) return 2;
    p.club2 = last->GetOpponentRef(club);
    if (!p.club2.IsOfKind(kKindClub)) return 2;
    p.club1 = club;
    p.competition1 = season.league;
    // Unbeaten champions get 125 before any draw, which keeps text 66 from being shown with 0
    // losses.
    if (row->losses == 0) return Choose(call, {125}, 0);
    switch (Draw() % 3)
    {
    case 0:
        // As in RunSeasonEnd, the number goes with the text: losses for 66, points for 67. Text 68
        // sets no number.
        p.number1 = row->losses;
        return Choose(call, {66}, 0);
    case 1:
        p.number1 = row->points;
        return Choose(call, {67}, 0);
    default:
        return Choose(call, {68}, 0);
    }
}

// 95, 97, 99 and 101: a club before its next league match.
int32_t RunNextMatch(GeneratorCall& call)
{
    const int32_t t = call.type;
    MessageParams& p = call.params;
    if (!TakeRef(call, 0, kKindClub, p.club1)) return 1;
    if (!call.args.Number(1, p.number1)) return 1;
    const cClub* club = ClubOf(p.club1);
    const cManager* manager = club ? ManagerObjectOf(*club) : nullptr;
    // A null club also ends here, since it leaves the manager null; the uses of club below rely on
    // that.
    if (!manager) return 1;
    p.manager = manager->GetRef();
    // Only league matches are searched, so a cup match that comes sooner is passed over.
    const cFixture* next = Game().compSystem.GetFixSystem().FindNextFixture(p.club1, club->GetLeagueRef());
    if (!next) return 1;
    p.club2 = next->GetOpponentRef(p.club1);
    if (!p.club2.IsOfKind(kKindClub)) return 1;
    if (t == 97 || t == 101) p.date = static_cast<int32_t>(next->GetKickOffMinutes());
    // Type 97 offers just the id 98, makes no draw and leaves stadium and competition unfilled.
    if (t == 97) return Choose(call, {98}, 0);
    p.stadium = club->GetStadiumRef();
    p.competition1 = club->GetLeagueRef();
    // Kept for its effect on the run of draws: the text is picked by the next one, so without this
    // call 99 would pick by a different draw.
    if (t == 99) Draw(); // discarded
    return Choose(call, {t, t + 1}, Draw());
}

// 64: the title is decided; with one match day left the champions' next opponent is named.
int32_t Run64(GeneratorCall& call)
{
    MessageParams& p = call.params;
    if (!TakeRef(call, 0, kKindClub, p.club1)) return 4;
    // This opponent is used by text 64 only; text 65 replaces it with argument 5.
    if (!TakeRef(call, 1, kKindClub, p.club2)) return 4;
    int32_t days = 0;
    if (!call.args.Number(2, days) || !call.args.Number(3, p.number2)) return 1;
    p.number1 = days;
    if (!TakeRef(call, 4, kKindLeague, p.competition1)) return 9;
    const cClub* club = ClubOf(p.club1);
    if (!club || !club->Personnel().GetManagerRef().IsManager()) return 1;
    // For a club with a human manager the current user is addressed, otherwise the manager in the
    // club's personnel.
    p.manager = club->IsHumanManaged() ? Game().users.GetCurrentUserRef() : club->Personnel().GetManagerRef();
    // With 3 days left text 64 is chosen and argument 5 is never read; with exactly 1 left
    // argument 5 must be a club, or the message is refused with 4 instead of going back to 64.
    if (days != 1) return Choose(call, {64}, 0);
    if (!TakeRef(call, 5, kKindClub, p.club2)) return 4;
    return Choose(call, {65}, 0);
}

// Refuses with 4 when argument 0 is no club and with 1 when the club has no manager object; the
// fields are filled only after both tests.
int32_t Run74(GeneratorCall& call)
{
    RecordRef club;
    if (!call.args.Ref(0, club) || !club.IsOfKind(kKindClub)) return 4;
    const cClub* record = ClubOf(club);
    const cManager* manager = record ? record->Personnel().GetManagerRef().GetManager() : nullptr;
    if (!manager) return 1;
    call.params.manager = manager->GetRef();
    call.params.competition1 = record->GetLeagueRef();
    call.params.club1 = club;
    // There is one id to choose from, yet a draw is still made, unlike the single-id choices above
    // that pass 0.
    return Choose(call, {74}, Draw());
}

// Needs the club alone. The first draw is thrown away and the second picks between 75 and 76, so
// both calls must stay to keep the picks the same.
int32_t Run75(GeneratorCall& call)
{
    if (!TakeRef(call, 0, kKindClub, call.params.club1)) return 1;
    Draw(); // discarded
    return Choose(call, {75, 76}, Draw());
}

// The league shown is that of the second club, not of club1, and it must be a real league: a club
// whose reference there is of another kind is refused with 1.
int32_t Run662(GeneratorCall& call)
{
    RecordRef other;
    if (!TakeRef(call, 0, kKindClub, call.params.club1)) return 1;
    if (!TakeRef(call, 1, kKindClub, other)) return 1;
    call.params.club2 = other;
    const cClub* record = ClubOf(other);
    if (!record || !record->GetLeagueRef().IsOfKind(kKindLeague)) return 1;
    call.params.competition1 = record->GetLeagueRef();
    if (!call.args.Number(2, call.params.money)) return 1;
    return Choose(call, Run(662, 3), Draw());
}

// Takes no arguments: club and league come from the current user's club, and a club outside a
// league is refused with 1.
int32_t Run622(GeneratorCall& call)
{
    const cClub* club = ClubOf(Game().users.GetCurrentClubRef());
    if (!club) return 1;
    call.params.club1 = club->GetRef();
    if (!club->GetLeagueRef().IsOfKind(kKindLeague)) return 1;
    call.params.competition1 = club->GetLeagueRef();
    return Choose(call, Run(622, 3), Draw());
}

// 642 and 637: the board's word on a club; both are posted by other generators too.
int32_t RunBoardWord(GeneratorCall& call)
{
    RecordRef club;
    if (!TakeRef(call, 0, kKindClub, club)) return 1;
    const cClub* record = ClubOf(club);
    if (!record) return 1;
    call.params.competition1 = record->GetLeagueRef();
    // Type 637 leaves here with only the competition filled; club1 and manager are set for 642
    // alone.
    if (call.type == 637) return Choose(call, Run(637, 5), Draw());
    call.params.club1 = club;
    call.params.manager = Game().users.GetCurrentUserRef();
    return Choose(call, Run(642, 3), Draw());
}

// 211, 368, 1609, 1612: two clubs.
int32_t RunTwoClubs(GeneratorCall& call)
{
    const int32_t t = call.type;
    if (!TakeRef(call, 0, kKindClub, call.params.club1)) return 4;
    // The record may be missing without refusing the message; the manager and competition that
    // depend on it are then left unfilled.
    const cClub* club = ClubOf(call.params.club1);
    if (t == 211 && club) call.params.manager = club->Personnel().GetManagerRef();
    if (t == 368 && club)
        call.params.manager =
            club->IsHumanManaged() ? Game().users.GetCurrentUserRef() : club->Personnel().GetManagerRef();
    if (!TakeRef(call, 1, kKindClub, call.params.club2)) return 4;
    if (t == 1609 || t == 1612)
    {
        if (club) call.params.competition1 = club->GetLeagueRef();
        // This number comes from the informer and not from the call's arguments, so it must
        // already be set there when 1612 is posted.
        if (t == 1612) call.params.number1 = call.informer.GetCarriedNumber();
        return Choose(call, Run(t, 3), Draw());
    }
    return Choose(call, {t, t + 1}, Draw());
}

// Argument 0 selects one of four groups of three texts and argument 1 is the club, which is also
// the speaker. A number outside 1 to 4 hands Choose an empty list.
int32_t Run1098(GeneratorCall& call)
{
    int32_t n = 0;
    call.args.Number(0, n);
    RecordRef club;
    if (!TakeRef(call, 1, kKindClub, club)) return 4;
    call.params.club1 = club;
    call.params.speaker = club;
    const cClub* record = ClubOf(club);
    call.params.manager = record && record->IsHumanManaged() ? Game().users.GetCurrentUserRef() : club;
    // The groups are not in rising order: 1 gives 1098 to 1100, 3 gives 1089 to 1091. Together
    // they cover 1089 to 1100, the twelve ids registered for this type. Entry 0 only fills the
    // place, as the range test keeps 0 out.
    static const int32_t kFirst[5] = {0, 1098, 1095, 1089, 1092};
    return Choose(call, n >= 1 && n <= 4 ? Run(kFirst[n], 3) : Ids{}, Draw());
}

// Argument 0 selects one of five groups of three texts: 4 gives 1010 + 9, so 1019 to 1021. Other
// numbers give an empty list. The club is optional and serves only to name its league.
int32_t Run1010(GeneratorCall& call)
{
    int32_t n = 0;
    call.args.Number(0, n);
    RecordRef club;
    if (call.args.Ref(1, club))
        if (const cClub* record = ClubOf(club)) call.params.competition1 = record->GetLeagueRef();
    return Choose(call, n >= 1 && n <= 5 ? Run(1010 + 3 * (n - 1), 3) : Ids{}, Draw());
}

// --- Managers

// 187, 185, 189: a manager and his club.
int32_t RunManagerClub(GeneratorCall& call)
{
    RecordRef manager;
    if (!call.args.Ref(0, manager) || !manager.IsManager()) return 1;
    call.params.manager = manager;
    const cManager* record = manager.GetManager();
    if (!record) return 1;
    call.params.club1 = record->GetClubRef();
    // A manager without a club is refused here, since both texts need one.
    if (!call.params.club1.IsOfKind(kKindClub)) return 1;
    return Choose(call, {call.type, call.type + 1}, Draw());
}

// Type 226 posts the board's word (642) on the user's club after filling its own fields; what it shows
// stays its own.
int32_t Run226(GeneratorCall& call)
{
    RecordRef manager;
    if (!call.args.Ref(0, manager) || !manager.IsManager()) return 1;
    call.params.manager = manager;
    const cManager* record = manager.ManagerOf();
    if (!record) return 1;
    const RecordRef club = record->GetClubRef();
    const cClub* clubRecord = ClubOf(club);
    if (!clubRecord) return 1;
    call.params.club1 = club;
    if (!clubRecord->GetLeagueRef().IsOfKind(kKindLeague)) return 1;
    call.params.competition1 = clubRecord->GetLeagueRef();
    // The text is chosen before the board's message is posted, so this type's draw comes ahead of
    // any the nested message makes, and its answer is returned whatever the nested post does.
    const int32_t result = Choose(call, Run(226, 4), Draw());
    if (club == Game().users.GetCurrentClubRef()) PostNested(call, 642, ClubBoardOf(club), RecordRef(club));
    return result;
}

// A reference that is no manager is refused with 5. A manager without a record still gets his
// message, with age and club left unfilled.
int32_t Run205(GeneratorCall& call)
{
    RecordRef manager;
    if (!call.args.Ref(0, manager) || !manager.IsManager()) return 5;
    call.params.manager = manager;
    if (const cManager* record = manager.ManagerOf())
    {
        call.params.number1 = record->GetAge();
        call.params.club1 = record->GetClubRef();
    }
    return Choose(call, Run(205, 3), Draw());
}

// 50: a manager has gone, with the place his club stands in.
int32_t Run50(GeneratorCall& call)
{
    MessageParams& p = call.params;
    if (!call.args.Ref(0, p.manager) || !p.manager.IsManager()) return 5;
    if (!TakeRef(call, 1, kKindClub, p.club1)) return 4;
    LeagueSeason season;
    // The definition is read only after FindLeagueSeason has succeeded. A league that is not in
    // play has no current place to tell, so it is refused with 11 like a missing one.
    if (!FindLeagueSeason(p.club1, season) || !season.definition->IsInPlay()) return 11;
    p.number1 = p.ordinal = season.table->FindClubPosition(p.club1);
    p.competition1 = season.stage->GetCompRef();
    return Choose(call, Run(50, 3), Draw());
}

// 89: the manager of the month and his club's next match. For the user's club the board's word (637) comes
// first.
int32_t Run89(GeneratorCall& call)
{
    MessageParams& p = call.params;
    if (!call.args.Ref(0, p.manager) || !p.manager.IsManager()) return 5;
    const RecordRef club = p.manager.ClubRefOf();
    if (!club.IsOfKind(kKindClub)) return 1;
    // Posted before the season and the next match are looked up, so the board's word goes out even
    // when this message is then refused. RunBoardWord reads the club from the argument, not from
    // the board reference.
    if (club == Game().users.GetCurrentClubRef()) PostNested(call, 637, ClubBoardOf(club), RecordRef(club));
    p.club1 = club;
    LeagueSeason season;
    if (!FindLeagueSeason(club, season)) return 1;
    p.competition1 = season.league;
    p.number1 = p.ordinal = season.table->FindClubPosition(club);
    const cFixture* next = Game().compSystem.GetFixSystem().FindNextFixture(club, season.stage->GetCompRef());
    if (!next) return 1;
    p.club2 = next->GetOpponentRef(club);
    const int32_t month = Game().clock.GetDate().GetMonth();
    // The award is for the month just ended: in March (3) it shows 2, and in January (1) it goes
    // round to 12.
    p.month = month == 1 ? 12 : month - 1;
    return Choose(call, {89, 90}, Draw());
}
} // namespace

// Appends one row per type: the type, the function that runs it and the ids that function may
// choose. The list must cover every id the function can hand to Choose, so a text added in a
// function above has to be added here as well.
void AddClubGenerators(std::vector<OwnGenerator>& out)
{
    for (int32_t t : {1046, 1054, 1057, 1060, 1043})
        out.push_back({t, &RunUserClub, Run(t, 3)});
    out.push_back({1052, &RunUserClub, {1052, 1053}});
    out.push_back({10, &RunUserClub, {10, 11, 12, 1063, 1064, 1065}});
    out.push_back({782, &Run782, Run(782, 3)});
    out.push_back({1082, &RunClubArg, Run(1082, 7)});
    for (int32_t t : {1325, 1765, 821, 389})
        out.push_back({t, &RunClubArg, Run(t, 3)});
    // Reads the same table RunSponsorBonus searches, so a type registered here always finds its
    // row there.
    for (const SponsorBonus& b : kSponsorBonuses)
        out.push_back({b.type, &RunSponsorBonus, Run(b.type, 3)});
    out.push_back({738, &RunSponsorRenewed, Run(738, 3)});
    for (int32_t t : {866, 869, 1973, 1976, 1979, 1982})
        out.push_back({t, &RunStadiumProject, {t, t + 1}});

    for (int32_t t : {513, 1336, 511, 509})
        out.push_back({t, &RunClubStaff, {t, t + 1}});
    out.push_back({1903, &RunUserStaff, Run(1903, 5)});
    out.push_back({1971, &RunUserStaff, {1971, 1972}});
    for (int32_t t : {1965, 1962, 1923, 1968, 1926, 1929, 1935})
        out.push_back({t, &RunUserStaff, Run(t, 3)});
    // Includes 1929 to 1931, which are used when the competition argument is the empty marker.
    out.push_back({1932, &RunUserStaff, {1929, 1930, 1931, 1932, 1933, 1934}});
    for (int32_t t : {1997, 1998, 2000})
        out.push_back({t, &RunUserStaff, {t}});
    out.push_back({1999, &RunUserStaff, {1998, 1999}});
    for (int32_t t : {1911, 1914, 1917, 1920})
        out.push_back({t, &RunUserClubPhysio, {t, t + 1}});

    out.push_back({61, &Run61, Run(61, 3)});
    out.push_back({73, &RunSeasonEnd, {73}});
    out.push_back({72, &RunSeasonEnd, {72}});
    // 124 is the text for a season without a win, chosen outside the run of 69 to 71; 125 in the
    // row of 66 plays the same part for unbeaten champions.
    out.push_back({69, &RunSeasonEnd, {69, 70, 71, 124}});
    out.push_back({66, &Run66, {66, 67, 68, 125}});
    out.push_back({95, &RunNextMatch, {95, 96}});
    // The type's own number is not among its ids: 97 is always told with text 98.
    out.push_back({97, &RunNextMatch, {98}});
    out.push_back({99, &RunNextMatch, {99, 100}});
    out.push_back({101, &RunNextMatch, {101, 102}});
    out.push_back({64, &Run64, {64, 65}});
    out.push_back({74, &Run74, {74}});
    out.push_back({75, &Run75, {75, 76}});
    out.push_back({662, &Run662, Run(662, 3)});
    out.push_back({622, &Run622, Run(622, 3)});
    out.push_back({642, &RunBoardWord, Run(642, 3)});
    out.push_back({637, &RunBoardWord, Run(637, 5)});
    out.push_back({211, &RunTwoClubs, {211, 212}});
    out.push_back({368, &RunTwoClubs, {368, 369}});
    out.push_back({1609, &RunTwoClubs, Run(1609, 3)});
    out.push_back({1612, &RunTwoClubs, Run(1612, 3)});
    // The run starts at 1089, below the type's own number, because Run1098 picks among four groups
    // from 1089 to 1100.
    out.push_back({1098, &Run1098, Run(1089, 12)});
    out.push_back({1010, &Run1010, Run(1010, 15)});

    for (int32_t t : {187, 185, 189})
        out.push_back({t, &RunManagerClub, {t, t + 1}});
    out.push_back({226, &Run226, Run(226, 4)});
    out.push_back({205, &Run205, Run(205, 3)});
    out.push_back({50, &Run50, Run(50, 3)});
    out.push_back({89, &Run89, {89, 90}});
}
