// Every field the screens register is either bound by a sample page (a "bind", "cell-bind" or "options" line
// of data/ui/sample/pages) or named in scripts/field_census_reasons.txt with the reason no player needs to see
// it; the fields that are neither may not grow in number. A reason for a field that a page binds, or that
// nobody registers, is stale and fails, as does a reason that gives no why.
// TOLVANE_FIELD_CENSUS_OUT=FILE writes the census there (scripts/field_census.sh prints it).
#include "ui/runtime/ui_callback_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Field = std::pair<int32_t, int32_t>;

// Fields still bound by no page and given no reason when the census began; the aim is 0. A change that binds
// fields or gives reasons lowers it; one that leaves a new field unbound without a reason fails.
constexpr int32_t kUnexplainedFieldsAtMost = 0;

// The source tree's root: three folders above tests/ui/scripts.
std::filesystem::path RepositoryRoot()
{
    return std::filesystem::path(TOLVANE_UI_SCRIPTS_DIR).parent_path().parent_path().parent_path();
}

std::string Name(const Field& field)
{
    return std::to_string(field.first) + "/" + std::to_string(field.second);
}

std::set<Field> Registered()
{
    cUI_CallbackRegistry registry;
    RegisterAllFieldCallbacks(registry);
    std::set<Field> fields;
    for (int32_t container = 1; container < cUI_CallbackRegistry::kContainers; ++container)
        for (int32_t field = 0; field < cUI_CallbackRegistry::kFields; ++field)
            if (registry.GetCallback(container, field) != nullptr) fields.insert({container, field});
    return fields;
}

// The pages (file names without ".txt") binding each field.
std::map<Field, std::set<std::string>> BoundByPages(const std::filesystem::path& folder)
{
    static const std::regex kBinding(R"(^\s*(bind|cell-bind|options)\s+(\d+)/(\d+)\s*$)");
    std::map<Field, std::set<std::string>> bound;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream in(entry.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_match(line, m, kBinding))
                bound[{std::stoi(m[2]), std::stoi(m[3])}].insert(entry.path().stem().string());
    }
    return bound;
}

struct Reason
{
    std::string text;
    int32_t line = 0;
};

// "C/F reason" lines; '#' starts a comment line.
std::map<Field, Reason> ReadReasons(const std::filesystem::path& file, std::vector<std::string>& problems)
{
    static const std::regex kReason(R"(^(\d+)/(\d+)\s+(.*\S)\s*$)");
    std::map<Field, Reason> reasons;
    std::ifstream in(file);
    if (!in) problems.push_back("no reasons file " + file.string());
    std::string line;
    std::smatch m;
    for (int32_t number = 1; std::getline(in, line); ++number)
    {
        if (line.empty() || line[0] == '#') continue;
        if (!std::regex_match(line, m, kReason))
        {
            problems.push_back("line " + std::to_string(number) + ": not \"C/F reason\": " + line);
            continue;
        }
        const Field field{std::stoi(m[1]), std::stoi(m[2])};
        if (!reasons.emplace(field, Reason{m[3], number}).second)
            problems.push_back("line " + std::to_string(number) + ": " + Name(field) + " given twice");
    }
    return reasons;
}

// A reason says why no player needs the field; a bare "not needed" or "later" does not.
bool IsAReason(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* empty : {"not needed", "later", "todo", "unused", "n/a"})
        if (text == empty || text.rfind(std::string(empty) + " ", 0) == 0) return false;
    return text.size() >= 20;
}

TEST(FieldCensus, EveryRegisteredFieldIsBoundByAPageOrHasAReason)
{
    const std::filesystem::path root = RepositoryRoot();
    std::vector<std::string> problems;
    const std::set<Field> registered = Registered();
    ASSERT_GT(registered.size(), 500u);
    const auto bound = BoundByPages(root / "data" / "ui" / "sample" / "pages");
    const auto reasons = ReadReasons(root / "scripts" / "field_census_reasons.txt", problems);

    std::ostringstream census;
    int32_t boundCount = 0, withReason = 0, without = 0;
    for (const Field& field : registered)
    {
        census << Name(field);
        const auto pages = bound.find(field);
        const auto reason = reasons.find(field);
        if (pages != bound.end())
        {
            ++boundCount;
            for (const std::string& page : pages->second)
                census << ' ' << page;
            if (reason != reasons.end())
                problems.push_back(Name(field) + " is bound, yet its reason stands (line " +
                                   std::to_string(reason->second.line) + ")");
        }
        else if (reason != reasons.end())
        {
            ++withReason;
            census << " unbound: " << reason->second.text;
            if (!IsAReason(reason->second.text))
                problems.push_back(Name(field) + ": \"" + reason->second.text + "\" is no reason");
        }
        else
        {
            ++without;
            census << " UNBOUND, no reason";
        }
        census << '\n';
    }
    for (const auto& [field, reason] : reasons)
        if (registered.count(field) == 0)
            problems.push_back(Name(field) + " has a reason (line " + std::to_string(reason.line) +
                               ") but no callback");
    census << "fields: " << boundCount << " bound of " << registered.size() << ", " << withReason
           << " unbound with a reason, " << without << " unbound without one\n";

    if (const char* out = std::getenv("TOLVANE_FIELD_CENSUS_OUT"); out != nullptr && out[0] != '\0')
        std::ofstream(out) << census.str();
    std::ostringstream all;
    for (const std::string& problem : problems)
        all << problem << '\n';
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems:\n" << all.str();
    EXPECT_LE(without, kUnexplainedFieldsAtMost)
        << "fields bound by no page and without a reason (TOLVANE_FIELD_CENSUS_OUT=FILE lists them)";
    if (without < kUnexplainedFieldsAtMost)
        std::printf("field census: %d unexplained fields, below the %d kUnexplainedFieldsAtMost allows: lower it\n",
                    without, kUnexplainedFieldsAtMost);
}

TEST(FieldCensus, AReasonMustSayWhyNoPlayerNeedsTheField)
{
    for (const char* bare : {"not needed", "later", "Later", "todo", "unused by pages"})
        EXPECT_FALSE(IsAReason(bare)) << bare;
    EXPECT_TRUE(IsAReason("developer-only: the debug page's frame counter"));
}

} // namespace
