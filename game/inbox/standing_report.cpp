/*
 * Prints a plain-text standings report on the current user's club, taking the scores and question
 * names from cStandings and changing no game state. PrintStandingsReport checks that there is a
 * user with a club, then passes the club's people one by one to PrintCharacter. That derives each
 * one's kind and writes its questions, with Readable tidying the names.
 */
#include "game/inbox/standing_report.h"

#include <cctype>
#include <string>
#include <string_view>
#include <utility>

#include "game/clubs/club.h"
#include "game/people/person.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/shown_text.h"

namespace
{
// The question names are the game's own texts, shown as they stand on its pages, slips of spelling and
// capitals included. The report mends them and puts them in sentence case, so that one question reads
// (and is found) one way.
std::string Readable(const char* name)
{
    // The space after "Happines" matters: without it the slip would also match inside the correct
    // "Happiness" and turn it into "Happinesss".
    static constexpr std::pair<std::string_view, std::string_view> kSlips[] = {
        {"Hapiness", "Happiness"}, {"Happines ", "Happiness "}, {"Trainign", "Training"}};
    std::string text = name;
    // The slips are matched with their capitals, so this has to run before the lowering below.
    // Only the first hit of each slip is replaced.
    for (const auto& [slip, word] : kSlips)
        if (const size_t at = text.find(slip); at != std::string::npos) text.replace(at, slip.size(), word);
    // Starts at 1 to keep the leading capital: "Hapiness with Contract Length" ends as "Happiness
    // with contract length".
    for (size_t i = 1; i < text.size(); ++i)
        text[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    return text;
}

void PrintCharacter(const cStandings& standings, const char* role, const RecordRef& ref, std::FILE* out)
{
    const int32_t kind = cStandings::GetCharacterKind(&ref);
    std::string name;
    // Where no person is found the name stays empty, and the line shows just the role and index.
    if (const cPerson* person = ref.LookupPerson()) name = Shown(person->FormatFullName());
    std::fprintf(out, "  %s %u%s%s [%s]:", role, static_cast<unsigned>(ref.index), name.empty() ? "" : " ",
                 name.c_str(), kind == cStandings::kNoKind ? "none" : cStandings::GetKindName(kind));
    const int32_t count = standings.GetQuestionCount(kind);
    for (int32_t q = 0; q < count; ++q)
    {
        const float score = standings.GetQuestionScore(ref, q);
        std::fprintf(out, "%s %s ", q == 0 ? "" : ",", Readable(standings.GetQuestionName(kind, q)).c_str());
        // A negative score is the -1 of EvaluateQuestion: no opinion applied.
        if (score < 0.0f)
            std::fputs("n/a", out);
        else
            std::fprintf(out, "%.2f", static_cast<double>(score));
    }
    std::fputs(count == 0 ? " no questions\n" : "\n", out);
}
} // namespace

void PrintStandingsReport(const cGameCore& game, std::FILE* out)
{
    const cClub* club = game.users.GetCurrentClub();
    if (!game.users.GetCurrentUser() || !club)
    {
        std::fputs(game.users.GetCurrentUser() ? "Standings: the manager has no club\n"
                                               : "Standings: no human manager\n",
                   out);
        return;
    }
    std::fprintf(out, "Standings at %s (club %u):\n", Shown(club->GetName()).c_str(),
                 static_cast<unsigned>(club->GetIndex()));
    const cStandings& standings = game.standings;
    const cClubPersonnel& personnel = club->Personnel();
    PrintCharacter(standings, "Chairman", ChairmanOf(club->GetRef()), out);
    PrintCharacter(standings, "Coach", personnel.GetCoachRef(), out);
    PrintCharacter(standings, "Physio", personnel.GetPhysioRef(), out);
    PrintCharacter(standings, "Scout", personnel.GetScoutRef(), out);
    const RecordRefList& squad = personnel.GetSquad();
    for (int32_t i = 0; i < squad.GetLength(); ++i)
        PrintCharacter(standings, "Player", squad.Get(i), out);
}
