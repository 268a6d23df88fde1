#include "accounting/ContabilizzazioneFinestra.h"

#include "document/dmDocument.h"
#include "framework/KelvoUtils.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"
#include "lib/util/StrUtils.h"

#include <algorithm>

namespace kelvo::accounting {

using namespace nodi;

namespace {

bool Flag(db::TDataSet &ds, const char *field)
{
    db::TField *f = ds.FindField(field);
    return f && !f->IsNull() && f->AsBoolean();
}

bool In(int v, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), v) != list.end(); }

bool Progetto(const TOpzioniContabilizzazione &o) { return o.Termoregolazione && o.ImpiantoRadiatori; }

double Num(db::TDataSet &ds, const char *field) { return db::VarToFloatZero(ds.FieldByName(field).Value()); }

bool Bool(db::TDataSet &ds, const char *field)
{
    const Variant v = ds.FieldByName(field).Value();
    return !v.IsNullOrEmpty() && v.AsBoolean();
}

} // namespace

TOpzioniContabilizzazione LeggiOpzioni(db::TDataSet &DatiGenerali)
{
    TOpzioniContabilizzazione o;
    if (!DatiGenerali.Active() || DatiGenerali.IsEmpty()) return o;
    o.ClimatizzazioneInvernale = Flag(DatiGenerali, "ClimatizzazioneInvernale");
    o.ACS = Flag(DatiGenerali, "ACS");
    o.AltriUsi = Flag(DatiGenerali, "AltriUsi");
    o.Termoregolazione = Flag(DatiGenerali, "Termoregolazione");
    o.ImpiantoRadiatori = Flag(DatiGenerali, "ImpiantoRadiatori");
    o.Ripartitori = Flag(DatiGenerali, "Ripartitori");
    o.Previsionale = Flag(DatiGenerali, "Previsionale");
    o.Consuntivo = Flag(DatiGenerali, "Consuntivo");
    o.LocaliUsoCollettivo = Flag(DatiGenerali, "LocaliUsoCollettivo");
    return o;
}

bool NodoVisibile(int Tipo, const TOpzioniContabilizzazione &O)
{
    switch (Tipo) {
    case Sistema: return O.Consuntivo;
    case DatiImpianto:
    case RadiatoreSubalterno: return Progetto(O) || O.Ripartitori;
    case Radiatori:
    case Valvole:
    case Termoregolazione: return Progetto(O);
    case Componenti: return O.Ripartitori || Progetto(O);
    case Vettori: return O.Consuntivo || O.Previsionale;
    case Locali: return O.LocaliUsoCollettivo;
    case ContPrevisionale:
    case RipPrevisionale: return O.Previsionale;
    case Stagioni:
    case RipConsuntivo: return O.Consuntivo;
    default: return true;
    }
}

int IconaTipo(int Tipo)
{
    switch (Tipo) {
    case Generatore: return 10;
    case Ripartitore: return 15;
    case Radiatore: return 12;
    case Valvola: return 14;
    case Radice: case DatiGenerali: case DatiImpianto: case CentraleComune: case Condominio: case Termoregolazione:
    case Contabilizzazione: case Ripartizione: return 0;
    case InfGenerali: case Soggetti: case Sistema: case Metodo: case TermoDatiGenerali: case ContGenerale:
    case ContPrevisionale: case Stagione: return 4;
    case Radiatori: case Valvole: case Componenti: case Stagioni: return 2;
    case Generatori: return 9;
    case Vettori: return 13;
    case Locali: case Subalterno: return 6;
    case Locale: case RadiatoreSubalterno: return 8;
    case Edificio: return 5;
    case TermoRisultati: case Millesimi: case RipPrevisionale: case RipConsuntivo: return 11;
    default: return -1;
    }
}

int IconaMostrata(int Icona, bool Espanso)
{
    return Espanso && (Icona == 0 || Icona == 2 || Icona == 6) ? Icona + 1 : Icona;
}

bool TipoElemento(int Tipo) { return PadreProprio(Tipo) != 0; }

