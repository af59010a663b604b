/*
 * Connects numbered screen fields to the user's facility centres and to the facility types he can
 * build. The two register functions at the end pair each field number with a handler that takes a
 * cUI_FieldRequest. The CentreField and TypeField templates resolve the request's input reference,
 * set a default result reference and then run a small show function, which writes the value, text
 * or picture into the request. List fields instead make a store in the request's holder and append
 * to it. Repair and Build also change the game, but just when the request is activated; otherwise
 * they supply their label.
 */
#include "ui/screens/facility_fields.h"

#include "game/clubs/club_centres.h"
#include "game/clubs/facility_types.h"
#include "game/world/game_clock.h"
#include "game/world/game_core.h"
#include "game/world/game_texts.h"
#include "game/world/int_list.h"
#include "game/world/record_ref_list.h"
#include "ui/runtime/ui_base.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/runtime/ui_list_binding.h"
#include "ui/screens/field_request.h"
#include "ui/screens/record_labels.h"

#include <cstdio>

namespace
{
constexpr int32_t kFacilities = 25, kFacilityBuild = 36;
// The game clock counts in minutes, so day counts are multiplied by this for the minute fields,
// and remaining minutes are divided by it for the days left.
constexpr int32_t kDayMinutes = 1440;
// Weights are numbered from 1, so loops run up to and including this value. The Weight and
// TypeWeight registrations spell out the same five numbers by hand and have to follow any change
// here.
constexpr int32_t kWeights = 5;
constexpr int32_t kBuildingText = 497, kRepairingText = 498, kWorkingText = 457, kRepairText = 499,
                  kBuildText = 482;
constexpr int32_t kOneStarText = 199, kTwoStarsText = 320, kThreeStarsText = 198;

// --- shared shows -------------------------------------------------------------------------------------------

void ShowPicture(cUI_FieldRequest& request, const char* format, const char* name)
{
    // The format must hold exactly one %s, as the name is the sole argument. snprintf cuts a path
    // that is too long for the buffer instead of writing past it.
    char path[cUI_FieldRequest::kPictureSize];
    std::snprintf(path, sizeof path, format, name);
    request.SetPicture(path);
}

// Gives the level as a number and also as a picture: level 3 selects TEXTURES\FACILITY\facl3.PNG.
void ShowLevelPicture(cUI_FieldRequest& request, int32_t level)
{
    ShowNumber(request, level);
    char path[cUI_FieldRequest::kPictureSize];
    std::snprintf(path, sizeof path, "TEXTURES\\FACILITY\\facl%d.PNG", level);
    request.SetPicture(path);
}

void ShowShortMoney(cUI_FieldRequest& request, int32_t amount)
{
    // The raw amount is stored before the game is tested, so the value is set even without a game;
    // just the text depends on the currency options.
    request.value = amount;
    if (g_GameCore != nullptr) request.SetText(g_GameCore->options.currency.FormatMoneyShort(amount).c_str());
}

// The value keeps the game minute itself, while the text is written straight into the request's
// own buffer, limited by its size, in date format 0.
void ShowDate(cUI_FieldRequest& request, uint32_t minute)
{
    request.value = static_cast<int32_t>(minute);
    cGameClock::FormatDate(request.text, sizeof request.text, 0, minute);
}

// Stars 1 and 2 have their own text and picture; every other value the third.
void ShowStars(cUI_FieldRequest& request, int32_t stars)
{
    request.value = stars;
    const bool one = stars == 1, two = stars == 2;
    request.SetText(GetInterfaceText(one ? kOneStarText : two ? kTwoStarsText : kThreeStarsText));
    request.SetPicture(one ? "Q1" : two ? "Q2" : "Q3");
}

// Five values of weights 1..5 into an integer store.
template <class Weight> int32_t FillWeights(cUI_FieldRequest& request, Weight weight)
{
    // The store has to be made before its list can be fetched. In this code MakeStore(4) goes with
    // GetIntList and MakeStore(1) with GetRefList. If there is no holder, or either step fails,
    // the field answers 0.
    if (request.holder == nullptr || request.holder->MakeStore(4) == 0) return 0;
    IntList* list = request.holder->GetIntList();
    if (list == nullptr || list->Allocate(kWeights) == 0) return 0;
    // The callback gets the one-based weight number, so the first entry of the list is weight 1
    // and the last is weight 5.
    for (int32_t n = 1; n <= kWeights; ++n)
        list->Append(weight(n));
    return 1;
}

// --- centres (category 25) ----------------------------------------------------------------------------------

cFacility* CentreOf(const cUI_FieldRequest& request)
{
    // The cast is unchecked: it relies on GetUserCentre giving a cFacility or null. Without a game
    // the result is null, so a handler that has received a centre may use g_GameCore without
    // testing it again.
    return g_GameCore != nullptr ? static_cast<cFacility*>(request.inputRef.GetUserCentre()) : nullptr;
}

uint32_t Now()
{
    return g_GameCore != nullptr ? g_GameCore->clock.GetTime() : 0;
}

// A centre field: Show fills the request for the centre; without one the field answers Missing.
template <int32_t Missing, void (*Show)(cUI_FieldRequest&, cFacility&)> int32_t CentreField(cUI_FieldRequest& request)
{
    // When no centre is found the request is left untouched and the answer is the Missing value
    // picked at registration, 0 or 1.
    cFacility* centre = CentreOf(request);
    if (centre == nullptr) return Missing;
    // The owner is set before Show runs, so that a show function can replace it. Level, Cost,
    // State and TypeBeingBuilt depend on this order; setting it afterwards would wipe out their
    // own reference.
    request.resultRef = centre->GetOwnerParty();
    Show(request, *centre);
    return 1;
}

void Level(cUI_FieldRequest& request, cFacility& centre)
{
    ShowNumber(request, centre.GetLevel());
    // Clears the owner reference that CentreField has just set, so this field hands back an empty
    // one.
    request.resultRef = RecordRef();
}
void SecondText(cUI_FieldRequest& request, cFacility& centre) { request.SetText(centre.GetSecondText()); }
void BuildDays(cUI_FieldRequest& request, cFacility& centre) { ShowNumber(request, centre.GetBuildDays()); }
void LevelPicture(cUI_FieldRequest& request, cFacility& centre) { ShowLevelPicture(request, centre.GetLevel()); }
void TypeFigure(cUI_FieldRequest& request, cFacility& centre) { ShowNumber(request, centre.GetTypeFigure()); }
void Cost(cUI_FieldRequest& request, cFacility& centre)
{
    ShowShortMoney(request, centre.GetPrice());
    // The result points to the centre itself instead of to its owner.
    request.resultRef = request.inputRef;
}
void TypePercent(cUI_FieldRequest& request, cFacility& centre) { ShowNumber(request, centre.GetTypePercent()); }
void Durability(cUI_FieldRequest& request, cFacility& centre) { ShowNumber(request, centre.GetTypeDurability()); }
void Condition(cUI_FieldRequest& request, cFacility& centre)
{
    // Condition is rounded while the weights are truncated, so the two must not share one
    // conversion: 0.756 shows 76 here, but would show 75 through FractionPercent.
    ShowNumber(request, ConditionPercent(centre.GetCondition()));
}
void State(cUI_FieldRequest& request, cFacility& centre)
{
    // Construction takes precedence when both flags are set. Picture and text test the flags in
    // the same order, so they agree with each other.
    const bool building = centre.IsUnderConstruction(), repairing = centre.IsRepairing();
    request.SetPicture(building ? "eq_fit" : repairing ? "eq_rep" : "eq_ok");
    request.SetText(GetInterfaceText(building ? kBuildingText : repairing ? kRepairingText : kWorkingText));
    request.resultRef = request.inputRef;
}
void NamePicture(cUI_FieldRequest& request, cFacility& centre)
{
    request.SetText(centre.GetName());
    ShowPicture(request, "TEXTURES\\FACILITY\\%s.PNG", centre.GetPictureName());
}
void NameSecondPicture(cUI_FieldRequest& request, cFacility& centre)
{
    request.SetText(centre.GetName());
    ShowPicture(request, "TEXTURES\\FACILITY\\%s_2.PNG", centre.GetPictureName());
}
// The weight number is a template argument because a registered handler receives nothing but the
// request; each number therefore needs a function of its own.
template <int32_t N> void Weight(cUI_FieldRequest& request, cFacility& centre)
{
    ShowNumber(request, FractionPercent(centre.GetWeight(N)));
}
void PercentDone(cUI_FieldRequest& request, cFacility& centre)
{
    // The value is stored first, since the text is then printed from it: 45 becomes "45%".
    request.value = centre.GetPercentDone(Now());
    std::snprintf(request.text, sizeof request.text, "%d%%", request.value);
}
void DaysLeft(cUI_FieldRequest& request, cFacility& centre)
{
    const uint32_t minutes = centre.GetMinutesLeft(Now());
    // Rounds up to whole days, so a started day counts in full: 1 minute gives 1, 1440 minutes
    // give 1, 1441 give 2, and 0 stays 0.
    ShowNumber(request, static_cast<int32_t>((minutes + kDayMinutes - 1) / kDayMinutes));
}
void BuildStart(cUI_FieldRequest& request, cFacility& centre) { ShowDate(request, centre.GetBuildStart()); }
void DateBuilt(cUI_FieldRequest& request, cFacility& centre) { ShowDate(request, centre.GetDateBuilt()); }
void BuildEnd(cUI_FieldRequest& request, cFacility& centre) { ShowDate(request, centre.GetBuildEnd()); }
void TypeBeingBuilt(cUI_FieldRequest& request, cFacility& centre)
{
    // With nothing being built, the text stays as it was and the result is still the owner set by
    // CentreField; the field nevertheless answers 1.
    if (!centre.IsUnderConstruction()) return;
    const RecordRef type = centre.GetBuildType();
    const cFacility_Sys& types = g_GameCore->facilityTypes;
    request.SetText(types.GetName(type.index));
    request.resultRef = type;
}
void Stars(cUI_FieldRequest& request, cFacility& centre) { ShowStars(request, centre.GetStarRating()); }
// Sets the value alone and leaves the text as it is: 3 build days give 4320 minutes.
void BuildMinutes(cUI_FieldRequest& request, cFacility& centre) { request.value = centre.GetBuildDays() * kDayMinutes; }
void RunningCost(cUI_FieldRequest& request, cFacility& centre)
{
    // The figure shown is what the centre has spent on repairs, narrowed to the 32-bit amount that
    // ShowShortMoney takes.
    ShowShortMoney(request, static_cast<int32_t>(centre.GetRepairSpent()));
}
// Unlike Cost, this passes on the bare amount with no money text.
void RepairCost(cUI_FieldRequest& request, cFacility& centre) { request.value = centre.GetRepairCost(); }
void RepairMinutes(cUI_FieldRequest& request, cFacility& centre)
{
    request.value = centre.GetRepairDays() * kDayMinutes;
}
void Repair(cUI_FieldRequest& request, cFacility& centre)
{
    request.SetText(GetInterfaceText(kRepairText));
    request.value = 0;
    // The label and the zero value are set on every request, but the repair starts just on
    // activation. Without this test, merely drawing the button would start one.
    if (request.IsActivated()) centre.StartRepair();
}
void TextA(cUI_FieldRequest& request, cFacility& centre) { request.SetText(centre.GetTypeTextA()); }
void TextB(cUI_FieldRequest& request, cFacility& centre) { request.SetText(centre.GetTypeTextB()); }
void Capacity(cUI_FieldRequest& request, cFacility& centre) { ShowNumber(request, centre.GetSize()); }

// Stands outside CentreField because its result goes into the holder's store, and it leaves the
// result reference alone. The captured centre pointer is used during the call only.
int32_t WeightList(cUI_FieldRequest& request)
{
    const cFacility* centre = CentreOf(request);
    if (centre == nullptr) return 0;
    return FillWeights(request, [centre](int32_t n) { return FractionPercent(centre->GetWeight(n)); });
}

int32_t WornWeightList(cUI_FieldRequest& request)
{
    const cFacility* centre = CentreOf(request);
    if (centre == nullptr) return 0;
    return FillWeights(request, [centre](int32_t n) {
        // Scales each weight by the centre's condition, in double precision and then truncated. A
        // weight of 0.5 at condition 0.5 gives 25, where WeightList gives 50.
        return static_cast<int32_t>(static_cast<double>(centre->GetCondition()) * centre->GetWeight(n) * 100.0);
    });
}

int32_t UpgradeChoices(cUI_FieldRequest& request)
{
    const cFacility* centre = CentreOf(request);
    if (centre == nullptr || request.holder == nullptr || request.holder->MakeStore(1) == 0) return 0;
    RecordRefList* store = request.holder->GetRefList();
    if (store == nullptr) return 0;
    // The candidates are gathered in a local list first, so that they can be filtered before
    // anything reaches the store on screen.
    RecordRefList scratch;
    const int32_t count = g_GameCore->facilityTypes.ListSameLevel(scratch, *centre);
    // Room for one entry more than was found, so that an empty result still asks for one. Fewer
    // may be used, because the next step can leave entries out.
    store->Allocate(count + 1);
    // The type the centre already has is no upgrade and is left out: three types found, its own
    // among them, leave two choices.
    for (int32_t i = 0; i < count; ++i)
        if (scratch.Get(i).index != centre->GetTypeId()) store->Append(scratch.Get(i));
    return 1;
}

// A fixed centre of the user's with its name and picture.
template <cFacility* (*Centre)()> int32_t FixedCentre(cUI_FieldRequest& request)
{
    // The lookup is called only when a game exists. If it finds no centre, the request stays as it
    // was and the field answers 1.
    cFacility* centre = g_GameCore != nullptr ? Centre() : nullptr;
    if (centre == nullptr) return 1;
    request.resultRef = centre->GetOwnerParty();
    // Shares the show function of the field that takes its centre from the input, so a centre
    // looks the same in both places.
    NamePicture(request, *centre);
    return 1;
}

// These four wrappers give the lookups the exact signature that FixedCentre's template parameter
// demands; the pointer converts to cFacility on return.
cFacility* UserTraining() { return GetUserTrainingCentre(); }
cFacility* UserBusiness() { return GetUserBusinessCentre(); }
cFacility* UserMedical() { return GetUserMedicalCentre(); }
cFacility* UserStadium() { return GetUserStadiumCentre(); }

// Answers 1 without touching the request, for field numbers that have nothing to show here.
int32_t ReturnOne(cUI_FieldRequest&) { return 1; }

// --- facility types (category 36) ---------------------------------------------------------------------------

const cFacilityType* TypeOf(const cUI_FieldRequest& request)
{
    // Null without a game. A handler that got a type from here may therefore call Types, which
    // does not test for a game itself.
    return g_GameCore != nullptr ? request.inputRef.GetFacilityType() : nullptr;
}

template <int32_t Missing, void (*Show)(cUI_FieldRequest&, const cFacilityType&)>
int32_t TypeField(cUI_FieldRequest& request)
{
    const cFacilityType* type = TypeOf(request);
    if (type == nullptr) return Missing;
    // The default result is the type that was asked for. It is set before Show, so TypeStars and
    // TypeBuildMinutes can replace it with the type's own reference.
    request.resultRef = request.inputRef;
    Show(request, *type);
    return 1;
}

// Needs a running game. Handlers reach it after TypeOf has found a type, and BuildingChoices tests
// for the game first.
const cFacility_Sys& Types() { return g_GameCore->facilityTypes; }

void TypeNamePicture(cUI_FieldRequest& request, const cFacilityType& type)
{
    // The record holds figures; its texts and picture name are looked up in the facility system by
    // the type's id.
    request.SetText(Types().GetName(type.id));
    ShowPicture(request, "TEXTURES\\FACILITY\\%s.PNG", Types().GetThirdText(type.id));
}
void TypeNameSecondPicture(cUI_FieldRequest& request, const cFacilityType& type)
{
    request.SetText(Types().GetName(type.id));
    ShowPicture(request, "TEXTURES\\FACILITY\\%s_2.PNG", Types().GetThirdText(type.id));
}
void TypeSecondText(cUI_FieldRequest& request, const cFacilityType& type)
{
    request.SetText(Types().GetSecondText(type.id));
}
void TypeTextA(cUI_FieldRequest& request, const cFacilityType& type) { request.SetText(Types().GetFourthText(type.id)); }
void TypeTextB(cUI_FieldRequest& request, const cFacilityType& type) { request.SetText(Types().GetFifthText(type.id)); }
void TypeBuildDays(cUI_FieldRequest& request, const cFacilityType& type) { ShowNumber(request, type.buildDays); }
void TypeLevel(cUI_FieldRequest& request, const cFacilityType& type) { ShowLevelPicture(request, type.level); }
void TypeCost(cUI_FieldRequest& request, const cFacilityType& type) { ShowShortMoney(request, type.price); }
void TypeFourBit(cUI_FieldRequest& request, const cFacilityType& type) { ShowNumber(request, type.valueG); }
void TypePercentage(cUI_FieldRequest& request, const cFacilityType& type)
{
    // Goes through the truncating conversion, as the weights do, so a fraction of 0.5 shows 50 and
    // any part of a percent is dropped.
    ShowNumber(request, FractionPercent(type.extraValue));
}
void TypeWear(cUI_FieldRequest& request, const cFacilityType& type)
{
    ShowNumber(request, FractionPercent(type.decayRate));
}
void TypeSevenBit(cUI_FieldRequest& request, const cFacilityType& type) { ShowNumber(request, type.valueE); }
template <int32_t N> void TypeWeight(cUI_FieldRequest& request, const cFacilityType& type)
{
    ShowNumber(request, FractionPercent(Types().GetWeight(type.id, N)));
}
void TypeStars(cUI_FieldRequest& request, const cFacilityType& type)
{
    ShowStars(request, type.flagH);
    request.resultRef = type.GetRef();
}
void TypeBuildMinutes(cUI_FieldRequest& request, const cFacilityType& type)
{
    request.value = type.buildDays * kDayMinutes;
    request.resultRef = type.GetRef();
}
void TypeCapacity(cUI_FieldRequest& request, const cFacilityType& type) { ShowNumber(request, type.size); }

int32_t TypeWeightList(cUI_FieldRequest& request)
{
    const cFacilityType* type = TypeOf(request);
    if (type == nullptr) return 0;
    // The weights are looked up by type id here, so they are the plain figures of the type with no
    // centre's condition applied.
    return FillWeights(request, [type](int32_t n) { return FractionPercent(Types().GetWeight(type->id, n)); });
}

// The types of a category the user may build; for the stadium also without the stadium project's own type.
template <int32_t Category> int32_t BuildingChoices(cUI_FieldRequest& request)
{
    if (g_GameCore == nullptr || request.holder == nullptr || request.holder->MakeStore(1) == 0) return 0;
    RecordRefList* store = request.holder->GetRefList();
    if (store == nullptr) return 0;
    // For the business category the store is made but no type is appended, and the field still
    // answers 1.
    if (Category == cFacilityType::kBusiness) return 1;
    RecordRefList scratch;
    const int32_t count = Types().ListOfCategory(scratch, Category, -1);
    // Sized for the unfiltered count; the loop may append fewer, but not more.
    store->Allocate(count);
    // The stadium is looked up for its own category alone. For the others the pointer stays null,
    // which switches off the test against the current type below.
    const cStadiumCentre* stadium = Category == cFacilityType::kStadium ? GetUserStadiumCentre() : nullptr;
    for (int32_t i = 0; i < count; ++i)
    {
        const RecordRef ref = scratch.Get(i);
        // References without an index or a kind are empty and would give the list a blank row.
        if (ref.index == 0 || ref.kind == 0) continue;
        if (stadium != nullptr && ref.index == stadium->GetTypeId()) continue;
        store->Append(ref);
    }
    return 1;
}

// One handler serves both uses of the button: a plain request gets the label, an activated one
// starts the build. The type comes from the request's own input and the centre from the widget's
// parent.
int32_t Build(cUI_FieldRequest& request)
{
    if (!request.IsActivated())
    {
        request.SetText(GetInterfaceText(kBuildText));
        return 1;
    }
    const cFacilityType* type = TypeOf(request);
    // A missing type or widget answers 1 and does nothing, whereas a missing parent or centre
    // below answers 0.
    if (type == nullptr || request.widget == nullptr) return 1;
    const cUI_Base* parent = request.widget->GetParent();
    if (parent == nullptr) return 0;
    // The button must sit directly inside an element whose data handle refers to one of the user's
    // centres; moving it one level deeper would break the lookup.
    cFacility* centre = static_cast<cFacility*>(parent->dataHandle.GetUserCentre());
    if (centre == nullptr) return 0;
    centre->StartBuild(type->id);
    return 1;
}

} // namespace

