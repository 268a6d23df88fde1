#include "editor/EdificioZona.h"

#include "editor/EditorLocali.h"
#include "engine/core/Utils.h"
#include "framework/dmArchiveBase.h"
#include "framework/dmDocsManager.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/envelope/ZoneTermicheRendimenti.h"
#include "lib/db/GenUtilsData.h"
#include "lib/formula/QXEval.h"
#include "lib/util/Exceptions.h"
#include "document/LayoutModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kelvo::editor {

using document::TDocument;

namespace {

bool ValoreIn(const Variant &v, std::initializer_list<int> valori)
{
    if (v.IsNullOrEmpty()) return false;
    const int n = v.AsInteger();
    return std::find(valori.begin(), valori.end(), n) != valori.end();
}

// A query's single-row answer as a number; Null stays Null.
Variant Valore(db::TADOConnection &c, const std::string &sql, const Variant &parametri)
{
    return db::LookupValue(c, sql, parametri);
}

class TTransazione {
public:
    explicit TTransazione(db::TADOConnection &c) : c_(c) { c_.BeginTrans(); }
    ~TTransazione()
    {
        if (!fatta_) c_.RollbackTrans();
    }
    void Conferma()
    {
        c_.CommitTrans();
        fatta_ = true;
    }

private:
    db::TADOConnection &c_;
    bool fatta_ = false;
};

} // namespace

// --- envelope ------------------------------------------------------------------

std::string CodiceClassificazione(int ID, const std::string &Codice)
{
    return ID == 1 && Codice == "E.1(1)" ? Codice + " bis" : Codice;
}

std::string CampoValoreFormula(const std::string &CampoFormula)
{
    for (const char *c : {"VolumeFormula", "SuperficieFormula", "AreaLordaFormula", "AreaNettaFormula"})
        if (CampoFormula == c) return CampoFormula.substr(0, CampoFormula.size() - 7);
    return {};
}

std::string NumeroFormula(double Valore)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, Valore);
    return std::string(buf, r.ptr);
}

double SpessoreMedioPareti(db::TADOConnection &Connection, int ZonaID)
{
    const Variant r = Valore(
        Connection,
        "SELECT Sum(Stanze_Strutture.AreaLorda) AS AreaTotale, Sum(Strutture.Spessore*Stanze_Strutture.AreaLorda) AS "
        "VolumeTotale FROM Strutture INNER JOIN (Stanze INNER JOIN Stanze_Strutture ON Stanze.ID = "
        "Stanze_Strutture.ParentID) ON Strutture.ID = Stanze_Strutture.StructID WHERE (Stanze.ParentID = ?) AND "
        "(Strutture.Tipologia = ?)",
        Variant::Array({ZonaID, 0}));
    if (r.IsNullOrEmpty() || r[0].IsNullOrEmpty() || r[1].IsNullOrEmpty() || r[0].AsFloat() == 0)
        throw EWarning(kNessunaPareteEsterna);
    // Thickness is kept in centimetres.
    return r[1].AsFloat() / r[0].AsFloat() / 100;
}

std::string CalcolaVolumeLordoZona(db::TADOConnection &Connection, int ZonaID, const Variant &Classificazione)
{
    const Variant netto = Valore(Connection, "SELECT Sum(Volume) AS VolumeTotale FROM Stanze WHERE ParentID = ?", ZonaID);
    if (netto.IsNullOrEmpty()) throw EWarning(kNessunLocaleVolume);
    const bool interne = !Valore(Connection,
                                 "SELECT TOP 1 Strutture.ID FROM Strutture INNER JOIN (Stanze INNER JOIN Stanze_Strutture ON "
                                 "Stanze.ID = Stanze_Strutture.ParentID) ON Strutture.ID = Stanze_Strutture.StructID "
                                 "WHERE (Stanze.ParentID = ?) AND (Strutture.Tipologia = ?)",
                                 Variant::Array({ZonaID, 1}))
                              .IsNullOrEmpty();
    // The thickness is asked (and its absence reported) whatever the classification.
    const double x = SpessoreMedioPareti(Connection, ZonaID);
    const int classe = InteroOppure(Classificazione, 0);
    return NumeroFormula(engine::CalcolaVolumeLordo(static_cast<uint8_t>(classe), interne, x, netto.AsFloat()));
}

