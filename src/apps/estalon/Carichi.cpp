/*
 * Works out the hourly heat gains of each room: opaque surfaces, glass, outdoor air, internal
 * gains and moisture. The entry functions loop over month, dwelling, room and hour, read the
 * building and the solar data from shared globals, and write their results to global arrays with
 * the same indices. Helpers turn table rows into coefficients, interpolating on weight or
 * temperature difference. Most gains are computed just for hours with the plant on, and several
 * arrays are added to, so those must be zero before a run.
 */
#include "apps/estalon/Carichi.h"

#include "apps/estalon/CarichiLocali.h"
#include "apps/estalon/Ombre.h"
#include "apps/estalon/dmArchivi.h"

#include <algorithm>
#include <cmath>

namespace kelvo::estalon {

using namespace carichi;

namespace {

// Opening codes met without data, in the order first found and without repeats. It lasts for the
// whole program run, so the glass step clears it at its start.
std::vector<std::string> gCodiciSenzaDati;

void AnnotaCodiceSenzaDati(const std::string &codice)
{
    if (std::find(gCodiciSenzaDati.begin(), gCodiciSenzaDati.end(), codice) == gCodiciSenzaDati.end())
        gCodiciSenzaDati.push_back(codice);
}

double CoeffVetroRiga(TTabelleMetodo &t, TTabella tabella, int ora, const std::string &orientamento, double peso,
                      const std::string *schermo)
{
    std::vector<TChiave> chiavi{{"ORA", ora}, {"ORIENTAMENTO", orientamento}, {"PESO", peso}};
    // The SCHERMO key is added just for the table that distinguishes the screen position; a null
    // pointer leaves it out.
    if (schermo) chiavi.push_back({"SCHERMO", *schermo});
    return t.Valore(tabella, "COEFF_ACC", chiavi);
}

double DTeRigaParete(TTabelleMetodo &t, const std::string &orientamento, double peso, int ora)
{
    // The weight is a search key, not a quantity to interpolate, so callers pass a weight that is
    // a row of the table.
    return t.Valore(TTabella::CorrDTeTav19, "DTe",
                    {{"ORIENTAMENTO", Utf8Upper(orientamento)}, {"PESOPARETE", peso}, {"ORAGIORNO", ora}});
}

double DTeRigaTetto(TTabelleMetodo &t, const std::string &tipo, double peso, int ora)
{
    return t.Valore(TTabella::CorrDTeTettoTav20, "DTe",
                    {{"TIPOTETTO", Utf8Upper(tipo)}, {"PESOTETTO", peso}, {"ORAGIORNO", ora}});
}

bool Riga(double x, std::initializer_list<double> righe)
{
    // Compares doubles exactly, on purpose: 300 counts as a table row, while 300.5 does not and
    // goes to interpolation.
    return std::find(righe.begin(), righe.end(), x) != righe.end();
}

// The rows of a roof weight: the same row twice outside the table.
std::pair<double, double> RigheTetto(const std::string &tipo, double peso)
{
    // The rows depend on the roof type. For IRRADIATO, 250 gives {200, 300} and 30 gives {50, 50};
    // for the other types, 350 gives {300, 300}.
    static const std::vector<double> kIrradiato{50, 100, 200, 300, 400}, kAltri{100, 200, 300};
    const std::vector<double> &righe = SameText(tipo, "IRRADIATO") ? kIrradiato : kAltri;
    if (peso <= righe.front()) return {righe.front(), righe.front()};
    if (peso >= righe.back()) return {righe.back(), righe.back()};
    // The two returns above leave a weight strictly between the first and last rows, so the loop
    // stops before running past the end.
    size_t i = 1;
    while (peso > righe[i]) ++i;
    return {righe[i - 1], righe[i]};
}

double DTeTettoTraRighe(TTabelleMetodo &t, const std::string &tipo, std::pair<double, double> righe, double peso,
                        int ora)
{
    const double y1 = DTeRigaTetto(t, tipo, righe.first, ora);
    // An equal pair has no slope to interpolate on, so the single row is the answer.
    if (righe.first == righe.second) return y1;
    return Retta(peso, righe.first, y1, righe.second, DTeRigaTetto(t, tipo, righe.second, ora));
}

double SLF(TTabelleMetodo &t, int descrizione, int oreImpianto, double peso, int oreAccensione)
{
    auto riga = [&](double p) {
        return t.Valore(TTabella::Tav12, "FATTOREACCUMULO",
                        {{"DESCRIZIONE", descrizione},
                         {"PROFILOORARIOIMPIANTO", oreImpianto},
                         {"PESO", p},
                         {"OREACCENSIONE", oreAccensione}});
    };
    // Weights outside the table take the nearest end row: 90 is read as 150 and 900 as 750.
    peso = std::clamp(peso, 150.0, 750.0);
    if (Riga(peso, {150, 500, 750})) return riga(peso);
    // A weight of 325 lies halfway between the rows 150 and 500, so it is worked out from those
    // two; 600 uses 500 and 750.
    if (peso < 500) return Retta(peso, 150, riga(150), 500, riga(500));
    return Retta(peso, 500, riga(500), 750, riga(750));
}

// The product is about 0.342, so 100 m³/h at a difference of 5 K carry about 171 W.
constexpr double kAriaW = 1.23 * 1.005 * 0.277;  // W per m³/h and K

// The first row of "Tav12": OREACCENSIONE counts from the hour of switch-on.
constexpr int kPrimaOraTav12 = 0;

} // namespace

// --- Storage coefficients of glass ---------------------------------------

double CoeffAccumuloVetro(TTabelleMetodo &tabelle, int oreImpianto, int ora, const std::string &orientamento,
                          const DatiPortaFinestra &dati, double peso)
{
    int oraTab = OraTabella(ora);
    peso = std::clamp(peso, 150.0, 750.0);
    // Horizontal glass is looked up in the rows for SUD.
    const std::string orient = SameText(orientamento, "Orizzontale") ? std::string("SUD") : Utf8Upper(orientamento);
    const std::string schermo = Utf8Upper(dati.CollocazioneSchermo);
    const bool esterno = schermo == "ESTERNO";
    TTabella tabella;
    bool coppiaEsterna = true;
    const std::string *chiaveSchermo = nullptr;
    // The daily plant hours choose the table: up to 12, up to 16, up to 24, and 0 as the answer
    // beyond that. The first table takes the screen as a key; the longer runs have separate tables
    // for outer screens.
    if (oreImpianto <= 12) {
        // Hours outside the range take its nearest end: a table hour of 3 is read as 6, and 20 as
        // 17.
        oraTab = std::clamp(oraTab, 6, 17);
        tabella = TTabella::CoeffAcc12oreTav11;
        chiaveSchermo = &schermo;
    } else if (oreImpianto <= 16) {
        oraTab = std::clamp(oraTab, 6, 21);
        tabella = esterno ? TTabella::CoeffAcc16oreTav10 : TTabella::CoeffAcc16oreTav9;
        // Tells the weight step below whether the upper pair of rows, 500 and 750, may be used
        // with the chosen table.
        coppiaEsterna = esterno;
    } else if (oreImpianto <= 24) {
        tabella = esterno ? TTabella::CoeffAcc24oreTav8 : TTabella::CoeffAcc24oreTav7;
        coppiaEsterna = esterno;
    } else {
        return 0;
    }
    // Picks the two rows around the weight. With coppiaEsterna, 300 uses 150 and 500, while 500
    // and 600 use 500 and 750; without it the pair is 150 and 500 whatever the weight.
    const double wA = coppiaEsterna && peso >= 500 ? 500 : 150, wB = wA == 500 ? 750 : 500;
    const double cA = CoeffVetroRiga(tabelle, tabella, oraTab, orient, wA, chiaveSchermo);
    const double cB = CoeffVetroRiga(tabelle, tabella, oraTab, orient, wB, chiaveSchermo);
    return Retta(peso, wA, cA, wB, cB);
}

// --- Equivalent temperature differences ----------------------------------

double DTeParete(TTabelleMetodo &tabelle, const std::string &orientamento, int ora, double peso)
{
    // Below the first row the first row holds: the table gives no lighter wall.
    peso = std::max(peso, 100.0);
    // The rows are 200 apart: 250 uses 100 and 300, 600 uses 500 and 700. A weight above 700 stays
    // on the last pair.
    const double x1 = peso < 300 ? 100 : peso < 500 ? 300 : 500, x2 = x1 + 200;
    const double y1 = DTeRigaParete(tabelle, orientamento, x1, ora);
    const double y2 = DTeRigaParete(tabelle, orientamento, x2, ora);
    return Retta(peso, x1, y1, x2, y2);
}

void DTeTetto(TTabelleMetodo &tabelle, const std::string &tipoTetto, int ora, double peso, double &dte,
              double &dteOmbra)
{
    const auto righe = RigheTetto(tipoTetto, peso);
    dte = DTeTettoTraRighe(tabelle, tipoTetto, righe, peso, ora);
    dteOmbra = DTeTettoTraRighe(tabelle, "OMBRA", righe, peso, ora);
}

// Reads the correction for the indoor-outdoor difference and the daily swing: the swing is cut to
// a whole number for the look-up, and the difference is interpolated between two rows.
double CorrezioneDTe(TTabelleMetodo &tabelle, double dT)
{
    const double r = DatiEdificio.EscursioneGiornaliera, ri = std::trunc(r);
    // A swing with a fraction adds a flat 0.3, whatever the fraction: 11.5 and 11.9 both read the
    // entries for 11 and add the same amount.
    const double a = r != ri ? 0.3 : 0.0;
    // Below the first row the first row holds.
    dT = std::max(dT, -16.0);
    double x1;
    if (dT >= 0) {
        // Rows from 0 upwards are two apart: 7.5 is cut to 7, which is odd, so the rows are 6 and
        // 8.
        const double t = std::trunc(dT);
        x1 = std::fmod(t, 2) != 0 ? t - 1 : t;
    } else {
        // Rows below 0 are four apart: -10 uses -12 and -8, and -4 uses -4 and 0.
        x1 = dT < -12 ? -16 : dT < -8 ? -12 : dT < -4 ? -8 : -4;
    }
    const double x2 = dT >= 0 ? x1 + 2 : x1 + 4;
    auto riga = [&](double x) {
        const double y = tabelle.Valore(TTabella::Tav20A, "CORREZIONE", {{"DT_IN_OUT", x}, {"ESCURSIONEGIORN", ri}});
        // The extra amount goes away from zero: with 0.3, an entry of 2 becomes 2.3 and an entry
        // of -2 becomes -2.3.
        return y >= 0 ? y + a : y - a;
    };
    const double y1 = riga(x1), y2 = riga(x2);
    return Retta(dT, x1, y1, x2, y2);
}

// Blends the sunlit and the shaded difference by irradiance and colour. With rs 517, 20 in the sun
// and 8 in the shade, a dark surface gives 20, a medium one 17.36 and a light one 14.6. With rs 0
// the three colours give the shaded value, and an unknown colour gives 0.
double DTeCorretta(const std::string &colore, double escursione, double dT, double rs, double correzione,
                   double dteSole, double dteOmbra)
{
    const double l = rs / 517;
    // At a difference of 8 and a swing of 11 the table values are used as they stand, without the
    // correction.
    const bool riferimento = dT == 8 && escursione == 11;
    const double g = riferimento ? dteSole : dteSole + correzione, s = riferimento ? dteOmbra : dteOmbra + correzione;
    // The sun adds to the shaded value by the colour's absorption: a shaded
    // surface of any colour keeps the shaded value.
    if (SameText(colore, "scuro")) return l * g + (1 - l) * s;
    if (SameText(colore, "chiaro")) return s + 0.55 * l * (g - s);
    if (SameText(colore, "medio")) return s + 0.78 * l * (g - s);
    return 0;
}

// Answers 0 for anything but an external wall or roof. Otherwise it finds the sunlit and shaded
// table values, the shade being NORD for a wall and OMBRA for a roof, and leaves colour and
// irradiance to DTeCorretta.
double DTeSuperficie(TTabelleMetodo &tabelle, int ora, const std::string &mese, const std::string &tipologia,
                     const std::string &tipoTetto, const std::string &colore, const std::string &orientamento,
                     const std::string &esposizione, double rs, double peso, double dT)
{
    const bool esterna = SameText(esposizione, "Esterna");
    const bool parete = esterna && SameText(tipologia, "Parete"), tetto = esterna && SameText(tipologia, "Tetto");
    if (!parete && !tetto) return 0;
    const int oraTab = OraTabella(ora);
    const double escursione = DatiEdificio.EscursioneGiornaliera;
    // The reference conditions need no correction, so the correction table is not read at all.
    const double correzione = escursione == 11 && dT == 8 ? 0.0 : CorrezioneDTe(tabelle, dT);
    const bool luglio = SameText(mese, "Luglio") && DatiEdificio.Latitudine == 40;
    double sole = 0, ombra = 0;
    if (parete) {
        // A weight that is itself a table row is read directly; DTeParete would read two rows for
        // the same result.
        if (Riga(peso, {100, 300, 500, 700})) {
            sole = DTeRigaParete(tabelle, orientamento, peso, oraTab);
            ombra = DTeRigaParete(tabelle, "NORD", peso, oraTab);
        } else {
            sole = DTeParete(tabelle, orientamento, oraTab, peso);
            ombra = DTeParete(tabelle, "NORD", oraTab, peso);
        }
    } else if (Riga(peso, {50, 100, 200, 300, 400})) {
        sole = DTeRigaTetto(tabelle, tipoTetto, peso, oraTab);
        ombra = DTeRigaTetto(tabelle, "OMBRA", peso, oraTab);
    } else {
        DTeTetto(tabelle, tipoTetto, oraTab, peso, sole, ombra);
    }
    // For dark surfaces in July at latitude 40 the sunlit value is used with the correction alone,
    // without scaling by the irradiance.
    if (luglio && SameText(colore, "scuro")) return sole + correzione;
    return DTeCorretta(colore, escursione, dT, rs, correzione, sole, ombra);
}

// --- Walls and roofs ------------------------------------------------------

void CalcolaTrasmissioneOpache(TTabelleMetodo &tabelle)
{
    auto &alloggi = DatiEdificio.Alloggi;
    for (size_t m = 0; m < Mesi(); ++m) {
        // One difference per month, from that month's highest outdoor temperature; the hour enters
        // later through the table rows.
        const double dT = TempEsternaMaxMese[m] - DatiEdificio.TempInternaEstiva;
        for (size_t a = 0; a < alloggi.size(); ++a)
            for (size_t r = 0; r < alloggi[a].Ambienti.size(); ++r) {
                const Ambiente &amb = alloggi[a].Ambienti[r];
                for (size_t s = 0; s < amb.Pareti.size(); ++s) {
                    const Parete &p = amb.Pareti[s];
                    if (!Esterna(p)) continue;
                    const double rs = IrrMaxParete[m][a][r][s], u = p.Trasmittanza;
                    // The orientation is an argument so that the shaded share of a wall can be
                    // read as NORD while the sunlit share keeps the wall's own.
                    auto dte = [&](size_t h, const std::string &o) {
                        return DTeSuperficie(tabelle, int(h), NomiMesi[m], p.Tipologia, p.TipoTetto, p.Colore, o,
                                             p.EsternaInterna, rs, p.MassaSuperficiale, dT);
                    };
                    // A split by shadow scales the gross parts to the net area:
                    // the openings carry their own gains.
                    auto divisa = [&](size_t h, const TAree &aree, double lorda) {
                        // With a gross area of 20 and a net area of 15, k is 0.75: a shadow of 8
                        // and a sunlit part of 12 count as 6 and 9, which add up to the net area.
                        const double k = p.AreaNetta / lorda;
                        const double nord = dte(h, "NORD");
                        return u * aree.Ombra * k * nord + u * aree.Soleggiata * k * dte(h, p.Orientamento);
                    };
                    for (size_t h = 0; h < 24; ++h) {
                        // Hours with the plant off are not written, so the array keeps what it
                        // held.
                        if (!ImpiantoAcceso(h)) continue;
                        const double az = AzimutSolare[m][h], alt = AltezzaSolare[m][h];
                        double q;
                        // Assigned inside the second condition, so it is still null when the first
                        // branch is taken. The order makes a neighbouring building take
                        // precedence: overhangs are considered only where no neighbour was found.
                        const EdificioVicino *vicino = nullptr;
                        // The gross area for the overhang case, which is length times storey
                        // height and not AreaLorda. The divisor must be the area that the shadow
                        // function has split, or the shares would not add up to the net area.
                        const double lordaAggetti = p.Lunghezza * amb.AltezzaPiano;
                        if (SameText(p.Orientamento, "Nord") || SameText(p.Tipologia, "Tetto") ||
                            SoleDietroParete(p.Orientamento, az)) {
                            // No shadow split is needed here, so the whole net area takes the
                            // value of its own orientation.
                            q = u * p.AreaNetta * dte(h, p.Orientamento);
                        } else if ((vicino = TrovaEdificioVicino(p.Orientamento)) && p.AreaLorda > 0) {
                            q = divisa(h,
                                       AreeOmbraVicinoParete(p.Orientamento, *vicino, p.Lunghezza, p.AreaLorda,
                                                             amb.AltezzaPiano, amb.QuotaPiano, alt, az),
                                       p.AreaLorda);
                        } else if (!vicino && (p.AggOrizzontale != 0 || p.AggVerticale != 0) && lordaAggetti > 0) {
                            q = divisa(h,
                                       AreeOmbraAggetti(p.Orientamento, amb.AltezzaPiano, p.Lunghezza,
                                                        p.DistAggOrizzontale, p.DistAggVerticale, p.AggOrizzontale,
                                                        p.AggVerticale, alt, az),
                                       lordaAggetti);
                        } else {
                            q = u * p.AreaNetta * dte(h, p.Orientamento);
                        }
                        QTrasmOpacaParete[m][a][r][s][h] = q;
                    }
                }
            }
    }
    // The wall values are totalled in a second pass. The room total is added to and not set, so it
    // must be zero on entry.
    for (size_t m = 0; m < Mesi(); ++m)
        for (size_t a = 0; a < alloggi.size(); ++a)
            for (size_t r = 0; r < alloggi[a].Ambienti.size(); ++r)
                for (size_t h = 0; h < 24; ++h) {
                    if (!ImpiantoAcceso(h)) continue;
                    for (size_t s = 0; s < alloggi[a].Ambienti[r].Pareti.size(); ++s)
                        QTrasmOpache[m][a][r][h] += QTrasmOpacaParete[m][a][r][s][h];
                }
}

// --- Openings -------------------------------------------------------------

void CalcolaCarichiVetri(TTabelleMetodo &tabelle)
{
    // Starts a fresh list, so codes from an earlier run are not reported again.
    gCodiciSenzaDati.clear();
    const int oreImpianto = ContaOreAttive(DatiEdificio.ProfiloImpianto);
    auto &alloggi = DatiEdificio.Alloggi;
    for (size_t m = 0; m < Mesi(); ++m)
        for (size_t a = 0; a < alloggi.size(); ++a)
            for (size_t r = 0; r < alloggi[a].Ambienti.size(); ++r) {
                const Ambiente &amb = alloggi[a].Ambienti[r];
                for (size_t s = 0; s < amb.Pareti.size(); ++s) {
                    const Parete &p = amb.Pareti[s];
                    if (!Esterna(p)) continue;
                    const double irr = IrrMaxParete[m][a][r][s];
                    const EdificioVicino *vicino = TrovaEdificioVicino(p.Orientamento);
                    const bool orizzontale = SameText(p.Orientamento, "Orizzontale");
                    for (const PortaFinestra &pf : p.PorteFinestre) {
                        const DatiPortaFinestra *dati = TrovaDatiPortaFinestra(pf.Codice);
                        // An opening without data adds nothing to the solar or transmission gains.
                        // Its code is noted once, however many openings, months or rooms use it.
                        if (!dati) {
                            AnnotaCodiceSenzaDati(pf.Codice);
                            continue;
                        }
                        // A metal frame leaves more glass in the same opening; a
                        // second pane lets less of the sun through.
                        const double k = (dati->TelaioMetallico ? 1.17 : 1.0) * (dati->DoppioVetro ? 0.90 : 1.0);
                        const double fattore = dati->Schermatura * irr * k;
                        for (size_t h = 0; h < 24; ++h) {
                            if (!ImpiantoAcceso(h)) continue;
                            const double az = AzimutSolare[m][h], alt = AltezzaSolare[m][h];
                            // Kept as functions so that the table is consulted only for a part
                            // that has area; a fully shaded opening never asks for its own
                            // orientation.
                            auto coeffNord = [&] {
                                return CoeffAccumuloVetro(tabelle, oreImpianto, int(h), "NORD", *dati, amb.Massa);
                            };
                            auto coeff = [&] {
                                return CoeffAccumuloVetro(tabelle, oreImpianto, int(h), p.Orientamento, *dati,
                                                          amb.Massa);
                            };
                            double sole = 0, ombra = 0;
                            // With the sun behind the wall, or the neighbour's shadow over the
                            // opening, the whole area counts as shaded and takes the NORD
                            // coefficient.
                            if (SoleDietroParete(p.Orientamento, az) ||
                                (vicino && InOmbraEdificioVicino(*vicino, alt, az, amb.QuotaPiano, amb.AltezzaPiano))) {
                                ombra = dati->Area * coeffNord() * fattore;
                            } else {
                                TAree aree = AreeOmbraPortaFinestra(p.Orientamento, *dati, az, alt);
                                // A horizontal opening with no neighbour counts its whole area as
                                // sunlit.
                                if (!vicino && orizzontale) aree.Soleggiata = dati->Area;
                                if (aree.Ombra > 0) ombra = aree.Ombra * coeffNord() * fattore;
                                if (aree.Soleggiata > 0) sole = aree.Soleggiata * coeff() * fattore;
                            }
                            // Added and not set, because a wall can have several openings; the
                            // three arrays must therefore be zero before the step.
                            QSolareParete[m][a][r][s][h] += sole;
                            QSolareOmbraParete[m][a][r][s][h] += ombra;
                            // Transmission depends on the air temperatures alone, so it takes the
                            // full area whether or not the glass is in shadow.
                            QTrasmVetriParete[m][a][r][s][h] += dati->Trasmittanza * dati->Area * DeltaTOrario[m][h];
                        }
                    }
                }
            }
    for (size_t m = 0; m < Mesi(); ++m)
        for (size_t a = 0; a < alloggi.size(); ++a)
            for (size_t r = 0; r < alloggi[a].Ambienti.size(); ++r)
                for (size_t h = 0; h < 24; ++h) {
                    if (!ImpiantoAcceso(h)) continue;
                    double irr = 0, trasm = 0;
                    for (size_t s = 0; s < alloggi[a].Ambienti[r].Pareti.size(); ++s) {
                        // Sunlit and shaded gains are kept apart per wall and joined here in a
                        // single radiation figure for the room.
                        irr += QSolareParete[m][a][r][s][h] + QSolareOmbraParete[m][a][r][s][h];
                        trasm += QTrasmVetriParete[m][a][r][s][h];
                    }
                    QIrraggiamento[m][a][r][h] = irr;
                    QTrasmVetri[m][a][r][h] = trasm;
                }
}

// Gives a reference to the live list: the next run of the glass step changes what the caller sees.
const std::vector<std::string> &CodiciSenzaDati() { return gCodiciSenzaDati; }

std::string MessaggioCodiciSenzaDati()
{
    // An empty text tells the caller that there is nothing to report.
    if (gCodiciSenzaDati.empty()) return {};
    std::string elenco;
    // The separator goes in from the second code on: F1 and F3 give "F1, F3".
    for (const std::string &c : gCodiciSenzaDati) elenco += (elenco.empty() ? "" : ", ") + c;
    return "Dati mancanti per i serramenti: " + elenco + "; non sono stati considerati.";
}

// --- Outdoor air ----------------------------------------------------------

double PerimetroPortaFinestra(double base, double altezza) { return 2 * base + 2 * altezza; }

void CalcolaAriaEsterna()
{
    const std::string &vento = DatiEdificio.DirezioneVento;
    auto &alloggi = DatiEdificio.Alloggi;
    for (size_t m = 0; m < Mesi(); ++m)
        for (size_t a = 0; a < alloggi.size(); ++a)
            for (size_t r = 0; r < alloggi[a].Ambienti.size(); ++r) {
                const Ambiente &amb = alloggi[a].Ambienti[r];
                for (size_t h = 0; h < 24; ++h) {
                    const double dT = DeltaTOrario[m][h];
                    // Ventilation counts in all 24 hours, unlike infiltration, which needs the
                    // plant on. Ricambi enters as a flow in m³/h, the unit that kAriaW expects.
                    QVentilazione[m][a][r][h] += amb.Ricambi * kAriaW * dT;
                    // Infiltration comes just through openings in external walls that face the
                    // wind; without a wind direction there is none. Openings without data are
                    // passed over here, as they are in the glass step.
                    if (ImpiantoAcceso(h) && !vento.empty())
                        for (const Parete &p : amb.Pareti) {
                            if (!Esterna(p) || !SameText(p.Orientamento, vento)) continue;
                            for (const PortaFinestra &pf : p.PorteFinestre)
                                if (const DatiPortaFinestra *d = TrovaDatiPortaFinestra(pf.Codice))
                                    QInfiltrazioni[m][a][r][h] +=
                                        PerimetroPortaFinestra(d->Base, d->Altezza) * d->Infiltrazioni * kAriaW * dT;
                        }
                    // Placed outside the plant test, so the total is also set for hours that have
                    // ventilation alone.
                    QAriaEsterna[m][a][r][h] = QVentilazione[m][a][r][h] + QInfiltrazioni[m][a][r][h];
                }
            }
}

// --- Internal gains ---------------------------------------------------------

int PrimaOraIlluminazione(const std::vector<int> &profilo)
{
    // Looks for a value of exactly 1, so another non-zero mark does not count as the first lit
    // hour.
    for (size_t h = 0; h < profilo.size(); ++h)
        if (profilo[h] == 1) return int(h);
    // A profile without any 1 answers the last hour of the day.
    return 23;
}

double FattoreAccumuloIlluminazione(TTabelleMetodo &tabelle, int descrizione, int oreAccese, int oreImpianto,
                                    double peso, int primaOraAccesa, int ora)
{
    // Hours since switch-on: with the first lit hour at 8, hour 14 gives 6. Earlier hours have no
    // factor and answer 0.
    const int q = ora - primaOraAccesa;
    if (q < 0) return 0;
    auto slf = [&](int p, int ore) { return SLF(tabelle, descrizione, p, peso, ore); };
    const int n = oreImpianto;
    if (oreAccese == 10) {
        if (n == 12 || n == 16 || n == 24) return slf(n, q);
        // Ten lit hours are the direct case. Plant hours between two table profiles are
        // interpolated: 14 uses 12 and 16, 20 uses 16 and 24.
        if (n > 16 && n < 24) return Retta(n, 16, slf(16, q), 24, slf(24, q));
        if (n > 12 && n < 16) return Retta(n, 12, slf(12, q), 16, slf(16, q));
        if (n < 12) {
            const double s12 = slf(12, q), s16 = slf(16, q);
            // Below 12 plant hours the trend between 12 and 16 is carried on downwards, always
            // upwards in value. For 10 hours with 0.80 and 0.84 it gives 0.80 + 2 × 0.04 / 4 =
            // 0.82. A result of 1 or more is cut to 0.99.
            const double v = s12 + (12 - n) * std::fabs(s16 - s12) / 4;
            return v >= 1 ? 0.99 : v;
        }
        return 0;
    }
    // With the plant on all day the hours are shifted by the lit hours'
    // difference from 10; a shifted hour before switch-on reads the table's
    // first row, so lamps that are on always give their load.
    if (oreAccese < 10)
        return n == 24 ? slf(24, std::max(q + oreAccese - 10, kPrimaOraTav12)) : slf(24, q) + slf(24, q + 11);
    // With 12 lit hours and the plant on all day, the fifth hour after switch-on reads row 3, and
    // the first would read -1 and is held at 0. With fewer plant hours two rows are added, one of
    // them n hours later.
    return n == 24 ? slf(24, std::max(q - (oreAccese - 10), kPrimaOraTav12)) : slf(24, q) + slf(24, q + n);
}

void CalcolaCarichiInterni(TTabelleMetodo &tabelle)
{
    const int oreImpianto = ContaOreAttive(DatiEdificio.ProfiloImpianto);
    auto &alloggi = DatiEdificio.Alloggi;
    for (size_t m = 0; m < Mesi(); ++m)
        for (size_t a = 0; a < alloggi.size(); ++a)
            for (size_t r = 0; r < alloggi[a].Ambienti.size(); ++r) {
                Ambiente &amb = alloggi[a].Ambienti[r];
                const std::vector<int> profilo(amb.ProfiloIlluminazione.begin(), amb.ProfiloIlluminazione.end());
                // Counts the lit hours of the room, which select the branch in
                // FattoreAccumuloIlluminazione.
                const int accese = ContaOreAttive(amb.ProfiloIlluminazione);
                const int prima = PrimaOraIlluminazione(profilo);
                const double lampade = SameText(amb.TipoLampada, "Fluorescente") ? 1.25 : 1.0;
                for (size_t h = 0; h < 24; ++h) {
                    if (!ImpiantoAcceso(h)) continue;
                    // An unlit hour keeps the lighting load already held in the room, and that
                    // value still enters the sums below. The load is stored in the building data
                    // itself, which is why amb is not const; it does not depend on the month, so
                    // each month writes the same figure.
                    if (amb.ProfiloIlluminazione[h] != 0) {
                        const double f = FattoreAccumuloIlluminazione(tabelle, amb.TipoApparecchioIll, accese,
                                                                      oreImpianto, amb.Massa, prima, int(h));
                        amb.CaricoIlluminazione[h] =
                            f * amb.PotenzaLampada * amb.SimultaneitaIll * amb.NumLampade * lampade;
                    }
                    const double persone = amb.CaricoSensPersone[h] * amb.SimultaneitaPersone;
                    const double apparecchi = amb.CaricoSensApparecchi[h] * amb.SimultaneitaApparecchiature;
                    QSensPersone[m][a][r][h] = persone;
                    QSensApparecchi[m][a][r][h] = apparecchi;
                    QIlluminazione[m][a][r][h] = amb.CaricoIlluminazione[h];
                    // The motors' load enters the total as it is, without a simultaneity factor or
                    // an array of its own.
                    QSensInterni[m][a][r][h] = persone + apparecchi + amb.CaricoMotori[h] + amb.CaricoIlluminazione[h];
                }
            }
}

// --- Latent gains -----------------------------------------------------------

void CalcolaCarichiLatenti()
{
    // The outdoor-indoor moisture difference is the same for the whole building and for each
    // month.
    const double x = DatiEdificio.USEsternaEstiva - DatiEdificio.USInternaEstiva;
    auto &alloggi = DatiEdificio.Alloggi;
    // Copies descriptive room data into arrays indexed like the results. It depends on neither
    // month nor hour, so it is done once, before the loads.
    for (size_t a = 0; a < alloggi.size(); ++a) {
        NumPianiAlloggio[a] = alloggi[a].NumPiani;
        NumAmbientiAlloggio[a] = alloggi[a].NumLocali;
        for (size_t r = 0; r < alloggi[a].Ambienti.size(); ++r) {
            const Ambiente &amb = alloggi[a].Ambienti[r];
            PianoAmbiente[a][r] = amb.Piano;
            NumPorteAmbiente[a][r] = amb.NumPorte;
            NumFinestreAmbiente[a][r] = amb.NumFinestre;
            NumPersoneAmbiente[a][r] = amb.NumOccupanti;
            NumLampadeAmbiente[a][r] = amb.NumLampade;
            NumMotoriAmbiente[a][r] = amb.NumApparecchiature;
            RicambiAmbiente[a][r] = amb.Ricambi;
        }
    }
    for (size_t m = 0; m < Mesi(); ++m)
        for (size_t a = 0; a < alloggi.size(); ++a)
            for (size_t r = 0; r < alloggi[a].Ambienti.size(); ++r) {
                const Ambiente &amb = alloggi[a].Ambienti[r];
                double vapore = 0;
                // Moisture through the walls counts from a difference of 10 upwards. With x 12, a
                // ValoreAggiuntivo of 50 and 10 m² net, a wall adds 12 × 0.05 × 10 = 6. Internal
                // walls are included, as there is no test for external ones.
                if (x >= 10)
                    for (const Parete &p : amb.Pareti) vapore += x * (p.ValoreAggiuntivo / 1000 * p.AreaNetta);
                for (size_t h = 0; h < 24; ++h) {
                    if (!ImpiantoAcceso(h)) continue;
                    const double persone = amb.CaricoLatPersone[h] * amb.SimultaneitaPersone;
                    const double apparecchi = amb.CaricoLatApparecchi[h] * amb.SimultaneitaApparecchiature;
                    // With x 10 and Ricambi 100 this gives about 854.5. When the outdoor air is
                    // the drier, x is negative and the term lowers the room's latent total.
                    const double ventilazione = 2501 * x * (amb.Ricambi * 1.23) / 3600;
                    QLatPersone[m][a][r][h] = persone;
                    QLatApparecchi[m][a][r][h] = apparecchi;
                    QLatVentilazione[m][a][r][h] = ventilazione;
                    // The wall moisture is one figure per room, added unchanged to each hour with
                    // the plant on.
                    QLatenteOrario[m][a][r][h] = persone + apparecchi + ventilazione + vapore;
                }
            }
}

} // namespace kelvo::estalon
