// A club's commercial manager: a member of staff with nothing of his own beyond the person, kept in the
// commercial managers table and saved in its "BUSMAN" chunk.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/people/person.h"
#include "game/world/game_time.h"

class cSaveStream;

class cCommercialManager : public cPerson
{
public:
    static constexpr size_t kRecordSize = 52;
    static constexpr uint32_t kCheckValue = 3456;

    cCommercialManager();
    ~cCommercialManager() override;

    int32_t IsStaff() const override { return 1; }

    // The club's staff jobs and the table's daily stage run it; there is no work, so it never stops them.
    int32_t DailyUpdate(const cGameDay& /*today*/, int32_t /*mode*/) { return 0; }

    // A new person at the same reference; the regeneration is seeded by the reference, so renewing one
    // index always gives the same person.
    void Renew();

    // The 52-byte "BUSMAN" record, followed by the skills record when the person has skills. 4 for a
    // missing or short record; otherwise the stream's answer.
    int32_t WriteRecord(cSaveStream& stream, uint8_t* record, size_t size = kRecordSize);
    // 4 for a missing or short record; 18 for a wrong check value, before anything changes; otherwise the
    // person's own answer.
    int32_t ReadRecord(cSaveStream& stream, const uint8_t* record, size_t size = kRecordSize);
};
