// Data conversions of a project database rebuilt from an older schema
// version: the framework's rebuild copies the rows table by table; what a
// plain copy cannot do (defaults of new columns, renumbered codes, data moved
// between tables, the floor-plan XML) is done here, step by step, each step
// named after the version it brings the database to.

#include "document/dmDocument.h"

#include "framework/KelvoUtils.h"
#include "lib/db/ADODB.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/SqliteDatabase.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"
#include "lib/xml/XMLDocument.h"

#include <charconv>
#include <cmath>
#include <mutex>
#include <sstream>

namespace kelvo::document {

namespace {

// Versions as MajorVersion * 256 + MinorVersion.
constexpr uint16_t Ver(int major, int minor) { return uint16_t(major * 256 + minor); }

// The municipality kind of the climate archive that the old codes refer to.
constexpr int kTipoComune = 25;

std::mutex lookupMutex;
TComuneLookup &RegisteredLookup()
{
    static TComuneLookup lookup;
    return lookup;
}

std::string Text(const Variant &v) { return v.IsNullOrEmpty() ? std::string() : v.AsString(); }

// The rows of a query, read by column name. A column the query does not have
// is an error, as it would be for the recordset.
class TRows {
public:
    TRows(db::SqliteDatabase &database, const std::string &sql, const std::vector<Variant> &params = {})
        : rs_(database.Query(sql, params))
    {
    }
    size_t Count() const { return rs_.rows.size(); }
    bool Empty() const { return rs_.rows.empty(); }
    bool Has(const std::string &column) const { return Index(column) >= 0; }
    const Variant &Value(size_t row, const std::string &column) const
    {
        const int i = Index(column);
        if (i < 0) throw EDatabaseError("Campo \"" + column + "\" non trovato");
        return rs_.rows[row][size_t(i)];
    }
    const std::vector<db::ColumnInfo> &Columns() const { return rs_.columns; }
    const std::vector<Variant> &Row(size_t row) const { return rs_.rows[row]; }

private:
    int Index(const std::string &column) const
    {
        for (size_t i = 0; i < rs_.columns.size(); ++i)
            if (SameText(rs_.columns[i].name, column)) return int(i);
        return -1;
    }
    db::ResultSet rs_;
};

struct TUpgrade {
    db::SqliteDatabase &oldDb;
    db::SqliteDatabase &newDb;
    const TComuneLookup &lookup;

