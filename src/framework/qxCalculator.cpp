/*
 * A calculator worked one key at a time, without operator precedence: 2 + 3 * 4 = gives 20.
 * PressChar maps characters to keys and Press acts on them. Digits build typed_, which ShowTyped
 * mirrors in display_; an operator first settles the pending one, then keeps the result in
 * accumulator_ as the next first operand. Computed values pass through SetResult, which turns a
 * non-finite one into an error state.
 */
#include "framework/qxCalculator.h"

#include "framework/KelvoUtils.h"

#include <charconv>
#include <cmath>

namespace kelvo::framework {

namespace {

// A double carries any decimal number of 15 significant digits without changing them.
constexpr size_t kMaxDigits = 15;


} // namespace

// Equals in pending_ and lastOp_ means that no operation is waiting or can be repeated. The memory
// is not touched.
void TCalculator::Reset(double Value)
{
    display_ = std::isfinite(Value) ? Value : 0;
    accumulator_ = 0;
    typed_.clear();
    pending_ = lastOp_ = TCalcKey::Equals;
    lastOperand_ = 0;
    typing_ = false;
    error_ = false;
}

void TCalculator::SetResult(double value)
{
    typing_ = false;
    typed_.clear();
    // Division by zero and the root of a negative number arrive as NAN, an overflow as infinity.
    if (!std::isfinite(value)) {
        error_ = true;
        display_ = 0;
        return;
    }
    display_ = value;
}

void TCalculator::Digit(int d)
{
    if (error_) Reset();
    if (!typing_) {
        typed_.clear();
        typing_ = true;
    }
    // The sign and the point do not count, but the zero of "0." does, leaving room for 14
    // decimals.
    size_t digits = 0;
    for (char c : typed_)
        if (c >= '0' && c <= '9') ++digits;
    if (d < 0) {
        if (typed_.find('.') != std::string::npos) return;
        typed_ += typed_.empty() ? "0." : ".";
    } else {
        if (digits >= kMaxDigits) return;
        // A lone zero gives way to the next digit: 0 then 7 reads 7, not 07.
        if (typed_ == "0") typed_.clear();
        typed_ += char('0' + d);
    }
    ShowTyped();
}

void TCalculator::ShowTyped()
{
    double v = 0;
    // typed_ holds a point whatever the display separator is, as from_chars ignores the locale.
    std::from_chars(typed_.data(), typed_.data() + typed_.size(), v);
    display_ = v;
}

// Leaves pending_ and accumulator_ to the callers. With no operation pending the result is the
// operand itself.
void TCalculator::Calculate()
{
    const double operand = display_;
    double r = accumulator_;
    switch (pending_) {
    case TCalcKey::Add: r = accumulator_ + operand; break;
    case TCalcKey::Subtract: r = accumulator_ - operand; break;
    case TCalcKey::Multiply: r = accumulator_ * operand; break;
    case TCalcKey::Divide: r = operand == 0 ? NAN : accumulator_ / operand; break;
    default: r = operand; break;
    }
    SetResult(r);
}

void TCalculator::Operation(TCalcKey op)
{
    if (error_) return;
    // A second operator in a row only replaces the first.
    if (typing_ || pending_ == TCalcKey::Equals) Calculate();
    // In 8 - + 3 = the plus finds nothing typed, so 8 stays the first operand and the result is
    // 11.
    accumulator_ = display_;
    pending_ = op;
    lastOp_ = TCalcKey::Equals;
}

void TCalculator::Press(TCalcKey Key)
{
    switch (Key) {
    case TCalcKey::Digit0: case TCalcKey::Digit1: case TCalcKey::Digit2: case TCalcKey::Digit3:
    case TCalcKey::Digit4: case TCalcKey::Digit5: case TCalcKey::Digit6: case TCalcKey::Digit7:
    case TCalcKey::Digit8: case TCalcKey::Digit9:
        Digit(int(Key) - int(TCalcKey::Digit0));
        return;
    case TCalcKey::Decimal: Digit(-1); return;
    case TCalcKey::Add: case TCalcKey::Subtract: case TCalcKey::Multiply: case TCalcKey::Divide:
        Operation(Key);
        return;
    case TCalcKey::Equals:
        if (error_) return;
        if (pending_ != TCalcKey::Equals) {
            // "=" again repeats the last operation with the same operand.
            lastOp_ = pending_;
            // Saved before Calculate overwrites display_. Without a second number the first one
            // serves twice: 5 + = gives 10.
            lastOperand_ = display_;
            Calculate();
            pending_ = TCalcKey::Equals;
        } else if (lastOp_ != TCalcKey::Equals) {
            // The shown value becomes the first operand and the saved one the second: after 2 + 3
            // = shows 5, further presses give 8 and 11.
            accumulator_ = display_;
            pending_ = lastOp_;
            display_ = lastOperand_;
            Calculate();
            pending_ = TCalcKey::Equals;
        } else {
            // Changes no value but ends typing, so the next digit starts a new number.
            SetResult(display_);
        }
        return;
    // The pending operation stays, so 200 + 5 % = gives 210. Otherwise the value is just divided
    // by 100: 200 * 5 % = gives 10.
    case TCalcKey::Percent:
        if (error_) return;
        // 200 + 5 % gives 200 + 10: the percentage of the first operand.
        SetResult(pending_ == TCalcKey::Add || pending_ == TCalcKey::Subtract ? accumulator_ * display_ / 100
                                                                              : display_ / 100);
        return;
    case TCalcKey::Sqrt:
        if (error_) return;
        SetResult(display_ < 0 ? NAN : std::sqrt(display_));
        return;
    case TCalcKey::Reciprocal:
        if (error_) return;
        SetResult(display_ == 0 ? NAN : 1 / display_);
        return;
    case TCalcKey::Negate:
        if (error_) return;
        display_ = -display_;
        // The text follows the sign so that typing can go on: 12, negated, then 3 gives -123.
        if (typing_) typed_ = typed_.rfind('-', 0) == 0 ? typed_.substr(1) : "-" + typed_;
        return;
    case TCalcKey::Clear: Reset(); return;
    // Drops just the current number; the first operand and its operator remain, so 7 + 9, this
    // key, 2 = gives 9.
    case TCalcKey::ClearEntry:
        error_ = false;
        typed_.clear();
        typing_ = false;
        display_ = 0;
        return;
    case TCalcKey::Back:
        // Only a number being typed can be shortened, not a result. Removing the 5 of "-5" leaves
        // a bare sign, which becomes "0".
        if (error_ || !typing_) return;
        typed_.pop_back();
        if (typed_.empty() || typed_ == "-") typed_.assign(1, '0');
        ShowTyped();
        return;
    case TCalcKey::MemoryClear: memory_ = 0; return;
    case TCalcKey::MemoryRecall:
        if (error_) error_ = false;
        SetResult(memory_);
        return;
    case TCalcKey::MemoryStore:
        // An error leaves the memory as it was.
        if (!error_) memory_ = display_;
        typing_ = false;
        return;
    case TCalcKey::MemoryAdd:
        if (!error_) memory_ += display_;
        typing_ = false;
        return;
    }
}

bool TCalculator::PressChar(char32_t c)
{
    if (c >= U'0' && c <= U'9') {
        // Relies on Digit0 to Digit9 being consecutive, as Press does when it turns the key back
        // into a number.
        Press(TCalcKey(int(TCalcKey::Digit0) + int(c - U'0')));
        return true;
    }
    if (c == U'.' || c == char32_t(KelvoFormatSettings().DecimalSeparator)) {
        Press(TCalcKey::Decimal);
        return true;
    }
    switch (c) {
    case U'+': Press(TCalcKey::Add); return true;
    case U'-': Press(TCalcKey::Subtract); return true;
    case U'*': Press(TCalcKey::Multiply); return true;
    case U'/': Press(TCalcKey::Divide); return true;
    case U'%': Press(TCalcKey::Percent); return true;
    case U'=': case U'\r': Press(TCalcKey::Equals); return true;
    default: return false;
    }
}

std::string TCalculator::DisplayText() const
{
    if (error_) return "Errore";
    if (!typing_) return display_ == 0 ? "0" : ShortestNumberText(display_);  // no "-0"
    // The typed text is shown rather than display_, so "1." and "1.50" keep their point and final
    // zeros during entry.
    std::string text = typed_.empty() ? "0" : typed_;
    for (char &c : text)
        if (c == '.') c = KelvoFormatSettings().DecimalSeparator;
    return text;
}

} // namespace kelvo::framework
