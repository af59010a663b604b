// Page files ("<NAME>.MNB") from readable page sources, one copy per game language.
//
// A page set is a folder: pages/<name>.txt (one page each) and texts/<Language>.txt ("KEY = text" lines,
// English wording every key; another language lacking a key takes the English text). A page source is one
// block per element:
//
//   # a comment
//   element Poly Left          (type by its name or number, then the element's name)
//     parent Root              (an element earlier or later in the same file)
//     position 200 256 0       scale 1 1 1     rotation 0 0 0     size 160 120
//     colour 255 200 40 40     (alpha red green blue, all four corners)
//     corners 255 0 0 0  255 0 0 0  255 0 0 0  255 0 0 0   (clockwise from the top-left)
//     layer 3                  flags focusable no-relative-scale align-left ...
//     bind 3/12                (container / field)    link output 5 back    format 7   (the value's text form)
//     tab 2    group 1    script NAME    text KEY    render-state 0x000B0605
//     question 4    menu-flags show-when-yes keep-when-empty    (Menu)
//     values 1 2    options 3 1                                 (Object: first, second; mode, option words)
//     light 1 100 45 0                                          (Light: type, range, angle, index)
//     font 2   align centre   mode box|ticker|line|none   underline   upper-case   no-highlight   no-shadow
//     shadow 1 1 255 0 0 0   max-length 12   ticker-speed 0.5   types-into NAME
//     label KEY   label-offset 0 -20   label-colour 255 255 255 0   label-align right   (Text)
//     cut 0.25 0 0.5 0.5   texture-flags 1                     (Texture: texture coordinates, flag bits)
//     prefix BG*   base MAIN1.PNG   variants 3   background random white no-club   (Background)
//     grid 4 10   caption KEY   anchor left   style wide   ...   (widgets: see page_writer_widget.h)
//     event 101                (an event of the element; the step lines after it are its timeline)
//     step move-to 0 10 from 0 0 0 to 100 0 0 ease-in 51 ease-out 204
//                              (kind by its word or number, start and end frames, then fields by name;
//                              a field left out keeps its default; elements by name, strings as one word)
//
// Ids are given in file order, unique across the whole set; string id 0 is a dummy text.
#pragma once

#include "tools/content/codepage.h"
#include "tools/content/page_writer_widgets.h"
#include "tools/content/page_writer_cursor.h"
#include "ui/runtime/ui_page_file.h"
#include "ui/runtime/ui_text_records.h"
#include "ui/widgets/ui_event_records.h"
#include "ui/widgets/uip_widget_records.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace content
{
// The frame, string pool, header and entries of one page file, checked as they are added.
class PageFileWriter
{
public:
    PageFileWriter();
    // The text's string id (equal texts share one); throws when the pool's ids run out.
    uint16_t AddString(const std::string& text);
    // One entry: the common record, the type's extra record and any data after it. Throws when the extra
    // record's length is not the type's.
    void AddElement(const ui_page::sElementRecord& record, const std::vector<uint8_t>& extra,
                    const std::vector<uint8_t>& after = {});
    std::vector<uint8_t> Finish(ui_page::sPageHeader header) const;
    // Finish with the object count as given, for files that lie about it.
    std::vector<uint8_t> FinishWithCount(ui_page::sPageHeader header, uint32_t objectCount) const;

private:
    std::vector<std::string> m_strings;
    std::map<std::string, uint16_t> m_ids;
    std::vector<uint8_t> m_entries;
    uint32_t m_count = 0;
};

// The extra records of the types a page source can describe.
std::vector<uint8_t> PackMenuRecord(const ui_page::sMenuRecord& menu);
std::vector<uint8_t> PackObjectRecord(const ui_page::sObjectRecord& object);
std::vector<uint8_t> PackLightRecord(const ui_page::sLightRecord& light);
std::vector<uint8_t> PackTextRecord(const ui_page::sTextRecord& text);
std::vector<uint8_t> PackTextureRecord(const ui_page::sTextureRecord& texture);
std::vector<uint8_t> PackBackgroundRecord(const ui_page::sBackgroundRecord& background);

struct PageStepSource
{
    int line = 0;
    const ui_event::sStepKind* kind = nullptr;
    int16_t start = 0, end = 1;
    std::vector<std::pair<const ui_event::sStepField*, std::vector<std::string>>> values;
};

struct PageEventSource
{
    int16_t id = 0;
    std::vector<PageStepSource> steps;
};

struct PageSheetSource; // the pages and columns of a Spread Sheet (page_writer_sheet.h)

struct PageElementSource
{
    int line = 0;
    int32_t type = 0;
    uint32_t explicitId = 0; // 0: numbered in page order
    std::string name, parent, script, textKey;
    std::string labelKey, typesInto, prefix, baseName; // Text and Background
    ui_page::sElementRecord record;
    ui_page::sMenuRecord menu;
    ui_page::sObjectRecord object;
    ui_page::sLightRecord light;
    ui_page::sTextRecord text;
    ui_page::sTextureRecord texture;
    ui_page::sBackgroundRecord background;
    ui_page::sWidgetRecord widget; // every widget type (page_writer_widget.h)
    ui_page::sButtonRecord button; // its caption from textKey
    PageWidgetsSource widgets;
    CursorElementSource cursor; // Selection Box, Scroll Bar and element links
    std::shared_ptr<PageSheetSource> sheet; // Spread Sheet
    std::vector<PageEventSource> events;
};

struct PageSource
{
    std::string name; // the file's name without its extension
    std::vector<PageElementSource> elements;
};

// Parses one page; throws std::runtime_error "name:line: message".
PageSource ParsePageText(const std::string& text, const std::string& sourceName);

// "KEY = text" lines into a table of UTF-8 texts; throws on a malformed line or a key given twice.
std::map<std::string, std::string> ParsePageTexts(const std::string& text, const std::string& sourceName);

// The keys of English the language has no text of (its pages show the English one there), in key order.
std::vector<std::string> TextsTakingEnglish(const std::map<std::string, std::string>& texts,
                                            const std::map<std::string, std::string>& englishTexts);

// One language's file: ids from nextId on (advanced past the page's), parents resolved by name, texts by key
// (the language's own, else the English one) in the code page.
std::vector<uint8_t> BuildPageFile(const PageSource& page, uint32_t& nextId,
                                   const std::map<std::string, std::string>& texts,
                                   const std::map<std::string, std::string>& englishTexts, eCodepage codepage);

// The whole file as text; false when it cannot be read.
bool ReadSourceFile(const std::filesystem::path& path, std::string& out);

// tolvane-content page <set folder> <asset root>: every page of the set, for every language, into
// <asset root>/ASSETS/<Language>/MENUS/<NAME>.MNB, reporting on stdout how many texts each language took from
// English. 0, or throws std::runtime_error.
int RunPageCommand(const std::vector<std::string>& args);
} // namespace content
