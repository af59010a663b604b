#include "game/people/user_manager.h"

#include <gtest/gtest.h>

#include "support/map_person_world.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "engine/core/date_time.h"
#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/people/coach.h"
#include "game/people/commercial_manager.h"
#include "game/people/fast_forward.h"
#include "game/people/physio.h"
#include "game/people/player.h"
#include "game/people/player_life_world.h"
#include "game/people/scout.h"
#include "game/people/staff_world.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/save_record.h"

namespace
{
const cDateTime kToday(2008, 10, 15, 12, 0);
const RecordRef kClub(3, kKindClub);
const RecordRef kOtherClub(4, kKindClub);
const RecordRef kUser(1, kKindUser);
const RecordRef kChairman(3, kKindClubBoard);
const RecordRef kNews(0, 61);
const RecordRef kLeague(2, kKindLeague);

// Persons and clubs by reference, with the staff contracts a test gives them.
struct People : MapPersonWorld
{
    std::map<uint32_t, PersonContract> contracts;
    bool FindContract(const RecordRef& person, const RecordRef& club, PersonContract& out) const override
    {
        const auto found = contracts.find(person.ToWord());
        if (found == contracts.end() || !club.IsOfKind(kKindClub)) return false;
        out = found->second;
        return true;
    }
};

// The inbox, markets, contracts and clock as the tests set them, and what the manager asked of them.
struct World : cUserWorld
{
    struct Held
    {
        int32_t type;
        RecordRef from, about, second;
    };

    bool HasGame() const override { return true; }
    cDateTime GetDate() const override { return date; }
    cUsers* GetUsers() const override { return users; }
    bool PostMessage(const UserMessage& message) override
    {
        posted.push_back(message);
        return true;
    }
    bool HasFreeInboxSlot() const override { return freeSlot; }
    bool HasMessageFromOrAbout(int32_t type, const RecordRef& ref) const override
    {
        for (const Held& m : inbox)
            if (m.type == type && (m.from == ref || m.about == ref)) return true;
        return false;
    }
    bool HasMessageWithSecond(int32_t type, const RecordRef& ref) const override
    {
        for (const Held& m : inbox)
            if (m.type == type && m.second == ref) return true;
        return false;
    }
    bool HasOpenLoanEntry(const RecordRef& club, const RecordRef& player) const override
    {
        return club == kClub && player == openLoan;
    }
    bool HasLiveTransferOffer(const RecordRef& club, const RecordRef& player) const override
    {
        return club == kClub && player == liveOffer;
    }
    bool AssignStaffContract(const RecordRef& staff, const RecordRef& club, uint32_t wage,
                             uint32_t end) override
    {
        assigned.emplace_back(staff, club, wage, end);
        return true;
    }
    void ReplaceStaffContract(const RecordRef& club, const RecordRef& staff, int32_t wage,
                              int32_t years) override
    {
        replaced.emplace_back(club, staff, wage, years);
    }
    bool LeagueFixturesDrawn() const override { return fixturesDrawn; }
    void SetAnswerSelection(const RecordRef& owner, const RecordRef* players, int32_t count) override
    {
        selectionOwner = owner;
        selection.assign(players, players + count);
    }
    uint32_t GetRunUntil() const override { return runUntil; }
    void SetRunUntil(uint32_t minute) override { runUntil = minute; }
    uint32_t GetFirstLeagueKickOff(const RecordRef& league) const override
    {
        return league == kLeague ? kickOff : 0;
    }
    bool GetLeagueSeasonDates(const RecordRef& league, uint32_t& start, uint32_t& end) const override
    {
        if (league != kLeague || seasonEnd == 0) return false;
        start = seasonStart;
        end = seasonEnd;
        return true;
    }

    std::vector<int32_t> PostedTypes() const
    {
        std::vector<int32_t> types;
        for (const UserMessage& m : posted)
            types.push_back(m.type);
        return types;
    }

