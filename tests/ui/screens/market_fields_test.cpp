// The market browse fields over a small game: the year's window, the top ten, the stored status, the country
// selectors' nineteen countries and the players on the market with the value and status their rows show.
#include "ui/screens/market_fields.h"

#include "game/clubs/club.h"
#include "game/clubs/transfers.h"
#include "game/people/player.h"
#include "game/people/players.h"
#include "game/people/users.h"
#include "game/world/countries.h"
#include "game/world/currency.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "support/test_game.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/field_request.h"
#include "ui/screens/player_fields.h"
#include "ui/widgets/uip_selection_box.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{

// Drives the market's list and selector callbacks directly, with no page loaded. A test sets the
// global criteria, runs a callback by its container and field numbers through Call, then reads the
// rows left in the list binding or selection box it passed in. The registry belongs to the
// fixture, while the criteria and the transfer history are shared state that SetUp has to put
// back.
class MarketFieldsTest : public TestGameTest
{
protected:
    // The base set-up comes first because joining needs a running game, and joining gives the user
    // the current club that OutsideClubs reads. The criteria are globals that outlive a test, so a
    // filter left by one would narrow the lists of the next.
    void SetUp() override
    {
        TestGameTest::SetUp();
        ASSERT_EQ(game.JoinAsManager(1), 0);
        RegisterMarketBrowseFields(registry);
        g_TransferHistoryCriteria = TransferHistoryCriteria();
        g_TransferListCriteria = TransferListCriteria();
        g_ClubBrowseChoice = ClubBrowseChoice();
        // Empties every completed slot, so the history rows a test counts are only those it wrote
        // with Put.
        for (int32_t n = 0; n < cTransferList::kCompletedCount; ++n)
            const_cast<cCompletedTransfer&>(Core().transfers.GetCompleted(n)).Clear();
    }
    // Starts from a blank request each time, so nothing carries over from the call before. An
    // unregistered field fails the expectation and returns -1 instead of calling through null.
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
        // Both references must come in unset: the first match fills a, the second fills b, and b
        // being set ends the loop.
        for (int32_t i = 1; i <= Core().clubs.GetHighestIndex() && !b.IsSet(); ++i)
            if (const cClub* club = Core().clubs.Get(i); club != nullptr && club->GetLeagueRef() != league)
                (a.IsSet() ? b : a) = club->GetRef();
        ASSERT_TRUE(b.IsSet());
    }
    // Completed transfer n (0-based) written straight into the market's history.
    cCompletedTransfer& Put(int32_t n, const RecordRef& buyer, const RecordRef& seller, uint32_t time,
                            uint16_t status = 1)
    {
        // GetCompleted hands out a const record; the cast lets the test fill the slot in place.
        // Slot n comes back in the lists as record index n + 1.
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
    // The clock counts minutes, and 365 * 24 * 60 = 525600. Slot 0 sits exactly on the limit and
    // stays, slot 1 is one minute older and drops out, which leaves two of the three records.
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
    // The same binding is filled again and its count falls from 2 to 1, so a call replaces the
    // earlier rows. Criterion 34 keeps the record stored with 0x10.
    Call(33, 596, &holder);
    ASSERT_EQ(holder.GetCount(), 1);
    EXPECT_EQ(holder.GetRefItem(0).index, 1);
    // Criterion 33 keeps the record stored with status 1, which is slot 2 and so index 3.
    g_TransferHistoryCriteria.status = 33;
    Call(33, 596, &holder);
    ASSERT_EQ(holder.GetCount(), 1);
    EXPECT_EQ(holder.GetRefItem(0).index, 3);
}

TEST_F(MarketFieldsTest, TopTenShowsTheTenLatest)
{
    RecordRef a, b;
    OutsideClubs(a, b);
    // Times rise with the slot, from Now() - 1000 in slot 0 to Now() - 989 in slot 11. The ten
    // latest are therefore slots 11 down to 2, listed as indexes 12 down to 3.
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
    // The callback returns the countries shown plus the empty entry: 25 countries would give 19 +
    // 1 = 20, and 5 would give 6.
    const int32_t shown = countries < 19 ? countries : 19;
    cUIP_SelectionBox box;
    EXPECT_EQ(Call(45, 1145, nullptr, &box), shown + 1);
    EXPECT_EQ(box.holder.GetRefList()->GetCapacity(), 20) << "room for the empty entry and 19 countries";
    EXPECT_EQ(box.holder.GetRefItem(0), RecordRef());
    // The empty entry takes position 0, so each country sits one place later than in the
    // language-ordered list.
    EXPECT_EQ(box.holder.GetRefItem(shown), all.Get(shown - 1));
    EXPECT_EQ(Call(45, 1145, nullptr, &box), shown + 1) << "kept once made";

    cUIP_SelectionBox browse;
    RecordRefList flagged;
    Core().countries.ListFlagged(&flagged);
    // This selector draws on the flagged countries instead of the language list, under the same
    // limit of 19.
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
        // Any one of these four reasons is enough to be on the market.
        EXPECT_TRUE(player->IsTransferListed() || player->IsLoanListed() || player->IsFreeAgent() != 0 ||
                    (player->GetSquadStatus() & cPlayer::kStatusContractEnding) != 0);
    }
    const int32_t all = holder.GetCount();
    // The filter can only take rows away: loan-listed players and free agents who are not also
    // transfer listed drop out.
    g_TransferListCriteria.status = 34;
    Call(45, 1148, &holder);
    EXPECT_LE(holder.GetCount(), all);
    for (int32_t i = 0; i < holder.GetCount(); ++i)
        EXPECT_TRUE(holder.GetRefItem(i).GetPlayer()->IsTransferListed());
}

