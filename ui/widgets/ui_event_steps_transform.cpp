// Steps that place, turn, scale and colour the element that owns the event.
#include "ui/runtime/ui_base.h"
#include "ui/widgets/ui_event_steps.h"

namespace
{
// A stored colour takes four bytes in the order alpha, red, green, blue; callers step their
// offsets by 4 accordingly.
void ReadColour(const ui_page::cRecordReader& r, size_t at, cUI_Colour& out)
{
    r.U8(at, out.a);
    r.U8(at + 1, out.r);
    r.U8(at + 2, out.g);
    r.U8(at + 3, out.b);
}

// The value of an eased step at time t: from before the window, to after it.
float Eased(float from, float to, const cUI_Ani& step, uint8_t easeIn, uint8_t easeOut, float t)
{
    // Both ends of the window belong to the curve: only times strictly outside it skip EaseValue.
    if (t < step.GetStart()) return from;
    if (t > step.GetEnd()) return to;
    return EaseValue(from, to, to, step.GetDuration(), easeIn, easeOut, t - step.GetStart());
}

// The axes are eased apart but with the same window and curve, so they set off and arrive
// together.
void EasedVector(const float (&from)[3], const float (&to)[3], const cUI_Ani& step, uint8_t easeIn,
                 uint8_t easeOut, float t, float (&out)[3])
{
    for (size_t i = 0; i < 3; ++i)
        out[i] = Eased(from[i], to[i], step, easeIn, easeOut, t);
}

// Needed after each change of place: a widget that tests this flag when drawing, as cUIP_Box does,
// would otherwise stay where it was.
void MarkTransform(cUI_Base& e)
{
    e.flags |= cUI_Base::kTransformDirty;
}

void SetPosition(cUI_Base& e, const float (&to)[3])
{
    std::copy(std::begin(to), std::end(to), e.position);
    MarkTransform(e);
}

// A channel of an eased colour, worked in 255ths and truncated back to a byte.
uint8_t EasedChannel(uint8_t from, uint8_t to, const cUI_Ani& step, uint8_t easeIn, uint8_t easeOut, float t)
{
    // The cast cuts the fraction off and does not round: halfway from 0 to 255 on a straight curve
    // is 127.5, which becomes 127.
    const float v = Eased(from / 255.0f, to / 255.0f, step, easeIn, easeOut, t);
    return static_cast<uint8_t>(static_cast<int32_t>(v * 255.0f));
}

// The values are listed as alpha, red, green, blue, which has to match the member order of
// cUI_Colour.
cUI_Colour EasedColour(const cUI_Colour& from, const cUI_Colour& to, const cUI_Ani& step, uint8_t easeIn,
                       uint8_t easeOut, float t)
{
    return {EasedChannel(from.a, to.a, step, easeIn, easeOut, t), EasedChannel(from.r, to.r, step, easeIn, easeOut, t),
            EasedChannel(from.g, to.g, step, easeIn, easeOut, t), EasedChannel(from.b, to.b, step, easeIn, easeOut, t)};
}

void SetCorners(cUI_Base& e, const cUI_Colour (&corners)[4])
{
    std::copy(std::begin(corners), std::end(corners), e.colours);
    e.flags |= cUI_Base::kColourDirty;
}
} // namespace

// Speed rises evenly until frame a, stays at v until frame b and falls evenly to the end; easeIn
// and easeOut place a and b in 255ths of the duration. With duration 100, easeIn 51 and easeOut
// 204, a is 20 and b is 80. Going from 0 to 80, v is 80 / (100 - 40 / 2) = 1, so the value is 10
// at frame 20, 70 at frame 80 and 80 at frame 100.
float EaseValue(float from, float speedTo, float endTo, int32_t duration, uint8_t easeIn, uint8_t easeOut, float s)
{
    // A step without frames has nothing to ease over: it stands at its end.
    if (duration <= 0) return endTo;
    const float d = static_cast<float>(duration);
    const float a = d * (easeIn / 255.0f);
    const float b = d * (easeOut / 255.0f);
    const int32_t whole = duration + static_cast<int32_t>(a) - static_cast<int32_t>(b);
    // The divisor is the time the way would take at full speed, each ramp counting half. speedTo
    // fixes the speed and endTo the value reached; Eased passes the same number for both.
    const float v = (speedTo - from) / (d - static_cast<float>(whole) / 2.0f);
    // Testing the steady part first also keeps the divisions below from a zero divisor: for s from
    // 0 to the duration, easeIn 0 never reaches the one by a, nor easeOut 255 the one by d - b.
    if (s >= a && s <= b) return from + v * a / 2.0f + v * (s - a);
    if (s < a) return s == 0.0f ? from : from + v * s * s / (2.0f * a);
    const float r = d - s;
    // The last ramp is worked backwards from the end, so that the final frame gives exactly endTo.
    return r == 0.0f ? endTo : endTo - v * r * r / (2.0f * (d - b));
}

