// The draw of a stage: the clubs pulled along its input links into this season's table, their entries, and
// the stage's fixtures.
#include <cstdio>
#include <string>

#include "game/clubs/club.h"
#include "game/clubs/club_finance.h"
#include "game/competitions/comp_calendar.h"
#include "game/competitions/comp_stage.h"
#include "game/competitions/comp_system.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/people/user_manager.h"
#include "game/world/game_core.h"

namespace
{
const std::string kArrows(82, '>');
constexpr int32_t kPrizeCategory = 28;
// Sums paid by OnClubDrawn for each club that enters.
constexpr int32_t kEuropeanLeagueFirstRound = 5000000;
constexpr int32_t kEuropeanLeagueLaterRound = 1000000;
constexpr int32_t kEuropeanCupEntry = 250000;
constexpr int32_t kCupEntry = 100000;

// Gives an empty text for a reference without a club record, so the log lines always have a string
// to print.
const char* ClubName(const RecordRef& club)
{
    const cClub* record = club.IsOfKind(kKindClub) ? club.GetClub() : nullptr;
    return record ? record->GetName() : "";
}

bool IsLeagueRound(uint32_t roundType)
{
    return roundType >= 1 && roundType <= 4;
}
} // namespace

int32_t cCompStage::Draw(const cCompDay& day)
{
    return DrawClubs(day);
}

