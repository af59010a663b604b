// The stored form of element events in page files: after an element's records, each event is a word (id in
// the low 16 bits, step count in the high 16, both signed) and its steps, each an 8-byte header (start, end,
// flags with the kind in bits 4-9) and the kind's fixed record. Header-only: the page compiler links no UI.
// The field table names every field of every kind, with the value a step takes when the source leaves it out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ui_event
{
inline constexpr size_t kStepHeaderSize = 8;
inline constexpr size_t kLongestStepRecord = 36;
inline constexpr int32_t kLastKind = 63;

inline constexpr int32_t KindOfFlags(uint32_t flags) { return static_cast<int32_t>(flags >> 4 & 63u); }

// The record's length for a kind with a step class; -1 for a kind without one (0, 21, 25, 31, 36-63), whose
// record length is unknown, so nothing after it can be read in step.
inline int32_t StepRecordSize(int32_t kind)
{
    static constexpr int8_t kSizes[36] = {-1, 28, 12, 28, 12, 0,  28, 12, 32, 20, 36, 4, 4,  4,  8, 8, 0, 12,
                                          12, 4,  4,  -1, 4,  16, 8,  -1, 8,  4,  0, 8, 12, -1, 8, 4, 0, 20};
    return kind >= 0 && kind < 36 ? kSizes[kind] : -1;
}

// How a field is stored: three f32, one f32, a byte, a signed or unsigned 16-bit number, bits of a u32, a
// colour (alpha, red, green, blue), four corner colours, an element reference (type << 24 | id) or a string
// id of the page's pool.
enum class eField : uint8_t
{
    kVector,
    kFloat,
    kByte,
    kShort,
    kWord16,
    kBits,
    kColour,
    kCorners,
    kElement,
    kString,
};

struct sStepField
{
    const char* name;
    uint8_t offset;
    eField type;
    const char* defaults; // the values as the page source would write them
    uint8_t shift = 0, bits = 32; // kBits only
};

struct sStepKind
{
    int32_t kind;
    const char* word; // the page source's name of the kind
    const sStepField* fields;
    size_t fieldCount;
};

namespace detail
{
inline constexpr sStepField kMoveTo[] = {{"from", 0, eField::kVector, "0 0 0"},
                                         {"to", 12, eField::kVector, "0 0 0"},
                                         {"ease-in", 24, eField::kByte, "0"},
                                         {"ease-out", 25, eField::kByte, "255"}};
inline constexpr sStepField kVectorZero[] = {{"to", 0, eField::kVector, "0 0 0"}};
inline constexpr sStepField kAddDelta[] = {{"offset", 12, eField::kVector, "0 0 0"},
                                           {"ease-in", 24, eField::kByte, "0"},
                                           {"ease-out", 25, eField::kByte, "255"}};
inline constexpr sStepField kSetScale[] = {{"to", 0, eField::kVector, "1 1 1"}};
inline constexpr sStepField kScaleTo[] = {{"from", 0, eField::kVector, "1 1 1"},
                                          {"to", 12, eField::kVector, "1 1 1"},
                                          {"factor", 24, eField::kFloat, "1"},
                                          {"ease-in", 28, eField::kByte, "0"},
                                          {"ease-out", 29, eField::kByte, "255"},
                                          {"keep", 30, eField::kByte, "0"}};
inline constexpr sStepField kSetColour[] = {
    {"corners", 0, eField::kCorners, "255 255 255 255 255 255 255 255 255 255 255 255 255 255 255 255"}};
inline constexpr sStepField kAnimateColour[] = {
    {"from", 0, eField::kCorners, "255 255 255 255 255 255 255 255 255 255 255 255 255 255 255 255"},
    {"to", 16, eField::kCorners, "0 255 255 255 0 255 255 255 0 255 255 255 0 255 255 255"},
    {"ease-in", 32, eField::kByte, "0"},
    {"ease-out", 33, eField::kByte, "255"}};
inline constexpr sStepField kTarget[] = {{"target", 0, eField::kElement, ""}};
inline constexpr sStepField kBitmap[] = {{"picture", 0, eField::kString, ""}};
inline constexpr sStepField kGoto[] = {{"frame", 0, eField::kShort, "0"}};
inline constexpr sStepField kTimeStop[] = {{"target", 0, eField::kElement, ""}, {"event", 4, eField::kShort, "0"}};
inline constexpr sStepField kSetChar[] = {{"speed", 0, eField::kFloat, "0.2"},
                                          {"text", 4, eField::kString, ""},
                                          {"font", 6, eField::kByte, "0"},
                                          {"align", 7, eField::kBits, "0", 0, 2},
                                          {"upper-case", 7, eField::kBits, "0", 2, 1},
                                          {"mode", 7, eField::kBits, "0", 3, 3}};
inline constexpr sStepField kSetTime[] = {{"target", 0, eField::kElement, ""},
                                          {"spare", 4, eField::kWord16, "65535"},
                                          {"time", 6, eField::kShort, "-1"},
                                          {"message", 8, eField::kBits, "0", 0, 10},
                                          {"now", 8, eField::kBits, "0", 10, 1},
                                          {"scope", 8, eField::kBits, "0", 11, 8}};
inline constexpr sStepField kSend[] = {{"target", 0, eField::kElement, ""},
                                       {"self", 4, eField::kWord16, "65535"},
                                       {"time", 6, eField::kShort, "0"},
                                       {"message", 8, eField::kBits, "0", 0, 10},
                                       {"scope", 8, eField::kBits, "0", 11, 8}};
inline constexpr sStepField kLayer[] = {{"layer", 0, eField::kByte, "5"}};
inline constexpr sStepField kExit[] = {{"output", 0, eField::kBits, "0"}};
inline constexpr sStepField kIndex[] = {{"by", 0, eField::kShort, "0"}, {"repeat", 2, eField::kShort, "0"}};
inline constexpr sStepField kSetChild[] = {{"target", 0, eField::kElement, ""},
                                           {"position", 4, eField::kVector, "0 0 0"}};
inline constexpr sStepField kActivate[] = {{"target", 0, eField::kElement, ""}, {"shown", 4, eField::kShort, "0"}};
inline constexpr sStepField kSetText[] = {{"target", 0, eField::kElement, ""},
                                          {"text", 4, eField::kString, ""},
                                          {"backspace", 6, eField::kBits, "0", 0, 1},
                                          {"clear", 6, eField::kBits, "0", 1, 1}};
inline constexpr sStepField kNavBack[] = {{"announce", 0, eField::kBits, "1", 0, 1}};
inline constexpr sStepField kSingle[] = {{"colour", 0, eField::kColour, "255 255 255 255"}};
inline constexpr sStepField kAnimateSingle[] = {{"from", 0, eField::kColour, "255 255 255 255"},
                                                {"to", 4, eField::kColour, "0 255 255 255"},
                                                {"ease-in", 8, eField::kByte, "0"},
                                                {"ease-out", 9, eField::kByte, "255"}};
inline constexpr sStepField kSound[] = {{"sample", 0, eField::kShort, "-1"},
                                        {"parameters", 2, eField::kColour, "255 255 127 127"},
                                        {"loop", 6, eField::kBits, "0", 0, 1}};
inline constexpr sStepField kStream[] = {{"name", 0, eField::kString, ""},
                                         {"volume", 2, eField::kByte, "255"},
                                         {"loop", 3, eField::kByte, "1"}};
inline constexpr sStepField kActivatePos[] = {{"target", 0, eField::kElement, ""},
                                              {"shown", 4, eField::kShort, "0"},
                                              {"position", 8, eField::kVector, "0 0 0"}};

template <size_t N> constexpr sStepKind Kind(int32_t kind, const char* word, const sStepField (&fields)[N])
{
    return {kind, word, fields, N};
}
constexpr sStepKind Bare(int32_t kind, const char* word) { return {kind, word, nullptr, 0}; }
} // namespace detail

inline constexpr sStepKind kStepKinds[] = {
    detail::Kind(1, "move-to", detail::kMoveTo),
    detail::Kind(2, "set-position", detail::kVectorZero),
    detail::Kind(3, "add-delta", detail::kAddDelta),
    detail::Kind(4, "set-rotation", detail::kVectorZero),
    detail::Bare(5, "nop"),
    detail::Kind(6, "rotate-to", detail::kMoveTo),
    detail::Kind(7, "set-scale", detail::kSetScale),
    detail::Kind(8, "scale-to", detail::kScaleTo),
    detail::Kind(9, "set-colour", detail::kSetColour),
    detail::Kind(10, "animate-colour", detail::kAnimateColour),
    detail::Kind(11, "set-parent", detail::kTarget),
    detail::Kind(12, "set-bitmap", detail::kBitmap),
    detail::Kind(13, "goto-time", detail::kGoto),
    detail::Kind(14, "time-stop", detail::kTimeStop),
    detail::Kind(15, "set-character", detail::kSetChar),
    detail::Bare(16, "pause"),
    detail::Kind(17, "set-time", detail::kSetTime),
    detail::Kind(18, "send-message", detail::kSend),
    detail::Kind(19, "set-layer", detail::kLayer),
    detail::Kind(20, "exit-menu", detail::kExit),
    detail::Kind(22, "data-index", detail::kIndex),
    detail::Kind(23, "set-child", detail::kSetChild),
    detail::Kind(24, "activate", detail::kActivate),
    detail::Kind(26, "set-text", detail::kSetText),
    detail::Kind(27, "navigate-back", detail::kNavBack),
    detail::Bare(28, "exit-exception"),
    detail::Kind(29, "set-single-colour", detail::kSingle),
    detail::Kind(30, "animate-single-colour", detail::kAnimateSingle),
    detail::Kind(32, "play-sound", detail::kSound),
    detail::Kind(33, "stream-sound", detail::kStream),
    detail::Bare(34, "stop-sounds"),
    detail::Kind(35, "activate-place", detail::kActivatePos),
};

// The kind of that source word, or null.
inline const sStepKind* FindStepKind(const char* word)
{
    for (const sStepKind& k : kStepKinds)
        if (std::strcmp(k.word, word) == 0) return &k;
    return nullptr;
}
inline const sStepKind* FindStepKind(int32_t kind)
{
    for (const sStepKind& k : kStepKinds)
        if (k.kind == kind) return &k;
    return nullptr;
}
} // namespace ui_event
