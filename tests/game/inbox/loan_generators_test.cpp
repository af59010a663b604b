/*
 * Checks the wording and the parameters of loan messages against a real entry in the game's loan
 * list. SetUp finds a player, his club and a borrowing club and adds the loan. Start then
 * processes it, which generator 218 needs before it accepts the player. Generators 670 and 500
 * take the loan's key instead.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/clubs/loans.h"
#include "generator_fixture.h"

namespace
{
// A loan of a computer club's player to another computer club, started for real.
class LoanGeneratorTest : public OwnGeneratorTest
{
protected:
    void SetUp() override
    {
        OwnGeneratorTest::SetUp();
        player = &PlayerAt(false);
        // Read before the loan starts, while the player is still with his own club.
        owner = player->GetClub();
        for (int32_t i = 1; i <= Core().clubs.GetHighestIndex() && !borrower; ++i)
            if (cClub* c = Core().clubs.Get(i);
                c && c != owner && c != &UserClub() && c->Personnel().GetManagerRef().IsManager())
                borrower = c;
        ASSERT_NE(borrower, nullptr);
        cLoanOffer entry(player->GetRef(), borrower->GetRef());
        entry.SetState(cLoanOffer::kStarts);
        ASSERT_EQ(Core().loans.AddEntry(entry, true), 1);
        loan = Core().loans.First();
    }

    // Kept out of SetUp, so that a test can also look at the loan before it has begun.
    void Start() { ASSERT_EQ(loan->Process(cLoanOffer::kAnyStep), cLoanOffer::kGoOn); }

    cPlayer* player = nullptr;
    cClub* owner = nullptr;
    cClub* borrower = nullptr;
    cLoanOffer* loan = nullptr;
};
} // namespace

TEST_F(LoanGeneratorTest, TheNewsOfALoanIsWordedByItsLength)
{
    // Not on loan yet: refused.
    EXPECT_EQ(Run(218, {player->GetRef()}).result, 1);
    Start();
    ASSERT_TRUE(player->IsOnLoan());
    // Length kinds 0, 1 and 2 each have their own pair of templates. Kind 5 has none, so the id
    // stays 0, yet the generator still answers 0.
    const struct
    {
        uint32_t kind;
        std::set<int32_t> ids;
    } cases[] = {{0, {218, 219}}, {1, {220, 221}}, {2, {222, 223}}, {5, {0}}};
    for (const auto& c : cases)
    {
        loan->SetLengthKind(c.kind);
        EXPECT_EQ(Chosen(218, {player->GetRef()}, 40), c.ids) << c.kind;
        EXPECT_EQ(Run(218, {player->GetRef()}).result, 0);
    }
    EXPECT_EQ(Params().club1, borrower->GetRef());
    EXPECT_EQ(Params().club2, owner->GetRef());
}

TEST_F(LoanGeneratorTest, ALoanByItsKeyNamesItsPlayerAndBothClubs)
{
    ASSERT_EQ(Run(670, {loan->GetKeyWord()}).result, 0);
    EXPECT_EQ(Params().person1, player->GetRef());
    // Here the owner is club1 and the borrower club2. Generator 500 fills them the other way
    // round.
    EXPECT_EQ(Params().club1, owner->GetRef());
    EXPECT_EQ(Params().club2, borrower->GetRef());
    EXPECT_EQ(Chosen(670, {loan->GetKeyWord()}), Ids(670, 5));

    ASSERT_EQ(Run(500, {loan->GetKeyWord()}).result, 0);
    EXPECT_EQ(Params().club1, borrower->GetRef());
    EXPECT_EQ(Params().club2, owner->GetRef());
    EXPECT_EQ(Params().manager, borrower->Personnel().GetManagerRef());

    // A key that names no loan refuses.
    const int32_t stale = static_cast<int32_t>(RecordRef(4321, kKindLoanOffer).ToWord());
    EXPECT_EQ(Run(670, {stale}).result, 1);
    EXPECT_EQ(Run(500, {stale}).result, 1);
}
