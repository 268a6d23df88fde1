/*
 * Sets the subjects archive window's size and page class, and registers the function through which
 * the project's subjects page opens it.
 */
#include "frmArchiveSoggetti.h"

#include "archives/ui/FinestraArchivio.h"

#include "editor/ui/generali/frameEdificioSoggetti.h"
#include "editor/ui/generali/frameSoggetto.h"
#include "framework/ui/MultiPage.h"

namespace kelvo::editor::ui {

TArchiveSoggettiForm::TArchiveSoggettiForm(QWidget *owner) : TArchiveSoggettiFormBase(owner)
{
    // Room for the subject page with a certifier's fields beside the tree.
    archives::ui::PrepareArchiveWindow(*this, 1100, 780);
}

const framework::ui::TFramedPageClass *TArchiveSoggettiForm::GetPageClass()
{
    return framework::ui::PageClassOf<TSoggettoFrame>();
}

void RegistraArchivioSoggettiForm()
{
    // Each call makes a new window for the given owner; none is kept or shared here.
    RegistraArchivioSoggetti([](QWidget *owner) -> framework::ui::TArchiveFormBase * {
        return new TArchiveSoggettiForm(owner);
    });
}

} // namespace kelvo::editor::ui
