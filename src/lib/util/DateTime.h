#pragma once
// Date-times are doubles counted in days from 1899-12-30; the fraction is the
// time of day. All conversions live here.

#include <string>

namespace kelvo {

using TDateTime = double;

struct DateParts { int year = 0, month = 0, day = 0; };
struct TimeParts { int hour = 0, minute = 0, second = 0, msec = 0; };

bool IsValidDate(int year, int month, int day);
// Raises EConvertError for an invalid date or time.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
bool TryEncodeDate(int year, int month, int day, TDateTime &result);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime &result);
// Decoding, and the text forms below, raise EConvertError ("Valore di data e
// ora non valido") for a date-time outside the years 1 to 9999, NaN or an infinity.
DateParts DecodeDate(TDateTime dt);
TimeParts DecodeTime(TDateTime dt);
// True when the date-time can be decoded.
bool IsValidDateTime(TDateTime dt);

TDateTime Now();
TDateTime Date();

// Seconds since 1970-01-01 UTC to and from date-times.
TDateTime UnixToDateTime(double unixSeconds);
double DateTimeToUnix(TDateTime dt);

// "dd/mm/yyyy", followed by " hh:nn:ss" when the time is not midnight.
std::string DateTimeToStr(TDateTime dt);
// "yyyy-mm-dd hh:nn:ss" (the form SQLite keeps dates in).
std::string DateTimeToIso(TDateTime dt);
// Accepts "yyyy-mm-dd[( |T)hh:nn[:ss[.zzz]]]", "dd/mm/yyyy[ hh:nn[:ss]]" and "hh:nn[:ss]".
bool TryStrToDateTime(const std::string &text, TDateTime &result);

} // namespace kelvo
