#pragma once
// Kelvo's main form: the program's own classes for the framework.

#include "framework/dmDocsManager.h"
#include "framework/ui/frmMainBase.h"

namespace kelvo::framework::ui {

class TMainForm : public TMainFormBase {
    Q_OBJECT
public:
    TMainForm() = default;
    ~TMainForm() override;

    std::unique_ptr<TDocsManagerBase> CreateDocsManager(const std::string &extension) override;
    std::string GetDocumentExtension() override { return ".kvdoc3"; }
    // TAppConf, registered as the process's settings object.
    std::unique_ptr<TAppConfBase> CreateAppConf(const std::string &fileName) override;
    uint16_t GetProgramId() override { return 2; }
    // The program's document window (SetProgramDocumentFormClass), else the
    // framework's.
    const TDocumentFormClass &GetDocumentFormClass() override;
    // Kelvo's options dialog.
    TAppConfFormBase *CreateAppConfForm(QWidget *owner) override;
};

// The document window class the building editor brings (nullptr: the framework's).
struct TDocumentFormClass;
void SetProgramDocumentFormClass(const TDocumentFormClass *documentFormClass);

// The program's document manager (the main form's).
TDocsManager &GetDocsManager();

} // namespace kelvo::framework::ui
