#pragma once

#include <cstdint>

#include "game/world/record_ref.h"

class cSaveStream;

// The human manager's training, medical, business and stadium centres. The centres and their facilities come
// with the clubs' centres: until then there is nothing to set up, release or run.
class cClubCentres
{
public:
    void Reset() {}
    void Setup(const RecordRef& /*club*/) {}
    // Hands the centre levels back to the club record.
    void Release() {}
    int32_t DailyUpdate(uint32_t /*now*/) { return 0; }

    // --- Staff and the human manager
    // Not built yet: the training and medical centres. There is none: no level, and every course {n, 70} or
    // task {n, 69} has the factor 0.
    bool GetTrainingLevel(int32_t& /*level*/) const { return false; }
    float GetTrainingFactor(const RecordRef& /*course*/) const { return 0.0f; }
    bool GetMedicalLevel(int32_t& /*level*/) const { return false; }
    float GetMedicalFactor(const RecordRef& /*task*/) const { return 0.0f; }
    // The medical centre's rating (its first rating), 0 without a centre.
    float GetMedicalRating() const { return 0.0f; }
};

// The save pair of the human club's four centres. There are no centres yet (they come with the human
// manager's club), so the pair writes and reads nothing.
inline int32_t ClubCentres_SaveChunk(cSaveStream& /*stream*/, void* /*context*/)
{
    return 0;
}
inline int32_t ClubCentres_LoadChunk(cSaveStream& /*stream*/, void* /*context*/)
{
    return 0;
}
