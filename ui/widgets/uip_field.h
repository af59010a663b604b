// The cells of a spreadsheet: one box of the grid that fetches its own content for the list item of its row
// through its own field binding, builds a small sprite of it and places and queues it every frame. Five
// kinds: a line of text, a progress bar, a picture, a number with a frequency-bonus icon, a row of level
// icons. A column keeps one template cell and one live cell per visible row made from it; typed settings
// are always read from the root template (the end of the template chain).
#pragma once

#include "game/world/record_ref.h"
#include "ui/runtime/ui_colour.h"
#include "ui/runtime/ui_page_file.h"
#include "ui/runtime/ui_sprite.h"
#include "ui/runtime/ui_tooltip.h"
#include "ui/widgets/uip_spreadsheet_records.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class cUI_Scene;
class cUIP_SpreadSheet;
struct cUI_FieldRequest;

class cUIP_Field
{
public:
    enum : uint32_t
    {
        kSelectable = 1u << 0,
        kGraded = 1u << 1,
        kHighlighted = 1u << 2,
        kAlternateRow = 1u << 3,
        kFrameStale = 1u << 4,
        kCornersChanged = 1u << 5,
        kFramePlacement = 1u << 6,
        kDirty = 1u << 7,
        kAlphaChanged = 1u << 8,
        kPlacementPending = 1u << 9,
        kFetchNeeded = 1u << 10,
        kCellVisible = 1u << 11,
        kHeaderCell = 1u << 12,
        kActivated = 1u << 13,
        kColourFromCallback = 1u << 14,
        kKeptFlags = kFetchNeeded | 0xFFFF8000u,
        kCopiedFlags = kSelectable | kGraded | kHighlighted | kAlternateRow | kCellVisible | kHeaderCell |
                       kColourFromCallback | 1u << 15,
        kStaleFlags = 0x7F0u, // 4-10: everything stale, a fetch needed
    };
    static constexpr int32_t kNoValue = 31268;
    static constexpr int32_t kUnboundField = 69;
    // The grade table: four corner colours per row.
    static const cUI_Colour kGradeColours[4][4];

    explicit cUIP_Field(int32_t kind = 0);
    virtual ~cUIP_Field();
    cUIP_Field(const cUIP_Field&) = delete;
    cUIP_Field& operator=(const cUIP_Field&) = delete;

    // The base settings (geometry, colours, binding, flags 0-3, 11, 12, 14, 15, template, record); everything
    // becomes stale and a fetch is needed.
    virtual void CopyFrom(const cUIP_Field& source, cUIP_Field& destination) const;
    virtual std::unique_ptr<cUIP_Field> Clone() const;
    // Reset, then the base settings of other.
    cUIP_Field& Assign(const cUIP_Field& other);
    virtual void Reset();
    // The background and content colours of the next draw: 1.
    virtual int32_t GetColours(cUI_CornerColours& background, cUI_CornerColours& content);
    // Builds, places and queues the content at the cell's top-left (x, y) relative to the sheet's centre;
    // row is the view row (-1 for a header cell).
    virtual int32_t Draw(int32_t row, float x, float y);
    virtual void SetFetchNeeded(int32_t on) { SetFlag(kFetchNeeded, on); }
    // Fetches the content of the sheet's item top + row when a fetch is needed: 1, or 0 when refused (the
    // fetch stays needed).
    virtual int32_t Fetch(int32_t row, int32_t column);
    // CopyFrom plus every setting of the kind.
    virtual void CopyInto(const cUIP_Field& source, cUIP_Field& destination) const { CopyFrom(source, destination); }
    // Reset, then every setting of other's kind.
    cUIP_Field& AssignFrom(const cUIP_Field& other);

    // The kind's record from the source (the page gives the strings): 1, or 0 when the source runs short.
    int32_t Load(ui_page::cCursor& source, const cUI_Scene* page);
    // A cell of the kind, null for a kind outside 1..5.
    static std::unique_ptr<cUIP_Field> Make(int32_t kind);

