#pragma once

#include "game/world/record_ref.h"

// The conversation player. It plays no script yet (scripts come with the inbox); it keeps its owner's key.
class cConversation
{
public:
    void Reset() {}
    // The human manager a conversation belongs to.
    RecordRef GetOwnerKey() const { return m_Owner; }
    void SetOwnerKey(const RecordRef& owner) { m_Owner = owner; }

private:
    RecordRef m_Owner;
};