int32_t FractionPercent(float fraction)
{
    // The double product matters because the result is cut, not rounded. In single precision the
    // float nearest 0.29 times 100 would round to 29 before the cut, and the shown figure would
    // change.
    return static_cast<int32_t>(static_cast<double>(fraction) * 100.0);
}

int32_t ConditionPercent(float condition)
{
    // Adding a half before the cut rounds to the nearest whole percent: 0.756 becomes 76.1 and
    // shows 76.
    return static_cast<int32_t>(condition * 100.0f + 0.5f);
}

void RegisterFields_Facilities(cUI_CallbackRegistry& registry)
{
    // These numbers share the handler that does nothing but answer 1.
    for (const int32_t field : {347, 349, 350, 352, 359, 360, 361, 362, 363, 364, 365, 614, 615, 616})
        registry.Register(kFacilities, field, ReturnOne);
    // The first template argument is the answer when the input gives no centre. It differs from
    // field to field, so keep it when moving or copying a line.
    registry.Register(kFacilities, 348, CentreField<1, Level>);
    // The fixed centres need no input reference; each finds its centre through the lookup named in
    // the template argument.
    registry.Register(kFacilities, 761, FixedCentre<UserTraining>);
    registry.Register(kFacilities, 762, FixedCentre<UserBusiness>);
    registry.Register(kFacilities, 763, FixedCentre<UserMedical>);
    registry.Register(kFacilities, 1110, FixedCentre<UserStadium>);
    registry.Register(kFacilities, 764, CentreField<0, SecondText>);
    registry.Register(kFacilities, 765, CentreField<0, BuildDays>);
    registry.Register(kFacilities, 766, CentreField<0, LevelPicture>);
    registry.Register(kFacilities, 767, CentreField<0, TypeFigure>);
    registry.Register(kFacilities, 768, WeightList);
    // Two field numbers share the same cost handler, so a change to Cost shows in both.
    registry.Register(kFacilities, 769, CentreField<0, Cost>);
    registry.Register(kFacilities, 770, CentreField<0, Cost>);
    registry.Register(kFacilities, 771, CentreField<0, TypePercent>);
    registry.Register(kFacilities, 772, CentreField<0, Durability>);
    registry.Register(kFacilities, 786, CentreField<1, Condition>);
    registry.Register(kFacilities, 792, UpgradeChoices);
    registry.Register(kFacilities, 794, CentreField<1, State>);
    registry.Register(kFacilities, 795, CentreField<1, NamePicture>);
    registry.Register(kFacilities, 1141, CentreField<1, NameSecondPicture>);
    registry.Register(kFacilities, 807, CentreField<1, Weight<1>>);
    registry.Register(kFacilities, 808, CentreField<1, Weight<2>>);
    registry.Register(kFacilities, 809, CentreField<1, Weight<3>>);
    registry.Register(kFacilities, 810, CentreField<1, Weight<4>>);
    registry.Register(kFacilities, 811, CentreField<1, Weight<5>>);
    registry.Register(kFacilities, 813, CentreField<1, PercentDone>);
    registry.Register(kFacilities, 814, CentreField<1, DaysLeft>);
    registry.Register(kFacilities, 815, CentreField<1, BuildStart>);
    registry.Register(kFacilities, 816, CentreField<1, DateBuilt>);
    registry.Register(kFacilities, 839, CentreField<1, BuildEnd>);
    registry.Register(kFacilities, 837, CentreField<1, TypeBeingBuilt>);
    registry.Register(kFacilities, 846, CentreField<1, Stars>);
    registry.Register(kFacilities, 896, CentreField<0, BuildMinutes>);
    registry.Register(kFacilities, 900, CentreField<0, RunningCost>);
    registry.Register(kFacilities, 832, CentreField<1, RepairCost>);
    registry.Register(kFacilities, 833, CentreField<1, RepairMinutes>);
    registry.Register(kFacilities, 1029, CentreField<1, Repair>);
    registry.Register(kFacilities, 1036, CentreField<1, TextA>);
    registry.Register(kFacilities, 1037, CentreField<1, TextB>);
    registry.Register(kFacilities, 1083, WornWeightList);
    registry.Register(kFacilities, 1108, CentreField<1, Capacity>);
}

