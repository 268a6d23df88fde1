/*
 * Works out from the sun's position which part of an opening or wall is sunlit and which is
 * shaded. AzimutRelativo turns the solar azimuth into an angle from the façade's normal, on which
 * the shadow calculations build. Overhangs and fins give areas through AreeOmbraAggetti. A
 * neighbouring building gives either a yes or no for an opening or, through LineaOmbraVicino, a
 * split of the wall's area. The two searches read shared lists; the calculations depend on their
 * arguments alone.
 */
#include "apps/estalon/Ombre.h"

#include "apps/estalon/StrutturaDati.h"
#include "lib/util/StrUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvo::estalon {

namespace {

constexpr double kRad = std::numbers::pi / 180;

// Below this a shadow length counts as none.
double SenzaResiduo(double x) { return std::fabs(x) <= 0.0005 ? 0.0 : x; }

} // namespace

// The first match wins. The pointer refers into ElencoDatiPorteFinestre, so it holds only as long
// as that list is not changed.
const DatiPortaFinestra *TrovaDatiPortaFinestra(const std::string &codice)
{
    for (const DatiPortaFinestra &d : ElencoDatiPorteFinestre)
        if (SameText(d.Codice, codice)) return &d;
    return nullptr;
}

const EdificioVicino *TrovaEdificioVicino(const std::string &orientamento)
{
    for (const EdificioVicino &v : ElencoEdificiVicini)
        if (SameText(v.OrientamentoAdiacente, orientamento)) return &v;
    return nullptr;
}

// The names stand 45° apart from north through east, so their position gives the azimuth: Sud is
// index 4, hence 180°, and a sun at 210° gives 30.
double AzimutRelativo(const std::string &orientamento, double azimutSolare)
{
    static const char *const kNomi[] = {"Nord", "NordEst", "Est", "SudEst", "Sud", "SudOvest", "Ovest", "NordOvest"};
    for (int i = 0; i < 8; ++i)
        if (SameText(orientamento, kNomi[i])) return azimutSolare - 45.0 * i;
    return 0;
}

// The cosine needs no wrapping of the angle: for Nord, a sun at 350° gives a positive cosine and
// counts as in front.
bool SoleDietroParete(const std::string &orientamento, double azimutSolare)
{
    return std::cos(AzimutRelativo(orientamento, azimutSolare) * kRad) <= 0;
}

// The fin's shadow narrows the base and the overhang's shortens the height; what remains is the
// sunlit rectangle. With the sun straight ahead at 45°, no fin, and an overhang 1 m deep set 0.2 m
// above an opening 1 m wide and 1.5 m high: so is 1, wy 0.8, the sunlit area 0.7 and the shade
// 0.8.
TAree AreeOmbraAggetti(const std::string &orientamento, double altezza, double base, double distO, double distV,
                       double aggO, double aggV, double altezzaSolare, double azimutSolare)
{
    const double gamma = AzimutRelativo(orientamento, azimutSolare) * kRad;
    const double profilo = std::atan(std::tan(altezzaSolare * kRad) / std::cos(gamma));
    const double sf = SenzaResiduo(std::fabs(std::tan(gamma)) * aggV);
    const double so = SenzaResiduo(profilo > 0 && profilo < 1.5207963267948965 ? std::tan(profilo) * aggO : 0.0);
    TAree aree;
    if (base + distV > sf && altezza + distO > so) {
        const double wx = sf != 0 ? std::max(sf - distV, 0.0) : 0.0;
        const double wy = so != 0 ? std::max(so - distO, 0.0) : 0.0;
        aree.Soleggiata = (base - wx) * (altezza - wy);
        aree.Ombra = std::max(altezza * base - aree.Soleggiata, 0.0);
    } else {
        aree.Ombra = base * altezza;
    }
    return aree;
}

TAree AreeOmbraPortaFinestra(const std::string &orientamento, const DatiPortaFinestra &dati, double azimutSolare,
                             double altezzaSolare)
{
    return AreeOmbraAggetti(orientamento, dati.Altezza, dati.Base, dati.DistAggOrizzontale, dati.DistAggVerticale,
                            dati.AggOrizzontale, dati.AggVerticale, altezzaSolare, azimutSolare);
}

