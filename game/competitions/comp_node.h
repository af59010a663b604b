// A node of the competition graph: a stage (kind 63) or a question node (kind 64).
#pragma once

#include <cstdint>

#include "engine/core/date_time.h"
#include "game/world/record_ref.h"

// Not built yet: a node's links to the other nodes, its reading from the competition object file and the
// draw that pulls clubs along the links; a node has only its reference.
class cCompNode
{
public:
    cCompNode() = default;
    virtual ~cCompNode() = default;
    cCompNode(const cCompNode&) = delete;
    cCompNode& operator=(const cCompNode&) = delete;

    virtual void Reset() { m_Id = {}; }
    virtual int32_t DailyUpdate(const cDateTime& /*date*/) { return 0; }
    RecordRef GetId() const { return m_Id; }
    void SetId(const RecordRef& id) { m_Id = id; }
    // A question node is always active; the stages say for themselves.
    virtual bool IsActive() const { return true; }
    virtual uint32_t GetChecksum() const { return 0; }

private:
    RecordRef m_Id;
};
