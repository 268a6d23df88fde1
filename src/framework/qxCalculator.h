#pragma once
// The pocket calculator of the calculator editor: digits typed into the
// display, the four operations chained left to right, percent, square root,
// reciprocal, sign and one memory.

#include <string>

namespace kelvo::framework {

enum class TCalcKey {
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Decimal, Add, Subtract, Multiply, Divide, Equals, Percent, Sqrt, Reciprocal, Negate,
    Clear,      // C: everything but the memory
    ClearEntry, // CE: the number being typed
    Back,
    MemoryClear, MemoryRecall, MemoryStore, MemoryAdd,
};

class TCalculator {
public:
    // Starts from a value (the editor's number).
    void Reset(double Value = 0);
    void Press(TCalcKey Key);
    // A typed character ('0'-'9', the decimal separator or '.', '+', '-',
    // '*', '/', '%', '=' and '\r'); false for any other.
    bool PressChar(char32_t Character);

    // The displayed number, with the program's decimal separator; "Errore"
    // after an impossible operation (division by zero, root of a negative),
    // which only C, CE or a new number clears.
    std::string DisplayText() const;
    double Value() const { return display_; }
    bool HasError() const { return error_; }
    bool HasMemory() const { return memory_ != 0; }

private:
    void Digit(int d);
    // The number typed so far becomes the display.
    void ShowTyped();
    void Operation(TCalcKey op);
    void Calculate();
    void SetResult(double value);

    double display_ = 0;
    double accumulator_ = 0;
    double memory_ = 0;
    std::string typed_;  // the digits as typed, "." for the decimal point
    TCalcKey pending_ = TCalcKey::Equals;
    double lastOperand_ = 0;
    TCalcKey lastOp_ = TCalcKey::Equals;
    bool typing_ = false;
    bool error_ = false;
};

} // namespace kelvo::framework