int PadreProprio(int Tipo)
{
    switch (Tipo) {
    case Generatore: return Generatori;
    case Ripartitore: return Componenti;
    case Radiatore: return Radiatori;
    case Valvola: return Valvole;
    case Locale: return Locali;
    case Edificio: return Condominio;
    case Subalterno: return Edificio;
    case RadiatoreSubalterno: return Subalterno;
    case Stagione: return Stagioni;
    default: return 0;
    }
}

std::string TabellaElemento(int Tipo)
{
    switch (Tipo) {
    case Generatore: return "Contabilizzazione_GeneratoriTermici";
    case Ripartitore: return "Contabilizzazione_Componenti";
    case Radiatore: return "Contabilizzazione_CorpiScaldanti";
    case Valvola: return "Contabilizzazione_Valvole";
    case Locale: return "Contabilizzazione_Locali";
    case Edificio: return "Contabilizzazione_Edifici";
    case Subalterno: return "Contabilizzazione_Subalterni";
    case RadiatoreSubalterno: return "Contabilizzazione_RadiatoriSubalterno";
    case Stagione: return "Contabilizzazione_ContStagioni";
    default: return "";
    }
}

db::TDataSet *DataSetTipo(document::TDocument &d, int Tipo)
{
    switch (Tipo) {
    case Generatore: return &d.Contabilizzazione_GeneratoriTermici;
    case Ripartitore: return &d.Contabilizzazione_Componenti;
    case Radiatore: return &d.Contabilizzazione_CorpiScaldanti;
    case Valvola: return &d.Contabilizzazione_Valvole;
    case InfGenerali: case Soggetti: return &d.DatiGenerali;
    case Sistema: case Metodo: return &d.Contabilizzazione_DatiGenerali;
    case Vettori: return &d.Contabilizzazione_Combustibili;
    case Locale: return &d.Contabilizzazione_Locali;
    case Edificio: return &d.Contabilizzazione_Edifici;
    case Subalterno: return &d.Contabilizzazione_Subalterni;
    case RadiatoreSubalterno: return &d.Contabilizzazione_RadiatoriSubalterno;
    case TermoDatiGenerali: case TermoRisultati: return &d.Contabilizzazione_Termoregolazione;
    case ContGenerale: return &d.Contabilizzazione_ContGenerale;
    case ContPrevisionale: return &d.Contabilizzazione_ContPrevisionale;
    case Stagione: return &d.Contabilizzazione_ContStagioni;
    default: return nullptr;
    }
}

// --- the menus -------------------------------------------------------------------------------