    cDateTime date = kToday;
    cUsers* users = nullptr;
    std::vector<UserMessage> posted;
    std::vector<Held> inbox;
    bool freeSlot = true;
    RecordRef openLoan, liveOffer;
    std::vector<std::tuple<RecordRef, RecordRef, uint32_t, uint32_t>> assigned;
    std::vector<std::tuple<RecordRef, RecordRef, int32_t, int32_t>> replaced;
    bool fixturesDrawn = true;
    RecordRef selectionOwner;
    std::vector<RecordRef> selection;
    uint32_t runUntil = 0;
    uint32_t kickOff = 0;
    uint32_t seasonStart = 0, seasonEnd = 0;
};

// Message types in the inbox, window status by club, and the money booked.
struct Life : cPlayerLifeWorld
{
    bool HasMessageOfType(int32_t type) const override { return types.count(type) != 0; }
    bool HasMessageFromTemplate(int32_t id) const override { return templates.count(id) != 0; }
    int32_t GetTransferWindowStatus(const cClub& club, int32_t flag) const override
    {
        return flag == 0 && closed.count(club.GetIndex()) ? 1 : 3;
    }
    void BookTransaction(const RecordRef& from, const RecordRef& to, int32_t amount,
                         int32_t category) override
    {
        booked.emplace_back(from, to, amount, category);
    }
    std::set<int32_t> types, templates;
    std::set<uint16_t> closed;
    std::vector<std::tuple<RecordRef, RecordRef, int32_t, int32_t>> booked;
};

// Any friendly the coach tries is arranged.
struct Friendlies : cStaffWorld
{
    int32_t ListFreeFriendlyDays(const cClub&, RecordRefList& days) const override
    {
        for (uint32_t day = 1; day <= 10; ++day)
            days.AppendRaw(day);
        return days.GetLength();
    }
    int32_t ListRunningLeagues(RecordRefList& leagues) const override
    {
        leagues.Append(kLeague);
        return 1;
    }
    int32_t CountTableRows(const RecordRef&) const override { return 1; }
    bool GetTableRowClub(const RecordRef&, int32_t, RecordRef& club) const override
    {
        club = kOtherClub;
        return true;
    }
    bool ArrangeFriendly(cClub&, uint32_t, const RecordRef&, int32_t) override
    {
        ++arranged;
        return true;
    }
    int32_t arranged = 0;
};

class UserRequestsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitCalendar();
        seed = GetRandomSeed();
        people.now = kToday.GetMinutes();
        SetPersonWorld(&people);
        core.clock.SetTime(people.now);
        SetPlayerLifeWorld(&life);
        SetStaffWorld(&friendlies);
        world.users = &users;
        SetUserWorld(&world);
        user = std::make_unique<cUserManager>();
        user->SetRef(kUser);
        users.SetCurrentUser(user.get());
        club = MakeClub(kClub);
        other = MakeClub(kOtherClub);
        JoinClub();
    }
    void TearDown() override
    {
        users.SetCurrentUser(nullptr);
        SetUserWorld(nullptr);
        SetStaffWorld(nullptr);
        SetPlayerLifeWorld(nullptr);
        SetPersonWorld(nullptr);
        g_FastForward = FastForwardState();
        SetRandomSeed(seed);
    }

    cClub* MakeClub(const RecordRef& ref)
    {
        auto made = std::make_unique<cClub>();
        uint8_t record[cClub::kBinRecordSize] = {};
        cRecordWriter(record, sizeof record).U32(8, static_cast<uint32_t>(ref.index) << 12);
        EXPECT_EQ(made->ReadClubsBinRecord(record, sizeof record), 1);
        made->SetRatingByte(50);
        made->SetHumanManaged(ref == kClub);
        people.clubs[ref.ToWord()] = made.get();
        clubs.push_back(std::move(made));
        return clubs.back().get();
    }

    // He runs the club, having taken over two months ago.
    void JoinClub()
    {
        user->SetClubRef(kClub);
        club->Personnel().SetManagerRef(kUser);
        club->Personnel().SetManagerSince(people.now - 2 * 43200);
    }

    template <class T> T& MakeStaff(const RecordRef& ref, const RecordRef& at, uint32_t rating, uint32_t wage)
    {
        auto made = std::make_unique<T>();
        made->SetRef(ref);
        made->SetClubRef(at);
        made->SetRating(rating);
        if (cClub* c = people.GetClub(at)) c->Personnel().AddPerson(ref);
        if (wage != 0) people.contracts[ref.ToWord()] = {people.now, people.now + 2 * 525600, wage, 2};
        T& result = *made;
        people.persons[ref.ToWord()] = made.get();
        persons.push_back(std::move(made));
        return result;
    }

    cPlayer& MakePlayer(uint16_t index, const RecordRef& at, uint32_t contractEnd = 0)
    {
        auto made = std::make_unique<cPlayer>();
        const RecordRef ref(index, kKindPlayer);
        made->SetRef(ref);
        made->SetClubRef(at);
        made->Fields().contractEnd = contractEnd;
        if (cClub* c = people.GetClub(at)) c->Personnel().AddPerson(ref);
        cPlayer& result = *made;
        people.persons[ref.ToWord()] = made.get();
        persons.push_back(std::move(made));
        return result;
    }

    // The scout waits in the second entry, behind a coach.
    void SetPending(const RecordRef& staff)
    {
        user->AddToPendingList(RecordRef(6, kKindCoach));
        user->AddToPendingList(staff);
    }

    uint32_t PaidSackings() const { return (user->GetFlagsA() & cUserManager::kPaidSackings) >> 4; }

    People people;
    cGameCore core; // the running game the clubs reach
    World world;
    Life life;
    Friendlies friendlies;
    cUsers users;
    std::unique_ptr<cUserManager> user;
    std::vector<std::unique_ptr<cClub>> clubs;
    std::vector<std::unique_ptr<cPerson>> persons;
    cClub* club = nullptr;
    cClub* other = nullptr;
    uint32_t seed = 0;
};
} // namespace

