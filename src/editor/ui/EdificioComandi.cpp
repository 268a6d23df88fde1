#include "editor/ui/EdificioComandi.h"

// The building window is built beside these commands; until it is part of
// the program there is nothing to wire.
#if __has_include("editor/ui/frmEdificio.h")

#include "editor/EdificioOutput.h"
#include "editor/ui/EdificioCalcoloUI.h"
#include "editor/ui/EdificioOutputUI.h"
#include "editor/ui/frameCertificazione.h"
#include "editor/ui/frmEdificio.h"
#include "framework/ui/DBVirtualTreeView.h"

#include <memory>

namespace kelvo::editor::ui {

namespace {

// What the window lends a command: its tree (kept still and given back on
// the same row) and its go-to-item request.
TFinestraCalcolo Finestra(TEdificioForm &Form)
{
    TFinestraCalcolo f;
    f.Parent = &Form;
    f.Tree = &Form.Tree()->Data();
    auto riga = std::make_shared<Variant>();
    f.BloccaAlbero = [&Form, riga] {
        db::TDataSet &tree = Form.GetDocument().Tree;
        *riga = tree.Active() && !tree.IsEmpty() ? tree.FieldByName("ID").Value() : Variant();
        tree.DisableControls();
        Form.Tree()->setEnabled(false);
    };
    f.RipristinaAlbero = [&Form, riga] {
        db::TDataSet &tree = Form.GetDocument().Tree;
        tree.EnableControls();
        if (!riga->IsNullOrEmpty() && tree.Active() &&
            (tree.IsEmpty() || tree.FieldByName("ID").Value().AsInteger() != riga->AsInteger()))
            tree.Locate("ID", *riga);
        Form.Tree()->setEnabled(true);
    };
    f.VaiA = [&Form](int ID, const std::string &Percorso) { Form.PostGoToItem(ID, Percorso); };
    // Only reloaded: a tree-changed notice would discard the results.
    f.RicaricaAlbero = [&Form] { Form.TreeForm()->PostReloadMessage(); };
    return f;
}

} // namespace

void CollegaComandiEdificio()
{
    TComandiEdificio &c = ComandiEdificioPredefiniti();
    c.Calcola = [](TEdificioForm &Form) { btnCalcolaClick(Form.GetDocument(), Finestra(Form)); };
    c.CreaCertificazioni = [](TEdificioForm &Form) {
        if (CreaCertificazioni(Form.GetDocument(), &Form)) Form.TreeForm()->PostReloadMessage();
    };
    c.Uscita = [](TEdificioForm &Form, const std::string &Pulsante) {
        if (const auto comando = ComandoDaPulsante(Pulsante))
            EseguiComandoUscitaFinestra(*comando, Form.GetDocument(), Finestra(Form));
    };
    c.UscitaDisponibile = [](TEdificioForm &Form, const std::string &Pulsante) {
        const auto comando = ComandoDaPulsante(Pulsante);
        return comando && ComandoUscitaVisibile(*comando, Form.GetDocument());
    };
    RegistraPaginaEdificio(kTipoCertificazione, framework::ui::PageClassOf<TEdificioCertificazioneFrame>());
}

} // namespace kelvo::editor::ui

#else

namespace kelvo::editor::ui {

void CollegaComandiEdificio() {}

} // namespace kelvo::editor::ui

#endif
