/*
 * Turns page records into elements and gives the Poly, Object and Light their behaviour.
 * LoadElementRecord picks the loader from the type in the record's handle; the loaders here read
 * the common part through cUI_Base first and then their own fields. A Poly keeps its mesh between
 * draws and touches only what its flags mark as changed, while an Object draws nothing and just
 * clears its flags. The Poly and the Object's model reach shared services through g_UIRoot, which
 * may be null.
 */
#include "ui/runtime/ui_elements.h"

#include "ui/runtime/ui_scene.h"
#include "ui/runtime/ui_shader.h"
#include "ui/runtime/ui_system.h"
#include "ui/runtime/ui_picture.h"
#include "ui/runtime/ui_text.h"
#include "ui/widgets/uip_button.h"
#include "ui/widgets/uip_widgets.h"
#include "ui/widgets/uip_scrollbar.h"
#include "ui/widgets/uip_selection_box.h"
#include "ui/widgets/uip_spreadsheet.h"

#include <cmath>

namespace
{
// The batch is shared, so a caller resets it before adding quads. The fallback is static and lives
// on between calls.
cUI_QuadBatch& QuadBatch()
{
    static cUI_QuadBatch own; // without a UI root
    return g_UIRoot != nullptr ? g_UIRoot->quadBatch : own;
}

// Decodes the raw extra bytes into a typed record. The transfer function is a template argument,
// so each case below names its record and the matching function together; a mismatched pair
// doesn't compile.
template <class R, void (*Transfer)(const ui_page::cRecordReader&, R&)> R Read(const uint8_t* extra)
{
    R record;
    Transfer(ui_page::cRecordReader(extra), record);
    return record;
}
} // namespace

int32_t LoadElementRecord(cUI_Base& element, cUI_Scene* page, const ui_page::sElementRecord& record,
                          const uint8_t* extra, ui_page::cCursor* source)
{
    // The top byte of the handle is the type: 0x03000007 gives 3. The casts below are unchecked,
    // so the element must have been created as the class of that very type.
    switch (static_cast<int32_t>(record.handle >> 24))
    {
    case ui_page::kTypeMenu:
        return static_cast<cUI_Menu&>(element).LoadRecord(
            page, record, Read<ui_page::sMenuRecord, ui_page::TransferMenuRecord>(extra));
    case ui_page::kTypeObject:
        return static_cast<cUI_Object&>(element).LoadRecord(
            page, record, Read<ui_page::sObjectRecord, ui_page::TransferObjectRecord>(extra));
    case ui_page::kTypeLight:
        return static_cast<cUI_Light&>(element).LoadRecord(
            page, record, Read<ui_page::sLightRecord, ui_page::TransferLightRecord>(extra));
    case ui_page::kTypeText:
        return static_cast<cUI_Text&>(element).LoadRecord(
            page, record, Read<ui_page::sTextRecord, ui_page::TransferTextRecord>(extra));
    case ui_page::kTypeTexture:
        return static_cast<cUI_Texture&>(element).LoadRecord(
            page, record, Read<ui_page::sTextureRecord, ui_page::TransferTextureRecord>(extra));
    case ui_page::kTypeBackground:
        return static_cast<cUI_BG&>(element).LoadRecord(
            page, record, Read<ui_page::sBackgroundRecord, ui_page::TransferBackgroundRecord>(extra));
    case ui_page::kTypeButton: return static_cast<cUIP_Button&>(element).Load(page, record, extra);
    case cUIP_TickBox::kType: return static_cast<cUIP_TickBox&>(element).Load(page, record, extra);
    case cUIP_Scaler::kType: return static_cast<cUIP_Scaler&>(element).Load(page, record, extra);
    case cUIP_TabList::kType: return static_cast<cUIP_TabList&>(element).Load(page, record, extra);
    case cUIP_Spinner::kType: return static_cast<cUIP_Spinner&>(element).Load(page, record, extra);
    case cUIP_Box::kType: return static_cast<cUIP_Box&>(element).Load(page, record, extra);
    case cUIP_Level::kType: return static_cast<cUIP_Level&>(element).Load(page, record, extra);
    case cUIP_FreqBonus::kType: return static_cast<cUIP_FreqBonus&>(element).Load(page, record, extra);
    case cUIP_LineGraph::kType: return static_cast<cUIP_LineGraph&>(element).Load(page, record, extra);
    case cUIP_SelectionBox::kType: return static_cast<cUIP_SelectionBox&>(element).Load(page, record, extra);
    case cUIP_Scrollbar::kType: return static_cast<cUIP_Scrollbar&>(element).Load(page, record, extra);
    // The one loader that gets the source, as its records go on after the extra record.
    case ui_page::kTypeSpreadSheet: return static_cast<cUIP_SpreadSheet&>(element).Load(page, record, extra, source);
    // A type without a case of its own reads the common record alone, and its extra bytes are
    // ignored.
    default: return element.LoadRecord(page, record);
    }
}

