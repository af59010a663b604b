#include "ui/screens/offer_fields.h"

#include "game/clubs/loans.h"
#include "game/clubs/transfer_offer.h"
#include "game/inbox/conv_board.h"
#include "game/inbox/conv_forms.h"
#include "game/inbox/conv_loans.h"
#include "game/inbox/conv_lookups.h"
#include "game/inbox/conv_staff.h"
#include "game/inbox/conversation.h"
#include "game/people/person.h"
#include "game/world/game_texts.h"
#include "ui/runtime/ui_callback_registry.h"
#include "ui/screens/field_format.h"
#include "ui/screens/field_registrars.h"
#include "ui/screens/field_request.h"
#include "ui/screens/inbox_fields.h"
#include "ui/screens/record_labels.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <utility>

namespace
{
constexpr int32_t kTransferOffer = 27, kLoanOffer = 28, kOffer29 = 29, kOffer30 = 30, kOffer31 = 31;
constexpr int32_t kMoneyFloor = 500;
constexpr int32_t kFeeCeiling = 50000000;
constexpr int32_t kInstalmentText = 216, kInstalmentsText = 212, kYearText = 217, kYearsText = 213;
constexpr int32_t kFlagOnText = 276, kFlagOffText = 277;
constexpr int32_t kYearOptions = 8, kLoanKinds = 3, kLoanShares = 6;

// The waiting functions that leave each form in the work buffer.
constexpr int32_t kBidEditIds[] = {28, 30, 38};
constexpr int32_t kBidIds[] = {23, 28, 30, 36, 38, 40};
constexpr int32_t kLoanIds[] = {24, 31};
constexpr int32_t kStaffIds[] = {46, 48, 53, 55, 86, 89, 91, 94, 140};
constexpr int32_t kManagerIds[] = {117, 124};
constexpr int32_t kContractIds[] = {14, 16, 20, 21, 105};

// The user's conversation while it waits on one of the ids; its waiting id in id.
cConversation* WaitingOn(std::span<const int32_t> ids, int32_t& id)
{
    cConversation* talk = CurrentUserConversation();
    if (talk == nullptr) return nullptr;
    id = talk->Choices().pendingFunction;
    return std::find(ids.begin(), ids.end(), id) != ids.end() ? talk : nullptr;
}

void ShowPercent(cUI_FieldRequest& request, int32_t percent)
{
    request.value = percent;
    std::snprintf(request.text, sizeof request.text, "%d%%", percent);
}

void ShowMoney(cUI_FieldRequest& request, int32_t amount)
{
    request.value = amount;
    FormatMoney(amount, request.text, sizeof request.text, true);
}

// "n <unit>" with the singular text for 1.
void ShowCount(cUI_FieldRequest& request, int32_t n, int32_t singular, int32_t plural)
{
    request.value = n;
    const char* unit = GetInterfaceText(n == 1 ? singular : plural);
    std::snprintf(request.text, sizeof request.text, "%d %s", n, unit != nullptr ? unit : "");
}

void ShowInterfaceText(cUI_FieldRequest& request, int32_t id)
{
    request.SetText(GetInterfaceText(id));
}

// The query form of an option field: no value holder and no record chosen yet.
bool IsOptionQuery(const cUI_FieldRequest& request)
{
    return request.holder == nullptr && !request.resultRef.IsSet();
}

// --- Forms by term

// A form the fields read and write by term number: the value of each term, written in place. Mends the terms
// of another form's bytes being read and stepped: the buffer's layout is the waiting function's, so a form is
// edited only while one of its own functions waits.
struct FormAccess
{
    std::span<const int32_t> ids;
    bool (*read)(cConversation&, int32_t term, int32_t& value);
    void (*store)(cConversation&, int32_t term, int32_t value);
};

// Player contract terms: the amount, years and three more amounts.
constexpr ConvEditEntry PlayerContractForm::* kContractTerms[] = {
    &PlayerContractForm::wage, &PlayerContractForm::years, &PlayerContractForm::goalBonus,
    &PlayerContractForm::signingFee, &PlayerContractForm::cleanSheetBonus};
bool ReadContract(cConversation& talk, int32_t term, int32_t& value)
{
    PlayerContractForm form;
    if (!LoadConvForm(talk, form)) return false;
    value = (form.*kContractTerms[term]).value;
    return true;
}
void StoreContract(cConversation& talk, int32_t term, int32_t value)
{
    PlayerContractForm form;
    if (!LoadConvForm(talk, form)) return;
    (form.*kContractTerms[term]).value = value;
    StoreConvForm(talk, form);
}

// The staff form: term 0 the wage, term 1 the years.
bool ReadStaff(cConversation& talk, int32_t term, int32_t& value)
{
    if (talk.WorkBuffer().size() < StaffForm::kSize) return false;
    const StaffForm form = StaffForm::Read(talk.WorkBuffer());
    value = term == 0 ? form.wage : form.years;
    return true;
}
void StoreStaff(cConversation& talk, int32_t term, int32_t value)
{
    StaffForm form = StaffForm::Read(talk.WorkBuffer());
    (term == 0 ? form.wage : form.years) = value;
    form.Write(talk.WorkBuffer());
}

// The manager contract form: wage, years and three clause amounts.
int32_t& ManagerTerm(ManagerContractForm& form, int32_t term)
{
    return term == 0 ? form.wage : term == 1 ? form.years : form.clauses[term - 2];
}
bool ReadManager(cConversation& talk, int32_t term, int32_t& value)
{
    if (talk.WorkBuffer().size() < ManagerContractForm::kSize) return false;
    ManagerContractForm form = ManagerContractForm::Read(talk.WorkBuffer());
    value = ManagerTerm(form, term);
    return true;
}
void StoreManager(cConversation& talk, int32_t term, int32_t value)
{
    ManagerContractForm form = ManagerContractForm::Read(talk.WorkBuffer());
    ManagerTerm(form, term) = value;
    form.Write(talk.WorkBuffer());
}

const FormAccess kStaffForm{kStaffIds, ReadStaff, StoreStaff};
const FormAccess kManagerForm{kManagerIds, ReadManager, StoreManager};
const FormAccess kContractForm{kContractIds, ReadContract, StoreContract};

// The form's term while the conversation waits on one of the form's functions.
cConversation* FormTerm(const FormAccess& form, int32_t term, int32_t& value)
{
    int32_t id = 0;
    cConversation* talk = WaitingOn(form.ids, id);
    return talk != nullptr && form.read(*talk, term, value) ? talk : nullptr;
}

// --- Editors

// A money term: moved by the screen's money step, held to 500..Ceiling and stored back on every call, so the
// form holds what the screen shows even before the first step.
template <const FormAccess& Form, int32_t TermNo, int32_t Ceiling> int32_t MoneyEditor(cUI_FieldRequest& request)
{
    if (request.holder == nullptr) return 1;
    int32_t amount = 0;
    cConversation* talk = FormTerm(Form, TermNo, amount);
    if (talk == nullptr) return 0;
    amount = std::clamp(StepMoneyEditor(amount, request.step), kMoneyFloor, Ceiling);
    Form.store(*talk, TermNo, amount);
    ShowMoney(request, amount);
    return 1;
}

// Years as 8 options (1..8 years); the shown option is stored.
template <const FormAccess& Form, int32_t TermNo> int32_t YearsOption(cUI_FieldRequest& request)
{
    int32_t years = 0;
    cConversation* talk = FormTerm(Form, TermNo, years);
    if (talk == nullptr) return 0;
    if (IsOptionQuery(request))
    {
        // Mends a stored term outside 1..8 selecting an option the box does not have.
        request.optionIndex = std::clamp(years, 1, kYearOptions) - 1;
        return kYearOptions;
    }
    years = request.optionIndex + 1;
    ShowCount(request, years, kYearText, kYearsText);
    Form.store(*talk, TermNo, years);
    return 1;
}

// --- The bid's editors

// The bid under edit: the form of the user's conversation while it waits on a bid editing function, and the
// offer the form names. Mends a form outliving its offer (a day may close the offer while the user edits):
// the form names the offer by key, and a form whose offer has gone edits nothing.
struct BidEdit
{
    cConversation* talk = nullptr;
    BidForm form;
    cTransferOffer* offer = nullptr;

