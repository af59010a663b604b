#include "platform/profile.h"

#include "platform/file_replace.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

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

bool Profile::Load(const std::string& path)
{
    m_sections.clear();
    std::ifstream in(path);
    if (!in)
    {
        std::error_code error;
        return !std::filesystem::exists(path, error) && !error;
    }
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

bool Profile::Save(const std::string& path) const
{
    std::error_code error;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
    // A fresh name beside the file, then one rename: a crash leaves the old settings or the new ones.
    const std::string temporary = path + ".tmp";
    RemoveFile(temporary);
    std::FILE* out = CreateNewFile(temporary);
    if (out == nullptr) return false;
    bool ok = true;
    for (const auto& [section, keys] : m_sections)
    {
        ok = ok && std::fprintf(out, "[%s]\n", section.c_str()) >= 0;
        for (const auto& [key, value] : keys)
            ok = ok && std::fprintf(out, "%s=%s\n", key.c_str(), value.c_str()) >= 0;
        ok = ok && std::fputc('\n', out) != EOF;
    }
    ok = SyncStream(out) && ok;
    ok = std::fclose(out) == 0 && ok;
    if (ok && ReplaceFile(temporary, path)) return true;
    RemoveFile(temporary);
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

std::string DefaultDataPath(const char* name)
{
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') return std::string(data) + "/tolvane/" + name;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/tolvane/" + name;
    return {};
}

} // namespace platform
