/*
 * Prepares what the results window shows: table rows, vertical lists of name and value, and the
 * hourly series of the diagrams. It computes no loads; it picks them from the global result
 * matrices and the room records, which must be filled first. Loads are rounded to whole watts in
 * the tables and truncated in the series. The report uses some of the same functions, so a change
 * here shows up there too.
 */
#include "apps/estalon/RisultatiViste.h"

#include "apps/estalon/StrutturaDati.h"
#include "framework/MemData.h"
#include "lib/util/Rounding.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kelvo::estalon {

namespace {

std::string Intero(int64_t n) { return std::to_string(n); }

// The hour cell of the rows whose hour has no meaning.
const char *const kSenzaOra = "--";

// A running maximum as everywhere in the program: from 0, only a strictly
// larger value replaces it, so the first of equal values keeps its hour.
struct TMassimo {
    double Valore = 0;
    // Stays -1 when no value is above 0, which the lighting row uses to tell that there is no hour
    // to show.
    int Ora = -1;
    void Prova(double v, int h)
    {
        if (v > Valore) Valore = v, Ora = h;
    }
};

// The load and its hour must come from matching matrices, since each component peaks at its own
// hour. An index outside them throws.
TRigaVista RigaCalcolata(const char *testo, const TMatrice3D &massimi, const TMatriceInt3D &ore, size_t m, size_t d,
                         size_t r)
{
    return {testo, "", WattArrotondati(massimi.at(m).at(d).at(r)), NomeMese(int(m)), Intero(ore.at(m).at(d).at(r))};
}

// Rows of persons, appliances and motors: the largest load of the hours at
// which the profile's sensible part is not 0.
TRigaVista RigaProfilo(const char *testo, const TOreD &sensibile, const TOreD *latente, double fattore)
{
    TMassimo massimo;
    for (int h = 0; h < 24; ++h) {
        // The test is on the sensible part alone: an hour with 0 sensible and 80 latent is
        // skipped, while 60 and 40 with a factor of 0.5 count as 50.
        if (sensibile[size_t(h)] == 0) continue;
        const double carico = (sensibile[size_t(h)] + (latente ? (*latente)[size_t(h)] : 0.0)) * fattore;
        massimo.Prova(carico, h);
    }
    // The profiles do not depend on the month, so the first month's name is shown whichever month
    // is selected.
    return {testo, "", WattArrotondati(massimo.Valore), NomeMese(0), kSenzaOra};
}

const Ambiente &RecordAmbiente(size_t d, size_t r) { return DatiEdificio.Alloggi.at(d).Ambienti.at(r); }

// Cuts the decimals for the diagrams: 153.9 is drawn as 153, although the tables round it to 154.
std::vector<double> Troncati(const std::vector<double> &valori)
{
    std::vector<double> punti;
    punti.reserve(valori.size());
    for (double v : valori) punti.push_back(double(Trunc(v)));
    return punti;
}

// Copies any container of hourly values into a vector first, as Troncati takes only that type.
template <typename T> std::vector<double> Ore(const T &valori)
{
    return Troncati(std::vector<double>(valori.begin(), valori.end()));
}

} // namespace

int64_t WattInteri(double watt) { return RoundHalfEven(watt); }

std::string WattArrotondati(double watt) { return Intero(WattInteri(watt)); }

std::string FormatoGenerale(double valore)
{
    if (valore == 0) return "0";  // -0 too
    char testo[64];
    // Up to 15 significant digits without padding zeros, so 37.5 gives "37.5" and 40 gives "40".
    // to_chars ignores the locale, so the decimal sign is a point.
    const auto fine = std::to_chars(testo, testo + sizeof testo, valore, std::chars_format::general, 15).ptr;
    return std::string(testo, fine);
}

std::string CartellaTemporanea()
{
    const char *v = std::getenv("TMPDIR");
    // An empty TMPDIR counts as not set. Trailing slashes are then cut, but a lone "/" is kept.
    std::string cartella = v && *v ? v : "/tmp";
    while (cartella.size() > 1 && cartella.back() == '/') cartella.pop_back();
    return cartella;
}

std::string NomeMese(int m)
{
    return m >= 0 && size_t(m) < NomiMesi.size() ? NomiMesi[size_t(m)] : std::string();
}

// An unknown name gives 0, the same as the first month, so the caller cannot tell the two apart.
int IndiceMese(const std::string &nome)
{
    int indice = 0;
    for (size_t m = 0; m < NomiMesi.size(); ++m)
        if (NomiMesi[m] == nome) indice = int(m);
    return indice;
}