// The horizontal width divided by the cosine of the slope: 4 m at 60° gives 8 m.
double LunghezzaFaldaVicino(const EdificioVicino &vicino)
{
    const double w = vicino.LarghezzaAdiacente, i = vicino.InclinazioneFalda;
    return i == 0 ? w : std::fabs(w / std::cos(i * kRad));
}

// gamma is in degrees and its cosine must be above 0. A neighbour 10 m high at 5 m, with the sun
// straight ahead at 45°, gives 10 - 5 = 5 m. The result is negative when the shadow ends before it
// reaches the façade.
double LineaOmbraVicino(const EdificioVicino &vicino, double gamma, double altezzaSolare)
{
    return vicino.AltezzaAdiacente -
           vicino.DistanzaAdiacente * std::tan(altezzaSolare * kRad) / std::cos(gamma * kRad);
}

bool InOmbraEdificioVicino(const EdificioVicino &v, double altezzaSolare, double azimutSolare, double quotaPiano,
                           double altezzaPiano)
{
    const double gamma = AzimutRelativo(v.OrientamentoAdiacente, azimutSolare);
    // A neighbour only shades while the sun is in front of the façade.
    if (std::cos(gamma * kRad) <= 0) return false;
    // A flat roof: the shadow line of its eaves on the façade, as for walls.
    if (v.InclinazioneFalda == 0) return LineaOmbraVicino(v, gamma, altezzaSolare) >= quotaPiano + altezzaPiano;
    // A pitched roof standing against the façade shades it whole.
    if (v.DistanzaAdiacente == 0) return true;

    // The distance is not 0 from here on, so it can be divided by.
    const double l = LunghezzaFaldaVicino(v), a = v.ParametroA, d = v.DistanzaAdiacente, h = v.AltezzaAdiacente;
    const double i = v.InclinazioneFalda * kRad;
    if (l == 0) return false;
    const double e1 = std::atan(a / d) / kRad;
    const double e2 = std::atan((std::cos(i) * l - a) / (std::sin(i) * l + d)) / kRad;
    // The neighbour spans the angles from e2 to e1; with the sun outside them it casts no shade
    // here.
    if (gamma > e1 || gamma < e2) return false;
    const double h0 = h - std::sqrt(std::max(l * l - v.LarghezzaAdiacente * v.LarghezzaAdiacente, 0.0));
    const double xr = std::sin(i) * l + d;
    const double radicando = l * l - (l - std::sin(i)) * (l - std::sin(i));
    const double yr = radicando > 0 ? a - std::sqrt(radicando) : 0.0;
    if (xr - d == 0) return false;
    const double m = (yr - a) / (xr - d), tg = std::tan(gamma * kRad);
    if (m - tg == 0) return false;
    // The point where the sun's direction y = tg × x meets the line of slope m through (d, a).
    // Equal slopes, which never meet, have been ruled out above.
    const double x = (m * d - a) / (m - tg), y = tg * x;
    const double r1 = std::sqrt(x * x + y * y), r2 = std::sqrt((x - d) * (x - d) + (y - a) * (y - a));
    const double hs = (h - h0) / l * r2 + v.ParametroB;
    // The elevation of that point seen from the origin; the neighbour shades when this is at least
    // the sun's altitude.
    const double theta = std::atan2(hs, r1) / kRad;
    return theta >= altezzaSolare;
}

TAree AreeOmbraVicinoParete(const std::string &orientamento, const EdificioVicino &vicino, double larghezza,
                            double areaLorda, double altezzaPiano, double quotaPiano, double altezzaSolare,
                            double azimutSolare)
{
    const double hs = LineaOmbraVicino(vicino, AzimutRelativo(orientamento, azimutSolare), altezzaSolare);
    TAree aree;
    if (quotaPiano + altezzaPiano <= hs) {
        aree.Ombra = areaLorda;
    } else if (hs > quotaPiano) {
        // A storey from 3 to 6 m with the shadow line at 5, width 4 and gross area 12 has (5 - 3)
        // × 4 = 8 in shadow and 4 in the sun.
        aree.Ombra = (hs - quotaPiano) * larghezza;
        aree.Soleggiata = areaLorda - aree.Ombra;
    } else {
        aree.Soleggiata = areaLorda;
    }
    return aree;
}

} // namespace kelvo::estalon
