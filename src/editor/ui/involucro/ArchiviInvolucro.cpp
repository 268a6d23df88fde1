/*
 * Registers the envelope archives as commands of the document window and the window and glazing
 * pages with the building editor. Registration only stores callbacks: an archive window is created
 * when its command runs, is executed on that form's document and is destroyed on return. The
 * municipalities follow the same path without a document.
 */
#include "ArchiviInvolucro.h"

#include "archives/ui/frmArchiveComuni.h"
#include "archives/ui/frmArchiveMateriali.h"
#include "archives/FinestreRegole.h"
#include "archives/StruttureRegole.h"
#include "archives/ui/frameEdificioFinestra.h"
#include "archives/ui/frameEdificioVetrata.h"
#include "archives/ui/frmArchiveFinestre.h"
#include "archives/ui/frmArchivePonti.h"
#include "archives/ui/frmArchiveStrutture.h"
#include "archives/ui/frmArchiveVetrate.h"
#include "editor/ui/dialoghi/dlgInfoAggiuntive.h"
#include "editor/ui/frmDocumento.h"
#include "editor/ui/frmEdificio.h"

namespace kelvo::editor::ui {

namespace {

// The factory crea gets the document form as parent and returns a new window. The unique_ptr owns
// it, so it is deleted as soon as Execute returns instead of staying alive as a child of the form
// until that closes.
template <class F>
void ApriFinestraArchivio(TDocumentForm &form, F crea)
{
    std::unique_ptr<framework::ui::TArchiveFormBase> w(crea(&form));
    w->Execute(form.Document());
}

} // namespace

void RegistraArchiviInvolucro()
{
    using archives::ui::TArchiveComuniForm;
    using archives::ui::TArchiveFinestreForm;
    using archives::ui::TArchiveMaterialiForm;
    using archives::ui::TArchivePontiForm;
    using archives::ui::TArchiveStruttureForm;
    using archives::ui::TArchiveVetrateForm;
    RegistraComandoArchivio({"Strutture", "Materiali", [](TDocumentForm &f) {
                                 ApriFinestraArchivio(f, [](QWidget *o) { return new TArchiveMaterialiForm(o); });
                             }});
    // One window class serves three commands, told apart by the number passed to its constructor.
    const std::pair<int, const char *> strutture[] = {{1, "Pareti"}, {2, "Solai"}, {3, "Porte"}};
    for (const auto &[kind, caption] : strutture)
        RegistraComandoArchivio({"Strutture", caption, [kind](TDocumentForm &f) {
                                     // The kind is captured by value because the command runs long
                                     // after this loop has ended. The form can be captured by
                                     // reference here, since this inner factory is called before
                                     // the command returns.
                                     ApriFinestraArchivio(f, [kind, &f](QWidget *o) {
                                         return new TArchiveStruttureForm(o, kind, 0, f.Document());
                                     });
                                 }});
    RegistraComandoArchivio({"Strutture", "Vetrate", [](TDocumentForm &f) {
                                 ApriFinestraArchivio(f, [](QWidget *o) { return new TArchiveVetrateForm(o); });
                             }});
    RegistraComandoArchivio({"Strutture", "Ponti termici", [](TDocumentForm &f) {
                                 ApriFinestraArchivio(f, [](QWidget *o) { return new TArchivePontiForm(o); });
                             }});
    RegistraComandoArchivio({"Strutture", "Finestre", [](TDocumentForm &f) {
                                 ApriFinestraArchivio(f, [](QWidget *o) { return new TArchiveFinestreForm(o); });
                             }});
    // The municipalities belong to no document.
    RegistraComandoArchivio({"Dati climatici", "Comuni", [](TDocumentForm &f) {
                                 TArchiveComuniForm w(&f);
                                 w.Execute(nullptr);
                             }});
}

void RegistraPagineInvolucro()
{
    using framework::ui::PageClassOf;
    RegistraPaginaEdificio(archives::kTipoFinestra, PageClassOf<archives::ui::TEdificioFinestraFrame>());
    RegistraPaginaEdificio(archives::kTipoVetrata, PageClassOf<archives::ui::TEdificioVetrataFrame>());
    // The archive pages reach the editor's dialog through this callback, so they need not know its
    // class. A fresh dialog is built for each call and works on the dataset and the two field
    // names it is given.
    archives::ui::RegistraInfoAggiuntive([](QWidget *parent, db::TDataSet &dataSet, const std::string &memoField,
                                            const std::string &imageField) {
        TfrmInfoAggiuntive dialog(parent);
        dialog.Execute(dataSet, memoField, imageField);
    });
}

} // namespace kelvo::editor::ui