const std::vector<TVoceMenu> &VociMenu()
{
    using G = TGruppoVoce;
    static const std::vector<TVoceMenu> voci = {
        {"btnNuovaCaldaia", "Inserisci generatore a combustione", G::Nuovo, Generatore, 1, "Aggiungi generatore"},
        {"btnNuovaPompa", "Inserisci pompa di calore", G::Nuovo, Generatore, 2, "Aggiungi pompa di calore"},
        {"btnNuovoCogeneratore", "Inserisci cogeneratore", G::Nuovo, Generatore, 3, "Aggiungi cogeneratore"},
        {"btnNuovoTeleriscaldamento", "Inserisci teleriscaldamento", G::Nuovo, Generatore, 4,
         "Aggiungi teleriscaldamento"},
        {"btnNuovoGeneratoreST", "Inserisci generatore solare termico", G::Nuovo, Generatore, 7,
         "Aggiungi generatore solare termico"},
        {"btnNuovoEdificio", "Inserisci edificio", G::Nuovo, Edificio, -1, "Nuovo edificio"},
        {"btnNuovoSubalterno", "Inserisci subalterno", G::Nuovo, Subalterno, -1, "Nuovo subalterno"},
        {"btnNuovoLocaleUsoCollettivo", "Inserisci locale ad uso collettivo", G::Nuovo, Locale, -1,
         "Nuovo locale ad uso collettivo"},
        {"btnInserisciStagione", "Inserisci stagione", G::Nuovo, Stagione, -1, "Nuova stagione"},
        {"btnNuovoRadiatore", "Crea radiatore", G::Nuovo, Radiatore, -1, "Nuovo radiatore"},
        {"btnNuovaValvola", "Crea valvola", G::Nuovo, Valvola, 0, "Nuova valvola"},
        {"btnNuovoDetentore", "Crea detentore", G::Nuovo, Valvola, 1, "Nuovo detentore"},
        {"btnNuovoComponente", "Crea ripartitore", G::Nuovo, Ripartitore, -1, "Nuovo ripartitore"},
        {"btnInserisciRadiatoreCucina", "Inserisci locale cucina", G::Nuovo, RadiatoreSubalterno, -1, nullptr,
         "Cucina"},
        {"btnInserisciRadiatoreSoggiorno", "Inserisci locale soggiorno", G::Nuovo, RadiatoreSubalterno, -1, nullptr,
         "Soggiorno"},
        {"btnInserisciRadiatoreBagno", "Inserisci locale bagno", G::Nuovo, RadiatoreSubalterno, -1, nullptr, "Bagno"},
        {"btnInserisciRadiatoreCameraLetto", "Inserisci locale camera da letto", G::Nuovo, RadiatoreSubalterno, -1,
         nullptr, "Camera da letto"},
        {"btnInserisciRadiatoreCameretta", "Inserisci locale cameretta", G::Nuovo, RadiatoreSubalterno, -1, nullptr,
         "Cameretta"},
        {"btnInserisciRadiatoreCorridoio", "Inserisci locale corridoio", G::Nuovo, RadiatoreSubalterno, -1, nullptr,
         "Corridoio"},
        {"btnInserisciRadiatoreSubalterno", "Inserisci locale ambiente generico", G::Nuovo, RadiatoreSubalterno, -1,
         "Nuovo locale ambiente generico"},
        {"btnImportaGeneratore", "Importa generatore termico", G::Importa, Generatore},
        {"btnImportaRadiatore", "Importa radiatore da archivio", G::Importa, Radiatore},
        {"btnImportaValvola", "Importa valvola da archivio", G::Importa, Valvola},
        {"btnImportaComponente", "Importa componente da archivio", G::Importa, Ripartitore},
        {"btnEsporta", "Esporta", G::Esporta},
        {"btnEliminaGeneratoreStandard", "Rimuovi generatore a combustione", G::Elimina, Generatore, 1},
        {"btnEliminaGeneratorePDC", "Rimuovi pompa di calore", G::Elimina, Generatore, 2},
        {"btnEliminaGeneratoreCogen", "Rimuovi cogeneratore", G::Elimina, Generatore, 3},
        {"btnEliminaGeneratoreTele", "Rimuovi teleriscaldamento", G::Elimina, Generatore, 4},
        {"btnEliminaGeneratoreST", "Rimuovi generatore solare termico", G::Elimina, Generatore, 7},
        {"btnEliminaEdificio", "Rimuovi edificio", G::Elimina, Edificio},
        {"btnEliminaSubalterno", "Rimuovi subalterno", G::Elimina, Subalterno},
        {"btnEliminaLocaleUsoCollettivo", "Rimuovi locale ad uso collettivo", G::Elimina, Locale},
        {"btnEliminaRadiatore", "Rimuovi radiatore", G::Elimina, Radiatore},
        {"btnEliminaValvola", "Rimuovi valvola", G::Elimina, Valvola, 0},
        {"btnEliminaDetentore", "Rimuovi detentore", G::Elimina, Valvola, 1},
        {"btnEliminaComponente", "Rimuovi ripartitore", G::Elimina, Ripartitore},
        {"btnEliminaRadiatoreSubalterno", "Rimuovi locale", G::Elimina, RadiatoreSubalterno},
        {"btnEliminaStagione", "Rimuovi stagione", G::Elimina, Stagione},
        {"btnRinomina", "Rinomina", G::Altre},
        {"btnDuplica", "Duplica", G::Altre},
        {"btnReplace", "Sostituisci elemento", G::Altre},
    };
    return voci;
}

