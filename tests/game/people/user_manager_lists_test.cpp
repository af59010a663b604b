#include "game/people/user_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "game/clubs/club.h"
#include "game/clubs/lineup.h"
#include "game/people/player.h"
#include "game/people/players.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "support/test_game.h"

namespace
{
const RecordRef kClub(3, kKindClub);
const RecordRef kOtherClub(4, kKindClub);

RecordRef Player(int32_t i)
{
    return RecordRef(static_cast<uint16_t>(100 + i), kKindPlayer);
}

class UserListsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        seed = GetRandomSeed();
        // The two clubs with empty squads, and a human manager without a club.
        for (const RecordRef& ref : {kClub, kOtherClub})
        {
            cClubPersonnel& personnel = ref.GetClub()->Personnel();
            while (personnel.GetSquad().GetLength() > 0)
                personnel.RemovePerson(personnel.GetSquad().Get(0), 0);
        }
        ASSERT_EQ(users.CreateAt(1), 1);
        user = users.Get(1);
        user->SetRef(RecordRef(1, kKindUser));
        users.SetCurrentUser(user);
    }
    void TearDown() override { SetRandomSeed(seed); }

    cClub& Club() { return *kClub.GetClub(); }

    // New squad players in squad order, each with his natural position.
    void AddSquad(const std::vector<PlayerPosition>& positions)
    {
        for (size_t i = 0; i < positions.size(); ++i)
        {
            const RecordRef ref = Player(static_cast<int32_t>(i));
            players.DeleteAt(ref.index);
            ASSERT_EQ(players.CreateAt(ref.index), ref.index);
            players.Get(ref.index)->SetRef(ref);
            players.Get(ref.index)->SetPosition(positions[i]);
            ASSERT_EQ(Club().Personnel().AddPerson(ref), 1);
        }
    }

    // The players table makes no more generated players, so a short squad is not topped up when the club
    // picks its line-up.
    void UseUpGeneratedPlayers()
    {
        while (players.CreateGenerated(RecordRef()).IsSet())
        {
        }
    }

    TestGame game;
    cPlayers& players = game.Core().players;
    cUsers& users = game.Core().users;
    cUserManager* user = nullptr;
    uint32_t seed = 0;
};

std::vector<uint8_t> SlotBytes(const cTactic& slot)
{
    std::vector<uint8_t> bytes(cTactic::kSaveRecordSize);
    slot.WriteSaveRecord(bytes.data(), bytes.size());
    return bytes;
}
} // namespace

TEST_F(UserListsTest, ShortlistKeepsOneEntryPerReferenceAndRefusesHisOwnPlayers)
{
    AddSquad({5});
    user->SetClub(kClub);
    EXPECT_EQ(user->AddToShortlist(Player(0)), -2);

    EXPECT_EQ(user->AddToShortlist(RecordRef(7, kKindCoach)), 0);
    for (int32_t i = 1; i < cUserManager::kShortlistSize; ++i)
        ASSERT_EQ(user->AddToShortlist(Player(i)), i);
    EXPECT_EQ(user->AddToShortlist(Player(50)), 50);
    EXPECT_EQ(user->AddToShortlist(Player(500)), -1);
    EXPECT_EQ(user->CountShortlistedPlayers(), 99);

    EXPECT_EQ(user->RemoveFromShortlist(Player(40)), 40);
    EXPECT_EQ(user->RemoveFromShortlist(Player(40)), -1);
    EXPECT_EQ(user->AddToShortlist(Player(500)), 40);
}

