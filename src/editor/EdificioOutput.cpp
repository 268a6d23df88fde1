/*
 * Carries out the print and export commands by finding the name of a target and calling the
 * function registered under it. ComandoDaPulsante turns a button into a command,
 * DestinazioneComando picks the target name from the calculation rules and the regional method,
 * and EseguiComandoUscita puts the questions to the user, settles the certification and calls the
 * target. The registry is shared by the whole program and must be filled before commands are
 * offered, since ComandoDisponibile looks there. A refusal by the user ends a command quietly,
 * while an unmet condition is thrown as EWarning.
 */
#include "editor/EdificioOutput.h"

#include "document/TreeKinds.h"
#include "editor/VerificheEdificio.h"
#include "engine/core/Errors.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <map>

namespace kelvo::editor {

using document::TDocument;

namespace {

// The map is created on first use, so registrations made during static initialisation of other
// modules find it ready.
std::map<std::string, TDestinazioneUscita> &Destinazioni()
{
    static std::map<std::string, TDestinazioneUscita> registro;
    return registro;
}

// The dialog modes of the certificate dialogs.
constexpr int kModoCertificato = 0;
constexpr int kModoQualificazione = 1;

// The qualification and the certificate can resolve to the same target, for example
// TAttestatoPrestazioneEnergetica2015Form under the 2015 rules, and the mode is then what tells
// them apart.
int Modalita(TComandoUscita Comando)
{
    return Comando == TComandoUscita::StampaAQE ? kModoQualificazione : kModoCertificato;
}

// The preview title of the report commands.
const char *TitoloAnteprima(TComandoUscita Comando)
{
    // Commands without a title here get an empty string, never a null pointer.
    switch (Comando) {
    case TComandoUscita::StampaLegge10: return "Stampa Legge 10";
    case TComandoUscita::StampaTargaEnergetica: return "Stampa indicatore per annunci commerciali";
    case TComandoUscita::StampaDatiAggiuntivi: return "Stampa dati aggiuntivi SACE";
    case TComandoUscita::StampaRelazioneCalcolo: return "Stampa relazione di calcolo";
    case TComandoUscita::StampaRelazioneSerraSolare: return "Stampa relazione di calcolo serra solare";
    default: return "";
    }
}

// The warning for a chosen certification the document's list lacks: by its
// name in the tree when it has one there, else by its number.
std::string NomeCertificazioneMancante(TDocument &Document, const Variant &ID)
{
    // A missing name and an empty one are treated alike: ID 12 without a name is reported as "con
    // ID 12", a named one by its name in quotes.
    const Variant nome = db::LookupValue(Document.Connection, "SELECT Nome FROM Tree WHERE ID = ?", ID);
    const std::string chi = nome.IsNullOrEmpty() || nome.AsString().empty() ? "con ID " + ID.AsString()
                                                                            : "\"" + nome.AsString() + "\"";
    return "La certificazione " + chi +
           " non \u00e8 presente fra le certificazioni del documento: non viene stampato nulla.";
}

} // namespace

// A button that is not an output command gives nullopt, not an exception, so the caller can pass
// any button name and go on when there is no match.
std::optional<TComandoUscita> ComandoDaPulsante(const std::string &Pulsante)
{
    static const std::map<std::string, TComandoUscita> pulsanti = {
        {"btnStampaLegge10", TComandoUscita::StampaLegge10},
        {"btnStampaAQE", TComandoUscita::StampaAQE},
        {"btnStampaAPE", TComandoUscita::StampaAPE},
        {"btnStampaTargaEnergetica", TComandoUscita::StampaTargaEnergetica},
        {"btnStampaAllegatoA", TComandoUscita::StampaAllegatoA},
        {"btnStampaDatiAggiuntivi", TComandoUscita::StampaDatiAggiuntivi},
        {"btnStampaRelazioneCalcolo", TComandoUscita::StampaRelazioneCalcolo},
        {"btnStampaRelazioneDiagnosi", TComandoUscita::StampaRelazioneDiagnosi},
        {"btnStampaRelazioneSerraSolare", TComandoUscita::StampaRelazioneSerraSolare},
        {"btnExportCA", TComandoUscita::ExportCA},
        {"btnExportCeleste", TComandoUscita::ExportCeleste},
        {"btnSendCened2", TComandoUscita::SendCened2},
    };
    auto it = pulsanti.find(Pulsante);
    if (it == pulsanti.end()) return std::nullopt;
    return it->second;
}

// Registering a class again replaces its earlier target, and an empty function removes the entry.
// An empty function is therefore never stored, and a registered name can be called without a
// further test.
void RegistraDestinazioneUscita(const std::string &Classe, TDestinazioneUscita Destinazione)
{
    if (Destinazione) Destinazioni()[Classe] = std::move(Destinazione);
    else Destinazioni().erase(Classe);
}

bool DestinazioneRegistrata(const std::string &Classe) { return Destinazioni().count(Classe) != 0; }

void EseguiDestinazione(const std::string &Classe, const TRichiestaUscita &Richiesta)
{
    auto it = Destinazioni().find(Classe);
    // A command without its target is hidden; reaching here is a fault.
    if (it == Destinazioni().end()) throw EAssertionFailed("Comando non disponibile: " + Classe);
    // A copy is called, not the map's entry, so the function stays alive even if the target
    // changes or clears the registry while it runs.
    const TDestinazioneUscita destinazione = it->second;
    destinazione(Richiesta);
}

void AzzeraDestinazioniUscita() { Destinazioni().clear(); }

// Asks a newly created engine, so the answer follows the document's present method even when
// nothing has been calculated; no engine means false. Exceptions from NewEngine pass through to
// the caller, and so also out of DestinazioneComando and ComandoDisponibile.
bool RegoleDM2015(TDocument &Document)
{
    const engine::IUNIEnginePtr e = Document.NewEngine();
    return e && e->IsDM2015();
}

// Prefers the engine that already holds the calculation, so that the report follows the rules its
// results were computed with. A fresh engine is asked only when there is none.
bool RegoleDM2015Calcolate(TDocument &Document)
{
    if (Document.HasEngine())
        if (const engine::IUNIEnginePtr e = Document.GetEngine()) return e->IsDM2015();
    return RegoleDM2015(Document);
}

// Sets up the certification choice for a command. The values are positional, so their order has to
// follow the members of TSceltaComando.
TSceltaComando SceltaComando(TComandoUscita Comando, TDocument &Document)
{
    // Legge 10 and the greenhouse report may cover the whole document unless
    // the calculated building follows the 2015 rules.
    auto interoLegge10 = [&] {
        // With no calculation yet the whole document is allowed; only an existing engine under the
        // 2015 rules takes that option away.
        if (!Document.HasEngine()) return true;
        const engine::IUNIEnginePtr e = Document.GetEngine();
        return !e || !e->IsDM2015();
    };
    switch (Comando) {
    case TComandoUscita::StampaLegge10: return {"Legge 10", false, interoLegge10(), true};
    case TComandoUscita::StampaAQE: return {"Qualificazione energetica", false, false, false};
    case TComandoUscita::StampaAPE: return {"Certificazione energetica", false, false, false};
    case TComandoUscita::StampaTargaEnergetica: return {"Targa energetica", false, false, true};
    case TComandoUscita::StampaAllegatoA: return {"Qualificazione energetica", false, false, true};
    case TComandoUscita::StampaDatiAggiuntivi: return {"Dati aggiuntivi SACE", false, false, true};
    case TComandoUscita::StampaRelazioneCalcolo: return {"Relazione di calcolo", true, true, true};
    case TComandoUscita::StampaRelazioneDiagnosi: return {"Diagnosi energetica", false, false, true};
    case TComandoUscita::StampaRelazioneSerraSolare:
        return {"Relazione di calcolo serra solare", false, interoLegge10(), true};
    // These three get an empty choice because EseguiComandoUscita deals with them before it would
    // ask for one.
    case TComandoUscita::ExportCA:
    case TComandoUscita::ExportCeleste:
    case TComandoUscita::SendCened2: return {};
    }
    return {};
}

// Gives the name under which the target must be registered. The same command can give different
// names as the method or the calculation changes, so the result should be asked for again each
// time, not kept.
std::string DestinazioneComando(TComandoUscita Comando, TDocument &Document)
{
    switch (Comando) {
    case TComandoUscita::StampaLegge10:
        return RegoleDM2015Calcolate(Document) ? "TStampaLegge10_2015" : "TStampaLegge10";
    case TComandoUscita::StampaAQE:
        // Before the 2015 rules the region makes no difference to the qualification;
        // Emilia-Romagna has its own target only under them.
        if (!RegoleDM2015(Document)) return "TAttestatoPrestazioneEnergeticaForm";
        if (Document.IsMetodoEmiliaRomagna()) return "TAttestatoQualificazioneEmiliaRomagna";
        return "TAttestatoPrestazioneEnergetica2015Form";
    case TComandoUscita::StampaAPE:
        // The first rule that matches.
        if (RegoleDM2015(Document) && !Document.IsMetodoTrento())
            return Document.IsMetodoEmiliaRomagna() ? "TAttestatoPrestazioneEnergeticaEmiliaRomagna2015Form"
                                                    : "TAttestatoPrestazioneEnergetica2015Form";
        // Reached without the 2015 rules, or with them for Trento, which the test above lets
        // through: Trento therefore gets TdlgAttCertificazioneTrento in both cases. A method that
        // matches no region ends at the general form.
        if (Document.IsMetodoEmiliaRomagna()) return "TAttestatoPrestazioneEnergeticaEmiliaRomagnaForm";
        if (Document.IsMetodoTrento()) return "TdlgAttCertificazioneTrento";
        if (Document.IsMetodoPiemonte()) return "TdlgAttCertificazionePiemonte";
        if (Document.IsMetodoVeneto()) return "TAttestatoPrestazioneEnergeticaVenetoForm";
        if (Document.IsMetodoAbruzzo()) return "TAttestatoPrestazioneEnergeticaAbruzzoForm";
        if (Document.IsMetodoLiguria()) return "TAttestatoPrestazioneEnergeticaLiguriaForm";
        return "TAttestatoPrestazioneEnergeticaForm";
    case TComandoUscita::StampaTargaEnergetica: return "TStampaTargaEnergetica";
    case TComandoUscita::StampaAllegatoA: return "TAttestatoQualificazioneForm";
    case TComandoUscita::StampaDatiAggiuntivi: return "TStampaDatiAggiuntiviSACE";
    case TComandoUscita::StampaRelazioneCalcolo: return "TStampaDettaglioCalcoli";
    case TComandoUscita::StampaRelazioneDiagnosi: return "TRelazioneDiagnosiForm";
    case TComandoUscita::StampaRelazioneSerraSolare: return "TStampaRelazioneSerraSolare";
    case TComandoUscita::ExportCA: return "ExportEnvironmentalDataToClipboard";
    case TComandoUscita::ExportCeleste: return "TExportCeleste";
    case TComandoUscita::SendCened2: return "TAttestatoPrestazioneEnergeticaLombardiaForm";
    }
    return {};
}

// Resolves the name exactly as the execution does, so a command reported as available finds its
// target as long as the document does not change in between. SendCened2 can be available too,
// though EseguiComandoUscita refuses it.
bool ComandoDisponibile(TComandoUscita Comando, TDocument &Document)
{
    return DestinazioneRegistrata(DestinazioneComando(Comando, Document));
}

// Settles the certification without a window when there is nothing to choose. An ID means exactly
// one certification and no extended choice; nullopt means the user has to be asked. With both
// problems present, the missing calculation is reported before the empty list.
std::optional<int> SceltaSenzaFinestra(TDocument &Document, const TSceltaComando &Scelta)
{
    if (Scelta.CalcoloRichiesto && !Document.HasEngine()) throw EWarning(kCalcoloNonEffettuato);
    const std::vector<TCertificazioneElenco> elenco = ElencoCertificazioni(Document);
    if (elenco.empty()) throw EWarning(kNessunaCertificazione);
    // An extended choice opens the window even for a single certification, because more than the
    // certification can be chosen there.
    if (elenco.size() == 1 && !Scelta.Estesa) return elenco.front().ID;
    return std::nullopt;
}

// Passes only when certifications and units pair off one to one; the two queries test the two
// directions. The LEFT JOIN keeps certifications without any link, which count 0, so both 0 and 2
// units differ from 1 and raise the warning.
void VerificaSubalterniCeleste(TDocument &Document)
{
    if (db::SQLHasRecords("SELECT TOP 1 Certificazioni.ID FROM Certificazioni LEFT JOIN Certificazioni_Subalterni ON "
                          "Certificazioni.ID = Certificazioni_Subalterni.CertificazioneID GROUP BY Certificazioni.ID "
                          "HAVING Count(Certificazioni_Subalterni.ID) <> 1",
                          Document.Connection))
        throw EWarning(kPiuSubalterniPerCertificazione);
    // The same test from the unit's side. Units that belong to an improvement scenario are left
    // out, otherwise their nodes, lacking a certification, would block the export.
    if (db::SQLHasRecords("SELECT TOP 1 Tree.ID FROM Tree LEFT JOIN Certificazioni_Subalterni ON Tree.ID = "
                          "Certificazioni_Subalterni.SubalternoID WHERE (Tree.Tipo = ?) AND (Tree.Scenario = False) "
                          "GROUP BY Tree.ID HAVING Count(Certificazioni_Subalterni.ID) <> 1",
                          Document.Connection, document::tree::kSubalterno))
        throw EWarning(kPiuCertificazioniPerSubalterno);
}

// Counts the unheated zones of Tipo 3 without a parent that touch the certification. The inner
// query goes from a room of the greenhouse to the structures that name it as RoomID, then to the
// room and zone owning those structures, and to the unit above them. EXISTS counts a greenhouse
// once: three walls towards the same dwelling still give 1.
int ContaSerreSolari(TDocument &Document, int CertificazioneID)
{
    return db::VarToIntZero(db::LookupValue(
        Document.Connection,
        "SELECT Count(*) FROM [Zone] AS Serra WHERE (Serra.Tipo = 3) AND (Serra.ParentID IS NULL) AND "
        "(Serra.Riscaldata = False) AND EXISTS (SELECT Adiacente.ID FROM ((((Stanze AS Adiacente "
        "INNER JOIN Stanze_Strutture ON Stanze_Strutture.RoomID = Adiacente.ID) "
        "INNER JOIN Stanze ON Stanze_Strutture.ParentID = Stanze.ID) "
        "INNER JOIN [Zone] ON Stanze.ParentID = [Zone].ID) "
        "INNER JOIN Certificazioni_Subalterni ON Certificazioni_Subalterni.SubalternoID = [Zone].ParentID) "
        "WHERE (Adiacente.ParentID = Serra.ID) AND (Certificazioni_Subalterni.CertificazioneID = ?))",
        CertificazioneID));
}

// An empty string means there is nothing to ask, a convention the other two question functions
// share.
std::string DomandaRisultatoNonValido(TDocument &Document)
{
    const std::string avviso = engine::InvalidResultNotice(Document.MissingForValidResult());
    return avviso.empty() ? avviso : avviso + "\r\nContinuare comunque?";
}

// The tests run from the broadest to the narrowest: no scenario in the tree needs no question,
// scenarios without results ask for the calculation, and calculated scenarios without a valid
// choice ask for one. A ScenarioScelto that is null, or that points to a node of another kind,
// counts as no choice.
std::string DomandaInterventiDiagnosi(TDocument &Document)
{
    if (!db::SQLHasRecords("SELECT TOP 1 ScenariInterventi.ID FROM ScenariInterventi INNER JOIN Tree ON "
                           "ScenariInterventi.ID = Tree.ID",
                           Document.Connection))
        return {};
    if (!Document.HasCalcResults(document::rfScenariDiagnosi))
        return "Gli interventi migliorativi non sono calcolati per la diagnosi energetica: la relazione non "
               "conterrà la parte \"Interventi di miglioramento\". Per includerla, eseguire \"Importa interventi "
               "migliorativi\" nella pagina della diagnosi.\r\nContinuare comunque?";
    // The part prints the scenario the audit page chose.
    if (!db::SQLHasRecords("SELECT TOP 1 Tree.ID FROM Tree, DatiGenerali WHERE Tree.Tipo = ? AND "
                           "Tree.ID = DatiGenerali.ScenarioScelto",
                           Document.Connection, Variant(document::tree::kScenario)))
        return "Nessuno scenario di interventi migliorativi è scelto per la diagnosi energetica: la relazione non "
               "conterrà la parte \"Interventi di miglioramento\". Per includerla, eseguire \"Importa interventi "
               "migliorativi\" nella pagina della diagnosi e scegliere lo scenario.\r\nContinuare comunque?";
    return {};
}

// Runs the building checks on the existing engine and lists the failed ones. A null Certificazione
// covers every row; otherwise only the rows of that ID are read. Without an engine there is
// nothing to check and no question.
std::string DomandaVerificheNonSoddisfatte(TDocument &Document, const Variant &Certificazione)
{
    const engine::IUNIEnginePtr motore = Document.GetEngine();
    if (!motore) return {};
    std::string elenco;
    for (const TRigaVerifiche &r : CalcolaVerificheEdificio(Document, motore).Righe) {
        if (!Certificazione.IsNullOrEmpty() && r.ID != Certificazione.AsInteger()) continue;
        // Rows whose check is not required, or has passed, add nothing to the list.
        if (!r.Richiesta || r.Verifica) continue;
        // The checks that failed are the list's lines in the failure colour.
        const std::string negativa = engine::kVerificaNegativa;
        // One memo can hold several failures, so the search resumes after each hit. The text from
        // the end of the marker to the closing tag becomes one line after the zone's name; if no
        // closing tag follows, substr stops at the end of the memo.
        for (size_t p = r.Memo.find(negativa); p != std::string::npos; p = r.Memo.find(negativa, p + 1)) {
            const size_t inizio = p + negativa.size(), fine = r.Memo.find("</FONT>", inizio);
            elenco += "\r\n- " + r.Zona + ": " + Trim(r.Memo.substr(inizio, fine - inizio));
        }
    }
    if (elenco.empty()) return {};
    return "Le verifiche di legge non sono tutte soddisfatte, mentre la relazione tecnica si chiude con la "
           "dichiarazione di rispondenza del progetto alle prescrizioni:" +
           elenco + "\r\nContinuare comunque?";
}

// Runs one command from the button to the target. The window's callbacks may be unset, and each
// has its own default: a missing ConfermaModifiche counts as consent, a missing Conferma as
// refusal, a missing Scegli as cancelling.
void EseguiComandoUscita(TComandoUscita Comando, TDocument &Document, const TInterfacciaUscita &Finestra)
{
    if (Comando == TComandoUscita::SendCened2)
        throw EAssertionFailed("Il certificato lombardo è avviato dalla finestra dell'edificio");
    // The target is looked up before any question, so that the user is not led through the dialogs
    // for a command that cannot run.
    const std::string classe = DestinazioneComando(Comando, Document);
    auto it = Destinazioni().find(classe);
    // A command without its target is hidden; reaching here is a fault.
    if (it == Destinazioni().end()) throw EAssertionFailed("Comando non disponibile: " + classe);
    // Copied because the callbacks and the target run code that could alter the registry, which
    // would leave the iterator dangling.
    const TDestinazioneUscita destinazione = it->second;

    TRichiestaUscita richiesta;
    richiesta.Document = &Document;
    richiesta.Certificazione = Variant::Null();
    richiesta.Modalita = Modalita(Comando);
    richiesta.Owner = Finestra.Owner;
    richiesta.Titolo = TitoloAnteprima(Comando);

    auto confermaModifiche = [&] { return !Finestra.ConfermaModifiche || Finestra.ConfermaModifiche(); };
    // Nothing leaves the program from a result the engine marked not valid
    // unless the user, told what is missing, wants it.
    auto confermaRisultato = [&] {
        const std::string domanda = DomandaRisultatoNonValido(Document);
        return domanda.empty() || (Finestra.Conferma && Finestra.Conferma(domanda));
    };

    // This export concerns no single certification: it needs a calculation and the two
    // confirmations, and the request goes out with Certificazione still Null.
    if (Comando == TComandoUscita::ExportCA) {
        if (!Document.HasEngine()) throw EWarning(kCalcoloNonEffettuato);
        if (!confermaModifiche() || !confermaRisultato()) return;
        destinazione(richiesta);
        return;
    }
    if (Comando == TComandoUscita::ExportCeleste) {
        if (!confermaModifiche()) return;
        // Tested after the edits are confirmed, so it sees the document as that step leaves it.
        if (!Document.HasEngine()) throw EWarning(kCalcoloNonEffettuato);
        if (!Finestra.Conferma || !Finestra.Conferma(kConfermaCeleste)) return;
        // Throws when the pairing fails, which stops the export before the question about the
        // result's validity.
        VerificaSubalterniCeleste(Document);
        if (!confermaRisultato()) return;
        destinazione(richiesta);
        return;
    }

    // Comes before the choice, the list and the checks are read, so all of them work on the state
    // left by the confirmation.
    if (!confermaModifiche()) return;
    const TSceltaComando scelta = SceltaComando(Comando, Document);
    Variant certificazione = Variant::Null();
    bool dettaglio = false;
    if (const std::optional<int> unica = SceltaSenzaFinestra(Document, scelta)) {
        certificazione = *unica;
    } else {
        if (!Finestra.Scegli) return;
        // Certificazione may still be Null when the window accepts. Nothing is then located in the
        // dataset, and the check on failed requirements covers all rows.
        if (!Finestra.Scegli(scelta, ElencoCertificazioni(Document), certificazione, dettaglio)) return;
    }
    if (!confermaRisultato()) return;
    if (Comando == TComandoUscita::StampaLegge10) {
        const std::string domanda = DomandaVerificheNonSoddisfatte(Document, certificazione);
        if (!domanda.empty() && !(Finestra.Conferma && Finestra.Conferma(domanda))) return;
    }
    if (Comando == TComandoUscita::StampaRelazioneDiagnosi) {
        const std::string domanda = DomandaInterventiDiagnosi(Document);
        if (!domanda.empty() && !(Finestra.Conferma && Finestra.Conferma(domanda))) return;
    }
    // The targets read the current certification row; afterwards the
    // document's certifications stand where the user left them, also when
    // the target failed.
    db::TDataSet &certificazioni = Document.Certificazioni;
    if (!certificazione.IsNullOrEmpty() && !certificazioni.Active()) certificazioni.Open();
    // Taken before the row is moved. It stays Null when the dataset is closed or empty, and then
    // there is nothing to go back to.
    const Variant ricordata = certificazioni.Active() && !certificazioni.IsEmpty()
                                  ? certificazioni.FieldByName("ID").Value()
                                  : Variant::Null();
    // Moves only if the current row really differs, and only if the dataset is still open, since
    // the target may have closed it.
    const auto ritorna = [&] {
        if (!ricordata.IsNullOrEmpty() && certificazioni.Active() &&
            !(certificazioni.FieldByName("ID").Value() == ricordata))
            certificazioni.Locate("ID", ricordata);
    };
    // Everything that moves the row, or can fail afterwards, lies inside the try, so that both
    // ways out restore it.
    try {
        if (!certificazione.IsNullOrEmpty() && !certificazioni.Locate("ID", certificazione))
            // Printing whatever row is current would put another certificate's data on the page.
            throw EWarning(NomeCertificazioneMancante(Document, certificazione));
        // Needs the chosen certification, so it cannot run earlier; with no single certification
        // the greenhouse count is skipped.
        if (Comando == TComandoUscita::StampaRelazioneSerraSolare && !certificazione.IsNullOrEmpty() &&
            ContaSerreSolari(Document, certificazione.AsInteger()) == 0)
            throw EWarning(kNessunaSerraSolare);
        richiesta.Certificazione = certificazione;
        richiesta.DettaglioStagioni = dettaglio;
        destinazione(richiesta);
    } catch (...) {
        ritorna();
        // Rethrows the same exception with its type intact, so an EWarning still reaches the
        // caller as one.
        throw;
    }
    ritorna();
}

} // namespace kelvo::editor