void RegisterFields_FacilityBuild(cUI_CallbackRegistry& registry)
{
    registry.Register(kFacilityBuild, 739, TypeField<1, TypeNamePicture>);
    registry.Register(kFacilityBuild, 1140, TypeField<1, TypeNameSecondPicture>);
    registry.Register(kFacilityBuild, 740, TypeField<1, TypeSecondText>);
    registry.Register(kFacilityBuild, 1034, TypeField<1, TypeTextA>);
    registry.Register(kFacilityBuild, 1035, TypeField<1, TypeTextB>);
    registry.Register(kFacilityBuild, 744, TypeField<1, TypeBuildDays>);
    registry.Register(kFacilityBuild, 745, TypeField<1, TypeLevel>);
    registry.Register(kFacilityBuild, 746, TypeField<1, TypeCost>);
    registry.Register(kFacilityBuild, 747, TypeField<1, TypeFourBit>);
    registry.Register(kFacilityBuild, 748, TypeField<1, TypePercentage>);
    registry.Register(kFacilityBuild, 749, TypeField<1, TypeWear>);
    registry.Register(kFacilityBuild, 750, TypeField<1, TypeSevenBit>);
    registry.Register(kFacilityBuild, 802, TypeField<1, TypeWeight<1>>);
    registry.Register(kFacilityBuild, 803, TypeField<1, TypeWeight<2>>);
    registry.Register(kFacilityBuild, 804, TypeField<1, TypeWeight<3>>);
    registry.Register(kFacilityBuild, 805, TypeField<1, TypeWeight<4>>);
    registry.Register(kFacilityBuild, 806, TypeField<1, TypeWeight<5>>);
    registry.Register(kFacilityBuild, 751, TypeWeightList);
    // This field and 897 answer 0 when the input is no facility type; the other TypeField entries
    // of this category answer 1.
    registry.Register(kFacilityBuild, 845, TypeField<0, TypeStars>);
    registry.Register(kFacilityBuild, 897, TypeField<0, TypeBuildMinutes>);
    registry.Register(kFacilityBuild, 1109, TypeField<1, TypeCapacity>);
    registry.Register(kFacilityBuild, 741, BuildingChoices<cFacilityType::kTraining>);
    registry.Register(kFacilityBuild, 742, BuildingChoices<cFacilityType::kMedical>);
    registry.Register(kFacilityBuild, 743, BuildingChoices<cFacilityType::kBusiness>);
    registry.Register(kFacilityBuild, 1111, BuildingChoices<cFacilityType::kStadium>);
    registry.Register(kFacilityBuild, 793, Build);
}
