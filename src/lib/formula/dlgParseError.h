#pragma once
// Showing a formula error to the user. The dialog itself belongs to the
// windows, which install it here at start-up; logic code only calls
// ShowParseError, so it runs the same behind a window, in a test or in a
// console.

#include <functional>
#include <string>

namespace kelvo::formula {

// Shown in place of an empty message: failures without a position have none.
inline constexpr const char *kEmptyParseErrorText = "Errore di calcolo.";

// The text the formula error dialog shows for Message.
std::string ParseErrorText(const std::string &Message);

// Shows the text modally and returns when the user has closed it.
using TParseErrorHook = std::function<void(const std::string &Text)>;
// Installs the dialog; an empty hook removes it. Without a dialog the text is
// written to the standard error stream.
void SetParseErrorHook(TParseErrorHook hook);

// Shows Message (the Message of EvaluateExpression, possibly empty) in the
// formula error dialog.
void ShowParseError(const std::string &Message);

} // namespace kelvo::formula