const TVoceMenu *VoceMenu(const std::string &Nome)
{
    for (const TVoceMenu &v : VociMenu())
        if (Nome == v.Nome) return &v;
    return nullptr;
}

namespace {

bool VoceMostrata(const TVoceMenu &v, const TContestoMenu &c)
{
    const int k = c.Tipo;
    const std::string n = v.Nome;
    if (n == "btnEsporta") return c.Esporta;
    if (n == "btnRinomina") return c.Rinomina;
    if (n == "btnDuplica") return c.Duplica;
    if (n == "btnReplace") return false;
    if (v.Gruppo == TGruppoVoce::Elimina) {
        if (k != v.Tipo) return false;
        return v.Tipologia < 0 || c.Tipologia == v.Tipologia;
    }
    if (v.Tipo == RadiatoreSubalterno)
        return k == Subalterno && (Progetto(c.Opzioni) || c.ContatoreRiscaldamento == 2);
    // New and import items: on an element of the kind or on its folder.
    return k == v.Tipo || k == PadreProprio(v.Tipo);
}

} // namespace

std::vector<std::string> VociVisibili(const TContestoMenu &C)
{
    std::vector<std::string> r;
    if (!C.HaNodo) return r;
    for (const TVoceMenu &v : VociMenu())
        if (VoceMostrata(v, C)) r.push_back(v.Nome);
    return r;
}

std::vector<std::string> VociTendina(TGruppoVoce Gruppo, const std::vector<std::string> &Visibili)
{
    std::vector<std::string> ordine;
    switch (Gruppo) {
    case TGruppoVoce::Nuovo:
        ordine = {"btnNuovoRadiatore", "btnNuovaValvola", "btnNuovoDetentore", "btnNuovoComponente",
                  "btnNuovaCaldaia", "btnNuovaPompa", "btnNuovoCogeneratore", "btnNuovoTeleriscaldamento",
                  "btnNuovoGeneratoreST", "btnNuovoEdificio", "btnNuovoSubalterno", "btnNuovoLocaleUsoCollettivo",
                  "btnInserisciRadiatoreSubalterno", "btnInserisciRadiatoreCucina", "btnInserisciRadiatoreSoggiorno",
                  "btnInserisciRadiatoreBagno", "btnInserisciRadiatoreCameraLetto",
                  "btnInserisciRadiatoreCameretta", "btnInserisciRadiatoreCorridoio", "btnInserisciStagione"};
        break;
    case TGruppoVoce::Importa:
        ordine = {"btnImportaRadiatore", "btnImportaComponente", "btnImportaGeneratore", "btnImportaValvola"};
        break;
    case TGruppoVoce::Elimina:
        for (const TVoceMenu &v : VociMenu())
            if (v.Gruppo == TGruppoVoce::Elimina) ordine.push_back(v.Nome);
        break;
    default: break;
    }
    std::vector<std::string> r;
    for (const std::string &n : ordine)
        if (std::find(Visibili.begin(), Visibili.end(), n) != Visibili.end()) r.push_back(n);
    return r;
}

// --- the ribbon ------------------------------------------------------------------------------

