/*
 * Finds check items by ID and partition kind, and supplies the coefficients of a building energy
 * calculation: heating seasons, set points, shading, glazing and lighting factors. Fixed
 * coefficients are constants here, while five monthly tables sit in one store guarded by a mutex.
 * That store starts with the built-in values, NaN marking the gaps, and is overlaid with the XML
 * data file at first use. The monthly routines take one month at a time through ValoriMese and
 * interpolate it outside the lock. A month with gaps gives a neutral value if the caller passed a
 * record of missing tables, and an exception otherwise.
 */
#include "engine/core/Verifiche.h"

namespace kelvo::engine {

// Binds each property name to the field that holds it. The names differ from the field names only
// by the leading F, and a field left out here is not reachable as a property.
KELVO_PROPERTIES(TUNIVerificaItem)
{
    using T = TUNIVerificaItem;
    P.Add("U", &T::FU);
    P.Add("Uc", &T::FUc);
    P.Add("Ulim", &T::FUlim);
    P.Add("Ulim2", &T::FUlim2);
    P.Add("UlimRiq", &T::FUlimRiq);
    P.Add("Divisorio", &T::FDivisorio);
}

KELVO_PROPERTIES(TUNIVerificaItems) {}

// Linear scan that returns the first item matching on both keys, since the same ID may occur once
// per partition kind. Items that do not implement IUNIVerificaItem are passed over. The result has
// the base item type; the Trova wrappers convert it to the interface their callers want.
IUNICollectionItemPtr TUNIVerificaItems::DoTrova(int32_t ID, TUNIDivisorio Divisorio) const
{
    for (const auto &item : Items())
        if (item->GetID() == ID)
            if (auto v = std::dynamic_pointer_cast<IUNIVerificaItem>(item); v && v->GetDivisorio() == Divisorio)
                return item;
    return nullptr;
}

} // namespace kelvo::engine

// ---------------------------------------------------------------------------
// Coefficient tables

#include "engine/core/Clima.h"
#include "engine/core/CoreLocali.h"
#include "engine/core/Errors.h"
#include "engine/core/Utils.h"
#include "engine/core/XMLPersistent.h"
#include "lib/xml/XMLTextForms.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <sstream>
#include <cmath>
#include <limits>
#include <mutex>

