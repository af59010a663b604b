/*
 * Supplies the interface fields for progressor items: title and icon, two picture blocks, three
 * values, a mark, the item lists and the count of ready items. Each item field resolves the
 * request's input reference through RowOf, then writes text, picture or value back into the same
 * request. The list fields instead allocate a reference list in the request's holder and let the
 * progressor fill it. A handler returns 0 when it has no item, list or game core to work with, and
 * 1 otherwise.
 */
#include "ui/screens/progressor_fields.h"

#include "engine/core/locale.h"
#include "engine/core/system.h"
#include "game/clubs/club.h"
#include "game/clubs/club_personnel.h"
#include "game/competitions/fixture.h"
#include "game/competitions/pnp_comp.h"
#include "game/competitions/progressor.h"
#include "game/people/users.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/record_ref_list.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/runtime/ui_page_file.h"
#include "ui/runtime/ui_text.h"
#include "ui/screens/field_request.h"
#include "ui/screens/fixture_fields.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

// Builds the path in the caller's buffer, cut to size if too long. The comparison ignores case, so
// an icon named PRG_FINE also becomes Prg_finp in English and Prg_fine in other languages; a null
// icon counts as an empty name.
void ProgressorIconPath(const char* icon, int32_t language, char* path, size_t size)
{
    std::snprintf(path, size, "TEXTURES\\PROGRESSOR\\%s.PNG", icon != nullptr ? icon : "");
    // The English art names its fine icon differently.
    if (strcasecmp(path, "TEXTURES\\PROGRESSOR\\Prg_fine.PNG") == 0)
        std::snprintf(path, size, "TEXTURES\\PROGRESSOR\\%s.PNG",
                      language == cLocale::kEnglish ? "Prg_finp" : "Prg_fine");
}

