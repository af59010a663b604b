#pragma once
// What a post hands its message type's generator, and what the generator hands the text expander.

#include <cstdint>
#include <initializer_list>

#include "game/world/record_ref.h"

// One generator argument: a reference or a number. Generators check the kind before they read it, so an
// argument of the wrong kind is refused rather than misread.
struct MessageArg
{
    enum eKind : uint8_t
    {
        kNone,
        kRef,
        kNumber,
    };

    eKind kind = kNone;
    RecordRef ref;
    int32_t number = 0;

    MessageArg() = default;
    MessageArg(const RecordRef& r) : kind(kRef), ref(r) {}
    MessageArg(int32_t n) : kind(kNumber), number(n) {}

    friend bool operator==(const MessageArg& a, const RecordRef& r) { return a.kind == kRef && a.ref == r; }
    friend bool operator==(const MessageArg& a, int32_t n) { return a.kind == kNumber && a.number == n; }
};

// The arguments of one post, in the order the type's generator reads them.
class MessageArgs
{
public:
    static constexpr int32_t kMax = 6;

    MessageArgs() = default;
    MessageArgs(std::initializer_list<MessageArg> args)
    {
        int32_t i = 0;
        for (const MessageArg& arg : args)
            if (i < kMax) m_args[i++] = arg;
    }

    // Outside 0..kMax-1 a read answers an empty argument and a write goes nowhere.
    MessageArg& operator[](int32_t i) { return i >= 0 && i < kMax ? m_args[i] : m_spare; }
    const MessageArg& operator[](int32_t i) const { return i >= 0 && i < kMax ? m_args[i] : kEmpty; }

    // The position of the last argument given, plus one.
    int32_t Count() const
    {
        for (int32_t i = kMax; i > 0; --i)
            if (m_args[i - 1].kind != MessageArg::kNone) return i;
        return 0;
    }
    // False when the argument is not of that kind (or not given).
    bool Ref(int32_t i, RecordRef& out) const
    {
        const MessageArg& arg = (*this)[i];
        if (arg.kind != MessageArg::kRef) return false;
        out = arg.ref;
        return true;
    }
    bool Number(int32_t i, int32_t& out) const
    {
        const MessageArg& arg = (*this)[i];
        if (arg.kind != MessageArg::kNumber) return false;
        out = arg.number;
        return true;
    }

private:
    static inline const MessageArg kEmpty{};
    MessageArg m_args[kMax];
    MessageArg m_spare;
};

// The parameter block: cleared before every generator call (club4 and speaker excepted), filled by the
// generator, read by the relevance filter and the text expander.
struct MessageParams
{
    RecordRef person1; // the filter's player subject
    RecordRef person2;
    RecordRef person3;
    RecordRef club1; // the filter's club subject
    RecordRef club2;
    RecordRef club3;
    RecordRef club4; // kept from the previous message
    RecordRef stadium;
    RecordRef manager;
    RecordRef competition1;
    RecordRef competition2;
    RecordRef competition3;
    RecordRef country;
    RecordRef speaker; // kept from the previous message
    int32_t month = 0;
    int32_t ordinal = 0;
    int32_t date = 0; // game minutes
    int32_t number1 = 0;
    int32_t number2 = 0;
    int32_t number3 = 0;
    int32_t number4 = 0;
    int32_t number5 = 0;
    int32_t money = 0;
    int32_t wage = 0; // weekly
};

// Before every generator call: every field to zero but club4 and speaker, which keep the previous message's.
inline void ClearMessageParams(MessageParams& params)
{
    const RecordRef keptClub = params.club4, keptSpeaker = params.speaker;
    params = MessageParams();
    params.club4 = keptClub;
    params.speaker = keptSpeaker;
}
