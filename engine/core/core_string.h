#pragma once

#include <cstdint>

// Owning text string of the core library: one pointer, null meaning empty. Every change builds a new block
// of exactly length + 1 bytes, so a string never shares or over-allocates its text. Characters are bytes in
// the game's 8-bit code pages.
class cString
{
public:
    static constexpr int32_t kFormatBufferSize = 10240;

    cString() = default;
    cString(const char* text);
    cString(const cString& other);
    cString(cString&& other) noexcept;
    ~cString() { Clear(); }

    cString& operator=(const cString& other);
    cString& operator=(cString&& other) noexcept;
    cString& operator=(const char* text);

    void Clear();
    void AssignString(const cString& other);
    void AssignText(const char* text);
    void AssignChar(char ch);
    void AppendString(const cString& other);
    void AppendText(const char* text);
    void AppendChar(char ch);
    // Characters formatted, or -1 when the text did not fit (it is then cut to kFormatBufferSize - 1).
    int32_t Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    const char* GetText() const { return text_; }
    int32_t IsEmpty() const { return text_ == nullptr || text_[0] == '\0'; }
    int32_t HasText() const { return !IsEmpty(); }
    int32_t GetLength() const;
    char GetAt(int32_t pos) const;
    char GetLastChar() const;

    int32_t FindChar(char ch) const;
    int32_t ReverseFindChar(char ch) const;
    int32_t FindText(const char* text) const;
    int32_t FindString(const cString& other) const;
    int32_t ReverseFindText(const char* text) const;

    int32_t EqualsString(const cString& other) const;
    int32_t DiffersString(const cString& other) const { return !EqualsString(other); }
    // A null text equals an empty string; a non-null text never equals an empty string, not even "".
    int32_t EqualsText(const char* text) const;
    int32_t DiffersText(const char* text) const { return !EqualsText(text); }

    void TrimLeft();
    void TrimRight();
    int32_t ReplaceAll(const char* pattern, const char* replacement);
    void Reverse();
    // With useCharMap the current language's character map cases the accented and Cyrillic letters too.
    void MakeUpper(bool useCharMap);
    void MakeLower(bool useCharMap);

    void Left(cString& out, int32_t n) const;
    void Right(cString& out, int32_t n) const;
    int32_t StripFileName();
    void StripPath();
    void StripDrive();
    int32_t GetDirectory(cString& out) const;
    int32_t GetFileName(cString& out) const;

private:
    void TakeCopy(const char* text, int32_t length);
    void Adopt(char* block);

    char* text_ = nullptr;
};

// The casing of cString::MakeUpper / MakeLower on a plain NUL-terminated buffer.
void MakeTextUpper(char* buffer, bool useCharMap);
void MakeTextLower(char* buffer, bool useCharMap);