namespace kelvo::engine {

namespace {

// Builds a new collection on every call, so two results never share one series object.
IUNIDoubleCollectionPtr NuovaSerie(const TUNIMonthValues &V)
{
    auto s = std::make_shared<TUNIDoubleCollection>();
    s->SetValues(V);
    return s;
}

IUNIDoubleCollectionPtr SerieCostante(double V)
{
    TUNIMonthValues m;
    m.Fill(V);
    return NuovaSerie(m);
}

// The heating seasons: start day and month, end day and month, by zone letter.
struct TStagione {
    int GiornoDa, MeseDa, GiornoA, MeseA;
};

const TStagione &StagioneZona(char Zona)
{
    // Each row reads start day, start month, end day, end month. Zone E is {15, 10, 15, 4}, 15
    // October to 15 April, so each season runs across the new year.
    static const TStagione kStagioni[6] = {
        {1, 12, 15, 3}, {1, 12, 31, 3}, {15, 11, 31, 3}, {1, 11, 15, 4}, {15, 10, 15, 4}, {5, 10, 22, 4},
    };
    // Must come before the indexing below, which has only six rows. Lower-case letters are refused
    // too.
    if (Zona < 'A' || Zona > 'F')
        throw EUNIException(std::string("La zona climatica \"") + Zona +
                            "\" non è valida: sono ammesse le zone da A a F");
    // The letter's distance from 'A' is the row: 'D' gives 3, the season from 1 November to 15
    // April.
    return kStagioni[Zona - 'A'];
}

// Tables indexed 1..3 whose index 0 or above 3 reads the middle entry.
double TabellaTre(int Indice, double V1, double V2, double V3)
{
    switch (Indice) {
    case 1: return V1;
    case 3: return V3;
    default: return V2;
    }
}

// --- shading and angle tables -------------------------------------------------

constexpr double kAngoliOstruzione[] = {0, 10, 20, 30, 40};
// Serves both the overhang and the fin tables, so a change here alters the expected size of both.
constexpr double kAngoliAggetto[] = {0, 30, 45, 60};
// The number of entries here and in kLatitudini is repeated as the literals 3 and 6 in
// Descrizione; they have to change together.
constexpr double kOrientamenti[] = {0, 90, 180};
constexpr double kLatitudini[] = {36, 38, 40, 42, 44, 46};
constexpr double kTipiVetrata[] = {0, 1, 2};
// 360 is not a direction but the column for horizontal glazing. Callers cap real azimuths at 180,
// so nothing is interpolated between 180 and 360.
constexpr double kOrientamentiVetrata[] = {0, 90, 180, 360};
// Both ends stand for north, so a table should give them the same value, as the built-in months do
// with 0.
constexpr double kAzimutSchermature[] = {-180, -90, 0, 90, 180};

struct TDescrizioneTabella {
    const char *Nome;
    size_t ValoriMese;
};

const TDescrizioneTabella &Descrizione(TUNITabellaCoefficienti T)
{
    // Rows follow the order of TUNITabellaCoefficienti, whose ordinal is the index. The count
    // covers a single month: the obstruction table has 5 angles x 3 orientations x 6 latitudes =
    // 90 values, the overhang and fin tables 4 x 3 x 6 = 72.
    static const TDescrizioneTabella d[] = {
        {"dei fattori di ombreggiatura per ostruzioni esterne", std::size(kAngoliOstruzione) * 3 * 6},
        {"dei fattori di ombreggiatura per aggetti orizzontali", std::size(kAngoliAggetto) * 3 * 6},
        {"dei fattori di ombreggiatura per aggetti verticali", std::size(kAngoliAggetto) * 3 * 6},
        {"dei fattori di correzione angolare delle vetrate", 3 * 4},
        {"delle frazioni di utilizzo delle schermature mobili", 5},
    };
    return d[size_t(T)];
}

// The values the program knows of each table, NaN where it does not know them.
std::vector<double> Tabella_NonFornita(TUNITabellaCoefficienti T)
{
    // Holds the whole year, month after month. NaN is the mark that ValoriMese later tests for, so
    // a real coefficient can have any number, 0 included.
    std::vector<double> v(12 * Descrizione(T).ValoriMese, kNaN);
    if (T == TUNITabellaCoefficienti::uetcOrientamento) {
        // January: kinds 0, 1, 2 by orientation 0, 90, 180, 360.
        const double gennaio[12] = {0.984, 0.902, 0.932, 0.876, 0.978, 0.861, 0.901, 0.812, 0.972, 0.833, 0.88, 0.77};
        std::copy(std::begin(gennaio), std::end(gennaio), v.begin());
    } else if (T == TUNITabellaCoefficienti::uetcSchermature) {
        const double gennaio[5] = {0, 0.52, 0.81, 0.39, 0};
        const double luglio[5] = {0, 0.74, 0.62, 0.73, 0};
        std::copy(std::begin(gennaio), std::end(gennaio), v.begin());
        // July is the seventh month, so its five values start after six months, at index 30.
        std::copy(std::begin(luglio), std::end(luglio), v.begin() + 6 * 5);
    }
    return v;
}

// Element names of the tables in the data file.
const char *const kElementiTabelle[] = {"Ostruzione", "Aggetto", "Alette", "Orientamento", "Schermature"};

// The months the data file supplies of each table replace the built-in ones.
// A month must carry every value of its table: a partial month would leave
// the interpolation reading holes.
void LeggiTabelleCoefficienti(const std::string &FileName, std::array<std::vector<double>, 5> &Valori)
{
    // Writes into Valori month by month, so an error halfway leaves the earlier months already
    // replaced. Callers therefore pass a working copy and adopt it only after a normal return.
    auto doc = CoDOMDocument60::Create();
    doc->FileName = FileName;
    try {
        doc->Load();
    } catch (const Exception &e) {
        throw EUNIException("Il file delle tabelle dei coefficienti \"" + FileName + "\" non può essere letto: " +
                            e.what());
    }
    IXMLNodePtr root = doc->EnsureRoot();
    for (size_t t = 0; t < Valori.size(); ++t) {
        IXMLNodePtr tabella = root->FindChild(kElementiTabelle[t]);
        // A table absent from the file keeps whatever Valori already held for it.
        if (!tabella) continue;
        const size_t n = Descrizione(TUNITabellaCoefficienti(t)).ValoriMese;
        for (int i = 0; i < tabella->GetChildCount(); ++i) {
            IXMLNodePtr mese = tabella->GetChild(i);
            if (mese->GetName() != "Mese") continue;
            const int m = VariantToIntDef(XMLAttribute(mese, "n"));
            const std::string dove = std::string("Nel file \"") + FileName + "\" la tabella " +
                                     Descrizione(TUNITabellaCoefficienti(t)).Nome;
            // Checked before m is used to pick a month name or to compute the offset of the copy.
            if (m < 1 || m > 12) throw EUNIException(dove + " ha un mese non valido");
            std::vector<double> v;
            std::istringstream parole(mese->GetText());
            for (std::string parola; parole >> parola;) {
                double x = 0;
                if (!kelvo::XMLTextToFloat(parola, x))
                    throw EUNIException(dove + " ha un valore non numerico nel mese di " + NomiMesi[m] + ": \"" +
                                        parola + "\"");
                v.push_back(x);
            }
            // Without this check a month with too many values would spill into the next one, or
            // past the end of the vector in December, and a short one would keep old values at its
            // tail.
            if (v.size() != n)
                throw EUNIException(dove + " ha " + std::to_string(v.size()) + " valori nel mese di " + NomiMesi[m] +
                                    " invece di " + std::to_string(n));
            // For the screen-use table, with 5 values a month, March goes to indexes 10 to 14. If
            // a month occurs twice in the file, the later one wins.
            std::copy(v.begin(), v.end(), Valori[t].begin() + std::ptrdiff_t((m - 1) * n));
        }
    }
}

std::string FileTabelleCoefficienti()
{
    // Gives an empty string when there is no data folder or no such regular file, which callers
    // take as "use the built-in values". The error_code overload reports a failed status query as
    // false instead of throwing.
    const std::string folder = GetDataFolder();
    if (folder.empty()) return {};
    std::filesystem::path p = std::filesystem::path(folder) / kTabelleCoefficientiFile;
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec) ? p.string() : std::string();
}

// The single shared state of the coefficient tables. Lock guards both Valori and Letto, and each
// vector keeps the full twelve-month size of its table.
struct TTabelle {
    std::mutex Lock;
    std::array<std::vector<double>, 5> Valori;
    // Whether the data file has been read (once, at the first use of a table).
    bool Letto = false;
    TTabelle()
    {
        for (size_t i = 0; i < Valori.size(); ++i) Valori[i] = Tabella_NonFornita(TUNITabellaCoefficienti(i));
    }
    // Called with Lock held. A file that fails is read again at the next
    // use, so that every calculation reports it.
    void LeggiFile()
    {
        // From here on only RileggiTabelleCoefficienti looks at the file again, so a file added or
        // edited after the first use is not noticed by itself.
        if (Letto) return;
        const std::string f = FileTabelleCoefficienti();
        if (!f.empty()) {
            // Parsing works on a copy, so if it throws, Valori is unchanged and Letto stays false.
            auto v = Valori;
            LeggiTabelleCoefficienti(f, v);
            Valori = std::move(v);
        }
        // Set also when no file was found, so its absence is looked up only once.
        Letto = true;
    }
};

TTabelle &Tabelle()
{
    // A function-local static is built at the first call, once even with several threads, so the
    // built-in values are in place before anyone can take the lock.
    static TTabelle t;
    return t;
}

// The values of month m (1..12) of a table. When any is missing: with a
// record of missing tables, the table is marked and the result is empty;
// without one, EUNIException.
std::vector<double> ValoriMese(TUNITabellaCoefficienti T, int m, TUNITabelleMancanti *Mancanti)
{
    // The month must already be in 1..12, as it is used unchecked for the offsets. A single NaN
    // makes the whole month count as missing, even if the interpolation would not have touched
    // that entry.
    const size_t n = Descrizione(T).ValoriMese;
    std::vector<double> r;
    {
        // The slice is copied under the lock because another thread may replace the vector once it
        // is released. A refused data file throws from LeggiFile even when the caller passed
        // Mancanti: the record covers missing values only.
        std::lock_guard lock(Tabelle().Lock);
        Tabelle().LeggiFile();
        const auto &v = Tabelle().Valori[size_t(T)];
        // With n = 72 and m = 2 this takes indexes 72 to 143.
        r.assign(v.begin() + std::ptrdiff_t((m - 1) * n), v.begin() + std::ptrdiff_t(m * n));
    }
    for (double x : r)
        if (std::isnan(x)) {
            if (Mancanti) {
                Mancanti->Mancante[size_t(T)] = true;
                return {};
            }
            throw EUNIException(std::string("La tabella ") + Descrizione(T).Nome + " non è fornita per il mese di " +
                                NomiMesi[m] + " (la tabella della norma UNI/TS 11300-1 non è inclusa nel programma: va "
                                "fornita nel file \"" + kTabelleCoefficientiFile +
                                "\" della cartella dei dati): il calcolo non può proseguire");
        }
    return r;
}

// Shared by the three direct-radiation factors. Angoli must be the angle axis with which the size
// of table T was computed, otherwise the slice and the axes disagree.
IUNIDoubleCollectionPtr Ombreggiatura(TUNITabellaCoefficienti T, std::span<const double> Angoli, double Azimut,
                                      double Latitudine, double Angolo, TUNITabelleMancanti *Mancanti)
{
    // The sign of the angle is irrelevant. An angle within the tolerance returns ones before any
    // table is consulted, so it neither marks a missing table nor throws.
    Angolo = std::fabs(Angolo);
    // No obstruction shades nothing.
    if (Angolo <= kUNITolerance) return SerieCostante(1);
    // East and west count alike: -90 and 90 both read the 90 column, and 200 reads as 180.
    const double orientamento = std::min(std::fabs(Azimut), 180.0);
    TUNIMonthValues m;
    for (int i = 1; i <= 12; ++i) {
        const auto v = ValoriMese(T, i, Mancanti);
        // A missing month shades nothing.
        m[i] = v.empty() ? 1
                         : InterpolateTable3D(v, Angoli, kOrientamenti, kLatitudini, Angolo, orientamento, Latitudine);
    }
    return NuovaSerie(m);
}

// Colonna is a position on kOrientamentiVetrata: an absolute azimuth up to 180, or 360 for
// horizontal glazing. In January, kind 0 at 360 reads the built-in 0.876.
IUNIDoubleCollectionPtr Orientamento(int TipoVetrata, double Colonna, TUNITabelleMancanti *Mancanti)
{
    TUNIMonthValues m;
    for (int i = 1; i <= 12; ++i) {
        const auto v = ValoriMese(TUNITabellaCoefficienti::uetcOrientamento, i, Mancanti);
        // A missing month leaves the solar factor uncorrected.
        m[i] = v.empty() ? 1 : InterpolateTable2D(v, kTipiVetrata, kOrientamentiVetrata, TipoVetrata, Colonna);
    }
    return NuovaSerie(m);
}

// --- lighting -------------------------------------------------------------------

// By illuminance class (300, 500, 750 lux) and penetration class (none .. strong).
constexpr double kFDSA[3][4] = {{0, 1.2425, 1.3097, 1.2904}, {0, 0.9432, 1.2425, 1.322}, {0, 0.6692, 1.0054, 1.2812}};
constexpr double kFDSB[3][4] = {
    {0, -0.0117, -0.0106, -0.0088}, {0, -0.0094, -0.0117, -0.011}, {0, -0.0067, -0.0098, -0.0121}};
constexpr double kFDSLucernario38[3][4] = {{0, 0.97, 0.99, 1.0}, {0, 0.93, 0.97, 0.99}, {0, 0.86, 0.94, 0.97}};
constexpr double kFDSLucernario46[3][4] = {{0, 0.9, 0.95, 0.96}, {0, 0.82, 0.91, 0.94}, {0, 0.73, 0.86, 0.91}};
// Rows are the two control kinds, columns the penetration classes. Class 0, no daylight, gives 0
// in both rows.
constexpr double kFDC[2][4] = {{0, 0.2, 0.3, 0.4}, {0, 0.75, 0.77, 0.85}};

constexpr double kRapportiLati[] = {1, 2, 5};
constexpr double kIndiciLocale[] = {0.6, 0.8, 1, 1.25, 1.5, 2, 2.5, 3, 4, 5};
// Ten room indexes for each side ratio, the room index running fastest: ratio 2 with index 1 is
// the third value of the second row, 0.57.
constexpr double kRendimentoLucernario[] = {
    0.38, 0.5,  0.56, 0.64, 0.69, 0.77, 0.81, 0.85, 0.9,  0.92,  // ratio 1
    0.39, 0.51, 0.57, 0.66, 0.71, 0.79, 0.84, 0.87, 0.92, 0.95,  // ratio 2
    0.4,  0.52, 0.59, 0.67, 0.72, 0.8,  0.85, 0.88, 0.93, 0.96,  // ratio 5
};

// Boarding schools, barracks and prisons (E.1(1) bis) are lived in day and
// night like hotels (E.1(3)) and their lighting counts: their lamps burn the
// same hours.
constexpr double kOreGiorno[15] = {0, 3000, 0, 3000, 2250, 3000, 1250, 1250, 1250, 3000, 2000, 2000, 2000, 1800, 2500};
constexpr double kOreNotte[15] = {0, 2000, 0, 2000, 250, 2000, 1250, 250, 1250, 2000, 2000, 2000, 2000, 200, 1500};

// Monthly daylight distribution by penetration class (weak, medium, strong) at 38 and 46 degrees.
constexpr double kCDS38[3][12] = {
    {0.65, 0.87, 1.08, 1.22, 1.25, 1.17, 1.24, 1.2, 1.04, 0.93, 0.75, 0.6},
    {0.74, 0.91, 1.05, 1.13, 1.17, 1.15, 1.19, 1.14, 1.05, 0.95, 0.81, 0.69},
    {0.83, 0.97, 1.05, 1.09, 1.1, 1.1, 1.1, 1.08, 1.05, 0.97, 0.87, 0.78},
};
constexpr double kCDS46[3][12] = {
    {0.49, 0.74, 1.09, 1.26, 1.35, 1.41, 1.38, 1.31, 1.09, 0.87, 0.56, 0.42},
    {0.59, 0.84, 1.11, 1.21, 1.25, 1.27, 1.26, 1.25, 1.11, 0.94, 0.66, 0.51},
    {0.7, 0.92, 1.1, 1.14, 1.17, 1.16, 1.17, 1.17, 1.1, 0.98, 0.76, 0.63},
};

// Turns an enum or integer into a checked table index. A negative value becomes a very large
// size_t and is refused by the same comparison. Count has to equal the dimension being indexed.
size_t Indice(auto Valore, size_t Count)
{
    const auto i = size_t(Valore);
    if (i >= Count) throw EUNIException("Valore fuori dall'intervallo ammesso nelle tabelle dell'illuminazione");
    return i;
}

} // namespace

