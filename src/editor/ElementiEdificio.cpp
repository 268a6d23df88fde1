#include "editor/ElementiEdificio.h"

#include "archives/FinestreRegole.h"
#include "document/dmDocument.h"
#include "engine/envelope/KelvoEngine.h"
#include "lib/db/ADODB.h"
#include "engine/core/MathUtils.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/formula/QXEval.h"
#include "lib/formula/dlgParseError.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace kelvo::editor {

namespace {

bool InModifica(const db::TDataSet &d) { return d.State() == db::dsEdit || d.State() == db::dsInsert; }

Variant Colonna(const Variant &riga, int i)
{
    if (riga.IsArray()) return riga[i];
    return i == 0 ? riga : Variant::Null();
}

} // namespace

// --- formula fields ---------------------------------------------------------------------------

std::string FormulaPerArchivio(const std::string &testo)
{
    std::string r = testo;
    std::replace(r.begin(), r.end(), ',', '.');
    return r;
}

std::string FormulaPerSchermo(const std::string &testo)
{
    std::string r = testo;
    std::replace(r.begin(), r.end(), '.', formula::LocaleDecimalSeparator());
    return r;
}

bool ValutaCampoFormula(db::TDataSet &dati, const db::TField *campo, std::initializer_list<TCoppiaFormula> coppie)
{
    if (!campo || !InModifica(dati)) return false;
    for (const auto &[formula, valore] : coppie) {
        if (!SameText(campo->FieldName(), formula)) continue;
        const archives::TValoreFormula v = archives::ValutaFormula(campo->AsString());
        if (!v.Valida) {
            formula::ShowParseError(v.Errore);
            throw EAbort();
        }
        dati.FieldByName(valore).SetValue(v.Valore);
        return true;
    }
    return false;
}

// --- building and dwelling unit ---------------------------------------------------------------

Variant RapportoSV(const Variant &volume, const Variant &superficie)
{
    if (volume.IsNullOrEmpty() || superficie.IsNullOrEmpty() || !(volume.AsFloat() > 0)) return Variant::Null();
    return Variant(superficie.AsFloat() / volume.AsFloat());
}

namespace {

TTotaliVolume Totali(db::TADOConnection &c, const std::string &sql, const Variant &id)
{
    TTotaliVolume t;
    if (id.IsNullOrEmpty()) return t;
    const Variant r = db::LookupValue(c, sql, id);
    t.Volume = Colonna(r, 0);
    t.Superficie = Colonna(r, 1);
    t.SV = RapportoSV(t.Volume, t.Superficie);
    return t;
}

} // namespace

TTotaliVolume TotaliEdificio(db::TADOConnection &connessione, const Variant &edificioID)
{
    return Totali(connessione,
                  "SELECT Sum(Volume) AS Espr1, Sum(Superficie) AS Espr2 FROM [Zone] INNER JOIN Tree ON "
                  "[Zone].ParentID = Tree.ID WHERE Tree.ParentID = ?",
                  edificioID);
}

TTotaliVolume TotaliSubalterno(db::TADOConnection &connessione, const Variant &subalternoID)
{
    return Totali(connessione, "SELECT SUM(Volume), SUM(Superficie) FROM [Zone] WHERE ParentID = ?", subalternoID);
}

// --- storage tank -----------------------------------------------------------------------------

std::string DescrizioneServizi(int servizi)
{
    const char *nomi[] = {"riscaldamento", "acqua calda sanitaria", "raffrescamento"};
    std::vector<std::string> parti;
    for (int i = 0; i < 3; ++i)
        if (servizi & (1 << i)) parti.emplace_back(nomi[i]);
    if (parti.empty()) return {};
    std::string r;
    if (parti.size() == 1) {
        r = "Solo " + parti[0];
    } else {
        for (size_t i = 0; i < parti.size(); ++i) r += (i ? " + " : "") + parti[i];
        r[0] = char(std::toupper(static_cast<unsigned char>(r[0])));
    }
    return r;
}

std::vector<int> TipiSistemaAccumulo(int serviziCentrale)
{
    const int centrale = serviziCentrale & 7;
    std::vector<int> r;
    for (int v = 1; v <= 4; ++v)
        if (centrale == 0 || (v & ~centrale) == 0) r.push_back(v);
    return r;
}

bool AccumuloSolareAmmesso(const Variant &tipoSistema)
{
    return tipoSistema.IsNullOrEmpty() || (tipoSistema.AsInteger() & 4) == 0;
}

