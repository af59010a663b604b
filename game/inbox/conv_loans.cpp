/*
 * Acts on the loan entry behind the selected inbox message: ends, agrees or closes the loan, runs
 * single turns of the talks, and passes the terms through a form. SelectedLoan finds the entry
 * anew for each call. FormFor copies the entry into a LoanForm, which Write lays in the
 * conversation's work buffer; SetLoanFormField changes one value there, and ConvJudgeLoanForm
 * reads the form back, puts the terms on the entry and returns the judgement.
 */
#include "game/inbox/conv_loans.h"

#include <algorithm>

#include "engine/core/random.h"
#include "game/clubs/loans.h"
#include "game/inbox/conv_common.h"
#include "game/inbox/conv_forms.h"
#include "game/inbox/conv_registry.h"
#include "game/inbox/conversation.h"
#include "game/inbox/informer.h"
#include "game/world/game_core.h"
#include "game/world/hook_slots.h"
#include "game/world/save_record.h"

namespace
{
// The entry keeps the wage share as the part above 50 percent: a stored 20 is shown as 70.
constexpr int32_t kFormShareBase = 50;

// The loan entry the selected message is about, or none: every function then answers 0 and changes nothing.
cLoanOffer* SelectedLoan()
{
    const cMessage* message = conv::SelectedMessage();
    return message ? g_GameCore->loans.FindByKey(message->subject) : nullptr;
}

// A turn of the talks: with none left the answer is 1 and nothing changes; otherwise a turn is used up and
// the term is looked at.
template <class Term> int32_t Turn(Term term)
{
    cLoanOffer* loan = SelectedLoan();
    if (!loan) return 0;
    if (loan->GetTalksLeft() == 0) return 1;
    // The turn is spent before the term is looked at, so a refusal costs one too.
    loan->SetTalksLeft(loan->GetTalksLeft() - 1);
    return term(*loan);
}

// --- Actions

int ConvCancelLoan(cConversation*)
{
    cLoanOffer* loan = SelectedLoan();
    if (!loan) return 0;
    loan->SetState(cLoanOffer::kEnded);
    loan->SetTimer(0);
    // A copy: the deletion frees the selected message, whose subject the comparison would otherwise read.
    const RecordRef subject = conv::SelectedMessage()->subject;
    g_GameCore->informer.DeleteMessagesForSubject(subject);
    return 0;
}

int ConvAgreeLoan(cConversation*)
{
    cLoanOffer* loan = SelectedLoan();
    if (!loan) return 0;
    // State and timer come first, so that the daily step run in the same call starts from
    // kMoneyAndRoom.
    loan->SetState(cLoanOffer::kMoneyAndRoom);
    loan->SetTimer(0);
    loan->Process(cLoanOffer::kDaily);
    return 0;
}

int ConvCloseLoan(cConversation*)
{
    if (cLoanOffer* loan = SelectedLoan()) g_GameCore->loans.CloseEntry(*loan);
    return 0;
}

int ConvLoanOptionTurn(cConversation*)
{
    return Turn([](cLoanOffer& loan) {
        if (!loan.MayBreakOff()) return 3;
        loan.SetMayBreakOff(false);
        return 2;
    });
}

int ConvLoanShareTurn(cConversation*)
{
    return Turn([](cLoanOffer& loan) {
        // The cap is tested by equality, so it counts on shares in tens: from 50 percent, five
        // granted turns reach 100. At the cap no random number is drawn.
        if (kFormShareBase + static_cast<int32_t>(loan.GetWageShare()) == 100) return 3;
        if (NextRandom() % 2 != 0) return 1;
        loan.SetWageShare(loan.GetWageShare() + 10);
        return 2;
    });
}

int ConvLoanLengthTurn(cConversation*)
{
    return Turn([](cLoanOffer& loan) {
        if (loan.GetLengthKind() == cLoanOffer::kShort) return 1;
        if (NextRandom() % 2 != 0) return 1;
        // The limit takes the old length, so it must be set before the length drops: from 2, the
        // limit becomes 2 and the length 1.
        loan.SetKindLimit(loan.GetLengthKind());
        loan.SetLengthKind(loan.GetLengthKind() - 1);
        return 2;
    });
}

// --- Forms

LoanForm FormFor(const cLoanOffer& loan, bool limits)
{
    LoanForm form;
    form.player = loan.GetPlayer();
    if (const cMessage* message = conv::SelectedMessage()) form.club = RecordRef(message->about.index, kKindClub);
    form.kind.value = static_cast<int32_t>(loan.GetLengthKind());
    form.share.value = kFormShareBase + static_cast<int32_t>(loan.GetWageShare());
    form.option.value = loan.MayBreakOff() ? 1 : 0;
    // Without limits, minimum, maximum and step stay 0, which is how SetLoanFormField knows a form
    // it must not change.
    if (limits)
    {
        form.kind = {0, 2, 1, form.kind.value};
        form.share = {50, 100, 10, form.share.value};
        form.option = {0, 1, 1, form.option.value};
    }
    return form;
}

void ConvLoanTermsForm(cConversation* conversation)
{
    const cLoanOffer* loan = SelectedLoan();
    if (!conversation || !loan) return;
    FormFor(*loan, true).Write(conversation->WorkBuffer());
}

void ConvLoanViewForm(cConversation* conversation)
{
    const cLoanOffer* loan = SelectedLoan();
    if (!conversation || !loan) return;
    FormFor(*loan, false).Write(conversation->WorkBuffer());
}

int ConvJudgeLoanForm(cConversation* conversation)
{
    cLoanOffer* loan = SelectedLoan();
    LoanForm form;
    if (!conversation || !loan || !LoanForm::Read(conversation->WorkBuffer(), form)) return 0;
    // The form comes back from the editor (or a script's answer file): a length outside the three is held to
    // them rather than left to index the lengths.
    loan->SetLengthKind(static_cast<uint32_t>(std::clamp(form.kind.value, 0, 2)));
    // The form's percentage goes back to the entry's scale, 70 to 20, and is cut to the bits of
    // kShareMask.
    loan->SetWageShare(static_cast<uint32_t>(form.share.value - kFormShareBase) & cLoanOffer::kShareMask);
    loan->SetMayBreakOff(form.option.value != 0);
    // The edited terms must be on the entry by now, since JudgeTerms is given nothing else.
    return static_cast<int8_t>(g_GameCore->loans.JudgeTerms(*loan));
}
} // namespace