// A row of the market list shows the player's value (1/110): a free agent, without a club, is worth nothing
// there. Why he is on the market (1/692) needs what the user knows: the contract end disclosed for a player
// at a club, some knowledge for a free agent; nobody scouted shows "-" whatever his listing.
TEST_F(MarketFieldsTest, MarketRowsValueFreeAgentsAtNothingAndShowTheStatusOnlyOfPlayersTheUserKnows)
{
    // SetUp registers only the market browse fields, and this test also needs the player fields
    // 1/110 and 1/692.
    RegisterFields_Player(registry);
    const uint16_t statuses[] = {0x0010, 0x0100, 0x0800};
    std::map<int32_t, bool> listed; // player index -> set here
    // Picks three players at clubs no human manages who are not yet on the market, so the status
    // written here is what lists them. Each gets a different value, so finding all three later
    // shows that each value counts.
    for (int32_t i = 1, n = 0; i <= Core().players.GetHighestIndex() && n < 3; ++i)
    {
        cPlayer* player = Core().players.Get(i);
        const cClub* club = player != nullptr ? player->GetClub() : nullptr;
        if (club == nullptr || club->IsHumanManaged() || player->IsBackground() || player->IsOnMarket())
            continue;
        player->Fields().squadStatus = statuses[n++];
        listed[i] = true;
    }
    ASSERT_EQ(listed.size(), 3u);
    // Wipes what the user knows of every player, free agents included, so that each status checked
    // in the loop has to read "-".
    for (cPlayer& player : Core().players)
    {
        player.Fields().knowledge = 0.0f;
        player.Fields().flags &= ~(cPlayer::kFlagKnown | cPlayer::kFlagSeen);
    }

    cUI_ListBinding holder;
    ASSERT_EQ(Call(45, 1148, &holder), 1);
    int32_t free = 0, found = 0;
    cPlayer* freeAgent = nullptr;
    for (int32_t i = 0; i < holder.GetCount(); ++i)
    {
        const RecordRef row = holder.GetRefItem(i);
        cPlayer& player = *row.GetPlayer();
        const bool isFree = player.IsFreeAgent() != 0;
        // The market may also hold club players this test did not list; their rows are passed
        // over.
        if (!isFree && listed.count(row.index) == 0) continue;
        // These fields read their player from inputRef, which Call does not set, so the request is
        // built by hand.
        request = cUI_FieldRequest();
        request.inputRef = row;
        ASSERT_EQ(registry.GetCallback(1, 110)(request), 1);
        if (isFree)
            EXPECT_EQ(request.value, 0) << "player " << row.index;
        else
            EXPECT_GT(request.value, 0) << "player " << row.index;
        EXPECT_EQ(std::string(request.text), g_Currency->FormatMoneyShort(request.value));

        // A fresh request keeps the money text of the value field from being taken for the status.
        request = cUI_FieldRequest();
        request.inputRef = row;
        ASSERT_EQ(registry.GetCallback(1, 692)(request), 1);
        EXPECT_STREQ(request.text, "-") << "player " << row.index;
        if (isFree)
        {
            ++free;
            freeAgent = &player;
        }
        else
            ++found;
    }
    EXPECT_EQ(found, 3);
    // Fatal on purpose, since freeAgent is dereferenced next and is null when no free agent was
    // listed.
    ASSERT_GT(free, 0) << "the new game's free agents";

    // A free agent the scouts have begun to know shows his standing.
    freeAgent->Fields().knowledge = 1.0f;
    // Only the knowledge value was raised; the known and seen flags are still clear, so knowledge
    // alone is enough to disclose the status.
    request = cUI_FieldRequest();
    request.inputRef = freeAgent->GetRef();
    ASSERT_EQ(registry.GetCallback(1, 692)(request), 1);
    EXPECT_STREQ(request.text, freeAgent->GetSquadStatusText());
}

TEST_F(MarketFieldsTest, TheClubBrowserListsAChosenLeaguesClubs)
{
    RecordRef league;
    // A club's competition reference may be of another kind, so the search goes on to the first
    // club that is in a league.
    for (int32_t i = 1; i <= Core().clubs.GetHighestIndex() && !league.IsSet(); ++i)
        if (const cClub* club = Core().clubs.Get(i);
            club != nullptr && club->GetLeagueRef().IsOfKind(kKindLeague))
            league = club->GetLeagueRef();
    ASSERT_TRUE(league.IsSet());
    g_ClubBrowseChoice.competition = league;
    // The country is fixed and not derived from the league found above; the rows are checked
    // against the league alone.
    g_ClubBrowseChoice.country = RecordRef(34, kKindCountry);
    cUI_ListBinding holder;
    ASSERT_EQ(Call(33, 604, &holder), 1);
    ASSERT_GT(holder.GetCount(), 1);
    for (int32_t i = 0; i < holder.GetCount(); ++i)
        EXPECT_EQ(holder.GetRefItem(i).GetClub()->GetLeagueRef(), league);
    // Back to the default choice, with no competition set, to list clubs without a chosen league.
    g_ClubBrowseChoice = ClubBrowseChoice();
    Call(33, 604, &holder);
    EXPECT_GE(holder.GetCount(), 2) << "every played country's clubs";
}

} // namespace
