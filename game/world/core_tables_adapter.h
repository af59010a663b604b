#pragma once

#include <cstdint>

class cGameClock;
class cSaveStream;

// The game core's countries, cities, stadiums and clubs. Every call of the core to those four tables goes
// through here, so that the core is whole before the tables are part of the game. Until they are, each table
// is empty: its load finds nothing to read and succeeds, its daily stage visits nothing and its save chunk
// holds nothing.
class cCoreTablesAdapter
{
public:
    void ClearCountries() {}
    void ClearCities() {}
    void ClearStadiums() {}
    void ClearClubs() {}

    int32_t LoadCountries() { return 0; }
    int32_t LoadCities() { return 0; }
    int32_t LoadStadiums() { return 0; }
    int32_t InitClubs() { return 0; }
    // Every club's one-time preparation for a new game.
    void PrepareClubsForNewGame() {}

    // Daily stages 7, 8, 9 and 15 of the game step.
    int32_t StadiumsDaily(const cGameClock& /*clock*/, const int32_t* /*arg*/) { return 0; }
    int32_t CitiesDaily(const cGameClock& /*clock*/, const int32_t* /*arg*/) { return 0; }
    int32_t CountriesDaily(const cGameClock& /*clock*/, const int32_t* /*arg*/) { return 0; }
    int32_t ClubsDaily(const cGameClock& /*clock*/, const int32_t* /*arg*/) { return 0; }

    int32_t SaveStadiumsChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadStadiumsChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t SaveClubsChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadClubsChunk(cSaveStream& /*stream*/) { return 0; }
    uint32_t SumStadiums() const { return 0; }
    uint32_t SumClubs() const { return 0; }

    int32_t CountCountries() const { return 0; }
    int32_t CountCities() const { return 0; }
    int32_t CountStadiums() const { return 0; }
    int32_t CountClubs() const { return 0; }
};