// --- Sacking staff

TEST_F(UserRequestsTest, SackedStaffArePaidAndAnnouncedByKindAndRating)
{
    struct Case
    {
        RecordRef staff;
        uint32_t rating;
        std::vector<int32_t> messages;
    };
    const Case cases[] = {
        {RecordRef(5, kKindScout), 1000000, {1334, 625}},       {RecordRef(5, kKindScout), 0, {1334}},
        {RecordRef(6, kKindCoach), 1000000, {505, 634}},        {RecordRef(6, kKindCoach), 0, {505}},
        {RecordRef(7, kKindPhysio), 1000000, {507, 631}},       {RecordRef(7, kKindPhysio), 0, {507}},
        {RecordRef(8, kKindCommercialManager), 1000000, {503}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.staff.kind << " rating " << c.rating);
        world.posted.clear();
        life.booked.clear();
        switch (c.staff.kind)
        {
        case kKindScout:
            MakeStaff<cScout>(c.staff, kClub, c.rating, 60000);
            break;
        case kKindCoach:
            MakeStaff<cCoach>(c.staff, kClub, c.rating, 60000);
            break;
        case kKindPhysio:
            MakeStaff<cPhysio>(c.staff, kClub, c.rating, 60000);
            break;
        default:
            MakeStaff<cCommercialManager>(c.staff, kClub, c.rating, 60000);
            break;
        }
        EXPECT_EQ(user->SackStaff(c.staff), 1);
        EXPECT_EQ(world.PostedTypes(), c.messages);
        // Two years left at 60000: half the remaining wages.
        ASSERT_EQ(life.booked.size(), 1u);
        EXPECT_EQ(life.booked[0], std::make_tuple(kClub, c.staff, 60000, 27));
        const UserMessage& news = world.posted[0];
        EXPECT_EQ(news.from, kNews);
        EXPECT_EQ(news.params[0], kClub);
        EXPECT_EQ(news.params[1], kUser);
        EXPECT_EQ(news.params[2], c.staff);
        if (c.messages.size() == 2)
        {
            EXPECT_EQ(world.posted[1].from, kChairman);
            EXPECT_EQ(world.posted[1].about, c.staff);
        }
        const cClubPersonnel& staff = club->Personnel();
        EXPECT_NE(staff.GetScoutRef(), c.staff);
        EXPECT_NE(staff.GetCoachRef(), c.staff);
        EXPECT_NE(staff.GetPhysioRef(), c.staff);
        EXPECT_NE(staff.GetCommercialManagerRef(), c.staff);
    }
    // Seven paid sackings more than a month after he took over: the two-bit counter went round to 3.
    EXPECT_EQ(PaidSackings(), 3u);
}

