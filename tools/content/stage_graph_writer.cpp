/*
 * Compiles a text of calendars and linked stages into a binary graph for one of two worlds, large
 * or normal. ParseStageGraphText reads the text into calendars with day records and stages with
 * the links that feed them. BuildStageGraphFile picks the stages and links of the asked world,
 * turns each stage's inputs into outputs of the stage they come from, and writes the nodes. The
 * parser throws on faults that show within a line or block; those that need the whole graph, such
 * as a link from an absent stage or two days in one bucket, wait for the build.
 */
#include "tools/content/stage_graph_writer.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <stdexcept>

#include "tools/content/source_text.h"

namespace content
{
namespace
{
// Node types, kept in the top byte above a 16-bit index, both in a node's first word and in a
// link's target: question node 300 is 0x0400012C.
constexpr uint32_t kFileStage = 1;
constexpr uint32_t kFileQuestion = 4;
// Round codes share one 5-bit field of the node. A source may also write 2..16 as round=N, so
// round=16 equals final.
constexpr uint32_t kRoundLeague = 1;
constexpr uint32_t kRoundFinal = 16;
constexpr uint32_t kRoundPool = 17;
constexpr uint32_t kMaxTeams = 99;   // a table's save form holds 99 clubs
constexpr uint32_t kMaxInitial = 127; // the count is a signed byte
constexpr uint32_t kQuestions = 21;
constexpr size_t kDayRecordSize = 40;
constexpr uint32_t kSecondYear = 366;

constexpr uint32_t kDayFixed = 0x200;
// The draw, start, end and split kinds. Together with the fixed kind they change the bucket a day
// is filed under, see AddDays.
constexpr uint32_t kDayHooks = 0x001 | 0x080 | 0x100 | 0x800;

// Splits at '|' and trims each part. An empty value gives no parts and a trailing '|' adds none,
// while "a||b" gives an empty middle part, so callers check the count before they index.
std::vector<std::string> Fields(const std::string& value)
{
    std::vector<std::string> parts;
    std::istringstream in(value);
    for (std::string part; std::getline(in, part, '|');)
        parts.push_back(Trim(part));
    return parts;
}

// Stricter than the shared Number: digits only, without sign or blanks, and the fault carries its
// place. The cap of nine digits keeps the value below 2^32, so neither stoul nor the cast can
// overflow.
uint32_t Number(const std::string& text, const std::string& where, int line, uint32_t max)
{
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        throw Fault(where, line, "'" + text + "' is not a number");
    const uint32_t value = static_cast<uint32_t>(std::stoul(text));
    if (value > max) throw Fault(where, line, text + " is above " + std::to_string(max));
    return value;
}

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The bucket of a template date: its day of the year, plus 366 in 2003.
uint32_t DayIndex(const std::string& text, const std::string& where, int line, uint32_t& dayOfYear)
{
    int year = 0, month = 0, day = 0;
    char a = 0, b = 0;
    std::istringstream in(text);
    // The day must use up the text, so anything after it is refused; single digits, as in
    // 2002-5-3, pass.
    if (!(in >> year >> a >> month >> b >> day) || a != '-' || b != '-' || !in.eof())
        throw Fault(where, line, "'" + text + "' is not a date YYYY-MM-DD");
    if (year != 2002 && year != 2003) throw Fault(where, line, "template dates lie in 2002 or 2003");
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] + (month == 2 && IsLeapYear(year)))
        throw Fault(where, line, "'" + text + "' is not a date");
    dayOfYear = static_cast<uint32_t>(day - 1);
    // Adds the whole months before this one. February counts 28 days here because neither template
    // year is a leap year.
    for (int m = 1; m < month; ++m)
        dayOfYear += static_cast<uint32_t>(kDays[m - 1]);
    // 2002-03-01 is 31 + 28 + 0 = 59, and 2003-03-01 is 59 + 366 = 425.
    return dayOfYear + (year == 2003 ? kSecondYear : 0);
}