// --- Poly ------------------------------------------------------------------------------------------------------

std::unique_ptr<cUI_Base> cUI_Poly::Clone() const
{
    // Only the base part is copied; the clone starts with activated at 0 even when this Poly has
    // just been activated.
    auto clone = std::make_unique<cUI_Poly>();
    cUI_Base::CopyFrom(*this, *clone);
    return clone;
}

int32_t cUI_Poly::Reset()
{
    cUI_Base::Reset();
    activated = 0;
    return 0;
}

int32_t cUI_Poly::Draw(int32_t pass)
{
    if (pass == -1) return 1;
    if (flags & kChanged) InvalidateSprite();
    // The mesh is built only while the sprite has none; otherwise the draw recolours and moves the
    // one it has.
    if (sprite.GetMesh() == nullptr)
    {
        cUI_Quad quad;
        quad.width = width;
        quad.height = height;
        // The element's corners 0-3 are top-left, top-right, bottom-left, bottom-right; the quad's run clockwise.
        quad.colours[0] = colours[0];
        quad.colours[1] = colours[1];
        quad.colours[2] = colours[3];
        quad.colours[3] = colours[2];
        cUI_QuadBatch& batch = QuadBatch();
        batch.Reset();
        batch.Add(quad);
        batch.Flush(sprite);
        // The new mesh already carries the element's colours but hasn't been placed, so the
        // transform is marked for the block below to handle in this same draw.
        flags = (flags | kTransformDirty) & ~kColourDirty;
    }
    // The test covers the whole colour chain and not just this element, since the effective
    // colours can change while its own stay the same. The corners are rewritten without rebuilding
    // the mesh.
    if (IsColourChainDirty() != 0 && sprite.GetMesh() != nullptr)
    {
        cUI_CornerColours block;
        GetEffectiveColours(block.c);
        sprite.SetCornerColours(-1, block);
        flags &= ~kColourDirty;
    }
    if (flags & kTransformDirty)
    {
        sprite.matrix = matrix;
        // Positions are cut to whole units towards zero: 10.7 becomes 10 and -3.5 becomes -3. Only
        // the sprite's matrix is changed; the element keeps its exact world position.
        sprite.matrix(3, 0) = std::trunc(worldPosition[0]);
        sprite.matrix(3, 1) = std::trunc(worldPosition[1]);
        sprite.matrix(3, 2) = 1.0f;
    }
    PrepareSpriteShader(&sprite.matrix);
    sprite.Queue();
    flags &= ~kDrawnFlags;
    return 1;
}