std::string CalcolaSuperficieDisperdenteZona(db::TADOConnection &Connection, int ZonaID, bool MisureLorde)
{
    const Variant somma = Valore(
        Connection,
        "SELECT Sum(Stanze_Strutture.AreaLorda) AS SommaDiAreaLorda FROM (Stanze INNER JOIN (Strutture INNER JOIN "
        "Stanze_Strutture ON Strutture.ID = Stanze_Strutture.StructID) ON Stanze.ID = Stanze_Strutture.ParentID) "
        "LEFT JOIN (SELECT Stanze.ID, [Zone].Riscaldata FROM [Zone] INNER JOIN Stanze ON [Zone].ID = Stanze.ParentID) "
        "AS Query2 ON Stanze_Strutture.RoomID = Query2.ID WHERE (Stanze.ParentID = ?) AND (((Strutture.Tipologia = ?) "
        "OR (Strutture.Tipologia = ?) OR (Strutture.Tipologia = ?)) OR (((Strutture.Tipologia = ?) OR "
        "(Strutture.Tipologia = ?) OR (Strutture.Tipologia = ?)) AND (Query2.Riscaldata = False)))",
        Variant::Array({ZonaID, 0, 2, 6, 1, 5, 3}));
    if (somma.IsNullOrEmpty() || somma.AsFloat() == 0) throw EWarning(kNessunaStrutturaDisperdente);
    if (MisureLorde) return NumeroFormula(somma.AsFloat());
    return NumeroFormula(engine::CalcolaAreaLorda(SpessoreMedioPareti(Connection, ZonaID), somma.AsFloat()));
}

std::string CalcolaSuperficieLordaZona(db::TADOConnection &Connection, int ZonaID)
{
    const Variant area = Valore(Connection, "SELECT Sum(Area) AS AreaTotale FROM Stanze WHERE ParentID = ?", ZonaID);
    if (area.IsNullOrEmpty()) throw EWarning(kNessunLocaleSuperficie);
    return NumeroFormula(engine::CalcolaAreaLorda(SpessoreMedioPareti(Connection, ZonaID), area.AsFloat()));
}

// --- classification ------------------------------------------------------------

TCampiClassificazione CampiClassificazione(const Variant &Classificazione, const Variant &EPacsParam)
{
    TCampiClassificazione r;
    const int c = InteroOppure(Classificazione);
    const char *nome = "letti";
    if (c == 4 || c == 9)
        nome = "addetti";
    else if (c >= 6 && c <= 8)
        nome = "ospiti";
    else if (c >= 10 && c <= 12)
        nome = "docce installate";
    else if (c == 13)
        nome = "bambini";
    r.DidascaliaNumero = std::string("Numero ") + nome + ":";
    r.EPacsParam = !ValoreIn(Classificazione, {4, 9, 10, 11, 12});
    r.EPacsNum2 = c >= 6 && c <= 8;
    r.Gwv = ValoreIn(Classificazione, {7, 8, 10, 14});
    r.CalcolaGwv = ValoreIn(Classificazione, {7, 8});
    const bool altreScuole = c == 13 && InteroOppure(EPacsParam) == 12;
    r.EPacsNum = !altreScuole;
    r.EPacsGiorni = ValoreIn(Classificazione, {3, 5, 8, 10, 11, 12}) || altreScuole;
    return r;
}

TPannelloVolumeACS PannelloVolumeACS(bool ProduzioneACSVisibile, bool ProduzioneACS, const Variant &Classificazione)
{
    TPannelloVolumeACS r;
    if (!ProduzioneACSVisibile || !ProduzioneACS) return r;
    r.Pannello = !ValoreIn(Classificazione, {0, 1, 2, 4, 9});
    r.Calcolatore = r.Pannello && !ValoreIn(Classificazione, {6, 7, 10, 14});
    return r;
}

const std::vector<TParametroEPacs> &ParametriEPacs()
{
    static const std::vector<TParametroEPacs> righe = {
        {0, "Hotel senza lavanderia 1 stella", 3},
        {1, "Hotel senza lavanderia 2 stelle", 3},
        {2, "Hotel senza lavanderia 3 stelle", 3},
        {3, "Hotel senza lavanderia 4 stelle", 3},
        {4, "Hotel con lavanderia 1 stella", 3},
        {5, "Hotel con lavanderia 2 stelle", 3},
        {6, "Hotel con lavanderia 3 stelle", 3},
        {7, "Hotel con lavanderia 4 stelle", 3},
        {8, "Attività ricettive diverse dalle precedenti", 3},
        {9, "Ospedali (con pernottamento e lavanderia)", 5},
        {10, "Ospedali (day hospital)", 5},
        {11, "Scuole materne e asili nido", 13},
        {12, "Altre scuole", 13},
        {13, "Ristoranti", 8},
        {14, "Catering e self service", 8},
    };
    return righe;
}

std::vector<TParametroEPacs> ParametriEPacs(const Variant &Classificazione)
{
    std::vector<TParametroEPacs> r;
    const int c = InteroOppure(Classificazione);
    for (const auto &p : ParametriEPacs())
        if (p.Classe == c) r.push_back(p);
    return r;
}

std::vector<TTipoAttivita> TipiAttivita(const Variant &Classificazione)
{
    // IDs 2..18 over the classes of the hot-water limits.
    static const TTipoAttivita righe[] = {{2, 3},  {3, 3},  {4, 3},   {5, 3},   {6, 5},   {7, 5},
                                          {8, 13}, {9, 13}, {10, 10}, {11, 11}, {12, 12}, {13, 12},
                                          {14, 8}, {15, 8}, {16, 8},  {17, 13}, {18, 3}};
    std::vector<TTipoAttivita> r;
    const int c = InteroOppure(Classificazione);
    for (const auto &t : righe)
        if (t.Classe == c) r.push_back(t);
    return r;
}