    bool Open()
    {
        int32_t id = 0;
        talk = WaitingOn(kBidEditIds, id);
        if (talk == nullptr || !LoadConvForm(*talk, form)) return false;
        offer = ConvOfferByKey(form.offer);
        return offer != nullptr;
    }
    // The term's new value into its entry, the offer's up-front share into its own, and the form stored.
    void Store(ConvEditEntry BidForm::* term, int32_t value)
    {
        (form.*term).value = value;
        form.upFront.value = offer->GetUpfrontPercent();
        StoreConvForm(*talk, form);
    }
};

// Field 375: the fee, moved in the form alone by the screen's money step and held to 500..50,000,000; a
// display without a step holds it there too.
int32_t BidFeeEditor(cUI_FieldRequest& request)
{
    if (request.holder == nullptr) return 1;
    BidEdit edit;
    if (!edit.Open()) return 0;
    const int32_t fee = std::clamp(StepMoneyEditor(edit.form.fee.value, request.step), kMoneyFloor, kFeeCeiling);
    edit.Store(&BidForm::fee, fee);
    ShowMoney(request, fee);
    return 1;
}

enum class BidShow
{
    kNumber,
    kPercent,
    kInstalments,
};

// One payment-term editor: the offer's own steps move the term, the offer's getter reads it back into the
// form's entry.
struct BidStepper
{
    void (*raise)(cTransferOffer&);
    void (*lower)(cTransferOffer&);
    int32_t (*get)(const cTransferOffer&);
    ConvEditEntry BidForm::* term;
    BidShow show;
};

template <const BidStepper& Stepper> int32_t BidStepEditor(cUI_FieldRequest& request)
{
    if (request.holder == nullptr) return 1;
    BidEdit edit;
    if (!edit.Open()) return 0;
    if (request.step == 2)
        Stepper.raise(*edit.offer);
    else if (request.step == 1)
        Stepper.lower(*edit.offer);
    const int32_t value = Stepper.get(*edit.offer);
    edit.Store(Stepper.term, value);
    switch (Stepper.show)
    {
    case BidShow::kNumber: ShowNumber(request, value); break;
    case BidShow::kPercent: ShowPercent(request, value); break;
    case BidShow::kInstalments: ShowCount(request, value, kInstalmentText, kInstalmentsText); break;
    }
    return 1;
}

constexpr BidStepper kUpFrontStepper{[](cTransferOffer& o) { o.RaiseUpfront(); },
                                     [](cTransferOffer& o) { o.ReduceUpfront(); },
                                     [](const cTransferOffer& o) { return o.GetUpfrontPercent(); },
                                     &BidForm::upFront, BidShow::kPercent};
constexpr BidStepper kInstalmentsStepper{[](cTransferOffer& o) { o.AddInstalment(); },
                                         [](cTransferOffer& o) { o.RemoveInstalment(); },
                                         [](const cTransferOffer& o) { return o.GetInstalments(); },
                                         &BidForm::instalments, BidShow::kInstalments};
constexpr BidStepper kAppearancesStepper{[](cTransferOffer& o) { o.RaiseAppearanceCount(); },
                                         [](cTransferOffer& o) { o.LowerAppearanceCount(); },
                                         [](const cTransferOffer& o) { return o.GetAppearanceCount(); },
                                         &BidForm::appearances, BidShow::kNumber};
constexpr BidStepper kAppearancePercentStepper{[](cTransferOffer& o) { o.RaiseAppearancePercent(); },
                                               [](cTransferOffer& o) { o.LowerAppearancePercent(); },
                                               [](const cTransferOffer& o) { return o.GetAppearancePercent(); },
                                               &BidForm::appearancePercent, BidShow::kPercent};
constexpr BidStepper kGoalsStepper{[](cTransferOffer& o) { o.RaiseGoalCount(); },
                                   [](cTransferOffer& o) { o.LowerGoalCount(); },
                                   [](const cTransferOffer& o) { return o.GetGoalCount(); }, &BidForm::goals,
                                   BidShow::kNumber};
constexpr BidStepper kGoalPercentStepper{[](cTransferOffer& o) { o.RaiseGoalPercent(); },
                                         [](cTransferOffer& o) { o.LowerGoalPercent(); },
                                         [](const cTransferOffer& o) { return o.GetGoalPercent(); },
                                         &BidForm::goalPercent, BidShow::kPercent};
// Field 382 moves the up-front share and shows what that leaves to instalments.
constexpr BidStepper kInstalmentPercentStepper{[](cTransferOffer& o) { o.RaiseUpfront(); },
                                               [](cTransferOffer& o) { o.ReduceUpfront(); },
                                               [](const cTransferOffer& o) { return o.GetInstalmentPercent(); },
                                               &BidForm::instalmentPercent, BidShow::kPercent};
constexpr BidStepper kSellOnStepper{[](cTransferOffer& o) { o.RaiseSellOn(); },
                                    [](cTransferOffer& o) { o.LowerSellOn(); },
                                    [](const cTransferOffer& o) { return o.GetSellOnPercent(); }, &BidForm::sellOn,
                                    BidShow::kPercent};

// The bid form as it stands, under any function that leaves it. Mends the shown terms reading another form's
// bytes as a bid: the buffer's layout is the waiting function's, so only the bid functions' buffers are read.
bool WaitingBidForm(BidForm& form)
{
    int32_t id = 0;
    cConversation* talk = WaitingOn(kBidIds, id);
    return talk != nullptr && LoadConvForm(*talk, form);
}

// --- The bid's terms shown

template <class Show> int32_t BidView(cUI_FieldRequest& request, Show show)
{
    BidForm form;
    if (!WaitingBidForm(form)) return 0;
    return show(request, form) ? 1 : 0;
}

int32_t BidFee(cUI_FieldRequest& r)
{
    return BidView(r, [](cUI_FieldRequest& q, const BidForm& f) { return ShowMoney(q, f.fee.value), true; });
}
int32_t BidUpFrontAmount(cUI_FieldRequest& r)
{
    return BidView(r, [](cUI_FieldRequest& q, const BidForm& f) {
        const float amount = static_cast<float>(static_cast<uint32_t>(f.fee.value)) *
                             static_cast<float>(f.upFront.value) / 100.0f;
        q.value = static_cast<int32_t>(amount);
        return true;
    });
}
int32_t BidInstalments(cUI_FieldRequest& r)
{
    return BidView(r, [](cUI_FieldRequest& q, const BidForm& f) {
        return ShowCount(q, f.instalments.value, kInstalmentText, kInstalmentsText), true;
    });
}
template <ConvEditEntry BidForm::* Member, bool Percent> int32_t BidTermView(cUI_FieldRequest& r)
{
    return BidView(r, [](cUI_FieldRequest& q, const BidForm& f) {
        if (Percent)
            ShowPercent(q, (f.*Member).value);
        else
            ShowNumber(q, (f.*Member).value);
        return true;
    });
}
int32_t BidPlayer(cUI_FieldRequest& r)
{
    return BidView(r, [](cUI_FieldRequest& q, const BidForm& f) { return ShowPlayerLabel(q, f.player, true); });
}
int32_t BidBonusFree(cUI_FieldRequest& r)
{
    return BidView(r, [](cUI_FieldRequest& q, const BidForm& f) {
        return ShowPercent(q, 100 - f.appearancePercent.value - f.goalPercent.value), true;
    });
}

// --- The loan form

// The loan form while the conversation waits on a loan function; the conversation, or null.
cConversation* WaitingLoan(LoanForm& form)
{
    int32_t id = 0;
    cConversation* talk = WaitingOn(kLoanIds, id);
    return talk != nullptr && LoanForm::Read(talk->WorkBuffer(), form) ? talk : nullptr;
}

void ShowLoanKind(cUI_FieldRequest& request, int32_t kind)
{
    request.value = kind;
    GetLoanKindName(kind, request.text, sizeof request.text);
}

void ShowLoanFlag(cUI_FieldRequest& request, int32_t flag)
{
    request.value = flag;
    ShowInterfaceText(request, flag != 0 ? kFlagOnText : kFlagOffText);
}

int32_t LoanKindOption(cUI_FieldRequest& request)
{
    LoanForm form;
    cConversation* talk = WaitingLoan(form);
    if (talk == nullptr) return 0;
    if (IsOptionQuery(request))
    {
        // Mends a stored kind outside 0..2 selecting an option the box does not have.
        request.optionIndex = std::clamp(form.kind.value, 0, kLoanKinds - 1);
        return kLoanKinds;
    }
    ShowLoanKind(request, request.optionIndex);
    form.kind.value = request.optionIndex;
    form.Write(talk->WorkBuffer());
    return 1;
}

int32_t LoanShareOption(cUI_FieldRequest& request)
{
    LoanForm form;
    cConversation* talk = WaitingLoan(form);
    if (talk == nullptr) return 0;
    if (IsOptionQuery(request))
    {
        // Mends a share above 100 selecting an option the box does not have.
        request.optionIndex = form.share.value < 50 ? 0 : std::min((form.share.value - 50) / 10, kLoanShares - 1);
        return kLoanShares;
    }
    const int32_t share = 50 + 10 * request.optionIndex;
    ShowPercent(request, share);
    form.share.value = share;
    form.Write(talk->WorkBuffer());
    return 1;
}

int32_t LoanFlagAction(cUI_FieldRequest& request)
{
    LoanForm form;
    cConversation* talk = WaitingLoan(form);
    if (talk == nullptr) return 0;
    if (request.IsActivated())
    {
        form.option.value = form.option.value != 0 ? 0 : 1;
        form.Write(talk->WorkBuffer());
    }
    ShowLoanFlag(request, form.option.value);
    return 1;
}

template <class Show> int32_t LoanView(cUI_FieldRequest& request, Show show)
{
    LoanForm form;
    if (WaitingLoan(form) == nullptr) return 0;
    return show(request, form) ? 1 : 0;
}
int32_t LoanKindView(cUI_FieldRequest& r)
{
    return LoanView(r, [](cUI_FieldRequest& q, const LoanForm& f) { return ShowLoanKind(q, f.kind.value), true; });
}
int32_t LoanShareView(cUI_FieldRequest& r)
{
    return LoanView(r, [](cUI_FieldRequest& q, const LoanForm& f) { return ShowPercent(q, f.share.value), true; });
}
int32_t LoanFlagView(cUI_FieldRequest& r)
{
    return LoanView(r, [](cUI_FieldRequest& q, const LoanForm& f) { return ShowLoanFlag(q, f.option.value), true; });
}
int32_t LoanPlayer(cUI_FieldRequest& r)
{
    return LoanView(r, [](cUI_FieldRequest& q, const LoanForm& f) {
        return ShowPlayerLabel(q, RecordRef(f.player.index, kKindPlayer), true);
    });
}

// --- The people of the contract forms

int32_t StaffPerson(cUI_FieldRequest& request)
{
    int32_t id = 0;
    cConversation* talk = WaitingOn(kStaffIds, id);
    if (talk == nullptr || talk->WorkBuffer().size() < StaffForm::kSize) return 0;
    const RecordRef ref = StaffForm::Read(talk->WorkBuffer()).person;
    const cPerson* person = ref.LookupPerson();
    request.value = request.optionIndex + 1;
    if (person == nullptr) return 0;
    request.SetText(person->FormatFullName().c_str());
    request.resultRef = ref;
    std::string face;
    if (GetFaceTextureName(face, ref) != 0) request.SetPicture(face.c_str());
    return 1;
}

int32_t ContractPlayer(cUI_FieldRequest& request)
{
    int32_t id = 0;
    cConversation* talk = WaitingOn(kContractIds, id);
    PlayerContractForm form;
    if (talk == nullptr || !LoadConvForm(*talk, form)) return 0;
    return ShowPlayerLabel(request, RecordRef(form.player.index, kKindPlayer), true) ? 1 : 0;
}

using Field = std::pair<int32_t, FieldCallback>;
void RegisterAll(cUI_CallbackRegistry& registry, int32_t category, std::span<const Field> fields)
{
    for (const auto& [field, callback] : fields)
        registry.Register(category, field, callback);
}
} // namespace