int32_t cUI_Poly::OnAccept(int32_t press, const float* /*point*/)
{
    // A non-zero press is answered but does nothing; the activation happens on the call with press
    // 0.
    if (press != 0) return 1;
    cUI_Base::OnAccept(press, 0);
    flags |= kRefresh | kDataChanged;
    // Set before Update and Activate, so whatever they run already finds IsActivated answering 1.
    // It holds until EndUpdate clears it.
    activated = 1;
    Update();
    // With a focus target the accept ends here and Activate isn't called.
    if (dataLink.FocusTarget() != 0) return 1;
    return Activate();
}

// --- Object ----------------------------------------------------------------------------------------------------

int32_t cUI_Object::Draw(int32_t /*pass*/)
{
    flags &= ~kDrawnFlags;
    return 1;
}

int32_t cUI_Object::LoadRecord(cUI_Scene* page, const ui_page::sElementRecord& record,
                               const ui_page::sObjectRecord& object)
{
    cUI_Base::LoadRecord(page, record);
    first = object.first;
    second = object.second;
    // Packs two fields into one word: mode bits 0-1 go to bits 1-2, option bit 0 to bit 3, option
    // bit 1 to bit 0 and option bit 2 to bit 4. Mode 2 with option 5 gives 4 + 8 + 16 = 28.
    options = (object.mode & 3u) << 1 | (object.option & 1u) << 3 | (object.option >> 1 & 1u) |
              (object.option >> 2 & 1u) << 4;
    // The name names the model; the resource's file name replaces it. A page deletes its Objects once read,
    // which gives the model back.
    if (g_UIRoot != nullptr && !name.empty())
    {
        // When no model is found, name and resource stay as the common record left them, and the
        // load still answers 1.
        if (cUI_NG_Res* model = g_UIRoot->resources.Load(ui_page::kTypeObject, name.c_str(), 0))
        {
            resource = model->handle;
            name = model->name;
        }
    }
    return 1;
}

// --- Light -----------------------------------------------------------------------------------------------------

std::unique_ptr<cUI_Base> cUI_Light::Clone() const
{
    auto clone = std::make_unique<cUI_Light>();
    CopyFrom(*this, *clone);
    return clone;
}

int32_t cUI_Light::Reset()
{
    lightType = 1;
    range = 100.0f;
    angle = 45.0f;
    index = 0;
    lightState = 0;
    cUI_Base::Reset();
    const float origin[3] = {0.0f, 0.0f, 0.0f};
    SetPositionVec(origin, 1);
    return 0;
}

// Puts the light 22 times the camera's direction in front of its eye: eye (0, 0, -10) with
// direction (0, 0, 1) gives (0, 0, 12). Without a UI root or a camera placement the light stays
// where it is.
void cUI_Light::SpareHookB()
{
    float eye[3], direction[3];
    if (g_UIRoot == nullptr || !g_UIRoot->GetCameraPlacement(eye, direction)) return;
    const float placed[3] = {eye[0] + 22.0f * direction[0], eye[1] + 22.0f * direction[1],
                             eye[2] + 22.0f * direction[2]};
    SetPositionVec(placed, 0);
}

void cUI_Light::CopyFrom(const cUI_Base& source, cUI_Base& destination) const
{
    cUI_Base::CopyFrom(source, destination);
    const auto* from = dynamic_cast<const cUI_Light*>(&source);
    auto* to = dynamic_cast<cUI_Light*>(&destination);
    // The base part is copied by now. The rest needs a Light on both sides, and copying a Light
    // onto itself stops here, which keeps its lightState.
    if (from == nullptr || to == nullptr || from == to) return;
    to->lightType = from->lightType;
    // The state belongs to the running light, so a copy starts at 0 as a freshly loaded one does.
    to->lightState = 0;
}

int32_t cUI_Light::LoadRecord(cUI_Scene* page, const ui_page::sElementRecord& record,
                              const ui_page::sLightRecord& light)
{
    cUI_Base::LoadRecord(page, record);
    index = light.index;
    lightType = light.lightType;
    range = light.range;
    angle = light.angle;
    lightState = 0;
    return 1;
}