bool ApplicaClassificazione(TDocument &Document, const Variant &Classificazione)
{
    db::TDataSet &zona = Document.Zone;
    if (zona.State() != db::dsEdit && zona.State() != db::dsInsert) return false;
    bool densita = false;
    if (!Classificazione.IsNullOrEmpty()) {
        Document.EnsureZoneDiagnosi();
        db::TDataSet &d = Document.Zone_Diagnosi;
        if (!d.IsEmpty()) {
            const Variant inv = Document.GetClassTemp(Classificazione);
            const Variant est = Document.GetClassTempEstiva(Classificazione);
            auto ore = [](const Variant &t) {
                engine::TUNIHourValues v{};
                for (int h = 1; h <= 24; ++h) v[h] = t.IsNullOrEmpty() ? 0 : t.AsFloat();
                return engine::HourlyW5D1ToStr(v);
            };
            if (d.State() != db::dsEdit && d.State() != db::dsInsert) d.Edit();
            d.FieldByName("TempSetPointInvernale").SetValue(inv);
            d.FieldByName("TempMediaInvernale").SetValue(inv);
            d.FieldByName("TempSetPointEstiva").SetValue(est);
            d.FieldByName("TempMediaEstiva").SetValue(est);
            d.FieldByName("TempInvernali24Ore").SetValue(Variant(ore(inv)));
            d.FieldByName("TempEstive24Ore").SetValue(Variant(ore(est)));
            densita = InteroOppure(d.FieldByName("Metodo").Value(), 0) == 0 && Classificazione.AsInteger() > 1;
            d.Post();
        }
    }
    Document.FixZoneSubClassificazione(zona);
    return densita;
}

bool ApplicaProduzioneACS(TDocument &Document, db::TDataSet &Zone)
{
    const Variant c = Zone.FieldByName("Classificazione").Value();
    if (c.IsNullOrEmpty()) return true;
    engine::IUNIEnginePtr motore = Document.NewEngine();
    if (!motore || !motore->IsClasseResidenziale(static_cast<engine::TUNIClasse>(c.AsInteger()))) return true;
    db::TField &f = Zone.FieldByName("ProduzioneACS");
    if ((Zone.State() == db::dsEdit || Zone.State() == db::dsInsert) && !f.AsBoolean()) f.SetValue(Variant(true));
    // A residential zone always produces hot water: the box stays greyed once checked.
    return !f.AsBoolean();
}

// --- design temperature ----------------------------------------------------------

int RiassegnaTemperatureLocali(TDocument &Document, int ZonaID, const Variant &Vecchia, const Variant &Nuova)
{
    if (Nuova.IsNullOrEmpty()) return 0;
    int n = 0;
    if (Document.IsCAD()) {
        // The drawing's rooms carry their own temperature: those of the zone
        // still at the old design value follow it, and the drawing is stored.
        layout::TKelvoLayoutStorage *disegno = Document.LayoutStorage();
        if (!disegno || Vecchia.IsNullOrEmpty()) return 0;
        const double vecchia = Vecchia.AsFloat(), nuova = Nuova.AsFloat();
        layout::TKelvoManager &m = disegno->Manager();
        for (int p = 0; p < m.GetFloorCount(); ++p) {
            layout::TKelvoFloor &piano = m.GetFloor(p);
            for (int i = 0; i < piano.GetRoomCount(); ++i) {
                layout::TKelvoRoom &locale = piano.GetRoom(i);
                if (!locale.IsMainPart() || locale.ID_Zona() != ZonaID) continue;
                if (std::fabs(locale.Dati().Ti - vecchia) > 1e-9) continue;
                locale.SetTi(nuova);
                ++n;
            }
        }
        if (n > 0) disegno->Save();
        return n;
    }
    if (Vecchia.IsNullOrEmpty())
        n = static_cast<int>(db::ExecSQLParams(Document.Connection,
                                               "UPDATE Stanze SET Ti = ? WHERE (ParentID = ?) AND (Ti IS NULL)",
                                               Variant::Array({Nuova, ZonaID})));
    else
        n = static_cast<int>(db::ExecSQLParams(Document.Connection,
                                               "UPDATE Stanze SET Ti = ? WHERE (ParentID = ?) AND ((Ti = ?) OR (Ti IS NULL))",
                                               Variant::Array({Nuova, ZonaID, Vecchia})));
    if (n > 0) Document.Connection.SetModified(true);
    if (Document.Stanze.Active()) db::RefreshDataSet(Document.Stanze, "ID");
    return n;
}

// --- "Impianto" tab ------------------------------------------------------------

