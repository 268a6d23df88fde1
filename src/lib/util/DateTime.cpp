/*
 * Converts date-times, counted in days from 1899-12-30 with the time as a fraction of a day, to
 * and from calendar fields, text and Unix seconds. DaysFromCivil and CivilFromDays count from
 * 1970-01-01, and kEpoch shifts between the two origins. Decoding and formatting pass through
 * TrySplit, which rounds to the millisecond and checks the calendar's bounds. The Try functions
 * report bad input by returning false, while the Encode, Decode and formatting functions raise
 * EConvertError.
 */
#include "DateTime.h"

#include "Exceptions.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace kelvo {

static bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
static int DaysInMonth(int y, int m)
{
    static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : d[m - 1];
}

// Days from civil (proleptic Gregorian), after H. Hinnant's algorithm.
static long DaysFromCivil(int y, int m, int d)
{
    // Years run from March here, so January and February belong to the year before and the leap
    // day comes last.
    y -= m <= 2;
    // Division truncates towards zero; the offset for negative years makes it round down, which
    // keeps yoe within 0 to 399.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // (153 * month + 2) / 5 counts the days before a month numbered from March as 0: 31 for April,
    // 61 for May.
    const unsigned doy = (153 * unsigned(m + (m > 2 ? -3 : 9)) + 2) / 5 + unsigned(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + long(doe) - 719468;
}
static void CivilFromDays(long z, int &y, int &m, int &d)
{
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    // Takes the leap days out before dividing by 365. On the last day of an era, 146096, this
    // gives 145999 / 365 = 399; a plain division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the following calendar year, undoing the shift made in
    // DaysFromCivil.
    y = int(long(yoe) + era * 400 + (m <= 2));
}

// Equals -25569. It stands before kFirstDay and kLastDay because they are computed from it, and a
// file's variables are initialised in order of definition.
static const long kEpoch = DaysFromCivil(1899, 12, 30);

bool IsValidDate(int year, int month, int day)
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

bool TryEncodeDate(int year, int month, int day, TDateTime &result)
{
    if (!IsValidDate(year, month, day)) return false;
    // A date is a whole number: 1900-01-01 is 2 and 1970-01-01 is 25569. On failure the result is
    // left untouched.
    result = double(DaysFromCivil(year, month, day) - kEpoch);
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime &result)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        return false;
    // The fraction of a day that has passed: 18:00 is 64800000 / 86400000 = 0.75.
    result = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / 86400000.0;
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime r;
    if (!TryEncodeDate(year, month, day, r)) throw EConvertError("Invalid argument to date encode");
    return r;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    TDateTime r;
    if (!TryEncodeTime(hour, minute, second, msec, r)) throw EConvertError("Invalid argument to time encode");
    return r;
}

// The calendar the date-times cover: 0001-01-01 to 9999-12-31, in days from the epoch.
static const long kFirstDay = DaysFromCivil(1, 1, 1) - kEpoch;
static const long kLastDay = DaysFromCivil(9999, 12, 31) - kEpoch;

// Splits into whole days and milliseconds of the day; negative date-times keep
// their time as a positive fraction after the minus sign, as the Pascal type does.
// False outside the calendar: the bound comes first, so that no conversion
// below ever sees a value too large for it (or NaN).
static bool TrySplit(TDateTime dt, long &days, long &ms)
{
    // The extra day on each side admits times within the first and last days, since before the
    // epoch a time lies below its day's number. Comparisons with NaN are false, so the negated
    // test refuses it.
    if (!(dt > double(kFirstDay) - 1.0 && dt < double(kLastDay) + 1.0)) return false;
    // Truncation, not floor, keeps the day of a negative value: -1.25 is day -1 at 06:00.
    double whole = std::trunc(dt);
    double frac = std::fabs(dt - whole);
    ms = long(std::llround(frac * 86400000.0));
    days = long(whole);
    // Rounding can fill the whole day: 1.9999999999 comes to 86400000 ms, which becomes day 2 at
    // midnight instead of an hour 24.
    if (ms >= 86400000) { ms -= 86400000; days += dt < 0 ? -1 : 1; }
    // The last millisecond of 9999-12-31 (or of the day before 0001-01-01)
    // rounds into a day the calendar no longer has.
    return days >= kFirstDay && days <= kLastDay;
}

static void Split(TDateTime dt, long &days, long &ms)
{
    if (!TrySplit(dt, days, ms)) throw EConvertError("Valore di data e ora non valido");
}

bool IsValidDateTime(TDateTime dt)
{
    long days, ms;
    return TrySplit(dt, days, ms);
}

DateParts DecodeDate(TDateTime dt)
{
    long days, ms;
    Split(dt, days, ms);
    DateParts p;
    // Day 2 plus kEpoch is -25567 in days from 1970, which is 1900-01-01.
    CivilFromDays(days + kEpoch, p.year, p.month, p.day);
    return p;
}