// Answers 1 for an inactive stage or a finished draw, and 0 when a link names an unknown question
// or an active source has no row at a wanted position. A 0 leaves at once: clubs drawn so far stay
// in the table with their entries and money, and no fixtures are made.
int32_t cCompStage::DrawClubs(const cCompDay& /*day*/)
{
    if (!IsActive()) return 1;
    char line[512];
    const int index = static_cast<int>(GetId().index);
    const uint32_t roundType = GetRoundType();
    const char* roundName = GetRoundTypeName(roundType);
    Log(("\n\n" + kArrows + "\n").c_str());
    std::snprintf(line, sizeof line, ">>>> DRAWING COMPETITION %s-%s [%d]\n", GetDisplayName(), roundName, index);
    Log(line);
    Log(">>>> ---------------------------------------------------------------------------\n");

    const std::vector<CompLink>& links = GetLinks();
    // Clubs are pulled in only once the stage has ended, has no table from last year or is a
    // final; otherwise last year's clubs are used again below.
    const bool drawing = !links.empty() && (HasEnded() || LastYear().GetRowCount() == 0 || roundType == kRoundFinal);
    if (drawing)
    {
        ThisYear().Attach(*this);
        // Old fixtures go before new ones are made; a pool round is spared because it creates none
        // further down.
        if (roundType != kRoundPool) RemoveFixtures();
        const cPnPComp* definition = GetPnPComp();
        // Decides which season's table a league source gives. A domestic cup round takes its clubs
        // from the league's current table, while a league, a pool or a European competition takes
        // them from last year's. Sources that are not league rounds give last year's table in
        // every case.
        const bool thisYearOfLeagues =
            !IsLeagueRound(roundType) && roundType != kRoundPool && (!definition || !definition->IsEuropean());
        const cCompQuestionTable* questions = g_GameCore ? &g_GameCore->compSystem.GetQuestions() : nullptr;
        int32_t free = 0;
        // The first pass takes the ordinary links and the second the fill-only ones, which may use
        // only the places left over. With 32 teams wanted and 30 rows after the first pass, free
        // is 2.
        for (int pass = 0; pass < 2; ++pass)
        {
            if (pass == 1) free = static_cast<int32_t>(GetTeamAmount()) - ThisYear().GetRowCount();
            for (const CompLink& link : links)
            {
                if ((link.command == CompLink::kCommandFillOnly) != (pass == 1)) continue;
                CompQuestionFn question = nullptr;
                if (link.question != 0)
                {
                    question = questions ? questions->Get(link.question) : nullptr;
                    if (!question) return 0;
                }
                cCompStage* source = g_GameCore ? g_GameCore->compSystem.GetStageNode(link.node) : nullptr;
                // A link to a stage that does not exist is passed over and is no error.
                if (!source) continue;
                const bool thisYear = thisYearOfLeagues && IsLeagueRound(source->GetRoundType());
                const cCompTable& table = thisYear ? source->ThisYear() : source->LastYear();
                const char* which = thisYear ? "THIS YEARS TABLE" : "LAST YEARS TABLE";
                const char* sourceRound = GetRoundTypeName(source->GetRoundType());
                const int sourceIndex = static_cast<int>(source->GetId().index);
                const int tPos = static_cast<int>(link.tPos), tTo = static_cast<int>(link.tTo);
                // Both ends are included, so 3 to 5 tries three rows.
                for (int32_t p = static_cast<int32_t>(link.tPos); p <= static_cast<int32_t>(link.tTo); ++p)
                {
                    if (pass == 1 && free <= 0) break;
                    const cCompTableRow* row = table.GetRow(p);
                    if (!row)
                    {
                        // An inactive source may lack rows; for an active one a missing row ends
                        // the whole draw.
                        if (!source->IsActive()) continue;
                        std::snprintf(line, sizeof line,
                                      ">>>> ERROR entry cant be found --> Comp [%s[%d]] --> From Comp [%s[%d]][%s] "
                                      "-- Table Pos's [%d] To [%d] - Pos [%d]\n",
                                      roundName, index, sourceRound, sourceIndex, which, tPos, tTo, p);
                        Log(line);
                        return 0;
                    }
                    const RecordRef club = row->GetClubRef();
                    const int q = static_cast<int>(link.question);
                    // An answer of 0 turns the club away without trying another in its stead, so
                    // the place stays open for the fill-only pass.
                    if (question && question(this, source, row, p) == 0)
                    {
                        if (club.IsOfKind(kKindClub) && club.GetClub())
                            std::snprintf(line, sizeof line,
                                          "++++++++ NOT DRAWING entry [%s[%d]] Failed Question [%d] --> Comp [%s[%d]] "
                                          "--> From Comp [%s[%d]][%s] -- Table Pos's [%d] To [%d] - Pos [%d]\n",
                                          ClubName(club), static_cast<int>(club.index), q, roundName, index,
                                          sourceRound, sourceIndex, which, tPos, tTo, p);
                        else
                            std::snprintf(line, sizeof line,
                                          "++++++++ NOT DRAWING entry [NON PLUGGED IN CLUB[%d]] Failed Question [%d] "
                                          "--> Comp [%s[%d]] --> From Comp [%s[%d]][%s] -- Table Pos's [%d] To [%d] "
                                          "- Pos [%d]\n",
                                          static_cast<int>(row->club), q, roundName, index, sourceRound,
                                          sourceIndex, which, tPos, tTo, p);
                        Log(line);
                        continue;
                    }
                    // Fill-only links may name clubs that are already in, for example through an
                    // ordinary link; these do not use up a free place.
                    if (pass == 1 && ThisYear().ContainsClub(club))
                    {
                        std::snprintf(line, sizeof line,
                                      "++++++++ [ONLY IF DRAW] - NOT DRAWING ALREADY IN DESTINATION [%d] Failed "
                                      "Question [%d] --> Comp [%s[%d]] --> From Comp [%s[%d]] -- Table Pos's [%d] "
                                      "To [%d] - Pos [%d]\n",
                                      static_cast<int>(row->club), q, roundName, index, sourceRound, sourceIndex,
                                      tPos, tTo, p);
                        Log(line);
                        continue;
                    }
                    // A club the table refuses (there already, or no room) enters nothing.
                    if (!ThisYear().AddClub(club)) continue;
                    if (pass == 1) --free;
                    // Called only after the table has taken the club, so a refused duplicate gets
                    // no second entry or prize.
                    OnClubDrawn(club);
                    std::snprintf(line, sizeof line,
                                  ">>>> DRAW Club [%s] --> From Comp [%s[%d]][%s] -- Table Pos's [%d] To [%d] - Pos "
                                  "[%d]\n",
                                  ClubName(club), sourceRound, sourceIndex, which, tPos, tTo, p);
                    Log(line);
                }
            }
        }
    }

    // Also taken when the links gave no club at all. OnClubDrawn is not called for these clubs, so
    // this path sets no entries and pays no prize here.
    if (!drawing || ThisYear().GetRowCount() == 0)
    {
        ThisYear().CopyFrom(LastYear());
        // Set after the copy, so that the table ends up belonging to this stage.
        ThisYear().SetStage(this);
        ThisYear().ShuffleForDraw();
    }
    const int32_t rows = ThisYear().GetRowCount();
    // A wrong number of clubs is only logged; the draw goes on with the rows it has.
    if (rows != static_cast<int32_t>(GetTeamAmount()))
    {
        std::snprintf(line, sizeof line,
                      ">>>> DRAW ERROR: Not enough team after draw with a plugged in comp - Comp [%s[%d]]", roundName,
                      index);
        Log(line);
    }
    ThisYear().ClearGroups();

    if (roundType != kRoundPool)
    {
        const int32_t made = CreateFixtures();
        if (g_GameCore) g_GameCore->compSystem.GetFixSystem().ReportFixtures(GetId());
        if (cPnPComp* definition = GetPnPComp())
        {
            // The season's start moves to the first fixture's kick-off only if fixtures were made;
            // its end is passed back unchanged.
            if (made != 0)
                if (const cFixture* first =
                        g_GameCore ? g_GameCore->compSystem.GetFixSystem().FindFirstCompFixture(GetCompRef(), false)
                                   : nullptr)
                    definition->SetSeasonDates(first->GetKickOffMinutes(), definition->GetSeasonEnd());
            definition->SetRoundType(roundType);
        }
    }
    std::snprintf(line, sizeof line, ">> Draw %d Club - Should Be %d\n", static_cast<int>(rows),
                  static_cast<int>(GetTeamAmount()));
    Log(line);
    Log((kArrows + "\n\n").c_str());
    // Comes last, when this stage's fixtures have been made; the early returns above skip it.
    if (cUserManager* user = g_GameCore ? g_GameCore->users.GetCurrentUser() : nullptr) user->OfferCoachFriendlies();
    return 1;
}