// The names passed in set the number of rows and must be in dwelling order, because their position
// is used as the index.
std::vector<TRigaVista> RigheEdificio(const std::vector<std::string> &nomiAlloggi)
{
    std::vector<TRigaVista> righe;
    for (size_t d = 0; d < nomiAlloggi.size(); ++d) {
        // The hour has to be read in this month's row: OraMaxAlloggio holds one hour per month and
        // dwelling.
        const int mese = MeseMaxAlloggio.at(d);
        righe.push_back({nomiAlloggi[d], Intero(NumAmbientiAlloggio.at(d)), WattArrotondati(QMaxAlloggioAnno.at(d)),
                         NomeMese(mese), Intero(OraMaxAlloggio.at(size_t(mese)).at(d))});
    }
    return righe;
}

TVerticale VerticaleEdificio()
{
    const Edificio &e = DatiEdificio;
    return {{"Variazione Temp Int consentita [°C]", Intero(e.VariazioneTempInterna)},
            {"Orientamento", e.OrientamentoEdificio},
            {"Carico Totale Edificio [W]", WattArrotondati(QMaxEdificio)},
            {"Carico Sensibile Totale [W]", WattArrotondati(QSensEdificio)},
            {"Carico Latente Totale [W]", WattArrotondati(QLatEdificio)},
            {"Mese Carico Massimo", NomeMese(MeseMaxEdificio)},
            {"Ora Carico Massimo", Intero(OraMaxEdificio)}};
}

std::vector<TRigaVista> RigheAlloggio(size_t d, const std::vector<std::string> &nomiAmbienti)
{
    std::vector<TRigaVista> righe;
    for (size_t r = 0; r < nomiAmbienti.size(); ++r) {
        // The table opens on the first month. RigaAlloggioMese leaves the name and the second cell
        // empty, so they are filled in here.
        TRigaVista riga = RigaAlloggioMese(0, d, r);
        riga.Testo = nomiAmbienti[r];
        riga.Secondo = Intero(PianoAmbiente.at(d).at(r));
        righe.push_back(riga);
    }
    return righe;
}

TRigaVista RigaAlloggioMese(size_t m, size_t d, size_t r)
{
    return RigaCalcolata("", QMaxAmbiente, OraMaxAmbiente, m, d, r);
}

// PreparaFileRep reads these rows by position, so their order and number are part of the contract.
// The two counts come from the caller and are not checked against the results.
TVerticale VerticaleAlloggio(size_t d, int numAmbienti, int numPiani)
{
    const int mese = MeseMaxAlloggio.at(d);
    return {{"Numero Ambienti", Intero(numAmbienti)},
            {"Numero Piani", Intero(numPiani)},
            {"Carico Massimo [W]", WattArrotondati(QMaxAlloggioAnno.at(d))},
            {"Carico Sensibile Totale [W]", WattArrotondati(QSensMaxAlloggioAnno.at(d))},
            {"Carico Latente Totale [W]", WattArrotondati(QLatMaxAlloggioAnno.at(d))},
            {"Mese Carico Massimo", NomeMese(mese)},
            {"Ora Carico Massimo", Intero(OraMaxAlloggio.at(size_t(mese)).at(d))}};
}

// The row order is shared with SerieAmbiente, whose parameter riga is the position in this list.
// The first six rows follow month m; the others come from the room's daily profiles and are the
// same in every month.
std::vector<TRigaVista> RigheAmbiente(size_t m, size_t d, size_t r)
{
    const Ambiente &a = RecordAmbiente(d, r);
    std::vector<TRigaVista> righe = {
        RigaCalcolata("CARICO SENSIBILE", QSensMaxAmbiente, OraSensMaxAmbiente, m, d, r),
        RigaCalcolata("CARICO LATENTE", QLatMaxAmbiente, OraLatMaxAmbiente, m, d, r),
        RigaCalcolata("CARICO PER TRASMISSIONE", QTrasmMaxAmbiente, OraTrasmMaxAmbiente, m, d, r),
        RigaCalcolata("CARICO PER IRRAGGIAMENTO", QIrrMaxAmbiente, OraIrrMaxAmbiente, m, d, r),
        RigaCalcolata("CARICO PER VENTILAZIONE (Non trattata)", QVentMaxAmbiente, OraVentMaxAmbiente, m, d, r),
        RigaCalcolata("CARICO PER INFILTRAZIONI", QInfMaxAmbiente, OraInfMaxAmbiente, m, d, r),
        RigaProfilo("CARICO PERSONE", a.CaricoSensPersone, &a.CaricoLatPersone, a.SimultaneitaPersone),
        RigaProfilo("CARICO APPARECCHIATURE ELETTRICHE", a.CaricoSensApparecchi, &a.CaricoLatApparecchi,
                    a.SimultaneitaApparecchiature),
        RigaProfilo("CARICO MOTORI ELETTRICI", a.CaricoMotori, nullptr, 1.0),
    };
    // Lighting looks at all 24 hours and keeps the hour of the first maximum; with no load at all
    // the cell shows the dash.
    TMassimo luce;
    for (int h = 0; h < 24; ++h) luce.Prova(a.CaricoIlluminazione[size_t(h)], h);
    righe.push_back({"CARICO ILLUMINAZIONE", "", WattArrotondati(luce.Valore), NomeMese(0),
                     luce.Ora < 0 ? kSenzaOra : Intero(luce.Ora)});
    return righe;
}

