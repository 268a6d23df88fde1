#pragma once
// The subjects archive: the persons and companies of the work area's
// subjects archive, each shown on the subject page with its role.

#include "framework/ui/frmArchiveSoggettiBase.h"

namespace kelvo::editor::ui {

class TArchiveSoggettiForm : public framework::ui::TArchiveSoggettiFormBase {
    Q_OBJECT
public:
    explicit TArchiveSoggettiForm(QWidget *owner = nullptr);

    const framework::ui::TFramedPageClass *GetPageClass() override;
    std::string GetArchiveTitle() override { return "soggetti"; }
};

// The project's subjects page imports from this window.
void RegistraArchivioSoggettiForm();

} // namespace kelvo::editor::ui
