/*
 * Gives a page's elements their handles: a hand-set id is stored while reading, and one later walk
 * over the page merges these with the running counter. The counter belongs to the caller and
 * carries on between calls, while the clash check covers a single page.
 */
#include "tools/content/page_writer_ids.h"

#include "tools/content/source_text.h"

#include <stdexcept>

namespace content
{
namespace
{
constexpr uint32_t kLastId = 0xFFFFFF;
}

bool ReadElementIdLine(const std::vector<std::string>& words, PageElementSource& e)
{
    if (words[0] != "id") return false;
    if (words.size() != 2) throw std::runtime_error("id takes 1 value(s)");
    const uint32_t id = Number(words[1], kLastId, "element id");
    // 0 is refused because it marks an element without an id line.
    if (id == 0) throw std::runtime_error("an element id starts at 1");
    e.explicitId = id;
    return true;
}

std::map<std::string, uint32_t> AssignElementHandles(const PageSource& page, uint32_t& nextId)
{
    std::map<std::string, uint32_t> handles;
    std::map<uint32_t, std::string> owners;
    for (const PageElementSource& e : page.elements)
    {
        // A set id still takes its number from the counter, so setting one moves no other element's id.
        if (nextId > kLastId) throw std::runtime_error("element ids run past 24 bits");
        const uint32_t counted = nextId++;
        const uint32_t id = e.explicitId != 0 ? e.explicitId : counted;
        // Type 86 (0x56) with id 5 gives 0x56000005, so elements of different types may share an
        // id.
        const uint32_t handle = static_cast<uint32_t>(e.type) << 24 | id;
        if (const auto [owner, added] = owners.emplace(handle, e.name); !added)
            throw Fault(page.name, e.line, e.name + " takes the id of " + owner->second);
        handles[e.name] = handle;
    }
    return handles;
}
} // namespace content