std::map<std::string, TStatoVoce> StatoRibbon(const TContestoRibbon &C)
{
    std::map<std::string, TStatoVoce> s;
    const int k = C.HaNodo ? C.Tipo : 0;
    const bool item = C.Browse && In(k, {Generatore, Ripartitore, Radiatore, Valvola, Locale, Edificio, Subalterno,
                                         RadiatoreSubalterno, Stagione});
    auto set = [&](const char *name, bool enabled) { s[name] = {true, enabled, false}; };
    set("btnNuovo", In(k, {Generatore, Ripartitore, Radiatore, Valvola, Radiatori, Valvole, Componenti, Generatori,
                           Condominio, Locali, Locale, Edificio, Subalterno, RadiatoreSubalterno, Stagioni, Stagione}));
    const bool element = item && C.HaNodo && !C.Radice;
    set("btnElimina", element);
    set("btnRename", element);
    set("btnDuplicate", element);
    set("btnConfirm", C.Editing);
    set("btnCancel", C.Editing);
    const bool movable = C.HaNodo && C.Posizioni && item;
    set("btnMoveUp", movable && C.HaPrecedente && (k != Edificio || C.TipoPrecedente == Edificio));
    set("btnMoveDown", movable && C.HaSuccessivo);
    set("btnImport", C.Browse && In(k, {Generatore, Ripartitore, Radiatore, Valvola, Radiatori, Valvole, Componenti,
                                        CentraleComune, Generatori}));
    set("btnExport", C.Browse && In(k, {Generatore, Ripartitore, Radiatore, Valvola}));
    for (const char *hidden : {"btnEstivo", "btnCalcola", "btnStampa", "btnExportCeleste", "btnSendCened2",
                               "btnScenario", "btnRotate", "btnExportCA", "btnExportFabbisogno",
                               "btnIncollaSolareTermico", "btnIncollaFotovoltaico"})
        s[hidden] = {false, false, false};
    set("btnStampaContabilizzazione", true);
    set("btnImportaDaKelvo", true);
    set("btnExchange", true);
    set("btnCalcolaTermoregolazione", Progetto(C.Opzioni));
    set("btnCalcolaRipartizione", C.Opzioni.Previsionale || C.Opzioni.Consuntivo);
    set("btnReplace", false);
    s["btnContabilizzazione"] = {true, true, true};
    return s;
}

// --- dragging --------------------------------------------------------------------------------

bool NodoTrascinabile(int Livello) { return Livello > 1; }

TEsitoDrop RegolaDrop(int TipoTrascinato, const Variant &PadreTrascinato, int TipoBersaglio,
                      const Variant &PadreBersaglio, bool DaArchivio)
{
    const int proprio = PadreProprio(TipoTrascinato);
    if (proprio && TipoBersaglio == proprio) return TEsitoDrop::Dentro;
    if (TipoBersaglio == TipoTrascinato) {
        if (proprio || DaArchivio) return TEsitoDrop::Accanto;
        // Kinds without a proper parent stay among their siblings.
        const bool stesso = PadreTrascinato.IsNullOrEmpty() ? PadreBersaglio.IsNullOrEmpty()
                                                            : !PadreBersaglio.IsNullOrEmpty() &&
                                                                  PadreBersaglio.AsInt64() == PadreTrascinato.AsInt64();
        if (stesso) return TEsitoDrop::Accanto;
    }
    return TEsitoDrop::Rifiuta;
}

// --- names -----------------------------------------------------------------------------------

Variant PadreNuovoElemento(int Tipo, int TipoFocus, const Variant &IDFocus, const Variant &PadreFocus)
{
    return Tipo == TipoFocus ? PadreFocus : IDFocus;
}

std::string NomeUnico(db::TADOConnection &Connection, const std::string &Nome, int Tipo, const Variant &Padre,
                      int Escluso)
{
    if (Tipo == Subalterno)
        return db::UniqueName(Connection, Variant(), Nome, "Tipo = " + std::to_string(Subalterno), kLunghezzaNome,
                              "ParentID", Escluso, "Nome", "Contabilizzazione_Tree");
    return db::UniqueName(Connection, Padre, Nome, "", kLunghezzaNome, "ParentID", Escluso, "Nome",
                          "Contabilizzazione_Tree");
}

// --- the coefficients ------------------------------------------------------------------------

void QuoteDueServizi(double Qcli, double Qacs, double &kcli, double &kacs)
{
    kcli = Qcli;
    kacs = Qacs;
    framework::NormalizeShares2(kcli, kacs);
}