TCentraleAccumulo CentraleAccumulo(db::TADOConnection &connessione, const Variant &accumuloID)
{
    TCentraleAccumulo r;
    const Variant nonno = db::LookupValue(
        connessione,
        "SELECT Tree.ID FROM Tree AS Tree_2 INNER JOIN (Tree AS Tree_1 INNER JOIN Tree ON Tree_1.ParentID = "
        "Tree.ID) ON Tree_2.ParentID = Tree_1.ID WHERE (Tree_2.ID = ?)",
        accumuloID);
    if (nonno.IsNullOrEmpty()) {
        r.Errore = "L'accumulo non si trova sotto una centrale termica: non è possibile modificarlo.";
        return r;
    }
    const Variant servizi =
        db::LookupValue(connessione, "SELECT TipoSistema, ID FROM CentraliTermiche WHERE ID = ?", nonno);
    if (Colonna(servizi, 1).IsNullOrEmpty()) {
        r.Errore = "La centrale termica dell'accumulo non è stata trovata: non è possibile modificarlo.";
        return r;
    }
    r.Trovata = true;
    r.Servizi = db::VarToIntZero(Colonna(servizi, 0));
    return r;
}

std::vector<TZonaInstallazione> ZoneInstallazione(db::TADOConnection &connessione)
{
    std::vector<TZonaInstallazione> r;
    r.push_back({Variant(0), "<Centrale termica>", false});
    r.push_back({Variant::Null(), "<Ambiente esterno>", false});
    auto q = db::NewSQLQuery(connessione,
                             "SELECT [Zone].ID, Tree.Nome AS Nome, [Zone].Riscaldata FROM [Zone] LEFT JOIN Tree ON "
                             "[Zone].ID = Tree.ID ORDER BY Tree.Posizione");
    q->Open();
    for (q->First(); !q->Eof(); q->Next())
        r.push_back({q->FieldByName("ID").Value(), q->FieldByName("Nome").AsString(),
                     q->FieldByName("Riscaldata").AsBoolean()});
    return r;
}

// --- thermal bridge of a room ---------------------------------------------------------------------

TEsitoPonte ValutaPonte(const Variant &psi, const Variant &uParete, const Variant &lf)
{
    TEsitoPonte r;
    if (psi.IsNullOrEmpty() || uParete.IsNullOrEmpty() || lf.IsNullOrEmpty() || lf.AsFloat() == 0) return r;
    const double u = uParete.AsFloat();
    const double fittizia = u + psi.AsFloat() / lf.AsFloat();
    r.UFittizia = fittizia;
    // "Non supera per più del 15%": equal passes. The margin only absorbs
    // the rounding of the two products, far below any figure typed.
    const double limite = 1.15 * u;
    const double margine = 1e-9 * std::max(1.0, std::fabs(limite));
    r.Valutazione = fittizia <= limite + margine ? TValutazionePonte::Corretto : TValutazionePonte::NonCorretto;
    return r;
}

const char *TestoValutazionePonte(TValutazionePonte v)
{
    switch (v) {
    case TValutazionePonte::Corretto: return "Corretto";
    case TValutazionePonte::NonCorretto: return "Non corretto";
    default: return "Non valutabile";
    }
}

bool CorrezionePonteVisibile(const Variant &tipoPonte, bool dm2015)
{
    return !dm2015 && !tipoPonte.IsNullOrEmpty() && engine::PonteDaCorreggere(tipoPonte.AsInteger());
}

// --- unheated zone ---------------------------------------------------------------------------

int MetodoZonaNonCalcolata(const Variant &tipo, bool primoAmmesso)
{
    const int t = db::VarToIntZero(tipo);
    if (!primoAmmesso && t < 2) return 1;
    return t <= 0 ? 0 : std::min(t - 1, 2);
}

// --- structures ------------------------------------------------------------------------------

std::string CaptionElemento(int tipoNodo, const Variant &tipologia)
{
    if (tipoNodo < 50 || tipoNodo > 53 || tipologia.IsNullOrEmpty()) return {};
    return engine::DescrizioneElemento(tipoNodo - 50, tipologia.AsInteger());
}

bool StrutturaInUso(db::TADOConnection &connessione, int tipoNodo, const Variant &id)
{
    const char *sql = tipoNodo == 50 ? "SELECT COUNT(*) FROM Stanze_Strutture INNER JOIN Stanze_Strutture_Serramenti "
                                       "ON Stanze_Strutture.ID = Stanze_Strutture_Serramenti.ParentID WHERE "
                                       "Stanze_Strutture.StructID = ?"
                                     : "SELECT COUNT(*) FROM Stanze_Strutture_Serramenti WHERE StructID = ?";
    return db::VarToIntZero(db::LookupValue(connessione, sql, id)) != 0;
}

