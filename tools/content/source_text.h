// Small pieces every content compiler shares: trimming, splitting into words, bounded little-endian fields
// and the seeded generator the sample content is drawn from.
#pragma once

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace content
{
// FNV-1a: a text's seed that stays the same on every build and machine.
inline uint32_t Fnv1a(const std::string& text)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : text)
        h = (h ^ c) * 16777619u;
    return h;
}

inline std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// "<source>:<line>: <message>": how every compiler names the place of a fault in its source.
inline std::runtime_error Fault(const std::string& source, int line, const std::string& message)
{
    return std::runtime_error(source + ":" + std::to_string(line) + ": " + message);
}

// A decimal word 0..max; std::runtime_error "<what> must be 0..<max>, not '<word>'" otherwise.
inline uint32_t Number(const std::string& word, uint32_t max, const char* what)
{
    size_t used = 0;
    unsigned long value = 0;
    try
    {
        value = std::stoul(word, &used, 10);
    }
    catch (const std::exception&)
    {
        used = 0;
    }
    if (word.empty() || word[0] == '-' || used != word.size() || value > max)
        throw std::runtime_error(std::string(what) + " must be 0.." + std::to_string(max) + ", not '" + word +
                                 "'");
    return static_cast<uint32_t>(value);
}

// A decimal number low..high; std::runtime_error "<what> must be <low>..<high>, not '<word>'" otherwise.
inline double Decimal(const std::string& word, double low, double high, const char* what)
{
    size_t used = 0;
    double value = 0.0;
    try
    {
        value = std::stod(word, &used);
    }
    catch (const std::exception&)
    {
        used = 0;
    }
    if (word.empty() || used != word.size() || !(value >= low && value <= high))
    {
        std::ostringstream range;
        range << what << " must be " << low << ".." << high << ", not '" << word << "'";
        throw std::runtime_error(range.str());
    }
    return value;
}

inline std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The reader of the block sources (pages, the flow graph): each line that is neither blank nor a '#' comment,
// as words with its line number; a fault the handler throws comes out as "<source>:<line>: <message>".
template <class Handler> void ForEachSourceLine(const std::string& text, const std::string& sourceName,
                                                Handler&& onLine)
{
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);)
    {
        ++lineNumber;
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        try
        {
            onLine(Words(trimmed), lineNumber);
        }
        catch (const std::exception& e)
        {
            throw Fault(sourceName, lineNumber, e.what());
        }
    }
}

// The value moved to its bits; std::out_of_range "<name> <value> does not fit <bits> bits" when it does not
// fit.
inline uint32_t FieldBits(uint32_t value, int shift, int bits, const char* name)
{
    if (bits < 32 && value >> bits)
        throw std::out_of_range(std::string(name) + " " + std::to_string(value) + " does not fit " +
                                std::to_string(bits) + " bits");
    return value << shift;
}

// Writes the low `size` bytes of the value little-endian at the offset (bounds-checked).
inline void PutLittleEndian(std::vector<uint8_t>& out, size_t offset, uint32_t value, int size = 4)
{
    for (int i = 0; i < size; ++i)
        out.at(offset + static_cast<size_t>(i)) = static_cast<uint8_t>(value >> (8 * i));
}

// The game's Park-Miller step over a mixed seed, so the content is the same on every machine and
// neighbouring seeds do not draw in step.
class SeededDraws
{
public:
    explicit SeededDraws(uint32_t seed)
    {
        seed ^= seed >> 16;
        seed *= 0x7FEB352Du;
        seed ^= seed >> 15;
        seed *= 0x846CA68Bu;
        seed ^= seed >> 16;
        m_state = seed % 0x7FFFFFFFu ? seed % 0x7FFFFFFFu : 1;
    }
    // 0..n-1; 0 for n 0.
    uint32_t Below(uint32_t n)
    {
        m_state = static_cast<uint32_t>(static_cast<uint64_t>(m_state) * 16807u % 0x7FFFFFFFu);
        return n ? m_state % n : 0;
    }
    // low..high.
    uint32_t Between(uint32_t low, uint32_t high) { return low + Below(high - low + 1); }
    bool OneIn(uint32_t n) { return Below(n) == 0; }

private:
    uint32_t m_state;
};
} // namespace content
