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

std::string OneLine(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '\r' && c != '\n') out += c;
    return Trim(out);
}

} // namespace

bool Profile::Load(const std::string& path, std::string* failure)
{
    m_sections.clear();
    std::string text;
    std::string why;
    if (!ReadWholeFile(path, text, why))
    {
        if (errno == ENOENT) return true;
        if (failure) *failure = why;
        return false;
    }
    std::istringstream in(text);
    std::string line;
    std::string section;
    while (std::getline(in, line))
    {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']')
        {
            section = Trim(line.substr(1, line.size() - 2));
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == std::string::npos || section.empty()) continue;
        const std::string key = Trim(line.substr(0, equals));
        if (!key.empty()) m_sections[section][key] = Trim(line.substr(equals + 1));
    }
    return true;
}

bool Profile::Save(const std::string& path, std::string* failure) const
{
    std::error_code error;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    std::string text;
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
    return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

void Profile::SetInt(const std::string& section, const std::string& key, int32_t value)
{
    m_sections[section][key] = std::to_string(value);
}

std::string Profile::GetString(const std::string& section, const std::string& key,
                               const std::string& fallback) const
{
    return Has(section, key) ? m_sections.at(section).at(key) : fallback;
}

void Profile::SetString(const std::string& section, const std::string& key, const std::string& value)
{
    m_sections[OneLine(section)][OneLine(key)] = OneLine(value);
}

bool Profile::Has(const std::string& section, const std::string& key) const
{
    const auto found = m_sections.find(section);
    return found != m_sections.end() && found->second.count(key) != 0;
}

std::string DefaultProfilePath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return std::string(config) + "/tolvane/settings.ini";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/tolvane/settings.ini";
    return {};
}

} // namespace platform