// Records the club's place in the competition, tells the competition if the club is the current
// user's, and then pays the entry money. A reference without a club record has no effect.
void cCompStage::OnClubDrawn(const RecordRef& clubRef)
{
    cClub* club = clubRef.IsOfKind(kKindClub) ? clubRef.GetClub() : nullptr;
    if (!club) return;
    cPnPComp* definition = GetPnPComp();
    const uint32_t roundType = GetRoundType();
    const uint8_t stageNumber = static_cast<uint8_t>(roundType);
    if (definition && roundType != kRoundPool)
    {
        // Cups go into a numbered entry of the club: 1 for the domestic cup, 2 for the league cup,
        // 3 for a European competition. The order of the tests decides if a definition answers yes
        // to more than one.
        if (!definition->HasLeagueFlag())
        {
            if (definition->IsDomesticCup())
                club->SetEntry(1, definition->GetNumber(), stageNumber);
            else if (definition->IsLeagueCup())
                club->SetEntry(2, definition->GetNumber(), stageNumber);
            else if (definition->IsEuropean())
                club->SetEntry(3, definition->GetNumber(), stageNumber);
        }
        else
        {
            // Being drawn into a league is what changes the club's league and tier, so a promoted
            // or relegated club takes its new division here.
            club->SetLeagueRef(definition->GetRef());
            club->SetTier(definition->GetDivision());
            club->ClearLeagueHistory();
        }
    }
    if (definition && g_GameCore && g_GameCore->users.GetCurrentClubRef() == clubRef) definition->OnDraw(*this);
    // A stage with no play amount pays nothing, and the entry set further down is skipped as well.
    if (!definition || GetPlayAmount() == 0) return;
    int32_t amount = 0;
    const uint16_t number = definition->GetNumber();
    if (number == cPnPComp::kEuropeanLeague)
        amount = roundType == kRoundLeague ? kEuropeanLeagueFirstRound : kEuropeanLeagueLaterRound;
    else if (number == cPnPComp::kEuropeanCup)
        amount = kEuropeanCupEntry;
    else if (GetCompRef().kind == kKindCup)
        amount = kCupEntry;
    // Repeated here because the block above leaves out pool rounds, so a pool with a play amount
    // still gets its European entry.
    if (number == cPnPComp::kEuropeanLeague || number == cPnPComp::kEuropeanCup)
        club->SetEntry(3, number, stageNumber);
    if (amount == 0) return;
    // The human's club is paid through a transaction with a payer and a category; other clubs only
    // have their balance raised.
    if (club->IsHumanManaged())
        ClubTransaction(clubRef, RecordRef(1, kKindLeague), amount, kPrizeCategory);
    else
        club->SetBankBalance(club->GetBankBalance() + amount);
}
