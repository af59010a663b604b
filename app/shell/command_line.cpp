/*
 * Turns the program's arguments into ShellOptions. ParseShellOptions walks them once from left to
 * right, takes its own options with their values, and hands what does not begin with two dashes to
 * CLanguageCommandLineInfo, which looks for a language word. The first bad option or value ends
 * the walk with an error text, and what was already written to the options stays there. Naming a
 * language also sets the system locale at once, before the rest of the line has been checked.
 */
#include "app/shell/command_line.h"

#include "app/view/program_options.h"
#include "engine/core/system.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

// Searches for a language word anywhere in the text, ignoring case, so "FRENCH" and
// "my-french-setup" both give 2. Without a match neither m_language nor the locale changes, and
// the caller relies on that to tell whether a word was found.
void CLanguageCommandLineInfo::ParseParam(const char* text, bool /*isFlag*/, bool /*isLast*/)
{
    if (text == nullptr) return;
    std::string lower(text);
    // The lambda takes unsigned char because tolower is undefined for negative values, which a
    // plain char can hold for letters outside ASCII.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static constexpr struct
    {
        const char* word;
        int32_t language;
    } kWords[] = {{"english", 1}, {"french", 2}, {"german", 3}, {"italian", 4}, {"russian", 6}};
    // The first match in table order wins, not the first in the text: "german-french" gives
    // french. No entry has the number 0, which ParseShellOptions uses for "nothing found".
    for (const auto& entry : kWords)
        if (lower.find(entry.word) != std::string::npos)
        {
            m_language = entry.language;
            GetSystem().locale.SetLanguage(entry.language);
            return;
        }
}

namespace
{
// Splits the text at commas and requires each piece to be a number from 1 to 255. "3,17" gives "3"
// from at = 0, then at = 2 and "17" up to the end. Repeated ids are kept, and after a failure out
// still holds the ids before the bad piece.
bool ParseCountries(const std::string& text, std::vector<int32_t>& out)
{
    out.clear();
    size_t at = 0;
    while (true)
    {
        const size_t comma = text.find(',', at);
        int32_t id = 0;
        if (!ParseBoundedNumber(text.substr(at, comma == std::string::npos ? std::string::npos : comma - at), 1,
                                255, id))
            return false;
        out.push_back(id);
        if (comma == std::string::npos) return true;
        // at can equal the text's length after a trailing comma; substr allows that and returns an
        // empty piece, which is then parsed like the others.
        at = comma + 1;
    }
}
} // namespace

