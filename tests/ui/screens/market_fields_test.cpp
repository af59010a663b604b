// The market browse fields over a small game: the year's window, the top ten, the stored status, the country
// selectors' nineteen countries and the players on the market.
#include "ui/screens/market_fields.h"

#include "game/clubs/club.h"
#include "game/clubs/transfers.h"
#include "game/people/player.h"
#include "game/people/players.h"
#include "game/people/users.h"
#include "game/world/countries.h"
#include "game/world/game_core.h"
#include "support/test_game.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/field_request.h"
#include "ui/widgets/uip_selection_box.h"

#include <gtest/gtest.h>

namespace
{

class MarketFieldsTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        TestGameTest::SetUp();
        ASSERT_EQ(game.JoinAsManager(1), 0);
        RegisterMarketBrowseFields(registry);
        g_TransferHistoryCriteria = TransferHistoryCriteria();
        g_TransferListCriteria = TransferListCriteria();
        g_ClubBrowseChoice = ClubBrowseChoice();
        for (int32_t n = 0; n < cTransferList::kCompletedCount; ++n)
            const_cast<cCompletedTransfer&>(Core().transfers.GetCompleted(n)).Clear();
    }
    int32_t Call(int32_t container, int32_t field, cUI_ListBinding* holder, cUI_Base* widget = nullptr)
    {
        request = cUI_FieldRequest();
        request.holder = holder;
        request.widget = widget;
        const FieldCallback callback = registry.GetCallback(container, field);
        EXPECT_NE(callback, nullptr) << container << "/" << field;
        return callback != nullptr ? callback(request) : -1;
    }
    // Two clubs outside the user's league, and a player.
    void OutsideClubs(RecordRef& a, RecordRef& b)
    {
        const RecordRef league = Core().users.GetCurrentClub()->GetLeagueRef();
        for (int32_t i = 1; i <= Core().clubs.GetHighestIndex() && !b.IsSet(); ++i)
            if (const cClub* club = Core().clubs.Get(i); club != nullptr && club->GetLeagueRef() != league)
                (a.IsSet() ? b : a) = club->GetRef();
        ASSERT_TRUE(b.IsSet());
    }
    // Completed transfer n (0-based) written straight into the market's history.
    cCompletedTransfer& Put(int32_t n, const RecordRef& buyer, const RecordRef& seller, uint32_t time,
                            uint16_t status = 1)
    {
        auto& record = const_cast<cCompletedTransfer&>(Core().transfers.GetCompleted(n));
        record.player = Core().players.Get(1)->GetRef();
        record.buyer = buyer;
        record.seller = seller;
        record.fee = 1000;
        record.time = time;
        record.detail = status;
        return record;
    }
    uint32_t Now() const { return Core().clock.GetTime(); }

    cUI_CallbackRegistry registry;
    cUI_FieldRequest request;
};

TEST_F(MarketFieldsTest, TheHistoryKeepsExactlyAYearAndReadsTheStoredStatus)
{
    RecordRef a, b;
    OutsideClubs(a, b);
    Put(0, a, b, Now() - 525600, 0x10);
    Put(1, a, b, Now() - 525601, 0x10);
    Put(2, a, b, Now() - 10, 1);
    cUI_ListBinding holder;
    ASSERT_EQ(Call(33, 596, &holder), 1);
    ASSERT_EQ(holder.GetCount(), 2);
    EXPECT_EQ(holder.GetRefItem(0).index, 3) << "the latest first";
    EXPECT_EQ(holder.GetRefItem(1).index, 1) << "a year ago to the minute is still listed";

    // The status the player had when he moved, whatever he has now.
    g_TransferHistoryCriteria.status = 34;
    Call(33, 596, &holder);
    ASSERT_EQ(holder.GetCount(), 1);
    EXPECT_EQ(holder.GetRefItem(0).index, 1);
    g_TransferHistoryCriteria.status = 33;
    Call(33, 596, &holder);
    ASSERT_EQ(holder.GetCount(), 1);
    EXPECT_EQ(holder.GetRefItem(0).index, 3);
}

