// The crowd of one match at a club's ground: home fans and away fans from both clubs' crowd figures, the
// capacity, the match kind, league positions, ratings, rivalry and the human manager's ticket prices.
#pragma once

#include <cstdint>

enum MatchCrowdKind : int32_t
{
    kCrowdLeague = 0,
    kCrowdCup = 1,      // and 2
    kCrowdEuropean = 3, // and 4
    kCrowdFriendly = 5,
};

struct MatchCrowdInputs
{
    int32_t kind = kCrowdLeague;
    bool ownStadium = true;
    int64_t capacity = 0;
    int64_t seasonTickets = 0;
    int64_t tierCrowd = 0; // this club's
    int64_t opponentTierCrowd = 0;
    int32_t priceLevel = 3; // the human manager's match price level; 3 for any other club
    int32_t discount = 0;   // his discount of the fixture's importance
    int32_t position = 100; // league position percent, 1 the leader
    int32_t opponentPosition = 100;
    int32_t tier = 0;
    int32_t opponentTier = 0;
    bool rivals = false;
    bool topLeague = false; // league id 22
    bool opponentTopLeague = false;
    int32_t rating = 0;
    int32_t opponentRating = 0;
    float stageFactor = 1.0f;
    bool featuredPlayer = false; // the human manager's featured player is set
    bool featuredIsBest = false;
    uint32_t draw1 = 0; // two successive random draws, for friendlies
    uint32_t draw2 = 0;
};

struct MatchCrowd
{
    int64_t home = 0;
    int64_t away = 0;
    int64_t allocation = 0; // room for away fans
    int64_t room = 0;       // room for home fans
    bool awayCut = false;   // the away fans filled their allocation
    bool homeCut = false;   // the home fans filled the ground
    int64_t Total() const { return home + away; }
};

// Every figure is signed and no room or crowd goes below 0: a missing or small ground gives no fans rather
// than a wrapped count. A kind outside 0..5 gives none.
MatchCrowd ComputeMatchCrowd(const MatchCrowdInputs& in);
