/*
 * Supplies the program's own classes to the start-up in the base form, which calls these factories
 * and owns the document manager and settings they return.
 */
#include "framework/ui/frmMain.h"

#include "framework/AppConf.h"
#include "framework/ui/dlgAppConf.h"
#include "framework/ui/frmDocumentBase.h"
#include "lib/util/Exceptions.h"

namespace kelvo::framework::ui {

// Runs before the base destructor frees the settings, so the registered pointer is cleared while
// its object still exists.
TMainForm::~TMainForm() { SetAppConf(nullptr); }

std::unique_ptr<TDocsManagerBase> TMainForm::CreateDocsManager(const std::string &extension)
{
    return std::make_unique<TDocsManager>(extension);
}

std::unique_ptr<TAppConfBase> TMainForm::CreateAppConf(const std::string &fileName)
{
    auto conf = std::make_unique<TAppConf>(fileName);
    // Moving the unique_ptr out leaves the object in place, so this raw pointer stays valid.
    SetAppConf(conf.get());
    return conf;
}

namespace {
// Held by address only: the object passed in must outlive its use here.
const TDocumentFormClass *programDocumentFormClass = nullptr;
}

void SetProgramDocumentFormClass(const TDocumentFormClass *documentFormClass)
{
    programDocumentFormClass = documentFormClass;
}

const TDocumentFormClass &TMainForm::GetDocumentFormClass()
{
    return programDocumentFormClass ? *programDocumentFormClass : DocumentFormClassOf<TDocumentFormBase>();
}

TAppConfFormBase *TMainForm::CreateAppConfForm(QWidget *owner) { return new TAppConfForm(owner); }

TDocsManager &GetDocsManager()
{
    TMainFormBase *main = MainForm();
    Assert(main != nullptr, "frmMain", "GetDocsManager: no main form");
    // DocsManager() itself asserts until Start has created the manager.
    auto *manager = dynamic_cast<TDocsManager *>(&main->DocsManager());
    Assert(manager != nullptr, "frmMain", "GetDocsManager: not the program's document manager");
    return *manager;
}

} // namespace kelvo::framework::ui