void RicalcolaCoefficienti(document::TDocument &d, bool W, bool A, bool O)
{
    db::TADOConnection &c = d.Connection;
    auto exec = [&](const std::string &sql, std::vector<Variant> params) {
        db::ExecSQLParams(c, sql, params.size() == 1 ? params.front() : Variant::Array(params));
    };
    {
        auto q = db::NewSQLQuery(c, "SELECT Qhcli, Qhacs, Qhau FROM Contabilizzazione_ContGenerale");
        q->Open();
        if (!q->IsEmpty()) {
            double cli = W ? Num(*q, "Qhcli") : 0, acs = A ? Num(*q, "Qhacs") : 0, au = O ? Num(*q, "Qhau") : 0;
            framework::NormalizeShares3(cli, acs, au);
            exec("UPDATE Contabilizzazione_ContGenerale SET kcli = ?", {Variant(cli)});
            exec("UPDATE Contabilizzazione_ContGenerale SET kacs = ?", {Variant(acs)});
            exec("UPDATE Contabilizzazione_ContGenerale SET kau = ?", {Variant(au)});
        }
    }
    struct Tre {
        const char *table, *gcli, *gacs, *gau, *qcli, *qacs, *qau;
    };
    for (const Tre &t : {Tre {"Contabilizzazione_GeneratoriTermici", "Climatizzazione", "ACS", "AltriUsi", "Qgncli",
                              "Qgnacs", "Qgnau"},
                         Tre {"Contabilizzazione_Combustibili", "Riscaldamento", "ACS", "AltriUsi", "Q1vecli",
                              "Q1veacs", "Q1veau"}}) {
        const std::string table = t.table;
        auto q = db::NewSQLQuery(c, std::string("SELECT ID, ") + t.gcli + ", " + t.gacs + ", " + t.gau + ", " +
                                        t.qcli + ", " + t.qacs + ", " + t.qau + " FROM " + table);
        q->Open();
        for (; !q->Eof(); q->Next()) {
            double cli = W && Bool(*q, t.gcli) ? Num(*q, t.qcli) : 0;
            double acs = A && Bool(*q, t.gacs) ? Num(*q, t.qacs) : 0;
            double au = O && Bool(*q, t.gau) ? Num(*q, t.qau) : 0;
            framework::NormalizeShares3(cli, acs, au);
            const Variant id = q->FieldByName("ID").Value();
            exec("UPDATE " + table + " SET kcli = ? WHERE ID = ?", {Variant(cli), id});
            exec("UPDATE " + table + " SET kacs = ? WHERE ID = ?", {Variant(acs), id});
            exec("UPDATE " + table + " SET kau = ? WHERE ID = ?", {Variant(au), id});
        }
    }
    {
        auto q = db::NewSQLQuery(c, "SELECT ID, Quicli, Quiacs FROM Contabilizzazione_Subalterni");
        q->Open();
        for (; !q->Eof(); q->Next()) {
            double cli = W ? Num(*q, "Quicli") : 0, acs = A ? Num(*q, "Quiacs") : 0;
            framework::NormalizeShares2(cli, acs);
            const Variant id = q->FieldByName("ID").Value();
            exec("UPDATE Contabilizzazione_Subalterni SET kcli = ? WHERE ID = ?", {Variant(cli), id});
            exec("UPDATE Contabilizzazione_Subalterni SET kacs = ? WHERE ID = ?", {Variant(acs), id});
        }
    }
    {
        auto q = db::NewSQLQuery(c, "SELECT ID, Servizi_Invernale, Servizi_ACS, Q1uccli, Q1ucacs FROM "
                                    "Contabilizzazione_Locali");
        q->Open();
        for (; !q->Eof(); q->Next()) {
            double cli = W && Bool(*q, "Servizi_Invernale") ? Num(*q, "Q1uccli") : 0;
            double acs = A && Bool(*q, "Servizi_ACS") ? Num(*q, "Q1ucacs") : 0;
            framework::NormalizeShares2(cli, acs);
            const Variant id = q->FieldByName("ID").Value();
            exec("UPDATE Contabilizzazione_Locali SET kcli = ? WHERE ID = ?", {Variant(cli), id});
            exec("UPDATE Contabilizzazione_Locali SET kacs = ? WHERE ID = ?", {Variant(acs), id});
        }
    }
}