    // The backgrounds of the header band: a header strip and the main quad, left in the UI quad batch. 1.
    int32_t AddBackgroundQuads(float x, float y, int32_t marker, int32_t dim) const;
    void GetColour(cUI_Colour& out, int32_t corner) const;
    void GetGradeColours(cUI_CornerColours& out) const;
    // The grade row of a value: <= 25 row 0, <= 75 row 1, <= 90 row 2, above row 3 (values above 100 as 100).
    static int32_t GradeRow(int32_t value);
    const cUIP_Field& GetRoot() const;
    int32_t IsSelectedRow(int32_t row) const;
    int32_t Invalidate();

    int32_t GetKind() const { return kind; }
    int32_t IsFetchNeeded() const { return (flags & kFetchNeeded) != 0; }
    int32_t IsHighlighted() const { return (flags & kHighlighted) != 0; }
    // Setting it also marks the cell dirty; clearing it does not (the sheet marks the old cursor cells).
    void SetHighlighted(int32_t on);
    int32_t IsVisible() const { return (flags & kCellVisible) != 0; }
    void SetVisible(int32_t on) { SetFlag(kCellVisible, on); }
    int32_t IsDirty() const { return (flags & kDirty) != 0; }
    void SetDirty(int32_t on) { SetFlag(kDirty, on); }
    void SetPlacementPending(int32_t on) { SetFlag(kPlacementPending, on); }
    void SetFramePlacement(int32_t on) { SetFlag(kFramePlacement, on); }
    void ResetFrameSprite();
    void ResetContentSprite();
    const cUI_Sprite& GetContentSprite() const { return contentSprite; }
    const cUI_Colour& GetCornerColour(int32_t corner) const { return corners[corner & 3]; }
    void SetCornerColour(int32_t corner, const cUI_Colour& colour);
    void SetColour(const cUI_Colour& colour);
    void SetColourSource(const cUI_CornerColours& block) { colourSource = block; }
    void SetContentColourSource(const cUI_CornerColours& block) { contentColourSource = block; }
    const std::optional<cUI_CornerColours>& GetContentColourSource() const { return contentColourSource; }
    void SetRecord(const RecordRef& r) { record = r; }
    RecordRef GetRecord() const { return record; }
    int32_t IsGraded() const { return (GetRoot().flags & kGraded) != 0; }
    int32_t IsSelectable() const { return (GetRoot().flags & kSelectable) != 0; }
    int32_t TakesMarkedColour() const { return GetRoot().takeMarkedColour; }