TStatoImpianto StatoImpianto(TDocument &Document, int ZonaID, const Variant &Classificazione, bool ProduzioneACS,
                             const std::vector<int> &CentraliRiscaldamento, bool PannelloImpiantoVisibile)
{
    TStatoImpianto r;
    const Variant unita = Valore(Document.Connection, "SELECT ParentID FROM Tree WHERE ID = ?", ZonaID);
    if (unita.IsNullOrEmpty() ||
        Valore(Document.Connection, "SELECT ID FROM Subalterni WHERE ID = ?", unita).IsNullOrEmpty())
        return r;
    r.Trovato = true;
    if (Document.ControlMetodoCalcolo().UsaRipartizioneMillesimi() && !CentraliRiscaldamento.empty()) {
        for (int id : CentraliRiscaldamento) {
            const Variant c =
                Valore(Document.Connection, "SELECT EsisteContabilizzazione FROM CentraliTermiche WHERE ID = ?", id);
            if (c.IsNullOrEmpty() || c.AsInteger() == 0) {
                r.Ripartizione = true;
                break;
            }
        }
    }
    r.LimiteEPacs = !Classificazione.IsNullOrEmpty() &&
                    Document.ControlMetodoCalcolo().IsLimiteEPacsApplicabile(
                        static_cast<engine::TUNIClasse>(Classificazione.AsInteger()));
    r.PrimoFoglioEPacs = Document.IsMetodoEmiliaRomagna();
    r.Tab = r.LimiteEPacs || PannelloImpiantoVisibile;
    r.ACSAssenteVisibile = ProduzioneACS;
    return r;
}

// --- plants of the zone ------------------------------------------------------------

TServiziZona TServiziZona::Da(db::TDataSet &Zone)
{
    TServiziZona s;
    s.RiscaldamentoAssente = Zone.FieldByName("RiscaldamentoAssente").AsBoolean();
    s.ProduzioneACS = Zone.FieldByName("ProduzioneACS").AsBoolean();
    s.ACSAssente = Zone.FieldByName("ACSAssente").AsBoolean();
    s.RaffrescamentoAssente = Zone.FieldByName("RaffrescamentoAssente").AsBoolean();
    return s;
}

void TCentraliZona::CaricaDistribuzioni(TDocument &Document, int IDCentrale)
{
    for (auto &servizio : distribuzioni_)
        std::erase_if(servizio, [IDCentrale](const auto &p) { return p.first == IDCentrale; });
    std::vector<TVoceDistribuzione> voci[3];
    for (auto &v : voci) v.push_back({Variant::Null(), "Primaria"});
    auto q = db::NewSQLQuery(Document.Connection,
                             "SELECT ID, Nome, Servizio FROM Distribuzione WHERE Primario = False AND IDCentrale = ? "
                             "ORDER BY ID",
                             IDCentrale);
    for (q->Open(); !q->Eof(); q->Next()) {
        const Variant id = q->FieldByName("ID").Value();
        const int s = InteroOppure(q->FieldByName("Servizio").Value());
        if (id.IsNullOrEmpty() || s < 0 || s > 2) continue;
        voci[s].push_back({id, q->FieldByName("Nome").AsString()});
    }
    for (int s = 0; s < 3; ++s) distribuzioni_[s].emplace_back(IDCentrale, std::move(voci[s]));
}

void TCentraliZona::Carica(TDocument &Document, int ZonaID)
{
    righe_.clear();
    for (auto &s : distribuzioni_) s.clear();
    auto q = db::NewSQLQuery(Document.Connection,
                             "SELECT Zone_Centrali.*, CentraliTermiche.TipoSistema AS ServiziCentrale FROM Zone_Centrali "
                             "LEFT JOIN CentraliTermiche ON Zone_Centrali.IDCentrale = CentraliTermiche.ID "
                             "WHERE Zone_Centrali.IDZona = ? ORDER BY Zone_Centrali.Posizione, Zone_Centrali.ID",
                             ZonaID);
    for (q->Open(); !q->Eof(); q->Next()) {
        TRigaCentrale r;
        r.IDCentrale = InteroOppure(q->FieldByName("IDCentrale").Value(), 0);
        r.Nome = Document.GetTreeNodeName(r.IDCentrale);
        const int servizi = InteroOppure(q->FieldByName("Servizi").Value(), 0);
        for (int s = 0; s < 3; ++s) r.Servizio[s] = (servizi >> s) & 1;
        r.Distribuzione[0] = q->FieldByName("IDDistribuzioneRisc").Value();
        r.Distribuzione[1] = q->FieldByName("IDDistribuzioneAcs").Value();
        r.Distribuzione[2] = q->FieldByName("IDDistribuzioneRaff").Value();
        r.TipoSistema = InteroOppure(q->FieldByName("ServiziCentrale").Value(), 0);
        righe_.push_back(std::move(r));
        CaricaDistribuzioni(Document, righe_.back().IDCentrale);
    }
}