void PostOpzioniConCoefficienti(document::TDocument &d)
{
    db::TQXDataSet &o = d.Contabilizzazione_DatiGenerali;
    if (o.State() != db::dsEdit && o.State() != db::dsInsert) return;
    const bool W = Bool(o, "ClimatizzazioneInvernale"), A = Bool(o, "ACS"), O = Bool(o, "AltriUsi");
    d.Connection.BeginTrans();
    try {
        RicalcolaCoefficienti(d, W, A, O);
        o.Post();
        d.Connection.CommitTrans();
    } catch (...) {
        if (d.Connection.InTransaction()) d.Connection.RollbackTrans();
        throw;
    }
    for (db::TDataSet *ds : std::initializer_list<db::TDataSet *> {
             &d.Contabilizzazione_ContGenerale, &d.Contabilizzazione_GeneratoriTermici,
             &d.Contabilizzazione_Combustibili, &d.Contabilizzazione_Subalterni, &d.Contabilizzazione_Locali})
        if (ds->Active() && ds->State() == db::dsBrowse) db::RefreshDataSet(*ds, "ID");
}

// --- the pages' controls ------------------------------------------------------------------------

TVistaSubalterno VistaSubalterno(const TOpzioniContabilizzazione &O, bool Combinato, int ContatoreRiscaldamento)
{
    TVistaSubalterno v;
    v.Perdite = O.Consuntivo;
    v.Millesimi = O.LocaliUsoCollettivo;
    v.Riscaldamento = O.ClimatizzazioneInvernale && O.Consuntivo;
    v.ACS = O.ACS && O.Consuntivo;
    v.Combinato = O.ClimatizzazioneInvernale && O.ACS && O.Consuntivo;
    v.MeterAbilitati = !Combinato;
    v.Consumi = O.Consuntivo || O.Previsionale;
    v.PotenzaRiscaldamento = !(O.Previsionale && O.Termoregolazione);
    v.PannelloPerdite = !Combinato && ContatoreRiscaldamento == 2;
    v.DatiPotenze = v.PotenzaRiscaldamento || v.PannelloPerdite;
    v.Ripartitore = O.Ripartitori;
    v.Quicli = O.ClimatizzazioneInvernale;
    v.Quiacs = O.ACS;
    v.QuiModificabili = O.Previsionale;
    return v;
}

TVistaLocale VistaLocale(const TOpzioniContabilizzazione &O, bool Invernale, bool ACS, bool Combinato,
                         int ContatoreRiscaldamento)
{
    TVistaLocale v;
    v.ServizioInvernale = O.ClimatizzazioneInvernale;
    v.ServizioACS = O.ACS;
    v.RipartitoreAbilitato = O.Ripartitori;
    const bool W = v.ServizioInvernale && Invernale, A = v.ServizioACS && ACS;
    v.Combinato = W && A && O.Consuntivo;
    const bool C = v.Combinato && Combinato;
    v.ConsumoInvernale = W;
    v.ConsumoACS = A;
    v.Riscaldamento = Invernale && O.Consuntivo;
    v.ACS = A && O.Consuntivo;
    v.RiscaldamentoAbilitato = W && !C;
    v.ACSAbilitato = A && !C;
    v.Perdite = !C && ContatoreRiscaldamento == 2;
    v.Tipologia = (W || A) && O.Consuntivo;
    v.Consumi = W || A;
    return v;
}

// --- subjects, municipality ------------------------------------------------------------------

TSoggettoEsportato SoggettoCommittente(const std::string &Committente)
{
    TSoggettoEsportato s;
    s.Nominativo = Committente;
    SplitAtFirstSpace(Committente, s.Cognome, s.Nome);
    return s;
}

TSoggettoEsportato SoggettoPersona(const std::string &Cognome, const std::string &Nome, const std::string &Indirizzo,
                                   const std::string &Civico, const std::string &Comune, const std::string &Provincia,
                                   const std::string &CAP)
{
    TSoggettoEsportato s;
    s.Cognome = Cognome;
    s.Nome = Nome;
    s.Nominativo = Trim(Cognome + " " + Nome);
    s.ConIndirizzo = true;
    s.Indirizzo = Indirizzo;
    s.Civico = Civico;
    s.Comune = Comune;
    s.Provincia = Provincia;
    s.CAP = CAP;
    return s;
}

