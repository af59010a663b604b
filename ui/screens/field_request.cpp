/*
 * Puts a field request into its starting state, finds the record a callback asks for and copies
 * text and picture paths into the fixed buffers. Init ends in Reset, so a new request and a reused
 * one start alike, with the text "-".
 */
#include "ui/screens/field_request.h"

#include "ui/runtime/ui_base.h"

#include <cstring>

cUI_FieldRequest& cUI_FieldRequest::Init()
{
    resultRef = inputRef = RecordRef();
    uv[0] = uv[1] = 0.0f;
    uv[2] = uv[3] = 1.0f;
    colour = {255, 255, 255, 255};
    Reset();
    return *this;
}

void cUI_FieldRequest::Reset()
{
    widget = nullptr;
    holder = nullptr;
    inputRef = resultRef = RecordRef();
    picturePath[0] = 0;
    texturePage = 0;
    flags = 0;
    std::strcpy(text, "-");
    value = auxValue = optionIndex = step = 0;
    uv[0] = uv[1] = 0.0f;
    uv[2] = uv[3] = 1.0f;
    colour = g_UIColourWhite;
    callbackWord = 0;
    formatKind = 0;
}

RecordRef cUI_FieldRequest::GetHandle(uint16_t kind) const
{
    if (inputRef.kind == kind) return inputRef;
    if (widget != nullptr) return widget->GetRecordOfKind(kind);
    return RecordRef();
}

namespace
{
void CopyBounded(char* to, size_t size, const char* from)
{
    // Null counts as empty, and a text of 1024 bytes or more keeps its first 1023 and gets a
    // terminator.
    if (from == nullptr) from = "";
    const size_t length = strnlen(from, size - 1);
    std::memcpy(to, from, length);
    to[length] = 0;
}
} // namespace

void cUI_FieldRequest::SetText(const char* source)
{
    CopyBounded(text, sizeof text, source);
}

void cUI_FieldRequest::SetPicture(const char* path)
{
    CopyBounded(picturePath, sizeof picturePath, path);
}
