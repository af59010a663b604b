// Inbox message templates: "MESSAGES.BIN" (12-byte records in the record-file frame) and its text table
// "MESSAGES.SIN" / ".SOF", one set per language.
//
// The templates, shared by every language (data/inbox/messages.txt), one line per id or id range:
//
//   # id     class delay  filters ...
//   269      0     0      league country shortlist
//   1221-1293 0    0      always
//
// class 0..3, delay 0..7 days; the filter words are always, always-b, shortlist, star, rating, league,
// country, opponent and no-club, plus "extra" (the record's extra flag) and "param=N" (0..65535). An id
// is given once.
//
// The texts of a language (data/inbox/texts/<Language>.txt), one line per id:
//
//   269: Player on the list | %pf %ps has been put on the transfer list.
//
// headline, then body, split at the first " | ". A language that lacks an id takes the English texts; English
// must word every id.
#pragma once

#include "tools/content/codepage.h"
#include "tools/content/string_table_writer.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace content
{
struct MessageTemplateSource
{
    uint32_t id = 0;      // 1..2012
    uint32_t klass = 0;   // 2 bits
    uint32_t delay = 0;   // 3 bits
    uint32_t filters = 0; // the template's filter bits 0..8, in the game's order
    bool extra = false;   // w0 bit 0
    uint32_t param = 0;   // 16 bits
};

struct MessageTexts
{
    std::string headline;
    std::string body;
};

struct MessageFiles
{
    std::vector<uint8_t> records; // "MESSAGES.BIN"
    StringTableImage texts;       // "MESSAGES.SIN" and ".SOF"
    int32_t fromEnglish = 0;      // ids the language lacked
};

// Parse the readable forms; throw std::runtime_error with "name:line: message".
std::vector<MessageTemplateSource> ParseMessageTemplatesText(const std::string& text,
                                                             const std::string& sourceName);
std::map<uint32_t, MessageTexts> ParseMessageTextsText(const std::string& text, const std::string& sourceName,
                                                       eCodepage codepage = eCodepage::Cp1252);

// One 12-byte record for the given text indexes.
std::vector<uint8_t> PackMessageRecord(const MessageTemplateSource& tmpl, uint16_t headlineText,
                                       uint16_t bodyText);

// The files of one language; throws when English lacks an id or a language words an id no template has.
MessageFiles BuildMessageFiles(const std::vector<MessageTemplateSource>& templates,
                               const std::map<uint32_t, MessageTexts>& language,
                               const std::map<uint32_t, MessageTexts>& english);

// The seven languages of the game with their code pages (Russian 1251).
struct MessageLanguage
{
    const char* name;
    eCodepage codepage;
};
const std::vector<MessageLanguage>& MessageLanguages();

// tolvane-content messages <messages.txt> <texts folder> <asset root>: every language's files into
// <asset root>/ASSETS/<Language>, reporting on stdout how many ids each language took from English. 0, or
// throws std::runtime_error.
int RunMessagesCommand(const std::vector<std::string>& args);
} // namespace content
