// The step kinds of event timelines: transform and colour steps on the owner element, steps that change an
// element (parent, picture, text, layer, visibility, list position), and time, message, flow and sound steps.
#pragma once

#include "ui/runtime/ui_colour.h"
#include "ui/widgets/ui_event.h"

#include <string>

class cFR_Node;

inline constexpr int32_t kStepKindPlaySound = 32;

// Clone for every kind: a copy of the whole step without its owner timeline.
template <class D> class cUI_AniOf : public cUI_Ani
{
public:
    std::unique_ptr<cUI_Ani> Clone() const override
    {
        auto copy = std::make_unique<D>(static_cast<const D&>(*this));
        copy->timeline = nullptr;
        return copy;
    }
};

// A step that acts on another element through its handle, remapped and replaced with the element ids.
template <class D> class cUI_AniTargetOf : public cUI_AniOf<D>
{
public:
    void RemapHandles(const cUidAllocator& ids) override;
    void ReplaceHandle(uint32_t from, uint32_t to) override
    {
        if (target == from) target = to;
    }
    uint32_t target = 0; // element handle, or a scope code as its type
};

// Fields of step records.
inline void ReadStepVector(const ui_page::cRecordReader& r, size_t at, float (&out)[3])
{
    for (size_t i = 0; i < 3; ++i)
        r.F32(at + 4 * i, out[i]);
}
// A target reference (type << 24 | id) as an element handle.
inline void ReadStepTarget(const ui_page::cRecordReader& r, uint32_t& target)
{
    uint32_t word;
    r.U32(0, word);
    target = ui_page::HandleFromFile(word);
}
// A string of the page's pool, through the page of the step's owner element; empty for id 0 or no page.
std::string StepString(const cUI_Base* owner, uint16_t id);

// Distance covered at s frames into a step of D frames with ease-in e1 and ease-out e2 (255ths): accelerate,
// cruise, decelerate. The peak speed comes from speedTo, the end value is endTo.
float EaseValue(float from, float speedTo, float endTo, int32_t duration, uint8_t easeIn, uint8_t easeOut, float s);

// --- transform and colour ------------------------------------------------------------------------------------

// A vector carried from one value to another over the window: from, to, ease-in, ease-out.
template <class D> class cUI_AniVectorTo : public cUI_AniOf<D>
{
public:
    float from[3] = {}, to[3] = {};
    uint8_t easeIn = 0, easeOut = 255;

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override
    {
        ReadStepVector(r, 0, from);
        ReadStepVector(r, 12, to);
        r.U8(24, easeIn);
        r.U8(25, easeOut);
    }
    // The value at time t: from before the window, to after it, eased within.
    void ValueAt(float t, float (&out)[3]) const;
};

class cUI_Ani_Move : public cUI_AniVectorTo<cUI_Ani_Move>
{
public:
    int32_t Execute(float time, float dt) override;
};

