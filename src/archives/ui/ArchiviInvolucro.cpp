#include "archives/ui/ArchiviInvolucro.h"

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
#include "editor/ui/frmEdificio.h"
#include "editor/ui/frmDocumento.h"

namespace kelvo::archives::ui {

namespace {

template <class F>
void Apri(editor::ui::TDocumentForm &form, F crea)
{
    std::unique_ptr<framework::ui::TArchiveFormBase> w(crea(&form));
    w->Execute(form.Document());
}

} // namespace

void RegistraArchiviInvolucro()
{
    using editor::ui::RegistraComandoArchivio;
    RegistraComandoArchivio({"Strutture", "Materiali", [](editor::ui::TDocumentForm &f) {
                                 Apri(f, [](QWidget *o) { return new TArchiveMaterialiForm(o); });
                             }});
    const std::pair<int, const char *> strutture[] = {{1, "Pareti"}, {2, "Solai"}, {3, "Porte"}};
    for (const auto &[kind, caption] : strutture)
        RegistraComandoArchivio({"Strutture", caption, [kind](editor::ui::TDocumentForm &f) {
                                     Apri(f, [kind, &f](QWidget *o) {
                                         return new TArchiveStruttureForm(o, kind, 0, f.Document());
                                     });
                                 }});
    RegistraComandoArchivio({"Strutture", "Vetrate", [](editor::ui::TDocumentForm &f) {
                                 Apri(f, [](QWidget *o) { return new TArchiveVetrateForm(o); });
                             }});
    RegistraComandoArchivio({"Strutture", "Ponti termici", [](editor::ui::TDocumentForm &f) {
                                 Apri(f, [](QWidget *o) { return new TArchivePontiForm(o); });
                             }});
    RegistraComandoArchivio({"Strutture", "Finestre", [](editor::ui::TDocumentForm &f) {
                                 Apri(f, [](QWidget *o) { return new TArchiveFinestreForm(o); });
                             }});
    // The municipalities belong to no document.
    RegistraComandoArchivio({"Dati climatici", "Comuni", [](editor::ui::TDocumentForm &f) {
                                 TArchiveComuniForm w(&f);
                                 w.Execute(nullptr);
                             }});
}

void RegistraPagineInvolucro()
{
    editor::ui::RegistraPaginaEdificio(kTipoFinestra, framework::ui::PageClassOf<TEdificioFinestraFrame>());
    editor::ui::RegistraPaginaEdificio(kTipoVetrata, framework::ui::PageClassOf<TEdificioVetrataFrame>());
}

} // namespace kelvo::archives::ui
