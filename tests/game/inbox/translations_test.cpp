// Every language's sources held to the English ones: message texts, conversation scripts and the text tables
// (progressor, facilities, interface). Each translated text keeps the English tokens, is no longer the English
// wording, and fits the language's code page; each script translation words only nodes the English script
// words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/inbox/message_text.h"
#include "tools/content/codepage.h"
#include "tools/content/facilities_writer.h"
#include "tools/content/messages_writer.h"
#include "tools/content/progressor_writer.h"
#include "tools/content/scripts_writer.h"
#include "tools/content/source_text.h"
#include "tools/content/world_compiler.h"

namespace
{
// How far each language's translation has landed; change a language's state here as its translation lands.
//   Complete: it words every entry the English sources word, and every entry is checked.
//   Partial:  only the entries it has are checked (tokens, script structure, code page, no English left).
//   Pending:  its files still hold texts written against an older English; their faults are printed, not failed.
enum class eHeld
{
    Complete,
    Partial,
    Pending,
};
// The main test checks this map in both directions: a language of the game without an entry stops
// it, and an entry for a language the game does not list fails it.
const std::map<std::string, eHeld> kLanguageStates = {
    {"French", eHeld::Complete}, {"German", eHeld::Complete},  {"Italian", eHeld::Complete},
    {"Spanish", eHeld::Complete}, {"Russian", eHeld::Complete}, {"Dutch", eHeld::Complete},
};

namespace fs = std::filesystem;
const fs::path kData = TOLVANE_DATA_DIR;

std::string ReadText(const fs::path& path)
{
    // Binary mode hands over the bytes unchanged, line ends included. A file that cannot be opened
    // yields an empty string, not an error, which is why the message and interface checks ask
    // fs::exists first.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tokens of a text, sorted: the message expander's %-tokens and the {name} fields of the tables.
std::vector<std::string> TokensOf(const std::string& text)
{
    // Sorting lets a translation move its tokens while their number still counts: '%c2 bat %c' and
    // '%c beat %c2' both give %c and %c2, but a second %c2 makes the lists differ.
    std::vector<std::string> tokens;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '%')
        {
            // The parsed length leaves out the percent sign, hence the 1. Skipping length - 1
            // characters lets the loop's own step land just behind the token.
            const size_t length = 1 + static_cast<size_t>(MessageTokenLength(ParseMessageToken(text.c_str() + i)));
            tokens.push_back(text.substr(i, length));
            i += length - 1;
        }
        else if (text[i] == '{')
        {
            // An opening brace that is never closed ends the scan, so tokens after it are not
            // collected.
            const size_t close = text.find('}', i);
            if (close == std::string::npos) break;
            tokens.push_back(text.substr(i, close + 1 - i));
            i = close;
        }
    std::sort(tokens.begin(), tokens.end());
    return tokens;
}

// The words of a text without its tokens and numbers, lower-cased and one blank apart.
std::string WordsOf(const std::string& text)
{
    // Tokens, digits and punctuation just set the flag, and the blank is written when the next
    // word starts, so none is left at either end. 'Record gate of 12,000 at %s' becomes 'record
    // gate of at', the same as with 30,000.
    std::string words;
    bool blank = true;
    for (size_t i = 0; i < text.size(); ++i)
    {
        // isalpha and tolower need a non-negative value, which plain char does not promise for
        // bytes from 0x80 up. Those bytes count as letters below, so accented and Cyrillic words
        // in UTF-8 stay whole.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '%')
            i += static_cast<size_t>(MessageTokenLength(ParseMessageToken(text.c_str() + i)));
        else if (c == '{' && text.find('}', i) != std::string::npos)
            i = text.find('}', i);
        else if (std::isalpha(c) || c >= 0x80 || (c == '-' && !blank)) // "Play-offs" is one word
        {
            if (!blank || words.empty()) words += static_cast<char>(std::tolower(c));
            else words += std::string(" ") + static_cast<char>(std::tolower(c));
            blank = false;
            continue;
        }
        blank = true;
    }
    return words;
}

// The faults of one language, gathered over every source.
struct LanguageCheck
{
    std::string language;
    content::eCodepage codepage;
    // Decides only whether missing entries are faults; a text that is there is checked whatever
    // the value.
    bool complete = false;
    std::vector<std::string> faults;