// The 44 bytes are two references of 4, two entries of 16, and the option's four values as single
// bytes at 40 to 43. A short buffer leaves out untouched; bytes past the 44 are ignored.
bool LoanForm::Read(const std::vector<uint8_t>& buffer, LoanForm& out)
{
    if (buffer.size() < kSize) return false;
    cRecordReader in(buffer.data(), kSize);
    out.player = RecordRef(in.U16(0), in.U16(2));
    out.club = RecordRef(in.U16(4), in.U16(6));
    size_t at = 8;
    for (Entry* entry : {&out.kind, &out.share})
    {
        entry->minimum = in.S32(at);
        entry->maximum = in.S32(at + 4);
        entry->step = in.S32(at + 8);
        entry->value = in.S32(at + 12);
        at += 16;
    }
    out.option = {in.U8(at), in.U8(at + 1), in.U8(at + 2), in.U8(at + 3)};
    return true;
}

void LoanForm::Write(std::vector<uint8_t>& buffer) const
{
    // The buffer becomes exactly kSize bytes. The offsets below are the ones Read uses, so both
    // must change together.
    buffer.assign(kSize, 0);
    cRecordWriter out(buffer.data(), kSize);
    out.U16(0, player.index);
    out.U16(2, player.kind);
    out.U16(4, club.index);
    out.U16(6, club.kind);
    size_t at = 8;
    for (const Entry* entry : {&kind, &share})
    {
        out.S32(at, entry->minimum);
        out.S32(at + 4, entry->maximum);
        out.S32(at + 8, entry->step);
        out.S32(at + 12, entry->value);
        at += 16;
    }
    for (int32_t v : {option.minimum, option.maximum, option.step, option.value})
        out.U8(at++, static_cast<uint8_t>(v));
}

bool SetLoanFormField(std::vector<uint8_t>& buffer, const std::string& field, int32_t value)
{
    LoanForm form;
    if (!LoanForm::Read(buffer, form)) return false;
    LoanForm::Entry* entry = field == "length" ? &form.kind
                             : field == "share" ? &form.share
                             : field == "option" ? &form.option
                                                 : nullptr;
    if (entry == nullptr || entry->maximum <= entry->minimum) return false;
    // ConvEditEntry starts with the value while the form's entry ends with it, so the members are
    // passed one by one. The -1 means no money table: a share of 130 is held to 100.
    entry->value = ConvFitFormValue({entry->value, entry->minimum, entry->maximum, entry->step}, value, -1);
    form.Write(buffer);
    return true;
}

void RegisterLoanConversationFunctions()
{
    // Ids 26 and 34 share one function. Id 31 only shows its form, so it has no function to
    // evaluate it.
    static const ConvRegistryRow kLoanFunctions[] = {
        {24, nullptr, ConvLoanTermsForm, ConvJudgeLoanForm},
        {25, ConvCancelLoan, nullptr, nullptr},
        {26, ConvAgreeLoan, nullptr, nullptr},
        {27, ConvCloseLoan, nullptr, nullptr},
        {31, nullptr, ConvLoanViewForm, nullptr},
        {32, ConvLoanOptionTurn, nullptr, nullptr},
        {33, ConvLoanShareTurn, nullptr, nullptr},
        {34, ConvAgreeLoan, nullptr, nullptr},
        {35, ConvLoanLengthTurn, nullptr, nullptr},
    };
    RegisterConversationRows(kLoanFunctions);
}