    bool FindComune(const Variant &codice, std::string &nome, std::string &provincia) const
    {
        nome.clear();
        provincia.clear();
        return lookup && !codice.IsNullOrEmpty() && lookup(codice, nome, provincia);
    }
    void Exec(const std::string &sql, const std::vector<Variant> &params = {}) { newDb.Execute(sql, params); }
};

// --- The steps ---------------------------------------------------------------------

void Step1_4(TUpgrade &u)
{
    u.Exec("UPDATE DatiGenerali SET TipoIntervento = TipoIntervento+1, TipoInterventoImpianto = TipoInterventoImpianto+1");
}

void Step1_9(TUpgrade &u)
{
    u.Exec("UPDATE Vetrate SET k3 = ? WHERE k3 IS NULL", {0.85});
    u.Exec("UPDATE Zone_Sistemi SET NumTerm = ?, PCalcolata = ? WHERE Servizio = ?", {1, false, 0});
    u.Exec("UPDATE GeneratoriTermici SET CalcoloAcsSeparato = ?", {false});
}

void Step1_10(TUpgrade &u)
{
    // Electric generators whose tree node is gone.
    u.Exec("DELETE FROM GeneratoriElettrici WHERE NOT EXISTS (SELECT 1 FROM Tree WHERE Tree.ID = GeneratoriElettrici.ID)");
    u.Exec("UPDATE Zone_Centrali SET IDDistribuzioneRisc = NULL, IDDistribuzioneAcs = NULL, IDDistribuzioneRaff = NULL");
    u.Exec("UPDATE Distribuzione SET UsaDatiUtenza = ?, Nome = NULL", {true});
}

void Step1_11(TUpgrade &u)
{
    u.Exec("UPDATE Zone_Sistemi SET femb = ?, CorrezioneEtaE = ? WHERE femb IS NULL", {1, false});
    // The 0/1 code of the flow direction was inverted.
    u.Exec("UPDATE [Zone] SET DirezioneFlussoVentilazione = 1-DirezioneFlussoVentilazione");
    u.Exec("UPDATE Distribuzione_Tubazioni SET V = ? WHERE Fluido = ?", {4, 1});
}

// Codes 1 and 2 of the old classification depended on the building type.
bool ConvertClassificazione(const Variant &oldValue, bool tipoEdificio, int32_t &newValue)
{
    const int32_t c = db::VarToIntZero(oldValue);
    if (c != 1 && c != 2) return false;
    newValue = tipoEdificio ? 2 : (c == 1 ? 0 : 1);
    return true;
}

int32_t ConvertAPERichiesta(const Variant &oldValue)
{
    switch (db::VarToIntZero(oldValue)) {
    case 0: return 0;
    case 8: return 1;
    case 12: return 3;
    default: return 2;
    }
}

const char *const kDesignerColumns[] = {
    "TitoloProgettistaArchitettonico", "ProgettistaArchitettonico", "TelefonoProgettistaArchitettonico",
    "FAXProgettistaArchitettonico", "EmailProgettistaArchitettonico", "AziendaProgettistaArchitettonico",
    "TitoloProgettistaImpiantiElettrici", "ProgettistaImpiantiElettrici", "AziendaProgettistaImpiantiElettrici",
    "TitoloProgettistaImpianti", "ProgettistaImpianti", "TelefonoProgettistaImpianti", "FAXProgettistaImpianti",
    "EmailProgettistaImpianti", "AziendaProgettistaImpianti", "Costruttore", "TelefonoCostruttore",
    "FAXCostruttore", "EmailCostruttore", "TitoloDirettoreLavori", "DirettoreLavori", "TelefonoDirettoreLavori",
    "FAXDirettoreLavori", "EmailDirettoreLavori"};

const char *const kAddressColumns[] = {"IndirizzoProgettistaArchitettonico", "IndirizzoProgettistaImpianti",
                                       "IndirizzoCostruttore", "IndirizzoDirettoreLavori"};
// The certificate's own address and municipality columns of the same people.
const char *const kABAddressColumns[] = {"ABProgettistaArchitettonicoIndirizzo", "ABProgettistaImpiantiIndirizzo",
                                         "ABCostruttoreIndirizzo", "ABDirettoreLavoriIndirizzo"};
const char *const kABComuneColumns[] = {"ABProgettistaArchitettonicoComune", "ABProgettistaImpiantiComune",
                                        "ABCostruttoreComune", "ABDirettoreLavoriComune"};

void Step1_12(TUpgrade &u)
{
    TRows general(u.oldDb, "SELECT * FROM DatiGenerali");
    TRows certificates(u.oldDb, "SELECT * FROM Certificazioni");
    if (!general.Empty()) {
        std::string nome, provincia;
        if (u.FindComune(general.Value(0, "ComuneSoggettoCertificatore"), nome, provincia))
            u.Exec("UPDATE DatiGenerali SET ComuneSoggettoCertificatore = ?", {nome + " (" + provincia + ")"});

        const bool abruzzo = db::VarToIntZero(general.Value(0, "MetodoCalcolo")) == 9;
        for (size_t r = 0; r < certificates.Count(); ++r) {
            const Variant id = certificates.Value(r, "ID");
            auto text = [&](const char *column) { return Variant(Text(certificates.Value(r, column))); };
            u.Exec("UPDATE Certificazioni SET ERProprietario = ? WHERE ID = ?",
                   {Text(certificates.Value(r, "CognomeProprietario")) + " " +
                        Text(certificates.Value(r, "NomeProprietario")),
                    id});
            std::string comune, prov;
            u.FindComune(certificates.Value(r, "ComuneProprietario"), comune, prov);
            std::vector<Variant> owner = {id,
                                          text("CognomeProprietario"),
                                          text("NomeProprietario"),
                                          text("IndirizzoProprietario"),
                                          text("CivicoProprietario"),
                                          comune,
                                          prov,
                                          text("TelefonoProprietario"),
                                          text("EMailProprietario")};
            if (abruzzo) {
                owner.push_back(text("ABProprietarioCap"));
                owner.push_back(text("CodiceFiscaleProprietario"));
                u.Exec("INSERT INTO Proprietari (IDCertificazione, Cognome, Nome, Indirizzo, Civico, Comune, Provincia, "
                       "Telefono, Email, CAP, CodiceFiscale) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       owner);
                for (size_t k = 0; k < 4; ++k) {
                    u.Exec(std::string("UPDATE Certificazioni SET ") + kAddressColumns[k] + " = ? WHERE ID = ?",
                           {text(kABAddressColumns[k]), id});
                    // Without a municipality list the codes stay: they are all
                    // there is of those municipalities.
                    if (!u.lookup) continue;
                    std::string name, unused;
                    u.FindComune(certificates.Value(r, kABComuneColumns[k]), name, unused);
                    u.Exec(std::string("UPDATE Certificazioni SET ") + kABComuneColumns[k] + " = ? WHERE ID = ?",
                           {name, id});
                }
            } else {
                owner.push_back(text("CodiceFiscaleProprietario"));
                u.Exec("INSERT INTO Proprietari (IDCertificazione, Cognome, Nome, Indirizzo, Civico, Comune, Provincia, "
                       "Telefono, Email, CodiceFiscale) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                       owner);
                std::vector<Variant> addresses;
                std::string set;
                for (const char *column : kAddressColumns) {
                    set += std::string(set.empty() ? "" : ", ") + column + " = ?";
                    addresses.push_back(Text(general.Value(0, column)));
                }
                u.Exec("UPDATE Certificazioni SET " + set, addresses);
            }
        }

        std::vector<Variant> designers;
        std::string set;
        for (const char *column : kDesignerColumns) {
            set += std::string(set.empty() ? "" : ", ") + column + " = ?";
            designers.push_back(Text(general.Value(0, column)));
        }
        u.Exec("UPDATE Certificazioni SET " + set, designers);

        u.Exec("UPDATE DatiGenerali SET APERichiesta = ?", {ConvertAPERichiesta(general.Value(0, "APERichiesta"))});

        const Variant tipo = general.Value(0, "TipoEdificio");
        const bool tipoEdificio = !tipo.IsNullOrEmpty() && tipo.AsBoolean();
        int32_t value = 0;
        if (ConvertClassificazione(general.Value(0, "Classificazione"), tipoEdificio, value))
            u.Exec("UPDATE DatiGenerali SET Classificazione = ?", {value});
        TRows zones(u.oldDb, "SELECT ID, Classificazione FROM [Zone]");
        for (size_t r = 0; r < zones.Count(); ++r)
            if (ConvertClassificazione(zones.Value(r, "Classificazione"), tipoEdificio, value))
                u.Exec("UPDATE [Zone] SET Classificazione = ? WHERE ID = ?", {value, zones.Value(r, "ID")});
    }

    // The measures of the dwelling units now belong to every certificate.
    TRows ids(u.oldDb, "SELECT ID FROM Certificazioni");
    TRows measures(u.oldDb, "SELECT * FROM Subalterni_Interventi");
    if (ids.Empty() || measures.Empty()) return;
    for (size_t c = 0; c < ids.Count(); ++c)
        for (size_t m = 0; m < measures.Count(); ++m) {
            auto v = [&](const char *column) { return measures.Value(m, column); };
            u.Exec("INSERT INTO Certificazioni_Interventi (ParentID, IDIntervento, Intervento, TipoIntervento, Costo, "
                   "EP, T, Destinazione, Area, Classe, Priorita, RiduzioneCO2) "
                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {ids.Value(c, "ID"), v("IDIntervento"), Text(v("Intervento")), v("TipoIntervento"), v("Costo"),
                    v("EP"), v("T"), v("Destinazione"), v("Area"), Text(v("Classe")), v("Priorita"),
                    v("RiduzioneCO2")});
        }
}

void Step1_13(TUpgrade &u)
{
    u.Exec("UPDATE Vetrate SET Emissivita = ? WHERE Emissivita IS NULL", {0.837});
    u.Exec("UPDATE Vetrate SET SpessoreVetro = ? WHERE SpessoreVetro IS NULL", {4});
    u.Exec("UPDATE Vetrate SET ConduttivitaVetro = ? WHERE ConduttivitaVetro IS NULL", {1});
    u.Exec("UPDATE Vetrate SET Gas = ? WHERE Gas IS NULL", {0});
    u.Exec("UPDATE Vetrate SET Concentrazione = ? WHERE Concentrazione IS NULL", {90});
    u.Exec("UPDATE Vetrate SET Emissivita1 = ?, Gas1 = ?, SpessoreVetro1 = ?, ConduttivitaVetro1 = ?, "
           "Concentrazione1 = ?, SpessoreVetro2 = ?, ConduttivitaVetro2 = ?, Emissivita2 = ?",
           {0.837, 0, 4, 1, 90, 4, 1, 0.837});
    u.Exec("UPDATE Vetrate SET SpessoreVetro1 = SpessoreVetro, ConduttivitaVetro1 = ConduttivitaVetro WHERE TipoVetrata > 0");
    u.Exec("UPDATE Vetrate SET SpessoreVetro2 = SpessoreVetro, ConduttivitaVetro2 = ConduttivitaVetro, Gas1 = Gas, "
           "Concentrazione1 = Concentrazione, SpessoreIntercapedini1 = SpessoreIntercapedini WHERE TipoVetrata > 1");

    // The heat-pump efficiency from the two electricity factors.
    double s = 0;
    TRows factors(u.newDb, "SELECT fpel, fpelren FROM DatiGenerali");
    if (!factors.Empty())
        s = db::VarToFloatZero(factors.Value(0, "fpel")) + db::VarToFloatZero(factors.Value(0, "fpelren"));
    if (!(s > 0)) s = 2.5;
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, 1.0 / s, std::chars_format::fixed, 3);
    double etapdc = 0;
    std::from_chars(buffer, written.ptr, etapdc);
    u.Exec("UPDATE DatiGenerali SET etapdc = ?", {etapdc});
}

void Step1_14(TUpgrade &u)
{
    std::unique_ptr<TRows> runs;
    try {
        runs = std::make_unique<TRows>(u.oldDb, "SELECT * FROM Distribuzione_Tubazioni WHERE Scenario = ?",
                                       std::vector<Variant>{true});
    } catch (const std::exception &) {
        return;  // a database without scenario pipe runs
    }
    std::vector<std::string> targetColumns;
    for (const db::TableColumn &c : u.newDb.TableColumns("ScenariDistribuzione_Tubazioni"))
        targetColumns.push_back(c.name);
    for (size_t r = 0; r < runs->Count(); ++r) {
        u.Exec("DELETE FROM Distribuzione_Tubazioni WHERE ID = ?", {runs->Value(r, "ID")});
        std::string names, marks;
        std::vector<Variant> values;
        for (size_t i = 0; i < runs->Columns().size(); ++i) {
            const std::string &name = runs->Columns()[i].name;
            bool known = false;
            for (const std::string &t : targetColumns) known = known || SameText(t, name);
            if (!known) continue;  // a column the scenario table does not have is skipped
            names += (names.empty() ? "[" : ", [") + name + "]";
            marks += marks.empty() ? "?" : ", ?";
            values.push_back(runs->Row(r)[i]);
        }
        if (values.empty()) continue;
        try {
            u.Exec("INSERT INTO ScenariDistribuzione_Tubazioni (" + names + ") VALUES (" + marks + ")", values);
        } catch (const EDatabaseError &) {
            // A run the scenario table refuses is left out, as it always was.
        }
    }
}

// The floor plan stored in the layout row: loaded, changed by patch, saved
// back. Nothing happens without a row or without data.
template <typename Patch> void PatchLayout(TUpgrade &u, Patch patch)
{
    TRows layout(u.newDb, "SELECT ID, Data FROM Disegno_DatiGenerali");
    if (layout.Empty() || layout.Value(0, "Data").IsNullOrEmpty()) return;
    const Variant &data = layout.Value(0, "Data");
    TXMLDocument xml;
    if (data.IsText()) {
        const std::string &text = data.AsString();
        xml.LoadFromVariant(Variant(Bytes(text.begin(), text.end())));
    } else {
        xml.LoadFromVariant(data);
    }
    patch(xml);
    std::ostringstream out;
    xml.SaveToStream(out);
    const std::string saved = out.str();
    u.Exec("UPDATE Disegno_DatiGenerali SET Data = ? WHERE ID = ?",
           {Variant(Bytes(saved.begin(), saved.end())), layout.Value(0, "ID")});
}

// The layout keeps its values as child elements.
double ElementNumber(const IXMLNodePtr &node, const char *name)
{
    IXMLNodePtr child = node->FindChild(name);
    return child ? child->GetAsFloat() : 0.0;
}

void Step1_15(TUpgrade &u)
{
    bool hasRicambi = true;
    try {
        u.oldDb.Query("SELECT Ricambi FROM ScenariVentilazione");
    } catch (const std::exception &) {
        hasRicambi = false;  // the older ventilation data: the minimum natural flow is recomputed
    }
    if (!hasRicambi) {
        u.Exec("UPDATE [Zone] SET PortataMinVentNaturale = NULL WHERE (Classificazione IS NULL) OR "
               "(Classificazione BETWEEN ? AND ?) OR (Classificazione = ?)",
               {0, 3, 14});
        u.Exec("UPDATE ScenariVentilazione SET PortataMinVentNaturale = NULL WHERE ID IN (SELECT Tree.ID FROM Tree "
               "INNER JOIN [Zone] ON Tree.RifID = [Zone].ID WHERE ([Zone].Classificazione BETWEEN ? AND ?) OR "
               "([Zone].Classificazione = ?))",
               {0, 3, 14});
    }
    PatchLayout(u, [](TXMLDocument &xml) {
        IXMLNodeListPtr rooms = xml.SelectNodes("/Layout/Piani/Piano/Locali/Locale");
        for (int i = 0; i < rooms->GetCount(); ++i) {
            IXMLNodePtr room = rooms->GetItem(i);
            room->GetChild("ClasseVapore")->SetText("3");
            if (ElementNumber(room, "AltezzaPianoLavoro") == 0) room->GetChild("AltezzaPianoLavoro")->SetText("0.8");
        }
    });
}

void Step1_16(TUpgrade &u)
{
    TRows fuels(u.newDb, "SELECT ID, Nome FROM Combustibili WHERE Tipo = ?", {61});
    for (size_t r = 0; r < fuels.Count(); ++r)
        u.Exec("UPDATE Combustibili SET Tipologia = ? WHERE ID = ?",
               {framework::FuelTypeFromName(Text(fuels.Value(r, "Nome"))), fuels.Value(r, "ID")});
    u.Exec("UPDATE GeneratoriTermici SET etagF6 = etagF3");
}

void Step1_17(TUpgrade &u)
{
    for (const char *table : {"DatiGenerali", "[Zone]"}) {
        const std::string update = std::string("UPDATE ") + table + " SET Classificazione = ? WHERE Classificazione = ?";
        u.Exec(update, {-1, 2});
        u.Exec(update, {2, 1});
        u.Exec(update, {1, -1});
    }
}

void Step1_21(TUpgrade &u)
{
    u.Exec("UPDATE GeneratoriTermici SET pdcServiziRecuperi = ? WHERE pdcServiziRecuperi = ?", {3, 0});

    // Material categories from the old kind. Old and new rows are the same
    // materials under the same ID; their order proves nothing.
    TRows materials(u.oldDb, "SELECT ID, Tipologia FROM Materiali");
    for (size_t r = 0; r < materials.Count(); ++r) {
        const int32_t tipologia = db::VarToIntZero(materials.Value(r, "Tipologia"));
        const int32_t categoria = tipologia == 1 ? 7 : tipologia == 2 ? 6 : 13;
        u.Exec("UPDATE Materiali SET Categoria = ? WHERE ID = ?", {categoria, materials.Value(r, "ID")});
    }

    PatchLayout(u, [&u](TXMLDocument &xml) {
        IXMLNodeListPtr windows = xml.SelectNodes("/Layout/Piani/Piano/Pareti/Parete/Serramenti/Serramento");
        for (int i = 0; i < windows->GetCount(); ++i) {
            IXMLNodePtr window = windows->GetItem(i);
            const int32_t id = int32_t(ElementNumber(window, "ID_Struttura"));
            if (TRows(u.newDb, "SELECT ID FROM Finestre WHERE ID = ?", {id}).Empty()) continue;
            if (ElementNumber(window, "TipoSchermo") == 0) window->GetChild("TipoSchermo")->SetText("1");
        }
    });
}

void Step1_23(TUpgrade &u)
{
    std::unique_ptr<TRows> calcoli;
    try {
        calcoli = std::make_unique<TRows>(u.oldDb, "SELECT ScenarioScelto FROM Calcoli");
    } catch (const std::exception &) {
        return;  // no calculation table in this database
    }
    if (calcoli->Empty()) return;
    TRows general(u.newDb, "SELECT TOP 1 ID FROM DatiGenerali");
    if (general.Empty()) return;
    u.Exec("UPDATE DatiGenerali SET ScenarioScelto = ? WHERE ID = ?",
           {calcoli->Value(0, "ScenarioScelto"), general.Value(0, "ID")});
}

// The envelope descriptions of the certificate were declared as whole
// numbers although the certificate dialog writes text into them; their
// numbers are kept as the text of the number.
const char *const kTipologieInvolucro[] = {"TipologiaCopertura", "TipologiaTelaio", "TipologiaVetro",
                                           "TipologiaOmbreggiatura"};

void Step1_25(TUpgrade &u)
{
    std::vector<std::string> present;
    {
        TRows columns(u.oldDb, "SELECT * FROM Certificazioni WHERE 0 = 1");
        for (const char *c : kTipologieInvolucro)
            if (columns.Has(c)) present.push_back(c);
    }
    if (present.empty()) return;
    std::string select = "SELECT ID";
    for (const std::string &c : present) select += ", [" + c + "]";
    TRows rows(u.oldDb, select + " FROM Certificazioni");
    for (size_t r = 0; r < rows.Count(); ++r)
        for (const std::string &c : present) {
            const Variant &v = rows.Value(r, c);
            if (v.IsNullOrEmpty() || v.IsText()) continue;
            // A whole number in a real reads as that number, not with its decimals.
            const double x = v.AsFloat();
            const std::string text = std::isfinite(x) && x == std::floor(x) && std::fabs(x) < 1e15
                                         ? std::to_string(int64_t(x))
                                         : v.AsString();
            u.Exec("UPDATE Certificazioni SET [" + c + "] = ? WHERE ID = ?", {text, rows.Value(r, "ID")});
        }
}

// Before 1.12 "Subalterni_Interventi" held the recommended measures of the
// dwelling units (moved to the certificates by Step1_12); the name now holds
// the units' past improvements. What the copy brought over from the old
// measures is no improvement.
void Step1_27(TUpgrade &u)
{
    if (!u.oldDb.TableExists("Subalterni_Interventi")) return;
    for (const auto &c : u.oldDb.TableColumns("Subalterni_Interventi"))
        if (c.name == "ID_Subalterno") return;
    u.Exec("DELETE FROM Subalterni_Interventi");
}

struct TStep {
    uint16_t below;
    void (*run)(TUpgrade &);
};

// In the order they run; a step runs when the old version is below its own.
const TStep kSteps[] = {
    {Ver(1, 4), Step1_4},   {Ver(1, 9), Step1_9},   {Ver(1, 10), Step1_10}, {Ver(1, 11), Step1_11},
    {Ver(1, 12), Step1_12}, {Ver(1, 13), Step1_13}, {Ver(1, 14), Step1_14}, {Ver(1, 15), Step1_15},
    {Ver(1, 16), Step1_16}, {Ver(1, 17), Step1_17}, {Ver(1, 21), Step1_21}, {Ver(1, 23), Step1_23},
    {Ver(1, 25), Step1_25}, {Ver(1, 27), Step1_27},
};

// Below this version the stored results were made by an older calculation.
constexpr uint16_t kResultsValidFrom = Ver(1, 22);
// Below this version the audit-scenario results use the old element name.
constexpr uint16_t kScenariRenamedIn = Ver(1, 24);

} // namespace

TComuneLookup SetUpgradeComuneLookup(TComuneLookup lookup)
{
    std::lock_guard<std::mutex> lock(lookupMutex);
    TComuneLookup previous = std::move(RegisteredLookup());
    RegisteredLookup() = std::move(lookup);
    return previous;
}

uint16_t ReadOldVersion(db::SqliteDatabase &oldDatabase)
{
    try {
        TRows versione(oldDatabase, "SELECT * FROM _Versione");
        if (versione.Empty()) return 0;
        const int32_t major = versione.Value(0, "MajorVersion").AsInteger();
        const int32_t minor = versione.Value(0, "MinorVersion").AsInteger();
        return uint16_t((major << 8) | minor);
    } catch (const std::exception &) {
        return 0;
    }
}

namespace {

// Rooms of collective use and seasons were once kept apart from their nodes:
// a deleted node left its row (and a season its readings) behind, which the
// engine still charged and calculated. Whatever has no node goes now, before
// the relations that tie them to their nodes are applied.
void DropAccountingRowsWithoutNode(TUpgrade &u)
{
    db::SqliteDatabase &n = u.newDb;
    if (!n.TableExists("Contabilizzazione_Tree")) return;
    const char *noNode = " NOT IN (SELECT ID FROM Contabilizzazione_Tree)";
    auto drop = [&](const char *table, const char *where) {
        if (n.TableExists(table)) n.Execute(std::string("DELETE FROM ") + table + " WHERE " + where);
    };
    drop("Contabilizzazione_Locali", (std::string("ID IS NULL OR ID") + noNode).c_str());
    drop("Contabilizzazione_ContStagioni", (std::string("ID IS NULL OR ID") + noNode).c_str());
    for (const char *t : {"Contabilizzazione_ContStagioni_Generatori", "Contabilizzazione_ContStagioni_Vettori",
                          "Contabilizzazione_ContStagioni_Subalterni", "Contabilizzazione_ContStagioni_Locali",
                          "Contabilizzazione_ContStagioni_LocaliUsoCollettivo"})
        drop(t, "IDStagione IS NOT NULL AND IDStagione NOT IN (SELECT ID FROM Contabilizzazione_ContStagioni)");
    drop("Contabilizzazione_ContStagioni_LocaliUsoCollettivo",
         "IDLocale IS NOT NULL AND IDLocale NOT IN (SELECT ID FROM Contabilizzazione_Locali)");
}

} // namespace

void UpgradeDocumentData(db::SqliteDatabase &oldDatabase, db::SqliteDatabase &newDatabase, const TComuneLookup &lookup)
{
    const uint16_t version = ReadOldVersion(oldDatabase);
    TUpgrade upgrade{oldDatabase, newDatabase, lookup};
    newDatabase.BeginTrans();
    try {
        for (const TStep &step : kSteps)
            if (version < step.below) step.run(upgrade);
        DropAccountingRowsWithoutNode(upgrade);
        newDatabase.CommitTrans();
    } catch (...) {
        newDatabase.RollbackTrans();
        throw;
    }
}

void UpgradeDocumentData(db::SqliteDatabase &oldDatabase, db::SqliteDatabase &newDatabase)
{
    TComuneLookup lookup;
    {
        std::lock_guard<std::mutex> lock(lookupMutex);
        lookup = RegisteredLookup();
    }
    UpgradeDocumentData(oldDatabase, newDatabase, lookup);
}

void ConvertDocumentDatabase(db::TQXConnection &connection, uint16_t oldVersion)
{
    // The result files are beside the rebuilt file only now, so the renaming
    // of the audit-scenario results runs here rather than with the data steps;
    // results about to be deleted are not rewritten first.
    if (oldVersion < kResultsValidFrom) TDocument::DeleteCalcResults(connection);
    else if (oldVersion < kScenariRenamedIn) TDocument::FixScenariDiagnosiFile(connection.FileName());
}

} // namespace kelvo::document
