/*
 * Gives the calculation its look-ups in the method tables, kept in a database that is opened and
 * checked before use. ApriEControlla is the entry: it opens the file, first converting a Jet file
 * into a cached SQLite copy, then compares the content with the list in Requisiti and reports what
 * is lacking. Cerca then reads single rows through prepared statements that are kept by their SQL
 * text and live as long as the connection. The check matters because Cerca answers 0 for a row it
 * does not find.
 */
#include "apps/estalon/dmArchivi.h"

#include "apps/estalon/Messaggi.h"
#include "framework/MemData.h"
#include "framework/PathUtils.h"
#include "lib/db/JetImport.h"
#include "lib/db/SqliteDatabase.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"
#include "lib/util/StrUtils.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace kelvo::estalon {

namespace {

// NomeTabella indexes this list with the value of TTabella, so the order here must follow the
// enumeration.
const char *const kNomiTabelle[kNumTabelle] = {
    "AzimutAltezzaTav18", "CoeffAcc24oreTav8", "CoeffAcc12OreTav11", "CoeffAcc16oreTav10", "CoeffAcc16oreTav9",
    "CorrDTeTettoTav20",  "CorrEscTermAnnTav3", "IrrMaxTav6",        "Tav13",              "Tav20A",
    "Tav44",              "Tav65",              "CorrDTeTav19",      "Tav12",              "CoeffAcc24oreTav7",
};

// Quotes a name as an SQL identifier. Quotes inside it are not doubled, so the name must hold
// none.
std::string Virgolette(const std::string &nome) { return "\"" + nome + "\""; }

// --- what the method steps through in each table

struct TAsse {
    // The values of one axis must be all texts or all numbers, because the SQL condition is
    // written once, from the type of the first.
    std::string Colonna;
    std::vector<Variant> Valori;
};
// Every combination of the axes' values must have a row.
using TGruppo = std::vector<TAsse>;

// A table with no columns listed is only required to exist. Several groups let parts of one table
// have different axes.
struct TRequisito {
    TTabella Tabella;
    std::vector<std::string> Colonne;  // value and key columns the look-ups read
    std::vector<TGruppo> Gruppi;
};

// Both ends are included and the values are doubles: Da(0, 50, 10) gives the six values 0, 10, 20,
// 30, 40 and 50.
std::vector<Variant> Da(int primo, int ultimo, int passo = 1)
{
    std::vector<Variant> v;
    for (int x = primo; x <= ultimo; x += passo) v.emplace_back(double(x));
    return v;
}

std::vector<Variant> Interi(int primo, int ultimo)
{
    std::vector<Variant> v;
    for (int x = primo; x <= ultimo; ++x) v.emplace_back(x);
    return v;
}

// Built at the first call and kept. Columns without an axis, such as MESE, must exist but their
// values are not checked. The first table needs 6 latitudes by 13 hours, 78 combinations; the roof
// table has two groups because IRRADIATO is required for five weights and the other three kinds
// for three.
const std::vector<TRequisito> &Requisiti()
{
    static const std::vector<Variant> pesiVetro{150.0, 500.0, 750.0}, pesiVetroInterni{150.0, 500.0},
        ore24 = Interi(1, 24);
    static const std::vector<TRequisito> requisiti = {
        {TTabella::AzimutAltezzaTAV18,
         {"AZIMUT", "ALTEZZA", "LATITUDINE", "ORA", "MESE"},
         {{{"LATITUDINE", Da(0, 50, 10)}, {"ORA", Interi(6, 18)}}}},
        {TTabella::CoeffAcc24oreTav8,
         {"COEFF_ACC", "ORA", "ORIENTAMENTO", "PESO"},
         {{{"ORA", ore24}, {"PESO", pesiVetro}}}},
        {TTabella::CoeffAcc12oreTav11,
         {"COEFF_ACC", "ORA", "ORIENTAMENTO", "PESO", "SCHERMO"},
         {{{"ORA", Interi(6, 17)}, {"PESO", pesiVetro}}}},
        {TTabella::CoeffAcc16oreTav10,
         {"COEFF_ACC", "ORA", "ORIENTAMENTO", "PESO"},
         {{{"ORA", Interi(6, 21)}, {"PESO", pesiVetro}}}},
        {TTabella::CoeffAcc16oreTav9,
         {"COEFF_ACC", "ORA", "ORIENTAMENTO", "PESO"},
         {{{"ORA", Interi(6, 21)}, {"PESO", pesiVetroInterni}}}},
        {TTabella::CorrDTeTettoTav20,
         {"DTe", "TIPOTETTO", "PESOTETTO", "ORAGIORNO"},
         {{{"TIPOTETTO", {"IRRADIATO"}}, {"PESOTETTO", {50.0, 100.0, 200.0, 300.0, 400.0}}, {"ORAGIORNO", ore24}},
          {{"TIPOTETTO", {"OMBRA", "BAGNATO", "ACQUA"}}, {"PESOTETTO", {100.0, 200.0, 300.0}}, {"ORAGIORNO", ore24}}}},
        {TTabella::CorrEscTermAnnTav3,
         {"CORREZIONE", "ESCURSIONEANNUALE", "MESE", "TEMP_BS_BU"},
         {{{"ESCURSIONEANNUALE", Da(25, 65, 5)}, {"TEMP_BS_BU", {"SECCA"}}}}},
        {TTabella::IrrMaxTav6, {"IrrMax", "Latitudine", "Mese", "Orientamento"}, {{{"Latitudine", Da(0, 50, 10)}}}},
        {TTabella::Tav13,
         {"COEFF_ACC", "VARIAZIONE", "PESO", "PERCENTUALE", "PROFILOORARIO", "VARIAZIONETEMP"},
         {{{"PESO", {150.0, 500.0, 750.0}}, {"PERCENTUALE", {25.0, 50.0, 75.0}}, {"PROFILOORARIO", {12, 16, 24}}}}},
        {TTabella::Tav20A,
         {"CORREZIONE", "DT_IN_OUT", "ESCURSIONEGIORN"},
         {{{"DT_IN_OUT", {-16.0, -12.0, -8.0, -4.0, 0.0}}}}},
        {TTabella::Tav44, {}, {}},
        {TTabella::Tav65, {}, {}},
        {TTabella::CorrDTeTav19,
         {"DTe", "ORIENTAMENTO", "PESOPARETE", "ORAGIORNO"},
         {{{"PESOPARETE", {100.0, 300.0, 500.0, 700.0}}, {"ORAGIORNO", ore24}}}},
        {TTabella::Tav12,
         {"FATTOREACCUMULO", "DESCRIZIONE", "PROFILOORARIOIMPIANTO", "PESO", "OREACCENSIONE"},
         {{{"PROFILOORARIOIMPIANTO", {12, 16, 24}}, {"PESO", {150.0, 500.0, 750.0}}}}},
        {TTabella::CoeffAcc24oreTav7,
         {"COEFF_ACC", "ORA", "ORIENTAMENTO", "PESO"},
         {{{"ORA", ore24}, {"PESO", pesiVetroInterni}}}},
    };
    return requisiti;
}

// Whole numbers lose their decimals, so 150.0 reads "150" in the message.
std::string TestoValore(const Variant &v)
{
    if (v.Type() == VarType::String) return v.AsString();
    const double x = v.AsFloat();
    if (x == std::floor(x)) return std::to_string(int64_t(x));
    std::ostringstream s;
    s << x;
    return s.str();
}

std::string Unisci(const std::vector<std::string> &parti, const char *separatore)
{
    std::string s;
    for (const std::string &p : parti) {
        if (!s.empty()) s += separatore;
        s += p;
    }
    return s;
}

// Each condition adds one placeholder, so the order in which conditions are appended is the order
// in which Lega must bind. NOCASE folds only the ASCII letters.
std::string CondizioneChiave(const std::string &colonna, const Variant &valore)
{
    // Jet compares texts without regard to case; the tables were written for it.
    return Virgolette(colonna) + (valore.Type() == VarType::String ? " = ? COLLATE NOCASE" : " = ?");
}

// Binds by the type of the value; indices start at 1, as SQLite counts them.
void Lega(sqlite3_stmt *stmt, int indice, const Variant &valore)
{
    int rc = SQLITE_OK;
    switch (valore.Type()) {
    case VarType::String: {
        const std::string s = valore.AsString();
        // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because s ends with this
        // case, before the statement runs.
        rc = sqlite3_bind_text(stmt, indice, s.data(), int(s.size()), SQLITE_TRANSIENT);
        break;
    }
    case VarType::Integer:
    case VarType::Int64:
    case VarType::Boolean: rc = sqlite3_bind_int64(stmt, indice, valore.AsInt64()); break;
    case VarType::Empty:
    // A null key finds no row, since in SQL a comparison with NULL is not true.
    case VarType::Null: rc = sqlite3_bind_null(stmt, indice); break;
    default: rc = sqlite3_bind_double(stmt, indice, valore.AsFloat()); break;
    }
    if (rc != SQLITE_OK) throw EDatabaseError(std::string("Parametro non valido: ") + sqlite3_errstr(rc));
}

// The one row of a statement, or none.
bool Esegui(sqlite3_stmt *stmt, sqlite3 *db)
{
    // After a row the statement is still active, so the caller resets it once the columns are
    // read. After an error nobody does; Statement resets it when it is next asked for.
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw EADOError(sqlite3_errmsg(db), 0);
}

// Identifies a file by absolute path, size and time of last change, without reading its content.
// Merely touching the file therefore causes a new conversion.
std::string Impronta(const std::string &path)
{
    std::error_code ec;
    const auto dimensione = fs::file_size(path, ec);
    const auto ora = fs::last_write_time(path, ec);
    return fs::absolute(path).lexically_normal().string() + "\n" + std::to_string(dimensione) + "\n" +
           std::to_string(ora.time_since_epoch().count()) + "\n";
}

// A file that cannot be opened reads as empty text. That never equals an Impronta, which has line
// ends, so a missing stamp leads to conversion.
std::string LeggiTesto(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The SQLite copy of a Jet file in the cache folder, converted when missing
// or made from another version of the file.
std::string CopiaDiLavoro(const std::string &jetPath)
{
    const std::string cartella = CartellaCacheEstalon();
    std::error_code ec;
    fs::create_directories(cartella, ec);
    if (ec) throw EDatabaseError("Impossibile creare la cartella \"" + cartella + "\": " + ec.message());
    const std::string copia = cartella + "/Data.mdb", origine = copia + ".origine";
    // Taken before the conversion: if the file is replaced meanwhile, the stamp stays that of the
    // older one and the next opening converts again.
    const std::string impronta = Impronta(jetPath);
    // Both are needed: the stamp alone does not show that the copy is still there, nor the copy
    // which file it came from.
    if (db::IsSqliteDatabaseFile(copia) && LeggiTesto(origine) == impronta) return copia;
    db::ConvertJetToSqlite(jetPath, copia);
    // The stamp is written only after a successful conversion, and under a temporary name that is
    // then renamed, so that an interrupted run does not leave a half-written stamp under the final
    // name.
    const std::string temp = SiblingTempName(origine);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << impronta;
        if (!out.flush()) throw EDatabaseError("Impossibile scrivere il file \"" + temp + "\"");
    }
    fs::rename(temp, origine, ec);
    if (ec) throw EDatabaseError("Impossibile scrivere il file \"" + origine + "\": " + ec.message());
    return copia;
}

} // namespace