    int32_t kind = 0;
    cUIP_SpreadSheet* owner = nullptr;
    float x = 0.0f, y = 0.0f;
    float width = 1.0f, height = 1.0f;
    int32_t takeMarkedColour = 0;
    cUI_Colour corners[4];
    std::optional<cUI_CornerColours> colourSource;
    std::optional<cUI_CornerColours> contentColourSource;
    float alpha = 1.0f;
    int32_t value = 0;
    uint32_t flags = 0;
    cUI_Sprite frameSprite;
    cUI_Sprite contentSprite;
    const cUIP_Field* templateCell = nullptr;
    int32_t field = kUnboundField;
    int32_t container = 0;
    int32_t spare = 0;
    RecordRef record;
    // The cell as the owner of the page's tooltip (the sheet at the chain's end).
    cUIP_Tooltip::Owner tipOwner;

protected:
    // How a kind fetches: whether a data change of the sheet's linked element asks for a fetch, whether the
    // item index is tested against the list, and whether an empty list refuses.
    struct sFetchRule
    {
        bool refetchOnLinkedChange;
        bool indexTest;
        bool refuseEmptyList;
        bool needSheetContainer;
        bool passOption;
    };
    enum eFetchStep
    {
        kFetchRefused,
        kFetchNotNeeded,
        kFetchNoItem,
        kFetchDone,
    };
    // The shared steps 1-4 of every kind's fetch.
    eFetchStep RunFetch(int32_t row, const sFetchRule& rule, cUI_FieldRequest& request);
    // Clears the fetch flag and marks the cell dirty: 1.
    int32_t EndFetch(bool dirty);
    // Reads the record's kind fields; the common part is read already.
    virtual void LoadKind(const ui_sheet::sCellRecord& /*r*/, const cUI_Scene* /*page*/) {}
    // The sheet's effective corner colours, each modulated by c.
    void ModulatedContent(const cUI_Colour& c, cUI_CornerColours& content) const;
    // The base colours, then the content modulated by the grade colour of corner 0 (white when not graded).
    int32_t GetColoursByGrade(cUI_CornerColours& background, cUI_CornerColours& content);
    // The sprite's place at the centre of the cell whose corner is (px, py), moved right by addX.
    void PlaceAtCentre(float px, float py, float addX);
    // The sprite's place: the sheet's world matrix turned point (px, py) plus the sheet's position.
    void PlaceAt(float px, float py, float addX = 0.0f);
    // o(px, py): the point turned by the sheet's world matrix without its translation.
    void Turn(float px, float py, float& ax, float& ay) const;
    void QueueContent();
    void SetFlag(uint32_t bit, int32_t on) { flags = on != 0 ? flags | bit : flags & ~bit; }
    // The root template's width and height (the drawing's w and h).
    float RootWidth() const { return GetRoot().width; }
    float RootHeight() const { return GetRoot().height; }
    // The shared end of a draw: clear flags 7-9, 1.
    int32_t EndDraw();
};

class cUIP_Field_Text : public cUIP_Field
{
public:
    enum : uint32_t
    {
        kShadowBit = 1u << 0,
        kFontShift = 1,
        kFontMask = 0xFFu << 1,
        kAlignShift = 9,
        kAlignMask = 3u << 9,
        kUpperCaseBit = 1u << 11,
    };
    static constexpr const char* kResetText = "Not Def";

    cUIP_Field_Text();
    ~cUIP_Field_Text() override;

    std::unique_ptr<cUIP_Field> Clone() const override;
    void Reset() override;
    int32_t GetColours(cUI_CornerColours& background, cUI_CornerColours& content) override;
    int32_t Draw(int32_t row, float x, float y) override;
    int32_t Fetch(int32_t row, int32_t column) override;
    void CopyInto(const cUIP_Field& source, cUIP_Field& destination) const override;

    // Null changes nothing; an empty text empties the cell; another text is stored (upper-cased when the root
    // template says so) and the content rebuilt. An equal text changes nothing.
    void SetText(const char* text);
    const std::string& GetText() const { return text; }
    void SetTextColour(const cUI_Colour& c) { textColour = c; }
    void SetShadowColour(const cUI_Colour& c) { shadowColour = c; }
    // The text colour by the root template rule: the first cell of the chain with the colour from callback.
    const cUI_Colour& GetTextColour() const;
    int32_t GetFontIndex() const { return static_cast<int32_t>((RootText().textWord & kFontMask) >> kFontShift); }
    int32_t GetAlignment() const { return static_cast<int32_t>((RootText().textWord & kAlignMask) >> kAlignShift); }
    int32_t IsUpperCase() const { return (RootText().textWord & kUpperCaseBit) != 0; }
    int32_t HasShadow() const { return (RootText().textWord & kShadowBit) != 0; }
    int32_t GetTextWidth() const { return textWidth; }

    uint32_t textWord = 0;
    std::string text;
    float shadowOffset[2] = {1.0f, 1.0f};
    cUI_Colour shadowColour{255, 0, 0, 0};
    cUI_Colour textColour{255, 255, 255, 255};
    int32_t formatKind = 0;
    int32_t textWidth = 0;

protected:
    void LoadKind(const ui_sheet::sCellRecord& r, const cUI_Scene* page) override;

private:
    const cUIP_Field_Text& RootText() const { return static_cast<const cUIP_Field_Text&>(GetRoot()); }
    // Whether a squad list of a live match fades this row's player.
    bool IsSubstitutedRow(int32_t row) const;
    void UpdateTooltip(float x, float y);
};

