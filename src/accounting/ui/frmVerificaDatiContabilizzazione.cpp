/*
 * Runs the accounting checks and calculations behind a wait dialog and takes the user from a
 * finding to the control that holds the datum. Both commands first settle pending edits and
 * refresh the layout from the document. A calculation also suspends the tree, runs its own scope
 * of checks and goes on to the engine only if their outcome allows it. The tree is given back
 * before any message or jump, since moving to a node needs it enabled. Jumps are queued, so they
 * run after the command has returned to the event loop.
 */
#include "accounting/ui/frmVerificaDatiContabilizzazione.h"

#include "accounting/ContabilizzazioneControlloDati.h"
#include "accounting/ui/frameContabilizzazioneConsuntivo.h"
#include "accounting/ui/frameContabilizzazioneVettore.h"
#include "accounting/ui/frameTermoregolazioneRisultati.h"
#include "accounting/ui/frmContabilizzazione.h"
#include "document/dmDocument.h"
#include "editor/EdificioCalcolo.h"
#include "editor/ui/EdificioCalcoloUI.h"
#include "editor/ui/VaiAlControllo.h"
#include "framework/WaitDialog.h"
#include "framework/ui/MultiPage.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <cctype>
#include <memory>

namespace kelvo::accounting::ui {

using framework::TDBVirtualNode;

TVerificaDatiContabilizzazioneForm::TVerificaDatiContabilizzazioneForm(QWidget *parent)
    : framework::ui::TVerificaDatiBase(parent)
{
    setObjectName("VerificaDatiContabilizzazioneForm");
    setWindowTitle(QStringLiteral("Verifica dati contabilizzazione"));
}

// Keeps the tree and the callback in members, because RunChecks receives just the document and
// needs both.
void TVerificaDatiContabilizzazioneForm::Prepare(framework::TDocumentBase *document,
                                                 const framework::TDBVirtualTree *tree,
                                                 framework::IWaitCallback *callback)
{
    tree_ = tree;
    callback_ = callback;
    // Clears callback_ on every way out, exceptions included: the callback belongs to the run of
    // the wait dialog and must not be kept after it. The guard holds a reference to the member, so
    // it resets the member itself.
    struct Rilascia {
        framework::IWaitCallback *&cb;
        ~Rilascia() { cb = nullptr; }
    } rilascia {callback_};
    framework::ui::TVerificaDatiBase::Prepare(document, tree, callback);
}

// The checks work in a local object, so their rows are added to this window's own lists before
// that object goes away.
void TVerificaDatiContabilizzazioneForm::RunChecks(framework::TDocumentBase *document)
{
    TControlliContabilizzazione controlli;
    controlli.CheckScope = CheckScope;
    controlli.Prepare(document, tree_, callback_);
    for (const framework::TVerificaDatiRow &r : controlli.Essenziali.Rows()) Essenziali.Add(r);
    for (const framework::TVerificaDatiRow &r : controlli.Importanti.Rows()) Importanti.Add(r);
}

namespace comandi_contabilizzazione {

bool ConfermaModifiche(TContabilizzazioneForm &F)
{
    return db::ConfirmPendingEdits({&F.GetDocument().Contabilizzazione_Tree}, true);
}

// Takes the lowest ID when several nodes share the type. MIN over no rows is NULL in SQL, and the
// caller treats a result not above 0 as "no such node".
int NodoDelTipo(document::TDocument &D, int Tipo)
{
    return db::VarToIntZero(
        db::LookupValue(D.Connection, "SELECT MIN(ID) FROM Contabilizzazione_Tree WHERE Tipo = ?", Tipo));
}

// The node in view and focused (its page follows); False when not found.
bool MostraNodo(TContabilizzazioneForm &F, int ID)
{
    TContabilizzazioneTree *t = F.TreeForm();
    if (!t || ID <= 0) return false;
    TDBVirtualNode *node = t->DBTree.LoadPathTo(Variant(ID));
    if (!node) return false;
    // Opens the ancestors from the nearest one up, stopping before the hidden root, so the node is
    // visible when it takes the focus.
    for (TDBVirtualNode *p = node->Parent(); p && !p->IsHiddenRoot(); p = p->Parent()) t->Tree->UserExpand(p);
    return t->Tree->UserFocus(node);
}

// The tree's controls suspended for the whole run and given back once,
// on the remembered node unless told otherwise.
class TAlberoSospeso {
public:
    // The focused node is read in the initialiser list, before the controls are disabled, so it is
    // the place where the user stood.
    explicit TAlberoSospeso(TContabilizzazioneForm &F) : F_(F), ricordato_(F.FocusedID())
    {
        F_.GetDocument().Contabilizzazione_Tree.DisableControls();
        if (F_.TreeForm()) F_.TreeForm()->Tree->setEnabled(false);
    }
    // A copy would have its own ripreso_ flag and enable the controls a second time.
    TAlberoSospeso(const TAlberoSospeso &) = delete;
    TAlberoSospeso &operator=(const TAlberoSospeso &) = delete;
    // Covers the exits that never reach an explicit Riprendi, such as an exception while the
    // layout is being refreshed. After an explicit call it does nothing.
    ~TAlberoSospeso()
    {
        try {
            Riprendi(ricordato_);
        } catch (...) {
            // Giving the tree back must not hide the command's own failure.
        }
    }
    void Riprendi(int Nodo)
    {
        if (ripreso_) return;
        // Set before the work, so if a later step throws, the destructor does not enable the
        // controls again.
        ripreso_ = true;
        document::TDocument &d = F_.GetDocument();
        d.Contabilizzazione_Tree.EnableControls();
        if (F_.TreeForm()) F_.TreeForm()->Tree->setEnabled(true);
        // Without a tree form, or when the node cannot be shown, the dataset is moved to the
        // record instead, provided it is open and the ID is above 0.
        if (!MostraNodo(F_, Nodo) && d.Contabilizzazione_Tree.Active() && Nodo > 0)
            d.Contabilizzazione_Tree.Locate("ID", Variant(Nodo));
        // The page shown reads the new engine.
        if (F_.TreeForm() && F_.TreeForm()->MultiPage) {
            QWidget *pagina = F_.TreeForm()->MultiPage->CurrentPage();
            // The results page is tried first because it is redrawn with ShowRisultati; other
            // pages based on TPageBase get RefreshPage.
            if (auto *t = qobject_cast<TTermoregolazioneRisultatiFrame *>(pagina))
                t->ShowRisultati();
            else if (auto *p = qobject_cast<framework::ui::TPageBase *>(pagina))
                p->RefreshPage();
        }
    }
    int Ricordato() const { return ricordato_; }

private:
    TContabilizzazioneForm &F_;
    int ricordato_;
    bool ripreso_ = false;
};

// "Errore durante il calcolo:" and a line break before any failure but a cancel.
[[noreturn]] void Rilancia(std::exception_ptr e)
{
    // Throws the stored exception again just to sort it by type. The cancel is caught ahead of the
    // general cases so that it leaves without the prefix, and something not derived from the
    // listed types passes through unchanged.
    try {
        std::rethrow_exception(e);
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &x) {
        editor::RilanciaConPrefisso(x);
    } catch (const std::exception &x) {
        editor::RilanciaConPrefisso(Exception(x.what()));
    }
}

} // namespace comandi_contabilizzazione

namespace cc = comandi_contabilizzazione;

void VerificaDatiContabilizzazione(TContabilizzazioneForm &F)
{
    if (!cc::ConfermaModifiche(F)) return;
    editor::AggiornaLayoutDaDocumento(F.GetDocument());
    TVerificaDatiContabilizzazioneForm verifica(&F);
    verifica.CheckScope = 2;
    framework::TWaitDialog attesa;
    attesa.Caption = editor::ui::kCalcoloWaitCaption;
    attesa.ShowProgress = true;
    attesa.Messages = {editor::ui::kVerificaWait};
    // May be null when no tree form is open; the checks then receive a null tree.
    const framework::TDBVirtualTree *albero = F.TreeForm() ? &F.TreeForm()->DBTree : nullptr;
    attesa.OnExecute = [&](framework::IWaitCallback &cb) { verifica.Prepare(&F.GetDocument(), albero, &cb); };
    // A run that did not complete shows no findings, since the lists may be partial.
    if (!attesa.Execute()) return;
    if (verifica.ShowResult()) PostVaiAlCampo(F, verifica.SelectedID, verifica.SelectedCheck);
}

void CalcolaContabilizzazione(TContabilizzazioneForm &F, TCalcoloContabilizzazione Calcolo)
{
    if (!cc::ConfermaModifiche(F)) return;
    document::TDocument &d = F.GetDocument();
    // Declared before the check window and the wait dialog, so on an early exit it is destroyed
    // after them and the tree comes back last.
    cc::TAlberoSospeso albero(F);
    // Looked up before the run. A value of 0 is not an error: the tree then returns to the
    // remembered node.
    const int risultati = cc::NodoDelTipo(d, NodoRisultatiContabilizzazione(d, Calcolo));
    editor::AggiornaLayoutDaDocumento(d);

    auto verifica = std::make_unique<TVerificaDatiContabilizzazioneForm>(&F);
    verifica->CheckScope = Calcolo == TCalcoloContabilizzazione::Termoregolazione ? 0 : 1;
    // Starts above the limit of 2, so a run that ends before the checks report is not taken for
    // one they stopped.
    int esito = 3;
    framework::TWaitDialog attesa;
    attesa.Caption = editor::ui::kCalcoloWaitCaption;
    attesa.MinWidth = 400;
    attesa.ShowProgress = true;
    attesa.Messages = {editor::ui::kCalcoloWaitVerifica, editor::ui::kCalcoloWaitCalcolo};
    const framework::TDBVirtualTree *tree = F.TreeForm() ? &F.TreeForm()->DBTree : nullptr;
    attesa.OnExecute = [&](framework::IWaitCallback &cb) {
        verifica->Prepare(&d, tree, &cb);
        esito = verifica->Outcome;
        // An outcome of 0 or 1 skips the engine, and the test after the run uses the same limit: 1
        // shows the findings, 2 goes on to calculate.
        if (esito > 1) {
            cb.NextStep();
            EseguiCalcoloContabilizzazione(d, Calcolo, &cb);
        }
    };
    bool completato = false;
    try {
        completato = attesa.Execute();
    } catch (...) {
        // The failure is held while the window is destroyed and the tree restored, then handed to
        // Rilancia. That call never returns, so the code below runs only after Execute has
        // returned normally.
        const std::exception_ptr e = std::current_exception();
        verifica.reset();
        albero.Riprendi(albero.Ricordato());
        cc::Rilancia(e);
    }
    if (completato && esito < 2) {
        // Nothing was calculated: the findings, and the user back where he stood.
        const bool scelto = verifica->ShowResult();
        // The selection is copied out because the next steps destroy the window that holds it.
        const int id = verifica->SelectedID;
        const std::string percorso = verifica->SelectedCheck;
        verifica.reset();
        albero.Riprendi(albero.Ricordato());
        if (scelto) PostVaiAlCampo(F, id, percorso);
        return;
    }
    verifica.reset();
    // The results node is shown after a completed run that has one; a cancelled run goes back to
    // the remembered node.
    albero.Riprendi(completato && risultati > 0 ? risultati : albero.Ricordato());
}

void PostVaiAlCampo(TContabilizzazioneForm &F, int NodeID, const std::string &Path)
{
    if (NodeID <= 0) return;
    // The form may be closed before the queued call runs; the QPointer is then null and the jump
    // is dropped. NodeID and Path are captured by value because the caller's variables are gone by
    // then.
    QPointer<TContabilizzazioneForm> form(&F);
    // The whole path travels with the request, however long.
    QMetaObject::invokeMethod(
        &F,
        [form, NodeID, Path] {
            if (form) VaiAlCampo(*form, NodeID, Path);
        },
        Qt::QueuedConnection);
}

// The node must be focused first, because the page to search is the one that follows it. With an
// empty path the node stays focused and the answer is still nullptr.
QWidget *VaiAlCampo(TContabilizzazioneForm &F, int NodeID, const std::string &Path)
{
    if (!cc::MostraNodo(F, NodeID)) return nullptr;
    TContabilizzazioneTree *t = F.TreeForm();
    QWidget *page = t && t->MultiPage ? t->MultiPage->CurrentPage() : nullptr;
    if (!page || Path.empty()) return nullptr;
    // A row of the carriers' grid: the carrier first, then its control.
    if (auto bar = Path.find('|'); bar != std::string::npos)
        if (auto *vettori = qobject_cast<TContabilizzazioneVettoreFrame *>(page)) {
            const std::string n = Path.substr(bar + 1);
            // At most eight digits are accepted, which fit an int, so stoi cannot throw: "12"
            // gives 12, while "", "-1" and "123456789" are not numbers here. The cast to unsigned
            // char is needed because isdigit is undefined for negative values.
            const bool numero = !n.empty() && n.size() < 9 &&
                                std::all_of(n.begin(), n.end(), [](char c) { return std::isdigit((unsigned char)c); });
            FocusVettore(*vettori, numero ? std::stoi(n) : 0);
            return editor::ui::VaiAlControllo(page, Path.substr(0, bar));
        }
    // A row of a season's grid: the tabs holding the grid, then the row.
    if (auto bar = Path.find('|'); bar != std::string::npos)
        if (auto *stagione = qobject_cast<TContabilizzazioneConsuntivoFrame *>(page)) {
            const std::string n = Path.substr(bar + 1), nome = Path.substr(0, bar);
            const bool numero = !n.empty() && n.size() < 9 &&
                                std::all_of(n.begin(), n.end(), [](char c) { return std::isdigit((unsigned char)c); });
            QWidget *w = editor::ui::VaiAlControllo(page, nome);
            // The page's own grid name, whatever case the path wrote it in.
            const QString griglia = w ? w->objectName() : QString::fromStdString(nome);
            // Text that is not a number becomes -1 here, where the carriers' page gets 0.
            stagione->FocusGridRow(numero ? std::stoi(n) : -1, griglia);
            return w;
        }
    // Reached by the other pages even when the path has a bar, so VaiAlControllo receives it
    // whole.
    return editor::ui::VaiAlControllo(page, Path);
}

} // namespace kelvo::accounting::ui
