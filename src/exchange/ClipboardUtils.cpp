#include "exchange/ClipboardUtils.h"

#include "lib/containers/Clipboard.h"

#include <filesystem>
#include <mutex>
#include <sstream>
#include <system_error>

namespace kelvo::exchange {

namespace {

// The temporary-file list; its destruction at normal program end removes the
// files, as the receiving programs no longer need them then.
struct TTempFileList {
    std::mutex lock;
    std::vector<std::string> paths;
    ~TTempFileList() { DeleteAll(); }

    void DeleteAll()
    {
        std::lock_guard guard(lock);
        for (const std::string &path : paths) {
            std::error_code error;
            // symlink_status: a link is judged as itself, so a link to a
            // folder (or to anything) is never followed into what it names.
            if (std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error)))
                std::filesystem::remove(path, error);
        }
        paths.clear();
    }
};

TTempFileList &TempFileList()
{
    static TTempFileList list;
    return list;
}

} // namespace

std::unique_ptr<TXMLDocument> CreateExchangeDocument(const std::string &Kind)
{
    auto document = std::make_unique<TXMLDocument>();
    document->RootName = "Tessaril";
    document->EnsureRoot()->SetAttribute("id", Variant(Kind));
    return document;
}

void CopyXMLToClipboard(TXMLDocument &Document)
{
    std::ostringstream stream;
    Document.SaveToStream(stream);
    containers::Clipboard().SetFormatData(kTessarilClipboardFormat, stream.str());
}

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
    return root && root->GetName() == "Tessaril" && root->HasAttribute("id") &&
           root->GetAttribute("id")->GetText() == Kind;
}

void RegisterTempFile(const std::string &Path)
{
    TTempFileList &list = TempFileList();
    std::lock_guard guard(list.lock);
    list.paths.push_back(Path);
}

void DeleteTempFiles()
{
    TempFileList().DeleteAll();
}

std::vector<std::string> TempFiles()
{
    TTempFileList &list = TempFileList();
    std::lock_guard guard(list.lock);
    return list.paths;
}

} // namespace kelvo::exchange
