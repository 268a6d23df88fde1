/*
 * Keeps one program-wide hook for the error dialog and sends formula errors through it, or to
 * standard error without one.
 */
#include "lib/formula/dlgParseError.h"

#include <iostream>

namespace kelvo::formula {

namespace {
TParseErrorHook &Hook()
{
    // Function-local, so it exists at first use.
    static TParseErrorHook hook;
    return hook;
}
} // namespace

std::string ParseErrorText(const std::string &Message)
{
    return Message.empty() ? std::string(kEmptyParseErrorText) : Message;
}

void SetParseErrorHook(TParseErrorHook hook) { Hook() = std::move(hook); }

void ShowParseError(const std::string &Message)
{
    const std::string text = ParseErrorText(Message);
    if (Hook())
        Hook()(text);
    else
        std::cerr << text << (text.ends_with('\n') ? "" : "\n");
}

} // namespace kelvo::formula