double GetTempSetPointRiscaldamento(TUNIClasse Classe)
{
    switch (Classe) {
    case TUNIClasse::uecE61: return 28;
    case TUNIClasse::uecE62:
    case TUNIClasse::uecE8: return 18;
    default: return 20;
    }
}

double GetTempSetPointRaffrescamento(TUNIClasse Classe)
{
    // Compared with the heating set points, uecE61 has 28 in both, while every other category is
    // cooled to a higher temperature than it is heated to.
    switch (Classe) {
    case TUNIClasse::uecE61: return 28;
    case TUNIClasse::uecE62: return 24;
    default: return 26;
    }
}

double GetDailyUseFraction(TUNIClasse Classe)
{
    // The listed categories count as used for 8 hours out of 24. Any category not named here
    // counts as used all day.
    switch (Classe) {
    case TUNIClasse::uecE13:
    case TUNIClasse::uecE2:
    case TUNIClasse::uecE41:
    case TUNIClasse::uecE42:
    case TUNIClasse::uecE43:
    case TUNIClasse::uecE5:
    case TUNIClasse::uecE61:
    case TUNIClasse::uecE62:
    case TUNIClasse::uecE63:
    case TUNIClasse::uecE7:
    case TUNIClasse::uecE8: return 1.0 / 3;
    default: return 1;
    }
}