int EsportaSoggetto(db::TADOConnection &c, const TSoggettoEsportato &S)
{
    if (Trim(S.Nominativo).empty()) throw EWarning(kSoggettoSenzaNome);
    const Variant root = db::LookupValue(c, "SELECT TOP 1 ID FROM Soggetti WHERE Tipo = 1 ORDER BY ID");
    const Variant parent = root.IsNullOrEmpty() ? Variant(0) : root;
    Variant folder = db::LookupValue(c, "SELECT TOP 1 ID FROM Soggetti WHERE ParentID = ? AND Tipo = 3 AND Nome = ? ORDER BY ID",
                                     Variant::Array({parent, Variant(kCartellaEsportatiSoggetti)}));
    c.BeginTrans();
    try {
        if (folder.IsNullOrEmpty()) {
            const int pos =
                db::VarToIntZero(db::LookupValue(c, "SELECT Max(Posizione) FROM Soggetti WHERE ParentID = ?", parent)) + 1;
            db::ExecSQLParams(c, "INSERT INTO Soggetti (ParentID, Nome, Tipo, Posizione) VALUES (?, ?, 3, ?)",
                              Variant::Array({parent, Variant(kCartellaEsportatiSoggetti), Variant(pos)}));
            folder = db::LookupValue(c, "SELECT Max(ID) FROM Soggetti");
        }
        const std::string nome =
            db::UniqueName(c, folder, S.Nominativo, "", 255, "ParentID", -1, "Nome", "Soggetti");
        const int pos =
            db::VarToIntZero(db::LookupValue(c, "SELECT Max(Posizione) FROM Soggetti WHERE ParentID = ?", folder)) + 1;
        std::vector<Variant> v = {folder, Variant(nome), Variant(nome), Variant(S.Cognome), Variant(S.Nome), Variant(pos)};
        std::string cols = "ParentID, Nome, RagioneSociale, CognomeSoggetto, NomeSoggetto, Tipo, Posizione";
        std::string marks = "?, ?, ?, ?, ?, 8, ?";
        if (S.ConIndirizzo) {
            cols += ", Indirizzo, Civico, Comune, Provincia, CAP";
            marks += ", ?, ?, ?, ?, ?";
            for (const std::string *f : {&S.Indirizzo, &S.Civico, &S.Comune, &S.Provincia, &S.CAP}) v.push_back(Variant(*f));
        }
        db::ExecSQLParams(c, "INSERT INTO Soggetti (" + cols + ") VALUES (" + marks + ")", Variant::Array(v));
        const int id = db::LookupValue(c, "SELECT Max(ID) FROM Soggetti").AsInteger();
        c.CommitTrans();
        return id;
    } catch (...) {
        if (c.InTransaction()) c.RollbackTrans();
        throw;
    }
}

bool CopiaPeriodoRiscaldamento(db::TDataSet &DatiGenerali, db::TADOConnection &ArchivioDati)
{
    const Variant zona = DatiGenerali.FieldByName("Zona").Value();
    if (zona.IsNullOrEmpty()) return false;
    auto q = db::NewSQLQuery(ArchivioDati, "SELECT GiornoInizio, MeseInizio, GiornoFine, MeseFine FROM Periodi WHERE Zona = ?",
                             zona);
    q->Open();
    if (q->IsEmpty()) return false;
    if (DatiGenerali.State() == db::dsBrowse) DatiGenerali.Edit();
    DatiGenerali.FieldByName("GiornoIRisc").SetValue(q->FieldByName("GiornoInizio").Value());
    DatiGenerali.FieldByName("MeseIRisc").SetValue(q->FieldByName("MeseInizio").Value());
    DatiGenerali.FieldByName("GiornoFRisc").SetValue(q->FieldByName("GiornoFine").Value());
    DatiGenerali.FieldByName("MeseFRisc").SetValue(q->FieldByName("MeseFine").Value());
    return true;
}

} // namespace kelvo::accounting