const char *NomeTabella(TTabella tabella) { return kNomiTabelle[size_t(tabella)]; }

std::string CartellaDatiEstalon()
{
    const char *v = std::getenv("ESTALON_DATA_DIR");
    // A variable set to empty text counts as not set. Trailing slashes are dropped, except for "/"
    // itself.
    std::string cartella = v && *v ? std::string(v) : framework::TPathUtils::CommonFilesFolder() + "/Estalon";
    while (cartella.size() > 1 && cartella.back() == '/') cartella.pop_back();
    return cartella;
}

std::string CartellaCacheEstalon()
{
    const char *xdg = std::getenv("XDG_CACHE_HOME");
    std::string base;
    // Only an absolute path is accepted; a relative or empty one falls back to ".cache" in the
    // home folder.
    if (xdg && *xdg == '/') {
        base = xdg;
    } else {
        const char *home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.cache";
    }
    return base + "/Tessaril/Estalon";
}

// Prepares the fields of the in-memory result tree but opens no database; until OpenMethodDatabase
// has succeeded, Cerca throws.
TArchivi::TArchivi() : connection_(std::make_unique<db::SqliteDatabase>()), tavDatiFinali_(std::make_unique<framework::TMemData>())
{
    using db::FieldType;
    framework::TMemData &t = *tavDatiFinali_;
    t.SetName("TavDatiFinali");
    t.CreateField("ID", FieldType::Integer);
    t.CreateField("IDPARENT", FieldType::Integer);
    t.CreateField("DESCRIZIONE", FieldType::String, 255);
    t.CreateField("INDICEALL", FieldType::Integer);
    t.CreateField("INDICEAMB", FieldType::Integer);
    t.CreateField("NUMPIANI", FieldType::Integer);
    t.CreateField("NUMAMBIENTI", FieldType::Integer);
}