// --- Move To, Set Position, Add Delta Pos -----------------------------------------------------------------------

template <class D> void cUI_AniVectorTo<D>::ValueAt(float t, float (&out)[3]) const
{
    // As a template body in a source file it can be instantiated only from here. A use in another
    // file would need an explicit instantiation or the body moved to a header.
    EasedVector(from, to, *this, easeIn, easeOut, t, out);
}

int32_t cUI_Ani_Move::Execute(float time, float /*dt*/)
{
    cUI_Base* e = Owner();
    if (e == nullptr) return kStepCarryOn;
    float at[3];
    ValueAt(time, at);
    SetPosition(*e, at);
    // A step of at most one frame has nothing left to play, so it is ended after its first run.
    // Longer ones work out the place anew from the time at each call.
    if (GetDuration() <= 1) JumpToEnd();
    return kStepCarryOn;
}

void cUI_Ani_Set_Pos::LoadRecord(const ui_page::cRecordReader& r)
{
    ReadStepVector(r, 0, position);
}

// With a longer duration the position is written again at each call, so the element is held there
// against other changes.
int32_t cUI_Ani_Set_Pos::Execute(float /*time*/, float /*dt*/)
{
    cUI_Base* e = Owner();
    if (e == nullptr) return kStepCarryOn;
    SetPosition(*e, position);
    if (GetDuration() <= 1) JumpToEnd();
    return kStepCarryOn;
}

void ANI_Add_Delta_Pos::LoadRecord(const ui_page::cRecordReader& r)
{
    ReadStepVector(r, 0, from);
    ReadStepVector(r, 12, offset);
    r.U8(24, easeIn);
    r.U8(25, easeOut);
}

// Eases only the offset, from zero, and adds it to a base position. With base 10 and offset 40 on
// a straight curve, the halfway value is 10 + 20 = 30.
int32_t ANI_Add_Delta_Pos::Execute(float time, float /*dt*/)
{
    cUI_Base* e = Owner();
    if (e == nullptr) return kStepCarryOn;
    // Early in the step the base is taken from where the element stands, replacing the loaded one.
    // The cast drops the fraction, so 1.9 frames after the start still takes it and 2.0 no longer
    // does.
    if (static_cast<int32_t>(time - GetStart()) <= 1) std::copy(std::begin(e->position), std::end(e->position), from);
    const float zero[3] = {};
    float by[3];
    EasedVector(zero, offset, *this, easeIn, easeOut, time, by);
    float at[3];
    for (size_t i = 0; i < 3; ++i)
        at[i] = from[i] + by[i];
    SetPosition(*e, at);
    if (GetDuration() <= 1) JumpToEnd();
    return kStepCarryOn;
}

// --- rotation and scale ----------------------------------------------------------------------------------------

void cUI_Ani_Set_Rotation::LoadRecord(const ui_page::cRecordReader& r)
{
    ReadStepVector(r, 0, rotation);
}

int32_t cUI_Ani_Set_Rotation::Execute(float /*time*/, float /*dt*/)
{
    if (cUI_Base* e = Owner()) e->SetRotationVec(rotation);
    // Unlike the position steps, this one is ended even when there is no owner to turn.
    if (GetDuration() <= 1) JumpToEnd();
    return kStepCarryOn;
}

int32_t cUI_Ani_Rotate_To::Execute(float time, float /*dt*/)
{
    float at[3];
    ValueAt(time, at);
    if (cUI_Base* e = Owner()) e->SetRotationVec(at);
    if (GetDuration() <= 1) JumpToEnd();
    return kStepCarryOn;
}

void cUI_Ani_Set_Scale::LoadRecord(const ui_page::cRecordReader& r)
{
    ReadStepVector(r, 0, scale);
}

int32_t cUI_Ani_Set_Scale::Execute(float /*time*/, float /*dt*/)
{
    cUI_Base* e = Owner();
    if (e == nullptr) return kStepCarryOn;
    e->SetScale(scale);
    if (GetDuration() <= 1) JumpToEnd();
    return kStepCarryOn;
}

// Layout: start scale at 0, end scale at 12, factor at 24, the two ease bytes at 28 and 29, and a
// bit field at 30 of which bit 0 is keep.
void cUI_Ani_Scale_To::LoadRecord(const ui_page::cRecordReader& r)
{
    ReadStepVector(r, 0, from);
    ReadStepVector(r, 12, to);
    r.F32(24, factor);
    r.U8(28, easeIn);
    r.U8(29, easeOut);
    uint8_t bits;
    r.U8(30, bits);
    keep = (bits & 1) != 0;
}

