#include "exchange/ClipboardUtils.h"

#include "lib/containers/Clipboard.h"

namespace kelvo::exchange {

std::unique_ptr<TXMLDocument> ReadXMLFromClipboard()
{
    if (!containers::HasClipboard()) return nullptr;
    const std::optional<std::string> bytes = containers::Clipboard().GetFormatData(kTessarilClipboardFormat);
    if (!bytes || bytes->empty()) return nullptr;
    auto document = std::make_unique<TXMLDocument>();
    try {
        document->LoadFromBytes(*bytes, "");
    } catch (const std::exception &) {
        // Whatever else left bytes under the name is no exchange document.
        return nullptr;
    }
    return document;
}

bool IsExchangeDocument(TXMLDocument *Document, const std::string &Kind)
{
    if (!Document) return false;
    const IXMLNodePtr root = Document->EnsureRoot();
    return root && root->HasAttribute("id") && root->GetAttribute("id")->GetText() == Kind;
}

} // namespace kelvo::exchange