IUNIPeriodoPtr GetPeriodoRiscaldamentoZona(char Zona)
{
    const TStagione &s = StagioneZona(Zona);
    auto p = std::make_shared<TUNIPeriodo>();
    // AddPeriodo is given the month before the day, the reverse of the order in TStagione. Zone E
    // is passed as 10, 15, 4, 15.
    p->AddPeriodo(s.MeseDa, s.GiornoDa, s.MeseA, s.GiornoA);
    return p;
}

// The first month is always greater than the last, such as 10 and 4 for zone E, so a loop over the
// season has to wrap after December.
int MeseInizioRiscaldamentoZona(char Zona) { return StagioneZona(Zona).MeseDa; }
int MeseFineRiscaldamentoZona(char Zona) { return StagioneZona(Zona).MeseA; }

double GetLambdaTerrenoTipo(int TipoTerreno) { return TabellaTre(TipoTerreno, 1.5, 2.0, 3.5); }
double GetFwEsposizione(int Esposizione) { return TabellaTre(Esposizione, 0.02, 0.05, 0.1); }
double GetSolarAbsorptance(TUNIColore Colore) { return TabellaTre(int(Colore), 0.3, 0.6, 0.9); }

double GetCorrezioneAltitudine(double Altitudine)
{
    static const double quote[] = {0, 500, 1000, 1500, 2000, 2500, 3000};
    static const double fattori[] = {1.0, 1.06, 1.12, 1.18, 1.25, 1.31, 1.38};
    // Halfway between two altitudes gives the mean of their factors: 250 m gives 1.03. Above 3000
    // m the factor stays at 1.38.
    return InterpolateTable1D(fattori, quote, Altitudine);
}