TEST_F(UserRequestsTest, SackingWithoutCompensationOrTooEarlyIsNotCounted)
{
    // A coach whose contract is worth nothing goes without a word or a payment.
    const RecordRef coach(6, kKindCoach);
    MakeStaff<cCoach>(coach, kClub, 1000000, 0);
    EXPECT_EQ(user->SackStaff(coach), 1);
    EXPECT_EQ(club->Personnel().GetCoachRef(), RecordRef());
    // His club link is dropped by the club's release, which reaches people of the game's tables only.
    EXPECT_TRUE(world.posted.empty());
    EXPECT_TRUE(life.booked.empty());
    EXPECT_EQ(PaidSackings(), 0u);

    // Paid, but within a month of his taking over: no count.
    club->Personnel().SetManagerSince(people.now - 43200);
    const RecordRef scout(5, kKindScout);
    MakeStaff<cScout>(scout, kClub, 0, 60000);
    EXPECT_EQ(user->SackStaff(scout), 1);
    EXPECT_EQ(world.PostedTypes(), std::vector<int32_t>{1334});
    EXPECT_EQ(PaidSackings(), 0u);

    // The counter wraps from 3 to 0.
    club->Personnel().SetManagerSince(people.now - 2 * 43200);
    user->SetFlagsA(user->GetFlagsA() | cUserManager::kPaidSackings);
    const RecordRef physio(7, kKindPhysio);
    MakeStaff<cPhysio>(physio, kClub, 0, 60000);
    user->SackStaff(physio);
    EXPECT_EQ(PaidSackings(), 0u);
}

TEST_F(UserRequestsTest, SackingNeedsAClubAndLeavesOtherClubsStaffAlone)
{
    EXPECT_EQ(user->SackStaff(RecordRef()), 0);

    // Another club's scout: nothing paid, said or counted, and his club keeps him.
    const RecordRef theirs(9, kKindScout);
    cScout& scout = MakeStaff<cScout>(theirs, kOtherClub, 1000000, 60000);
    EXPECT_EQ(user->SackStaff(theirs), 1);
    EXPECT_TRUE(world.posted.empty());
    EXPECT_TRUE(life.booked.empty());
    EXPECT_EQ(other->Personnel().GetScoutRef(), theirs);
    EXPECT_EQ(scout.GetClubRef(), kOtherClub);
    EXPECT_EQ(people.contracts.count(theirs.ToWord()), 1u);
    EXPECT_EQ(PaidSackings(), 0u);

    const RecordRef ours(5, kKindScout);
    MakeStaff<cScout>(ours, kClub, 0, 60000);
    user->SetClubRef(RecordRef());
    EXPECT_EQ(user->SackStaff(ours), 0);
    EXPECT_EQ(club->Personnel().GetScoutRef(), ours);
    EXPECT_TRUE(life.booked.empty());
}

// --- Staff contracts and the scout talk

TEST_F(UserRequestsTest, StaffContractTermsGoToTheExistingContract)
{
    const StaffContractTerms terms{RecordRef(5, kKindScout), kClub, 75000, people.now + 525600};
    EXPECT_EQ(user->ApplyStaffContract(terms), 1);
    ASSERT_EQ(world.assigned.size(), 1u);
    EXPECT_EQ(world.assigned[0], std::make_tuple(terms.person, kClub, 75000u, terms.end));
}

TEST_F(UserRequestsTest, ScoutTalkOffersTheHigherWageAndSignsOnAcceptance)
{
    const RecordRef ref(5, kKindScout);
    MakeStaff<cScout>(ref, kClub, 500000, 320000);
    SetPending(ref);

    cUserManager::StaffTalkRecord talk;
    user->PrepareScoutContractTalk(ref, talk);
    EXPECT_EQ(talk.staff, ref);
    EXPECT_EQ(talk.wageStep, 10000);
    EXPECT_EQ(talk.wageCeiling, 500000);
    // His present contract pays more than he asks.
    EXPECT_EQ(talk.offeredWage, 320000);
    EXPECT_EQ(talk.values[0], 0);
    EXPECT_EQ(talk.values[1], 1);
    EXPECT_EQ(talk.values[2], 8);
    // One step from the seed (6 << 24) + 5 is even.
    EXPECT_EQ(talk.years, 2);
    EXPECT_EQ(talk.last, 1);

    EXPECT_EQ(user->ConcludeScoutContractTalk(talk), 1);
    ASSERT_EQ(world.replaced.size(), 1u);
    EXPECT_EQ(world.replaced[0], std::make_tuple(kClub, ref, 320000, 2));
    EXPECT_EQ(user->GetPendingStaff(1), RecordRef());
}