// Each word is one bit and AddDays joins them, so "match counted" becomes 0x042.
uint32_t DayKind(const std::string& word, const std::string& where, int line)
{
    static const std::map<std::string, uint32_t> kKinds = {
        {"draw", 0x001},       {"match", 0x002},  {"kinda", 0x004}, {"reschedule", 0x008}, {"kindb", 0x010},
        {"reschedule2", 0x020}, {"counted", 0x040}, {"end", 0x080},   {"start", 0x100},      {"fixed", 0x200},
        {"split", 0x800},
    };
    const auto found = kKinds.find(word);
    if (found == kKinds.end()) throw Fault(where, line, "unknown day kind '" + word + "'");
    return found->second;
}

// A day line's records: the first date, then repeated every N days.
void AddDays(std::vector<StageDaySource>& out, const std::vector<std::string>& parts, bool repeated,
             const std::string& where, int line)
{
    if (parts.empty()) throw Fault(where, line, "a date is needed");
    uint32_t dayOfYear = 0;
    const uint32_t first = DayIndex(parts[0], where, line, dayOfYear);
    const bool secondYear = first >= kSecondYear;
    // A plain day line accepts neither every nor count, so it keeps the count of 1 and yields one
    // record.
    uint32_t type = 0, hook = 0, every = 0, count = 1;
    for (size_t i = 1; i < parts.size(); ++i)
    {
        const size_t equals = parts[i].find('=');
        if (equals != std::string::npos)
        {
            const std::string name = Trim(parts[i].substr(0, equals));
            const std::string value = Trim(parts[i].substr(equals + 1));
            if (name == "hook")
                hook = Number(value, where, line, 0xFFFFFFFEu);
            else if (repeated && name == "every")
                every = Number(value, where, line, 366);
            else if (repeated && name == "count")
                count = Number(value, where, line, 732);
            else
                throw Fault(where, line, "unknown field '" + name + "'");
            continue;
        }
        // A part without '=' holds kinds; they may share a part, separated by blanks, or stand in
        // parts of their own.
        for (const std::string& word : Words(parts[i]))
            type |= DayKind(word, where, line);
    }
    if (type == 0) throw Fault(where, line, "a day needs a kind");
    // every=0 would pile the repeats into one bucket, and count=0 would yield no record at all.
    if (repeated && (every == 0 || count == 0)) throw Fault(where, line, "days need every=N and count=N");
    if ((type & kDayFixed) && repeated) throw Fault(where, line, "a fixed date is one day");
    for (uint32_t k = 0; k < count; ++k)
    {
        // Steps in plain days, then skips the spare bucket: 2002-12-28 is 361, seven days later is
        // 368, moved to 369, which is 2003-01-04. The limits on every and count keep the product
        // far below 32 bits.
        uint32_t index = first + k * every;
        // The first template year has a spare bucket (365): a day of 2002 never lands on it.
        if (!secondYear && index >= 365) ++index;
        // A fixed hook day is looked up by its day of the year.
        if ((type & kDayFixed) && (type & kDayHooks)) index = dayOfYear;
        // Tested on the final bucket, after both adjustments. A "fixed start" of 2003-07-01 has
        // become 181 by now instead of 547.
        if (index > 731) throw Fault(where, line, "the days run past the second template year");
        out.push_back({index, type, hook});
    }
}

void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void PutU16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// An entry with neither mark is in both worlds; one with both marks is in neither.
bool InWorld(bool largeOnly, bool normalOnly, bool large)
{
    return !(largeOnly && !large) && !(normalOnly && large);
}

// One link as its source's node stores it: the word packs positions, plug and fill, the target
// packs the type and index of the node it leads to.
struct Output
{
    uint32_t word = 0;
    uint32_t target = 0;
};

// The 32 bytes that follow the two leading words of a node. A reader needs the two counts to find
// the end of the club and link lists behind them; the club count is cut to one byte, so it must
// stay within kMaxInitial.
void PutNodeRecord(std::vector<uint8_t>& out, uint32_t first, uint32_t second, size_t links, uint32_t clubs)
{
    PutU32(out, first);
    PutU32(out, second);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0); // aux_a
    PutU32(out, 0); // aux_b
    PutU32(out, 0);
    PutU16(out, static_cast<uint32_t>(links));
    out.push_back(static_cast<uint8_t>(clubs));
    out.push_back(0);
}
} // namespace