IUNIDoubleCollectionPtr CalcolaFhor(double Azimut, double Latitudine, double Angolo,
                                    TUNITabelleMancanti *Mancanti)
{
    return Ombreggiatura(TUNITabellaCoefficienti::uetcOstruzione, kAngoliOstruzione, Azimut, Latitudine, Angolo,
                         Mancanti);
}

IUNIDoubleCollectionPtr CalcolaFov(double Azimut, double Latitudine, double Angolo, TUNITabelleMancanti *Mancanti)
{
    return Ombreggiatura(TUNITabellaCoefficienti::uetcAggetto, kAngoliAggetto, Azimut, Latitudine, Angolo, Mancanti);
}

IUNIDoubleCollectionPtr CalcolaFfin(double Azimut, double Latitudine, double Angolo,
                                    TUNITabelleMancanti *Mancanti)
{
    // Fins use the angle axis of the overhangs but their own table.
    return Ombreggiatura(TUNITabellaCoefficienti::uetcAlette, kAngoliAggetto, Azimut, Latitudine, Angolo, Mancanti);
}

double CalcolaFhord(double Angolo)
{
    // One factor per entry of kAngoliOstruzione. An angle of 15 lies midway between 0.83 and 0.67
    // and gives 0.75. These diffuse factors are compiled in, so they need no data file and cannot
    // be missing.
    static const double f[] = {1.0, 0.83, 0.67, 0.52, 0.38};
    return InterpolateTable1D(f, kAngoliOstruzione, std::fabs(Angolo));
}