TEST_F(UserRequestsTest, ScoutTalkPassesOtherAnswersBackAndSeedsAnEmptyReferenceWithOne)
{
    // Seed 1 steps to 16807, odd: three years.
    cUserManager::StaffTalkRecord empty;
    user->PrepareScoutContractTalk(RecordRef(), empty);
    EXPECT_EQ(empty.years, 3);
    EXPECT_EQ(empty.offeredWage, 0);

    const RecordRef ref(5, kKindScout);
    MakeStaff<cScout>(ref, kClub, 500000, 0);
    SetPending(ref);
    cUserManager::StaffTalkRecord talk;
    user->PrepareScoutContractTalk(ref, talk);
    // An unpaid offer is one to talk about, not to sign.
    talk.offeredWage = 0;
    EXPECT_EQ(user->ConcludeScoutContractTalk(talk), cPerson::kOfferNegotiate);
    EXPECT_TRUE(world.replaced.empty());
    EXPECT_EQ(user->GetPendingStaff(1), ref);
}

// --- Whether a request may be made

TEST_F(UserRequestsTest, EveryRequestIsBlockedWithoutAClubOrAFreeInboxSlot)
{
    const int32_t types[] = {40, 321, 347, 359, 407, 420, 450, 919, 922, 1809, 1830};
    world.freeSlot = false;
    for (int32_t type : types)
        EXPECT_EQ(user->IsMessageRedundant(kChairman, type), 1) << type;
    world.freeSlot = true;
    user->SetClubRef(RecordRef());
    for (int32_t type : types)
        EXPECT_EQ(user->IsMessageRedundant(kChairman, type), 1) << type;
}

TEST_F(UserRequestsTest, RedundantRequestsByType)
{
    const RecordRef scout(5, kKindScout);
    const RecordRef coach(6, kKindCoach);
    const RecordRef physio(7, kKindPhysio);
    const RecordRef buy(30, kKindPlayer);    // another club's player
    const RecordRef ending(31, kKindPlayer); // his contract runs out
    const RecordRef loanedOut(32, kKindPlayer);
    const RecordRef closedOut(33, kKindPlayer); // of a club whose window is closed
    const RecordRef freeAgent(34, kKindPlayer);
    const RecordRef background(35, kKindPlayer);
    const RecordRef wasLent(36, kKindPlayer); // contract ending, was lent before
    MakePlayer(buy.index, kOtherClub);
    MakePlayer(ending.index, kOtherClub).Fields().squadStatus = cPlayer::kStatusContractEnding;
    MakePlayer(loanedOut.index, kOtherClub).Fields().loanClub = 9;
    const RecordRef closedClub(5, kKindClub);
    MakeClub(closedClub);
    life.closed.insert(closedClub.index);
    MakePlayer(closedOut.index, closedClub);
    MakePlayer(freeAgent.index, RecordRef());
    MakePlayer(background.index, kOtherClub).Fields().flags = cPlayer::kFlagBackground;
    cPlayer& lent = MakePlayer(wasLent.index, kOtherClub);
    lent.Fields().squadStatus = cPlayer::kStatusContractEnding;
    lent.Fields().prevLoanClub = 12;
    MakeStaff<cScout>(RecordRef(8, kKindScout), kClub, 0, 0);

    struct Case
    {
        const char* what;
        int32_t type;
        RecordRef subject;
        int32_t answer;
        std::function<void()> setUp;
    };
    const Case cases[] = {
        {"vote: free", 1809, kChairman, 0, [] {}},
        {"vote: asked this month", 1809, kChairman, 1,
         [&] { user->SetFlagsA(user->GetFlagsA() | cUserManager::kVoteOfConfidence); }},
        {"vote: a refusal is in", 1809, kChairman, 1,
         [&] {
             world.inbox.push_back({1805, kChairman, {}, {}});
         }},
        {"vote: a not-needed is in", 1809, kChairman, 1,
         [&] {
             world.inbox.push_back({1807, {}, kChairman, {}});
         }},
        {"loan: free", 420, buy, 0, [] {}},
        {"loan: an open entry", 420, buy, 1, [&] { world.openLoan = buy; }},
        {"loan: own window closed", 420, buy, 1, [&] { life.closed.insert(kClub.index); }},
        {"loan: his window closed", 420, closedOut, 1, [] {}},
        {"loan: no club", 420, freeAgent, 1, [] {}},
        {"loan: contract ending", 420, ending, 1, [] {}},
        {"loan: on loan", 420, loanedOut, 1, [] {}},
        {"loan: background", 420, background, 1, [] {}},
        {"loan: not a player", 420, coach, 0, [] {}},
        {"loan: the same message is in", 420, buy, 0,
         [&] {
             world.inbox.push_back({420, {}, buy, {}});
         }},
        {"transfer: free", 450, buy, 0, [] {}},
        {"transfer: a live offer", 450, buy, 1, [&] { world.liveOffer = buy; }},
        {"pre-contract: contract not ending", 1830, buy, 1, [] {}},
        {"pre-contract: ending", 1830, ending, 0, [] {}},
        {"pre-contract: ending, was lent", 1830, wasLent, 1, [] {}},
        {"pre-contract: a live offer", 1830, ending, 1, [&] { world.liveOffer = ending; }},
        {"staff request: free", 321, coach, 0, [] {}},
        {"staff request: a related one is in", 321, coach, 1,
         [&] {
             world.inbox.push_back({1347, coach, {}, {}});
         }},
        {"staff request: related only by its second", 321, coach, 0,
         [&] {
             world.inbox.push_back({1347, {}, {}, coach});
         }},
        {"scout job: he has a scout", 347, scout, 1, [] {}},
        {"physio job: he has none", 359, physio, 0, [] {}},
        {"coach job: he has none", 407, coach, 0, [] {}},
        {"scout job for a coach", 347, coach, 0, [] {}},
        {"chairman talk: free", 40, kChairman, 0, [] {}},
        {"chairman talk: from him", 40, kChairman, 1,
         [&] {
             world.inbox.push_back({40, kChairman, {}, {}});
         }},
        {"chairman talk: he is its second", 40, kUser, 1,
         [&] {
             world.inbox.push_back({40, kChairman, {}, kUser});
         }},
        {"chairman talk: another type", 40, kChairman, 0,
         [&] {
             world.inbox.push_back({919, kChairman, {}, {}});
         }},
    };
    const uint32_t flags = user->GetFlagsA();
    for (const Case& c : cases)
    {
        world.inbox.clear();
        world.openLoan = world.liveOffer = RecordRef();
        life.closed.erase(kClub.index);
        user->SetFlagsA(flags);
        c.setUp();
        EXPECT_EQ(user->IsMessageRedundant(c.subject, c.type), c.answer) << c.what;
    }
}

