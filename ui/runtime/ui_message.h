// UI messages: an event id sent to the elements of a page that a scope word picks (one element, or a relation
// to a target element, the focused element, a group, or all), queued per page and delivered once a frame.
#pragma once

#include <cstdint>
#include <list>

class cUI_Base;
class cUI_Event;
class cUI_Scene;

// 1 when the low byte is 1..102 and the word is above 255 (an element handle's test).
int32_t IsUIMessageWord(uint32_t word);

class cUI_Message
{
public:
    enum : uint32_t
    {
        kDelivered = 1u << 0,
        kFinished = 1u << 1,
        kRewind = 1u << 2,
    };
    // The scope types of the scope word's low byte.
    enum : uint32_t
    {
        kScopeAll = 1,
        kScopeChildren = 47,
        kScopeDescendants = 48,
        kScopeParent = 49,
        kScopeAncestors = 50,
        kScopeFocused = 56,
        kScopeGroup = 59,
    };

    virtual ~cUI_Message() = default;
    virtual void CopyFrom(const cUI_Message& source, cUI_Message& destination) const;
    cUI_Message& Assign(const cUI_Message& other);
    // Every field but the id to its default.
    virtual int32_t Reset();

    int32_t IsScopeType() const;
    // Whether the element is in the message's scope, within the given page.
    int32_t Matches(const cUI_Base* element, const cUI_Scene* page) const;
    int32_t MatchesHandle(uint32_t handle, const cUI_Scene* page) const;

    int32_t id = 0;
    uint32_t scope = 0;
    uint32_t target = 0;
    int32_t deliveries = 0;
    uint32_t flags = 0;
    int32_t parameter2 = 0;
    int32_t parameter1 = 0;
    int32_t parameter3 = -1;
    uint32_t extra = 0;
};

// Starts the element's event for the message (the message's target its source, its parameters when the event
// takes them) and counts the delivery; nothing more happens to a locked event than the count.
void StartEventFor(cUI_Event& event, cUI_Message& message);

class cUI_MessageQueue
{
public:
    virtual ~cUI_MessageQueue() = default;

    // Arguments in the order id, target handle, scope word, extra word, flags, parameters 1, 2, 3.
    int32_t Post(int32_t id, uint32_t target, uint32_t scope, uint32_t extra, uint32_t flags, int32_t p1,
                 int32_t p2, int32_t p3);
    int32_t PostToElement(int32_t id, uint32_t target, uint32_t scope, uint32_t extra, uint32_t flags, int32_t p1,
                          int32_t p2, int32_t p3);
    int32_t Send(int32_t id, uint32_t target, uint32_t scope, uint32_t extra, uint32_t flags, int32_t p1,
                 int32_t p2, int32_t p3);
    // Before a delivery: the default Menu's idle event of the message's id goes back to its start.
    void ResetDefaultMenuEvent(const cUI_Message& message);
    int32_t Deliver(cUI_Message& message);
    int32_t ProcessAll();
    int32_t Cancel(int32_t id, uint32_t handle);
    virtual int32_t Clear();

    const std::list<cUI_Message>& GetPending() const { return m_pending; }
    cUI_Scene* page = nullptr;

private:
    std::list<cUI_Message> m_pending; // newest first
};