int TCentraliZona::Importa(TDocument &Document, int IDCentrale, int DopoRiga)
{
    for (const auto &r : righe_)
        if (r.IDCentrale == IDCentrale) throw EWarning(kCentraleGiaPresente);
    TRigaCentrale r;
    r.IDCentrale = IDCentrale;
    r.Nome = Document.GetTreeNodeName(IDCentrale);
    r.TipoSistema = InteroOppure(
        Valore(Document.Connection, "SELECT TipoSistema FROM CentraliTermiche WHERE ID = ?", IDCentrale), 0);
    for (int s = 0; s < 3; ++s) {
        r.Servizio[s] = (r.TipoSistema >> s) & 1;
        r.Distribuzione[s] = Variant::Null();
    }
    const int indice = DopoRiga < 0 || DopoRiga >= static_cast<int>(righe_.size()) ? static_cast<int>(righe_.size())
                                                                                   : DopoRiga + 1;
    righe_.insert(righe_.begin() + indice, std::move(r));
    CaricaDistribuzioni(Document, IDCentrale);
    return indice;
}

void TCentraliZona::Elimina(int Riga)
{
    if (Riga < 0 || Riga >= static_cast<int>(righe_.size())) return;
    const int id = righe_[Riga].IDCentrale;
    for (auto &servizio : distribuzioni_) std::erase_if(servizio, [id](const auto &p) { return p.first == id; });
    righe_.erase(righe_.begin() + Riga);
}

int TCentraliZona::Sposta(int Riga, bool Su)
{
    const int altra = Su ? Riga - 1 : Riga + 1;
    if (Riga < 0 || altra < 0 || Riga >= static_cast<int>(righe_.size()) || altra >= static_cast<int>(righe_.size()))
        return Riga;
    std::swap(righe_[Riga], righe_[altra]);
    return altra;
}

bool TCentraliZona::ServizioModificabile(const TRigaCentrale &Riga, int Servizio, const TServiziZona &Zona)
{
    if (!((Riga.TipoSistema >> Servizio) & 1)) return false;
    switch (Servizio) {
    case 0: return !Zona.RiscaldamentoAssente;
    case 1: return Zona.ProduzioneACS && !Zona.ACSAssente;
    case 2: return !Zona.RaffrescamentoAssente;
    default: return false;
    }
}

bool TCentraliZona::DistribuzioneModificabile(const TRigaCentrale &Riga, int Servizio)
{
    return Servizio >= 0 && Servizio < 3 && Riga.Servizio[Servizio];
}

std::vector<TVoceDistribuzione> TCentraliZona::Distribuzioni(int IDCentrale, int Servizio) const
{
    if (Servizio < 0 || Servizio > 2) return {};
    for (const auto &[id, voci] : distribuzioni_[Servizio])
        if (id == IDCentrale) return voci;
    return {};
}

bool TCentraliZona::Salva(TDocument &Document, int ZonaID, const TServiziZona &Zona)
{
    db::TQXConnection &c = Document.Connection;
    bool cambiate = false;
    TTransazione t(c);
    std::string elenco;
    for (size_t i = 0; i < righe_.size(); ++i) {
        const TRigaCentrale &r = righe_[i];
        int servizi = 0;
        if (r.Servizio[0] && !Zona.RiscaldamentoAssente) servizi |= sbRiscaldamento;
        if (r.Servizio[1] && !Zona.ACSAssente && Zona.ProduzioneACS) servizi |= sbACS;
        if (r.Servizio[2] && !Zona.RaffrescamentoAssente) servizi |= sbRaffrescamento;
        const Variant valori = Variant::Array({servizi, r.Distribuzione[0], r.Distribuzione[1], r.Distribuzione[2],
                                               static_cast<int>(i), ZonaID, r.IDCentrale});
        const Variant esiste = Valore(c, "SELECT TOP 1 ID FROM Zone_Centrali WHERE (IDZona = ?) AND (IDCentrale = ?)",
                                      Variant::Array({ZonaID, r.IDCentrale}));
        if (esiste.IsNullOrEmpty()) {
            db::ExecSQLParams(c,
                              "INSERT INTO Zone_Centrali (Servizi, IDDistribuzioneRisc, IDDistribuzioneAcs, "
                              "IDDistribuzioneRaff, Posizione, IDZona, IDCentrale) VALUES (?, ?, ?, ?, ?, ?, ?)",
                              valori);
            cambiate = true;
        } else
            db::ExecSQLParams(c,
                              "UPDATE Zone_Centrali SET Servizi = ?, IDDistribuzioneRisc = ?, IDDistribuzioneAcs = ?, "
                              "IDDistribuzioneRaff = ?, Posizione = ? WHERE (IDZona = ?) AND (IDCentrale = ?)",
                              valori);
        elenco += (elenco.empty() ? "" : ",") + std::to_string(r.IDCentrale);
    }
    // The plants' IDs are the grid's own integers, never typed text.
    const int64_t eliminate = db::ExecSQLParams(
        c, "DELETE FROM Zone_Centrali WHERE (IDZona = ?)" +
               (elenco.empty() ? std::string() : " AND (IDCentrale NOT IN (" + elenco + "))"),
        ZonaID);
    if (eliminate > 0) cambiate = true;
    t.Conferma();
    c.SetModified(true);
    if (Document.Zone_Centrali.Active()) db::RequeryDataSet(Document.Zone_Centrali);
    if (cambiate) Document.NotifyCalculationReset(false);
    return cambiate;
}

