// Database record files (.BIN): a 16-byte header whose only meaningful field is the s32 record count at
// offset 8 (the other header bytes are written as 0), then fixed-size little-endian records back to back.
//
// The record builders below pack one record each. A field that does not fit its bits is a fault of the data
// and throws std::out_of_range naming the field, so a source value is never silently cut.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace content
{
// The whole file for records of one size; throws std::invalid_argument when a record has another size.
std::vector<uint8_t> BuildRecordFile(uint32_t recordSize, const std::vector<std::vector<uint8_t>>& records);

// "COUNTRIES.BIN", 20 bytes.
struct CountryRecord
{
    static constexpr uint32_t kSize = 20;

    uint32_t id = 0;     // 8 bits
    uint32_t valueA = 0; // 5 bits
    uint32_t valueB = 0; // 7 bits
    uint32_t valueC = 0; // 16 bits
    uint16_t englishName = 0;
    uint16_t frenchName = 0;
    uint16_t germanName = 0;
    uint16_t italianName = 0;
    uint16_t russianName = 0;
    uint16_t shortName = 0;

    std::vector<uint8_t> Pack() const;
};

// "CITIES.BIN", 8 bytes.
struct CityRecord
{
    static constexpr uint32_t kSize = 8;

    uint32_t id = 0;     // 10 bits
    uint32_t valueD = 0; // 24 bits
    uint32_t valueE = 0; // 8 bits
    uint16_t name = 0;

    std::vector<uint8_t> Pack() const;
};

// "STADIUMS.BIN", 12 bytes.
struct StadiumRecord
{
    static constexpr uint32_t kSize = 12;

    uint32_t id = 0;         // 10 bits
    uint32_t city = 0;       // 10 bits, 0 = none
    uint32_t capacity = 0;   // 17 bits
    uint32_t name = 0;       // 16 bits
    uint32_t owningClub = 0; // 16 bits, 0 = none

    std::vector<uint8_t> Pack() const;
};

// "CLUBS.BIN", 84 bytes.
struct ClubRecord
{
    static constexpr uint32_t kSize = 84;
    static constexpr int kKitCodeCount = 16;

    uint32_t id = 0;              // 11 bits
    uint32_t managerIndex = 0;    // 12 bits, 0 = none
    uint32_t facilityGrade = 0;   // 3 bits
    uint32_t bankBalance = 0;     // 26 bits
    uint32_t status = 1;          // 5 bits
    uint32_t crowdValue = 0;      // 18 bits
    uint32_t baseAttendance = 0;  // 17 bits
    uint32_t attendanceValue = 1; // 5 bits
    // Data-text ids of the colour names, by kit code 0 .. 15.
    std::array<uint16_t, kKitCodeCount> kitColourNames = {};
    uint16_t entry3Id = 0;
    uint16_t groundName = 0;
    uint16_t kitTexture = 0;
    uint16_t clubName = 0;
    uint32_t fileValue = 0;      // 16 bits
    uint32_t schemeName = 0;     // 16 bits
    uint32_t city = 0;           // 10 bits
    uint32_t badgeCellPlus1 = 0; // 6 bits, 0 = cell 0
    uint32_t stadium = 0;        // 10 bits
    uint32_t country = 0;        // 7 bits
    uint32_t league = 0;         // 6 bits, competition id

    std::vector<uint8_t> Pack() const;
};
} // namespace content
