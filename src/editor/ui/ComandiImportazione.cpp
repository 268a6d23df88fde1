/*
 * Binds two document-window commands to import routines of the exchange module; each lambda
 * captures nothing and fetches the documents manager when its command runs, not at registration.
 */
#include "editor/ui/ComandiImportazione.h"

#include "editor/ui/frmDocumento.h"
#include "exchange/ui/frmImportArchivi.h"
#include "exchange/ui/frmImportRilievo.h"
#include "framework/ui/frmMain.h"

namespace kelvo::editor::ui {

void RegistraComandiImportazione()
{
    RegistraComandoDocumento(TComandoDocumento::ImportaSopralluogo, [](TDocumentForm &w) {
        exchange::ui::ImportaSopralluoghi(framework::ui::GetDocsManager(), &w);
    });
    RegistraComandoDocumento(TComandoDocumento::ImportaArchivi, [](TDocumentForm &w) {
        exchange::ui::ImportaArchiviPrecedenti(framework::ui::GetDocsManager(), &w);
    });
}

} // namespace kelvo::editor::ui
