#include "lib/containers/Clipboard.h"

#include "lib/util/Exceptions.h"

#include <atomic>

namespace kelvo::containers {

namespace {
std::atomic<TClipboard *> installed {nullptr};
}

TClipboard &Clipboard()
{
    TClipboard *clipboard = installed.load();
    if (!clipboard)
        throw EConvertError("Clipboard not available");
    return *clipboard;
}

bool HasClipboard() { return installed.load() != nullptr; }

void SetClipboard(TClipboard *clipboard) { installed.store(clipboard); }

} // namespace kelvo::containers