// --- Press, coach and chairman

TEST_F(UserRequestsTest, PressStateCountsAndTheFifthStepCallsThePress)
{
    for (int32_t state = 0; state <= 4; ++state)
    {
        user->SetPressState(state);
        EXPECT_EQ(user->GetPressState(), state);
    }
    EXPECT_TRUE(world.posted.empty());
    // Only the low three bits count: 13 is 5.
    user->SetPressState(13);
    EXPECT_EQ(user->GetPressState(), 0);
    ASSERT_EQ(world.PostedTypes(), std::vector<int32_t>{374});
    EXPECT_EQ(world.posted[0].from.kind, kKindPressCharacter);
    EXPECT_LT(world.posted[0].from.index, 4096);
    // The counter's neighbours are untouched.
    user->SetFlagsB(0xFFFFFFFFu);
    user->SetPressState(2);
    EXPECT_EQ(user->GetFlagsB(), (0xFFFFFFFFu & ~cUserManager::kPressState) | 2u << 3);
}

TEST_F(UserRequestsTest, TheCoachAsksOnceAboutFriendliesWithACountdownBeforeJuly)
{
    cCoach& coach = MakeStaff<cCoach>(RecordRef(6, kKindCoach), kClub, 0, 0);
    world.fixturesDrawn = false;
    user->OfferCoachFriendlies();
    EXPECT_TRUE(world.posted.empty());

    world.fixturesDrawn = true;
    world.date = cDateTime(2008, 6, 10);
    user->OfferCoachFriendlies();
    ASSERT_EQ(world.PostedTypes(), std::vector<int32_t>{413});
    EXPECT_EQ(world.posted[0].from, coach.GetRef());
    EXPECT_EQ(world.posted[0].about, coach.GetRef());
    EXPECT_EQ(world.posted[0].counter, 27);
    EXPECT_TRUE(coach.GetCoachFlags() & cCoach::kFlagFriendliesAsked);
    // Asked already.
    user->OfferCoachFriendlies();
    EXPECT_EQ(world.posted.size(), 1u);

    coach.SetCoachFlags(0);
    world.date = cDateTime(2008, 7, 10);
    user->OfferCoachFriendlies();
    ASSERT_EQ(world.posted.size(), 2u);
    EXPECT_EQ(world.posted[1].counter, -1);
}

