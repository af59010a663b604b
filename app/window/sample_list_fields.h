// The sample list page's demonstration fields: the clubs of a sample country and, per club, its city, stadium
// and capacity, rating, level and crowd, read from the game core's tables (the club's name is the club
// fields' own, 4/698). The screens' own club fields replace them.
#pragma once

#include <cstdint>

// Container and field numbers the sample list page binds (field numbers are unique across containers) (data/ui/fields.txt, "sample list" block).
namespace sample_list
{
inline constexpr int32_t kCountry = 11;
inline constexpr int32_t kClub = 4;
enum : int32_t
{
    // Not 900: a field number has one description, and 900 is the facility centre's running cost (25/900).
    kCountryClubs = 898,
    kClubCity = 902,
    kStadiumCapacity = 903,
    kClubRating = 904,
    kClubLevel = 905,
    kStadiumName = 906,
    kClubCrowd = 907,
};
} // namespace sample_list

// Registers the fields in the UI root's registry: 1, 0 without one.
int32_t RegisterSampleListFields();
