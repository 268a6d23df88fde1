#pragma once
// Sun exposure of a surface and the shadows of overhangs, side fins and
// neighbouring buildings on openings and walls. Angles are degrees at the
// interfaces; the trigonometry inside works in radians.

#include <string>

namespace kelvo::estalon {

struct DatiPortaFinestra;
struct EdificioVicino;

struct TAree {
    double Soleggiata = 0, Ombra = 0;  // m²
};

// The opening data whose code matches (any letter case); nullptr when none.
const DatiPortaFinestra *TrovaDatiPortaFinestra(const std::string &codice);
// The neighbouring building in front of a façade orientation; nullptr when none.
const EdificioVicino *TrovaEdificioVicino(const std::string &orientamento);

// The sun azimuth less the façade's; 0 for a name that is no façade
// orientation (a horizontal surface faces the sun at every azimuth).
double AzimutRelativo(const std::string &orientamento, double azimutSolare);
bool SoleDietroParete(const std::string &orientamento, double azimutSolare);

// A rectangle base × altezza under an overhang (depth aggO at distance
// distO above it) and a side fin (depth aggV at distance distV beside it).
TAree AreeOmbraAggetti(const std::string &orientamento, double altezza, double base, double distO, double distV,
                       double aggO, double aggV, double altezzaSolare, double azimutSolare);
TAree AreeOmbraPortaFinestra(const std::string &orientamento, const DatiPortaFinestra &dati, double azimutSolare,
                             double altezzaSolare);

double LunghezzaFaldaVicino(const EdificioVicino &vicino);
// Whether the neighbour shades an opening of the storey from quotaPiano to
// quotaPiano + altezzaPiano.
bool InOmbraEdificioVicino(const EdificioVicino &vicino, double altezzaSolare, double azimutSolare,
                           double quotaPiano, double altezzaPiano);
// The height the neighbour's shadow reaches on the façade.
double LineaOmbraVicino(const EdificioVicino &vicino, double gamma, double altezzaSolare);
TAree AreeOmbraVicinoParete(const std::string &orientamento, const EdificioVicino &vicino, double larghezza,
                            double areaLorda, double altezzaPiano, double quotaPiano, double altezzaSolare,
                            double azimutSolare);

} // namespace kelvo::estalon