namespace
{
constexpr int32_t kProgressorCategory = 42;
constexpr int32_t kFriendlyText = 271;
constexpr uint32_t kScoreLineKind = 19;

// The item and its type record. The type can be null while the item is set, so handlers test the
// two separately.
struct ProgressorRow
{
    cProgressorItem* item = nullptr;
    const cProgressorType* type = nullptr;
};

ProgressorRow RowOf(cUI_FieldRequest& request)
{
    ProgressorRow row;
    if (g_GameCore == nullptr) return row;
    row.item = request.inputRef.GetProgressorItem();
    if (row.item == nullptr) return row;
    row.type = g_GameCore->progressor.GetType(row.item->type);
    // Done here so that each item field hands the item back as its result, not just the fields
    // that show text.
    request.resultRef = row.item->GetRef();
    return row;
}

// A Text element takes the type's alignment for the column; other elements are left alone.
void Align(const cUI_FieldRequest& request, uint32_t alignment)
{
    if (request.widget == nullptr || request.widget->GetType() != ui_page::kTypeText) return;
    auto* text = static_cast<cUI_Text*>(request.widget);
    // Replaces only the alignment bits and keeps the other text flags. The element is marked
    // changed only when the flags really differ, so repeated requests do not touch it again.
    const uint32_t flags = (text->textFlags & ~uint32_t(cUI_Text::kAlignMask)) | (alignment & cUI_Text::kAlignMask);
    if (flags == text->textFlags) return;
    text->textFlags = flags;
    text->flags |= cUI_Base::kChanged;
}

// For types 26 to 28 Title reads the item's subject as a fixture and names the competition instead
// of using the type's own text.
bool IsMatchEvent(uint32_t type)
{
    return type >= 26 && type <= 28;
}

int32_t Title(cUI_FieldRequest& request)
{
    const ProgressorRow row = RowOf(request);
    if (row.item == nullptr) return 0;
    const cProgressor& progressor = g_GameCore->progressor;
    // A friendly gets the general friendly text, even if it has a competition. A match event with
    // neither leaves the request's text as it was.
    if (IsMatchEvent(row.item->type))
    {
        const cFixture* fixture = row.item->subject.GetFixture();
        const cPnPComp* comp = fixture != nullptr ? fixture->GetPnPComp() : nullptr;
        if (fixture != nullptr && fixture->IsFriendly())
            request.SetText(GetInterfaceText(kFriendlyText));
        else if (comp != nullptr)
            request.SetText(comp->GetLongName());
    }
    else if (row.type != nullptr)
        request.SetText(progressor.GetText(row.type->secondText));
    char path[cUI_FieldRequest::kPictureSize];
    ProgressorIconPath(row.type != nullptr ? progressor.GetText(row.type->firstText) : "",
                       GetSystem().locale.GetLanguage(), path, sizeof path);
    request.SetPicture(path);
    return 1;
}

// One body for both blocks: false shows the owner's picture, true the subject's, each with the
// type's alignment for that column.
template <bool Second> int32_t Block(cUI_FieldRequest& request)
{
    const ProgressorRow row = RowOf(request);
    if (row.item == nullptr) return 0;
    const cProgressorItem::Picture& block = Second ? row.item->subjectPicture : row.item->ownerPicture;
    request.SetText(block.text);
    request.SetPicture(block.path);
    request.texturePage = block.kind;
    for (int32_t i = 0; i < 4; ++i)
        request.uv[i] = block.rect[i];
    if (row.type != nullptr) Align(request, Second ? row.type->blockAlign2 : row.type->blockAlign1);
    return 1;
}

// 1 is the value, 2 the amount, and any other number the time.
int32_t ItemValue(const cProgressorItem& item, int32_t n)
{
    return n == 1 ? static_cast<int32_t>(item.value) : n == 2 ? item.amount : static_cast<int32_t>(item.time);
}

template <int32_t N> int32_t Value(cUI_FieldRequest& request)
{
    const ProgressorRow row = RowOf(request);
    if (row.item == nullptr) return 0;
    request.value = ItemValue(*row.item, N);
    // The time goes out as a bare number, without format or alignment; so does any value whose
    // item has no type record.
    if (N == 3 || row.type == nullptr) return 1;
    request.formatKind = static_cast<int32_t>(N == 1 ? row.type->valueKind1 : row.type->valueKind2);
    Align(request, N == 1 ? row.type->valueAlign1 : row.type->valueAlign2);
    // A score line is text, not a number. It is built in a separate request with the item's
    // subject as input, so this request's own references stay as they are, and only the text is
    // taken over. Format kind 0 then replaces the 19 set above.
    if (N == 1 && row.type->valueKind1 == kScoreLineKind)
    {
        cUI_FieldRequest score;
        score.inputRef = row.item->subject;
        FixtureScoreLine(score);
        request.SetText(score.text);
        request.formatKind = 0;
    }
    return 1;
}

int32_t Mark(cUI_FieldRequest& request)
{
    const ProgressorRow row = RowOf(request);
    if (row.item == nullptr) return 0;
    const char* picture = "TEXTURES\\ZTEMP030.PNG";
    // The arrow goes before the tick when a type has both; a type with neither, or no type record,
    // keeps the ZTEMP030 picture.
    if (row.type != nullptr && row.type->arrow)
    {
        const int32_t v1 = ItemValue(*row.item, 1), v2 = ItemValue(*row.item, 2);
        bool down = false;
        // Types 3, 17, 28 and 30 point down whatever their values. Type 4 points down when the
        // value is below the amount, the rest when the amount is below the value: with value 5 and
        // amount 8, type 4 shows down and a default type up. Equal values show up in both cases.
        switch (row.item->type)
        {
        case 3:
        case 17:
        case 28:
        case 30: down = true; break;
        case 4: down = v1 < v2; break;
        default: down = v2 < v1; break;
        }
        picture = down ? "TEXTURES\\PROGRESSOR\\prg_Down.PNG" : "TEXTURES\\PROGRESSOR\\prg_Up.PNG";
    }
    else if (row.type != nullptr && row.type->tick)
        picture = "TEXTURES\\PROGRESSOR\\prg_tick.PNG";
    request.SetPicture(picture);
    return 1;
}

// The store has to be made before the list is asked for. Null tells the caller to return 0;
// otherwise the list has room for kCapacity + 1 entries.
RecordRefList* MakeList(cUI_FieldRequest& request)
{
    if (g_GameCore == nullptr || request.holder == nullptr || request.holder->MakeStore(1) == 0) return nullptr;
    RecordRefList* list = request.holder->GetRefList();
    if (list != nullptr) list->Allocate(cProgressor::kCapacity + 1);
    return list;
}

int32_t AllItems(cUI_FieldRequest& request)
{
    RecordRefList* list = MakeList(request);
    if (list == nullptr) return 0;
    g_GameCore->progressor.ListAll(*list);
    return 1;
}

int32_t UserItems(cUI_FieldRequest& request)
{
    RecordRefList* list = MakeList(request);
    if (list == nullptr) return 0;
    g_GameCore->progressor.ListForManager(*list);
    return 1;
}

// The items the user's staff member of that kind tracks; an untouched list without one.
template <RecordRef (cClubPersonnel::*Staff)() const> int32_t StaffItems(cUI_FieldRequest& request)
{
    RecordRefList* list = MakeList(request);
    if (list == nullptr) return 0;
    const cClub* club = g_GameCore->users.GetCurrentClub();
    // Without a current club the owner is an empty reference, and the handler still returns 1,
    // since the list itself was made.
    const RecordRef owner = club != nullptr ? (club->Personnel().*Staff)() : RecordRef();
    g_GameCore->progressor.FindTrackers(cProgressor::kFilterAny, owner, *list);
    return 1;
}

int32_t NewCount(cUI_FieldRequest& request)
{
    if (g_GameCore == nullptr) return 0;
    const int32_t count = g_GameCore->progressor.CountReady();
    char text[16];
    // The text never goes below 0, while the value set below keeps the raw count: -1 shows as "0"
    // but is passed on as -1.
    std::snprintf(text, sizeof text, "%d", count > 0 ? count : 0);
    request.SetText(text);
    request.value = count;
    return 1;
}
} // namespace

void RegisterFields_Progressor(cUI_CallbackRegistry& registry)
{
    // The template arguments tie one body to several ids: 1066 and 1067 are the owner and subject
    // blocks, 1068 to 1070 the value, amount and time, and 1072 to 1074 the coach's, physio's and
    // scout's items.
    registry.Register(kProgressorCategory, 1065, Title);
    registry.Register(kProgressorCategory, 1066, Block<false>);
    registry.Register(kProgressorCategory, 1067, Block<true>);
    registry.Register(kProgressorCategory, 1068, Value<1>);
    registry.Register(kProgressorCategory, 1069, Value<2>);
    registry.Register(kProgressorCategory, 1070, Value<3>);
    registry.Register(kProgressorCategory, 1077, Mark);
    registry.Register(kProgressorCategory, 1071, AllItems);
    registry.Register(kProgressorCategory, 1075, UserItems);
    registry.Register(kProgressorCategory, 1072, StaffItems<&cClubPersonnel::GetCoachRef>);
    registry.Register(kProgressorCategory, 1073, StaffItems<&cClubPersonnel::GetPhysioRef>);
    registry.Register(kProgressorCategory, 1074, StaffItems<&cClubPersonnel::GetScoutRef>);
    registry.Register(kProgressorCategory, 1152, NewCount);
}
