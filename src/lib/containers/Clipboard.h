#pragma once
// The system clipboard as the containers use it: bytes under a private
// format named by text. The containers know no window system; the program's
// window layer installs the real clipboard at start-up.

#include "lib/containers/Persistent.h"

#include <optional>
#include <string>

namespace kelvo::containers {

class TClipboard : public TPersistent {
public:
    // Empties the clipboard and puts the bytes on it under the format.
    virtual void SetFormatData(const std::string &format, const std::string &bytes) = 0;
    // The bytes of the format, when the clipboard holds it.
    virtual std::optional<std::string> GetFormatData(const std::string &format) const = 0;
};

// The installed clipboard; raises EConvertError "Clipboard not available"
// when none was installed.
TClipboard &Clipboard();
bool HasClipboard();
// Installs one (nullptr removes it); the caller keeps it alive meanwhile.
void SetClipboard(TClipboard *clipboard);

} // namespace kelvo::containers