bool TipologiaStaccaLocali(const Variant &vecchia, const Variant &nuova)
{
    if (nuova.IsNullOrEmpty()) return false;
    const int t = nuova.AsInteger();
    if (t != 0 && t != 2 && t != 6) return false;
    return vecchia.IsNullOrEmpty() || vecchia.AsInteger() != t;
}

void StaccaLocaliStruttura(db::TADOConnection &connessione, const Variant &strutturaID)
{
    db::ExecSQLParams(connessione, "UPDATE Stanze_Strutture SET RoomID = NULL WHERE StructID = ?", strutturaID);
}

Variant LimiteTrasmittanzaStruttura(document::TDocument &documento, int tipoNodo, const Variant &tipologia)
{
    if (tipoNodo != 50) return Variant::Null();
    const int t = db::VarToIntZero(tipologia);
    const uint8_t kind = t <= 1 ? 0 : t == 6 ? 1 : 2;
    Variant r;
    documento.GetLimitTransmittance(kind, 0, r);
    return r;
}

TCondizioniInterne CondizioniInterne(document::TDocument &documento, const Variant &strutturaID)
{
    TCondizioniInterne c;
    const Variant progetto = documento.GetClassTemp();
    c.Ti = progetto.IsNullOrEmpty() ? 20 : progetto.AsFloat();
    // The layout of a CAD document is not read here: its rooms are those of the table.
    const Variant r = db::LookupValue(
        documento.Connection,
        "SELECT DISTINCT TOP 1 Stanze.Ti, Stanze.ClasseVapore FROM (Subalterni INNER JOIN [Zone] ON Subalterni.ID = "
        "[Zone].ParentID) INNER JOIN (Stanze INNER JOIN Stanze_Strutture ON Stanze.ID = Stanze_Strutture.ParentID) "
        "ON [Zone].ID = Stanze.ParentID WHERE Stanze_Strutture.StructID = ? ORDER BY Stanze.Ti DESC, "
        "Stanze.ClasseVapore DESC",
        strutturaID);
    if (!Colonna(r, 0).IsNullOrEmpty()) {
        c.Ti = Colonna(r, 0).AsFloat();
        c.Classe = Colonna(r, 1).IsNullOrEmpty() ? 3 : Colonna(r, 1).AsInteger();
    }
    return c;
}

bool PreparaGlaserProgetto(document::TDocument &documento, engine::TStruttura &struttura,
                           const Variant &strutturaID, bool dm2015, int &MeseInizio, int &MeseFine)
{
    if (struttura.GetSpessoreCm() == 0) return false;
    const TCondizioniInterne interne = CondizioniInterne(documento, strutturaID);
    engine::TUNIMonthValues ti{}, uri{}, te{}, ure{};
    const Variant ur = documento.DatiGenerali.FieldByName("URInterna").Value();
    for (int m = 1; m <= 12; ++m) {
        ti[m] = interne.Ti;
        uri[m] = db::VarToFloatZero(ur) / 100;
    }
    bool terreno = false;
    documento.GetStructureBoundary(db::VarToIntZero(strutturaID), ti, te, ure, terreno);
    MeseInizio = 1;
    MeseFine = 12;
    const Variant zona = documento.DatiGenerali.FieldByName("Zona").Value();
    if (!zona.IsNullOrEmpty()) {
        try {
            const Variant p = db::LookupValue(documento.TechnicalArchive(),
                                              "SELECT TOP 1 MeseInizio, MeseFine FROM Periodi WHERE Zona = ?", zona);
            if (!Colonna(p, 0).IsNullOrEmpty() && !Colonna(p, 1).IsNullOrEmpty()) {
                MeseInizio = Colonna(p, 0).AsInteger();
                MeseFine = Colonna(p, 1).AsInteger();
            }
        } catch (const EWarning &) {
            // Without the technical archive the check runs over the whole year.
        }
    }
    const Variant lambda = documento.DatiGenerali.FieldByName("LambdaTerreno").Value();
    struttura.SetExternalConditions(te, ure, terreno && !lambda.IsNullOrEmpty() ? lambda.AsFloat() : 0);
    if (dm2015)
        struttura.CalculateFromHumidityClass(ti, interne.Classe, MeseInizio, MeseFine);
    else
        struttura.CalculateFromHumidity(ti, uri, MeseInizio, MeseFine);
    return true;
}