void RegisterFields_TransferOffer(cUI_CallbackRegistry& registry)
{
    static constexpr Field kFields[] = {
        {375, BidFeeEditor},
        {376, BidStepEditor<kUpFrontStepper>},
        {377, BidStepEditor<kInstalmentsStepper>},
        {378, BidStepEditor<kAppearancesStepper>},
        {379, BidStepEditor<kAppearancePercentStepper>},
        {380, BidStepEditor<kGoalsStepper>},
        {381, BidStepEditor<kGoalPercentStepper>},
        {382, BidStepEditor<kInstalmentPercentStepper>},
        {383, BidStepEditor<kSellOnStepper>},
        {634, BidFee},
        {635, BidUpFrontAmount},
        {636, BidInstalments},
        {637, BidTermView<&BidForm::appearances, false>},
        {638, BidTermView<&BidForm::appearancePercent, true>},
        {639, BidTermView<&BidForm::goals, false>},
        {640, BidTermView<&BidForm::goalPercent, true>},
        {641, BidTermView<&BidForm::instalmentPercent, true>},
        {642, BidTermView<&BidForm::sellOn, true>},
        {643, BidPlayer},
        {705, BidBonusFree},
        {1178, BidTermView<&BidForm::upFront, true>},
    };
    RegisterAll(registry, kTransferOffer, kFields);
}