TimeParts DecodeTime(TDateTime dt)
{
    long days, ms;
    Split(dt, days, ms);
    TimeParts t;
    // The fields are cut from one rounded count, so seconds cannot show 60. DecodeDate uses the
    // same split, so a time rounded up to midnight moves the date too.
    t.hour = int(ms / 3600000);
    t.minute = int(ms / 60000 % 60);
    t.second = int(ms / 1000 % 60);
    t.msec = int(ms % 1000);
    return t;
}

// No time zone is applied in either direction, whereas Now returns local time. 86400 seconds give
// 25570.
TDateTime UnixToDateTime(double unixSeconds) { return unixSeconds / 86400.0 + double(DaysFromCivil(1970, 1, 1) - kEpoch); }
double DateTimeToUnix(TDateTime dt) { return (dt - double(DaysFromCivil(1970, 1, 1) - kEpoch)) * 86400.0; }

TDateTime Now()
{
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // localtime_r yields whole seconds only; the milliseconds come from the same clock reading, so
    // they belong to that second.
    long ms = long(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, int(ms));
}

TDateTime Date() { return std::floor(Now()); }

std::string DateTimeToStr(TDateTime dt)
{
    DateParts d = DecodeDate(dt);
    TimeParts t = DecodeTime(dt);
    char buf[48];
    // Midnight prints the date alone: 2.0 is "01/01/1900" and 2.75 is "01/01/1900 18:00:00".
    // Milliseconds are not printed, but they do bring out the time.
    if (t.hour == 0 && t.minute == 0 && t.second == 0 && t.msec == 0)
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day, d.month, d.year);
    else
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", d.day, d.month, d.year, t.hour, t.minute, t.second);
    return buf;
}

std::string DateTimeToIso(TDateTime dt)
{
    DateParts d = DecodeDate(dt);
    TimeParts t = DecodeTime(dt);
    char buf[48];
    // The time is written even at midnight. TryStrToDateTime reads this form back, without the
    // milliseconds.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, t.hour, t.minute, t.second);
    return buf;
}

bool TryStrToDateTime(const std::string &text, TDateTime &result)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0, n = 0;
    char sep = 0;
    TDateTime datePart = 0, timePart = 0;
    const char *c = text.c_str();
    // Needs hours and minutes; seconds and their fraction are optional. It must consume the text
    // to its end, and TryEncodeTime checks the ranges.
    auto parseTime = [&](const char *p) -> bool {
        h = mi = s = ms = 0;
        int k = 0;
        int got = std::sscanf(p, "%d:%d%n", &h, &mi, &k);
        if (got != 2) return false;
        p += k;
        if (*p == ':') {
            int k2 = 0;
            if (std::sscanf(p, ":%d%n", &s, &k2) != 1) return false;
            p += k2;
            if (*p == '.') {
                int k3 = 0;
                char digits[8] = {0};
                if (std::sscanf(p, ".%7[0-9]%n", digits, &k3) != 1) return false;
                std::string z(digits);
                while (z.size() < 3) z += '0';
                // The fraction is padded or cut to three digits, not rounded: ".5" is 500 ms and
                // ".1239" is 123. An eighth digit stays unread and fails the end check.
                ms = std::stoi(z.substr(0, 3));
                p += k3;
            }
        }
        if (*p != 0) return false;
        return TryEncodeTime(h, mi, s, ms, timePart);
    };
    // Ten characters read means full width: "2024-1-5" stops at 8 and is refused by the later
    // forms as well.
    if (std::sscanf(c, "%4d-%2d-%2d%n", &y, &mo, &d, &n) == 3 && n == 10) {
        if (!TryEncodeDate(y, mo, d, datePart)) return false;
        if (c[n] == 0) { result = datePart; return true; }
        sep = c[n];
        if (sep != ' ' && sep != 'T') return false;
        if (!parseTime(c + n + 1)) return false;
        result = datePart + timePart;
        return true;
    }
    n = 0;
    // Day first, with single digits allowed: "5/1/2024" is 5 January. A short year is taken as
    // written, so 24 means the year 24.
    if (std::sscanf(c, "%2d/%2d/%4d%n", &d, &mo, &y, &n) == 3) {
        if (!TryEncodeDate(y, mo, d, datePart)) return false;
        if (c[n] == 0) { result = datePart; return true; }
        if (c[n] != ' ' || !parseTime(c + n + 1)) return false;
        result = datePart + timePart;
        return true;
    }
    // A time alone falls on day 0, so "18:00" gives 0.75.
    if (parseTime(c)) { result = timePart; return true; }
    return false;
}

} // namespace kelvo