TArchivi::~TArchivi() { Close(); }

void TArchivi::SetTableNames()
{
    for (size_t i = 0; i < kNumTabelle; ++i) tableNames_[i] = kNomiTabelle[i];
}

// The statements are owned by the map, so pointers handed out by Statement are dead after this.
void TArchivi::FinalizeStatements()
{
    for (auto &[sql, stmt] : statements_) sqlite3_finalize(stmt);
    statements_.clear();
}

void TArchivi::Close()
{
    // Must come before the connection closes: SQLite does not fully release a connection that
    // still has prepared statements.
    FinalizeStatements();
    connection_->Close();
}

bool TArchivi::IsOpen() const { return connection_->IsOpen(); }

std::string TArchivi::DatabaseFile() const { return connection_->Path(); }

void TArchivi::OpenMethodDatabase(const std::string &path)
{
    // The statement map is keyed by SQL text alone, so statements of the previous database have to
    // go before another one is opened under the same texts.
    Close();
    // Names already set are left alone; only the first is tested.
    if (tableNames_[0].empty()) SetTableNames();
    std::string file = path;
    // From here on DatabaseFile answers the path of the copy, not that of the Jet file.
    if (db::IsJetDatabaseFile(path)) file = CopiaDiLavoro(path);
    connection_->Open(file, true, false);
}