// --- subsystems ------------------------------------------------------------------

TSottosistemiZona TSottosistemiZona::Da(TDocument &Document, int ZonaID, const bool NascondiSchede[3])
{
    TSottosistemiZona r;
    auto q = db::NewSQLQuery(Document.Connection,
                             "SELECT ID, Servizio FROM Zone_Sistemi WHERE ParentID = ? ORDER BY ID", ZonaID);
    for (q->Open(); !q->Eof(); q->Next()) {
        const int s = InteroOppure(q->FieldByName("Servizio").Value());
        if (s < 0 || s > 2) continue;
        if (NascondiSchede && NascondiSchede[s] && !r.ID[s].empty()) continue;
        r.ID[s].push_back(q->FieldByName("ID").AsInteger());
    }
    return r;
}

bool TSottosistemiZona::ChiudibileScheda(int Servizio, int Scheda) const
{
    if (Servizio < 0 || Servizio > 2) return false;
    return Schede(Servizio) >= 3 && Scheda >= 0 && Scheda < static_cast<int>(ID[Servizio].size());
}

void VerificaScenariZona(db::TADOConnection &Connection, int ZonaID)
{
    if (!Valore(Connection,
                "SELECT TOP 1 Tree.RifID FROM Tree INNER JOIN Zone_Sistemi ON Tree.ID = Zone_Sistemi.ParentIDScenario WHERE "
                "Tree.RifID = ?",
                ZonaID)
             .IsNullOrEmpty() ||
        !Valore(Connection,
                "SELECT TOP 1 Zone_Sistemi.ParentID FROM Zone_Sistemi INNER JOIN ScenariDistribuzione ON Zone_Sistemi.ID = "
                "ScenariDistribuzione.IDSistema WHERE Zone_Sistemi.ParentID = ?",
                ZonaID)
             .IsNullOrEmpty())
        throw EWarning(kSottosistemaInScenario);
}

int AggiungiSottosistema(TDocument &Document, int ZonaID, int Servizio)
{
    db::TQXConnection &c = Document.Connection;
    VerificaScenariZona(c, ZonaID);
    int id = 0;
    {
        TTransazione t(c);
        // With more than one subsystem the terminal power is always typed.
        db::ExecSQLParams(c,
                          "UPDATE Zone_Sistemi SET PCalcolata = False WHERE ParentID = ? AND Servizio = ? AND "
                          "PCalcolata = True",
                          Variant::Array({ZonaID, Servizio}));
        db::ExecSQLParams(c, "INSERT INTO Zone_Sistemi (ParentID, Servizio, PCalcolata) VALUES (?, ?, False)",
                          Variant::Array({ZonaID, Servizio}));
        id = Valore(c, "SELECT Max(ID) FROM Zone_Sistemi WHERE ParentID = ?", ZonaID).AsInteger();
        db::ExecSQLParams(c, "INSERT INTO Distribuzione (IDSistema, Servizio, Primario) VALUES (?, ?, False)",
                          Variant::Array({id, Servizio}));
        t.Conferma();
    }
    c.SetModified(true);
    if (Document.Zone_Sistemi.Active()) db::RequeryDataSet(Document.Zone_Sistemi);
    // The tabs rebuilt: a second heating subsystem turns "Calcolata" off for the zone.
    DisattivaPCalcolata(Document, ZonaID);
    if (Document.Zone_Sistemi.Active()) Document.Zone_Sistemi.Locate("ID", id);
    Document.NotifyCalculationReset(false);
    return id;
}

void EliminaSottosistema(TDocument &Document, int ZonaID, int SistemaID)
{
    db::TQXConnection &c = Document.Connection;
    VerificaScenariZona(c, ZonaID);
    {
        TTransazione t(c);
        db::ExecSQLParams(c, "DELETE FROM Distribuzione WHERE IDSistema = ?", SistemaID);
        db::ExecSQLParams(c, "DELETE FROM Zone_Sistemi WHERE (ID = ?) AND (ParentID = ?)",
                          Variant::Array({SistemaID, ZonaID}));
        t.Conferma();
    }
    c.SetModified(true);
    if (Document.Zone_Sistemi.Active()) {
        if (Document.Zone_Sistemi.State() == db::dsEdit || Document.Zone_Sistemi.State() == db::dsInsert)
            Document.Zone_Sistemi.Cancel();
        db::RequeryDataSet(Document.Zone_Sistemi);
    }
    Document.NotifyCalculationReset(false);
}

