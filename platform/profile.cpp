/*
 * Keeps settings in memory as sections of key and value texts, filled from an INI file and written
 * back as a whole. Loading carries the current section from line to line and gathers the lines it
 * cannot use into one warning. Storing a value changes only the memory; it reaches the disk when
 * the profile is saved. Numbers are held as text and parsed at each request, so a malformed one
 * shows up as the caller's fallback and not as a load error. The default locations are worked out
 * from the environment at each call.
 */
#include "platform/profile.h"

#include "platform/file_replace.h"
#include "platform/posix_file.h"

#include <cerrno>
#include <sstream>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace platform
{
namespace
{

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Line breaks are removed, not replaced by blanks, so "a\nb" becomes "ab". Trimming comes last,
// because removing a break can bring blanks to the ends.
std::string OneLine(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '\r' && c != '\n') out += c;
    return Trim(out);
}

// A line of the file as a warning shows it: control characters and bytes beyond ASCII as \xNN, so a broken
// or hostile settings file cannot send escape sequences to the terminal or garble the log.
std::string Escaped(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F)
        {
            out += c;
            continue;
        }
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 15];
    }
    return out;
}

} // namespace

bool Profile::Load(const std::string& path, std::string* failure)
{
    // Cleared before the read, so a failed load leaves an empty profile and not the earlier
    // settings.
    m_sections.clear();
    m_ignored.clear();
    std::string text;
    std::string why;
    if (!ReadWholeFile(path, text, why))
    {
        // Relies on ReadWholeFile restoring errno after it has built its failure text.
        if (errno == ENOENT) return true;
        if (failure) *failure = why;
        return false;
    }
    std::istringstream in(text);
    std::string line;
    std::string section;
    int32_t number = 0, ignored = 0;
    std::string first;
    while (std::getline(in, line))
    {
        ++number;
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        // The two tests need different characters, so the line has at least two and size() - 2
        // cannot wrap. "[]" gives an empty section name, and the keys after it are ignored until a
        // named section comes.
        if (line.front() == '[' && line.back() == ']')
        {
            section = Trim(line.substr(1, line.size() - 2));
            continue;
        }
        const size_t equals = line.find('=');
        // A line without '=' and one that starts with '=' both end up with an empty key and are
        // counted as ignored below.
        const std::string key = equals != std::string::npos ? Trim(line.substr(0, equals)) : std::string();
        if (key.empty() || section.empty())
        {
            // Only the first ignored line is quoted, cut to 40 bytes before escaping; as an
            // escaped byte takes four characters, the quote stays within 160.
            if (ignored++ == 0) first = std::to_string(number) + " (\"" + Escaped(line.substr(0, 40)) + "\")";
            continue;
        }
        // The first '=' splits the line, so "a=b=c" stores "b=c" under "a". When a key is repeated
        // in a section, the last line wins.
        m_sections[section][key] = Trim(line.substr(equals + 1));
    }
    if (ignored > 0)
        m_ignored = path + ": " + std::to_string(ignored) + (ignored == 1 ? " line" : " lines") +
                    " ignored, the first at line " + first;
    return true;
}

bool Profile::Save(const std::string& path, std::string* failure) const
{
    std::error_code error;
    const std::filesystem::path target(path);
    // The error_code overload keeps a failure from throwing. Its result is not examined: the write
    // below decides whether saving succeeded. A bare file name has no parent and skips this step.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    std::string text;
    // The text is built from the maps alone, so sections and keys come out in sorted order, and
    // comments from the loaded file are not carried over.
    for (const auto& [section, keys] : m_sections)
    {
        text += "[" + section + "]\n";
        for (const auto& [key, value] : keys)
            text += key + "=" + value + "\n";
        text += "\n";
    }
    std::string why;
    if (WriteWholeFile(path, text, why)) return true;
    if (failure) *failure = why;
    return false;
}

int32_t Profile::GetInt(const std::string& section, const std::string& key, int32_t fallback) const
{
    if (!Has(section, key)) return fallback;
    const std::string& text = m_sections.at(section).at(key);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number that fits: "12px", "+5" and "3000000000" all give the
    // fallback, while "-7" is accepted.
    return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

bool Profile::SetInt(const std::string& section, const std::string& key, int32_t value)
{
    return SetString(section, key, std::to_string(value));
}

std::string Profile::GetString(const std::string& section, const std::string& key,
                               const std::string& fallback) const
{
    return Has(section, key) ? m_sections.at(section).at(key) : fallback;
}

bool Profile::SetString(const std::string& section, const std::string& key, const std::string& value)
{
    const std::string name = OneLine(section), line = OneLine(key);
    // The tests look at the cleaned names, so a key of blanks alone counts as empty. The emptiness
    // test must stay ahead of line[0].
    if (name.empty() || line.empty() || line.find('=') != std::string::npos || line[0] == '[' || line[0] == ';' ||
        line[0] == '#')
        return false;
    // An empty value is allowed: it is saved as "key=" and loads as a key that is present with
    // empty text.
    m_sections[name][line] = OneLine(value);
    return true;
}

// Names are compared exactly, including letter case. Using find keeps a query from adding an empty
// section, and a true result is what lets the getters call at() without it throwing.
bool Profile::Has(const std::string& section, const std::string& key) const
{
    const auto found = m_sections.find(section);
    return found != m_sections.end() && found->second.count(key) != 0;
}

namespace
{
// An XDG base folder: the variable when it holds an absolute path (the base directory rules ignore any
// other), else the fallback under the home folder; empty without either.
std::string UserFolder(const char* variable, const char* underHome, const char* name)
{
    const char* base = std::getenv(variable);
    // underHome brings its own leading slash, while name must come without one: "/.config" and
    // "settings.ini" with a home of "/home/x" give "/home/x/.config/tolvane/settings.ini".
    if (base != nullptr && base[0] == '/') return std::string(base) + "/tolvane/" + name;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + underHome + "/tolvane/" + name;
    return {};
}
} // namespace

std::string DefaultProfilePath()
{
    return UserFolder("XDG_CONFIG_HOME", "/.config", "settings.ini");
}

std::string DefaultDataPath(const char* name)
{
    return UserFolder("XDG_DATA_HOME", "/.local/share", name);
}

std::string DefaultSaveFolder()
{
    return DefaultDataPath("saves");
}

} // namespace platform
