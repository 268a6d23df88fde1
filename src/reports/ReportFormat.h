#pragma once
// How reports write numbers and months: always in the program's number
// format (KelvoFormatSettings, Italian by default), never the desktop's.

#include "lib/util/Variant.h"

#include <string>

namespace kelvo::reports {

// Empty for Null or Unassigned; "---" for NaN and infinities; otherwise the
// number with thousands separators and exactly Decimals decimals (rounded
// half away from zero), then a blank and Unit when Unit is not empty.
std::string FormatFloatVariant(const Variant &Value, int Decimals, const std::string &Unit = "");

// The number as a picture such as "0.000", "#,##0.0#" or "0.0 'kg'" shows
// it: '0' a digit always written, '#' a digit written when significant, '.'
// the decimal separator, ',' before it thousands separators; other text is
// copied (quoted text as it is). Up to three sections "positive;negative;
// zero". "---" for NaN and infinities.
std::string FormatFloatPattern(const std::string &Pattern, double Value);

// The shortest text that reads back as the same number, with "." as decimal
// separator and no thousands separator ("0.1", "12", "-3.25"); "---" for NaN
// and infinities.
std::string FormatNumberDot(double Value);

// The long name of the month (1 to 12) with a capital initial.
std::string MonthName(int Month);

} // namespace kelvo::reports