    // A translated text against its English one. A single word may be the same in both languages ("Club");
    // a longer text that differs from the English only in its names and numbers is the English left behind.
    void Text(const std::string& where, const std::string& text, const std::string& english)
    {
        // The checks here are independent of one another, so one text can add several faults.
        if (content::Trim(text).empty() != content::Trim(english).empty())
            faults.push_back(where + ": empty where the English is not, or the other way round: '" + text + "'");
        if (TokensOf(text) != TokensOf(english))
            faults.push_back(where + ": tokens differ from the English '" + english + "': '" + text + "'");
        const std::string words = WordsOf(text);
        // Without a blank there is one word at most, and that may match the English. The stripped
        // words are compared, so a changed number or letter case does not hide a text left in
        // English.
        if (words.find(' ') != std::string::npos && words == WordsOf(english))
            faults.push_back(where + ": still the English: '" + text + "'");
        try
        {
            // The encoded bytes are dropped; what counts is whether encoding throws for a
            // character the code page lacks. The exception's own text goes into the fault.
            content::EncodeText(text, codepage);
        }
        catch (const std::exception& e)
        {
            faults.push_back(where + ": " + e.what() + ": '" + text + "'");
        }
    }
    void Missing(const std::string& where)
    {
        if (complete) faults.push_back(where + ": not translated");
    }
};

// Entries keyed alike in English and the language (message ids, interface ids).
template <typename Key, typename Value, typename Each>
void CompareKeyed(LanguageCheck& check, const std::string& source, const std::map<Key, Value>& english,
                  const std::map<Key, Value>& own, Each each)
{
    // Goes through both maps: the language's entries first, to report keys unknown to English and
    // compare the rest, then the English ones for keys the language lacks. The key must be a
    // number, since std::to_string builds the place name.
    for (const auto& [key, value] : own)
    {
        const auto it = english.find(key);
        if (it == english.end())
            check.faults.push_back(source + " " + std::to_string(key) + ": English has no such entry");
        else
            each(source + " " + std::to_string(key), value, it->second);
    }
    for (const auto& entry : english)
        if (!own.count(entry.first)) check.Missing(source + " " + std::to_string(entry.first));
}

void CheckMessages(LanguageCheck& check)
{
    const fs::path folder = kData / "inbox" / "texts";
    // A language without a file gets an empty map, so each English message counts as missing: a
    // fault when the language is complete, nothing otherwise.
    const auto parse = [&](const std::string& name) {
        const fs::path path = folder / (name + ".txt");
        return fs::exists(path) ? content::ParseMessageTextsText(ReadText(path), path.string(), content::eCodepage::Raw)
                                : std::map<uint32_t, content::MessageTexts>();
    };
    CompareKeyed(check, "message", parse("English"), parse(check.language),
                 [&](const std::string& where, const content::MessageTexts& own, const content::MessageTexts& en) {
                     check.Text(where + " headline", own.headline, en.headline);
                     check.Text(where + " body", own.body, en.body);
                 });
}

// A script translation: "label | line" a node, in any order.
std::map<std::string, std::string> ParseScriptTranslation(LanguageCheck& check, const std::string& where,
                                                          const std::string& text)
{
    // The first wording of a label is kept; a repeat is reported and dropped.
    std::map<std::string, std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
    {
        const std::string trimmed = content::Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        const size_t bar = trimmed.find('|');
        // Without a bar, find returns npos and substr takes the whole line, so the label can be
        // cut before the test for the bar. Only the first bar splits; a later one stays in the
        // line.
        const std::string label = content::Trim(trimmed.substr(0, bar));
        if (bar == std::string::npos)
            check.faults.push_back(where + ": not 'label | line': '" + trimmed + "'");
        else if (!lines.emplace(label, content::Trim(trimmed.substr(bar + 1))).second)
            check.faults.push_back(where + " " + label + ": worded twice");
    }
    return lines;
}

// The script's structure stays the English one: a translation words exactly the nodes the English words, no
// other label and no node the English leaves silent (a function call, an end).
void CheckScript(LanguageCheck& check, const std::string& where, const std::vector<content::ScriptNodeSource>& english,
                 const std::map<std::string, std::string>& own)
{
    for (const auto& [label, line] : own)
    {
        // A lambda cannot capture a structured binding before C++20, so the label gets an ordinary
        // reference for it.
        const std::string& wanted = label;
        const auto node = std::find_if(english.begin(), english.end(), [&](const auto& n) { return n.label == wanted; });
        if (node == english.end())
            check.faults.push_back(where + " " + label + ": the English script has no such node");
        else if (node->text.empty())
            check.faults.push_back(where + " " + label + ": the English node says nothing: '" + line + "'");
        else
            check.Text(where + " " + label, line, node->text);
    }
    // Nodes without English text are passed over here, so a translation is expected to leave them
    // out.
    for (const content::ScriptNodeSource& node : english)
        if (!node.text.empty() && !own.count(node.label)) check.Missing(where + " " + node.label);
}

void CheckScripts(LanguageCheck& check)
{
    const fs::path folder = kData / "inbox" / "scripts";
    std::map<std::string, std::vector<content::ScriptNodeSource>> english; // by script number, "002"
    // The iterator does not descend, and the language folders beside the sources are not regular
    // files, so their translations stay out of the English map.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
        {
            // The number is the stem up to the first hyphen, or the whole stem if there is none. A
            // translation is matched by its whole stem, so the one for '002-...' has to be named
            // '002'.
            const std::string stem = entry.path().stem().string();
            english[stem.substr(0, stem.find('-'))] =
                content::ParseScriptSource(ReadText(entry.path()), entry.path().string());
        }
    // A fatal failure returns from this function alone; the other checks of the language still
    // run.
    ASSERT_FALSE(english.empty());
    const fs::path own = folder / check.language;
    std::set<std::string> translated;
    if (fs::is_directory(own))
        for (const auto& entry : fs::directory_iterator(own))
        {
            const std::string number = entry.path().stem().string();
            const std::string where = "script " + check.language + "/" + entry.path().filename().string();
            translated.insert(number);
            const auto it = english.find(number);
            if (it == english.end())
                check.faults.push_back(where + ": no English script has this number");
            else
                CheckScript(check, where, it->second, ParseScriptTranslation(check, where, ReadText(entry.path())));
        }
    // A script without a translation file counts as one fault, not one for each node.
    for (const auto& entry : english)
        if (!translated.count(entry.first)) check.Missing("script " + entry.first);
}

void CheckProgressor(LanguageCheck& check)
{
    const fs::path path = kData / "competitions" / "progressor.txt";
    for (const content::ProgressorTypeSource& type : content::ParseProgressorText(ReadText(path), path.string()))
    {
        const std::string where = "progressor type " + std::to_string(type.id);
        // This table holds its languages side by side within each type, so the English is looked
        // up next to the translation. A type that has the language but no English is not compared.
        const auto own = type.texts.find(check.language);
        const auto english = type.texts.find("English");
        if (own == type.texts.end())
            check.Missing(where);
        else if (english != type.texts.end())
        {
            check.Text(where + " title", own->second.first, english->second.first);
            check.Text(where + " line", own->second.second, english->second.second);
        }
    }
}

void CheckFacilities(LanguageCheck& check)
{
    const fs::path path = kData / "clubs" / "facilities.txt";
    const content::FacilitySource source = content::ParseFacilitiesText(ReadText(path), path.string());
    // Returns an iterator into source, which therefore has to outlive both results.
    const auto find = [&](const std::string& name) {
        return std::find_if(source.languages.begin(), source.languages.end(),
                            [&](const content::FacilityLanguage& l) { return l.folder == name; });
    };
    const auto own = find(check.language);
    const auto english = find("English");
    ASSERT_NE(english, source.languages.end());
    if (own == source.languages.end()) return check.Missing("facilities");
    // The bounds here and in the category loops come from the translation and also index the
    // English, so the two languages must have tables of the same shape.
    for (size_t i = 0; i < own->grades.size(); ++i)
        check.Text("facility grade " + std::to_string(i + 1), own->grades[i], english->grades[i]);
    check.Text("facility level", own->level, english->level);
    // Category 0 is left out, and the fault numbers the texts from 1.
    for (size_t c = 1; c < own->category.size(); ++c)
        for (size_t t = 0; t < own->category[c].size(); ++t)
            check.Text("facility category " + std::to_string(c) + " text " + std::to_string(t + 1),
                       own->category[c][t], english->category[c][t]);
}

void CheckInterface(LanguageCheck& check)
{
    const fs::path folder = kData / "world" / "interface";
    const auto parse = [&](const std::string& name) {
        const fs::path path = folder / (name + ".txt");
        return fs::exists(path) ? content::ParseInterfaceText(ReadText(path), path.string())
                                : std::map<int32_t, std::string>();
    };
    CompareKeyed(check, "interface", parse("English"), parse(check.language),
                 [&](const std::string& where, const std::string& own, const std::string& en) {
                     check.Text(where, own, en);
                 });
}

TEST(Translations, EveryLanguageKeepsTheEnglishTokensAndStructureInItsOwnWordsAndCodePage)
{
    // A copy to cross off: each translated language met is erased, so a name left at the end
    // belongs to no language of the game.
    std::map<std::string, eHeld> unseen = kLanguageStates;
    for (const content::MessageLanguage& language : content::MessageLanguages())
    {
        if (std::string(language.name) == "English") continue;
        const auto state = unseen.find(language.name);
        ASSERT_NE(state, unseen.end()) << language.name << " has no state in kLanguageStates";
        // The state is copied before the erase, which makes the iterator invalid.
        const eHeld held = state->second;
        unseen.erase(state);
        LanguageCheck check{language.name, language.codepage, held == eHeld::Complete, {}};
        CheckMessages(check);
        CheckScripts(check);
        CheckProgressor(check);
        CheckFacilities(check);
        CheckInterface(check);
        if (held == eHeld::Pending)
        {
            if (!check.faults.empty())
                std::printf("%s (pending): %zu faults, the first: %s\n", language.name, check.faults.size(),
                            check.faults.front().c_str());
            continue;
        }
        // ADD_FAILURE does not stop the test, so one run lists the faults of this language and
        // goes on to the next.
        for (const std::string& fault : check.faults)
            ADD_FAILURE() << language.name << ": " << fault;
    }
    // The message is built only on failure, so begin() is not dereferenced when the map is empty.
    EXPECT_TRUE(unseen.empty()) << "not a language of the game: " << unseen.begin()->first;
}

// The checks themselves, on small texts: each fault is found, and what a translation may do passes.
TEST(Translations, TheCheckFindsEachKindOfFault)
{
    // The expected fault is a piece of the message, and other faults may come with it. The
    // Cyrillic row looks for '1252', which has to come from the encoder's exception, as Text
    // itself does not write it.
    struct Case
    {
        const char* text;
        const char* english;
        content::eCodepage codepage;
        const char* fault; // nullptr: no fault
    } cases[] = {
        {"%c2 bat %c 3-1", "%c beat %c2 3-1", content::eCodepage::Cp1252, nullptr}, // tokens may move
        {"%c gagne", "%c beat %c2", content::eCodepage::Cp1252, "tokens differ"},
        {"%c a battu %c2 %c2", "%c beat %c2", content::eCodepage::Cp1252, "tokens differ"},
        {"%cs gagne", "%c wins", content::eCodepage::Cp1252, "tokens differ"}, // a letter glued to the token
        {"{grade} Stadium ({size} seats)", "{grade} Stadium ({size} seats)", content::eCodepage::Cp1252,
         "still the English"},
        {"Record gate of 12,000 at %s", "Record gate of 30,000 at %s", content::eCodepage::Cp1252, "still the English"},
        {"Club", "Club", content::eCodepage::Cp1252, nullptr}, // one word may be shared
        {"Play-offs", "Play-Offs", content::eCodepage::Cp1252, nullptr},
        {"Stade ({grade})", "{grade} Stadium", content::eCodepage::Cp1252, nullptr},
        {"Le président", "The chairman", content::eCodepage::Cp1252, nullptr},
        {"Президент", "The chairman", content::eCodepage::Cp1252, "1252"},
        {"Президент клуба", "The chairman", content::eCodepage::Cp1251, nullptr},
        {"Œuvre – «bien»", "Good work", content::eCodepage::Cp1252, nullptr},
        {"", "The chairman", content::eCodepage::Cp1252, "empty"},
    };
    for (const Case& c : cases)
    {
        // The value of complete does not matter here, as Text never reads it.
        LanguageCheck check{"French", c.codepage, false, {}};
        check.Text("t", c.text, c.english);
        if (!c.fault)
            EXPECT_TRUE(check.faults.empty()) << c.text << ": " << check.faults.front();
        else
            EXPECT_TRUE(std::any_of(check.faults.begin(), check.faults.end(),
                                    [&](const std::string& f) { return f.find(c.fault) != std::string::npos; }))
                << c.text << " should fail with '" << c.fault << "'";
    }

    // Four nodes, of which start and yes speak while judge and end are silent. That gives lines to
    // translate, nodes to leave alone and a set of labels that 'no' is not part of.
    const std::vector<content::ScriptNodeSource> english = content::ParseScriptSource(
        "start kind=1 entry=2 | You wanted to see me?\n"
        "judge parent=start kind=6 fn=133 |\n"
        "yes   parent=judge answer=1 | Very well.\n"
        "end   parent=yes kind=7 result=1 |\n",
        "fixture");
    const std::map<std::string, std::string> fine = {{"start", "Vous vouliez me voir ?"}, {"yes", "Très bien."}};
    // The map with start alone appears twice: it passes as an incomplete translation and fails as
    // a complete one, because yes is then missing.
    const struct
    {
        std::map<std::string, std::string> own;
        bool complete;
        const char* fault;
    } scripts[] = {
        {fine, true, nullptr},
        {{{"start", "Vous vouliez me voir ?"}}, false, nullptr},
        {{{"start", "Vous vouliez me voir ?"}}, true, "yes: not translated"},
        {{{"start", "Vous vouliez me voir ?"}, {"judge", "Voyons."}}, false, "the English node says nothing"},
        {{{"start", "Vous vouliez me voir ?"}, {"no", "Non."}}, false, "no such node"},
    };
    for (const auto& s : scripts)
    {
        LanguageCheck check{"French", content::eCodepage::Cp1252, s.complete, {}};
        CheckScript(check, "script", english, s.own);
        if (!s.fault)
            EXPECT_TRUE(check.faults.empty()) << check.faults.front();
        else
            EXPECT_TRUE(std::any_of(check.faults.begin(), check.faults.end(),
                                    [&](const std::string& f) { return f.find(s.fault) != std::string::npos; }))
                << "should fail with '" << s.fault << "'";
    }
}
} // namespace
