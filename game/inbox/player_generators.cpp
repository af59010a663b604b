// The generators of messages about one player and his club: injuries, cards and bans, his club and league,
// the manager's talks with him and the reports around his club's fixtures.

#include "game/clubs/club.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/pnp_comp.h"
#include "game/inbox/message_generator_rows.h"
#include "game/people/player.h"
#include "game/world/game_core.h"

using namespace generators;

namespace
{
using Ids = std::vector<int32_t>;

// What a generator knows of its player once his reference passed its test.
struct PlayerSide
{
    // The reference as the argument gave it. Some generators also ask it for a club through
    // ClubRefOf, apart from the club the player record gives in clubRef.
    RecordRef ref;
    cPlayer* player = nullptr;
    RecordRef clubRef; // his club (the loan club while on loan)
    // May stay null after a successful TakePlayer, so a generator that needs the club must test it
    // first.
    cClub* club = nullptr;
};

// a(i) must be a player reference (else `refusal`) whose record exists (else 1).
int32_t TakePlayer(const GeneratorCall& call, int32_t i, int32_t refusal, PlayerSide& side)
{
    // A missing argument and one of another kind give the same refusal. The caller picks that
    // code, 1 or 3 in this document, while a player without a record always gives 1.
    if (!call.args.Ref(i, side.ref) || !side.ref.IsPlayer()) return refusal;
    side.player = PlayerOf(side.ref);
    if (!side.player) return 1;
    // Neither the club reference nor the club is tested here: 0 promises a player, not a club.
    side.clubRef = side.player->GetClubRef();
    side.club = ClubOf(side.clubRef);
    return 0;
}

// The club's manager ref, or the current user ref at the human manager's club.
RecordRef ManagerOrUser(const cClub& club)
{
    // The user reference is returned as it comes. Callers that can't do without a real user or
    // manager test the result themselves.
    return club.IsHumanManaged() ? Game().users.GetCurrentUserRef() : club.Personnel().GetManagerRef();
}

// Tests the kind of the reference only; it looks up no record. Run45 doesn't use it and spells out
// the two kinds it accepts.
bool IsValidManager(const RecordRef& ref)
{
    return ref.IsManager();
}

// Shorthand for the fixture system that the generators search for a club's previous, next and
// current fixtures.
const cFixSystem& Fixtures()
{
    return Game().compSystem.GetFixSystem();
}

// The fixture an argument names (a kind-14 reference); null when it names none.
const cFixture* FixtureArg(const GeneratorCall& call, int32_t i)
{
    RecordRef ref;
    // Null covers two cases, an argument that is no reference and a reference without a fixture,
    // so callers can't tell them apart and give one refusal for both.
    if (!call.args.Ref(i, ref)) return nullptr;
    return Fixtures().GetFixture(ref);
}

// The running stage of the club's league; null without one.
const cCompStage* LeagueStageOf(const cClub& club)
{
    const RecordRef league = club.GetLeagueRef();
    // The kind is tested before the index is used, because the same index under another kind would
    // stand for a different record.
    return league.IsOfKind(kKindLeague) ? Game().compSystem.GetStageOfComp(league.index) : nullptr;
}

// The calendar month before the current one (January gives 12).
int32_t PreviousMonth()
{
    const int32_t month = Game().clock.GetDate().GetMonth();
    // The year wraps by hand: March gives 2, while January would give 0 without the first branch.
    return month <= 1 ? 12 : month - 1;
}

// The league of a club the reference names; empty without the club.
RecordRef LeagueOf(const RecordRef& clubRef)
{
    const cClub* club = ClubOf(clubRef);
    // An empty reference fails a later IsOfKind(kKindLeague) test, so a missing club needs no test
    // of its own.
    return club ? club->GetLeagueRef() : RecordRef();
}

// The injury's length as a band: 0 days, 1 weeks, 2 months; with its number.
int32_t InjuryBand(const cPlayer& player, int32_t& number)
{
    // 1440 units make a day, and the division drops a part day: 20159 gives 13 days and stays in
    // band 0, 20160 gives 14 and moves on to weeks.
    const int32_t days = static_cast<int32_t>(player.Injury().GetDuration() / 1440);
    if (days < 14)
    {
        number = days;
        return 0;
    }
    // Whole weeks only: 20 days give 2 weeks. Band 1 runs from 2 to 7 weeks, that is 14 to 55
    // days.
    const int32_t weeks = days / 7;
    if (weeks < 8)
    {
        number = weeks;
        return 1;
    }
    // A month counts as four weeks here, so 56 days are 8 weeks and give 2, and 11 weeks also give
    // 2. The smallest number in this band is 2. Run208 counts months of 30 days instead.
    number = weeks / 4;
    return 2;
}

// The case number of a talk, 1..4; the list of the case, or none.
Ids TalkCase(int32_t first, int32_t n)
{
    // A case outside 1..4 has no texts. The empty list goes on to Choose as it is, since the
    // callers don't test it.
    if (n < 1 || n > 4) return {};
    // Each case owns two neighbouring ids: first 1641 with case 3 gives 1645 and 1646. Four cases
    // therefore fill eight ids, the length the talk rows are registered with.
    return {first + 2 * (n - 1), first + 2 * (n - 1) + 1};
}

// A post made inside a generator must not change what the outer message shows.
void PostNested(GeneratorCall& call, int32_t type, const RecordRef& about)
{
    // This has to be a copy by value. A reference would follow whatever the nested post writes,
    // and the restore below would change nothing.
    const MessageParams kept = call.params;
    call.informer.PostMessage(type, about);
    call.params = kept;
}

// --- Injuries and discipline

// An injury in a match: the wording is drawn before anything is tested.
int32_t Run43(GeneratorCall& call)
{
    // Drawn ahead of the tests, so a refused call uses up a draw as well. Moving this line would
    // shift the draws that come after it.
    const uint32_t draw = Draw();
    PlayerSide side;
    if (!call.args.Ref(0, side.ref) || !side.ref.IsPlayer()) return 3;
    const cFixture* fixture = FixtureArg(call, 1);
    if (!fixture) return 2;
    // The club comes from the reference because the player record is looked up only near the end.
    // A missing player is therefore reported as 1 only after the fixture, club, league and manager
    // tests have passed.
    side.clubRef = side.ref.ClubRefOf();
    side.club = ClubOf(side.clubRef);
    if (!side.club) return 4;
    const cPnPComp* league = Game().compDefinitions.Get(side.club->GetLeagueRef().index);
    // The lookup above uses the index before the kind is known. Its result counts only together
    // with this kind test, which also demands a competition that is in play.
    if (!side.club->GetLeagueRef().IsOfKind(kKindLeague) || !league || !league->IsInPlay()) return 11;
    const RecordRef manager = side.club->Personnel().GetManagerRef();
    if (!IsValidManager(manager)) return 5;
    side.player = PlayerOf(side.ref);
    if (!side.player) return 1;
    int32_t number = 0;
    const int32_t band = InjuryBand(*side.player, number);
    call.params.manager = manager;
    call.params.number1 = number;
    call.params.person1 = side.ref;
    call.params.club1 = side.clubRef;
    call.params.club2 = fixture->GetOpponentRef(side.clubRef);
    // For an injury counted in months, both club slots name the opponent, and the player's own
    // club isn't among the values handed to the texts.
    if (band == 2) call.params.club1 = call.params.club2;
    static const Ids kBands[3] = {{43, 44}, {103, 106}, {104, 107}};
    // The band picks the pair of texts and the early draw picks within it: 10 days lead to 43 or
    // 44, 21 days to 103 or 106, 60 days to 104 or 107.
    return Choose(call, kBands[band], draw);
}

// The counterpart of Run43 without a fixture: same bands, other texts, no opponent. It takes the
// club from the player record, and it draws only after its tests, so a refused call costs no draw.
int32_t Run45(GeneratorCall& call)
{
    PlayerSide side;
    if (!call.args.Ref(0, side.ref) || !side.ref.IsPlayer()) return 3;
    side.player = PlayerOf(side.ref);
    if (!side.player) return 1;
    side.clubRef = side.player->GetClubRef();
    side.club = ClubOf(side.clubRef);
    if (!side.club) return 4;
    const RecordRef manager = side.club->Personnel().GetManagerRef();
    // Only a computer manager or a user passes. A reference of the right kind with index 0 names
    // nobody and is refused with 1 on the next line.
    if (!(manager.kind == kKindComputerManager || manager.kind == kKindUser)) return 5;
    if (manager.index == 0) return 1;
    const uint32_t draw = Draw();
    int32_t number = 0;
    const int32_t band = InjuryBand(*side.player, number);
    call.params.number1 = number;
    call.params.person1 = side.ref;
    call.params.club1 = side.clubRef;
    call.params.manager = manager;
    static const Ids kBands[3] = {{45, 46}, {109, 112}, {110, 113}};
    return Choose(call, kBands[band], draw);
}

// Reports an injury in months. The club decides the wording: without a club record only 209 is
// left, with one a valid manager is required and all three texts are open.
int32_t Run208(GeneratorCall& call)
{
    PlayerSide side;
    if (const int32_t r = TakePlayer(call, 0, 3, side); r != 0) return r;
    call.params.person1 = side.ref;
    // 43200 is 30 days of 1440, and the rest is dropped: 29 days give 0 and 100 days give 3.
    // InjuryBand would call 56 days 2 months; this line gives 1.
    call.params.number1 = static_cast<int32_t>(side.player->Injury().GetDuration() / 43200);
    call.params.club1 = side.ref.ClubRefOf();
    // Two different failures: a reference that names no club is refused here, while a club
    // reference without a record goes on to the text below that does without a manager.
    if (!call.params.club1.IsOfKind(kKindClub)) return 4;
    const cClub* club = ClubOf(call.params.club1);
    if (!club) return Choose(call, {209}, Draw());
    call.params.manager = club->Personnel().GetManagerRef();
    if (!IsValidManager(call.params.manager)) return 1;
    return Choose(call, Run(208, 3), Draw());
}

// Types 77 and 78: a ban after the club's last league fixture.
int32_t RunBanAfterFixture(GeneratorCall& call)
{
    PlayerSide side;
    // With 1 passed as the refusal, every failure of this generator looks the same to its caller.
    if (const int32_t r = TakePlayer(call, 0, 1, side); r != 0) return r;
    call.params.person1 = side.ref;
    if (!side.club || side.clubRef.index == 0) return 1;
    const RecordRef manager = side.club->Personnel().GetManagerRef();
    if (!IsValidManager(manager)) return 1;
    // Only whether the league has a running stage matters; the stage itself isn't used.
    if (!LeagueStageOf(*side.club)) return 1;
    // The search is limited to the club's league, so a cup match played since then doesn't become
    // the fixture named in the message.
    const cFixture* last = Fixtures().FindPreviousFixture(side.clubRef, side.club->GetLeagueRef());
    if (!last) return 1;
    call.params.club1 = side.clubRef;
    call.params.manager = manager;
    call.params.competition1 = side.club->GetLeagueRef();
    call.params.club2 = last->GetOpponentRef(side.clubRef);
    call.params.number1 = side.player->Discipline().GetMatchesBanned();
    call.params.number2 = side.player->Discipline().GetYellowCards();
    // The list holds one text, the type itself, so a fixed 0 stands in for the draw.
    return Choose(call, {call.type}, 0);
}

// Tells of a ban with the opponent of today's match where there is one. The league stays that of
// the player's own club even when the club slot is changed to the opponent.
int32_t Run790(GeneratorCall& call)
{
    PlayerSide side;
    if (const int32_t r = TakePlayer(call, 0, 1, side); r != 0) return r;
    call.params.person1 = side.ref;
    call.params.club1 = side.ref.ClubRefOf();
    const cClub* club = ClubOf(call.params.club1);
    if (!club) return 1;
    const RecordRef league = club->GetLeagueRef();
    // Stricter than most of its neighbours: a club outside a league gets no message.
    if (!league.IsOfKind(kKindLeague)) return 1;
    call.params.competition1 = league;
    // Today's first fixture of the club names the opponent instead.
    if (const cFixtureDay* today = Fixtures().GetDay(Game().clock.GetDate()))
        for (const auto& fixture : today->GetFixtures())
            if (const RecordRef opponent = fixture->GetOpponentRef(call.params.club1); opponent.IsSet())
            {
                // From here on the slot no longer holds the player's club. The loop must stop now,
                // since another round would look for the opponent's opponent. With no match today
                // the slot keeps the own club.
                call.params.club1 = opponent;
                break;
            }
    const int32_t banned = side.player->Discipline().GetMatchesBanned();
    call.params.number1 = banned;
    // A ban of exactly one match has its own texts, 1363 to 1365. Any other count, 0 included,
    // uses 790 to 792.
    return Choose(call, banned == 1 ? Run(1363, 3) : Run(790, 3), Draw());
}

// The ban seen from the last league match: club1 is the opponent of that match, not the player's
// club. Refusal 4 means no club, 2 no running league or no earlier league fixture.
int32_t Run793(GeneratorCall& call)
{
    PlayerSide side;
    if (const int32_t r = TakePlayer(call, 0, 3, side); r != 0) return r;
    call.params.person1 = side.ref;
    if (!side.club || side.clubRef.index == 0) return 4;
    if (!LeagueStageOf(*side.club)) return 2;
    const cFixture* last = Fixtures().FindPreviousFixture(side.clubRef, side.club->GetLeagueRef());
    if (!last) return 2;
    call.params.club1 = last->GetOpponentRef(side.clubRef);
    const int32_t banned = side.player->Discipline().GetMatchesBanned();
    call.params.number1 = banned;
    // One match banned leaves only 795; any other count draws between 793 and 794.
    return Choose(call, banned == 1 ? Ids{795} : Ids{793, 794}, Draw());
}

// The cup version of the ban message. It fills competition3 rather than the competition1 slot that
// the league versions use, and club1 is the opponent.
int32_t Run1360(GeneratorCall& call)
{
    PlayerSide side;
    if (const int32_t r = TakePlayer(call, 0, 3, side); r != 0) return r;
    call.params.person1 = side.ref;
    if (!side.club) return 1;
    // A ban in a cup: the club's last fixture of any competition, which must be a cup's. (Searched in the
    // club's league alone, it could never be one.)
    const cFixture* last = Fixtures().FindPreviousFixture(side.clubRef, RecordRef());
    if (!last) return 1;
    const cPnPComp* competition = last->GetPnPComp();
    // If the latest fixture was a league match there is no message, even when the club played a
    // cup match shortly before it.
    if (!competition || !competition->IsCup()) return 1;
    call.params.competition3 = competition->GetRef();
    call.params.club1 = last->GetOpponentRef(side.clubRef);
    call.params.number1 = side.player->Discipline().GetMatchesBanned();
    return Choose(call, Run(1360, 3), Draw());
}

// Sums up the player's cards and needs no club. Two counters make up each number: 2 red cards and
// 1 separate red card give 3 in number1.
int32_t Run1768(GeneratorCall& call)
{
    PlayerSide side;
    if (const int32_t r = TakePlayer(call, 0, 3, side); r != 0) return r;
    const cDiscipline& d = side.player->Discipline();
    call.params.person1 = side.ref;
    call.params.number1 = d.GetRedCards() + d.GetSeparateRedCards();
    call.params.number2 = d.GetCardSum() + d.GetYellowCards();
    return Choose(call, Run(1768, 3), Draw());
}

// Types 85 and 87 (players of the month): the player and his club's next league fixture.
int32_t RunNextFixture(GeneratorCall& call)
{
    PlayerSide side;
    if (const int32_t r = TakePlayer(call, 0, 1, side); r != 0) return r;
    call.params.person1 = side.ref;
    // The two types find the club in different ways, 85 through the reference and 87 through the
    // player record. All later steps read club1, so they follow whichever was taken.
    call.params.club1 = call.type == 85 ? side.ref.ClubRefOf() : side.clubRef;
    const cClub* club = ClubOf(call.params.club1);
    if (!club) return 1;
    call.params.competition1 = club->GetLeagueRef();
    if (!LeagueStageOf(*club)) return 1;
    if (call.type == 87)
    {
        // Only 87 needs a manager. For 85 the slot isn't touched and a club without one still gets
        // its message.
        call.params.manager = club->Personnel().GetManagerRef();
        if (!IsValidManager(call.params.manager)) return 1;
    }
    const cFixture* next = Fixtures().FindNextFixture(call.params.club1, club->GetLeagueRef());
    if (!next) return 1;
    // The award is for the month that has ended, so the month before the current one is shown.
    call.params.month = PreviousMonth();
    const RecordRef opponent = next->GetOpponentRef(call.params.club1);
    const uint32_t draw = Draw();
    if (call.type == 87)
    {
        call.params.club2 = opponent;
        return Choose(call, {87, 88}, draw);
    }
    // For 85 the lowest bit of the draw picks the text by hand, because the two texts want the
    // clubs in different slots. An odd draw gives 86 with the own club in club1 and club2 not
    // filled.
    if (draw & 1) return Choose(call, {86}, draw);
    // An even draw swaps the roles: the own club moves to club2 before club1 is overwritten with
    // the opponent. The other order would lose the own club.
    call.params.club2 = call.params.club1;
    call.params.club1 = opponent;
    return Choose(call, {85}, draw);
}

// --- Players and their clubs

int32_t Run91(GeneratorCall& call)
{
    PlayerSide side;
    if (const int32_t r = TakePlayer(call, 0, 1, side); r != 0) return r;
    call.params.person1 = side.ref;
    // The club is the one requirement. Its league is passed on without a test of its kind.
    if (!side.club) return 1;
    call.params.club1 = side.clubRef;
    call.params.competition1 = side.club->GetLeagueRef();
    return Choose(call, {91}, 0);
}

// Like Run91 but with a manager to name, so a club without a valid one is refused before any value
// is filled in.
int32_t Run93(GeneratorCall& call)
{
    PlayerSide side;
    if (const int32_t r = TakePlayer(call, 0, 1, side); r != 0) return r;
    if (!side.club || !IsValidManager(side.club->Personnel().GetManagerRef())) return 1;
    call.params.person1 = side.ref;
    call.params.club1 = side.clubRef;
    call.params.manager = side.club->Personnel().GetManagerRef();
    call.params.competition1 = side.club->GetLeagueRef();
    return Choose(call, {93, 94}, Draw());
}

// Types 230 (with a number) and 653: the player and his club's league.
int32_t RunPlayerLeague(GeneratorCall& call)
{
    PlayerSide side;
    if (const int32_t r = TakePlayer(call, 0, 1, side); r != 0) return r;
    call.params.person1 = side.ref;
    // The number is the second argument and is read for 230 only. Without it the message is
    // refused before the club is looked at.
    if (call.type == 230 && !call.args.Number(1, call.params.number1)) return 1;
    if (!side.club) return 1;
    call.params.club1 = side.clubRef;
    const RecordRef league = side.club->GetLeagueRef();
    if (!league.IsOfKind(kKindLeague)) return 1;
    call.params.competition1 = league;
    // Type 230 draws from four texts, 653 from three.
    return Choose(call, call.type == 230 ? Run(230, 4) : Run(653, 3), Draw());
}

// Tells of the player and his club and names a manager where it can. With neither the user's club
// nor a manager found, the message still goes out and the manager slot isn't written.
int32_t Run234(GeneratorCall& call)
{
    PlayerSide side;
    if (const int32_t r = TakePlayer(call, 0, 3, side); r != 0) return r;
    call.params.person1 = side.ref;
    if (!side.club) return 1;
    call.params.club1 = side.clubRef;
    // The player's own flag decides here, not IsHumanManaged of the club. Other managers are
    // looked up with the club's index.
    if (side.player->IsAtUserClub())
        call.params.manager = Game().users.GetCurrentUserRef();
    else if (const cManager* manager = Game().managers.Get(side.clubRef.index))
        call.params.manager = manager->GetRef();
    return Choose(call, {234}, 0);
}

// The player and his club, with no further test: 972 (the club must exist), 998, 1001, 1752.
int32_t RunPlayerClub(GeneratorCall& call)
{
    PlayerSide side;
    // 998 reports a wrong reference as 1, the other three types as 3.
    const int32_t refusal = call.type == 998 ? 1 : 3;
    if (const int32_t r = TakePlayer(call, 0, refusal, side); r != 0) return r;
    // 1001 and 1752 leave person1 alone, although their argument must still be a player with a
    // record.
    if (call.type != 1001 && call.type != 1752) call.params.person1 = side.ref;
    switch (call.type)
    {
    case 972:
        if (!side.club) return 1;
        call.params.club1 = side.clubRef;
        return Choose(call, Run(972, 5), Draw());
    case 998:
        // The league comes from the club in the player record, while club1 comes from the
        // reference. 1001 below reads both from the reference's club. In either case a missing
        // club only leaves the league unset.
        if (side.club) call.params.competition1 = side.club->GetLeagueRef();
        call.params.club1 = side.ref.ClubRefOf();
        return Choose(call, Run(998, 3), Draw());
    case 1001:
    {
        call.params.club1 = side.ref.ClubRefOf();
        if (const cClub* club = ClubOf(call.params.club1)) call.params.competition1 = club->GetLeagueRef();
        return Choose(call, Run(1001, 3), Draw());
    }
    // Any type registered with this function and not listed above would land here and get the
    // texts of 1752.
    default: // 1752
        call.params.club1 = side.ref.ClubRefOf();
        return Choose(call, {1752, 1753}, Draw());
    }
}

// Needs no club: the message is about the player and his country.
int32_t Run916(GeneratorCall& call)
{
    PlayerSide side;
    if (const int32_t r = TakePlayer(call, 0, 3, side); r != 0) return r;
    call.params.person1 = side.ref;
    call.params.country = side.player->GetCountryRef();
    return Choose(call, Run(916, 3), Draw());
}

// Types 1811 and 1814: one generator, worded by whether the player is at the user's club.
int32_t Run1811(GeneratorCall& call)
{
    PlayerSide side;
    if (const int32_t r = TakePlayer(call, 0, 3, side); r != 0) return r;
    call.params.person1 = side.ref;
    if (!side.club) return 1;
    call.params.club1 = side.clubRef;
    // The type posted isn't read at all; the club alone decides the wording. The human manager's
    // club gives 1814 or 1815 whether 1811 or 1814 was posted.
    if (side.club->IsHumanManaged())
    {
        const RecordRef user = Game().users.GetCurrentUserRef();
        if (!user.IsOfKind(kKindUser)) return 1;
        call.params.manager = user;
        return Choose(call, {1814, 1815}, Draw());
    }
    const RecordRef manager = side.club->Personnel().GetManagerRef();
    // Without a manager to name, 1812 drops out of the choice; with one, all of 1811 to 1813 are
    // open.
    if (!IsValidManager(manager)) return Choose(call, {1811, 1813}, Draw());
    call.params.manager = manager;
    return Choose(call, Run(1811, 3), Draw());
}

// Unlike Run1811, it uses the same three texts for both sorts of club and insists on a manager:
// refusal 6 means no user at the human manager's club, 5 no valid manager elsewhere.
int32_t Run1777(GeneratorCall& call)
{
    PlayerSide side;
    if (const int32_t r = TakePlayer(call, 0, 3, side); r != 0) return r;
    call.params.person1 = side.ref;
    call.params.club1 = side.ref.ClubRefOf();
    const cClub* club = ClubOf(call.params.club1);
    if (!club) return 1;
    if (club->IsHumanManaged())
    {
        call.params.manager = Game().users.GetCurrentUserRef();
        if (!call.params.manager.IsOfKind(kKindUser)) return 6;
    }
    else
    {
        call.params.manager = club->Personnel().GetManagerRef();
        if (!IsValidManager(call.params.manager)) return 5;
    }
    return Choose(call, Run(1777, 3), Draw());
}

// Types 1693, 1695 and 1689: the player and his club's ground.
int32_t RunPlayerGround(GeneratorCall& call)
{
    PlayerSide side;
    if (const int32_t r = TakePlayer(call, 0, 3, side); r != 0) return r;
    call.params.person1 = side.ref;
    call.params.club1 = side.ref.ClubRefOf();
    const cClub* club = ClubOf(call.params.club1);
    if (!club) return 1;
    // 1695 doesn't fill the manager slot; 1693 and 1689 do.
    if (call.type != 1695)
        call.params.manager = club->IsHumanManaged() ? Game().users.GetCurrentUserRef() : call.params.club1;
    call.params.stadium = club->GetStadiumRef();
    // A club without a stadium stops only 1693. The other two types pass on whatever reference the
    // club gives.
    if (call.type == 1693 && !call.params.stadium.IsOfKind(kKindStadium)) return 12;
    return Choose(call, {call.type, call.type + 1}, Draw());
}

// Meant for the user's own players: a player at any club without the human manager is refused with
// 1. The club itself isn't put into the values, only the manager.
int32_t Run1691(GeneratorCall& call)
{
    PlayerSide side;
    if (const int32_t r = TakePlayer(call, 0, 3, side); r != 0) return r;
    call.params.person1 = side.ref;
    if (!side.club || !side.clubRef.IsOfKind(kKindClub)) return 1;
    if (!side.club->IsHumanManaged()) return 1;
    call.params.manager = Game().users.GetCurrentUserRef();
    return Choose(call, {1691}, 0);
}

// Type 1771 carries its number to the messages that follow it (1612, 1862, 1864), saved with the game.
int32_t Run1771(GeneratorCall& call)
{
    PlayerSide side;
    if (const int32_t r = TakePlayer(call, 0, 3, side); r != 0) return r;
    call.params.person1 = side.ref;
    if (!side.club) return 1;
    call.params.competition1 = side.club->GetLeagueRef();
    int32_t n = 0;
    if (!call.args.Number(1, n)) return 1;
    call.params.number1 = n;
    // Stored after the last test, so a refused call leaves the number carried from an earlier
    // message in place.
    call.informer.SetCarriedNumber(n);
    return Choose(call, Run(1771, 3), Draw());
}

// Serves 1862 and 1864. The number isn't an argument: it is the one Run1771 stored last, so these
// messages make sense only after a 1771.
int32_t Run1862(GeneratorCall& call)
{
    PlayerSide side;
    if (const int32_t r = TakePlayer(call, 0, 3, side); r != 0) return r;
    call.params.person1 = side.ref;
    call.params.club1 = side.ref.ClubRefOf();
    const cClub* club = ClubOf(call.params.club1);
    if (!club) return 1;
    // The result isn't tested, so a club without a valid manager doesn't stop the message.
    call.params.manager = ManagerOrUser(*club);
    call.params.number1 = call.informer.GetCarriedNumber();
    return Choose(call, {call.type, call.type + 1}, Draw());
}

// Types 1782, 1784, 1786, 1788 and 1790: the player's season; 1782 shows his league matches.
int32_t RunSeason(GeneratorCall& call)
{
    PlayerSide side;
    if (const int32_t r = TakePlayer(call, 0, 3, side); r != 0) return r;
    call.params.person1 = side.ref;
    call.params.club1 = side.ref.ClubRefOf();
    if (side.club) call.params.competition1 = side.club->GetLeagueRef();
    // The match count sits in the lowest seven bits of the packed counters, so it can show 0 to
    // 127. The mask keeps the fields above it out of the number.
    if (call.type == 1782) call.params.number1 = static_cast<int32_t>(side.player->Fields().counters & 0x7F);
    const int32_t t = call.type;
    // 1782 and 1784 have two texts each. The other types have one, listed twice, so either entry
    // leads to the same text.
    return Choose(call, t == 1782 || t == 1784 ? Ids{t, t + 1} : Ids{t, t}, Draw());
}

// Two players, in the reverse of the slots: the first argument fills person2, the second person1.
// Club and manager belong to the player in person1.
int32_t Run1780(GeneratorCall& call)
{
    PlayerSide second, first;
    if (const int32_t r = TakePlayer(call, 0, 3, second); r != 0) return r;
    call.params.person2 = second.ref;
    if (const int32_t r = TakePlayer(call, 1, 3, first); r != 0) return r;
    call.params.person1 = first.ref;
    if (!first.club) return 1;
    call.params.manager = ManagerOrUser(*first.club);
    // The manager is tested only away from the human manager's club; there the current user is
    // taken as he comes.
    if (!first.club->IsHumanManaged() && !IsValidManager(call.params.manager)) return 5;
    call.params.club1 = first.club->GetRef();
    return Choose(call, {1780, 1781}, Draw());
}

// The player, his club and two numbers. Only the numbers are required beyond the player himself; a
// missing club just leaves the league unset.
int32_t Run1774(GeneratorCall& call)
{
    PlayerSide side;
    if (const int32_t r = TakePlayer(call, 0, 3, side); r != 0) return r;
    call.params.person1 = side.ref;
    call.params.club1 = side.ref.ClubRefOf();
    if (const cClub* club = ClubOf(call.params.club1)) call.params.competition1 = club->GetLeagueRef();
    // The numbers cross over: the second argument goes to number2 and the third to number1. If the
    // second is missing, the third isn't read.
    if (!call.args.Number(1, call.params.number2) || !call.args.Number(2, call.params.number1)) return 1;
    return Choose(call, Run(1774, 3), Draw());
}

// Looser than TakePlayer: a player reference without a record is no refusal, and the message then
// goes out without filling the club.
int32_t Run1750(GeneratorCall& call)
{
    PlayerSide side;
    if (!call.args.Ref(0, side.ref) || !side.ref.IsPlayer()) return 3;
    call.params.person1 = side.ref;
    if (const cPlayer* player = side.ref.GetPlayerByIndex()) call.params.club1 = player->GetClubRef();
    return Choose(call, {1750, 1751}, Draw());
}

// Takes any person as the speaker, not just a player. A kind or index of 0 names nobody and is
// refused; a person without a record only leaves the club unset.
int32_t Run2009(GeneratorCall& call)
{
    RecordRef speaker;
    if (!call.args.Ref(0, speaker) || speaker.index == 0 || speaker.kind == 0) return 1;
    call.params.speaker = speaker;
    if (const cPerson* person = speaker.LookupPerson()) call.params.club1 = person->GetClubRef();
    return Choose(call, Run(2009, 3), Draw());
}

// --- Talks with a player

// a1 the club [4], a2 the player [3]; manager the user at his own club, else the club's manager.
int32_t TakeTalk(GeneratorCall& call, PlayerSide& side, bool managerOfOtherClubs)
{
    RecordRef clubRef;
    // The club is tested before the player, so when both arguments are wrong the answer is 4.
    if (!call.args.Ref(0, clubRef) || !clubRef.IsOfKind(kKindClub)) return 4;
    if (const int32_t r = TakePlayer(call, 1, 3, side); r != 0) return r;
    call.params.club1 = clubRef;
    call.params.person1 = side.ref;
    // Whether the user speaks depends on the player's club, but the other branch takes the manager
    // of the club in the first argument. With the flag off, the manager slot isn't written for
    // other clubs.
    if (side.club && side.club->IsHumanManaged())
        call.params.manager = Game().users.GetCurrentUserRef();
    else if (managerOfOtherClubs)
        if (const cClub* club = ClubOf(clubRef)) call.params.manager = club->Personnel().GetManagerRef();
    return 0;
}

// Answers of two texts each for 1649, 1651, 1653 and 1655. A manager is filled in only when the
// player is at the human manager's club.
int32_t RunTalkAnswer(GeneratorCall& call)
{
    PlayerSide side;
    if (const int32_t r = TakeTalk(call, side, false); r != 0) return r;
    return Choose(call, {call.type, call.type + 1}, Draw());
}

int32_t Run1641(GeneratorCall& call)
{
    PlayerSide side;
    if (const int32_t r = TakeTalk(call, side, true); r != 0) return r;
    int32_t n = 0;
    // The result isn't tested. n starts at 0, a value for which TalkCase returns an empty list.
    call.args.Number(2, n);
    return Choose(call, TalkCase(1641, n), Draw());
}

// Needs a case number and nothing else; no club, player or manager is filled in. The type is the
// first id of its group: 1665 with case 2 gives 1667 and 1668. The four types lie eight apart, so
// their groups don't overlap.
int32_t RunTalkCase(GeneratorCall& call)
{
    int32_t n = 0;
    call.args.Number(0, n);
    return Choose(call, TalkCase(call.type, n), Draw());
}

// Type 1792: a talk about the player's form; for the first two cases his skill 20 is checked first.
int32_t Run1792(GeneratorCall& call)
{
    RecordRef clubRef;
    // These are the tests of TakeTalk, made ahead of it because the skill check needs the player
    // before the values of this message are filled.
    if (!call.args.Ref(0, clubRef) || !clubRef.IsOfKind(kKindClub)) return 4;
    PlayerSide side;
    if (const int32_t r = TakePlayer(call, 1, 3, side); r != 0) return r;
    int32_t n = 0;
    call.args.Number(2, n);
    // Cases 3 and 4 skip the check: they post no second message and leave the skill alone.
    if (n == 1 || n == 2)
    {
        // The raw skill is a seven-bit field, bits 21 to 27 of the fifth word, so it ranges from 0
        // to 127 before scaling.
        const int32_t raw = static_cast<int32_t>((side.player->Fields().skills[4] >> 21) & 0x7F);
        const int32_t s = side.player->ScaleSkill(raw, 0);
        // A scaled skill of 59 posts 1800, one of 60 posts 1802. This is a message of its own,
        // sent before the talk's own text is chosen, which is why 1800 and 1802 aren't in the list
        // of the 1792 row.
        PostNested(call, s < 60 ? 1800 : 1802, side.ref);
        // Only a skill below 60 is written back, varied by JitterSkill. This comes after the post,
        // so the post is made while the old value still stands.
        if (s < 60) side.player->SetStoredSkill(20, side.player->JitterSkill(s));
    }
    // The values are filled only now, after the nested post. The player and club were tested
    // above, and a refusal here is reported as a plain 1.
    return TakeTalk(call, side, true) == 0 ? Choose(call, TalkCase(1792, n), Draw()) : 1;
}

// --- Played and coming fixtures

// The user's next match (1804).
int32_t Run1804(GeneratorCall& call)
{
    const cFixture* fixture = FixtureArg(call, 0);
    if (!fixture) return 1;
    const RecordRef user = Game().users.GetCurrentClubRef();
    // The fixture must be one of the user's club; otherwise the opponent asked for below would
    // have no meaning.
    if (!user.IsOfKind(kKindClub) || !fixture->HasClub(user.index)) return 1;
    call.params.club1 = fixture->GetOpponentRef(user);
    if (call.params.club1.index == 0) return 1;
    call.params.stadium = fixture->GetVenue();
    // The competition is optional: without one the message goes out with that slot untouched.
    if (const cPnPComp* competition = fixture->GetPnPComp()) call.params.competition1 = competition->GetRef();
    return Choose(call, {1804}, 0);
}

// The club's manager, or the current user at the human manager's club; empty without the club.
RecordRef ManagerOrUserOf(const RecordRef& clubRef)
{
    const cClub* club = ClubOf(clubRef);
    // The empty reference for a missing club fails IsValidManager in the callers, which then use
    // their wording or refusal for no manager.
    return club ? ManagerOrUser(*club) : RecordRef();
}

// Runs of results (1754, 1756, 1758, 1760): a1 the fixture that made or ended the run, a2 its length and,
// but for 1756, a3 the club.
int32_t RunResultRun(GeneratorCall& call)
{
    const cFixture* fixture = FixtureArg(call, 0);
    if (!fixture) return 1;
    // The length isn't tested; a missing number doesn't refuse the message.
    call.args.Number(1, call.params.number1);
    if (call.type == 1756)
    {
        // 1756 is the only type here that takes no club argument: club1 is the winner of the
        // fixture, club2 the other side, and the manager is that of the other side.
        call.params.club1 = fixture->GetWinner();
        call.params.club2 = fixture->GetOpponentRef(call.params.club1);
        call.params.manager = ManagerOrUserOf(call.params.club2);
        call.params.stadium = fixture->GetVenue();
        // 1756 needs a manager to name, so without a valid one only 1757 is left.
        return Choose(call, IsValidManager(call.params.manager) ? Ids{1756, 1757} : Ids{1757}, Draw());
    }
    RecordRef club;
    if (!call.args.Ref(2, club) || !club.IsOfKind(kKindClub)) return 4;
    call.params.club1 = club;
    call.params.club2 = fixture->GetOpponentRef(club);
    if (call.type == 1754 || call.type == 1758)
    {
        if (call.type == 1758)
        {
            // 1758 can't do without a manager and refuses with 5; 1754 fills none.
            call.params.manager = ManagerOrUserOf(club);
            if (!IsValidManager(call.params.manager)) return 5;
        }
        // The league is that of the home club, which need not be the club of the run. 1760 uses
        // the club of the run instead.
        call.params.competition1 = LeagueOf(fixture->GetHomeClubRef());
        return Choose(call, {call.type, call.type + 1}, Draw());
    }
    // 1760: with a manager to quote, either side may lead the story.
    const RecordRef opponent = call.params.club2;
    call.params.manager = ManagerOrUserOf(club);
    call.params.competition1 = LeagueOf(club);
    if (IsValidManager(call.params.manager))
    {
        // Drawn only when there is a manager. An odd draw leaves the club of the run in front and
        // gives 1761; an even one falls through to 1760.
        const uint32_t draw = Draw();
        if (draw & 1) return Choose(call, {1761}, draw);
    }
    // The clubs change places for 1760, so the opponent leads. The manager and the league still
    // belong to the club of the run.
    call.params.club1 = opponent;
    call.params.club2 = club;
    return Choose(call, {1760}, 0);
}

// A manager sent off (191): the first player of his side in the club's last league fixture who was sent
// off too.
int32_t Run191(GeneratorCall& call)
{
    RecordRef clubRef;
    if (!call.args.Ref(0, clubRef) || !clubRef.IsOfKind(kKindClub)) return 4;
    call.params.club1 = clubRef;
    const cClub* club = ClubOf(clubRef);
    const RecordRef manager = club ? ManagerOrUser(*club) : RecordRef();
    // A missing club gives no fixture either, so the one test below covers both with refusal 2.
    const cFixture* last = club ? Fixtures().FindPreviousFixture(clubRef, club->GetLeagueRef()) : nullptr;
    if (!last) return 2;
    const cMatchRecord& record = last->GetMatchRecord();
    // The match record keeps the home side as 0 and the away side as 1.
    const int32_t side = last->GetHomeIndex() == clubRef.index ? 0 : 1;
    RecordRef sentOff;
    // The test of sentOff ends the search at the first hit, so with two players sent off the one
    // earlier in the lineup is named.
    for (int32_t i = 0; i < cMatchRecord::kLineupSize && !sentOff.IsSet(); ++i)
    {
        const RecordRef player = record.GetLineupPlayer(side, i);
        if (player.IsSet() && record.GetPlayerStat(Game().matchStats, player, 18, 0) >= 1) sentOff = player;
    }
    // Nobody found means no message: the texts need a player beside the manager. The manager
    // himself isn't tested.
    if (!sentOff.IsSet() || !sentOff.IsPlayer()) return 1;
    call.params.person1 = sentOff;
    call.params.manager = manager;
    return Choose(call, {191, 192}, Draw());
}

// A player looks ahead to a club's next home match (796).
int32_t Run796(GeneratorCall& call)
{
    PlayerSide side;
    if (const int32_t r = TakePlayer(call, 0, 1, side); r != 0) return r;
    call.params.person1 = side.ref;
    RecordRef club;
    if (!call.args.Ref(1, club) || !club.IsOfKind(kKindClub)) return 1;
    // Any competition counts, but only home matches, so the away club below is always the
    // opponent. The club is the second argument and need not be the player's.
    const cFixture* next = Fixtures().FindNextFixture(club, RecordRef(), kAnyFixture, kAtHome);
    if (!next) return 1;
    call.params.club1 = next->GetAwayClubRef();
    if (call.params.club1.index == 0) return 1;
    return Choose(call, Run(796, 3), Draw());
}
} // namespace

