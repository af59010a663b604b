#pragma once

class cCountries;
class cCities;
class cStadiums;
class cClubs;
class cPlayers;
class cManagers;
class cUsers;
class cScouts;
class cCoaches;
class cPhysios;
class cCommercialManagers;

// The game world's tables as the record resolvers and the table queries find them. The game core installs its
// own tables here; until one does (and in tests) whoever owns the tables installs them.
struct cWorldTables
{
    cCountries* countries = nullptr;
    cCities* cities = nullptr;
    cStadiums* stadiums = nullptr;
    cClubs* clubs = nullptr;
    cPlayers* players = nullptr;
    cManagers* managers = nullptr;
    cUsers* users = nullptr;
    cScouts* scouts = nullptr;
    cCoaches* coaches = nullptr;
    cPhysios* physios = nullptr;
    cCommercialManagers* commercialManagers = nullptr;
};

// The installed tables; every pointer is null when none are installed.
const cWorldTables& GetWorldTables();
// Copies the pointers in; an empty set withdraws them. The owner keeps the tables alive while installed.
void SetWorldTables(const cWorldTables& tables);
