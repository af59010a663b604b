#pragma once

// The conversation player. It plays no script yet (scripts come with the inbox).
class cConversation
{
public:
    void Reset() {}
};