class cUI_Ani_Set_Pos : public cUI_AniOf<cUI_Ani_Set_Pos>
{
public:
    int32_t Execute(float time, float dt) override;
    float position[3] = {};

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

class ANI_Add_Delta_Pos : public cUI_AniOf<ANI_Add_Delta_Pos>
{
public:
    int32_t Execute(float time, float dt) override;
    float from[3] = {}, offset[3] = {};
    uint8_t easeIn = 0, easeOut = 255;

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

class cUI_Ani_Set_Rotation : public cUI_AniOf<cUI_Ani_Set_Rotation>
{
public:
    int32_t Execute(float time, float dt) override;
    float rotation[3] = {};

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

class cUI_Ani_Rotate_To : public cUI_AniVectorTo<cUI_Ani_Rotate_To>
{
public:
    int32_t Execute(float time, float dt) override;
};

class cUI_Ani_Set_Scale : public cUI_AniOf<cUI_Ani_Set_Scale>
{
public:
    int32_t Execute(float time, float dt) override;
    float scale[3] = {1.0f, 1.0f, 1.0f};

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

class cUI_Ani_Scale_To : public cUI_AniOf<cUI_Ani_Scale_To>
{
public:
    int32_t Execute(float time, float dt) override;
    float from[3] = {1.0f, 1.0f, 1.0f}, to[3] = {1.0f, 1.0f, 1.0f};
    float factor = 1.0f;
    uint8_t easeIn = 0, easeOut = 255;
    bool keep = false;

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

class cUI_Ani_Set_Colour : public cUI_AniOf<cUI_Ani_Set_Colour>
{
public:
    int32_t Execute(float time, float dt) override;
    cUI_Colour corners[4];

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

class ANI_Colour : public cUI_AniOf<ANI_Colour>
{
public:
    int32_t Execute(float time, float dt) override;
    cUI_Colour from[4];
    cUI_Colour to[4] = {{0, 255, 255, 255}, {0, 255, 255, 255}, {0, 255, 255, 255}, {0, 255, 255, 255}};
    uint8_t easeIn = 0, easeOut = 255;

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

class cUI_Ani_Set_Colour_Single : public cUI_AniOf<cUI_Ani_Set_Colour_Single>
{
public:
    int32_t Execute(float time, float dt) override;
    cUI_Colour colour;

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

class ANI_Colour_Single : public cUI_AniOf<ANI_Colour_Single>
{
public:
    int32_t Execute(float time, float dt) override;
    cUI_Colour from;
    cUI_Colour to{0, 255, 255, 255};
    uint8_t easeIn = 0, easeOut = 255;

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

// --- element steps ---------------------------------------------------------------------------------------------

class cUI_Ani_Set_Parent : public cUI_AniTargetOf<cUI_Ani_Set_Parent>
{
public:
    int32_t Execute(float time, float dt) override;

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

class cUI_Ani_Set_Child : public cUI_AniTargetOf<cUI_Ani_Set_Child>
{
public:
    int32_t Execute(float time, float dt) override;
    float position[3] = {};

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

class cUI_Ani_Set_BMP : public cUI_AniOf<cUI_Ani_Set_BMP>
{
public:
    cUI_Ani_Set_BMP() = default;
    // A copy takes the name, or "Not Defined", lower-cased and trimmed.
    cUI_Ani_Set_BMP(const cUI_Ani_Set_BMP& other);
    cUI_Ani_Set_BMP& operator=(const cUI_Ani_Set_BMP&) = default;
    int32_t Execute(float time, float dt) override;
    std::string picture;

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

class cUI_Ani_Set_Char : public cUI_AniOf<cUI_Ani_Set_Char>
{
public:
    enum : uint32_t
    {
        kSpeedMask = (1u << 26) - 1,
        kModeShift = 26,
        kAlignShift = 29,
        kUpperCase = 1u << 31,
    };
    int32_t Execute(float time, float dt) override;
    std::string text = "Not Def";
    uint32_t look = 20; // ticker speed x 100, mode, alignment, upper case
    uint8_t font = 0;

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

class cUI_Ani_Set_Layer : public cUI_AniOf<cUI_Ani_Set_Layer>
{
public:
    int32_t Execute(float time, float dt) override;
    int8_t layer = 5;

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

class cUI_Ani_Index : public cUI_AniOf<cUI_Ani_Index>
{
public:
    int32_t Execute(float time, float dt) override;
    int32_t by = 0;
    int32_t repeat = 0;

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

class ANI_Activate : public cUI_AniTargetOf<ANI_Activate>
{
public:
    int32_t Execute(float time, float dt) override;
    int32_t shown = 0;

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

class ANI_ActivatePos : public cUI_AniTargetOf<ANI_ActivatePos>
{
public:
    int32_t Execute(float time, float dt) override;
    int32_t shown = 0;
    float position[3] = {};

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

class cUI_Ani_Text_Set : public cUI_AniTargetOf<cUI_Ani_Text_Set>
{
public:
    enum : uint8_t
    {
        kBackspace = 1,
        kClear = 2,
    };
    static constexpr size_t kLongestTyped = 8;
    int32_t Execute(float time, float dt) override;
    std::string text;
    uint8_t keys = 0;

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

// --- time, message, flow and sound -----------------------------------------------------------------------------

class cUI_Ani_Log_NOP : public cUI_AniOf<cUI_Ani_Log_NOP>
{
};

class cUI_Ani_Time_Goto : public cUI_AniOf<cUI_Ani_Time_Goto>
{
public:
    int32_t Execute(float time, float dt) override;
    int16_t frame = 0;

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

class cUI_Ani_Time_Stop : public cUI_AniTargetOf<cUI_Ani_Time_Stop>
{
public:
    int32_t Execute(float time, float dt) override;
    int16_t eventId = 0;

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

class cUI_Ani_Time_Pause : public cUI_AniOf<cUI_Ani_Time_Pause>
{
public:
    int32_t Execute(float time, float dt) override;
};

// The message word of Logical Set Time and Logical Send Message.
struct sStepMessage
{
    static int32_t Id(uint32_t word) { return static_cast<int32_t>(word & 0x3FFu); }
    static bool SendNow(uint32_t word) { return (word & 1u << 10) != 0; }
    // The scope code as a scope handle: the code as its type, id 1.
    static uint32_t ScopeHandle(uint32_t word) { return 256u + (word >> 11 & 0xFFu); }
};

class ANI_ExtSetTime : public cUI_AniTargetOf<ANI_ExtSetTime>
{
public:
    int32_t Execute(float time, float dt) override;
    uint16_t spare = 0xFFFF;
    int16_t setTime = -1;
    uint32_t message = 0;

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

class cUI_Ani_Log_Send : public cUI_AniTargetOf<cUI_Ani_Log_Send>
{
public:
    int32_t Execute(float time, float dt) override;
    uint16_t self = 0xFFFF;
    int16_t setTime = 0;
    uint32_t message = 0;

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

class cUI_Ani_Exit : public cUI_AniOf<cUI_Ani_Exit>
{
public:
    int32_t Execute(float time, float dt) override;
    uint32_t output = 0;
    cFR_Node* pending = nullptr; // the question node that asked to be asked again

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

class cUI_Ani_Nav_Back : public cUI_AniOf<cUI_Ani_Nav_Back>
{
public:
    int32_t Execute(float time, float dt) override;
    uint32_t flags = 1; // bit 0: announce re-entry

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

class cUI_Ani_Exit_Exception : public cUI_AniOf<cUI_Ani_Exit_Exception>
{
public:
    int32_t Execute(float time, float dt) override;
};

// Holds its sample and a playing flag; it plays nothing (no operation starts the sample).
class cUI_Ani_Sound : public cUI_AniOf<cUI_Ani_Sound>
{
public:
    cUI_Ani_Sound() = default;
    // The channel is not copied.
    cUI_Ani_Sound(const cUI_Ani_Sound& other);
    cUI_Ani_Sound& operator=(const cUI_Ani_Sound&) = default;
    int32_t AfterTick(float time) override;
    int16_t sampleNumber = -1;
    int32_t sample = -1;
    int32_t channel = -1;
    uint8_t parameters[4] = {255, 255, 127, 127};
    bool loop = false;
    bool playing = false;

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

class cUI_Ani_StreamSound : public cUI_AniOf<cUI_Ani_StreamSound>
{
public:
    int32_t Execute(float time, float dt) override;
    std::string name;
    uint8_t volume = 255;
    uint8_t loop = 1;

protected:
    void LoadRecord(const ui_page::cRecordReader& r) override;
};

class cUI_Ani_StopSound : public cUI_AniOf<cUI_Ani_StopSound>
{
public:
    int32_t Execute(float time, float dt) override;
};