// Each row ties a type to its function and to the ids that function may hand to Choose. When a
// function gains a text, its row must gain it too. Types that share a function are told apart
// inside it by call.type, so a new type needs more than a row where the function branches on it.
void AddPlayerGenerators(std::vector<OwnGenerator>& out)
{
    out.push_back({43, &Run43, {43, 44, 103, 106, 104, 107}});
    out.push_back({45, &Run45, {45, 46, 109, 112, 110, 113}});
    out.push_back({208, &Run208, Run(208, 3)});
    out.push_back({77, &RunBanAfterFixture, {77}});
    out.push_back({78, &RunBanAfterFixture, {78}});
    // Both groups are listed, the texts for any ban length and the three for exactly one match.
    out.push_back({790, &Run790, {790, 791, 792, 1363, 1364, 1365}});
    out.push_back({793, &Run793, Run(793, 3)});
    out.push_back({1360, &Run1360, Run(1360, 3)});
    out.push_back({1768, &Run1768, Run(1768, 3)});
    out.push_back({85, &RunNextFixture, {85, 86}});
    out.push_back({87, &RunNextFixture, {87, 88}});

    out.push_back({91, &Run91, {91}});
    out.push_back({93, &Run93, {93, 94}});
    out.push_back({230, &RunPlayerLeague, Run(230, 4)});
    out.push_back({653, &RunPlayerLeague, Run(653, 3)});
    out.push_back({234, &Run234, {234}});
    out.push_back({972, &RunPlayerClub, Run(972, 5)});
    out.push_back({998, &RunPlayerClub, Run(998, 3)});
    out.push_back({1001, &RunPlayerClub, Run(1001, 3)});
    out.push_back({1752, &RunPlayerClub, {1752, 1753}});
    out.push_back({916, &Run916, Run(916, 3)});
    // Five ids, 1811 to 1815, because the function can choose the human manager's texts under this
    // type too.
    out.push_back({1811, &Run1811, Run(1811, 5)});
    // The list is empty because the row above already holds the texts 1814 and 1815; this row only
    // makes the type postable.
    out.push_back({1814, &Run1811, {}});
    out.push_back({1777, &Run1777, Run(1777, 3)});
    out.push_back({1693, &RunPlayerGround, {1693, 1694}});
    out.push_back({1695, &RunPlayerGround, {1695, 1696}});
    out.push_back({1689, &RunPlayerGround, {1689, 1690}});
    out.push_back({1691, &Run1691, {1691}});
    out.push_back({1771, &Run1771, Run(1771, 3)});
    out.push_back({1862, &Run1862, {1862, 1863}});
    out.push_back({1864, &Run1862, {1864, 1865}});
    out.push_back({1782, &RunSeason, {1782, 1783}});
    out.push_back({1784, &RunSeason, {1784, 1785}});
    for (int32_t t : {1786, 1788, 1790})
        out.push_back({t, &RunSeason, {t}});
    out.push_back({1780, &Run1780, {1780, 1781}});
    out.push_back({1774, &Run1774, Run(1774, 3)});
    out.push_back({1750, &Run1750, {1750, 1751}});
    out.push_back({2009, &Run2009, Run(2009, 3)});

    for (int32_t t : {1649, 1651, 1653, 1655})
        out.push_back({t, &RunTalkAnswer, {t, t + 1}});
    out.push_back({1641, &Run1641, Run(1641, 8)});
    // Eight ids for each type, two for each of the four cases TalkCase knows.
    for (int32_t t : {1657, 1665, 1673, 1681})
        out.push_back({t, &RunTalkCase, Run(t, 8)});
    out.push_back({1792, &Run1792, Run(1792, 8)});

    out.push_back({1804, &Run1804, {1804}});
    out.push_back({1760, &RunResultRun, {1760, 1761}});
    out.push_back({1756, &RunResultRun, {1756, 1757}});
    out.push_back({1758, &RunResultRun, {1758, 1759}});
    out.push_back({1754, &RunResultRun, {1754, 1755}});
    out.push_back({191, &Run191, {191, 192}});
    out.push_back({796, &Run796, Run(796, 3)});
}
