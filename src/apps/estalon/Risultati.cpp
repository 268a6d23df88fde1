/*
 * Writes the room loads at the building's peak month to a text file and fills the tree table of
 * building, dwellings and rooms. Both read the global DatiEdificio and result arrays, so they
 * belong after the calculation. WriteResultFile takes its text from TestoFileRisultati, converts
 * it whole and only then replaces the file.
 */
#include "apps/estalon/Risultati.h"

#include "apps/estalon/StrutturaDati.h"
#include "framework/KelvoUtilsXML.h"
#include "framework/MemData.h"
#include "framework/SafeFiles.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <cmath>

namespace kelvo::estalon {

namespace {

void (*gDopoRiga)() = nullptr;

double MassimoAmbiente(size_t a, size_t r)
{
    // A negative month becomes a very large index in the cast, so the single test below catches it
    // too.
    const size_t m = size_t(MeseMaxEdificio);
    if (m >= QMaxAmbiente.size() || a >= QMaxAmbiente[m].size() || r >= QMaxAmbiente[m][a].size())
        throw EAssertionFailed("Risultati: massimo dell'ambiente non calcolato");
    return QMaxAmbiente[m][a][r];
}

} // namespace

namespace risultati {
void SetWriteHook(void (*dopoRiga)()) { gDopoRiga = dopoRiga; }
} // namespace risultati

// 2.5 gives "3" and -2.5 gives "-3", while WattInteri rounds halves to even, so the file and the
// results views can differ by one watt. -0.4 gives "0" without a sign.
std::string FormatoIntero(double valore)
{
    const double arrotondato = std::round(valore);  // halves away from zero
    if (arrotondato == 0) return "0";
    return std::to_string(int64_t(arrotondato));
}

std::string TestoFileRisultati()
{
    const size_t mese = size_t(MeseMaxEdificio);
    std::string testo = "***********\r\n";
    testo += (mese < NomiMesi.size() ? NomiMesi[mese] : std::string()) + "\r\n";
    testo += "\r\n";
    const auto &alloggi = DatiEdificio.Alloggi;
    for (size_t a = 0; a < alloggi.size(); ++a) {
        testo += "ALLOGGIO" + std::to_string(a + 1) + "\r\n";
        for (size_t r = 0; r < alloggi[a].Ambienti.size(); ++r)
            testo += alloggi[a].Ambienti[r].Nome + ":  " + FormatoIntero(MassimoAmbiente(a, r)) + "\r\n";
        testo += "\r\n";
    }
    return testo;
}

void WriteResultFile(const std::string &path)
{
    std::string bytes;
    // The conversion comes before the file is touched: a room name with a character outside the
    // code page throws here and the old file stays.
    if (!framework::TryTextToAnsiBytes(TestoFileRisultati(), bytes))
        throw EConvertError("Il file dei risultati contiene caratteri che la codifica Windows-1252 non prevede");
    framework::ReplaceFileSafely(path, [&](framework::TByteFileStream &out) {
        size_t inizio = 0;
        while (inizio < bytes.size()) {
            size_t fine = bytes.find('\n', inizio);
            // Each piece includes its line feed; a last line without one would still be written.
            fine = fine == std::string::npos ? bytes.size() : fine + 1;
            out.WriteBuffer(bytes.data() + inizio, int64_t(fine - inizio));
            inizio = fine;
            if (gDopoRiga) gDopoRiga();
        }
    });
}

void CompilaTavDatiFinali(framework::TMemData &tavola)
{
    if (!tavola.Active()) tavola.Open();
    // Old rows are deleted from the end until none is left, so a second call does not double the
    // tree.
    tavola.Last();
    while (!tavola.IsEmpty()) tavola.Delete();
    // Leaves the new row open for editing: the caller adds the fields that only some rows have and
    // must then call Post.
    auto riga = [&](int id, int padre, const std::string &descrizione) {
        tavola.Append();
        tavola.FieldByName("ID").SetAsInteger(id);
        tavola.FieldByName("IDPARENT").SetAsInteger(padre);
        tavola.FieldByName("DESCRIZIONE").SetAsString(descrizione);
    };
    riga(1, -1, "EDIFICIO");
    tavola.Post();
    // Two dwellings with two rooms and one room get the IDs 2 (rooms 3 and 4) and 5 (room 6).
    int prossimo = 2;
    const auto &alloggi = DatiEdificio.Alloggi;
    for (size_t a = 0; a < alloggi.size(); ++a) {
        const int padre = prossimo++;
        riga(padre, 1, Utf8Upper(alloggi[a].Nome));
        tavola.FieldByName("INDICEALL").SetAsInteger(int(a));
        // The counts are left unset when the calculation has not sized these arrays for the
        // dwelling.
        if (a < NumPianiAlloggio.size()) tavola.FieldByName("NUMPIANI").SetAsInteger(NumPianiAlloggio[a]);
        if (a < NumAmbientiAlloggio.size()) tavola.FieldByName("NUMAMBIENTI").SetAsInteger(NumAmbientiAlloggio[a]);
        tavola.Post();
        for (size_t r = 0; r < alloggi[a].Ambienti.size(); ++r) {
            riga(prossimo++, padre, Utf8Upper(alloggi[a].Ambienti[r].Nome));
            tavola.FieldByName("INDICEAMB").SetAsInteger(int(r));
            tavola.FieldByName("INDICEALL").SetAsInteger(int(a));
            tavola.Post();
        }
    }
}

} // namespace kelvo::estalon
