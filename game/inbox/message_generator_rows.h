#pragma once
// Generators with their own logic, listed beside the argument rows of the generator table.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "game/inbox/informer.h"

class cClub;
class cPlayer;

struct OwnGenerator
{
    int32_t type;
    MessageGenerator run;
    std::vector<int32_t> templates; // every id it may choose
};

// The generators of the transfer and loan markets and the players' contracts.
void AddTransferGenerators(std::vector<OwnGenerator>& out);
// The loan market's own generators: a spell begun, talks ended, a deal waiting for the human manager.
void AddLoanGenerators(std::vector<OwnGenerator>& out);
// The generators of one player and his club: injuries, bans, talks and fixture reports.
void AddPlayerGenerators(std::vector<OwnGenerator>& out);
// The generators of competitions and tables.
void AddCompetitionGenerators(std::vector<OwnGenerator>& out);
// The generators of the user's club's money and staff, clubs' seasons and managers.
void AddClubGenerators(std::vector<OwnGenerator>& out);

namespace generators
{
// The draw of a generator (the game's saved sequence).
uint32_t Draw();
// The id at the draw modulo the list's length goes into the slot; 0 (post with it). A single fixed template
// is chosen with the draw 0: it takes no draw.
int32_t Choose(GeneratorCall& call, const std::vector<int32_t>& ids, uint32_t draw);
int32_t Choose(GeneratorCall& call, std::initializer_list<int32_t> ids, uint32_t draw);
// T, T+1 .. T+count-1.
std::vector<int32_t> Run(int32_t first, int32_t count);
// The club a reference names, when it is a club reference whose record exists.
cClub* ClubOf(const RecordRef& ref);
cPlayer* PlayerOf(const RecordRef& ref);
// A player argument: a reference, or a transfer offer's key standing for the offer's player (posters hand
// an offer over whole where the generator reads only its player). False when it is neither.
bool PlayerArg(const GeneratorCall& call, int32_t i, RecordRef& out);
} // namespace generators