StageGraphSource ParseStageGraphText(const std::string& text, const std::string& sourceName)
{
    StageGraphSource graph;
    // At most one of these two is set. It is the block that the next day or from lines extend, and
    // opening a block of one kind closes the other, so a stray line is refused instead of joining
    // an older block.
    std::vector<StageDaySource>* calendar = nullptr;
    StageSource* stage = nullptr;
    std::istringstream in(text);
    int number = 0;
    for (std::string raw; std::getline(in, raw);)
    {
        ++number;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        // Only the first colon separates key and value, so the one in initial=league:5 survives.
        const size_t colon = line.find(':');
        if (colon == std::string::npos) throw Fault(sourceName, number, "expected 'key: value'");
        const std::string key = Trim(line.substr(0, colon));
        const std::vector<std::string> parts = Fields(Trim(line.substr(colon + 1)));
        if (key == "calendar")
        {
            if (parts.size() != 1 || parts[0].empty()) throw Fault(sourceName, number, "a calendar needs a name");
            if (graph.calendars.count(parts[0])) throw Fault(sourceName, number, "calendar given twice");
            calendar = &graph.calendars[parts[0]];
            stage = nullptr;
        }
        else if (key == "day" || key == "days")
        {
            if (!calendar) throw Fault(sourceName, number, "a day belongs to a calendar");
            AddDays(*calendar, parts, key == "days", sourceName, number);
        }
        else if (key == "stage")
        {
            StageSource s;
            s.line = number;
            if (parts.size() < 2) throw Fault(sourceName, number, "a stage needs its index and round");
            s.id = Number(parts[0], sourceName, number, 0xFFFF);
            if (s.id == 0) throw Fault(sourceName, number, "node indexes start at 1");
            const std::string& round = parts[1];
            if (round == "league")
                s.roundType = kRoundLeague;
            else if (round == "pool")
                s.roundType = kRoundPool;
            else if (round == "final")
                s.roundType = kRoundFinal;
            else if (round.rfind("round=", 0) == 0)
            {
                s.roundType = Number(round.substr(6), sourceName, number, kRoundFinal);
                if (s.roundType < 2) throw Fault(sourceName, number, "a round is 2..16");
            }
            else
                throw Fault(sourceName, number, "unknown round '" + round + "'");
            for (size_t i = 2; i < parts.size(); ++i)
            {
                if (parts[i] == "large" || parts[i] == "normal")
                {
                    (parts[i] == "large" ? s.largeOnly : s.normalOnly) = true;
                    continue;
                }
                const size_t equals = parts[i].find('=');
                if (equals == std::string::npos) throw Fault(sourceName, number, "expected name=value");
                const std::string name = Trim(parts[i].substr(0, equals));
                const std::string value = Trim(parts[i].substr(equals + 1));
                // Each maximum keeps a value within the bits BuildStageGraphFile gives it, where
                // fields are joined without masks. Raising a limit alone would spill into the next
                // field: win has 3 bits, so a win of 8 would read as a draw of 1.
                const auto num = [&](uint32_t max) { return Number(value, sourceName, number, max); };
                if (name == "comp")
                {
                    s.comp = num(89);
                    s.hasComp = true;
                }
                else if (name == "clubs")
                    s.clubs = num(kMaxTeams);
                else if (name == "play")
                    s.play = num(7);
                else if (name == "win")
                    s.win = num(7);
                else if (name == "draw")
                    s.draw = num(7);
                else if (name == "bench")
                    s.bench = num(7);
                else if (name == "subs")
                    s.subs = num(3);
                else if (name == "extra")
                    s.extra = num(1);
                else if (name == "penalties")
                    s.penalties = num(3);
                else if (name == "away")
                    s.away = num(3);
                else if (name == "takers")
                    s.takers = num(15);
                else if (name == "replay")
                    s.replay = num(1);
                else if (name == "home")
                    s.home = num(1);
                else if (name == "calendar")
                    s.calendar = value;
                else if (name == "initial")
                {
                    if (value.rfind("league:", 0) != 0)
                        throw Fault(sourceName, number, "initial clubs are 'league:N'");
                    // league:0 passes, and the build then asks for no initial clubs.
                    s.initialLeague = Number(value.substr(7), sourceName, number, 63);
                }
                else
                    throw Fault(sourceName, number, "unknown field '" + name + "'");
            }
            if (s.clubs == 0) throw Fault(sourceName, number, "a stage needs clubs=N");
            if (s.calendar.empty()) throw Fault(sourceName, number, "a stage needs calendar=name");
            // A pool without a competition names none; any other stage without one has access id 90.
            if (!s.hasComp) s.comp = s.roundType == kRoundPool ? 0 : 90;
            graph.stages.push_back(s);
            // Points at the stored copy and not at the local s, so the from lines that follow
            // reach the graph.
            stage = &graph.stages.back();
            calendar = nullptr;
        }
        else if (key == "from")
        {
            if (!stage) throw Fault(sourceName, number, "a link belongs to a stage");
            StageLinkSource link;
            link.line = number;
            if (parts.size() < 2) throw Fault(sourceName, number, "a link needs its source and positions");
            link.source = Number(parts[0], sourceName, number, 0xFFFF);
            const size_t dash = parts[1].find('-');
            if (dash == std::string::npos) throw Fault(sourceName, number, "positions are first-last");
            // Trimming allows blanks around the dash: "1 - 4" reads as 1 and 4.
            link.first = Number(Trim(parts[1].substr(0, dash)), sourceName, number, 255);
            link.last = Number(Trim(parts[1].substr(dash + 1)), sourceName, number, 255);
            for (size_t i = 2; i < parts.size(); ++i)
            {
                if (parts[i] == "fill")
                    link.fill = true;
                else if (parts[i] == "large")
                    link.largeOnly = true;
                else if (parts[i] == "normal")
                    link.normalOnly = true;
                else if (parts[i].rfind("question=", 0) == 0)
                {
                    link.question = Number(parts[i].substr(9), sourceName, number, kQuestions);
                    // 0 is refused because the build takes question 0 as a direct link without a
                    // question.
                    if (link.question == 0) throw Fault(sourceName, number, "questions are 1..21");
                }
                else if (parts[i].rfind("plug=", 0) == 0)
                    link.plug = Number(parts[i].substr(5), sourceName, number, 7);
                else
                    throw Fault(sourceName, number, "unknown link field '" + parts[i] + "'");
            }
            stage->inputs.push_back(link);
        }
        else
            throw Fault(sourceName, number, "unknown key '" + key + "'");
    }
    return graph;
}

