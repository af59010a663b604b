#pragma once

#include "game/world/record_ref.h"

// Not built yet: the conversation player. It plays no script; it keeps its owner's key.
class cConversation
{
public:
    void Reset() {}
    // The human manager a conversation belongs to.
    RecordRef GetOwnerKey() const { return m_Owner; }
    void SetOwnerKey(const RecordRef& owner) { m_Owner = owner; }

    // --- Staff and the human manager
    // The players become the answer selection, which the inbox marks as a selection of 12.
    void SetAnswerSelection(const RecordRef* /*players*/, int32_t /*count*/) {}

private:
    RecordRef m_Owner;
};