TEST_F(MarketFieldsTest, TopTenShowsTheTenLatest)
{
    RecordRef a, b;
    OutsideClubs(a, b);
    for (uint32_t i = 0; i < 12; ++i)
        Put(static_cast<int32_t>(i), a, b, Now() - 1000 + i);
    cUI_ListBinding holder;
    ASSERT_EQ(Call(33, 1156, &holder), 1);
    ASSERT_EQ(holder.GetCount(), 10);
    EXPECT_EQ(holder.GetRefItem(0).index, 12);
    EXPECT_EQ(holder.GetRefItem(9).index, 3);
    EXPECT_EQ(Call(33, 1157, &holder), 0) << "none in the user's league";
}

TEST_F(MarketFieldsTest, CountrySelectorsOfTheMarketOfferAnyAndAtMostNineteenCountries)
{
    RecordRefList all;
    const int32_t countries = Core().countries.ListByLanguage(&all);
    const int32_t shown = countries < 19 ? countries : 19;
    cUIP_SelectionBox box;
    EXPECT_EQ(Call(45, 1145, nullptr, &box), shown + 1);
    EXPECT_EQ(box.holder.GetRefList()->GetCapacity(), 20) << "room for the empty entry and 19 countries";
    EXPECT_EQ(box.holder.GetRefItem(0), RecordRef());
    EXPECT_EQ(box.holder.GetRefItem(shown), all.Get(shown - 1));
    EXPECT_EQ(Call(45, 1145, nullptr, &box), shown + 1) << "kept once made";

    cUIP_SelectionBox browse;
    RecordRefList flagged;
    Core().countries.ListFlagged(&flagged);
    EXPECT_EQ(Call(33, 602, nullptr, &browse), (flagged.GetLength() < 19 ? flagged.GetLength() : 19) + 1);
    EXPECT_EQ(browse.holder.GetRefList()->GetCapacity(), 20);
}

TEST_F(MarketFieldsTest, MarketPlayersAreTheListedAndFree)
{
    cUI_ListBinding holder;
    ASSERT_EQ(Call(45, 1148, &holder), 1);
    for (int32_t i = 0; i < holder.GetCount(); ++i)
    {
        const cPlayer* player = holder.GetRefItem(i).GetPlayer();
        ASSERT_NE(player, nullptr);
        EXPECT_TRUE(player->IsTransferListed() || player->IsLoanListed() || player->IsFreeAgent() != 0 ||
                    (player->GetSquadStatus() & cPlayer::kStatusContractEnding) != 0);
    }
    const int32_t all = holder.GetCount();
    g_TransferListCriteria.status = 34;
    Call(45, 1148, &holder);
    EXPECT_LE(holder.GetCount(), all);
    for (int32_t i = 0; i < holder.GetCount(); ++i)
        EXPECT_TRUE(holder.GetRefItem(i).GetPlayer()->IsTransferListed());
}

TEST_F(MarketFieldsTest, TheClubBrowserListsAChosenLeaguesClubs)
{
    RecordRef league;
    for (int32_t i = 1; i <= Core().clubs.GetHighestIndex() && !league.IsSet(); ++i)
        if (const cClub* club = Core().clubs.Get(i);
            club != nullptr && club->GetLeagueRef().IsOfKind(kKindLeague))
            league = club->GetLeagueRef();
    ASSERT_TRUE(league.IsSet());
    g_ClubBrowseChoice.competition = league;
    g_ClubBrowseChoice.country = RecordRef(34, kKindCountry);
    cUI_ListBinding holder;
    ASSERT_EQ(Call(33, 604, &holder), 1);
    ASSERT_GT(holder.GetCount(), 1);
    for (int32_t i = 0; i < holder.GetCount(); ++i)
        EXPECT_EQ(holder.GetRefItem(i).GetClub()->GetLeagueRef(), league);
    g_ClubBrowseChoice = ClubBrowseChoice();
    Call(33, 604, &holder);
    EXPECT_GE(holder.GetCount(), 2) << "every played country's clubs";
}

} // namespace
