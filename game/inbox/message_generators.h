#pragma once
// The message generator table: for each message type, the generator that decides whether a post of the type
// becomes a message, which template it shows and what the parameter block holds.

#include <cstdint>
#include <optional>
#include <vector>

#include "game/inbox/informer.h"

// The generator of a type; null for a type without one (and outside 0..2011).
MessageGenerator GetMessageGenerator(int32_t type);

// The generator entry of every message type 0..2011, empty for a type without one: filled once by
// cInformer::InstallGenerators and read by the informer's posts and live texts.
extern MessageGenerator MessageGeneratorTable[cInformer::kTemplateCount];
// The centre registrars: each stores the eight generator entries of its facility's messages and sets the
// answer hooks of the facility's upgrade message (866, 860 and 854).
void InstallStadiumProjectMessages(cInformer& informer);
void InstallTrainingCentreMessages(cInformer& informer);
void InstallMedicalCentreMessages(cInformer& informer);
// How many types have a generator.
int32_t CountMessageGenerators();
// Every template id a generator may choose, each once, ascending.
const std::vector<int32_t>& GetGeneratorTemplateIds();
// The types a second entry was written for (dropped; the first stands). Empty in a sound table.
const std::vector<int32_t>& GetGeneratorTypesRegisteredTwice();

// The fields of the parameter block, as bits: what a generator fills and what a text's tokens read.
enum eMessageField : uint32_t
{
    kFieldPerson1 = 1u << 0,
    kFieldPerson2 = 1u << 1,
    kFieldPerson3 = 1u << 2,
    kFieldClub1 = 1u << 3,
    kFieldClub2 = 1u << 4,
    kFieldClub3 = 1u << 5,
    kFieldClub4 = 1u << 6,
    kFieldStadium = 1u << 7,
    kFieldManager = 1u << 8,
    kFieldCompetition1 = 1u << 9,
    kFieldCompetition2 = 1u << 10,
    kFieldCompetition3 = 1u << 11,
    kFieldCountry = 1u << 12,
    kFieldSpeaker = 1u << 13,
    kFieldMonth = 1u << 14,
    kFieldOrdinal = 1u << 15,
    kFieldDate = 1u << 16,
    kFieldNumber1 = 1u << 17,
    kFieldNumber2 = 1u << 18,
    kFieldNumber3 = 1u << 19,
    kFieldNumber4 = 1u << 20,
    kFieldNumber5 = 1u << 21,
    kFieldMoney = 1u << 22,
    kFieldWage = 1u << 23,
};
// The template ids a type's generator may choose; empty for a type without one.
const std::vector<int32_t>& GetGeneratorTemplates(int32_t type);
// The fields a type's generator fills when it reads its arguments by the table's rules (a fixed choice fills
// none); nothing for a type without a generator or with logic of its own.
std::optional<uint32_t> GetArgumentRowFields(int32_t type);