TEST_F(UserRequestsTest, ACoachTrustedWithFriendliesArrangesTwoToFourOfThem)
{
    cCoach& coach = MakeStaff<cCoach>(RecordRef(6, kKindCoach), kClub, 0, 0);
    user->SetFlagsA(user->GetFlagsA() | cUserManager::kCoachArrangesFriendlies);
    // Seed 2 steps to 33614: 33614 % 3 = 2, so four friendlies.
    SetRandomSeed(2);
    user->OfferCoachFriendlies();
    EXPECT_EQ(friendlies.arranged, 4);
    EXPECT_TRUE(world.posted.empty());
    EXPECT_FALSE(coach.GetCoachFlags() & cCoach::kFlagFriendliesAsked);
}

TEST_F(UserRequestsTest, ChairmanRequestsComeFromTheChairman)
{
    user->RequestChairmanTalk();
    life.templates.insert(1804);
    user->RequestChairmanTalk();
    user->RequestChairmanMeeting919();
    user->RequestChairmanMeeting922();
    EXPECT_EQ(world.PostedTypes(), (std::vector<int32_t>{40, 40, 919, 922}));
    for (const UserMessage& m : world.posted)
        EXPECT_EQ(m.from, kChairman);
    EXPECT_EQ(world.posted[0].second, kUser);
    EXPECT_EQ(world.posted[0].counter, 0);
    EXPECT_EQ(world.posted[1].counter, 1);
}

TEST_F(UserRequestsTest, VoteOfConfidence)
{
    cManager::Fields f = user->GetFields();
    f.clubQuality = 50;
    f.jobSecurityAtReview = 50;
    // Only ten points lower would he be under threat.
    f.jobSecurity = 30;
    user->SetFields(f);
    ASSERT_EQ(user->IsUnderThreat(), 0);

    // Seed 1 draws 16807, odd: the vote is given and his security rises by 5.
    SetRandomSeed(1);
    ASSERT_EQ(user->IsMessageRedundant(kChairman, 1809), 0);
    user->AskVoteOfConfidence();
    EXPECT_EQ(world.PostedTypes(), std::vector<int32_t>{1809});
    EXPECT_EQ(world.posted[0].from, kChairman);
    EXPECT_EQ(user->GetJobSecurity(), 35);
    EXPECT_TRUE(user->GetFlagsA() & cUserManager::kVoteOfConfidence);
    // A second request in the same month is blocked.
    EXPECT_EQ(user->IsMessageRedundant(kChairman, 1809), 1);

    // Seed 2 draws 33614, even: refused, security unchanged, the month's mark set all the same.
    user->SetFlagsA(user->GetFlagsA() & ~cUserManager::kVoteOfConfidence);
    SetRandomSeed(2);
    user->AskVoteOfConfidence();
    EXPECT_EQ(world.posted.back().type, 1805);
    EXPECT_EQ(user->GetJobSecurity(), 35);
    EXPECT_TRUE(user->GetFlagsA() & cUserManager::kVoteOfConfidence);

    // Safe enough: not needed, and no mark.
    user->SetFlagsA(user->GetFlagsA() & ~cUserManager::kVoteOfConfidence);
    user->SetJobSecurity(60);
    SetRandomSeed(1);
    user->AskVoteOfConfidence();
    EXPECT_EQ(world.posted.back().type, 1807);
    EXPECT_FALSE(user->GetFlagsA() & cUserManager::kVoteOfConfidence);
    EXPECT_EQ(GetRandomSeed(), 1u);
}

