#pragma once

#include <cstdint>

#include "game/world/record_ref.h"

class cLoanOffer;
class cSaveStream;

// Not built yet: the loan market. No loan is offered, made or cancelled.
class cLoanList
{
public:
    void Clear() {}
    int32_t Init() { return 0; }
    int32_t DailyUpdate(const int32_t* /*arg*/) { return 0; }
    int32_t SaveChunk(cSaveStream& /*stream*/) { return 0; }
    int32_t LoadChunk(cSaveStream& /*stream*/) { return 0; }

    // The entry with the key; the entry for the player and his club. There is none.
    cLoanOffer* FindByKey(int32_t /*key*/) const { return nullptr; }
    cLoanOffer* FindByPlayerAndClub(const RecordRef& /*player*/, const RecordRef& /*club*/) const
    {
        return nullptr;
    }

    // --- Staff and the human manager
    // The club's loan entry for the player that is still open (a state other than 2): there is none.
    bool HasOpenEntry(const RecordRef& /*club*/, const RecordRef& /*player*/) const { return false; }
    // --- Clubs
    // The running loans (state 13) of a club, as lender (lentOut) or borrower, optionally only those whose
    // lending club plays in league 1. No loan runs.
    int32_t CountClubLoans(const RecordRef& /*club*/, bool /*lentOut*/, bool /*leagueOneLenders*/) const
    {
        return 0;
    }
    // A player who left a squad: his loan entries go. There are none.
    void DropPlayer(const RecordRef& /*player*/) {}
    // The yearly squad trim keeps a player with any loan entry: there is none.
    bool HasEntryFor(const RecordRef& /*player*/) const { return false; }
    // People: a computer club looks for a loan player of the position with an ability in the band; the
    // player's loans are cancelled; the human manager's club asks for the player on loan.
    void FindLoanTarget(const RecordRef& /*club*/, int32_t /*position*/, int32_t /*low*/, int32_t /*high*/) {}
    void CancelLoansOf(const RecordRef& /*player*/) {}
    void AddUserLoanRequest(const RecordRef& /*player*/, const RecordRef& /*club*/) {}
};
