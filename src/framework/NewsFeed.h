#pragma once
// The news feed (RSS) turned into the text of the news window: the items of
// this program, only those newer than the last seen day when asked, each
// with its day, its linked title and its description.

#include "lib/util/DateTime.h"

#include <string>

namespace kelvo::framework {

struct TNewsText {
    int Count = 0;           // items appended
    std::string Text;        // the label's caption; empty when Count is 0
    TDateTime NewestDay = 0; // over every item of the program, shown or not
};

// Raises on a malformed feed, a missing element or a bad date (the caller
// treats every failure as "nothing to show").
TNewsText BuildNewsText(const std::string &feedXml, int programId, const std::string &productName, bool onlyNew,
                        TDateTime lastNewsDate);

// An RFC 822 date ("Tue, 10 Jun 2003 04:00:00 GMT", the day name and the
// seconds optional, a numeric or named zone) as a date and time in UTC;
// false for anything else.
bool TryParseRfc822Date(const std::string &text, TDateTime &value);

// The day in the short date format: "dd/mm/yyyy".
std::string ShortDate(TDateTime day);

} // namespace kelvo::framework