double CalcolaFovd(double Angolo)
{
    static const double f[] = {1.0, 0.8, 0.72, 0.65};
    return InterpolateTable1D(f, kAngoliAggetto, std::fabs(Angolo));
}

double CalcolaFfind(double Angolo)
{
    static const double f[] = {1.0, 0.89, 0.85, 0.8};
    return InterpolateTable1D(f, kAngoliAggetto, std::fabs(Angolo));
}

IUNIDoubleCollectionPtr CalcolaFshwith(double Azimut, TUNITabelleMancanti *Mancanti)
{
    // The azimuth keeps its sign here, unlike in the shading and glazing factors, because east and
    // west differ: in January -90 gives 0.52 and 90 gives 0.39.
    TUNIMonthValues m;
    for (int i = 1; i <= 12; ++i) {
        const auto v = ValoriMese(TUNITabellaCoefficienti::uetcSchermature, i, Mancanti);
        // A missing month: screens not in use, the glazing keeps its solar factor.
        m[i] = v.empty() ? 0 : InterpolateTable1D(v, kAzimutSchermature, Azimut);
    }
    return NuovaSerie(m);
}

IUNIDoubleCollectionPtr CalcolaFw(int TipoVetrata, double Azimut, TUNITabelleMancanti *Mancanti)
{
    return Orientamento(TipoVetrata, std::min(std::fabs(Azimut), 180.0), Mancanti);
}

