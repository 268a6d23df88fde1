#pragma once
// The clipboard exchange documents: XML documents that the maker's programs
// put on the clipboard under their private format, each naming its kind in
// the root's "id" attribute.

#include "lib/xml/XMLDocument.h"

#include <memory>
#include <string>
#include <vector>

namespace kelvo::exchange {

inline constexpr const char *kTessarilClipboardFormat = "Tessaril Clipboard Format";

// A new exchange document of that kind: root "Tessaril" with "id" = kind.
std::unique_ptr<TXMLDocument> CreateExchangeDocument(const std::string &Kind);

// Puts the serialised document (declaration included, no terminator) on the
// clipboard under the private format, and nothing else. The clipboard's
// failures propagate, so the caller never confirms an export that did not
// happen.
void CopyXMLToClipboard(TXMLDocument &Document);

// The exchange document on the clipboard; nullptr when there is none (no
// clipboard, no data under the format) or it cannot be read.
std::unique_ptr<TXMLDocument> ReadXMLFromClipboard();

// Whether the document is an exchange document of that kind.
bool IsExchangeDocument(TXMLDocument *Document, const std::string &Kind);

// Files a copied document points to: the receiving program reads them after
// the copy, so they live until the program ends normally, when
// DeleteTempFiles removes them.
void RegisterTempFile(const std::string &Path);
// Removes the registered files that are still regular files (never a folder,
// nor what a link points to) and empties the list; failures are ignored.
void DeleteTempFiles();
// The registered paths, in order.
std::vector<std::string> TempFiles();

} // namespace kelvo::exchange
