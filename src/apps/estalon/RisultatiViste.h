#pragma once
// What the results window shows, computed from the calculation's data
// without widgets: the grid rows of the building, a dwelling and a room,
// the vertical grids of each level, the 24 points of every chart, month
// names and the search over the result tree. Loads in the grids and charts
// are whole watts truncated toward zero; the building totals are rounded,
// halves to even.

#include <string>
#include <utility>
#include <vector>

namespace kelvo::framework {
class TMemData;
}

namespace kelvo::estalon {

// One grid row as its cells read: the first column (dwelling, room or load
// kind), the second (number of rooms or floor; empty in the room grid), the
// load, the month and the hour.
struct TRigaVista {
    std::string Testo, Secondo, Carico, Mese, Ora;
};

// Caption and value of each row of a vertical grid.
using TVerticale = std::vector<std::pair<std::string, std::string>>;

// Whole watts rounded with halves to even ("1235" for 1234.9, "1234" for
// 1234.5, "1236" for 1235.5): the one rounding of the window's grids, the
// report and the Excel export, so that each shows the same figure.
int64_t WattInteri(double watt);
std::string WattArrotondati(double watt);

// A number in the general format: the shortest form up to 15 significant
// digits, '.' as decimal separator ("0.333333333333333", "27.5", "12").
std::string FormatoGenerale(double valore);

// The user's temporary folder: TMPDIR when set, else /tmp (whether or not
// it exists: writing there says so).
std::string CartellaTemporanea();

// The name of month index m of the calculated range; empty outside it.
std::string NomeMese(int m);
// The last position of the name in the calculated months (exact compare),
// 0 when none.
int IndiceMese(const std::string &nome);

// The building grid: one row per dwelling, with the node texts given.
std::vector<TRigaVista> RigheEdificio(const std::vector<std::string> &nomiAlloggi);
TVerticale VerticaleEdificio();

// The dwelling grid of dwelling d for month 0, with its room node texts.
std::vector<TRigaVista> RigheAlloggio(size_t d, const std::vector<std::string> &nomiAmbienti);
// A row of the dwelling grid once month m is chosen: load and hour.
TRigaVista RigaAlloggioMese(size_t m, size_t d, size_t r);
TVerticale VerticaleAlloggio(size_t d, int numAmbienti, int numPiani);

// The ten rows of the room grid: the calculated maxima of month m, then the
// daily profiles of persons, appliances, motors and lighting, which do not
// depend on the month (their month cell shows the first month).
constexpr int kRigheAmbiente = 10;
std::vector<TRigaVista> RigheAmbiente(size_t m, size_t d, size_t r);
TVerticale VerticaleAmbiente(size_t d, size_t r, const std::string &nome);

// The 24 hourly points of the charts, each truncated to whole watts.
std::vector<double> SerieEdificio(size_t d);                          // building grid, row d
std::vector<double> SerieAlloggio(size_t m, size_t d, size_t r);      // dwelling grid, row r
std::vector<double> SerieAmbiente(int riga, size_t m, size_t d, size_t r);  // room grid, row 0..9
// The report's diagrams: the building's hourly total in its month, the
// dwelling's in its month, the room's in its own month.
std::vector<double> DiagrammaEdificio();
std::vector<double> DiagrammaAlloggio(size_t d);
std::vector<double> DiagrammaAmbiente(size_t d, size_t r);

// The search of the toolbar and of the find dialog over the result tree:
// from the first row, the first node whose text begins with testo (any
// case) becomes current; then the first whose text equals it, when there
// is one. Answers 0 when nothing begins so (the current row stays), 1 for a
// beginning only, 2 for a whole name.
int CercaNodo(framework::TMemData &tavola, const std::string &testo);

} // namespace kelvo::estalon
