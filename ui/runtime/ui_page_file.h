// The page file ("mnb"): a string pool, a 92-byte header and the element entries. Each record is described
// once, by a transfer function over a reader or a writer, so the page compiler writes exactly what the page
// reads. Header-only: the page compiler links no UI.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ui_page
{
inline constexpr size_t kFrameSize = 8;
inline constexpr size_t kHeaderSize = 92;
inline constexpr size_t kRecordSize = 144;
inline constexpr int32_t kPageValues = 10;
inline constexpr float kDefaultValueA = 0.001f;
inline constexpr float kDefaultValueB = 10.0f;
inline constexpr int32_t kMaxType = 102;
// The UI shader's default state word: source alpha over inverse source alpha, alpha test and blending, clamped.
inline constexpr uint32_t kDefaultRenderState = 0x001C0605u;

enum : int32_t
{
    kTypeObject = 2,
    kTypeLight = 4,
    kTypeMenu = 5,
    kTypeTexture = 8,
    kTypeText = 12,
    kTypeBackground = 79,
    kTypeSpreadSheet = 85,
    kTypeSelectionBox = 86,
    kTypePoly = 89,
    kTypeTree = 90, // popups are made in code, never read from a page
    kTypeButton = 92,
};

// The extra record's size for each type the page builds, -1 for a type it does not.
inline int32_t ExtraRecordSize(int32_t type)
{
    switch (type)
    {
    case 2: return 20;
    case 4: return 16;
    case 5: return 8;
    case 8: return 20;
    case 12: return 60;
    case 79: return 8;
    case 85: return 44;
    case 86: return 40;
    case 87: return 24;
    case 88: return 56;
    case 89: return 0;
    case 91: return 100;
    case 92: return 28;
    case 93: return 28;
    case 94: return 20;
    case 95: return 48;
    case 98: return 32;
    case 99: return 20;
    case 102: return 52;
    default: return -1;
    }
}

// File handles keep the type in the top byte; in memory the id sits above the type byte.
inline constexpr uint32_t HandleFromFile(uint32_t word) { return word << 8 | word >> 24; }
inline constexpr uint32_t HandleToFile(uint32_t handle) { return handle >> 8 | handle << 24; }
inline constexpr uint32_t MakeHandle(uint32_t type, uint32_t id) { return id << 8 | (type & 0xFF); }
inline constexpr uint32_t HandleType(uint32_t handle) { return handle & 0xFF; }
inline constexpr uint32_t HandleId(uint32_t handle) { return handle >> 8; }
inline constexpr bool IsValidHandle(uint32_t handle)
{
    return HandleType(handle) >= 1 && HandleType(handle) <= kMaxType && handle > 255;
}

} // namespace ui_page

// Handle comparison for callers that hold two in-memory handles: same id and same type.
struct cUI_Handle
{
    static int32_t Equals(uint32_t a, uint32_t b)
    {
        return ui_page::HandleId(a) == ui_page::HandleId(b) && ui_page::HandleType(a) == ui_page::HandleType(b) ? 1
                                                                                                                : 0;
    }
};

