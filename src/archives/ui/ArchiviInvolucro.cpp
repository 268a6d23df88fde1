#include "archives/ui/ArchiviInvolucro.h"

#include "archives/ui/frmArchiveMateriali.h"
#include "archives/ui/frmArchiveStrutture.h"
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
    RegistraComandoArchivio({"Involucro", "Materiali", [](editor::ui::TDocumentForm &f) {
                                 Apri(f, [](QWidget *o) { return new TArchiveMaterialiForm(o); });
                             }});
    const std::pair<int, const char *> strutture[] = {{1, "Pareti"}, {2, "Solai"}, {3, "Porte"}};
    for (const auto &[kind, caption] : strutture)
        RegistraComandoArchivio({"Involucro", caption, [kind](editor::ui::TDocumentForm &f) {
                                     Apri(f, [kind, &f](QWidget *o) {
                                         return new TArchiveStruttureForm(o, kind, 0, f.Document());
                                     });
                                 }});
}

} // namespace kelvo::archives::ui