IUNIDoubleCollectionPtr CalcolaFwOrizzontale(int TipoVetrata, TUNITabelleMancanti *Mancanti)
{
    return Orientamento(TipoVetrata, 360, Mancanti);
}

bool TUNITabelleMancanti::Vuoto() const
{
    // Marks are only ever added by ValoriMese, so a record reused for a second calculation still
    // shows the tables missed by the first.
    return std::none_of(Mancante.begin(), Mancante.end(), [](bool b) { return b; });
}

int32_t CodiceErroreTabellaMancante(TUNITabellaCoefficienti Tabella)
{
    // Has no default, so that a compiler can warn when a new table is added without its error
    // code. The 0 after the switch is reached only by a value that is none of the enumerators.
    switch (Tabella) {
    case TUNITabellaCoefficienti::uetcOstruzione: return kErroreTabellaOstruzioneMancante;
    case TUNITabellaCoefficienti::uetcAggetto: return kErroreTabellaAggettoMancante;
    case TUNITabellaCoefficienti::uetcAlette: return kErroreTabellaAletteMancante;
    case TUNITabellaCoefficienti::uetcOrientamento: return kErroreTabellaOrientamentoMancante;
    case TUNITabellaCoefficienti::uetcSchermature: return kErroreTabellaSchermatureMancante;
    }
    return 0;
}

size_t DimensioneTabellaCoefficienti(TUNITabellaCoefficienti Tabella)
{
    // Gives 1080 for obstructions, 864 each for overhangs and fins, 144 for orientation and 60 for
    // screens.
    return 12 * Descrizione(Tabella).ValoriMese;
}

void ImpostaTabellaCoefficienti(TUNITabellaCoefficienti Tabella, std::span<const double> Valori)
{
    // Only the count is checked. NaN entries are accepted, and the months holding them later count
    // as missing.
    if (Valori.size() != DimensioneTabellaCoefficienti(Tabella))
        throw EUNIException(std::string("La tabella ") + Descrizione(Tabella).Nome + " deve avere " +
                            std::to_string(DimensioneTabellaCoefficienti(Tabella)) + " valori, non " +
                            std::to_string(Valori.size()));
    std::lock_guard lock(Tabelle().Lock);
    Tabelle().Valori[size_t(Tabella)].assign(Valori.begin(), Valori.end());
}

void RipristinaTabellaCoefficienti(TUNITabellaCoefficienti Tabella)
{
    // Prepared before locking, so the lock is held just for the move. The other four tables are
    // not touched.
    auto v = Tabella_NonFornita(Tabella);
    std::lock_guard lock(Tabelle().Lock);
    Tabelle().Valori[size_t(Tabella)] = std::move(v);
}

void RileggiTabelleCoefficienti()
{
    // Held while the file is read, so a calculation that needs a table waits and sees either the
    // old set or the new one, never a mixture.
    std::lock_guard lock(Tabelle().Lock);
    std::array<std::vector<double>, 5> v;
    // Starts from the built-in values rather than the current ones, so a month removed from the
    // file does not survive the reading.
    for (size_t i = 0; i < v.size(); ++i) v[i] = Tabella_NonFornita(TUNITabellaCoefficienti(i));
    const std::string f = FileTabelleCoefficienti();
    if (!f.empty()) {
        try {
            LeggiTabelleCoefficienti(f, v);
        } catch (...) {
            // The next use reads the file again and reports it too.
            Tabelle().Letto = false;
            throw;
        }
    }
    // Reached only when the file was accepted or there is none; in the latter case every table
    // returns to its built-in values.
    Tabelle().Valori = std::move(v);
    Tabelle().Letto = true;
}

double GetFOC(TUNIControlloPresenza Controllo)
{
    static const double f[6] = {1.0, 0.95, 0.95, 0.9, 0.9, 0.8};
    return f[Indice(Controllo, 6)];
}

double GetFDC(TUNIControlloOttimizzazione Controllo, TUNIPenetrazioneLuceDiurna Penetrazione)
{
    return kFDC[Indice(Controllo, 2)][Indice(Penetrazione, 4)];
}

