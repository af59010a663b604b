#pragma once
// Message templates (one per message type, loaded from the language's message files) and the messages of
// the inbox.

#include <cstdint>
#include <string>

#include "game/world/record_ref.h"

class cMessage;

// An answer hook of a message type: runs when the user accepts or dismisses a message of the type.
using MessageHook = int32_t (*)(cMessage* message);

// Relevance filter bits of a template (filterFlags bits 0-8).
enum eMessageFilter : uint32_t
{
    kFilterAlwaysA = 1u << 0,
    kFilterShortlisted = 1u << 1,
    kFilterStar = 1u << 2,
    kFilterRatingMatch = 1u << 3,
    kFilterSameLeague = 1u << 4,
    kFilterSameCountry = 1u << 5,
    kFilterNextOpponent = 1u << 6,
    kFilterAlwaysB = 1u << 7,
    kFilterWithoutClub = 1u << 8,
    kFilterExtra = 1u << 9,
};

class cMessageTemplate
{
public:
    static constexpr uint32_t kDelayShift = 11;
    static constexpr uint32_t kClassShift = 16;
    static constexpr int32_t kParameterShift = 10;

    virtual ~cMessageTemplate() = default;
    int32_t Reset()
    {
        Clear();
        return 0;
    }
    void Clear()
    {
        headlineText = bodyText = nullptr;
        id = 0;
        conversation = false;
        acceptHook = dismissHook = nullptr;
    }

    int32_t GetDelayDays() const { return static_cast<int32_t>((flags >> kDelayShift) & 7u); }
    void SetDelayDays(int32_t days)
    {
        flags = (flags & ~(7u << kDelayShift)) | ((static_cast<uint32_t>(days) & 7u) << kDelayShift);
    }
    int32_t GetMessageClass() const { return static_cast<int32_t>((flags >> kClassShift) & 3u); }
    // Packs the nine 0/1 filter values into bits 0..8 in argument order; bits 9 and up stay.
    void SetFilterFlags(const int32_t (&values)[9])
    {
        filterFlags &= ~0x1FFu;
        for (uint32_t i = 0; i < 9; ++i)
            if (values[i]) filterFlags |= 1u << i;
    }

    uint16_t headlineTextId = 0;
    uint16_t bodyTextId = 0;
    uint32_t flags = 0; // bits 11-13 delay days, bits 16-17 message class
    int32_t id = 0;
    // Into the informer's text block; null for a text the files do not hold whole.
    const char* bodyText = nullptr;
    const char* headlineText = nullptr;
    uint32_t filterFlags = 0; // eMessageFilter bits 0-9, the parameter in bits 10-25
    // The message opens a conversation (bit 0 of the file record's first word); the hub's questions tell
    // a talk from a yes-or-no message by it.
    bool conversation = false;
    MessageHook acceptHook = nullptr;
    MessageHook dismissHook = nullptr;
};

// One message of the inbox. Its class (0..3, the template's) decides which of the class queries it answers.
class cMessage
{
public:
    virtual ~cMessage() = default;
    // Class query 1 (hub ticker), 2 (not ordinary) or 3 (deleted once opened); false for class 0.
    virtual bool AnswersClass(int32_t query) const
    {
        (void)query;
        return false;
    }
    bool IsDelivered() const { return delayDays == 0; }

    RecordRef about; // the from/about reference: decides the sender group
    uint8_t delayDays = 0;
    int32_t type = 0;
    std::string body;
    std::string headline;
    const cMessageTemplate* messageTemplate = nullptr; // the template whose texts it shows
    RecordRef subject;                                 // set by posters and hooks after posting
    // Answered at least once, for the headless runner, which answers each message once. A message that stays
    // after its answer may still be answered again; the mark is not saved.
    bool answered = false;
};

template <int32_t Class> class cMessageOfClass final : public cMessage
{
public:
    bool AnswersClass(int32_t query) const override { return Class != 0 && query == Class; }
};
using cMessageClass0 = cMessageOfClass<0>;
using cMessageClass1 = cMessageOfClass<1>;
using cMessageClass2 = cMessageOfClass<2>;
using cMessageClass3 = cMessageOfClass<3>;

// A new message object of the class 0..3 (0 for any other value).
cMessage* NewMessageOfClass(int32_t messageClass);
