// What a player's squad status, contract answers and daily life ask of the game around him beyond the player
// world (which posts his messages and closes his transfer offers): the calendar, the inbox queries, the clubs
// and the clubs table, the transfer and loan markets, the contract list and the scoring of contract offers,
// the emotions, the competition definitions and the managers table. The game core installs its answers; until
// then each query names nothing and each request changes nothing, except the few answers the records
// themselves can give (squad counts, the offers' own scoring).
#pragma once

#include <cstdint>

#include "engine/core/date_time.h"
#include "game/people/player_world.h"
#include "game/world/record_ref.h"

class cClub;
class cContractOffer;

class cPlayerLifeWorld
{
public:
    virtual ~cPlayerLifeWorld() = default;

    // Calendar: today's date (from the person world's clock) and whether this step began a new month.
    virtual cDateTime GetDate() const;
    virtual bool IsNewMonthStep() const { return false; }

    // Inbox queries (messages are posted through the player world).
    virtual bool HasMessageOfType(int32_t /*type*/) const { return false; }
    virtual bool HasMessageFromTemplate(int32_t /*templateId*/) const { return false; }
    virtual bool HasMessageOfTypeAbout(int32_t /*type*/, const RecordRef& /*about*/) const { return false; }

    // Clubs. The counts walk the club's squad through the person world.
    virtual int32_t CountSquadWithStatus(const cClub& club, uint32_t mask) const;
    // Squad players neither injured nor suspended.
    virtual int32_t CountAvailablePlayers(const cClub& club) const;
    // The club's date of its last squad-status notice (minutes).
    virtual uint32_t GetSquadNoticeDate(const cClub& /*club*/) const { return 0; }
    // 1 closed, 3 open, 4..6 closing; a club without a league answers 3.
    virtual int32_t GetTransferWindowStatus(const cClub& /*club*/, int32_t /*flag*/) const { return 3; }
    // The clubs table's listing callback: every club is asked whether it bids for the listed player.
    virtual void AskClubsToBid(const RecordRef& /*player*/) {}
    // The clubs table's callback of a player put on the list by his club: the offers for him flagged 0x20
    // beyond the first six are reset; answers how many such offers there were.
    virtual int32_t InviteListingBids(const RecordRef& /*player*/) { return 0; }
    virtual void BookTransaction(const RecordRef& /*from*/, const RecordRef& /*to*/, int32_t /*amount*/,
                                 int32_t /*category*/)
    {
    }

    // Transfer and loan markets.
    // The state of the first transfer offer for the player, -1 when there is none.
    virtual int32_t GetFirstOfferState(const RecordRef& /*player*/) const { return -1; }
    // Another offer for the offer's player stands in a state above 5.
    virtual bool HasOtherOfferAboveState5(const cContractOffer& /*offer*/) const { return false; }
    // A transfer offer is closed: state 3, timer 0.
    virtual void CloseOffer(cContractOffer& /*offer*/) {}
    // The transfer terms of a transfer offer (none for plain personal terms).
    virtual void SetOfferTransferTerms(cContractOffer& /*offer*/, uint32_t /*fee*/,
                                       int32_t /*upFrontPercent*/, int32_t /*instalments*/)
    {
    }
    virtual void RecordDeparture(const RecordRef& /*player*/, const RecordRef& /*fromClub*/) {}
    virtual void CancelLoansOfPlayer(const RecordRef& /*player*/) {}
    // A transfer offer of the club for the player goes to the market's user-action entry (1 add, 3 add as a
    // free transfer); the entry's answer.
    virtual int32_t SubmitUserTransferOffer(const RecordRef& /*player*/, const RecordRef& /*club*/,
                                            int32_t /*action*/)
    {
        return 0;
    }
    // A loan offer of the club for the player joins the loan list and the player the user's shortlist.
    virtual void AddUserLoanRequest(const RecordRef& /*player*/, const RecordRef& /*club*/) {}

    // Contracts.
    virtual bool FindPlayerContract(const RecordRef& /*player*/, PlayerContractInfo& /*out*/) const
    {
        return false;
    }
    virtual void RemovePlayerContract(const RecordRef& /*player*/, const RecordRef& /*club*/) {}

    // The scoring of contract offers; by default the offers' own.
    virtual int32_t ScoreOffer(cContractOffer& offer, const cContractOffer* other);
    virtual int32_t GetRequiredScore(cContractOffer& offer, int32_t asking);
    virtual int32_t GetTermScore(const cContractOffer& offer, OfferTerm term);
    virtual void MakeDefaultOffer(cContractOffer& offer);

    // The amount of the active emotion of that type about the subject, -1 when there is none.
    virtual int32_t GetEmotionAmount(int32_t /*type*/, const RecordRef& /*subject*/) const { return -1; }

    // The competition definition of a league reference.
    virtual bool GetLeagueDefinition(const RecordRef& /*league*/, LeagueDefinitionInfo& /*out*/) const
    {
        return false;
    }

    // The managers table makes a computer manager of a retiring player; his reference, or none.
    virtual RecordRef CreateManagerFromPlayer(const RecordRef& /*player*/) { return {}; }
};

// The installed world, or one that names nothing.
cPlayerLifeWorld& PlayerLifeWorld();
// Installs a world (null puts back the default); the caller keeps it alive while installed.
void SetPlayerLifeWorld(cPlayerLifeWorld* world);