TEST_F(UserRequestsTest, ExpiringContractsSelectTheFirstTwelveEndingWithinAYear)
{
    const uint32_t inAYear = people.now + 525600;
    MakePlayer(40, kClub, inAYear + 1); // a year and a minute: not listed
    std::vector<RecordRef> expected;
    for (uint16_t i = 0; i < 14; ++i)
    {
        cPlayer& p = MakePlayer(static_cast<uint16_t>(41 + i), kClub, i % 2 ? inAYear : people.now + 1440);
        if (expected.size() < 12) expected.push_back(p.GetRef());
    }
    user->Conversation().SetOwnerKey(kUser);
    user->SelectExpiringContracts(user->Conversation());
    EXPECT_EQ(world.selectionOwner, kUser);
    EXPECT_EQ(world.selection, expected);
}

// --- Fast forward

TEST_F(UserRequestsTest, UnemployedFastForwardRunsAlmostAYearUnlessAnOfferWaits)
{
    user->SetClubRef(RecordRef());
    uint32_t first = 1, second = 1;
    EXPECT_FALSE(user->GetFastForwardWindow(nullptr, &second));
    EXPECT_FALSE(user->GetFastForwardWindow(&first, nullptr));

    life.types.insert(257);
    EXPECT_FALSE(user->GetFastForwardWindow(&first, &second));
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 0u);
    EXPECT_EQ(user->StartFastForward(1), 0);
    EXPECT_EQ(world.runUntil, 0u);
    EXPECT_EQ(g_FastForward.active, 0);

    life.types = {};
    EXPECT_EQ(user->StartFastForward(1), 1);
    EXPECT_EQ(world.runUntil, people.now + 524160);
    EXPECT_EQ(g_FastForward.active, 1);
    EXPECT_EQ(g_FastForward.stopSwitches[0], 1);
    EXPECT_EQ(g_FastForward.stopSwitches[1], 1);

    // A message of type 10 in the inbox holds everything.
    life.types.insert(10);
    EXPECT_FALSE(user->GetFastForwardWindow(&first, &second));

    EXPECT_EQ(g_FastForward.stopWord, 0);
    RequestFastForwardStop();
    EXPECT_EQ(g_FastForward.stopWord, 1);
}

TEST_F(UserRequestsTest, FastForwardStopsShortOfTheSeason)
{
    club->SetLeagueRef(kLeague);
    const uint32_t kickOff = cDateTime(2008, 8, 9, 15, 0).GetMinutes();
    const uint32_t seasonEnd = cDateTime(2009, 5, 24, 17, 30).GetMinutes();
    const uint32_t june18 = cDateTime(2009, 6, 18, 17, 30).GetMinutes();
    world.kickOff = kickOff;
    world.seasonStart = cDateTime(2008, 7, 1).GetMinutes();
    world.seasonEnd = seasonEnd;
    uint32_t first = 0, second = 0;

    // Mid-season: no.
    EXPECT_FALSE(user->GetFastForwardWindow(&first, &second));
    EXPECT_EQ(first, kickOff - 1440);
    EXPECT_EQ(second, june18);
    EXPECT_EQ(user->StartFastForward(0), 0);

    // Before the season: up to the day before the first match.
    people.now = cDateTime(2008, 7, 2).GetMinutes();
    EXPECT_EQ(user->StartFastForward(0), 1);
    EXPECT_EQ(world.runUntil, kickOff - 1440);
    // Not again while the clock is already running to now.
    world.runUntil = people.now;
    EXPECT_FALSE(user->GetFastForwardWindow(&first, &second));
    world.runUntil = 0;

    // After it: to the same edge a year on.
    people.now = cDateTime(2009, 6, 20).GetMinutes();
    EXPECT_EQ(user->StartFastForward(0), 1);
    EXPECT_EQ(world.runUntil, kickOff - 1440 + 525600);

    // Without a fixture the definition's start; without either, 1 August.
    world.kickOff = 0;
    EXPECT_TRUE(user->GetFastForwardWindow(&first, &second));
    EXPECT_EQ(first, world.seasonStart);
    world.seasonEnd = 0;
    EXPECT_TRUE(user->GetFastForwardWindow(&first, &second));
    EXPECT_EQ(first, cDateTime(2009, 8, 1).GetMinutes());
}

TEST_F(UserRequestsTest, AClubOutsideALeagueFastForwardsAYearFromNow)
{
    uint32_t first = 1, second = 1;
    EXPECT_TRUE(user->GetFastForwardWindow(&first, &second));
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 0u);
    EXPECT_EQ(user->StartFastForward(0), 1);
    EXPECT_EQ(world.runUntil, people.now + 525600);
}