bool DisattivaPCalcolata(TDocument &Document, int ZonaID)
{
    const auto s = TSottosistemiZona::Da(Document, ZonaID);
    if (s.PCalcolataAbilitata()) return false;
    const int64_t n = db::ExecSQLParams(
        Document.Connection, "UPDATE Zone_Sistemi SET PCalcolata = False WHERE ParentID = ? AND PCalcolata = True",
        ZonaID);
    if (n == 0) return false;
    Document.Connection.SetModified(true);
    if (Document.Zone_Sistemi.Active()) db::RefreshDataSet(Document.Zone_Sistemi, "ID");
    return true;
}

const std::vector<TTerminale> &TerminaliRiscaldamento()
{
    static const std::vector<TTerminale> righe = {
        {1, "Radiatori su parete esterna isolata", true, true},
        {2, "Radiatori su parete interna", true, true},
        {3, "Ventilconvettori", true, true},
        {4, "Termoconvettori", true, false},
        {5, "Bocchette in sistemi ad aria calda", true, true},
        {6, "Generatore d'aria calda singolo a basamento o pensile", false, true},
        {7, "Generatore d'aria calda singolo pensile a condensazione", false, true},
        {8, "Aerotermi ad acqua", false, true},
        {9, "Strisce radianti ad acqua, a vapore, a fuoco diretto", false, true},
        {10, "Riscaldatore ad infrarossi", true, true},
        {11, "Pannelli annegati a pavimento", true, true},
        {12, "Pannelli annegati a pavimento (isolati)", false, true},
        {13, "Pannelli annegati a soffitto", true, false},
        {14, "Pannelli a parete", true, false},
    };
    return righe;
}

std::vector<TTerminale> TerminaliPerAltezza(const Variant &AltezzaLocali)
{
    const bool basso = InteroOppure(AltezzaLocali, 0) == 0;
    std::vector<TTerminale> r;
    for (const auto &t : TerminaliRiscaldamento())
        if (basso ? t.H1 : t.H2) r.push_back(t);
    return r;
}

Variant TerminaleDopoCambioAltezza(const Variant &Terminale)
{
    if (Terminale.IsNullOrEmpty()) return Terminale;
    const int t = Terminale.AsInteger();
    for (const auto &r : TerminaliRiscaldamento())
        if (r.ID == t && r.H1 != r.H2) return t == 12 ? Variant(11) : Variant::Null();
    return Terminale;
}

int AggiornaTerminaliPerAltezza(TDocument &Document, int ZonaID, const Variant &VecchiaAltezza,
                                const Variant &NuovaAltezza)
{
    const bool primaBassa = InteroOppure(VecchiaAltezza, 0) == 0, dopoBassa = InteroOppure(NuovaAltezza, 0) == 0;
    if (primaBassa == dopoBassa) return 0;
    int n = 0;
    db::TDataSet &sistemi = Document.Zone_Sistemi;
    int corrente = 0;
    if (sistemi.Active() && !sistemi.IsEmpty() && InteroOppure(sistemi.FieldByName("ParentID").Value(), 0) == ZonaID &&
        InteroOppure(sistemi.FieldByName("Servizio").Value()) == 0) {
        corrente = InteroOppure(sistemi.FieldByName("ID").Value(), 0);
        const Variant prima = sistemi.FieldByName("TerminaliIndex").Value();
        const Variant dopo = TerminaleDopoCambioAltezza(prima);
        if (!(dopo.IsNullOrEmpty() && prima.IsNullOrEmpty()) &&
            (dopo.IsNullOrEmpty() != prima.IsNullOrEmpty() || dopo.AsInteger() != prima.AsInteger())) {
            if (sistemi.State() != db::dsEdit && sistemi.State() != db::dsInsert) sistemi.Edit();
            sistemi.FieldByName("TerminaliIndex").SetValue(dopo);
            ++n;
        }
    }
    auto q = db::NewSQLQuery(Document.Connection,
                             "SELECT ID, TerminaliIndex FROM Zone_Sistemi WHERE ((ParentID = ?) AND (ID <> ?) AND "
                             "(Servizio = ?))",
                             Variant::Array({ZonaID, corrente, 0}));
    std::vector<std::pair<int, Variant>> cambi;
    for (q->Open(); !q->Eof(); q->Next()) {
        const Variant prima = q->FieldByName("TerminaliIndex").Value();
        const Variant dopo = TerminaleDopoCambioAltezza(prima);
        if (prima.IsNullOrEmpty() || (!dopo.IsNullOrEmpty() && dopo.AsInteger() == prima.AsInteger())) continue;
        cambi.emplace_back(q->FieldByName("ID").AsInteger(), dopo);
    }
    if (!cambi.empty()) {
        TTransazione t(Document.Connection);
        for (const auto &[id, dopo] : cambi)
            db::ExecSQLParams(Document.Connection, "UPDATE Zone_Sistemi SET TerminaliIndex = ? WHERE ID = ?",
                              Variant::Array({dopo, id}));
        t.Conferma();
        Document.Connection.SetModified(true);
        n += static_cast<int>(cambi.size());
    }
    return n;
}