double GetFDSCoeffA(TUNIIlluminamentoMantenuto Illuminamento, TUNIPenetrazioneLuceDiurna Penetrazione)
{
    return kFDSA[Indice(Illuminamento, 3)][Indice(Penetrazione, 4)];
}

double GetFDSCoeffB(TUNIIlluminamentoMantenuto Illuminamento, TUNIPenetrazioneLuceDiurna Penetrazione)
{
    return kFDSB[Indice(Illuminamento, 3)][Indice(Penetrazione, 4)];
}

double GetFDSLucernario(TUNIIlluminamentoMantenuto Illuminamento, TUNIPenetrazioneLuceDiurna Penetrazione,
                        double Latitudine)
{
    const size_t i = Indice(Illuminamento, 3), p = Indice(Penetrazione, 4);
    // The values are given in the same order as the latitudes, 46 then 38, and must stay paired.
    // At latitude 42, illuminance class 0 and penetration class 1 give the mean of 0.9 and 0.97,
    // 0.935.
    return LinearInterpolation(Latitudine, kFDSLucernario46[i][p], kFDSLucernario38[i][p], 46, 38);
}

double GetRendimentoLucernario(double RapportoLati, double K)
{
    return InterpolateTable2D(kRendimentoLucernario, kRapportiLati, kIndiciLocale, RapportoLati, K);
}

double GetOreGiorno(TUNIClasse Classe) { return kOreGiorno[Indice(Classe, 15)]; }
double GetOreNotte(TUNIClasse Classe) { return kOreNotte[Indice(Classe, 15)]; }

// Interpolates the twelve monthly values by latitude, then limits each month's product with FDC x
// FDS to 1 and moves what was cut to the other months.
TUNIMonthValues CalcolaCDS(TUNIPenetrazioneLuceDiurna Penetrazione, double FDC, double FDS, double Latitudine)
{
    TUNIMonthValues cds;
    const size_t p = Indice(Penetrazione, 4);
    // The tables have no row for class 0, which is why the later classes read row p - 1.
    if (p == 0) return cds;
    // Linear in the latitude between the two tables, clamped at their ends
    // like every other table.
    const double t = (std::clamp(Latitudine, 38.0, 46.0) - 38) / (46 - 38);
    for (int m = 1; m <= 12; ++m) cds[m] = kCDS38[p - 1][m - 1] + t * (kCDS46[p - 1][m - 1] - kCDS38[p - 1][m - 1]);

    const double f = FDC * FDS;
    // Protects the divisions by f below. With a product this close to zero no month could reach
    // the cap anyway.
    if (std::fabs(f) <= kUNITolerance) return cds;
    // A month cannot use more daylight than all of it: cap the product at 1
    // and share the excess among the months still below the cap. Each pass
    // caps at least one more month, so at most twelve passes are needed.
    std::array<bool, 13> capped{};
    // With latitude 46, the weak class and f = 0.75, May, June and July give 1.0125, 1.0575 and
    // 1.035. They are cut to 1 / 0.75 = 1.333, and their excess of 0.105 is split among nine
    // months, 0.0117 each. August rises from 0.9825 to 0.994, so the second pass finds no excess
    // and stops.
    for (int pass = 0; pass < 12; ++pass) {
        double eccesso = 0;
        int nCapped = 0;
        for (int m = 1; m <= 12; ++m) {
            // The tolerance keeps a month just set to 1 / f from counting as excess again through
            // rounding.
            if (cds[m] * f - 1 > kUNITolerance) {
                eccesso += cds[m] * f - 1;
                cds[m] = 1 / f;
                // The array has 13 entries so that months 1 to 12 index it directly. A capped
                // month stays marked and takes no share in later passes.
                capped[size_t(m)] = true;
            }
            if (capped[size_t(m)]) ++nCapped;
        }
        // Must precede the division: with all twelve months capped there is nobody left to share
        // with, and the remaining excess is dropped.
        if (eccesso <= 0 || nCapped == 12) break;
        // The excess is measured on the product, hence the division by f when it is added back to
        // cds.
        const double quota = eccesso / (12 - nCapped);
        for (int m = 1; m <= 12; ++m)
            if (!capped[size_t(m)]) cds[m] += quota / f;
    }
    return cds;
}

} // namespace kelvo::engine
