#pragma once
// The message generator table: for each message type, the generator that decides whether a post of the type
// becomes a message, which template it shows and what the parameter block holds.

#include <cstdint>

#include "game/inbox/informer.h"

// The generator of a type; null for a type without one (and outside 0..2011).
MessageGenerator GetMessageGenerator(int32_t type);
// How many types have a generator.
int32_t CountMessageGenerators();
// Every template id a generator may choose, each once, ascending.
const std::vector<int32_t>& GetGeneratorTemplateIds();
// The types a second entry was written for (dropped; the first stands). Empty in a sound table.
const std::vector<int32_t>& GetGeneratorTypesRegisteredTwice();