int32_t cUI_Ani_Scale_To::Execute(float time, float /*dt*/)
{
    const float start = GetStart(), s = time - start;
    const int32_t d = GetDuration();
    float at[3];
    // These two ease values mean no ramps at all, so a plain straight line is used: from 1 to 3
    // over 10 frames gives 2 at frame 5. Neither factor nor keep has a say in this branch. The
    // test of d comes before the division by it.
    if (easeIn == 0 && easeOut == 255)
    {
        for (size_t i = 0; i < 3; ++i)
            at[i] = time < start ? from[i] : time >= GetEnd() || d <= 0 ? to[i] : from[i] + (to[i] - from[i]) * s / d;
    }
    else
    {
        // The factor changes the end value of the first axis only; with factor 1 target and to are
        // the same.
        const float target[3] = {to[0] * factor, to[1], to[2]};
        if (time < start)
            std::copy(std::begin(from), std::end(from), at);
        else if (time >= GetEnd())
        {
            std::copy(std::begin(target), std::end(target), at);
            // Overwrites the loaded start, so a later run of this step sets off from the end scale
            // until the record is loaded again.
            if (keep) std::copy(std::begin(target), std::end(target), from);
        }
        else
            for (size_t i = 0; i < 3; ++i)
                at[i] = EaseValue(from[i], to[i], target[i], d, easeIn, easeOut, s);
    }
    if (cUI_Base* e = Owner()) e->SetScale(at);
    if (d <= 1) JumpToEnd();
    return kStepCarryOn;
}

// --- colours ---------------------------------------------------------------------------------------------------

void cUI_Ani_Set_Colour::LoadRecord(const ui_page::cRecordReader& r)
{
    for (size_t i = 0; i < 4; ++i)
        ReadColour(r, 4 * i, corners[i]);
}

int32_t cUI_Ani_Set_Colour::Execute(float /*time*/, float /*dt*/)
{
    if (cUI_Base* e = Owner()) SetCorners(*e, corners);
    // Ended whatever its duration: the colours are written once and not held, unlike the place in
    // cUI_Ani_Set_Pos.
    JumpToEnd();
    return kStepCarryOn;
}

void cUI_Ani_Set_Colour_Single::LoadRecord(const ui_page::cRecordReader& r)
{
    ReadColour(r, 0, colour);
}

int32_t cUI_Ani_Set_Colour_Single::Execute(float /*time*/, float /*dt*/)
{
    if (cUI_Base* e = Owner()) SetCorners(*e, {colour, colour, colour, colour});
    JumpToEnd();
    return kStepCarryOn;
}

// The four start corners fill bytes 0 to 15 and the four end corners bytes 16 to 31, with the ease
// bytes behind them.
void ANI_Colour::LoadRecord(const ui_page::cRecordReader& r)
{
    for (size_t i = 0; i < 4; ++i)
    {
        ReadColour(r, 4 * i, from[i]);
        ReadColour(r, 16 + 4 * i, to[i]);
    }
    r.U8(32, easeIn);
    r.U8(33, easeOut);
}

// Each corner runs from its own start to its own end colour, so a gradient can change into another
// one.
int32_t ANI_Colour::Execute(float time, float /*dt*/)
{
    cUI_Base* e = Owner();
    if (e == nullptr) return kStepCarryOn;
    cUI_Colour at[4];
    for (size_t i = 0; i < 4; ++i)
        at[i] = EasedColour(from[i], to[i], *this, easeIn, easeOut, time);
    SetCorners(*e, at);
    if (GetDuration() <= 1) JumpToEnd();
    return kStepCarryOn;
}

void ANI_Colour_Single::LoadRecord(const ui_page::cRecordReader& r)
{
    ReadColour(r, 0, from);
    ReadColour(r, 4, to);
    r.U8(8, easeIn);
    r.U8(9, easeOut);
}

int32_t ANI_Colour_Single::Execute(float time, float /*dt*/)
{
    cUI_Base* e = Owner();
    if (e == nullptr) return kStepCarryOn;
    cUI_Colour at;
    const int32_t d = GetDuration();
    if (time < GetStart())
        at = from;
    else if (time > GetEnd())
        at = to;
    else if (easeIn == 0 && easeOut == 255 && d > 0)
    {
        const float s = time - GetStart();
        const auto channel = [s, d](uint8_t a, uint8_t b)
        { return static_cast<uint8_t>(static_cast<int32_t>(a + (b - a) * s / static_cast<float>(d))); };
        at = {channel(from.a, to.a), channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
    }
    else
        at = EasedColour(from, to, *this, easeIn, easeOut, time);
    SetCorners(*e, {at, at, at, at});
    if (d <= 1) JumpToEnd();
    return kStepCarryOn;
}