class cUIP_Field_Progress : public cUIP_Field
{
public:
    cUIP_Field_Progress();
    ~cUIP_Field_Progress() override;

    std::unique_ptr<cUIP_Field> Clone() const override;
    void Reset() override;
    int32_t GetColours(cUI_CornerColours& background, cUI_CornerColours& content) override;
    int32_t Draw(int32_t row, float x, float y) override;
    int32_t Fetch(int32_t row, int32_t column) override;
    void CopyInto(const cUIP_Field& source, cUIP_Field& destination) const override;

    // value / 100; the missing value 31268 gives 1 / 100.
    float GetFraction() const;
    int32_t HasOutline() const
    {
        return (static_cast<const cUIP_Field_Progress&>(GetRoot()).outlineWord & 1u) != 0;
    }

    uint32_t outlineWord = 1;

protected:
    void LoadKind(const ui_sheet::sCellRecord& r, const cUI_Scene* page) override;
};

class cUIP_Field_Icon : public cUIP_Field
{
public:
    cUIP_Field_Icon();
    ~cUIP_Field_Icon() override;

    std::unique_ptr<cUIP_Field> Clone() const override;
    void Reset() override;
    int32_t GetColours(cUI_CornerColours& background, cUI_CornerColours& content) override;
    int32_t Draw(int32_t row, float x, float y) override;
    int32_t Fetch(int32_t row, int32_t column) override;
    // A needed fetch also lets the picture go.
    void SetFetchNeeded(int32_t on) override;

    int32_t ReleasePicture();
    int32_t SetPictureFromPath(const char* path);
    int32_t SetPictureFromPage(int32_t index, const float rectangle[4]);
    float GetPictureWidth() const;
    float GetPictureHeight() const;
    int32_t HasPicture() const { return picture ? 1 : 0; }

    uint32_t resourceHandle = 0;
    Quarry_lib::qrTextureRef picture;
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    int32_t texturePage = 0;
    cUI_Colour colour{255, 255, 255, 255};
};

class cUIP_Field_Freq_Bonus : public cUIP_Field
{
public:
    // The bonus icons' 16 x 16 rectangles on texture page 1, icons 1..8 (texels).
    static const float kBonusIcons[8][4];

    cUIP_Field_Freq_Bonus();
    ~cUIP_Field_Freq_Bonus() override;

    std::unique_ptr<cUIP_Field> Clone() const override;
    void Reset() override;
    int32_t GetColours(cUI_CornerColours& background, cUI_CornerColours& content) override;
    int32_t Draw(int32_t row, float x, float y) override;
    int32_t Fetch(int32_t row, int32_t column) override;
    void CopyInto(const cUIP_Field& source, cUIP_Field& destination) const override;

    int32_t GetAlignment() const
    {
        return static_cast<int32_t>(static_cast<const cUIP_Field_Freq_Bonus&>(GetRoot()).alignmentWord & 3u);
    }

    uint32_t alignmentWord = 1;
    int32_t secondValue = 0;

protected:
    void LoadKind(const ui_sheet::sCellRecord& r, const cUI_Scene* page) override;

private:
    int32_t Build(float h);
};

class cUIP_Field_Level : public cUIP_Field
{
public:
    // The level icon's rectangle on texture page 2 (texels).
    static constexpr float kLevelIcon[4] = {198.0f, 28.0f, 211.0f, 40.0f};

    cUIP_Field_Level();
    ~cUIP_Field_Level() override;

    std::unique_ptr<cUIP_Field> Clone() const override;
    void Reset() override;
    int32_t GetColours(cUI_CornerColours& background, cUI_CornerColours& content) override;
    int32_t Draw(int32_t row, float x, float y) override;
    int32_t Fetch(int32_t row, int32_t column) override;

    // 1..8 icons into the sprite; another value resets it and builds nothing. 1 when built.
    int32_t BuildIcons(cUI_Sprite& sprite);
};