bool ParseShellOptions(const std::vector<std::string>& args, ShellOptions& out, std::string& error)
{
    CLanguageCommandLineInfo info;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        const bool last = i + 1 == args.size();
        if (a == "--help" || a == "-h")
            out.help = true;
        else if (a == "--verbose")
            out.verbose = true;
        else if (a == "--headless")
            out.headless = true;
        else if (a == "--developer")
            out.developer = true;
        else if (a == "--size" || a == "--language" || a == "--script" || a == "--fixed-step" || a == "--shots" ||
                 a == "--root" || a == "--frames" || a == "--seed" || a == "--countries")
        {
            // An option with a value needs both its name in the list above and a branch below.
            // With the name alone it would swallow its value and do nothing.
            if (!hasValue)
            {
                error = a + " needs a value";
                return false;
            }
            // The index moves past the value, so the loop does not read it as an argument of its
            // own. The value is taken as it stands, even if it begins with dashes.
            const std::string& value = args[++i];
            if (a == "--size")
            {
                // Pages are laid out for 640x512 at the least; a smaller window would cut them.
                if (!ParseClientSize(value, out.width, out.height) || out.width < kShellMinWidth ||
                    out.height < kShellMinHeight)
                {
                    error = "--size takes WxH from 640x512 to 8192x8192, not " + value;
                    return false;
                }
                out.sizeGiven = true;
            }
            else if (a == "--language")
            {
                const int32_t before = info.m_language;
                // Zero marks "no word found": "german" turns it into 3, while "spanish" leaves it
                // at 0 and is refused, with the earlier choice put back.
                info.m_language = 0;
                info.ParseParam(value.c_str(), false, i + 1 == args.size());
                if (info.m_language == 0)
                {
                    info.m_language = before;
                    error = "--language takes english, french, german, italian or russian";
                    return false;
                }
                // Needed because language 1 is also the default; the flag alone tells a chosen
                // english from no choice.
                out.languageGiven = true;
            }
            else if (a == "--script")
                out.script = value;
            else if (a == "--shots")
                out.shots = value;
            else if (a == "--root")
                out.root = value;
            else if (a == "--fixed-step" && !ParseBoundedNumber(value, 1, 1000, out.fixedStepMs))
            {
                error = "--fixed-step takes milliseconds, 1 to 1000";
                return false;
            }
            else if (a == "--seed" && !ParseBoundedNumber(value, 1, 2147483646, out.seed))
            {
                // The number branches parse inside their conditions. On success the condition is
                // false and the remaining name tests fail too, so the chain ends with the value
                // already stored. Zero is refused here because a seed of 0 in ShellOptions means
                // one drawn from the clock.
                error = "--seed takes a number, 1 to 2147483646";
                return false;
            }
            else if (a == "--countries" && !ParseCountries(value, out.countries))
            {
                error = "--countries takes country ids, 1 to 255, separated by commas";
                return false;
            }
            else if (a == "--frames" && !ParseBoundedNumber(value, 1, 1000000, out.frames))
            {
                error = "--frames takes a count of 1 or more";
                return false;
            }
        }
        else if (a.rfind("--", 0) == 0)
        {
            // This prefix test comes before the language words, so "--german" is an unknown option
            // while "-german" is a language.
            error = "unknown option " + a;
            return false;
        }
        else
        {
            // The language words may come as "-FRENCH", "/german" or a bare word.
            const bool flag = !a.empty() && (a[0] == '-' || a[0] == '/');
            const int32_t before = info.m_language;
            // Same test with 0 as for --language, but an argument without a language word is
            // passed over silently: after "-german" a plain "foo" leaves the language at 3.
            info.m_language = 0;
            info.ParseParam(a.c_str() + (flag ? 1 : 0), flag, last);
            if (info.m_language == 0)
                info.m_language = before;
            else
                out.languageGiven = true;
        }
    }
    // Stored only once the whole line has been accepted, so after an error out.language keeps the
    // value it came with.
    out.language = info.m_language;
    return true;
}

// One string literal joined from its lines, so the caller must not free it. The ranges and names
// repeat those in ParseShellOptions by hand and must be changed together with them.
const char* ShellHelpText()
{
    return "usage: tolvane [OPTION]... [LANGUAGE]\n"
           "The football club management game, in a window (or without one with --headless).\n"
           "  --help            list these options and end\n"
           "  --size WxH        the window's inner size, 640x512 to 8192x8192 (default 1280x1024)\n"
           "  --language NAME   english, french, german, italian or russian (a bare word such as -german too);\n"
           "                    without one, the settings file's [Options] Language, which may also be spanish\n"
           "                    or dutch\n"
           "  --root DIR        the folder holding the game's content (default: the current folder); saves go\n"
           "                    there too instead of $XDG_DATA_HOME/tolvane/saves\n"
           "  --headless        run without a window (no display needed)\n"
           "  --script FILE     play an input script (keys, clicks, checks, shots)\n"
           "  --fixed-step MS   every frame is MS milliseconds long (1 to 1000), so a run is the same each time\n"
           "  --shots DIR       the folder of the script's screenshots\n"
           "  --frames N        end after N frames\n"
           "  --seed N          the seed of every new game (1 to 2147483646; default: from the clock)\n"
           "  --countries IDS   a quick game's playable countries, ids separated by commas\n"
           "  --developer       show the developer menu bar from the start\n"
           "  --verbose         also print the log window's lines (start-up, textures, renderer) here\n";
}
