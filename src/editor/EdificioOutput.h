#pragma once
// The output commands of the building window: prints, certificate dialogs
// and exports. Each command asks for a certification (or the whole document
// where allowed) and hands it to its target: a report module, a certificate
// dialog or an export, picked by the document's method and rules. Targets
// live in other parts of the program and register here under their class
// name; a command whose target is not registered is not offered (its button
// is hidden), so that nothing pretends to print.

#include "document/dmDocument.h"
#include "editor/Certificazioni.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::editor {

inline constexpr const char *kCalcoloNonEffettuato = "Calcolo non ancora effettuato";
inline constexpr const char *kNessunaCertificazione = "Nessuna certificazione definita.";
inline constexpr const char *kNessunaSerraSolare =
    "Nessuna zona termica della certificazione confina con una serra solare.";
inline constexpr const char *kPiuSubalterniPerCertificazione = "Ad alcune certificazioni sono associati più subalterni";
inline constexpr const char *kPiuCertificazioniPerSubalterno = "Alcuni subalterni sono associati a più certificazioni";
inline constexpr const char *kConfermaCeleste =
    "Il file esportato dovrà essere caricato in Celeste 2.0 in modo da stampare l'APE dopo aver ricalcolato. Si "
    "desidera continuare?";

// The commands, named after the document window's buttons.
enum class TComandoUscita {
    StampaLegge10,
    StampaAQE,
    StampaAPE,
    StampaTargaEnergetica,
    StampaAllegatoA,
    StampaDatiAggiuntivi,
    StampaRelazioneCalcolo,
    StampaRelazioneDiagnosi,
    StampaRelazioneSerraSolare,
    ExportCA,
    ExportCeleste,
    SendCened2,
};

// The command of a document-window button ("btnStampaAPE", ...); nullopt
// for a button that is not an output command.
std::optional<TComandoUscita> ComandoDaPulsante(const std::string &Pulsante);

// What a target receives.
struct TRichiestaUscita {
    document::TDocument *Document = nullptr;
    // The chosen certification's ID; Null for the whole document (or a
    // command without chooser).
    Variant Certificazione;
    // The extended chooser's "Stampa dettaglio stagioni di calcolo".
    bool DettaglioStagioni = false;
    // The dialog's mode where it has one: 0 certificate, 1 qualification
    // (the Liguria data dialog of the certification page passes 1 too).
    int Modalita = 0;
    // The window that owns the dialog or preview (a QWidget*), or nullptr.
    void *Owner = nullptr;
    // The preview title of a report.
    std::string Titolo;
};
using TDestinazioneUscita = std::function<void(const TRichiestaUscita &)>;

// Registers the target of a class name ("TStampaLegge10",
// "TAttestatoPrestazioneEnergetica2015Form", "TExportCeleste", ...); an empty
// function removes it. The names are the ones DestinazioneComando answers.
void RegistraDestinazioneUscita(const std::string &Classe, TDestinazioneUscita Destinazione);
bool DestinazioneRegistrata(const std::string &Classe);
// Calls the target registered under the class; EAssertionFailed when none.
void EseguiDestinazione(const std::string &Classe, const TRichiestaUscita &Richiesta);
// Removes every registration (tests).
void AzzeraDestinazioniUscita();

// The chooser of a command.
struct TSceltaComando {
    std::string Titolo;        // "" for a command without chooser
    bool Estesa = false;       // the extended chooser, always shown
    bool InteroAmmesso = false; // the whole document may be chosen
    bool CalcoloRichiesto = false;
};
TSceltaComando SceltaComando(TComandoUscita Comando, document::TDocument &Document);

// The target class the command opens for this document and certification
// choice, by method and rules (the first matching rule of the command).
std::string DestinazioneComando(TComandoUscita Comando, document::TDocument &Document);
// Whether the command is offered: its target for this document is registered.
bool ComandoDisponibile(TComandoUscita Comando, document::TDocument &Document);

// Whether the 2015 rules apply, asked of a fresh engine of the document's
// class (never of the calculated one).
bool RegoleDM2015(document::TDocument &Document);
// The same, asked of the loaded main engine when there is one (Legge 10 and
// greenhouse commands).
bool RegoleDM2015Calcolate(document::TDocument &Document);

// The chooser's rules before it shows itself: EWarning kCalcoloNonEffettuato
// when a calculation is required and the document has none; EWarning
// kNessunaCertificazione when there is no certification. Answers the
// certification chosen without showing the chooser (exactly one, plain
// chooser), else nullopt: the chooser lists the certifications.
std::optional<int> SceltaSenzaFinestra(document::TDocument &Document, const TSceltaComando &Scelta);

// The Liguria export's consistency: EWarning kPiuSubalterniPerCertificazione
// when some certification covers a number of dwelling units other than one,
// EWarning kPiuCertificazioniPerSubalterno when some dwelling unit belongs to
// a number of certifications other than one.
void VerificaSubalterniCeleste(document::TDocument &Document);

// The solar greenhouses (unheated zones of Tipo 3 outside any unit) that a
// room of the certification's units borders.
int ContaSerreSolari(document::TDocument &Document, int CertificazioneID);

// What the window lends the commands: the chooser dialog and the questions.
struct TInterfacciaUscita {
    // Shows the chooser over the certifications; False on Cancel. Scelta is
    // the chosen ID, Null for the whole document; Dettaglio the extended
    // chooser's check box.
    std::function<bool(const TSceltaComando &, const std::vector<TCertificazioneElenco> &, Variant &Scelta,
                       bool &Dettaglio)>
        Scegli;
    // A Yes/No warning; True for Yes.
    std::function<bool(const std::string &)> Conferma;
    // Confirms the pending edits of the tree (or page) datasets; False on Cancel.
    std::function<bool()> ConfermaModifiche;
    void *Owner = nullptr;
};

// The question before a print or export of a calculated result that is not
// valid, naming what is missing; "" when the result is valid or there is none.
std::string DomandaRisultatoNonValido(document::TDocument &Document);
// The question before the audit report when the document has improvement
// measures but the report cannot print them: their audit results are not
// there (never calculated, or calculated without the audit's engine), or no
// scenario is chosen for the audit. Names what to run; empty when there is
// nothing to ask.
std::string DomandaInterventiDiagnosi(document::TDocument &Document);
// The question before the technical report of a certificate (ID, or every
// certificate for Null) whose legal checks are not all met: the report
// closes with the designer's declaration that the project meets them. It
// names each check that failed; empty when nothing failed or there is no
// calculated engine.
std::string DomandaVerificheNonSoddisfatte(document::TDocument &Document, const Variant &Certificazione);

// Runs a command of the window: confirms pending edits, asks the chooser,
// checks, asks (Conferma) before using a result that is not valid, and calls
// the registered target. Commands whose target is not
// registered raise EAssertionFailed (their button is hidden). The Lombardy
// certificate (SendCened2) is the window's own flow and is not run here.
void EseguiComandoUscita(TComandoUscita Comando, document::TDocument &Document, const TInterfacciaUscita &Finestra);

} // namespace kelvo::editor
