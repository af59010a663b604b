// The Line Graph (element type 95): the integers its field callback puts in its int-list store, drawn as a
// line with optional point markers or as a row of coloured bars, over an optional grid and, for league data,
// bands for the promotion and relegation places. Lines and bars go out through the UI's line and rectangle
// batches.
#pragma once

#include "engine/core/crt_random.h"
#include "game/world/record_ref_list.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/widgets/uip_widget.h"

class cUIP_LineGraph : public cUIP_Widget
{
public:
    static constexpr int32_t kType = 95;
    static constexpr int32_t kMaxPoints = 500;
    static constexpr int32_t kMaxMarkers = 151;
    static constexpr int32_t kBadgePage = 5;
    static constexpr int32_t kStoreKind = 4;
    enum : uint32_t
    {
        kGrid = 1u << 0,
        kAutoMaximum = 1u << 1,
        kShadowPass = 1u << 2,
        kTableZones = 1u << 3,
        kRecordOptions = 0xFu,
    };
    enum eStyle : int32_t
    {
        kStyleLine = 1,
        kStyleBars = 2,
    };
    enum eMarker : int32_t
    {
        kMarkerNone = 0,
        kMarkerSquare = 1,
        kMarkerFilled = 2,
        kMarkerCross = 3,
        kMarkerBadge = 4,
    };
    struct sPoint
    {
        float x, y;
    };

    cUIP_LineGraph();
    ~cUIP_LineGraph() override;

    std::unique_ptr<cUI_Base> Clone() const override;
    int32_t Reset() override;
    int32_t Draw(int32_t pass) override;
    int32_t Update() override;
    cUI_ListBinding* GetValueHolder() override { return &valueHolder; }
    void CopyFrom(const cUI_Base& source, cUI_Base& destination) const override;
    int32_t InvalidateGraphics() override { return InvalidateAndMarkChanged(); }
    int32_t Load(cUI_Scene* page, const ui_page::sElementRecord& record, const uint8_t* extra);

    // The values to draw: null without a kind-4 store holding at least one, or while a refresh is pending.
    IntList* GetValues();
    void DrawGrid();
    // Bands over the top p and bottom r of n places.
    void DrawZones(int32_t clubs, int32_t promotion, int32_t relegation);
    void DrawLines();
    void DrawBars();
    void DrawMarkers(const sPoint* points, int32_t count);
    void DrawSquareMarker(float x, float y, int32_t index);
    void DrawFilledMarker(float x, float y, int32_t index);
    void DrawCrossMarker(float x, float y, int32_t index);
    void DrawBadgeMarker(float x, float y, int32_t index);
    // Colour i mod 10 of the bar table.
    static cUI_Colour BarColour(int32_t index);

    uint32_t options = kGrid | kShadowPass;
    int32_t style = kStyleBars;
    int32_t gridLines = 20;
    int32_t lineWidth = 2;
    int32_t pointCount = 0;
    int32_t maximum = 100;
    cUI_Colour gridColour{255, 200, 200, 200};
    cUI_Colour lineColour{255, 255, 255, 255};
    int32_t markerSize = 1;
    int32_t markerStyle = kMarkerNone;
    cUI_ListBinding valueHolder;
    RecordRefList badges;
    // The graph's own draws of the C library arithmetic for its sample data; mends pages changing the game: the
    // game's sequence, which its save keeps, is left alone.
    cCrtRandom sampleRandom;

private:
    // The grid, then the values and the plot's frame in screen fractions; false without values.
    struct sPlot
    {
        IntList* list = nullptr;
        float left = 0.0f, bottom = 0.0f, sx = 0.0f, sy = 0.0f, W = 0.0f, H = 0.0f;
    };
    bool BeginPlot(sPlot& plot);
    void MakeSampleData();
    // The plot's left and bottom edges in screen fractions and the units-to-fractions scale.
    void GetFrame(float& left, float& bottom, float& sx, float& sy) const;
    float PixelX() const;
    float PixelY() const;
    void DrawTableZones();
};