TEST_F(UserListsTest, SaleListFindsAPlayerBehindAnEmptiedEntry)
{
    const RecordRef a = Player(1), b = Player(2), c = Player(3);
    EXPECT_EQ(user->AddToSaleList(a), 0);
    EXPECT_EQ(user->AddToSaleList(b), 1);
    EXPECT_EQ(user->GetSaleCountdown(1), 3);
    EXPECT_EQ(user->RemoveFromSaleList(a), 0);
    EXPECT_EQ(user->GetSaleCountdown(0), 255);

    // b is behind the hole: he keeps his entry rather than being listed twice.
    EXPECT_EQ(user->AddToSaleList(b), 1);
    EXPECT_EQ(user->FindInSaleList(b), 1);
    EXPECT_EQ(user->AddToSaleList(c), 0);
    EXPECT_EQ(user->RemoveFromSaleList(a), -1);
    EXPECT_EQ(user->AddToSaleList(RecordRef()), -1);

    for (int32_t i = 4; i < 12; ++i)
        ASSERT_EQ(user->AddToSaleList(Player(i)), i - 2);
    EXPECT_EQ(user->AddToSaleList(Player(12)), -1);
    EXPECT_EQ(user->AddToSaleList(Player(9)), 7);

    // The market's marks: an emptied entry and the daily clearing drop them.
    cUserManager::SavedValues v = user->GetSavedValues();
    std::fill(std::begin(v.saleMarks), std::end(v.saleMarks), uint8_t{1});
    user->SetSavedValues(v);
    EXPECT_EQ(user->RemoveFromSaleList(b), 1);
    EXPECT_EQ(user->GetSavedValues().saleMarks[1], 0);
    EXPECT_EQ(user->GetSavedValues().saleMarks[2], 1);
    user->ClearSaleListMarks();
    for (uint8_t mark : user->GetSavedValues().saleMarks)
        EXPECT_EQ(mark, 0);
}

TEST_F(UserListsTest, PendingStaffTakesEachOnceInTheLowestFreeEntry)
{
    const RecordRef staff[] = {{1, kKindScout}, {2, kKindCoach}, {3, kKindPhysio}, {4, kKindScout}};
    for (const RecordRef& s : staff)
        user->AddToPendingList(s);
    user->AddToPendingList(staff[1]);
    user->AddToPendingList(RecordRef(5, kKindCoach)); // full: not taken
    for (int32_t i = 0; i < cUserManager::kPendingStaffSize; ++i)
        EXPECT_EQ(user->GetPendingStaff(i), staff[i]);

    user->RemoveFromPendingList(staff[1]);
    EXPECT_EQ(user->GetPendingStaff(1), RecordRef());
    user->AddToPendingList(RecordRef(5, kKindCoach));
    EXPECT_EQ(user->GetPendingStaff(1), RecordRef(5, kKindCoach));
}

TEST_F(UserListsTest, WithdrawnApplicationsKeepTheirPlacesUntilALoad)
{
    AddSquad({});
    user->SetClub(kClub);
    EXPECT_EQ(user->ApplyForJob(kClub, 0), 1);
    EXPECT_EQ(user->HasAppliedTo(kClub), 0);

    const auto club = [](int32_t i) { return RecordRef(static_cast<uint16_t>(10 + i), kKindClub); };
    for (int32_t i = 0; i < 15; ++i)
        ASSERT_EQ(user->ApplyForJob(club(i), i == 3), 0);
    EXPECT_EQ(user->ApplyForJob(club(15), 0), 0);
    EXPECT_EQ(user->HasAppliedTo(club(15)), 0);
    EXPECT_EQ(user->ApplyForJob(club(2), 0), 0);
    EXPECT_EQ(user->GetApplications().GetLength(), 15);

    ASSERT_NE(user->FindApplication(club(3)), nullptr);
    EXPECT_EQ(user->FindApplication(club(3))->ToWord(), 13u | cUserManager::kApplicationOffered);
    EXPECT_EQ(user->FindApplication(club(15)), nullptr);

    // A withdrawal empties its entry in place: it still counts, so a sixteenth club is refused.
    user->WithdrawApplication(club(3));
    user->WithdrawApplication(club(7));
    EXPECT_EQ(user->HasAppliedTo(club(3)), 0);
    EXPECT_EQ(user->GetApplications().GetRaw(3), 0u);
    RecordRefList list;
    EXPECT_EQ(user->ListJobApplications(list), 13);
    EXPECT_EQ(user->ApplyForJob(club(15), 1), 0);
    EXPECT_EQ(user->HasAppliedTo(club(15)), 0);
    EXPECT_EQ(user->GetApplications().GetLength(), 15);

    // Below the limit an application goes to the end of the list, whatever holes it has.
    cUserManager fresh;
    fresh.ApplyForJob(club(0), 0);
    fresh.ApplyForJob(club(1), 0);
    fresh.WithdrawApplication(club(0));
    fresh.ApplyForJob(club(2), 1);
    EXPECT_EQ(fresh.GetApplications().GetLength(), 3);
    EXPECT_EQ(fresh.GetApplications().GetRaw(0), 0u);
    EXPECT_EQ(fresh.GetApplications().GetRaw(2), 12u | cUserManager::kApplicationOffered);
}