namespace ui_page
{
// Little-endian fields at fixed offsets of a record the caller has already bounded.
class cRecordReader
{
public:
    explicit cRecordReader(const uint8_t* bytes) : m_bytes(bytes) {}
    void U32(size_t at, uint32_t& v) const
    {
        v = uint32_t{m_bytes[at]} | uint32_t{m_bytes[at + 1]} << 8 | uint32_t{m_bytes[at + 2]} << 16 |
            uint32_t{m_bytes[at + 3]} << 24;
    }
    void I32(size_t at, int32_t& v) const
    {
        uint32_t u;
        U32(at, u);
        v = static_cast<int32_t>(u);
    }
    void U16(size_t at, uint16_t& v) const
    {
        v = static_cast<uint16_t>(m_bytes[at] | m_bytes[at + 1] << 8);
    }
    void I16(size_t at, int16_t& v) const
    {
        uint16_t u;
        U16(at, u);
        v = static_cast<int16_t>(u);
    }
    void I8(size_t at, int8_t& v) const { v = static_cast<int8_t>(m_bytes[at]); }
    void U8(size_t at, uint8_t& v) const { v = m_bytes[at]; }
    void F32(size_t at, float& v) const
    {
        uint32_t u;
        U32(at, u);
        std::memcpy(&v, &u, 4);
    }

private:
    const uint8_t* m_bytes;
};

class cRecordWriter
{
public:
    explicit cRecordWriter(uint8_t* bytes) : m_bytes(bytes) {}
    void U32(size_t at, const uint32_t& v) const
    {
        for (int i = 0; i < 4; ++i)
            m_bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    void I32(size_t at, const int32_t& v) const { U32(at, static_cast<uint32_t>(v)); }
    void U16(size_t at, const uint16_t& v) const
    {
        m_bytes[at] = static_cast<uint8_t>(v);
        m_bytes[at + 1] = static_cast<uint8_t>(v >> 8);
    }
    void I16(size_t at, const int16_t& v) const { U16(at, static_cast<uint16_t>(v)); }
    void I8(size_t at, const int8_t& v) const { m_bytes[at] = static_cast<uint8_t>(v); }
    void U8(size_t at, const uint8_t& v) const { m_bytes[at] = v; }
    void F32(size_t at, const float& v) const
    {
        uint32_t u;
        std::memcpy(&u, &v, 4);
        U32(at, u);
    }

private:
    uint8_t* m_bytes;
};

// The data-link block of the common record (offsets 0-47).
struct sLinkRecord
{
    uint32_t binding = 0;
    uint32_t linkFlags = 0;
    uint16_t inputIndex = 0, inputKind = 0;
    uint32_t linked = 0, focus = 0, target = 0; // file handle words
    int32_t itemParameter = -1;
    int32_t acceptSlot = -1;
    int32_t refreshPeriod = 0;
    int32_t dataOffset = -1;
    int8_t readOverride = -1;
    int8_t publishOverride = -1;
    int32_t tableSelector = 0;
};

// The 144-byte common record every element entry starts with.
struct sElementRecord
{
    sLinkRecord link;
    uint32_t handle = 0; // file form: type << 24 | id
    uint32_t parent = 0; // file form; 0 none
    int32_t formatKind = 0;
    float position[3] = {0.0f, 0.0f, 0.0f};
    float scale[3] = {1.0f, 1.0f, 1.0f};
    float rotation[3] = {0.0f, 0.0f, 0.0f};
    uint16_t width = 0, height = 0;
    uint8_t colours[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    uint32_t renderState = kDefaultRenderState;
    int16_t tabOrder = -1;
    int16_t group = -1;
    uint16_t scriptId = 0;
    uint16_t nameId = 0;
    int16_t eventCount = 0;
    uint32_t nameHash = 0;
    uint32_t flags = 0; // record flag bits, below

    // Bits of the record's flag word.
    enum : uint32_t
    {
        kAlignShift = 0,
        kLayerShift = 4,
        kLayerMask = 31u << 4,
        kPointer = 1u << 9,
        kRelativePosition = 1u << 10,
        kRelativeRotation = 1u << 11,
        kRelativeScale = 1u << 12,
        kInheritColour = 1u << 13,
        kClipToAncestors = 1u << 14,
        kTypeBitsShift = 16,
        kFocusable = 1u << 20,
        kFocusWhenEmpty = 1u << 21,
        kColourFromData = 1u << 22,
        kRefreshWhenHidden = 1u << 23,
        kTypeBit2 = 1u << 24,
        kPassFocusRecord = 1u << 25,
        kClipsChildren = 1u << 26,
    };
};

template <class IO, class R> void TransferLinkRecord(const IO& io, R& r)
{
    io.U32(0, r.binding);
    io.U32(4, r.linkFlags);
    io.U16(8, r.inputIndex);
    io.U16(10, r.inputKind);
    io.U32(12, r.linked);
    io.U32(16, r.focus);
    io.U32(20, r.target);
    io.I32(24, r.itemParameter);
    io.I32(28, r.acceptSlot);
    io.I32(32, r.refreshPeriod);
    io.I32(36, r.dataOffset);
    io.I8(40, r.readOverride);
    io.I8(41, r.publishOverride);
    io.I32(44, r.tableSelector);
}

// R is sElementRecord or const sElementRecord (writing).
template <class IO, class R> void TransferElementRecord(const IO& io, R& r)
{
    TransferLinkRecord(io, r.link);
    io.U32(48, r.handle);
    io.U32(52, r.parent);
    io.I32(56, r.formatKind);
    for (size_t i = 0; i < 3; ++i)
    {
        io.F32(60 + 4 * i, r.position[i]);
        io.F32(72 + 4 * i, r.scale[i]);
        io.F32(84 + 4 * i, r.rotation[i]);
    }
    io.U16(96, r.width);
    io.U16(98, r.height);
    for (size_t i = 0; i < 16; ++i)
        io.U8(100 + i, r.colours[i]);
    io.U32(116, r.renderState);
    io.I16(120, r.tabOrder);
    io.I16(124, r.group);
    io.U16(128, r.scriptId);
    io.U16(130, r.nameId);
    io.I16(132, r.eventCount);
    io.U32(136, r.nameHash);
    io.U32(140, r.flags);
}

struct sMenuRecord
{
    int32_t question = 0;
    uint32_t menuFlags = 1u << 1; // bits 0-3
};
template <class IO, class R> void TransferMenuRecord(const IO& io, R& r)
{
    io.I32(0, r.question);
    io.U32(4, r.menuFlags);
}

struct sObjectRecord
{
    int32_t first = 0, second = 0;
    uint32_t mode = 0;   // bits 0-1: option flags 1-2
    uint32_t option = 0; // bit 0 option flag 3, bit 1 option flag 0, bit 2 option flag 4
};
template <class IO, class R> void TransferObjectRecord(const IO& io, R& r)
{
    io.I32(4, r.first);
    io.I32(8, r.second);
    io.U32(12, r.mode);
    io.U32(16, r.option);
}

struct sLightRecord
{
    int32_t lightType = 1;
    float range = 100.0f;
    float angle = 45.0f;
    uint8_t index = 0;
};
template <class IO, class R> void TransferLightRecord(const IO& io, R& r)
{
    io.I32(0, r.lightType);
    io.F32(4, r.range);
    io.F32(8, r.angle);
    io.U8(12, r.index);
}

// The 92-byte page header: the object count and the two tables of page values.
struct sPageHeader
{
    uint32_t objectCount = 0;
    float valuesA[kPageValues] = {kDefaultValueA, kDefaultValueA, kDefaultValueA, kDefaultValueA,
                                  kDefaultValueA, kDefaultValueA, kDefaultValueA, kDefaultValueA,
                                  kDefaultValueA, kDefaultValueA};
    float valuesB[kPageValues] = {kDefaultValueB, kDefaultValueB, kDefaultValueB, kDefaultValueB,
                                  kDefaultValueB, kDefaultValueB, kDefaultValueB, kDefaultValueB,
                                  kDefaultValueB, kDefaultValueB};
};
template <class IO, class R> void TransferPageHeader(const IO& io, R& r)
{
    io.U32(4, r.objectCount);
    for (size_t i = 0; i < kPageValues; ++i)
    {
        io.F32(8 + 4 * i, r.valuesA[i]);
        io.F32(48 + 4 * i, r.valuesB[i]);
    }
}

// Reads a page file in memory; every take checks the bytes left and a failed take leaves the cursor failed.
class cCursor
{
public:
    cCursor(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    // The next n bytes, or null (and failed) when fewer are left.
    const uint8_t* Take(size_t n)
    {
        if (m_failed || n > m_size - m_position)
        {
            m_failed = true;
            return nullptr;
        }
        const uint8_t* at = m_data + m_position;
        m_position += n;
        return at;
    }
    bool U32(uint32_t& v)
    {
        const uint8_t* at = Take(4);
        if (at != nullptr) cRecordReader(at).U32(0, v);
        return at != nullptr;
    }
    // Reads a fixed record through its transfer function.
    template <class R, void (*Transfer)(const cRecordReader&, R&)> bool Record(size_t size, R& out)
    {
        const uint8_t* at = Take(size);
        if (at != nullptr) Transfer(cRecordReader(at), out);
        return at != nullptr;
    }
    size_t GetPosition() const { return m_position; }
    size_t GetRemaining() const { return m_size - m_position; }
    bool Failed() const { return m_failed; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
    bool m_failed = false;
};

// The tools' name of a type code (the low byte of a handle); "Unknown" for codes without one.
inline const char* GetElementTypeName(int32_t type)
{
    switch (type)
    {
    case 2: return "Object";
    case 3: return "Camera";
    case 4: return "Light";
    case 5: return "Menu";
    case 8: return "Texture";
    case 12: return "Text";
    case 18: return "Ambient Light";
    case 19: return "Point Light";
    case 20: return "Sun Light";
    case 21: return "Spot Light";
    case 22: return "Specular Light";
    case 23: return "Event - [Move To]";
    case 24: return "Event - [Set Position]";
    case 25: return "Event - [Scale To]";
    case 26: return "Event - [Rotate To]";
    case 27: return "Event - [Set Rotation]";
    case 28: return "Event - [Animate Colour]";
    case 29: return "Event - [Set Colour]";
    case 30: return "Event - [Set Scale]";
    case 31: return "Event - [Set Parent Item]";
    case 32: return "Event - [Set The Bitmap]";
    case 33: return "Event - [Goto Time]";
    case 34: return "Event - [Stop Time / Pause]";
    case 35: return "Event - [Set the Text]";
    case 36: return "Event - [Logical No Operation - Do Nothing]";
    case 37: return "Event - [Logical Send Message]";
    case 38: return "Event - [Logical Set Time]";
    case 39: return "Event - [Add Delta Pos]";
    case 40: return "Event - [Add Delta Angle]";
    case 41: return "Event - [Set Render Layer]";
    case 44: return "FlowChart - [Box]";
    case 45: return "FlowChart - [If]";
    case 46: return "FlowChart - [Plug]";
    case 47: return "Mess - Immediate Children";
    case 48: return "Mess - All Children";
    case 49: return "Mess - Parent";
    case 50: return "Mess - All Parents";
    case 51: return "User";
    case 52: return "Event - [Exit Menu]";
    case 53: return "Event - [Set Focus]";
    case 54: return "Event - [Data Index]";
    case 55: return "Event - [Set Child Item]";
    case 58: return "Event - [Activate]";
    case 59: return "Grouping";
    case 61: return "Question";
    case 62: return "FlowChart - [Start]";
    case 63: return "Event - [Commit Data Store]";
    case 64: return "Event - [Set Character]";
    case 65: return "Event - [Navigate Backwards]";
    case 66: return "FlowChart - [Exception]";
    case 67: return "Event - [Exit Exception Menu]";
    case 69: return "Event - [Animate Single Colour]";
    case 70: return "Event - [Set Single Colour]";
    case 71: return "Event - [Register UI Component]";
    case 72: return "Character";
    case 73: return "Animation";
    case 75: return "Event - [Play Sound]";
    case 76: return "Event - [Stream Sound]";
    case 77: return "Event - [Stop All Sounds]";
    case 78: return "Sound";
    case 79: return "Background";
    case 84: return "PC Page";
    case 85: return "Spread Sheet";
    case 86: return "Selection Box";
    case 87: return "Tab List";
    case 88: return "Scaler";
    case 89: return "Poly";
    case 90: return "Tree Menu";
    case 91: return "TickBox";
    case 92: return "Button";
    case 93: return "Box";
    case 94: return "Scroll Bar";
    case 95: return "Line Graph";
    case 97: return "Tex Resource Page";
    case 98: return "Frequency Bonus";
    case 99: return "CV Spinner";
    case 102: return "Level";
    default: return "Unknown";
    }
}
} // namespace ui_page
