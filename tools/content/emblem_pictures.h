// The sample world's emblems, drawn by the world compiler from what it knows of each club and country: a
// club's badge in its kit colours, a country's flag, and the badge shown where no club is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content
{
// A shield in the kit's first colour with a stripe of its second (or of the colour text takes over the first,
// when the kit has one colour). The colours are kit colour names; one the palette does not know draws grey.
std::vector<uint8_t> BuildClubBadgePng(const std::vector<std::string>& kit);

// Three bands whose colours and direction follow from the country's name, so each country keeps its flag.
std::vector<uint8_t> BuildCountryFlagPng(const std::string& name);

// The empty shield of "no club".
std::vector<uint8_t> BuildNoClubBadgePng();
} // namespace content