TEST_F(UserListsTest, HonoursStoreTheYearFrom2008AndListAtMostTheLimit)
{
    AddSquad({});
    user->SetClub(kClub);
    cGameClock& clock = game.Core().clock;
    clock.Advance(cDateTime(2010, 5, 20).GetMinutes() - clock.GetTime());
    user->AddHonour(0x105); // the low byte
    EXPECT_EQ(user->GetHonour(0).competition, 5);
    EXPECT_EQ(user->GetHonour(0).club, kClub);
    EXPECT_EQ(user->GetHonour(0).year, 2); // 2010
    for (int32_t i = 1; i <= cUserManager::kHonourCount; ++i)
        user->AddHonour(10 + i);
    EXPECT_EQ(user->GetHonour(99).competition, 109); // the 101st took nothing

    // Stopping at the limit copies one entry more than it answers: the screen's 99 of 100.
    HonourEntry out[cUserManager::kHonourCount + 1] = {};
    int32_t numbers[cUserManager::kHonourCount + 1] = {};
    EXPECT_EQ(user->ListHonours(99, out, numbers), 99);
    EXPECT_EQ(out[0].competition, 109);
    EXPECT_EQ(numbers[0], 99);
    EXPECT_EQ(numbers[98], 1);
    EXPECT_EQ(out[99].competition, 5);
    EXPECT_EQ(numbers[99], 0);
    EXPECT_EQ(out[100].competition, 0);
    out[2] = HonourEntry();
    EXPECT_EQ(user->ListHonours(1, out, nullptr), 1);
    EXPECT_EQ(out[1].competition, 108);
    EXPECT_EQ(out[2].competition, 0);
    // Fewer used entries than the limit: the number copied.
    cUserManager fresh;
    fresh.AddHonour(3);
    fresh.AddHonour(4);
    EXPECT_EQ(fresh.ListHonours(99, out, nullptr), 2);
    EXPECT_EQ(out[0].competition, 4);
    EXPECT_EQ(user->ListHonours(0, out, numbers), 0);
    EXPECT_EQ(user->ListHonours(5, nullptr, numbers), 0);
}

