// The value-to-text forms of bound numbers (money, percentages, durations, dates) and the money steps of the
// +/- money editors.
#pragma once

#include <cstddef>
#include <cstdint>

// Writes the value's text for the format kind 1..18 into the buffer (always terminated when size > 0); any
// other kind writes the plain number. A null buffer is left alone. The caller skips the empty value 31268.
void FormatFieldValue(int32_t formatKind, int32_t value, char* buffer, size_t size);

// The amount with the language's thousands separator; with currency, converted into the display currency
// and with its sign on the language's side. Amounts of a billion and more keep every digit.
void FormatMoney(int64_t amount, char* buffer, size_t size, bool withCurrency);
// The amount in the display currency as units, or thousands or millions with their letter and one decimal
// where the division leaves a remainder.
void FormatMoneyCompact(int32_t amount, char* buffer, size_t size);

// The amount rounded to the readable step of its size (a half step goes up), keeping its sign.
int32_t RoundMoneyToStep(int32_t amount);
// The step a +/- money editor moves from the amount in editor form 1 or 2 (any other form is 1); 0 for 0
// and for amounts no row holds (at or beyond 2,147,483,647).
int32_t GetMoneyEditStep(int32_t amount, int32_t form);
// One move of a money editor: step 2 up, step 1 down, anything else no move; the step is that of the amount
// before the move.
int32_t StepMoneyEditor(int32_t amount, int32_t step);