std::vector<int> ImpiantiRegolazione(const Variant &Terminale)
{
    if (ValoreIn(Terminale, {11, 12, 13, 14})) return {2, 3};
    return {1, 2, 3};
}

std::vector<int> CaratteristicheRaffAmmesse(const Variant &Tipo)
{
    switch (InteroOppure(Tipo, 0)) {
    case 1: return {0, 1};
    case 2:
    case 3: return {0, 2, 3};
    default: return {};
    }
}

std::optional<int> CorreggiCaratteristicheRaff(const Variant &Tipo, const Variant &Caratteristiche)
{
    if (Tipo.IsNullOrEmpty() || Caratteristiche.IsNullOrEmpty()) return std::nullopt;
    const int t = Tipo.AsInteger(), c = Caratteristiche.AsInteger();
    if (t == 1) {
        if (c != 0 && c != 1) return 1;
    } else if (c == 1)
        return 3;
    return std::nullopt;
}

Variant RendimentoEmissioneRiscaldamento(const TInputEmissione &Input)
{
    if (Input.Terminale.IsNullOrEmpty()) return Variant::Null();
    const int t = Input.Terminale.AsInteger();
    if (t < 1 || t > 14) return Variant::Null();
    return Variant(engine::GetEmissionEfficiency(
        static_cast<engine::TUNIEmissioneTerminali>(t), Input.TMandata, Input.PareteRiflettente,
        Input.PareteNonIsolata,
        static_cast<engine::TUNIEmissioneAltezzaLocale>(std::clamp(InteroOppure(Input.AltezzaLocali, 0), 0, 3)), 0));
}

Variant RendimentoRegolazioneRiscaldamento(const Variant &Tipo, const Variant &Caratteristiche, const Variant &Impianto)
{
    if (Tipo.IsNullOrEmpty()) return Variant::Null();
    const int t = Tipo.AsInteger();
    if (t < 1 || t > 5) return Variant::Null();
    const int c = std::clamp(InteroOppure(Caratteristiche, 0), 0, 4);
    const int i = std::clamp(InteroOppure(Impianto, 1) - 1, 0, 2);
    return Variant(engine::GetControlEfficiency(static_cast<engine::TUNIRegolazioneTipo>(t),
                                                static_cast<engine::TUNIRegolazioneCaratteristiche>(c),
                                                static_cast<engine::TUNIRegolazioneSistemi>(i), 0, 0));
}

Variant RendimentoEmissioneRaffrescamento(const Variant &Terminale)
{
    if (Terminale.IsNullOrEmpty()) return Variant::Null();
    const int t = Terminale.AsInteger();
    if (t < 1 || t > 12) return Variant(0.0);
    return Variant(engine::GetCoolingEmissionEfficiency(static_cast<engine::TUNIEmissioneRaffrescamentoTerminali>(t)));
}

Variant RendimentoRegolazioneRaffrescamento(const Variant &Tipo, const Variant &Caratteristiche)
{
    if (Tipo.IsNullOrEmpty()) return Variant::Null();
    const int t = Tipo.AsInteger();
    if (t < 1 || t > 3) return Variant(0.0);
    const int c = std::clamp(InteroOppure(Caratteristiche, 0), 0, 3);
    return Variant(engine::GetCoolingControlEfficiency(
        static_cast<engine::TUNIRegolazioneRaffrescamentoTipo>(t),
        static_cast<engine::TUNIRegolazioneRaffrescamentoCaratteristiche>(c)));
}

// --- summer loads and audit ----------------------------------------------------------

std::vector<bool> ProfiloDaMaschera(const Variant &Maschera)
{
    std::vector<bool> r(24, false);
    const int m = InteroOppure(Maschera, 0);
    for (int h = 0; h < 24; ++h) r[h] = (m >> h) & 1;
    return r;
}

int MascheraDaProfilo(const std::vector<bool> &Ore)
{
    int m = 0;
    for (size_t h = 0; h < Ore.size() && h < 24; ++h)
        if (Ore[h]) m |= 1 << h;
    return m;
}

std::vector<int> DescrizioniIlluminazione(const Variant &Tipo)
{
    switch (InteroOppure(Tipo, 0)) {
    case 1: return {1, 2, 4};
    case 2: return {3, 4};
    default: return {};
    }
}

Variant DensitaOccupazione(TDocument &Document, const Variant &Classificazione)
{
    if (Classificazione.IsNullOrEmpty()) throw EWarning(kClassificazioneNonDefinita);
    auto *manager = dynamic_cast<framework::TDocsManager *>(Document.Owner());
    framework::TArchiveBase *archivio = manager ? manager->GetArchiveData() : nullptr;
    if (!archivio) throw EWarning(document::kNoTechnicalArchive);
    return db::LookupValue(archivio->Connection, "SELECT [is] FROM Classificazioni WHERE ID = ?", Classificazione);
}

} // namespace kelvo::editor
