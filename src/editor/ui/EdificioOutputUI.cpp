/*
 * Runs the output commands of the building window, turning its hooks into the callbacks that
 * EseguiComandoUscita takes. SendCened2 has a flow of its own, Lombardia, which confirms edits,
 * makes the certifications, runs the registered checks and only then hands a request to the
 * command's target. The other commands go on with the chooser, the Yes/No question and the edit
 * confirmation. The checks sit in one function-local static.
 */
#include "editor/ui/EdificioOutputUI.h"

#include "editor/EdificioCalcolo.h"
#include "editor/ui/EdificioCalcoloUI.h"
#include "editor/ui/dialoghi/dlgSelezioneCertificazione.h"
#include "framework/ui/Dialogs.h"
#include "lib/db/GenUtilsData.h"

#include <QWidget>

#include <utility>

namespace kelvo::editor::ui {

using document::TDocument;

namespace {

bool ChiediSiNo(const std::string &Testo, QWidget *Parent)
{
    return framework::ui::MessageDlg(QString::fromStdString(Testo), framework::ui::TMsgDlgType::Warning,
                                     QMessageBox::Yes | QMessageBox::No, Parent) == QMessageBox::Yes;
}

TVerificaLombardia &VerificaLombardia()
{
    static TVerificaLombardia verifica;
    return verifica;
}

void Lombardia(TDocument &Document, const TFinestraCalcolo &Finestra)
{
    if (Finestra.ConfermaModifiche ? !Finestra.ConfermaModifiche() : !db::ConfirmPendingEdits({&Document.Tree}, true))
        return;
    AggiornaLayoutDaDocumento(Document);
    {
        // The certifications are made with the tree's place kept.
        if (Finestra.BloccaAlbero) Finestra.BloccaAlbero();
        bool creato = false;
        // The tree is given back on each way out of this block: dialog cancelled, exception,
        // success. Without the first two it would stay locked after the command ended.
        try {
            const bool senza = ElencoCertificazioni(Document).empty();
            const bool fatto = CreaCertificazioni(Document, Finestra.Parent);
            creato = senza && !ElencoCertificazioni(Document).empty();
            if (!fatto) {
                if (Finestra.RipristinaAlbero) Finestra.RipristinaAlbero();
                return;
            }
        } catch (...) {
            if (Finestra.RipristinaAlbero) Finestra.RipristinaAlbero();
            throw;
        }
        if (Finestra.RipristinaAlbero) Finestra.RipristinaAlbero();
        if (creato && Finestra.RicaricaAlbero) Finestra.RicaricaAlbero();
    }
    // Starts at 3 so that without registered checks the flow goes on to the target. Outcome 2
    // passes as well; 1 sends nothing and goes to the picked item, if there is one.
    int esito = 3, id = -1;
    std::string percorso;
    if (VerificaLombardia()) esito = VerificaLombardia()(Document, Finestra.Parent, Finestra.Tree, id, percorso);
    if (esito > 1) {
        if (!ConfermaRisultatoValido(Document, Finestra.Parent)) return;
        TRichiestaUscita richiesta;
        richiesta.Document = &Document;
        // This flow shows no chooser, so the request names no single certification.
        richiesta.Certificazione = Variant::Null();
        richiesta.Owner = Finestra.Parent;
        // Registered, or the button would not be there.
        EseguiDestinazione(DestinazioneComando(TComandoUscita::SendCened2, Document), richiesta);
    } else if (id > 0 && Finestra.VaiA) {
        Finestra.VaiA(id, percorso);
    }
}

} // namespace

bool ConfermaRisultatoValido(TDocument &Document, QWidget *Parent)
{
    const std::string domanda = DomandaRisultatoNonValido(Document);
    // An empty question means there is nothing to warn about, and the test then answers True
    // without opening a box.
    return domanda.empty() || ChiediSiNo(domanda, Parent);
}

void RegistraVerificaLombardia(TVerificaLombardia Verifica) { VerificaLombardia() = std::move(Verifica); }

bool ComandoUscitaVisibile(TComandoUscita Comando, TDocument &Document)
{
    if (Comando == TComandoUscita::SendCened2 && !Document.IsMetodoLombardia()) return false;
    return ComandoDisponibile(Comando, Document);
}

void EseguiComandoUscitaFinestra(TComandoUscita Comando, TDocument &Document, const TFinestraCalcolo &Finestra)
{
    if (Comando == TComandoUscita::SendCened2) {
        Lombardia(Document, Finestra);
        return;
    }
    TInterfacciaUscita finestra;
    finestra.Owner = Finestra.Parent;
    // Captured by value in the lambdas, which therefore keep no reference to the Finestra
    // parameter.
    QWidget *parent = Finestra.Parent;
    finestra.Scegli = [parent](const TSceltaComando &scelta, const std::vector<TCertificazioneElenco> &elenco,
                               Variant &certificazione, bool &dettaglio) {
        return ScegliCertificazione(parent, scelta, elenco, certificazione, dettaglio);
    };
    finestra.Conferma = [parent](const std::string &testo) { return ChiediSiNo(testo, parent); };
    TDocument *document = &Document;
    // The window's hook comes first because it also covers what the page holds typed; the fallback
    // confirms just the document's own records.
    finestra.ConfermaModifiche = Finestra.ConfermaModifiche
                                     ? Finestra.ConfermaModifiche
                                     : std::function<bool()>([document] { return ConfermaModificheDocumento(*document); });
    EseguiComandoUscita(Comando, Document, finestra);
}

} // namespace kelvo::editor::ui
