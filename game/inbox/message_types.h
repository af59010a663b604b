#pragma once

#include <cstdint>

// The inbox's message types: every part of the game posts by these names, never by a bare number. Grouped by
// the part of the game that posts them.
enum eMessageType : int32_t
{
    // --- Clubs

    // --- People: players
    kMsgPlayerRetired = 53,
    kMsgPlayerSentOff = 77,
    kMsgPlayerSuspended = 78,
    kMsgPlayerUnsettled = 135,
    kMsgPlayerListedByClub = 137,
    kMsgPlayerContractRenewed = 202,
    kMsgPlayerListingAnnounced = 269,
    kMsgPlayerListedNoBids = 272,
    kMsgPlayerRetiring = 327,
    kMsgPlayerTalk = 333,
    kMsgPlayerListedUnhappy = 336,
    kMsgPlayerValue = 386,
    kMsgClubPlayerSuspended = 790,
    kMsgClubPlayerSentOff = 793,
    kMsgPlayerBoardNotice = 907,
    kMsgClubPlayerSeparateSuspended = 1357,
    kMsgClubPlayerSeparateSentOff = 1360,
    kMsgDisciplinePress = 1768,
    kMsgStaffAvailable = 1857,
    kMsgStaffRetiring = 2009,

    // --- People: staff and the human manager
    // The coach.
    kMsgCoachStaff = 404,
    kMsgCoachPhysioPoor = 1911,
    kMsgCoachPhysioPatience1 = 1914,
    kMsgCoachPhysioPatience2 = 1917,
    kMsgCoachPhysioPatience3 = 1920,
    kMsgCoachCentreTooSmall = 1944,
    kMsgCoachLevelChanged = 1962,
    // The physio.
    kMsgPhysioStaff = 356,
    kMsgPhysioCareerOver = 665,
    kMsgPhysioPlayerBack = 724,
    kMsgPhysioOutgrown = 851,
    kMsgPhysioBackAfterLongInjury = 872,
    kMsgPhysioBackFromIllness = 1816,
    kMsgPhysioDiagnosedLong = 1903,
    kMsgPhysioIdle = 1908,
    kMsgPhysioCentreTooSmall = 1956,
    kMsgPhysioLevelChanged = 1965,
    kMsgPhysioDiagnosedShort = 1971,
    // The scout.
    kMsgScoutStaff = 344,
    kMsgScoutPlayerKnown = 972,
    kMsgScoutUnreported = 1923,
    kMsgScoutWorldDoneWithPlayers = 1926,
    kMsgScoutCountryDoneWithPlayers = 1929,
    kMsgScoutCompetitionDoneWithPlayers = 1932,
    kMsgScoutClubDoneWithPlayers = 1935,
    kMsgScoutLevelChanged = 1968,
    kMsgScoutWorldDone = 1997,
    kMsgScoutCountryDone = 1998,
    kMsgScoutCompetitionDone = 1999,
    kMsgScoutClubDone = 2000,
    // The human manager's day.
    kMsgUserChairmanEmotion = 254,
    kMsgUserJobOffer = 257,
    kMsgUserPaidSackings = 659,
    kMsgUserWindowMonthLeft = 765,
    kMsgUserWindowWeekLeft = 768,
    kMsgUserWindowClosed = 771,
    kMsgUserWindowOpened = 774,
    kMsgUserContractsExpiring = 958,
    kMsgUserFinanceHigh = 1025,
    kMsgUserFinanceUp = 1028,
    kMsgUserFinanceDown3 = 1031,
    kMsgUserFinanceDown6 = 1034,
    kMsgUserFinanceDown9 = 1037,
    kMsgUserFinanceDown12 = 1040,
    // The human manager's requests and replies.
    kMsgUserGoneAway = 10,
    kMsgUserChairmanTalk = 40,
    kMsgUserStaffRequest = 321,
    kMsgUserScoutJob = 347,
    kMsgUserPhysioJob = 359,
    kMsgUserPressCharacter = 374,
    kMsgUserCoachJob = 407,
    kMsgUserCoachFriendlies = 413,
    kMsgUserLoanOffer = 420,
    kMsgUserTransferOffer = 450,
    kMsgUserChairmanMeeting919 = 919,
    kMsgUserChairmanMeeting922 = 922,
    kMsgUserVoteRefused = 1805,
    kMsgUserVoteNotNeeded = 1807,
    kMsgUserVoteGiven = 1809,
    kMsgUserPreContractOffer = 1830,
    // A sacked member of staff who was paid: the news of his kind, and the chairman's word on it.
    kMsgUserSackedCommercialManagerNews = 503,
    kMsgUserSackedCoachNews = 505,
    kMsgUserSackedPhysioNews = 507,
    kMsgUserSackedScoutNews = 1334,
    kMsgUserSackedScoutChairman = 625,
    kMsgUserSackedPhysioChairman = 631,
    kMsgUserSackedCoachChairman = 634,

    kMessageTypeCount = 2012,
};
