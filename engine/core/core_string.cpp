/*
 * Stores text in blocks that are replaced whole when an edit changes the length: TakeCopy,
 * AppendText or ReplaceAll fills a new block, and Adopt frees the old one and takes the new.
 * Reversing and casing work in place. No length is stored, so each GetLength call scans the text.
 * Casing goes through the C library or through the system's character maps, which must be loaded
 * first.
 */
#include "engine/core/core_string.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "engine/core/heap_registry.h"
#include "engine/core/system.h"

namespace
{
constexpr const char* kStringTag = "KDX-STR";

// Text blocks come from the string heap when one is installed, else from the C allocator. A block is
// handed back to whichever of the two it came from, so installing a heap while strings live is safe.
char* AllocText(int32_t length)
{
    // The cast comes before the + 1, so the largest int32_t length does not overflow.
    const auto size = static_cast<uint32_t>(length) + 1;
    void* block = nullptr;
    if (cHeap* heap = g_HeapSlots[HEAP_SLOT_STRING]) block = heap->Alloc(size, 1, kStringTag);
    // This also catches a heap that returned null, so a string can hold a malloc block while a
    // heap is installed. That is why FreeText asks Owns and does not just test the slot.
    if (block == nullptr) block = std::malloc(size);
    if (block == nullptr) throw std::bad_alloc(); // strings have no failure path: running out is fatal
    return static_cast<char*>(block);
}

void FreeText(char* block)
{
    if (block == nullptr) return;
    // A heap has to stay in its slot until the strings it served are gone; with the slot empty,
    // their blocks would go to std::free.
    cHeap* heap = g_HeapSlots[HEAP_SLOT_STRING];
    if (heap != nullptr && heap->Owns(block))
        heap->Free(block);
    else
        std::free(block);
}

bool IsBlank(char ch)
{
    // Only these four characters are trimmed; vertical tab and form feed, for example, are kept.
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

int32_t TextLength(const char* text)
{
    return text == nullptr ? 0 : static_cast<int32_t>(std::strlen(text));
}
} // namespace

cString::cString(const char* text)
{
    AssignText(text);
}

cString::cString(const cString& other)
{
    AssignString(other);
}

// The source is left null, which is a valid empty string, so its destructor does not free the
// moved block.
cString::cString(cString&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}

cString& cString::operator=(const cString& other)
{
    AssignString(other);
    return *this;
}

cString& cString::operator=(cString&& other) noexcept
{
    if (this != &other) Adopt(std::exchange(other.text_, nullptr));
    return *this;
}

cString& cString::operator=(const char* text)
{
    AssignText(text);
    return *this;
}

// The new block is built before the old one goes, so the source may point into this string's own text.
void cString::TakeCopy(const char* text, int32_t length)
{
    // Empty text is stored as null, not as a one-byte block.
    if (length <= 0)
    {
        Clear();
        return;
    }
    char* block = AllocText(length);
    // The source needs no terminator at length, so Left, TrimRight and StripFileName can pass a
    // prefix of a longer text.
    std::memcpy(block, text, static_cast<size_t>(length));
    block[length] = '\0';
    Adopt(block);
}

void cString::Adopt(char* block)
{
    // The block must be null or come from AllocText, and must not be the current text_, which is
    // freed here.
    FreeText(text_);
    text_ = block;
}

void cString::Clear()
{
    Adopt(nullptr);
}

void cString::AssignString(const cString& other)
{
    if (&other == this) return;
    TakeCopy(other.text_, other.GetLength());
}

void cString::AssignText(const char* text)
{
    TakeCopy(text, TextLength(text));
}

void cString::AssignChar(char ch)
{
    TakeCopy(&ch, ch == '\0' ? 0 : 1);
}

void cString::AppendString(const cString& other)
{
    AppendText(other.text_);
}

void cString::AppendText(const char* text)
{
    const int32_t added = TextLength(text);
    if (added == 0) return;
    const int32_t length = GetLength();
    // The old text is read until Adopt frees it, so a string can be appended to itself: "ab" gets
    // a block for 4 characters and becomes "abab".
    char* block = AllocText(length + added);
    if (length > 0) std::memcpy(block, text_, static_cast<size_t>(length));
    std::memcpy(block + length, text, static_cast<size_t>(added));
    block[length + added] = '\0';
    Adopt(block);
}

void cString::AppendChar(char ch)
{
    const char piece[2] = {ch, '\0'};
    AppendText(piece);
}

int32_t cString::Format(const char* format, ...)
{
    char scratch[kFormatBufferSize];
    va_list args;
    va_start(args, format);
    // Formatting into scratch lets the arguments point into this string's own text. vsnprintf
    // returns the length the full text would need, so 10239 characters fit and 10240 give -1 with
    // the cut text kept. A null format or a formatting error also gives -1, but clears the string.
    const int written = format == nullptr ? -1 : std::vsnprintf(scratch, sizeof scratch, format, args);
    va_end(args);
    if (written < 0)
    {
        Clear();
        return -1;
    }
    AssignText(scratch);
    return written >= kFormatBufferSize ? -1 : written;
}

int32_t cString::GetLength() const
{
    return TextLength(text_);
}

char cString::GetAt(int32_t pos) const
{
    // A pos equal to the length is allowed and reads the terminator.
    if (text_ == nullptr || pos < 0 || pos > GetLength()) return '\0';
    return text_[pos];
}

char cString::GetLastChar() const
{
    const int32_t length = GetLength();
    return length == 0 ? '\0' : text_[length - 1];
}

int32_t cString::FindChar(char ch) const
{
    const int32_t length = GetLength();
    for (int32_t i = 0; i < length; ++i)
        if (text_[i] == ch) return i;
    return -1;
}

int32_t cString::ReverseFindChar(char ch) const
{
    for (int32_t i = GetLength() - 1; i >= 0; --i)
        if (text_[i] == ch) return i;
    return -1;
}

int32_t cString::FindText(const char* text) const
{
    if (IsEmpty() || text == nullptr) return -1;
    // strstr finds an empty pattern at 0, so "" gives 0 on a string with text, while FindString
    // gives -1 for an empty pattern.
    const char* found = std::strstr(text_, text);
    return found == nullptr ? -1 : static_cast<int32_t>(found - text_);
}

int32_t cString::FindString(const cString& other) const
{
    if (IsEmpty() || other.IsEmpty()) return -1;
    return FindText(other.text_);
}

int32_t cString::ReverseFindText(const char* text) const
{
    const int32_t patternLength = TextLength(text);
    if (patternLength == 0) return -1;
    // The search starts at the last place the pattern fits: in "abcab", "ab" is first tried at 5 -
    // 2 = 3. A pattern longer than the text makes i negative and skips the loop.
    for (int32_t i = GetLength() - patternLength; i >= 0; --i)
        if (std::memcmp(text_ + i, text, static_cast<size_t>(patternLength)) == 0) return i;
    return -1;
}

int32_t cString::EqualsString(const cString& other) const
{
    // Null and "" both count as empty and equal each other. The test also keeps null away from
    // strcmp.
    if (IsEmpty() || other.IsEmpty()) return IsEmpty() && other.IsEmpty();
    return std::strcmp(text_, other.text_) == 0;
}

int32_t cString::EqualsText(const char* text) const
{
    if (text == nullptr) return IsEmpty();
    if (IsEmpty()) return 0;
    return std::strcmp(text_, text) == 0;
}

void cString::TrimLeft()
{
    const int32_t length = GetLength();
    int32_t start = 0;
    while (start < length && IsBlank(text_[start]))
        ++start;
    // An all-blank text gives a length of 0 here, and TakeCopy clears the string.
    if (start > 0) TakeCopy(text_ + start, length - start);
}

void cString::TrimRight()
{
    const int32_t length = GetLength();
    int32_t end = length;
    while (end > 0 && IsBlank(text_[end - 1]))
        --end;
    if (end < length) TakeCopy(text_, end);
}

int32_t cString::ReplaceAll(const char* pattern, const char* replacement)
{
    if (IsEmpty() || pattern == nullptr || replacement == nullptr || pattern[0] == '\0') return 0;
    const int32_t patternLength = TextLength(pattern);
    const int32_t replacementLength = TextLength(replacement);

    int32_t count = 0;
    // Matches are counted from the left without overlap, so "aa" occurs once in "aaa". The copying
    // loop below must step in the same way, or the block size would be wrong.
    for (const char* at = std::strstr(text_, pattern); at != nullptr;
         at = std::strstr(at + patternLength, pattern))
        ++count;
    if (count == 0) return 0;

    // Replacing "--" by "+" in "a--b--c" gives 7 + 2 * (1 - 2) = 5 for "a+b+c". The product is
    // taken in 64 bits because a long replacement can exceed 32.
    const int64_t newLength =
        static_cast<int64_t>(GetLength()) + static_cast<int64_t>(count) * (replacementLength - patternLength);
    // This is reached when the matches cover the whole text and the replacement is empty.
    if (newLength <= 0)
    {
        Clear();
        return count;
    }
    char* block = AllocText(static_cast<int32_t>(newLength));
    char* out = block;
    const char* from = text_;
    for (const char* at = std::strstr(from, pattern); at != nullptr; at = std::strstr(from, pattern))
    {
        std::memcpy(out, from, static_cast<size_t>(at - from));
        out += at - from;
        std::memcpy(out, replacement, static_cast<size_t>(replacementLength));
        out += replacementLength;
        // The search resumes behind the match in the old text, so inserted text is not searched
        // again.
        from = at + patternLength;
    }
    std::strcpy(out, from);
    Adopt(block);
    return count;
}

void cString::Reverse()
{
    if (text_ != nullptr) std::reverse(text_, text_ + GetLength());
}

void cString::MakeUpper(bool useCharMap)
{
    const int32_t length = GetLength();
    if (length == 0) return;
    MakeTextUpper(text_, useCharMap);
    // A missing character map cuts the text; keep the block exact.
    if (GetLength() != length) TakeCopy(text_, GetLength());
}

void cString::MakeLower(bool useCharMap)
{
    const int32_t length = GetLength();
    if (length == 0) return;
    MakeTextLower(text_, useCharMap);
    if (GetLength() != length) TakeCopy(text_, GetLength());
}

void cString::Left(cString& out, int32_t n) const
{
    const int32_t length = GetLength();
    // A negative n takes the whole text, as does one that reaches or passes the length. Right
    // follows the same rule.
    if (n < 0 || n >= length)
        out.AssignString(*this);
    else
        out.TakeCopy(text_, n);
}

void cString::Right(cString& out, int32_t n) const
{
    const int32_t length = GetLength();
    if (n < 0 || n >= length)
        out.AssignString(*this);
    else
        out.TakeCopy(text_ + length - n, n);
}

int32_t cString::StripFileName()
{
    if (IsEmpty()) return 0;
    // A slash counts only when there is no backslash, so "a\b/c" becomes "a". Without either
    // separator the string is cleared.
    int32_t cut = ReverseFindChar('\\');
    if (cut < 0) cut = ReverseFindChar('/');
    TakeCopy(text_, cut < 0 ? 0 : cut);
    return 1;
}

void cString::StripPath()
{
    const int32_t cut = std::max(ReverseFindChar('\\'), ReverseFindChar('/'));
    // A text that ends in a separator is left whole, since cutting would leave nothing.
    if (cut < 0 || cut == GetLength() - 1) return;
    TakeCopy(text_ + cut + 1, GetLength() - cut - 1);
}

void cString::StripDrive()
{
    const int32_t colon = FindChar(':');
    if (colon < 0) return;
    const char* rest = text_ + colon + 1;
    // At most two backslashes after the first colon go with the drive: "C:\data\x" becomes
    // "data\x". If nothing would remain, as with "C:\", the text stays unchanged.
    for (int i = 0; i < 2 && *rest == '\\'; ++i)
        ++rest;
    if (*rest == '\0') return;
    TakeCopy(rest, TextLength(rest));
}

int32_t cString::GetDirectory(cString& out) const
{
    // When out is this string the copy does nothing and the file name is stripped in place.
    out.AssignString(*this);
    return out.StripFileName();
}

int32_t cString::GetFileName(cString& out) const
{
    if (IsEmpty())
    {
        out.Clear();
        return 0;
    }
    out.AssignString(*this);
    out.StripPath();
    return 1;
}

void MakeTextUpper(char* buffer, bool useCharMap)
{
    if (buffer == nullptr) return;
    if (useCharMap)
    {
        GetSystem().charMaps.MapUpper(buffer);
        return;
    }
    // toupper is undefined for negative values other than EOF, so bytes from 0x80 up are passed as
    // unsigned char.
    for (char* at = buffer; *at != '\0'; ++at)
        *at = static_cast<char>(std::toupper(static_cast<unsigned char>(*at)));
}

void MakeTextLower(char* buffer, bool useCharMap)
{
    if (buffer == nullptr) return;
    if (useCharMap)
    {
        GetSystem().charMaps.MapLower(buffer);
        return;
    }
    for (char* at = buffer; *at != '\0'; ++at)
        *at = static_cast<char>(std::tolower(static_cast<unsigned char>(*at)));
}
