#pragma once
// The program's settings file: sections of "key=value" lines (an INI file) under the per-user config folder,
// read whole at start-up and written whole (a new file moved over the old one) when something is stored.
// Numbers are decimal integers; a key that is missing, or whose value is no number, answers the default.

#include <cstdint>
#include <map>
#include <string>

namespace platform
{

class Profile
{
public:
    // Reads the file; a missing file gives an empty profile and true, an unreadable one (or one that is no
    // regular file) false, with the reason in failure when given.
    bool Load(const std::string& path, std::string* failure = nullptr);
    // Writes every section (creating the folder when needed) as a whole new file (WholeFileWriter); false
    // when the file cannot be written, with the reason in failure when given.
    bool Save(const std::string& path, std::string* failure = nullptr) const;

    int32_t GetInt(const std::string& section, const std::string& key, int32_t fallback) const;
    // As SetString.
    bool SetInt(const std::string& section, const std::string& key, int32_t value);
    std::string GetString(const std::string& section, const std::string& key, const std::string& fallback) const;
    // Line breaks and the leading/trailing blanks of names and values would not survive the file: they are
    // dropped. A name that would read back as something else is refused (false, nothing stored): an empty
    // section or key, a key holding '=' or starting with '[', ';' or '#' (a section line or a comment).
    bool SetString(const std::string& section, const std::string& key, const std::string& value);
    bool Has(const std::string& section, const std::string& key) const;
    void Clear() { m_sections.clear(); }
    // The lines the last Load could not take (no "key=value", or before any section), in one sentence for the
    // log; empty when there were none. They are not written back.
    const std::string& GetIgnoredLines() const { return m_ignored; }

private:
    std::map<std::string, std::map<std::string, std::string>> m_sections;
    std::string m_ignored;
};

// "$XDG_CONFIG_HOME/tolvane/settings.ini", or "$HOME/.config/tolvane/settings.ini" without it; empty when
// neither is set.
std::string DefaultProfilePath();

// "$XDG_DATA_HOME/tolvane/NAME", or "$HOME/.local/share/tolvane/NAME" without it: the user's own files the
// game writes (its logs, its saves). Empty when neither is set.
std::string DefaultDataPath(const char* name);

// "$XDG_DATA_HOME/tolvane/saves", or "$HOME/.local/share/tolvane/saves" without it; empty when neither is set.
std::string DefaultSaveFolder();

} // namespace platform