// Positions in squad order: s0 8, s1 5, s2 1, s3 6, s4 5, s5 18, s6 11, s7 15, s8 12, s9 13, s10 3, s11 4,
// s12 9, s13 2.
TEST_F(UserListsTest, JoiningFitsTheActiveSlotToTheSquadAndCopiesItToTheDefinedSlots)
{
    AddSquad({8, 5, 1, 6, 5, 18, 11, 15, 12, 13, 3, 4, 9, 2});
    UseUpGeneratedPlayers();
    const RecordRef stranger(950, kKindPlayer);
    struct PlaceCase
    {
        uint8_t code;
        RecordRef before;
        RecordRef after;
    };
    const PlaceCase places[cTactic::kPlaceCount] = {
        {5, Player(4), Player(1)},  // a keeper of his position other than the one in place
        {1, {}, Player(2)},         // his position
        {8, {}, Player(0)},         // his position
        {7, Player(5), Player(5)},  // nobody of the position: the player in place stays
        {14, Player(1), Player(6)}, // the one in place is taken: the first good fit (11 fills 14)
        {16, stranger, Player(8)},  // not in the squad: the first good fit (12 fills 16)
        {4, {}, Player(11)},        // his position
        {6, {}, Player(3)},         // his position
        {10, {}, Player(9)},        // good fit
        {17, {}, Player(12)},       // good fit
        {14, {}, Player(4)},        // no good fit left: the first not placed
    };
    cTactic& active = *user->GetTacticSlot(1);
    for (int32_t p = 0; p < cTactic::kPlaceCount; ++p)
    {
        active.Place(p).code = places[p].code;
        active.SetPlayer(p, places[p].before);
    }
    active.SetSubstitute(4, stranger);
    cTactic& defined = *user->GetTacticSlot(3);
    defined.SetRef(RecordRef(3, kKindTactic));
    defined.Place(0).code = 9;
    cTactic& undefined = *user->GetTacticSlot(2);
    undefined.Reset(); // his slots start as copies of the game's tactics
    undefined.SetSubstitute(1, Player(3));
    const std::vector<uint8_t> undefinedBefore = SlotBytes(undefined);

    user->SetClub(kClub);

    for (int32_t p = 0; p < cTactic::kPlaceCount; ++p)
    {
        EXPECT_EQ(active.GetPlayer(p), places[p].after) << p;
        EXPECT_EQ(defined.GetPlayer(p), places[p].after) << p;
    }
    // The three left over sit on the bench; the squad has no more.
    const RecordRef bench[cTactic::kSubstituteCount] = {Player(7), Player(10), Player(13), {}, {}};
    for (int32_t j = 0; j < cTactic::kSubstituteCount; ++j)
    {
        EXPECT_EQ(active.GetSubstitute(j), bench[j]) << j;
        EXPECT_EQ(defined.GetSubstitute(j), bench[j]) << j;
    }
    EXPECT_EQ(defined.Place(0).code, 9);
    EXPECT_EQ(SlotBytes(undefined), undefinedBefore);
    EXPECT_EQ(Club().GetLineup()->GetTactic(), &active);

    // The set-piece order runs from place 10 down to place 1.
    for (int32_t i = 0; i < cUserManager::kSetPieceOrderSize; ++i)
        EXPECT_EQ(user->GetSetPieceEntry(i), places[10 - i].after) << i;
}

TEST_F(UserListsTest, APlayerWhoLeavesIsReplacedInEverySlotAndInTheSetPieceOrder)
{
    AddSquad({5, 8, 1, 6});
    UseUpGeneratedPlayers();
    // His slots start as copies of the game's tactics: these start blank.
    cTactic& active = *user->GetTacticSlot(1);
    active.Reset();
    cTactic& defined = *user->GetTacticSlot(3);
    defined.Reset();
    defined.SetRef(RecordRef(3, kKindTactic));
    cTactic& undefined = *user->GetTacticSlot(2);
    undefined.Reset(); // his slots start as copies of the game's tactics
    undefined.SetSubstitute(1, Player(3));
    active.Place(3).code = 6;
    user->SetClub(kClub);
    // Four players fill places 0-3 of both defined slots; the set-piece order lists places 10..1.
    ASSERT_EQ(active.GetPlayer(3), Player(3));
    ASSERT_EQ(user->GetSetPieceEntry(7), Player(3));

    // Nobody in the squad is free and the club can make no fill-in players: the place stays empty in both
    // defined slots; in the undefined slot he leaves the bench to the first squad player it does not hold.
    // His set-piece entry goes to the player in the highest place who is not listed: place 0.
    // The human club's own penalty taker (picked with the new game) is not picked again.
    const RecordRef penalties = Club().GetSetPieceSlot(7);
    Club().Personnel().RemovePerson(Player(3), 0);
    EXPECT_EQ(active.GetPlayer(3), RecordRef());
    EXPECT_EQ(defined.GetPlayer(3), RecordRef());
    EXPECT_EQ(undefined.GetSubstitute(1), Player(0));
    EXPECT_EQ(user->GetSetPieceEntry(7), Player(0));
    EXPECT_EQ(Club().GetSetPieceSlot(7), penalties);

    // When every player left in the slot is listed already, the entry is kept.
    cUserManager::SavedValues v = user->GetSavedValues();
    v.setPieceOrder[0] = Player(2);
    user->SetSavedValues(v);
    Club().Personnel().RemovePerson(Player(2), 0);
    EXPECT_EQ(active.GetPlayer(2), RecordRef());
    EXPECT_EQ(user->GetSetPieceEntry(0), Player(2));

    // A player in no slot and no entry changes nothing.
    const std::vector<uint8_t> before = SlotBytes(active);
    user->ReplacePlayerInTactics(Player(77));
    user->ReplaceInSetPieceOrder(Player(77));
    EXPECT_EQ(SlotBytes(active), before);
    EXPECT_EQ(user->GetSetPieceEntry(0), Player(2));
}

