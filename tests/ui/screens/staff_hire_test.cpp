// The club's hire list for the staff role it lacks, over a small game with a human manager: only people of
// that kind who hold no post are offered, and hiring one fills the role.
#include "ui/screens/front_end_fields.h"

#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/people/person.h"
#include "game/people/scout.h"
#include "game/people/scouts_table.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/record_ref_list.h"
#include "support/test_game.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"

#include <gtest/gtest.h>

namespace
{

// Drives the front end's field functions straight through a registry, with no page loaded: a test
// sets g_MissingStaffKind, makes a Call, then reads the answer, the holder or the club.
class StaffHireTest : public TestGameTest
{
protected:
    void SetUp() override
    {
        TestGameTest::SetUp();
        RegisterFields_FrontEnd(registry);
        ASSERT_EQ(game.JoinAsManager(1), 0);
    }
    void TearDown() override
    {
        // The kind is a global that outlives the fixture, so a test that stops at a failed ASSERT
        // would otherwise hand its kind to the next one.
        g_MissingStaffKind = 0;
        TestGameTest::TearDown();
    }
    // The request is rebuilt each time so that no flag or holder carries over from the call
    // before; the returned reference is to the member, which the next Call overwrites.
    cUI_FieldRequest& Call(int32_t field, const RecordRef& input, cUI_ListBinding* holder, bool activated = false)
    {
        request = cUI_FieldRequest();
        request.inputRef = input;
        request.holder = holder;
        if (activated) request.flags = cUI_FieldRequest::kActivated;
        answer = registry.GetCallback(19, field)(request);
        return request;
    }

    cUI_CallbackRegistry registry;
    cUI_FieldRequest request;
    int32_t answer = -1;
};

TEST_F(StaffHireTest, TheListOffersOnlyFreePeopleOfTheMissingKindAndHiringOneFillsTheRole)
{
    const RecordRef own = Core().users.GetCurrentClubRef();
    RecordRef freed;
    for (const cScout& scout : Core().scouts)
        if (scout.GetClubRef() != own)
        {
            freed = scout.GetRef();
            break;
        }
    ASSERT_TRUE(freed.IsSet());
    // The scout found may already be without a club, in which case there is no post to take him
    // from.
    if (cClub* club = freed.GetPerson()->GetClubRef().GetClub()) club->Personnel().RemovePerson(freed, 0);
    ASSERT_FALSE(freed.GetPerson()->GetClubRef().IsSet());

    g_MissingStaffKind = kKindScout;
    cUI_ListBinding holder;
    Call(1060, RecordRef(), &holder);
    EXPECT_EQ(answer, 1);
    const RecordRefList& offered = *holder.GetRefList();
    // Finding the freed scout also proves the list isn't empty, so the loop below checks at least
    // one entry.
    EXPECT_GE(offered.IndexOf(freed), 0);
    EXPECT_LE(offered.GetLength(), 15);
    for (int32_t i = 0; i < offered.GetLength(); ++i)
    {
        EXPECT_EQ(offered.Get(i).kind, kKindScout);
        EXPECT_FALSE(offered.Get(i).GetPerson()->GetClubRef().IsSet()) << "a post holder is never offered";
    }

    // An empty result still answers 1 and still leaves a list in the holder.
    g_MissingStaffKind = kKindCommercialManager;
    cUI_ListBinding none;
    Call(1060, RecordRef(), &none);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(none.GetRefList()->GetLength(), 0) << "a kind no one is hired as";

    // The kind is set back to scout before hiring, which takes the person as its input and needs
    // no holder.
    g_MissingStaffKind = kKindScout;
    Call(1061, freed, nullptr, true);
    EXPECT_EQ(own.GetClub()->Personnel().GetScoutRef(), freed);
    EXPECT_EQ(g_MissingStaffKind, 0);
}

} // namespace