// --- rooms -----------------------------------------------------------------------------------

bool ZonaCalcolata(db::TADOConnection &connessione, const Variant &zonaID)
{
    if (zonaID.IsNullOrEmpty()) return false;
    const Variant r = db::LookupValue(connessione, "SELECT ID, ParentID FROM [Zone] WHERE ID = ?", zonaID);
    return !Colonna(r, 0).IsNullOrEmpty() && !Colonna(r, 1).IsNullOrEmpty();
}

// --- room elements ---------------------------------------------------------------------------

TVisibilitaStanzaStruttura VisibilitaStanzaStruttura(const TContestoStanzaStruttura &c)
{
    TVisibilitaStanzaStruttura v;
    const int t = c.Tipologia;
    const bool interna = t == 1 || t == 3 || t == 4 || t == 5;
    const bool esterna = t == 0 && c.TipoTerreno == 0;
    v.TipiTerreno = t == 0 ? std::vector<int>{0, 3} : std::vector<int>{0, 1, 2, 3};
    v.Terreno = t == 0 || t == 2;
    v.PerimetroPavimento = t == 2 && c.TipoTerreno != 0;
    v.UgVisibile = t != 2;
    v.EtichettaProfondita = t == 2 ? "Profondità del pavimento" : "Altezza parete interrata";
    v.LocaleAdiacente = interna;
    v.TipoTetto = t == 6 && c.MetodoEstivo;
    v.DistanzeAggetti = t == 0 && c.MetodoEstivo;
    v.ScambioTerreno = c.TerrenoAnalitico;
    v.SecondaAletta = c.Esposizione == 1;
    v.Esposizione = esterna || (t == 1 && c.AdiacenteSerra);
    v.Colore = esterna || t == 6 || (interna && c.AdiacenteSerra);
    v.Riflettanza = t == 6 && c.VerificaLegge10 && c.DM2015;
    v.Facciata = esterna && c.VerificaLegge10;
    v.Ombreggiatura = esterna;
    v.DatiIsolamento = c.TipoIsolamento > 0;
    return v;
}

double AreaNettaConApertura(document::TDocument &documento, const Variant &pareteID, const Variant &aperturaID,
                            const Variant &tipoApertura, const Variant &areaApertura)
{
    const Variant lorda = db::LookupValue(documento.Connection, "SELECT AreaLorda FROM Stanze_Strutture WHERE ID = ?",
                                          pareteID);
    const Variant extra = db::LookupValue(
        documento.Connection, "SELECT ACassonetto, ASottofinestra FROM Finestre WHERE ID = ?", tipoApertura);
    auto numero = [](const Variant &v) { return v.IsNullOrEmpty() ? 0.0 : v.AsFloat(); };
    return documento.NetWallArea(db::VarToIntZero(pareteID), db::VarToIntDef(aperturaID, -1), numero(lorda),
                                 numero(areaApertura), numero(Colonna(extra, 0)), numero(Colonna(extra, 1)));
}

std::optional<int> CollocazioneSchermo(const Variant &tipoSchermo, const Variant &posizioneSchermo)
{
    if (db::VarToIntZero(tipoSchermo) <= 1) return 0;
    const int posizione = db::VarToIntZero(posizioneSchermo);
    if (posizione == 0) return 0;
    if (posizione == 1) return 2;
    if (posizione >= 2 && posizione <= 5) return 1;
    return std::nullopt;
}

TVisibilitaSchermo VisibilitaSchermo(const Variant &tipoSchermo)
{
    const int tipo = db::VarToIntZero(tipoSchermo);
    return {tipo > 1, tipo > 2, tipo == 2};
}

bool AggiornaCollocazioneSchermo(db::TDataSet &dati, const db::TField *campo)
{
    if (!campo || (dati.State() != db::dsEdit && dati.State() != db::dsInsert)) return false;
    if (!SameText(campo->FieldName(), "TipoSchermoSolare") && !SameText(campo->FieldName(), "PosizioneSchermoSolare"))
        return false;
    const std::optional<int> c = CollocazioneSchermo(dati.FieldByName("TipoSchermoSolare").Value(),
                                                     dati.FieldByName("PosizioneSchermoSolare").Value());
    if (!c) return false;
    dati.FieldByName("CollocazioneSchermo").SetAsInteger(*c);
    return true;
}

