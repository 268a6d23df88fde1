#pragma once
// The base of every report module: it names its RTF template, and, when the
// preview runs it, fills the template and writes the output file. No
// windows: modules are created on the main thread and run in the preview's
// worker thread.
//
// Modules are created through TPrintBase::Create, which runs the module's
// AfterConstruction once the object is complete, so that the creation steps
// see the module's own template name and hooks.

#include "lib/util/Variant.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace kelvo::db {
class TADOConnection;
}

namespace kelvo::framework {

class TDocumentBase;

class TPrintBase {
public:
    explicit TPrintBase(TDocumentBase *Document = nullptr) : Document(Document) {}
    TPrintBase(const TPrintBase &) = delete;
    TPrintBase &operator=(const TPrintBase &) = delete;
    virtual ~TPrintBase() = default;

    template <class T, class... Args>
    static std::unique_ptr<T> Create(Args &&...args)
    {
        std::unique_ptr<T> module(new T(std::forward<Args>(args)...));
        static_cast<TPrintBase *>(module.get())->AfterConstruction();
        return module;
    }

    // The file name of the template, without folder. Every report answers its own.
    virtual std::string GetTemplateName();
    // The path of the file the report writes; chosen at creation.
    virtual std::string GetOutputFileName() { return {}; }
    // Fills the template and writes the output file; raises on failure.
    virtual void CreateReport();
    // The copyright line of every report's footer.
    virtual std::string GetFooterCopyright() const;

    // The project the report is about; nullptr for prints without one.
    TDocumentBase *Document = nullptr;
    // The program's template folder followed by GetTemplateName.
    std::string TemplateFile;

protected:
    // The creation steps that need the complete object (virtual calls).
    virtual void AfterConstruction();
};

// What an archive window needs of its archive print: the windows answer one
// of these (GetPrintClass), the reports make them.
struct TArchivePrintRequest {
    int ArchiveKind = 0;  // 0 the base archive, 1 the user archive
    db::TADOConnection *Connection = nullptr;
    bool DetailMode = false;  // one sheet per item, else the index
    bool Categories = true;
    std::string Title;
    // The chosen node, or (for "Tutto l'archivio") GetArchiveRoot's answer.
    Variant StartKey;
};
struct TArchivePrintClass {
    std::string ClassName;
    bool HasDetailPrint = true;
    // The start key of the whole archive; Null for the root.
    std::function<Variant(db::TADOConnection &)> GetArchiveRoot;
    std::function<std::unique_ptr<TPrintBase>(const TArchivePrintRequest &)> Create;
};

// The print dialog of the archive windows ("Stampa archivio"): the windows
// fill the first four, the dialog answers the last two; False for Annulla.
struct TArchivePrintChoice {
    std::string WindowCaption, NodeText;
    bool HasDetailPrint = true, IsRoot = false;
    bool WholeArchive = false, DetailMode = true;
};
using TArchivePrintDialog = std::function<bool(TArchivePrintChoice &)>;
// Set at start-up by the reports' windows; empty until then.
void SetArchivePrintDialog(TArchivePrintDialog Dialog);
const TArchivePrintDialog &GetArchivePrintDialog();

// The "Template" folder of the program's data folder, else (the data folder
// has none) the one beside the program, where the program ships its own.
std::string TemplateFolder();
// The template file of that name: the data folder's, else the program
// folder's; when neither holds it, its place in TemplateFolder().
std::string TemplatePath(const std::string &Name);

} // namespace kelvo::framework