TVerticale VerticaleAmbiente(size_t d, size_t r, const std::string &nome)
{
    const int mese = MeseMaxAmbiente.at(d).at(r);
    // Two decimals at most: 37.128 becomes 3712.8, then 3713, then 37.13.
    const double aria = double(RoundHalfEven(RicambiAmbiente.at(d).at(r) * 100)) / 100;
    return {{"Ambiente", nome},
            {"Piano", Intero(PianoAmbiente.at(d).at(r))},
            {"Numero Persone", Intero(NumPersoneAmbiente.at(d).at(r))},
            {"Aria non trattata [m³/h]", FormatoGenerale(aria)},
            {"Numero Lampade", Intero(NumLampadeAmbiente.at(d).at(r))},
            {"Numero Motori Elettrici", Intero(NumMotoriAmbiente.at(d).at(r))},
            {"Numero Finestre", Intero(NumFinestreAmbiente.at(d).at(r))},
            {"Numero Porte", Intero(NumPorteAmbiente.at(d).at(r))},
            {"Carico Massimo [W]", WattArrotondati(QMaxAmbiente.at(size_t(mese)).at(d).at(r))}};
}

// The dwelling's hourly total in the month of its own maximum, so the curve contains the peak
// listed in the tables.
std::vector<double> SerieEdificio(size_t d)
{
    return Troncati(QTotaleAlloggio.at(size_t(MeseMaxAlloggio.at(d))).at(d));
}

std::vector<double> SerieAlloggio(size_t m, size_t d, size_t r) { return Troncati(QTotale.at(m).at(d).at(r)); }

std::vector<double> SerieAmbiente(int riga, size_t m, size_t d, size_t r)
{
    const TMatrice4D *const calcolate[] = {&QSensibile,    &QLatente,      &QTrasmissione,
                                           &QIrraggiamento, &QVentilazione, &QInfiltrazioni};
    // Rows 0 to 5 are calculated matrices, in the order of the table; the remaining rows are built
    // from the profiles and ignore m.
    if (riga >= 0 && riga < 6) return Troncati(calcolate[riga]->at(m).at(d).at(r));
    const Ambiente &a = RecordAmbiente(d, r);
    std::vector<double> punti(24, 0.0);
    for (size_t h = 0; h < 24; ++h) {
        double v = 0;
        switch (riga) {
        // Sensible and latent are added and then reduced by the simultaneity factor, as in
        // RigaProfilo: 60 and 40 at 0.5 give a point of 50.
        case 6: v = (a.CaricoSensPersone[h] + a.CaricoLatPersone[h]) * a.SimultaneitaPersone; break;
        case 7: v = (a.CaricoSensApparecchi[h] + a.CaricoLatApparecchi[h]) * a.SimultaneitaApparecchiature; break;
        case 8: v = a.CaricoMotori[h]; break;
        case 9: v = a.CaricoIlluminazione[h]; break;
        // An unknown row gives 24 zeros, a flat diagram rather than an error.
        default: break;
        }
        punti[h] = double(Trunc(v));
    }
    return punti;
}

std::vector<double> DiagrammaEdificio() { return Ore(QOrarioEdificio); }

std::vector<double> DiagrammaAlloggio(size_t d) { return SerieEdificio(d); }

// Uses the month of the room's own maximum, the one the report prints beside the diagram.
std::vector<double> DiagrammaAmbiente(size_t d, size_t r)
{
    return SerieAlloggio(size_t(MeseMaxAmbiente.at(d).at(r)), d, r);
}

// Returns 0 for no match, 1 for a partial match and 2 for a whole name, ignoring case: with a room
// "CUCINA", "cuc" gives 1 and "cucina" gives 2.
int CercaNodo(framework::TMemData &tavola, const std::string &testo)
{
    if (testo.empty() || !tavola.Active()) return 0;
    // The partial search goes first because a whole name satisfies it too; if it fails, the second
    // search is not needed.
    if (!tavola.Locate("DESCRIZIONE", Variant(testo), db::loCaseInsensitive | db::loPartialKey)) return 0;
    return tavola.Locate("DESCRIZIONE", Variant(testo), db::loCaseInsensitive) ? 2 : 1;
}

} // namespace kelvo::estalon
