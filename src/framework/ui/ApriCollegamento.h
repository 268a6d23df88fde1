#pragma once
// Opens a link typed by the user (technical sheet, manual, data sheet) with
// the desktop's viewer, in sight: an existing file or an http/https address
// only (framework/CollegamentiDocumento.h). Every page that opens such a
// link goes through here.

#include <string>

namespace kelvo::framework::ui {

// EWarning with MessaggioVuoto for an empty link, with the refusal for
// anything else than a file or a web address, and when the desktop cannot
// open it.
void ApriCollegamento(const std::string &Link, const std::string &MessaggioVuoto);

} // namespace kelvo::framework::ui
