/*
 * Supplies the generator tables that calculations look up by index, holding them in one
 * process-wide store behind a mutex. The first lookup reads the data file, if there is one, and
 * later lookups use the stored values. A program can also install a table directly, and that one
 * takes precedence over the file until a reload clears everything. A table that neither source
 * supplies comes back empty, which the cooling calculation tests for before using it.
 */
#include "engine/plants/TabelleGeneratori.h"

#include "engine/core/Clima.h"
#include "engine/core/Errors.h"
#include "engine/core/Types.h"
#include "engine/core/XMLPersistent.h"
#include "lib/xml/XMLTextForms.h"

#include <array>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>

namespace kelvo::engine {

namespace {

constexpr size_t kNumeroTabelle = 5;

// Element and attribute that name each table in the data file.
struct TElemento {
    const char *Nome;
    const char *Attributo;
    const char *Valore;
};
// The position here is the table's index everywhere: it is cast to and from TUNITabellaGeneratori,
// so the order must match that enumeration.
constexpr TElemento kElementi[kNumeroTabelle] = {
    {"Eta1AcquaAria", "Carico", "100"},
    {"Eta1AcquaAria", "Carico", "75"},
    {"Eta1AcquaAria", "Carico", "50"},
    {"Eta1AcquaAria", "Carico", "25"},
    {"CogenerazioneTabellaA", "Ncg", "3"},
};

std::string FileTabelle()
{
    const std::string folder = GetDataFolder();
    if (folder.empty()) return {};
    std::filesystem::path p = std::filesystem::path(folder) / kTabelleGeneratoriFile;
    std::error_code ec;
    // With the error code overload a path that cannot be examined does not throw; it counts as no
    // file.
    return std::filesystem::is_regular_file(p, ec) ? p.string() : std::string();
}

// Every table the file supplies; a table with the wrong count or a value that
// is not a number refuses the whole file, since a half-read table would be
// used as if it were the standard's.
std::array<std::vector<double>, kNumeroTabelle> LeggiFile(const std::string &FileName)
{
    auto doc = CoDOMDocument60::Create();
    doc->FileName = FileName;
    try {
        doc->Load();
    } catch (const Exception &e) {
        throw EUNIException("Il file delle tabelle dei generatori \"" + FileName + "\" non può essere letto: " +
                            e.what());
    }
    std::array<std::vector<double>, kNumeroTabelle> r;
    IXMLNodePtr root = doc->EnsureRoot();
    for (int i = 0; i < root->GetChildCount(); ++i) {
        IXMLNodePtr nodo = root->GetChild(i);
        for (size_t t = 0; t < kNumeroTabelle; ++t) {
            const TElemento &e = kElementi[t];
            // Only direct children of the root are considered, and those that match no entry are
            // skipped without an error.
            if (nodo->GetName() != e.Nome || XMLAttribute(nodo, e.Attributo).AsString() != e.Valore) continue;
            const std::string dove = std::string("Nel file \"") + FileName + "\" la tabella " + e.Nome + " (" +
                                     e.Attributo + " " + e.Valore + ")";
            std::vector<double> v;
            std::istringstream parole(nodo->GetText());
            for (std::string parola; parole >> parola;) {
                double x = 0;
                if (!kelvo::XMLTextToFloat(parola, x))
                    throw EUNIException(dove + " ha un valore non numerico: \"" + parola + "\"");
                v.push_back(x);
            }
            const size_t n = DimensioneTabellaGeneratori(TUNITabellaGeneratori(t));
            if (v.size() != n)
                throw EUNIException(dove + " ha " + std::to_string(v.size()) + " valori invece di " +
                                    std::to_string(n));
            // If the file repeats a table, the last occurrence wins; one it omits stays an empty
            // vector.
            r[t] = std::move(v);
        }
    }
    return r;
}

struct TTabelle {
    std::mutex Lock;
    std::array<std::vector<double>, kNumeroTabelle> Valori;
    // Tables installed by the program, which the file does not replace.
    std::array<bool, kNumeroTabelle> Impostata{};
    // A file that fails is read again at the next use, so that every
    // calculation reports it.
    bool Letto = false;
    // The caller must hold Lock. LeggiFile returns a complete set or throws before Valori is
    // touched, so a failed read changes neither the tables nor Letto.
    void Leggi()
    {
        if (Letto) return;
        const std::string f = FileTabelle();
        if (!f.empty()) {
            auto v = LeggiFile(f);
            for (size_t t = 0; t < kNumeroTabelle; ++t)
                if (!Impostata[t]) Valori[t] = std::move(v[t]);
        }
        Letto = true;
    }
};

TTabelle &Tabelle()
{
    static TTabelle t;
    return t;
}

} // namespace

size_t DimensioneTabellaGeneratori(TUNITabellaGeneratori Tabella)
{
    // The 25 values are 5 indoor wet bulbs by 5 condenser water temperatures, the axes the cooling
    // calculation pairs with them.
    return Tabella == TUNITabellaGeneratori::uetgCogenerazioneANcg3 ? 8 : 25;
}

std::vector<double> TabellaGeneratori(TUNITabellaGeneratori Tabella)
{
    std::lock_guard lock(Tabelle().Lock);
    Tabelle().Leggi();
    // The copy is made before the lock is released, so a later reload cannot alter what the caller
    // holds.
    return Tabelle().Valori[size_t(Tabella)];
}

int32_t CodiceErroreTabellaGeneratori(TUNITabellaGeneratori Tabella)
{
    return Tabella == TUNITabellaGeneratori::uetgCogenerazioneANcg3 ? kErroreTabellaCogenerazioneMancante
                                                                     : kErroreTabellaEta1Mancante;
}

void ImpostaTabellaGeneratori(TUNITabellaGeneratori Tabella, std::span<const double> Valori)
{
    // Checked before locking and storing, so a wrong count leaves the current table in place.
    const size_t n = DimensioneTabellaGeneratori(Tabella);
    if (Valori.size() != n)
        throw EUNIException("La tabella dei generatori richiede " + std::to_string(n) + " valori, non " +
                            std::to_string(Valori.size()));
    std::lock_guard lock(Tabelle().Lock);
    Tabelle().Valori[size_t(Tabella)].assign(Valori.begin(), Valori.end());
    Tabelle().Impostata[size_t(Tabella)] = true;
}

void RileggiTabelleGeneratori()
{
    std::lock_guard lock(Tabelle().Lock);
    // Installed tables are dropped too and must be installed again; the file itself is read at the
    // next lookup.
    for (auto &v : Tabelle().Valori) v.clear();
    Tabelle().Impostata.fill(false);
    Tabelle().Letto = false;
}

} // namespace kelvo::engine
