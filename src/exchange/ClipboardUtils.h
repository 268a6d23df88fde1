#pragma once
// The clipboard exchange documents: XML documents that the maker's programs
// put on the clipboard under their private format, each naming its kind in
// the root's "id" attribute.

#include "lib/xml/XMLDocument.h"

#include <memory>
#include <string>

namespace kelvo::exchange {

inline constexpr const char *kTessarilClipboardFormat = "Tessaril Clipboard Format";

// The exchange document on the clipboard; nullptr when there is none (no
// clipboard, no data under the format) or it cannot be read.
std::unique_ptr<TXMLDocument> ReadXMLFromClipboard();

// Whether the document is an exchange document of that kind.
bool IsExchangeDocument(TXMLDocument *Document, const std::string &Kind);

} // namespace kelvo::exchange