// Works in two passes. The first settles the outputs and question nodes, because the header needs
// the node count and each node its link count before the links. The second writes the stages in
// source order, then the questions.
std::vector<uint8_t> BuildStageGraphFile(const StageGraphSource& source, bool large, const LeagueClubs& clubsOf)
{
    std::vector<const StageSource*> stages;
    std::set<uint32_t> ids;
    uint32_t highest = 0;
    for (const StageSource& s : source.stages)
    {
        // The world is tested before the index, so a large stage and a normal one may share an
        // index.
        if (!InWorld(s.largeOnly, s.normalOnly, large)) continue;
        if (!ids.insert(s.id).second) throw std::runtime_error("stage " + std::to_string(s.id) + " given twice");
        stages.push_back(&s);
        highest = std::max(highest, s.id);
    }

    // The outputs of each source in the order the inputs are listed; a question becomes a node of its own.
    std::map<uint32_t, std::vector<Output>> outputs;
    struct Question
    {
        uint32_t id, question, stage;
    };
    std::vector<Question> questions;
    for (const StageSource* s : stages)
        for (const StageLinkSource& link : s->inputs)
        {
            if (!InWorld(link.largeOnly, link.normalOnly, large)) continue;
            // All indexes were gathered beforehand, so a link may name a stage that comes later in
            // the source.
            if (!ids.count(link.source))
                throw std::runtime_error("stage " + std::to_string(s->id) + " (line " + std::to_string(link.line) +
                                         "): no stage " + std::to_string(link.source) + " in this world");
            Output output;
            // First position in bits 0-7, last in 8-15, plug in 24-26, fill as bit 28: positions
            // 1-4 with plug 2 and fill give 0x12000401.
            output.word = link.first | link.last << 8 | link.plug << 24 | (link.fill ? 2u : 0u) << 27;
            output.target = s->id | kFileStage << 24;
            if (link.question != 0)
            {
                // Questions are numbered above the highest stage of this world, so they cannot
                // clash with one: after stage 120 comes question node 121. The same question can
                // therefore have another index in the other world.
                const uint32_t id = ++highest;
                if (id > 0xFFFF) throw std::runtime_error("too many nodes for 16-bit indexes");
                questions.push_back({id, link.question, s->id});
                // The source now leads to the question node, which leads on to the stage. The
                // positions stay on the first of these two links.
                output.target = id | kFileQuestion << 24;
            }
            outputs[link.source].push_back(output);
        }

    std::vector<uint8_t> out = {'C', 'M', 'P', 0};
    // The node count and the highest index differ when the stage indexes have gaps, so neither can
    // stand in for the other.
    PutU32(out, static_cast<uint32_t>(stages.size() + questions.size()));
    PutU32(out, highest);
    for (const StageSource* s : stages)
    {
        const std::string where = "stage " + std::to_string(s->id);
        const auto calendar = source.calendars.find(s->calendar);
        if (calendar == source.calendars.end())
            throw std::runtime_error(where + ": no calendar '" + s->calendar + "'");
        // A stage may have one day record per bucket. Two repeats that cross can collide, and so
        // can a fixed day that AddDays moved to its day of the year.
        std::set<uint32_t> buckets;
        for (const StageDaySource& day : calendar->second)
            if (!buckets.insert(day.dayIndex).second)
                throw std::runtime_error(where + ": two of its days fall on bucket " + std::to_string(day.dayIndex));
        std::vector<uint16_t> clubs;
        if (s->initialLeague != 0) clubs = clubsOf(s->initialLeague);
        if (clubs.size() > kMaxInitial)
            throw std::runtime_error(where + ": " + std::to_string(clubs.size()) + " initial clubs, at most 127");
        // A stage that feeds no other gets an empty list here.
        const std::vector<Output>& links = outputs[s->id];

        PutU32(out, s->id | kFileStage << 24);
        PutU32(out, s->roundType);
        // Home is bit 0, then round from bit 1, clubs 6, play 14, win 18, draw 21, bench 24, subs
        // 28 and extra 31. A league of 20 clubs with all else 0 gives 1 << 1 | 20 << 6 = 0x502.
        const uint32_t first = s->home | s->roundType << 1 | s->clubs << 6 | s->play << 14 | s->win << 18 |
                               s->draw << 21 | s->bench << 24 | s->subs << 28 | s->extra << 31;
        // Penalties take bits 0-1, away 2-3, takers 4-7, replay bit 8, and comp the bits from 9
        // up.
        const uint32_t second = s->penalties | s->away << 2 | s->takers << 4 | s->replay << 8 | s->comp << 9;
        PutNodeRecord(out, first, second, links.size(), static_cast<uint32_t>(clubs.size()));
        for (const uint16_t club : clubs)
            PutU16(out, club);
        // Clubs are 2 bytes each, so an odd count gets a filler to start the links on a multiple
        // of 4. The filler is not part of the stored count.
        if (clubs.size() % 2 != 0) PutU16(out, 0);
        for (const Output& link : links)
        {
            PutU32(out, link.word);
            PutU32(out, link.target);
        }
        // Closes the stage with its calendar. 3 clubs, 2 links and 1 day make a node of 8 + 32 + 8
        // + 16 + 4 + 40 = 108 bytes.
        PutU32(out, static_cast<uint32_t>(calendar->second.size()));
        for (const StageDaySource& day : calendar->second)
        {
            // The record's start must be taken before the resize. Bucket, kind and hook are then
            // set at fixed offsets from it, and the other bytes stay zero.
            const size_t at = out.size();
            out.resize(at + kDayRecordSize, 0);
            PutLittleEndian(out, at + 8, day.dayIndex);
            PutLittleEndian(out, at + 12, day.dayType);
            PutLittleEndian(out, at + 36, day.hook);
        }
    }
    // Each question node is 60 bytes: two leading words, the 32-byte record, one link to its
    // stage, and three words of which the last is the question's number. The link count of 1 given
    // to PutNodeRecord must match the single link written here.
    for (const Question& q : questions)
    {
        PutU32(out, q.id | kFileQuestion << 24);
        PutU32(out, 0);
        PutNodeRecord(out, 0, 0, 1, 0);
        PutU32(out, 0);
        PutU32(out, q.stage | kFileStage << 24);
        PutU32(out, 0);
        PutU32(out, 0);
        PutU32(out, q.question);
    }
    return out;
}
} // namespace content