void RegisterFields_LoanOffer(cUI_CallbackRegistry& registry)
{
    static constexpr Field kFields[] = {
        {384, LoanKindOption}, {385, LoanShareOption}, {386, LoanFlagAction}, {626, LoanKindView},
        {627, LoanShareView},  {628, LoanFlagView},    {629, LoanPlayer},
    };
    RegisterAll(registry, kLoanOffer, kFields);
}

void RegisterFields_Offer29(cUI_CallbackRegistry& registry)
{
    static constexpr Field kFields[] = {
        {387, YearsOption<kStaffForm, 1>},
        {388, MoneyEditor<kStaffForm, 0, 1000000>},
        {701, StaffPerson},
    };
    RegisterAll(registry, kOffer29, kFields);
}

void RegisterFields_Offer30(cUI_CallbackRegistry& registry)
{
    static constexpr Field kFields[] = {
        {389, MoneyEditor<kManagerForm, 0, 5000000>}, {390, YearsOption<kManagerForm, 1>},
        {391, MoneyEditor<kManagerForm, 2, 2000000>}, {392, MoneyEditor<kManagerForm, 3, 500000>},
        {393, MoneyEditor<kManagerForm, 4, 500000>},
    };
    RegisterAll(registry, kOffer30, kFields);
}

void RegisterFields_Offer31(cUI_CallbackRegistry& registry)
{
    static constexpr Field kFields[] = {
        {395, MoneyEditor<kContractForm, 0, 250000>},  {396, YearsOption<kContractForm, 1>},
        {397, MoneyEditor<kContractForm, 2, 50000>},   {394, MoneyEditor<kContractForm, 3, 10000000>},
        {398, MoneyEditor<kContractForm, 4, 50000>},   {648, ContractPlayer},
    };
    RegisterAll(registry, kOffer31, kFields);
}