TScritturaCollegata::TScritturaCollegata(db::TDataSet &dati, db::TADOConnection &connessione, TPrima prima,
                                         TDopo dopo)
    : dati_(dati), connessione_(connessione), prima_(std::move(prima)), dopo_(std::move(dopo)),
      beforePost_(dati.BeforePost), afterPost_(dati.AfterPost), afterCancel_(dati.AfterCancel),
      postError_(dati.OnPostError)
{
    dati_.BeforePost = [this](db::TDataSet &d) {
        if (beforePost_) beforePost_(d);
        Chiudi(false);
        connessione_.BeginTrans();
        aperta_ = true;
        try {
            scritto_ = prima_(d);
        } catch (...) {
            Chiudi(false);
            throw;
        }
    };
    dati_.OnPostError = [this](db::TDataSet &d, EDatabaseError &e, db::TDataAction &a) {
        Chiudi(false);
        if (postError_) postError_(d, e, a);
    };
    dati_.AfterCancel = [this](db::TDataSet &d) {
        Chiudi(false);
        if (afterCancel_) afterCancel_(d);
    };
    dati_.AfterPost = [this](db::TDataSet &d) {
        const bool scritto = scritto_;
        Chiudi(true);
        if (scritto && dopo_) dopo_(d);
        if (afterPost_) afterPost_(d);
    };
}

TScritturaCollegata::~TScritturaCollegata()
{
    Chiudi(false);
    dati_.BeforePost = beforePost_;
    dati_.AfterPost = afterPost_;
    dati_.AfterCancel = afterCancel_;
    dati_.OnPostError = postError_;
}

void TScritturaCollegata::Chiudi(bool conferma)
{
    if (!aperta_) return;
    aperta_ = false;
    scritto_ = false;
    if (conferma) {
        try {
            connessione_.CommitTrans();
        } catch (...) {
            connessione_.RollbackTrans();
            throw;
        }
    } else {
        connessione_.RollbackTrans();
    }
}

namespace {

// One linked write per dataset, shared by the pages that ask for it.
std::shared_ptr<TScritturaCollegata> Condivisa(db::TDataSet &dati,
                                               const std::function<std::shared_ptr<TScritturaCollegata>()> &crea)
{
    static std::map<db::TDataSet *, std::weak_ptr<TScritturaCollegata>> attive;
    if (auto p = attive[&dati].lock()) return p;
    auto p = crea();
    attive[&dati] = p;
    return p;
}

} // namespace

std::shared_ptr<TScritturaCollegata> CollegaStaccoLocali(document::TDocument &documento)
{
    document::TDocument *doc = &documento;
    return Condivisa(documento.Strutture, [doc] {
        return std::make_shared<TScritturaCollegata>(
            doc->Strutture, doc->Connection,
            [doc](db::TDataSet &d) {
                db::TField &t = d.FieldByName("Tipologia");
                if (d.State() != db::dsEdit || !TipologiaStaccaLocali(t.OldValue(), t.Value())) return false;
                StaccaLocaliStruttura(doc->Connection, d.FieldByName("ID").Value());
                return true;
            },
            [doc](db::TDataSet &) {
                if (doc->Stanze_Strutture.Active()) db::RefreshDataSet(doc->Stanze_Strutture, "ID");
            });
    });
}

std::shared_ptr<TScritturaCollegata> CollegaAreaNettaParete(document::TDocument &documento)
{
    document::TDocument *doc = &documento;
    return Condivisa(documento.Stanze_Strutture_Serramenti, [doc] {
        return std::make_shared<TScritturaCollegata>(
            doc->Stanze_Strutture_Serramenti, doc->Connection,
            [doc](db::TDataSet &d) {
                db::TField &area = d.FieldByName("Area");
                if (d.State() == db::dsEdit &&
                    VarCompare(area.OldValue(), area.Value()) == VarRelation::Equal)
                    return false;
                const Variant parete = d.FieldByName("ParentID").Value();
                if (parete.IsNullOrEmpty()) return false;
                const double netta = AreaNettaConApertura(*doc, parete, d.FieldByName("ID").Value(),
                                                          d.FieldByName("StructID").Value(), area.Value());
                db::ExecSQLParams(doc->Connection, "UPDATE Stanze_Strutture SET Area = ? WHERE ID = ?",
                                  Variant::Array({Variant(netta), parete}));
                return true;
            },
            [doc](db::TDataSet &) {
                if (doc->Stanze_Strutture.Active()) db::RefreshDataSet(doc->Stanze_Strutture, "ID");
            });
    });
}

} // namespace kelvo::editor