// The club's line-up names his active slot after he joins (and after a load), the game's slot of that formation
// after some picks: either way a player who leaves is replaced in the slot he plays, not left as a hole in it
// while his other slots take the replacement.
TEST_F(UserListsTest, APlayerWhoLeavesIsReplacedInTheSlotTheLineupNames)
{
    AddSquad({5, 8, 1, 6, 5, 8, 1, 6, 5, 8, 1, 6});
    UseUpGeneratedPlayers();
    cTactic& active = *user->GetTacticSlot(1);
    active.Reset();
    cTactic& defined = *user->GetTacticSlot(3);
    defined.Reset();
    defined.SetRef(RecordRef(3, kKindTactic));
    user->SetClub(kClub);
    ASSERT_EQ(Club().GetLineup()->GetTactic(), &active);
    // The last squad player sits on the bench; taken off it, he is the one squad player neither slot holds.
    const RecordRef free = Player(11), leaving = active.GetPlayer(3);
    ASSERT_EQ(active.GetSubstitute(0), free);
    ASSERT_TRUE(leaving.IsSet());
    ASSERT_EQ(user->GetSetPieceEntry(7), leaving);
    active.SetSubstitute(0, {});
    defined.SetSubstitute(0, {});

    Club().Personnel().RemovePerson(leaving, 0);
    EXPECT_EQ(active.GetPlayer(3), free);
    EXPECT_EQ(defined.GetPlayer(3), free);
    EXPECT_EQ(Club().GetLineup()->FindStarter(leaving), -1);
    // His set-piece entry goes to the highest place not listed: his own, now his replacement's.
    EXPECT_EQ(user->GetSetPieceEntry(7), free);
}

TEST_F(UserListsTest, SwitchingTheSlotCarriesThePlayersOverOnlyWithAClub)
{
    cTactic& first = *user->GetTacticSlot(1);
    first.SetPlayer(0, Player(1));
    first.SetSubstitute(4, Player(2));
    user->SetTacticRef(RecordRef(5, kKindTactic));
    EXPECT_EQ(user->GetTacticRef(), RecordRef(5, kKindTactic));
    EXPECT_EQ(user->GetTacticSlot(5)->GetPlayer(0), RecordRef());
    EXPECT_EQ(user->FillTacticFromLineup(), 0);

    AddSquad({5, 8});
    user->SetClub(kClub);
    cTactic& fifth = *user->GetTacticSlot(5);
    cTactic& sixth = *user->GetTacticSlot(6);
    sixth.Place(0).code = 7;
    user->SetTacticRef(RecordRef(6, kKindTactic));
    EXPECT_EQ(sixth.GetPlayer(0), fifth.GetPlayer(0));
    EXPECT_EQ(sixth.GetPlayer(1), fifth.GetPlayer(1));
    EXPECT_EQ(sixth.Place(0).code, 7);
    EXPECT_EQ(Club().GetLineup()->GetTactic(), &sixth);
}
