/*
 * Walks the accounting tables of a project document and lists missing or inconsistent data as
 * findings in two tables, Essenziali and Importanti, each finding tied to a tree node ID, a
 * control name and a text. RunChecks casts the document and reads the settings into dg_ first,
 * because the later checks decide from those flags which fields matter. The checks then run in a
 * fixed order, each opening its own queries on the document's connection and reading records
 * through TCampi, which turns absent columns and empty results into Null. CheckScope adds the
 * thermoregulation checks, the accounting checks or both. The final accounting goes one level
 * deeper: for each season it checks the readings of generators, carriers, dwelling units and, if
 * enabled, common rooms.
 */
#include "accounting/ContabilizzazioneControlloDati.h"

#include "document/dmDocument.h"
#include "lib/db/GenUtilsData.h"

#include <stdexcept>

namespace kelvo::accounting {

using framework::TVerificaDatiTable;

namespace controllo_dati {

// A field the record lacks (a document from before the column) reads as Null.
Variant Campo(db::TDataSet &r, const std::string &nome)
{
    // An empty result has no current record, so this test comes before the field lookup. Settings
    // read from an empty table then come out as false or 0, and values come out as Null, instead
    // of the run stopping here.
    if (r.IsEmpty()) return Variant::Null();
    db::TField *f = r.FindField(nome);
    return f ? f->Value() : Variant::Null();
}

// A Null, or a text that is no number, reads as 0.
double NumeroCampo(const Variant &v) { return !v.IsNullOrEmpty() && v.IsNumeric() ? v.AsFloat() : 0.0; }
// The fraction is cut off, so 2.9 gives 2. Null and a stored 0 both give 0, so callers for which 0
// is a real choice (Tipologia, Metodo, TipoCalcolo) test the raw value for Null before they use
// the number.
int InteroCampo(const Variant &v) { return int(NumeroCampo(v)); }
// Whatever number differs from 0 counts as set, so 1 and -1 mean the same; Null and text that is
// no number count as not set.
bool FlagCampo(const Variant &v) { return NumeroCampo(v) != 0; }

// A date that can be read; false for Null, blank or unreadable text.
bool DataCampo(const Variant &v, double &data)
{
    // On false the output argument keeps its old value, so callers must look at the result before
    // they use the date.
    if (v.IsNullOrEmpty()) return false;
    // The conversion reports unreadable text by throwing. Catching it here lets one bad date count
    // as no date instead of ending the whole run.
    try {
        data = v.AsDateTime();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// The record's fields by name.
struct TCampi {
    // A reference, not a copy: the dataset must outlive this object, and a read gives the field of
    // whatever record is current at that moment. The loops below build a new one per record, but
    // it holds no values of its own.
    db::TDataSet &r;
    Variant operator()(const std::string &nome) const { return Campo(r, nome); }
    bool Flag(const std::string &nome) const { return FlagCampo(Campo(r, nome)); }
    int Int(const std::string &nome) const { return InteroCampo(Campo(r, nome)); }
};

} // namespace controllo_dati

using controllo_dati::TCampi;

// Entry point of a run. The settings must be read before the first check, since dg_ would
// otherwise hold the values of an earlier run or none at all.
void TControlliContabilizzazione::RunChecks(framework::TDocumentBase *document)
{
    // The cast gives null for a null pointer as well as for a document of another type. Both end
    // in the exception before a query is made, so the checks below can use document_ without
    // testing it.
    document_ = dynamic_cast<document::TDocument *>(document);
    if (!document_) throw std::logic_error("Controllo dati contabilizzazione senza documento di progetto");
    LeggiImpostazioni();
    CheckGeneralData();
    CheckRadiators();
    CheckValves();
    CheckGenerators();
    CheckCarriers();
    CheckCommonRooms();
    CheckSubUnits();
    CheckSubUnitRadiators();
    // Scope 0 adds thermoregulation, scope 1 adds the three accounting checks and scope 2 adds
    // both groups. With another value just the common checks above run.
    if (CheckScope == 0 || CheckScope == 2) CheckThermoregulation();
    if (CheckScope == 1 || CheckScope == 2) {
        CheckGeneralAccounting();
        CheckForecastAccounting();
        CheckFinalAccounting();
    }
}

// Takes a snapshot of the settings for the run, from the first record of the table. With no record
// all flags are false and the number is 0, which switches off the checks that depend on them.
void TControlliContabilizzazione::LeggiImpostazioni()
{
    auto q = db::NewSQLQuery(document_->Connection, "SELECT * FROM Contabilizzazione_DatiGenerali");
    OpenCheckDataSet(*q);
    const TCampi c {*q};
    dg_.ClimatizzazioneInvernale = c.Flag("ClimatizzazioneInvernale");
    dg_.ACS = c.Flag("ACS");
    dg_.AltriUsi = c.Flag("AltriUsi");
    dg_.Previsionale = c.Flag("Previsionale");
    dg_.Consuntivo = c.Flag("Consuntivo");
    dg_.Ripartitori = c.Flag("Ripartitori");
    dg_.LocaliUsoCollettivo = c.Flag("LocaliUsoCollettivo");
    dg_.Termoregolazione = c.Flag("Termoregolazione");
    dg_.ImpiantoRadiatori = c.Flag("ImpiantoRadiatori");
    // Null and 0 become the same here, which is enough because the later checks compare this copy
    // with 2. Whether the value was entered at all is tested in CheckGeneralData on the raw field.
    dg_.ContabilizzazioneInvernale = c.Int("ContabilizzazioneInvernale");
}

// Finds the tree node that the findings of a whole page are attached to. MIN picks the lowest ID
// if several nodes have the kind; with none it yields Null, so the result is 0 and the findings
// carry ID 0.
int TControlliContabilizzazione::Nodo(int Tipo) const
{
    const Variant v = db::LookupValue(document_->Connection,
                                      "SELECT MIN(ID) FROM Contabilizzazione_Tree WHERE Tipo = ?", Tipo);
    return controllo_dati::InteroCampo(v);
}

// Stricter than a test for a missing value: Null, text that is no number and a stored 0 are all
// reported. Use it where 0 cannot be a real entry; a negative number passes.
void TControlliContabilizzazione::CheckNonZero(const Variant &Value, TVerificaDatiTable &Table, int ID,
                                               const std::string &Controllo, const std::string &Descrizione)
{
    if (controllo_dati::NumeroCampo(Value) == 0) AddCheck(Table, ID, Controllo, Descrizione);
}

// Compares a first and a last meter reading and adds at most one finding. Null counts as 0, so 100
// and 150 pass, 120 and 100 are reported as decreasing, and 50 with an empty last reading is
// reported the same way, since 0 is less than 50.
void TControlliContabilizzazione::CheckReadingPair(const Variant &L1, const Variant &L2, int ID,
                                                   const std::string &Controllo, const std::string &Descrizione,
                                                   const std::string &Nome)
{
    const double l1 = controllo_dati::NumeroCampo(L1), l2 = controllo_dati::NumeroCampo(L2);
    const std::string testo = Descrizione + " \"" + Nome + "\": ";
    // The sign is tested before the order, so -5 and -10 are reported as negative and not as
    // decreasing.
    if (l1 < 0 || l2 < 0)
        AddCheck(Essenziali, ID, Controllo, testo + "lettura negativa");
    else if (l2 < l1)
        AddCheck(Essenziali, ID, Controllo, testo + "lettura finale minore della lettura iniziale");
    else if (l2 == l1)
        AddCheck(Importanti, ID, Controllo,
                 testo + (L1.IsNullOrEmpty() && L2.IsNullOrEmpty() ? "letture mancanti" : "consumo nullo"));
}

// Two records feed this check: the project's general data and those of the accounting. The second
// is read again in full because dg_ keeps just a few flags of it, while the texts and the
// remaining flags are needed here.
void TControlliContabilizzazione::CheckGeneralData()
{
    ShowProgress("Verifica dati generali");
    auto p = db::NewSQLQuery(document_->Connection, "SELECT * FROM DatiGenerali");
    OpenCheckDataSet(*p);
    auto g = db::NewSQLQuery(document_->Connection, "SELECT * FROM Contabilizzazione_DatiGenerali");
    OpenCheckDataSet(*g);
    const TCampi progetto {*p}, dg {*g};
    TVerificaDatiTable &E = Essenziali, &I = Importanti;

    const int informazioni = Nodo(202);
    CheckRequired(progetto("Comune"), I, informazioni, "edComune", "Comune");
    CheckRequired(dg("CodiceFiscale"), I, informazioni, "edCodiceFiscale", "Codice fiscale");
    CheckRequired(progetto("Indirizzo"), I, informazioni, "edIndirizzo", "Indirizzo");
    CheckRequired(progetto("Civico"), I, informazioni, "edCivico", "Numero civico");
    CheckRequired(progetto("CAP"), I, informazioni, "edCAP", "CAP");
    CheckRequired(dg("Descrizione"), I, informazioni, "memoDescrizione", "Descrizione");

    const int soggetti = Nodo(203);
    CheckRequired(progetto("Committente"), I, soggetti, "CommittenteMemo", "Committente");
    struct TSoggetto {
        const char *Campo, *Controllo, *Descrizione;
    };
    // One row per field of the two contact persons: the column, the control and the text. A
    // further field needs just a row here. The column name must match the table exactly, because a
    // wrong one is read as Null and raises no error.
    static const TSoggetto kSoggetti[] = {
        {"CognomeAmministratore", "AmministratoreCognomeEdit", "Cognome amministratore"},
        {"NomeAmministratore", "AmministratoreNomeEdit", "Nome amministratore"},
        {"IndirizzoAmministratore", "AmministratoreIndirizzoEdit", "Indirizzo amministratore"},
        {"CivicoAmministratore", "AmministratoreCivicoEdit", "Civico amministratore"},
        {"ComuneAmministratore", "AmministratoreComuneEdit", "Comune amministratore"},
        {"ProvinciaAmministratore", "AmministratoreProvEdit", "Provincia amministratore"},
        {"CAPAmministratore", "AmministratoreCAPEdit", "CAP amministratore"},
        {"CognomeResponsabileImpianti", "ResponsabileCognomeEdit", "Cognome responsabile impianti"},
        {"NomeResponsabileImpianti", "ResponsabileNomeEdit", "Nome responsabile impianti"},
        {"IndirizzoResponsabileImpianti", "ResponsabileIndirizzoEdit", "Indirizzo responsabile impianti"},
        {"CivicoResponsabileImpianti", "ResponsabileCivicoEdit", "Civico responsabile impianti"},
        {"ComuneResponsabileImpianti", "ResponsabileComuneEdit", "Comune responsabile impianti"},
        {"ProvinciaResponsabileImpianti", "ResponsabileProvEdit", "Provincia responsabile impianti"},
        {"CAPResponsabileImpianti", "ResponsabileCAPEdit", "CAP responsabile impianti"},
    };
    for (const TSoggetto &s : kSoggetti) CheckRequired(dg(s.Campo), I, soggetti, s.Controllo, s.Descrizione);

    const int metodo = Nodo(205);
    CheckRequired(dg("SistemaDistribuzione"), I, metodo, "cbSistemaDistribuzione", "Sistema di distribuzione");
    // These two groups have no single field to require, so the finding is added when all flags of
    // the group are off, and it names the group box instead of one control.
    if (!dg_.ClimatizzazioneInvernale && !dg_.ACS && !dg_.AltriUsi)
        AddCheck(E, metodo, "gbServiziCoperti", "Selezionare almeno un servizio");
    if (!dg_.Previsionale && !dg_.Consuntivo)
        AddCheck(E, metodo, "gbTipoContabilizzazione", "Selezionare un tipo di contabilizzazione");

    const int sistema = Nodo(204);
    // How heat is metered matters just for the final accounting. The generation side needs a
    // chosen value, and the user side needs at least one of two flags; the hot water block below
    // follows the same pattern with its own fields.
    if (dg_.Consuntivo && dg_.ClimatizzazioneInvernale) {
        CheckRequired(dg("ContabilizzazioneInvernale"), E, sistema, "cbContabilizzazioneInvernale",
                      "Contabilizzazione climatizzazione invernale lato generazione");
        if (!dg.Flag("Contatori") && !dg.Flag("Ripartitori"))
            AddCheck(E, sistema, "gbUtenzaInvernale", "Contabilizzazione climatizzazione invernale lato utenza");
    }
    if (dg_.Consuntivo && dg_.ACS) {
        CheckRequired(dg("ContabilizzazioneACS"), E, sistema, "cbContabilizzazioneACS",
                      "Contabilizzazione ACS lato generazione");
        if (!dg.Flag("ContatoriCalore") && !dg.Flag("ContatoriVolumetrici"))
            AddCheck(E, sistema, "gbUtenzaACS", "Contabilizzazione climatizzazione ACS lato utenza");
    }
}

// An empty table skips the loop and gives no findings. The row's own ID goes into the finding,
// unlike the page-wide checks that look up a node with Nodo, because an element's row and its tree
// node share the ID.
void TControlliContabilizzazione::CheckRadiators()
{
    ShowProgress("Verifica dati radiatori");
    auto q = db::NewSQLQuery(document_->Connection, "SELECT * FROM Contabilizzazione_CorpiScaldanti ORDER BY ID");
    for (OpenCheckDataSet(*q); !q->Eof(); q->Next()) {
        const TCampi c {*q};
        const int id = c.Int("ID");
        CheckRequired(c("Altezza"), Essenziali, id, "edAltezza", "Altezza radiatore");
        CheckRequired(c("Profondita"), Essenziali, id, "edProfondita", "Profondità radiatore");
        CheckRequired(c("Larghezza"), Essenziali, id, "edLarghezza", "Larghezza radiatore");
        CheckRequired(c("n"), Essenziali, id, "edn", "Esponente radiatore");
        CheckRequired(c("P50"), Essenziali, id, "edP50", "DT50 radiatore");
    }
}

void TControlliContabilizzazione::CheckValves()
{
    ShowProgress("Verifica dati valvole");
    auto q = db::NewSQLQuery(document_->Connection, "SELECT * FROM Contabilizzazione_Valvole ORDER BY ID");
    for (OpenCheckDataSet(*q); !q->Eof(); q->Next()) {
        const TCampi c {*q};
        const int id = c.Int("ID");
        // A valve without a kind is passed over. Without this line Null would be read as 0 and the
        // valve would be asked for the positions that belong to kind 0.
        if (c("Tipologia").IsNullOrEmpty()) continue;
        switch (c.Int("Tipologia")) {
        // This kind keeps its kv values in a table of their own, one row per position, so the
        // check asks whether a row exists; the values in the rows are not looked at. Kind 1 has a
        // single kv in the valve record itself.
        case 0:
            if (!db::SQLHasRecords("SELECT * FROM Contabilizzazione_PosizioniValvole WHERE ID_Valvola = ?",
                                   document_->Connection, id))
                AddCheck(Essenziali, id, "GridPosizioni", "Inserire almeno un kv per la valvola");
            break;
        case 1: CheckRequired(c("kv"), Essenziali, id, "edkv", "kv detentore"); break;
        default: break;
        }
    }
}

// Each service the generator covers needs one figure, and knoti decides which: the coefficient
// when set, otherwise the quantity. With Climatizzazione set and knoti at 0, Qgncli is required
// and kcli is ignored; a service that is off asks for nothing.
void TControlliContabilizzazione::CheckGenerators()
{
    ShowProgress("Verifica dati generatori");
    auto q = db::NewSQLQuery(document_->Connection, "SELECT * FROM Contabilizzazione_GeneratoriTermici ORDER BY ID");
    TVerificaDatiTable &E = Essenziali;
    for (OpenCheckDataSet(*q); !q->Eof(); q->Next()) {
        const TCampi c {*q};
        const int id = c.Int("ID");
        const bool cli = c.Flag("Climatizzazione"), acs = c.Flag("ACS"), au = c.Flag("AltriUsi"),
                   noti = c.Flag("knoti");
        if (!cli && !acs && !au) AddCheck(E, id, "gbServiziCoperti", "Selezionare almeno un servizio");
        if (cli) {
            if (noti)
                CheckRequired(c("kcli"), E, id, "edkcli", "kcli");
            else
                CheckRequired(c("Qgncli"), E, id, "edClimatizzazioneInvernale", "Q'gn,cli");
        }
        if (acs) {
            if (noti)
                CheckRequired(c("kacs"), E, id, "edkacs", "kacs");
            else
                CheckRequired(c("Qgnacs"), E, id, "edACS", "Q'gn,acs");
        }
        if (au) {
            if (noti)
                CheckRequired(c("kau"), E, id, "edkau", "kau");
            else
                CheckRequired(c("Qgnau"), E, id, "edAltriUsi", "Q'gn,au");
        }
        // The kind of accounting per generator counts just with this setting.
        // CheckGeneratorReadings applies the same condition when it picks the pair of readings, so
        // the two must change together.
        if (dg_.ContabilizzazioneInvernale == 2) {
            CheckRequired(c("TipologiaContabilizzazione"), E, id, "cbTipoContabilizzazione",
                          "Tipologia di contabilizzazione");
            if (!c("TipologiaContabilizzazione").IsNullOrEmpty()) {
                const int k = c.Int("TipologiaContabilizzazione");
                // Kinds 2 and 3 share the column Eta and its control; just the name shown to the
                // user differs. Other kinds need no such figure.
                if (k == 2) CheckRequired(c("Eta"), E, id, "edRendimento", "Rendimento");
                if (k == 3) CheckRequired(c("Eta"), E, id, "edRendimento", "COP");
            }
        }
    }
}

// All carriers are reported on one node, so the control name gets the row's number, counted from
// 0: a missing kcli in the third row is reported on "edkcli|2".
void TControlliContabilizzazione::CheckCarriers()
{
    ShowProgress("Verifica dati vettori energetici");
    const int nodo = Nodo(212);
    // The record with ID -1 is left out in the query and not inside the loop, so it is neither
    // checked nor counted, and number 0 goes to the first of the other records. The order by ID is
    // what gives each row its number, so a grid using it must list the rows the same way.
    auto q = db::NewSQLQuery(document_->Connection,
                             "SELECT * FROM Contabilizzazione_Combustibili WHERE ID <> -1 ORDER BY ID");
    TVerificaDatiTable &E = Essenziali;
    int n = 0;
    for (OpenCheckDataSet(*q); !q->Eof(); q->Next(), ++n) {
        const TCampi c {*q};
        const std::string riga = "|" + std::to_string(n);
        const bool cli = c.Flag("Riscaldamento"), acs = c.Flag("ACS"), au = c.Flag("AltriUsi"),
                   noti = c.Flag("knoti");
        if (!cli && !acs && !au) AddCheck(E, nodo, "gbServizi" + riga, "Selezionare almeno un servizio");
        if (dg_.Previsionale) CheckRequired(c("C1ve"), E, nodo, "edCostoPrevisionale" + riga, "Costo previsionale unitario");
        // The quantities of a carrier go through CheckNonZero, so a stored 0 is reported like an
        // empty field; the coefficients go through CheckRequired.
        if (cli) {
            if (noti)
                CheckRequired(c("kcli"), E, nodo, "edkcli" + riga, "kcli");
            else
                CheckNonZero(c("Q1vecli"), E, nodo, "edConsumoInvernale" + riga, "Q've,cli");
        }
        if (acs) {
            if (noti)
                CheckRequired(c("kacs"), E, nodo, "edkacs" + riga, "kacs");
            else
                CheckNonZero(c("Q1veacs"), E, nodo, "edConsumoACS" + riga, "Q've,acs");
        }
        if (au) {
            if (noti)
                CheckRequired(c("kau"), E, nodo, "edkau" + riga, "kau");
            else
                CheckNonZero(c("Q1veau"), E, nodo, "edConsumoAltriUsi" + riga, "Q've,au");
        }
    }
}

void TControlliContabilizzazione::CheckCommonRooms()
{
    ShowProgress("Verifica dati locali ad uso collettivo");
    // The return comes after ShowProgress, so the step is announced even when the settings leave
    // nothing to check. The other checks that can be switched off keep the same order.
    if (!dg_.LocaliUsoCollettivo) return;
    auto q = db::NewSQLQuery(document_->Connection, "SELECT * FROM Contabilizzazione_Locali ORDER BY ID");
    TVerificaDatiTable &E = Essenziali;
    for (OpenCheckDataSet(*q); !q->Eof(); q->Next()) {
        const TCampi c {*q};
        const int id = c.Int("ID");
        const bool cli = c.Flag("Servizi_Invernale"), acs = c.Flag("Servizi_ACS"), noti = c.Flag("knoti");
        // A combined meter makes the separate choice for heating irrelevant, but just if both the
        // document and the room include hot water. With ACS off in the document, the room's
        // combined flag does not exempt it from the check below, and a ContatoreRiscaldamento of 2
        // is still reported when the accounting has no allocators.
        const bool combinato = dg_.ACS && acs && c.Flag("ContatoreCombinato");
        // Allocators on a room while the accounting keeps none.
        if (dg_.ClimatizzazioneInvernale && cli && !combinato && dg_.Consuntivo && !dg_.Ripartitori &&
            c.Int("ContatoreRiscaldamento") == 2)
            AddCheck(E, id, "rgRiscaldamento", "Scelta non valida");
        if (!cli && !acs) AddCheck(E, id, "gbServizi", "Selezionare almeno un servizio");
        // The room's own service flags decide here, not those of the document, because a room may
        // use fewer services than the building.
        if (cli) {
            if (noti)
                CheckRequired(c("kcli"), E, id, "edkcli", "kcli");
            else
                CheckRequired(c("Q1uccli"), E, id, "edConsumoClimatizzazione", "Q'uc,cli");
        }
        if (acs) {
            if (noti)
                CheckRequired(c("kacs"), E, id, "edkacs", "kacs");
            else
                CheckRequired(c("Q1ucacs"), E, id, "edConsumoACS", "Q'uc,acs");
        }
    }
}

// Needs dg_ for the services: a unit is asked for heating and hot water figures according to the
// document's settings, while knoti in its own record chooses between coefficient and quantity.
void TControlliContabilizzazione::CheckSubUnits()
{
    ShowProgress("Verifica dati subalterni");
    auto q = db::NewSQLQuery(document_->Connection, "SELECT * FROM Contabilizzazione_Subalterni ORDER BY ID");
    TVerificaDatiTable &E = Essenziali, &I = Importanti;
    for (OpenCheckDataSet(*q); !q->Eof(); q->Next()) {
        const TCampi c {*q};
        const int id = c.Int("ID");
        const bool noti = c.Flag("knoti");
        // The loss of the riser and the installed power are required just when the unit's own flag
        // says they apply. A power not entered by hand is not demanded.
        if (c.Flag("Montante")) CheckRequired(c("PerditaMontante"), E, id, "edPerditaMontante", "Perdita montante a vista");
        if (c.Flag("InserimentoManuale"))
            CheckRequired(c("PotenzaRiscaldamento"), E, id, "edPotenzaRiscaldamento",
                          "Potenza installata per il riscaldamento");
        if (dg_.ClimatizzazioneInvernale) {
            if (noti)
                CheckRequired(c("kcli"), E, id, "edkcli", "kcli");
            else
                CheckRequired(c("Quicli"), E, id, "edQuicli", "Qui,cli");
        }
        if (dg_.ACS) {
            if (noti)
                CheckRequired(c("kacs"), E, id, "edkacs", "kacs");
            else
                CheckRequired(c("Quiacs"), E, id, "edQuiACS", "Qui,acs");
        }
        // The property shares matter once common rooms are accounted for, so a document without
        // such rooms is not asked for them.
        if (dg_.LocaliUsoCollettivo) CheckRequired(c("Millesimi"), E, id, "edMillesimi", "Millesimi di proprietà");
        struct TDato {
            const char *Campo, *Controllo, *Descrizione;
        };
        // These fields are wanted for each unit whatever the settings, and a gap goes to the
        // milder table. As in the table of contact persons, a wrong column name would be read as
        // Null without an error.
        static const TDato kSempre[] = {
            {"Scala", "edScala", "Scala"},
            {"Piano", "edPiano", "Piano"},
            {"IdentificativoCatastale", "edIdentificativoCatastale", "Identificativo catastale"},
            {"DataSopralluogo", "DateSopralluogo", "Data del sopralluogo"},
            {"CognomeProprietario", "edCognomeProprietario", "Cognome proprietario"},
            {"NomeProprietario", "edNomeProprietario", "Nome proprietario"},
            {"IndirizzoProprietario", "edIndirizzo", "Indirizzo proprietario"},
            {"CivicoProprietario", "edCivico", "Civico proprietario"},
            {"ComuneProprietario", "edComune", "Comune proprietario"},
        };
        for (const TDato &d : kSempre) CheckRequired(c(d.Campo), I, id, d.Controllo, d.Descrizione);
        // The occupant is asked for only when not the owner.
        if (!c.Flag("Proprietario")) {
            CheckRequired(c("CognomeOccupante"), I, id, "edCognomeOccupante", "Cognome occupante");
            CheckRequired(c("NomeOccupante"), I, id, "edNomeOccupante", "Nome occupante");
        }
    }
}

void TControlliContabilizzazione::CheckSubUnitRadiators()
{
    ShowProgress("Verifica dati radiatori subalterni");
    if (!dg_.ImpiantoRadiatori) return;
    auto q = db::NewSQLQuery(document_->Connection, "SELECT * FROM Contabilizzazione_RadiatoriSubalterno ORDER BY ID");
    TVerificaDatiTable &E = Essenziali, &I = Importanti;
    for (OpenCheckDataSet(*q); !q->Eof(); q->Next()) {
        const TCampi c {*q};
        const int id = c.Int("ID");
        // The unit's installed power is the sum of its radiators': one of no
        // power takes its share of the involuntary heat away from the unit.
        if (controllo_dati::NumeroCampo(c("PotenzaTotale")) <= 0)
            AddCheck(E, id, "edPotenzaTotale",
                     "Radiatore \"" + document_->GetContTreeNodeName(id) + "\": potenza totale nulla");
        // The power check above holds for each radiator; the data from here on serve
        // thermoregulation, so without it the loop goes on to the next radiator.
        if (!dg_.Termoregolazione) continue;
        CheckRequired(c("Metodo"), E, id, "cbMetodoCalcolo", "Metodo di calcolo");
        CheckRequired(c("IDRadiatore"), E, id, "edRadiatore", "Radiatore");
        // Method 0 is a real choice, so an empty method must be stopped here. It has been reported
        // already, and reading it as 0 would add demands for C and the number of elements.
        if (!c("Metodo").IsNullOrEmpty()) {
            // The three methods share the column NumeroElementi but each has a control of its own,
            // ending in A, B or C, so the finding must name the one of the chosen method. Method 0
            // also needs C, and method 2 the power of the radiator.
            switch (c.Int("Metodo")) {
            case 0:
                CheckRequired(c("C"), E, id, "edC", "C");
                CheckRequired(c("NumeroElementi"), E, id, "edNumeroElementiA", "Numero elementi");
                break;
            case 1: CheckRequired(c("NumeroElementi"), E, id, "edNumeroElementiB", "Numero elementi"); break;
            case 2:
                CheckRequired(c("NumeroElementi"), E, id, "edNumeroElementiC", "Numero elementi");
                CheckRequired(c("PotenzaRadiatore"), E, id, "edPotenzaRadiatore", "Potenza radiatore");
                break;
            default: break;
            }
        }
        CheckRequired(c("PotenzaTuboIngresso"), I, id, "edPotenzaTuboIngresso", "Potenza tubo ingresso");
        CheckRequired(c("PotenzaTuboUscita"), I, id, "edPotenzaTuboUscita", "Potenza tubo uscita");
        CheckRequired(c("IDValvola"), E, id, "edValvola", "Valvola");
        CheckRequired(c("LunghezzaTuboValvola"), I, id, "edLunghezzaTuboValvola", "Lunghezza tubo valvola");
        CheckRequired(c("IDDetentore"), I, id, "edDetentore", "Detentore");
        CheckRequired(c("LunghezzaTuboDetentore"), I, id, "edLunghezzaTuboDetentore", "Lunghezza tubo detentore");
        // The increase counts valve positions upwards: a document from
        // outside the program may hold a negative one, which no run uses.
        if (c.Int("Maggiorazione") < 0) AddCheck(E, id, "Maggiorazione", "Maggiorazione: valore non valido");
    }
}

// Runs for scopes 0 and 2, and even then needs both thermoregulation and a radiator system in the
// settings.
void TControlliContabilizzazione::CheckThermoregulation()
{
    ShowProgress("Verifica dati termoregolazione");
    if (!dg_.Termoregolazione || !dg_.ImpiantoRadiatori) return;
    const int nodo = Nodo(220);
    auto q = db::NewSQLQuery(document_->Connection, "SELECT * FROM Contabilizzazione_Termoregolazione ORDER BY ID");
    TVerificaDatiTable &E = Essenziali;
    for (OpenCheckDataSet(*q); !q->Eof(); q->Next()) {
        const TCampi c {*q};
        CheckNonZero(c("SaltoProgetto"), E, nodo, "edSaltoProgetto", "Salto termico di progetto aria/acqua");
        CheckNonZero(c("SaltoNuovaInstallazione"), E, nodo, "edSaltoNuovaInstallazione",
                     "Salto termico mandata/ritorno nuova installazione");
        CheckNonZero(c("SaltoImpianto"), E, nodo, "edSaltoImpianto", "Salto termico mandata/ritorno impianto originale");
        CheckNonZero(c("PrevalenzaRadiatori"), E, nodo, "edPrevalenzaRadiatori",
                     "Prevalenza minima garantita ai radiatori");
        CheckNonZero(c("PerditaCaricoTubazioni"), E, nodo, "edPerditaCaricoTubazioni",
                     "Perdita di carico tubazioni impianto originale");
        CheckNonZero(c("MassimaPerditaCarico"), E, nodo, "edMassimaPerditaCarico",
                     "Massima perdita di carico sulla valvola");
        // The two kv values belong to optional parts of the system, so each is required just when
        // its flag is set. The figures above are needed in any case, and 0 counts as not entered.
        if (c.Flag("Generatore")) CheckRequired(c("kvGeneratore"), E, nodo, "edkvGeneratore", "kv generatore");
        if (c.Flag("Contatore")) CheckRequired(c("kvContatore"), E, nodo, "edkvContatore", "kv contatore di calore");
    }
}

// Checks one record, the one with the lowest ID, so there is no loop. Noti plays the part here
// that knoti plays in the elements: it chooses between the coefficient and the building's demand
// for each service that is on.
void TControlliContabilizzazione::CheckGeneralAccounting()
{
    ShowProgress("Verifica contabilizzazione generale");
    const int nodo = Nodo(223);
    // A missing record reads as empty: its required data are listed.
    auto q = db::NewSQLQuery(document_->Connection, "SELECT * FROM Contabilizzazione_ContGenerale ORDER BY ID");
    OpenCheckDataSet(*q);
    const TCampi c {*q};
    TVerificaDatiTable &E = Essenziali;
    const bool noti = c.Flag("Noti");
    if (dg_.ClimatizzazioneInvernale) {
        if (noti)
            CheckRequired(c("kcli"), E, nodo, "edCoefficienteClimatizzazione",
                          "Coefficiente climatizzazione invernale k,cli");
        else
            CheckRequired(c("Qhcli"), E, nodo, "edFabbisognoClimatizzazione",
                          "Fabbisogno climatizzazione invernale condominio Qh,cli");
    }
    if (dg_.ACS) {
        if (noti)
            CheckRequired(c("kacs"), E, nodo, "edCoefficienteACS", "Coefficiente ACS k,acs");
        else
            CheckRequired(c("Qhacs"), E, nodo, "edFabbisognoACS", "Fabbisogno ACS condominio Qh,acs");
        // The water temperatures and the specific heat are required with known coefficients too,
        // so they stand outside the choice made by Noti.
        CheckNonZero(c("Tetaf"), E, nodo, "edTempAcquaFredda", "Temperatura acqua fredda");
        CheckNonZero(c("Tetac"), E, nodo, "edTempAcquaCalda", "Temperatura acqua calda");
        CheckNonZero(c("Cp"), E, nodo, "edCaloreSpecificoAcqua", "Calore specifico acqua");
    }
    if (dg_.AltriUsi) {
        if (noti)
            CheckRequired(c("kau"), E, nodo, "edCoefficienteAltriUsi", "Coefficiente altri usi k,au");
        else
            CheckRequired(c("Qhau"), E, nodo, "edFabbisognoAltriUsi", "Fabbisogno altri usi condominio Qh,au");
    }
    if (dg_.Consuntivo && dg_.Ripartitori) {
        CheckRequired(c("TipoCalcolo"), E, nodo, "cbTipoCalcolo", "Tipo calcolo");
        // As with the radiators' method, 0 is a valid choice. An empty field is reported once by
        // the line above and must not be taken for type 0, which would also demand Pcli.
        if (!c("TipoCalcolo").IsNullOrEmpty()) {
            const int tipo = c.Int("TipoCalcolo");
            // Type 0 needs the losses of the system; type 1 needs the yearly demand and the loss
            // factor instead. A further type would pass with no figures required until it gets a
            // branch here.
            if (tipo == 0) CheckRequired(c("Pcli"), E, nodo, "edPerditeImpianto", "Perdite impianto Pcli");
            if (tipo == 1) {
                CheckRequired(c("Qhidcli"), E, nodo, "edFabbisognoAnnuo",
                              "Fabbisogno annuo energia utile involucro Qh,id,cli");
                CheckRequired(c("Fdcli"), E, nodo, "edFattorePerdita", "Fattore di perdita distribuzione");
            }
        }
    }
}

// Shared by the forecast and the seasons. It wants a start and an end date for winter heating and
// for hot water, each if the service is on, and compares the two dates just when Ordine is true.
void TControlliContabilizzazione::CheckPeriodi(db::TDataSet &Record, int ID, bool Ordine)
{
    const TCampi c {Record};
    struct TPeriodo {
        bool Servizio;
        const char *Inizio, *Fine, *DescrizioneInizio, *DescrizioneFine, *Precedente;
    };
    // Built anew at each call, unlike the static tables above, because it holds flags from dg_; a
    // static one would keep the settings of the first run.
    const TPeriodo periodi[] = {
        {dg_.ClimatizzazioneInvernale, "InizioPeriodoClimatizzazione", "FinePeriodoClimatizzazione",
         "Data inizio climatizzazione invernale", "Data fine climatizzazione invernale",
         "Data fine periodo climatizzazione precedente a quella d'inizio"},
        {dg_.ACS, "InizioPeriodoACS", "FinePeriodoACS", "Data inizio ACS", "Data fine ACS",
         "Data fine periodo ACS precedente a quella d'inizio"},
    };
    for (const TPeriodo &p : periodi) {
        if (!p.Servizio) continue;
        const Variant inizio = c(p.Inizio), fine = c(p.Fine);
        // The column name also serves as the control name for the dates, so renaming either means
        // splitting the two uses.
        CheckRequired(inizio, Importanti, ID, p.Inizio, p.DescrizioneInizio);
        CheckRequired(fine, Importanti, ID, p.Fine, p.DescrizioneFine);
        double di = 0, df = 0;
        // The dates are compared just when both can be read, so an empty date is not reported a
        // second time as being out of order. Equal dates pass: a period from day 100 to day 100 is
        // accepted, one from day 100 to day 99 is not.
        if (Ordine && controllo_dati::DataCampo(inizio, di) && controllo_dati::DataCampo(fine, df) && df < di)
            AddCheck(Importanti, ID, p.Fine, p.Precedente);
    }
}

void TControlliContabilizzazione::CheckForecastAccounting()
{
    ShowProgress("Verifica contabilizzazione previsionale");
    if (!dg_.Previsionale) return;
    const int nodo = Nodo(224);
    auto q = db::NewSQLQuery(document_->Connection, "SELECT * FROM Contabilizzazione_ContPrevisionale ORDER BY ID");
    // With no record all fields read as Null, so the dates and both costs are treated as not
    // entered.
    OpenCheckDataSet(*q);
    CheckPeriodi(*q, nodo, true);
    const TCampi c {*q};
    CheckRequired(c("S1cm"), Essenziali, nodo, "edConduzione", "Conduzione e manutenzione S'cm");
    CheckRequired(c("S1cr"), Essenziali, nodo, "edContabilizzazione", "Contabilizzazione S'cr");
}

void TControlliContabilizzazione::CheckFinalAccounting()
{
    ShowProgress("Verifica contabilizzazione consuntivo");
    if (!dg_.Consuntivo) return;
    // The inner join leaves out seasons that have no tree node and gives the order of the tree.
    // The ID settles equal positions, so the findings come in the same order on each run.
    auto q = db::NewSQLQuery(document_->Connection,
                             "SELECT Contabilizzazione_ContStagioni.* FROM Contabilizzazione_ContStagioni "
                             "INNER JOIN Contabilizzazione_Tree ON Contabilizzazione_Tree.ID = "
                             "Contabilizzazione_ContStagioni.ID ORDER BY Contabilizzazione_Tree.Posizione, "
                             "Contabilizzazione_ContStagioni.ID");
    // This query stays open on the current season while the methods called below open their own,
    // so they take the season's ID as an argument and must not move this dataset. All findings of
    // a season carry that ID.
    for (OpenCheckDataSet(*q); !q->Eof(); q->Next()) {
        const TCampi c {*q};
        const int stagione = c.Int("ID");
        CheckPeriodi(*q, stagione, false);
        CheckRequired(c("S1cm"), Essenziali, stagione, "edConduzione", "Conduzione e manutenzione S'cm");
        CheckRequired(c("S1cr"), Essenziali, stagione, "edContabilizzazione", "Contabilizzazione S'cr");
        CheckGeneratorReadings(stagione, dg_.ContabilizzazioneInvernale);
        CheckCarrierReadings(stagione);
        CheckSubUnitReadings(stagione);
        if (dg_.LocaliUsoCollettivo) CheckCommonRoomReadings(stagione);
    }
}

// The outer join keeps readings whose generator record is gone: their kind is Null, read as 0, and
// they still count as a row, so the numbers of the rows after them do not shift.
void TControlliContabilizzazione::CheckGeneratorReadings(int Stagione, int ContabilizzazioneInvernale)
{
    auto q = db::NewSQLQuery(document_->Connection,
                             "SELECT s.*, g.TipologiaContabilizzazione FROM Contabilizzazione_ContStagioni_Generatori s "
                             "LEFT JOIN Contabilizzazione_GeneratoriTermici g ON g.ID = s.IDGeneratore "
                             "WHERE s.IDStagione = ? ORDER BY s.ID",
                             Stagione);
    int n = 0;
    for (OpenCheckDataSet(*q); !q->Eof(); q->Next(), ++n) {
        const TCampi c {*q};
        const std::string controllo = "grdGeneratori|" + std::to_string(n);
        const int k = c.Int("TipologiaContabilizzazione");
        const std::string nome = document_->GetContTreeNodeName(c("IDGeneratore"));
        // Unless the setting is 2, the heat meter is checked whatever the generator's kind. With 2
        // the kind decides: 1 heat meter, 2 fuel meter, 3 energy meter. A generator without a kind
        // is then passed over here, as CheckGenerators asks for the kind.
        if (ContabilizzazioneInvernale != 2 || k == 1)
            CheckReadingPair(c("L1ContatoreCalore"), c("L2ContatoreCalore"), Stagione, controllo,
                             "Letture contatore di calore generatore", nome);
        else if (k == 2)
            CheckReadingPair(c("L1ContatoreCombustibile"), c("L2ContatoreCombustibile"), Stagione, controllo,
                             "Letture contatore di combustibile generatore", nome);
        else if (k == 3)
            CheckReadingPair(c("L1ContatoreEnergia"), c("L2ContatoreEnergia"), Stagione, controllo,
                             "Letture contatore di energia generatore", nome);
    }
}

// Each carrier row can give two findings on the same grid row: one for its readings and one for
// its price.
void TControlliContabilizzazione::CheckCarrierReadings(int Stagione)
{
    auto q = db::NewSQLQuery(document_->Connection,
                             "SELECT s.*, v.Nome FROM Contabilizzazione_ContStagioni_Vettori s "
                             "LEFT JOIN Contabilizzazione_Combustibili v ON v.ID = s.IDCombustibile "
                             "WHERE s.IDStagione = ? ORDER BY s.ID",
                             Stagione);
    int n = 0;
    for (OpenCheckDataSet(*q); !q->Eof(); q->Next(), ++n) {
        const TCampi c {*q};
        const std::string controllo = "grdVettori|" + std::to_string(n);
        CheckReadingPair(c("L1"), c("L2"), Stagione, controllo, "Letture vettore energetico", c("Nome").AsString());
        // With manual entry the unit cost is what the user types; otherwise the total expense is
        // needed. Just the one that applies is checked, and 0 counts as not entered.
        if (c.Flag("InserimentoManuale"))
            CheckNonZero(c("Costo"), Essenziali, Stagione, controllo, "Costo unitario vettore energetico");
        else
            CheckNonZero(c("Spesa"), Essenziali, Stagione, controllo, "Spesa totale vettore energetico");
    }
}

// Units sharing a building must stay together even if two buildings have the same position, hence
// ParentID right after the building's position in the sort. The reading's ID comes last to settle
// what is still equal. The row number built from this order ends up in the control name, so
// changing the sort moves findings to other rows.
void TControlliContabilizzazione::CheckSubUnitReadings(int Stagione)
{
    // In the order of the season page's grid: by building, then by unit.
    auto q = db::NewSQLQuery(
        document_->Connection,
        "SELECT s.IDSubalterno, s.L1Combinato, s.L2Combinato, s.L1Invernale, s.L2Invernale, s.L1Contatore, "
        "s.L2Contatore, u.ContatoreCombinato, u.ContatoreRiscaldamento, u.ContatoreACS "
        "FROM Contabilizzazione_ContStagioni_Subalterni s INNER JOIN Contabilizzazione_Subalterni u "
        "ON s.IDSubalterno = u.ID LEFT JOIN Contabilizzazione_Tree t ON t.ID = u.ParentID "
        "LEFT JOIN Contabilizzazione_Tree n ON n.ID = s.IDSubalterno "
        "WHERE s.IDStagione = ? ORDER BY t.Posizione, u.ParentID, n.Posizione, s.ID",
        Stagione);
    int n = 0;
    for (OpenCheckDataSet(*q); !q->Eof(); q->Next(), ++n) {
        const TCampi c {*q};
        const std::string controllo = "grdSubalterni|" + std::to_string(n);
        const std::string nome = document_->GetContTreeNodeName(c("IDSubalterno"));
        // A combined meter covers heating and hot water with one pair of readings. The row ends
        // here, since the separate fields below are not in use and would be reported as missing.
        if (c.Flag("ContatoreCombinato")) {
            CheckReadingPair(c("L1Combinato"), c("L2Combinato"), Stagione, controllo,
                             "Letture contatore di calore combinato subalterno", nome);
            continue;
        }
        // Value 1 means one pair of readings in this row; value 2 means allocators, whose readings
        // are kept per radiator in another table. With other values heating has no readings to
        // check.
        const int riscaldamento = c.Int("ContatoreRiscaldamento");
        if (riscaldamento == 1)
            CheckReadingPair(c("L1Invernale"), c("L2Invernale"), Stagione, controllo,
                             "Letture contatore di calore climatizzazione invernale subalterno", nome);
        else if (riscaldamento == 2)
            CheckAllocatorReadings(Stagione, c.Int("IDSubalterno"), controllo, nome);
        // Hot water is tested apart from heating and not as another branch, so one unit can be
        // reported for both.
        if (c.Int("ContatoreACS") == 1)
            CheckReadingPair(c("L1Contatore"), c("L2Contatore"), Stagione, controllo,
                             "Letture contatore di calore volumetrico subalterno", nome);
    }
}

// Checks the allocators of one unit in one season, a pair per radiator. All findings name the grid
// row of the unit passed in by the caller, so the text has to tell the radiators apart.
void TControlliContabilizzazione::CheckAllocatorReadings(int Stagione, int Subalterno, const std::string &Controllo,
                                                         const std::string &Nome)
{
    // The join with the radiators ties a reading to its unit through ParentID. The two values of
    // the array fill the question marks in order, season first and then unit.
    auto q = db::NewSQLQuery(document_->Connection,
                             "SELECT l.L1, l.L2, t.Nome FROM Contabilizzazione_ContStagioni_Locali l "
                             "INNER JOIN Contabilizzazione_RadiatoriSubalterno r ON r.ID = l.IDLocale "
                             "LEFT JOIN Contabilizzazione_Tree t ON t.ID = r.ID "
                             "WHERE l.IDStagione = ? AND r.ParentID = ? ORDER BY l.ID",
                             Variant::Array({Variant(Stagione), Variant(Subalterno)}));
    for (OpenCheckDataSet(*q); !q->Eof(); q->Next()) {
        const TCampi c {*q};
        // Unit and radiator names are joined by a comma: unit "Interno 3" and radiator "Cucina"
        // with readings 40 and 30 give: Letture ripartitori "Interno 3, Cucina": lettura finale
        // minore della lettura iniziale.
        CheckReadingPair(c("L1"), c("L2"), Stagione, Controllo, "Letture ripartitori",
                         Nome + ", " + c("Nome").AsString());
    }
}

// Follows the same steps as the check of the units, with one difference: a common room keeps its
// allocator readings in its own season row, so no second query is needed. The inner join skips
// readings whose room no longer exists, and those rows are not counted either.
void TControlliContabilizzazione::CheckCommonRoomReadings(int Stagione)
{
    auto q = db::NewSQLQuery(document_->Connection,
                             "SELECT s.*, l.ContatoreCombinato, l.ContatoreRiscaldamento, l.ContatoreACS "
                             "FROM Contabilizzazione_ContStagioni_LocaliUsoCollettivo s INNER JOIN "
                             "Contabilizzazione_Locali l ON s.IDLocale = l.ID WHERE s.IDStagione = ? ORDER BY s.ID",
                             Stagione);
    int n = 0;
    for (OpenCheckDataSet(*q); !q->Eof(); q->Next(), ++n) {
        const TCampi c {*q};
        const std::string controllo = "grdLocaliCollettivo|" + std::to_string(n);
        const std::string nome = document_->GetContTreeNodeName(c("IDLocale"));
        // As with the units, the combined pair replaces the separate ones, so the rest of the row
        // is skipped.
        if (c.Flag("ContatoreCombinato")) {
            CheckReadingPair(c("L1Combinato"), c("L2Combinato"), Stagione, controllo,
                             "Letture contatore di calore combinato locale uso collettivo", nome);
            continue;
        }
        const int riscaldamento = c.Int("ContatoreRiscaldamento");
        if (riscaldamento == 1)
            CheckReadingPair(c("L1Invernale"), c("L2Invernale"), Stagione, controllo,
                             "Letture contatore di calore climatizzazione invernale locale uso collettivo", nome);
        else if (riscaldamento == 2)
            CheckReadingPair(c("L1Ripartitore"), c("L2Ripartitore"), Stagione, controllo,
                             "Letture ripartitori locale uso collettivo", nome);
        if (c.Int("ContatoreACS") == 1)
            CheckReadingPair(c("L1Contatore"), c("L2Contatore"), Stagione, controllo,
                             "Letture contatore volumetrico locale uso collettivo", nome);
    }
}

} // namespace kelvo::accounting
