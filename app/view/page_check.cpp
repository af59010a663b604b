#include "app/view/page_check.h"

#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_page_file.h"
#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_text.h"
#include "ui/widgets/uip_button.h"
#include "ui/widgets/uip_scaler.h"
#include "ui/widgets/uip_selection_box.h"
#include "ui/widgets/uip_spinner.h"
#include "ui/widgets/uip_spreadsheet.h"
#include "ui/widgets/uip_tablist.h"
#include "ui/widgets/uip_tickbox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace page_check
{
namespace
{

constexpr float kPageWidth = 640.0f;
constexpr float kPageHeight = 512.0f;
// Glyph cells carry a pixel or two of shadow and bearing past the measured width: not a fault a player sees.
constexpr float kSlack = 2.0f;
// A line's cells reach from the font's ascent to its descent, past many elements' nominal height.
constexpr float kTallSlack = 4.0f;
// Two drawn things touching by less than this in either direction read as neighbours, not as one over the other.
constexpr float kOverlapMinimum = 3.0f;
constexpr double kMinimumContrast = 3.0;

// The overlaps a page is made with: the first element's name path starts with `element`, the other's with
// `other` (empty: any).
struct sAllowed
{
    const char* page;
    const char* element;
    const char* other;
    const char* reason;
};

const sAllowed kAllowed[] = {
    {"match", "Pitch", "", "the players' markers and the ball move over the pitch and each other"},
};

bool StartsWith(const std::string& text, const char* prefix)
{
    return std::strncmp(text.c_str(), prefix, std::strlen(prefix)) == 0;
}

bool Allowed(const std::string& page, const std::string& a, const std::string& b)
{
    for (const sAllowed& rule : kAllowed)
    {
        if (page != rule.page) continue;
        const auto fits = [&rule](const std::string& x, const std::string& y)
        { return StartsWith(x, rule.element) && (rule.other[0] == 0 || StartsWith(y, rule.other)); };
        if (fits(a, b) || fits(b, a)) return true;
    }
    return false;
}

struct sItem
{
    const cUI_Base* element = nullptr;
    std::string name;
    sRect box;   // the element's own rectangle
    sRect drawn; // what its sprite put on the screen (the glyphs, for a text)
    bool text = false;
    uint32_t rgb = 0; // a text's colour
};

sRect ElementBox(const cUI_Base& e)
{
    return {e.GetLeft(), e.GetTop(), e.GetRight(), e.GetBottom()};
}

// The sprite's quads placed by its matrix; empty without a mesh.
sRect MeshBounds(const cUI_Sprite& sprite)
{
    const cUI_SpriteMesh* mesh = sprite.GetMesh();
    sRect out;
    if (mesh == nullptr || mesh->quads.empty()) return out;
    const auto& m = sprite.matrix;
    bool first = true;
    for (const cUI_MeshQuad& q : mesh->quads)
    {
        if (q.width <= 0.0f || q.height <= 0.0f) continue;
        const float xs[2] = {q.left, q.left + q.width};
        const float ys[2] = {q.top, q.top + q.height};
        for (float x : xs)
            for (float y : ys)
            {
                const float px = x * m(0, 0) + y * m(1, 0) + m(3, 0);
                const float py = x * m(0, 1) + y * m(1, 1) + m(3, 1);
                if (first)
                {
                    out = {px, py, px, py};
                    first = false;
                }
                out.left = std::min(out.left, px);
                out.right = std::max(out.right, px);
                out.top = std::min(out.top, py);
                out.bottom = std::max(out.bottom, py);
            }
    }
    return out;
}

sRect Intersect(const sRect& a, const sRect& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

bool Contains(const sRect& outer, const sRect& inner, float slack)
{
    return inner.left >= outer.left - slack && inner.right <= outer.right + slack && inner.top >= outer.top - slack &&
           inner.bottom <= outer.bottom + slack;
}

bool IsContentWidget(int32_t type)
{
    return type == cUIP_Button::kType || type == cUIP_TabList::kType || type == cUIP_SelectionBox::kType ||
           type == cUIP_TickBox::kType || type == cUIP_Spinner::kType || type == cUIP_Scaler::kType ||
           type == cUIP_SpreadSheet::kType;
}

// A widget that built its pictures but drew none this frame: a skill spinner draws only once its wheel and its
// skill's icon are built, so without a skill its disc waits unplaced at the page's corner, seen by nobody.
bool DrawsNothing(const cUI_Base& e)
{
    if (e.GetType() != cUIP_Spinner::kType) return false;
    const auto& spinner = static_cast<const cUIP_Spinner&>(e);
    return spinner.wheelSprite.GetMesh() == nullptr || spinner.iconSprite.GetMesh() == nullptr;
}

bool IsPanel(int32_t type)
{
    return type == ui_page::kTypePoly || type == ui_page::kTypeTexture;
}

bool Blank(const std::string& text)
{
    return text.find_first_not_of(' ') == std::string::npos;
}

std::string NameOf(const cUI_Base& e)
{
    std::string path;
    for (const cUI_Base* at = &e; at != nullptr; at = at->GetParent())
    {
        if (at->name.empty() && at != &e) continue;
        const std::string part = at->name.empty() ? "#" + std::to_string(at->GetType()) : at->name;
        path = path.empty() ? part : part + "/" + path;
    }
    return path;
}

std::string Number(float v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.0f", v);
    return buffer;
}

double Luminance(uint32_t rgb)
{
    const auto channel = [](uint32_t c)
    {
        const double s = static_cast<double>(c & 0xFF) / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

int32_t ColourDistance(uint32_t a, uint32_t b)
{
    int32_t d = 0;
    for (int32_t shift = 0; shift < 24; shift += 8)
        d = std::max(d, std::abs(static_cast<int32_t>((a >> shift) & 0xFF) - static_cast<int32_t>((b >> shift) & 0xFF)));
    return d;
}

// The colour most of the rectangle's pixels show, the glyphs' own colour and its near shades left out: behind a
// line of text, the background it is read against.
bool BackgroundUnder(const sFrame& frame, const sRect& r, uint32_t text, uint32_t& rgb)
{
    if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0) return false;
    const float sx = static_cast<float>(frame.width) / kPageWidth;
    const float sy = static_cast<float>(frame.height) / kPageHeight;
    const int32_t x0 = std::clamp(static_cast<int32_t>(r.left * sx), 0, frame.width);
    const int32_t x1 = std::clamp(static_cast<int32_t>(r.right * sx), 0, frame.width);
    const int32_t y0 = std::clamp(static_cast<int32_t>(r.top * sy), 0, frame.height);
    const int32_t y1 = std::clamp(static_cast<int32_t>(r.bottom * sy), 0, frame.height);
    std::map<uint32_t, int32_t> counts;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
        {
            const uint32_t pixel = (*frame.pixels)[static_cast<size_t>(y) * frame.width + x] & 0xFFFFFFu;
            if (ColourDistance(pixel, text) > 24) ++counts[pixel];
        }
    if (counts.empty()) return false;
    rgb = std::max_element(counts.begin(), counts.end(),
                           [](const auto& a, const auto& b) { return a.second < b.second; })
              ->first;
    return true;
}

class cChecker
{
public:
    cChecker(const std::string& page, const sFrame& frame) : m_page(page), m_frame(frame) {}

    void Walk(const cUI_Base& e, const cUI_Base* panel)
    {
        if (!e.IsShown() || !e.IsVisible() || !e.HasVisibleColour()) return;
        // Scrolled out of its list, or not on the screen this frame: nothing a player sees.
        if ((e.flags2 & cUI_Base::kDrawn) != 0) return;
        float clip[4] = {};
        const int32_t clipped = e.GetScissorRect(clip);
        if (clipped == 2) return;
        const cUI_Base* below = panel;
        const int32_t type = e.GetType();
        if (type == ui_page::kTypeText)
            AddText(static_cast<const cUI_Text&>(e), panel, clipped == 1 ? clip : nullptr);
        else if (IsContentWidget(type) && !DrawsNothing(e))
        {
            sItem item;
            item.element = &e;
            item.name = NameOf(e);
            item.box = ElementBox(e);
            const sRect drawn = MeshBounds(e.sprite);
            item.drawn = drawn.Empty() ? item.box : drawn;
            if (clipped == 1) item.drawn = Intersect(item.drawn, {clip[0], clip[1], clip[0] + clip[2], clip[1] + clip[3]});
            if (!item.drawn.Empty()) m_items.push_back(item);
        }
        else if (IsPanel(type) && !MeshBounds(e.sprite).Empty())
            below = &e;
        for (const auto& child : e.GetChildList())
            if (child) Walk(*child, below);
    }

    std::vector<sFinding> Findings()
    {
        if (std::getenv("TOLVANE_PAGE_CHECK_TRACE") != nullptr)
            for (const sItem& item : m_items)
                std::fprintf(stderr, "page-item: %s box %.0f,%.0f-%.0f,%.0f drawn %.0f,%.0f-%.0f,%.0f\n",
                             item.name.c_str(), item.box.left, item.box.top, item.box.right, item.box.bottom,
                             item.drawn.left, item.drawn.top, item.drawn.right, item.drawn.bottom);
        for (const sItem& item : m_items)
            CheckOnScreen(item);
        for (size_t i = 0; i < m_items.size(); ++i)
            for (size_t j = i + 1; j < m_items.size(); ++j)
                CheckOverlap(m_items[i], m_items[j]);
        return std::move(m_findings);
    }

private:
    void AddText(const cUI_Text& text, const cUI_Base* panel, const float* clip)
    {
        if (Blank(text.text)) return;
        sItem item;
        item.element = &text;
        item.name = NameOf(text);
        item.box = ElementBox(text);
        item.drawn = MeshBounds(text.sprite);
        item.text = true;
        cUI_Colour colours[4];
        text.GetEffectiveColours(colours);
        item.rgb = text.text[0] == '~' ? 0xFFFFFFu : (colours[0].ToARGB() & 0xFFFFFFu);
        if (item.drawn.Empty()) return;
        // A ticker runs through its window by design: only its window is looked at.
        if (text.GetMode() == cUI_Text::kModeTicker) item.drawn = Intersect(item.drawn, item.box);
        const std::string quoted = " \"" + text.text.substr(0, 40) + "\"";
        if (item.drawn.Width() > item.box.Width() + 2 * kSlack &&
            (item.drawn.left < item.box.left - kSlack || item.drawn.right > item.box.right + kSlack))
            Add(item.name, "text" + quoted + " wider than its element (" + Number(item.drawn.Width()) + " > " +
                               Number(item.box.Width()) + ")");
        else if (item.drawn.left < item.box.left - kSlack || item.drawn.right > item.box.right + kSlack)
            Add(item.name, "text" + quoted + " drawn outside its element");
        // A line set a little high or low in its element is the font's ascent, not a fault; one taller than it is.
        if (item.drawn.Height() > item.box.Height() + 2 * kTallSlack)
            Add(item.name, "text" + quoted + " taller than its element (" + Number(item.drawn.Height()) + " > " +
                               Number(item.box.Height()) + ")");
        // Its label is drawn beside it by an offset of its own: the two must not run into each other.
        if (const cUIP_Title* label = text.GetTitleLabel(); label != nullptr && !Blank(label->text))
            if (const sRect both = Intersect(MeshBounds(label->sprite), item.drawn);
                both.Width() >= kOverlapMinimum && both.Height() >= kOverlapMinimum)
                Add(item.name, "label \"" + label->text.substr(0, 40) + "\" overlaps its text" + quoted);
        // A panel holds the texts whose elements it could hold: a marker's dot does not hold the name below it.
        while (panel != nullptr && (ElementBox(*panel).Width() < item.box.Width() ||
                                    ElementBox(*panel).Height() < item.box.Height()))
        {
            panel = panel->GetParent();
            while (panel != nullptr && (!IsPanel(panel->GetType()) || MeshBounds(panel->sprite).Empty()))
                panel = panel->GetParent();
        }
        if (const sRect behind = panel != nullptr ? MeshBounds(panel->sprite) : sRect(); panel != nullptr)
        {
            if (!Contains(behind, item.drawn, kSlack))
                Add(item.name, "text" + quoted + " runs out of its panel " + NameOf(*panel));
        }
        if (clip != nullptr) item.drawn = Intersect(item.drawn, {clip[0], clip[1], clip[0] + clip[2], clip[1] + clip[3]});
        if (item.drawn.Empty()) return;
        // Over the focus box the font draws the glyphs black, whatever the element's colour.
        if ((text.options & cUI_Text::kHoldsHighlight) != 0) item.rgb = 0;
        if (uint32_t behind = 0; BackgroundUnder(m_frame, item.drawn, item.rgb, behind))
        {
            const double ratio = ContrastRatio(item.rgb, behind);
            if (ratio < kMinimumContrast)
            {
                char note[96];
                std::snprintf(note, sizeof note, " contrast %.1f:1 (%06X on %06X)", ratio, item.rgb, behind);
                Add(item.name, "text" + quoted + note);
            }
        }
        m_items.push_back(item);
    }

    void CheckOnScreen(const sItem& item)
    {
        const sRect& r = item.drawn;
        const bool wholly = r.right <= 0.0f || r.left >= kPageWidth || r.bottom <= 0.0f || r.top >= kPageHeight;
        if (wholly) return; // parked off the screen until it slides in
        if (r.left < -1.0f || r.top < -1.0f || r.right > kPageWidth + 1.0f || r.bottom > kPageHeight + 1.0f)
            Add(item.name, "partly off the screen (" + Number(r.left) + "," + Number(r.top) + " to " +
                               Number(r.right) + "," + Number(r.bottom) + ")");
    }

    void CheckOverlap(const sItem& a, const sItem& b)
    {
        if (a.element->IsInside(b.element->handle) || b.element->IsInside(a.element->handle)) return;
        const sRect both = Intersect(a.drawn, b.drawn);
        if (both.Width() < kOverlapMinimum || both.Height() < kOverlapMinimum) return;
        if (Allowed(m_page, a.name, b.name)) return;
        Add(a.name, "overlaps " + b.name);
    }

    void Add(const std::string& element, const std::string& what) { m_findings.push_back({element, what}); }

    std::string m_page;
    sFrame m_frame;
    std::vector<sItem> m_items;
    std::vector<sFinding> m_findings;
};

} // namespace

double ContrastRatio(uint32_t rgbA, uint32_t rgbB)
{
    const double a = Luminance(rgbA), b = Luminance(rgbB);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

std::vector<sFinding> CheckPage(const cUI_Scene& page, const std::string& pageName, const sFrame& frame)
{
    cChecker checker(pageName, frame);
    for (const auto& e : page.elements)
        if (e) checker.Walk(*e, nullptr);
    return checker.Findings();
}

} // namespace page_check