// Values travel as bound parameters and not in the text, so a look-up repeated with other keys
// finds its statement here and is not compiled again. The caller must not finalize what it gets.
sqlite3_stmt *TArchivi::Statement(const std::string &sql)
{
    auto it = statements_.find(sql);
    if (it != statements_.end()) {
        // SQLite refuses new bindings on a statement that is still running, hence the reset first;
        // clearing keeps values of the previous use from lingering.
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }
    if (!connection_->IsOpen()) throw EDatabaseError("Connessione al database non aperta");
    sqlite3_stmt *stmt = nullptr;
    const int rc = sqlite3_prepare_v2(connection_->Handle(), sql.c_str(), int(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        // The message is copied before the next SQLite call can replace it. Finalizing is harmless
        // here, as a failed preparation leaves a null pointer.
        const std::string msg = sqlite3_errmsg(connection_->Handle());
        sqlite3_finalize(stmt);
        throw EADOError(msg, 0);
    }
    statements_.emplace(sql, stmt);
    return stmt;
}

// Answers one number per requested column, in the same order. Without a matching row, or where the
// cell is NULL, the number is 0, so the result does not tell a stored 0 from a missing value. With
// keys ORA and PESO the condition reads WHERE "ORA" = ? AND "PESO" = ?. If several rows match,
// which one is read is not fixed, so the keys should single out one row.
std::vector<double> TArchivi::Cerca(TTabella tabella, const std::vector<std::string> &colonne,
                                    const std::vector<TChiave> &chiavi)
{
    std::string sql = "SELECT ";
    for (size_t i = 0; i < colonne.size(); ++i) sql += (i ? ", " : "") + Virgolette(colonne[i]);
    sql += " FROM " + Virgolette(tableNames_[size_t(tabella)].empty() ? NomeTabella(tabella)
                                                                       : tableNames_[size_t(tabella)]);
    for (size_t i = 0; i < chiavi.size(); ++i)
        sql += (i ? " AND " : " WHERE ") + CondizioneChiave(chiavi[i].Colonna, chiavi[i].Valore);
    sql += " LIMIT 1";
    sqlite3_stmt *stmt = Statement(sql);
    for (size_t i = 0; i < chiavi.size(); ++i) Lega(stmt, int(i) + 1, chiavi[i].Valore);
    std::vector<double> valori(colonne.size(), 0.0);
    if (Esegui(stmt, connection_->Handle()))
        for (size_t i = 0; i < colonne.size(); ++i)
            if (sqlite3_column_type(stmt, int(i)) != SQLITE_NULL) valori[i] = sqlite3_column_double(stmt, int(i));
    // Ends the read once the values are copied; otherwise the statement would stay active and hold
    // the database.
    sqlite3_reset(stmt);
    return valori;
}

// Answers empty text when nothing is lacking, else one sentence for the user. Each table goes
// through the stages in order, existence, columns, any row at all, combinations, and stops at the
// first that fails, so later stages can rely on the earlier ones.
std::string TArchivi::ControllaTabelle(const std::string &nomeFile)
{
    std::vector<std::string> assenti, incomplete;
    for (const TRequisito &r : Requisiti()) {
        const std::string nome = NomeTabella(r.Tabella);
        if (!connection_->TableExists(nome)) {
            assenti.push_back(nome);
            continue;
        }
        if (r.Colonne.empty()) continue;  // opened with the others, never read
        std::vector<std::string> mancanti;
        const std::vector<db::TableColumn> colonne = connection_->TableColumns(nome);
        for (const std::string &c : r.Colonne) {
            bool trovata = false;
            for (const db::TableColumn &tc : colonne) trovata = trovata || SameText(tc.name, c);
            if (!trovata) mancanti.push_back(c);
        }
        if (!mancanti.empty()) {
            incomplete.push_back(nome + (mancanti.size() == 1 ? " (colonna " : " (colonne ") +
                                 Unisci(mancanti, ", ") + ")");
            continue;
        }
        // Asked first so that an empty table is reported by its name alone, without running a
        // query for each combination.
        sqlite3_stmt *qualcuna = Statement("SELECT 1 FROM " + Virgolette(nome) + " LIMIT 1");
        const bool vuotaDelTutto = !Esegui(qualcuna, connection_->Handle());
        sqlite3_reset(qualcuna);
        if (vuotaDelTutto) {
            incomplete.push_back(nome);
            continue;
        }
        std::vector<std::string> parti;
        bool vuota = false;
        for (const TGruppo &g : r.Gruppi) {
            // Every combination, the first axis varying slowest.
            size_t totale = 1;
            for (const TAsse &a : g) totale *= a.Valori.size();
            std::string sql = "SELECT 1 FROM " + Virgolette(nome);
            // The first value serves only to choose between text and number comparison; the real
            // values are bound in the loop, which lets one statement serve all combinations.
            for (size_t i = 0; i < g.size(); ++i)
                sql += (i ? " AND " : " WHERE ") + CondizioneChiave(g[i].Colonna, g[i].Valori[0]);
            sql += " LIMIT 1";
            std::vector<std::vector<size_t>> assenze;
            for (size_t n = 0; n < totale; ++n) {
                sqlite3_stmt *stmt = Statement(sql);
                size_t resto = n;
                std::vector<size_t> indici(g.size());
                // Decodes n like a number whose digits have a different base on each axis, the
                // last axis first. With 6 latitudes and 13 hours, n = 14 gives hour index 14 % 13
                // = 1 and latitude index 1, that is latitude 10 at hour 7.
                for (size_t i = g.size(); i-- > 0;) {
                    indici[i] = resto % g[i].Valori.size();
                    resto /= g[i].Valori.size();
                }
                for (size_t i = 0; i < g.size(); ++i) Lega(stmt, int(i) + 1, g[i].Valori[indici[i]]);
                const bool presente = Esegui(stmt, connection_->Handle());
                sqlite3_reset(stmt);
                if (!presente) assenze.push_back(indici);
            }
            if (assenze.empty()) continue;
            // The whole group is missing. Axes with a single value name it, as in "TIPOTETTO
            // IRRADIATO"; if there are none, the table is reported as a whole.
            if (assenze.size() == totale) {
                std::vector<std::string> fissi;
                for (const TAsse &a : g)
                    if (a.Valori.size() == 1) fissi.push_back(a.Colonna + " " + TestoValore(a.Valori[0]));
                if (fissi.empty()) vuota = true;
                else parti.push_back(Unisci(fissi, " e "));
                continue;
            }
            // Values of an axis that no row has, else the first combination missing.
            std::vector<std::string> perAsse;
            for (size_t i = 0; i < g.size(); ++i) {
                // An axis with one value cannot be singled out here: it would be missing only
                // together with the whole group, which was handled above.
                if (g[i].Valori.size() < 2) continue;
                std::vector<std::string> valori;
                for (size_t v = 0; v < g[i].Valori.size(); ++v) {
                    size_t conV = 0;
                    for (const auto &indici : assenze) conV += indici[i] == v;
                    // Each value of an axis takes part in totale divided by the axis length
                    // combinations. Of the 78 of latitude and hour, an hour has 78 / 13 = 6, so it
                    // is listed only if all six latitudes lack it.
                    if (conV == totale / g[i].Valori.size()) valori.push_back(TestoValore(g[i].Valori[v]));
                }
                if (!valori.empty()) perAsse.push_back(g[i].Colonna + " " + Unisci(valori, ", "));
            }
            // The gaps are scattered, so the message shows the first one as a sample and says
            // whether there are others.
            if (perAsse.empty()) {
                std::vector<std::string> combinazione;
                for (size_t i = 0; i < g.size(); ++i)
                    combinazione.push_back(g[i].Colonna + " " + TestoValore(g[i].Valori[assenze[0][i]]));
                perAsse.push_back(Unisci(combinazione, " e ") + (assenze.size() > 1 ? " e altre" : ""));
            }
            parti.push_back(Unisci(perAsse, "; "));
        }
        // A group missing as a whole without a fixed value outweighs the details gathered from
        // other groups.
        if (vuota) incomplete.push_back(nome);
        else if (!parti.empty()) incomplete.push_back(nome + " (" + Unisci(parti, "; ") + ")");
    }
    if (assenti.empty() && incomplete.empty()) return {};
    std::vector<std::string> cosa;
    if (!assenti.empty()) cosa.push_back("le tabelle: " + Unisci(assenti, ", "));
    if (!incomplete.empty()) cosa.push_back("i dati delle tabelle: " + Unisci(incomplete, ", "));
    return "Il database delle tabelle di calcolo \"" + nomeFile + "\" non contiene " + Unisci(cosa, "; ") + ".";
}

namespace {

// What the user is told with every refusal of the method tables: they do
// not ship, and who supplies them where.
std::string TabelleSoggetteALicenza(const std::string &path)
{
    return " Le tabelle di calcolo del metodo sono soggette a licenza e non sono incluse nel programma: "
           "le fornisce un amministratore nella cartella dei dati di Estalon \"" +
           fs::path(path).parent_path().string() + "\".";
}

} // namespace

// On true the database stays open and ready for Cerca; on false it is closed and the user has
// already been told why, so the caller need not show another message.
bool TArchivi::ApriEControlla(const std::string &path)
{
    std::error_code ec;
    std::string errore;
    if (!fs::is_regular_file(path, ec)) {
        errore = "Il database delle tabelle di calcolo \"" + path + "\" non esiste: mancano le tabelle " +
                 Unisci(std::vector<std::string>(std::begin(kNomiTabelle), std::end(kNomiTabelle)), ", ") + ".";
    } else {
        try {
            OpenMethodDatabase(path);
            // The original path is passed on, so that the message names the file the user knows
            // and not the cached copy.
            errore = ControllaTabelle(path);
        } catch (const EDatabaseError &e) {
            errore = "Il database delle tabelle di calcolo \"" + path + "\" non si può leggere: " + e.Message();
        }
    }
    if (errore.empty()) return true;
    // Needed also when only the check failed: with the connection closed a later look-up throws,
    // where an open but incomplete database would answer zeros.
    Close();
    // The text of an exception may lack the full stop, and another sentence follows.
    if (errore.back() != '.') errore += '.';
    MostraMessaggio(TTipoMessaggio::Errore, errore + TabelleSoggetteALicenza(path));
    return false;
}

// The one instance is built at the first call and destroyed at program exit, where its destructor
// closes the database.
TArchivi &Archivi()
{
    static TArchivi archivi;
    return archivi;
}

} // namespace kelvo::estalon
