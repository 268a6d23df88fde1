#pragma once
// The text a rich-text field of the project shows, for a report that prints
// it as text: the descriptive data and the report texts are kept as RTF (as
// HTML by earlier builds); printing them as stored would put their markup on
// the page.

#include <string>

namespace kelvo::reports {

// The paragraphs of an RTF or HTML text, one a line ("\n"); any other text as
// it is. An RTF the reader refuses is given as stored rather than lost.
std::string TestoRicco(const std::string &stored);

} // namespace kelvo::reports
