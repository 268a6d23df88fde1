#include "archives/CalcoloFinestra.h"

#include "engine/core/Utils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace kelvo::archives {

namespace {

constexpr double kPi = std::numbers::pi;

double Tronca(double x) { return std::max(0.0, std::trunc(x * 1000) / 1000); }

int TroncaConteggio(double x) { return std::max(1, int(std::trunc(x))); }

// Joins a further term to a formula text.
void Aggiungi(std::string &formula, const std::string &termine)
{
    formula += formula.empty() ? termine : "+" + termine;
}

} // namespace

std::string FormatLunghezza(double v, char sep)
{
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, engine::RoundToDigits(3, v), std::chars_format::fixed, 3);
    std::string s(buf, r.ptr);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    if (const size_t p = s.find('.'); p != std::string::npos) s[p] = sep;
    return s;
}

TRisultatoGeometria CalcolaGeometria(const TGeometriaFinestra &g, char sep)
{
    TRisultatoGeometria r;
    auto L = [sep](double v) { return FormatLunghezza(v, sep); };
    const double W = g.Larghezza, H = g.Altezza, hST = g.AltezzaST;
    const int n = g.NumeroAnte, m = g.NumeroSuddivisioni;
    const double sLat = g.SpessoreLat, sCen = g.SpessoreCen, sSup = g.SpessoreSup, sInf = g.SpessoreInf,
                 sHor = g.SpessoreHor;
    const bool arco = g.Forma == 1;
    const double sLatSf = g.SpessoreLatSf, sInfSf = g.SpessoreInfSf;
    // An arched top light has the side width all round.
    const double sSupSf = arco ? sLatSf : g.SpessoreSupSf;
    const std::string sW = L(W), sH = L(H), sST = L(hST), sn = std::to_string(n), sm = std::to_string(m);

    // The window.
    if (hST != 0 && arco) {
        r.AreaFormula = sW + "*" + sH + "+Pi*(" + sW + "/2)*" + sST + "/2";
        r.PerimetroFormula = sW + "+2*" + sH + "+Pi*Sqrt(((" + sW + "/2)^2+" + sST + "^2)/2)";
        r.Area = W * H + (W / 2) * kPi * hST / 2;
        r.Perimetro = W + 2 * H + kPi * std::sqrt(((W / 2) * (W / 2) + hST * hST) / 2);
    } else if (hST != 0) {
        r.AreaFormula = sW + "*(" + sH + "+" + sST + ")";
        r.PerimetroFormula = "(" + sW + "+" + sH + "+" + sST + ")*2";
        r.Area = W * (H + hST);
        r.Perimetro = 2 * (W + H + hST);
    } else {
        r.AreaFormula = sW + "*" + sH;
        r.PerimetroFormula = "(" + sW + "+" + sH + ")*2";
        r.Area = W * H;
        r.Perimetro = 2 * (W + H);
    }

    // The main part's glazing and panel.
    const std::string wg = "(" + sW + "-2*" + L(sLat) + "-2*" + L(sCen) + "*(" + sn + "-1))";
    const double Wg = W - 2 * sLat - 2 * sCen * (n - 1);
    double areaVetrata = 0, perimetroVetrata = 0;
    if (!g.PannelloOpaco) {
        const std::string hg = "(" + sH + "-" + L(sSup) + "-" + L(sInf) + "-" + L(sHor) + "*(" + sm + "-1))";
        const double Hg = H - sSup - sInf - (m - 1) * sHor;
        r.AreaVetrataFormula = wg + "*" + hg;
        r.PerimetroVetrataFormula = "(" + wg + "*" + sm + "+" + hg + "*" + sn + ")*2";
        areaVetrata = Wg * Hg;
        perimetroVetrata = 2 * (m * Wg + n * Hg);
    } else if (m >= 2) {
        const std::string hp =
            "(" + sH + "-" + L(sSup) + "-" + L(sInf) + "-" + L(g.hpo) + "-" + L(sHor) + "*(" + sm + "-1))";
        const double Hp = H - sSup - sInf - g.hpo - (m - 1) * sHor;
        r.AreaVetrataFormula = wg + "*" + hp;
        r.PerimetroVetrataFormula = "2*(" + wg + "*(" + sm + "-1)+" + hp + "*" + sn + ")";
        areaVetrata = Wg * Hp;
        perimetroVetrata = 2 * ((m - 1) * Wg + n * Hp);
        r.AreaPannelloFormula = wg + "*" + L(g.hpo);
        r.PerimetroPannelloFormula = "(" + L(g.hpo) + "+" + wg + "/" + sn + ")*2*" + sn;
        r.AreaPannello = Wg * g.hpo;
        r.PerimetroPannello = 2 * n * (g.hpo + Wg / n);
    } else {
        const std::string hp = "(" + sH + "-" + L(sSup) + "-" + L(sInf) + ")";
        r.AreaPannelloFormula = wg + "*" + hp;
        r.PerimetroPannelloFormula = "(" + wg + "/" + sn + "+" + hp + ")*2*" + sn;
        r.AreaPannello = Wg * (H - sSup - sInf);
        r.PerimetroPannello = 2 * n * (Wg / n + H - sSup - sInf);
    }

    // The top light's glazing (none without a top light).
    const std::string a = "(" + sW + "-2*" + L(sLatSf) + ")";
    const std::string h = "(" + sST + "-" + L(sSupSf) + "-" + L(sInfSf) + ")";
    const double A = W - 2 * sLatSf, hv = hST - sSupSf - sInfSf;
    if (hST > 0 && sSupSf + sInfSf <= hST) {
        if (arco) {
            Aggiungi(r.AreaVetrataFormula, "Pi*(" + a + "/2)*(" + h + "/2)");
            areaVetrata += kPi * (A / 2) * (hv / 2);
        } else {
            Aggiungi(r.AreaVetrataFormula, a + "*" + h);
            areaVetrata += A * hv;
        }
    }
    if (hST > 0 && hST >= sLat) {
        if (arco) {
            // The half-ellipse of the main arch, on the glazing's axes.
            Aggiungi(r.PerimetroVetrataFormula, "Pi*Sqrt(((" + a + "/2)^2+" + h + "^2)/2)+" + a);
            perimetroVetrata += kPi * std::sqrt(((A / 2) * (A / 2) + hv * hv) / 2) + A;
        } else {
            Aggiungi(r.PerimetroVetrataFormula, "(" + sW + "-2*" + L(sLatSf) + "+" + sST + "-" + L(sSupSf) + "-" +
                                                    L(sInfSf) + ")*2");
            perimetroVetrata += 2 * (A + hv);
        }
    }

    r.AreaVetrata = engine::RoundToDigits(3, areaVetrata);
    r.PerimetroVetrata = engine::RoundToDigits(3, perimetroVetrata);
    r.AreaTelaio = engine::RoundToDigits(3, r.Area - areaVetrata - r.AreaPannello);
    r.Area = engine::RoundToDigits(3, r.Area);
    r.Perimetro = engine::RoundToDigits(3, r.Perimetro);
    r.AreaPannello = engine::RoundToDigits(3, r.AreaPannello);
    r.PerimetroPannello = engine::RoundToDigits(3, r.PerimetroPannello);

    if (g.InserisciTrasmittanze) {
        const double aSup = W * sSup - sSup * sLat - sSup * sCen * (n - 1);
        const double aLat = 2 * H * sLat - sSup * sLat - sLat * sInf;
        const double aInf = W * sInf - sLat * sInf - sCen * sInf * (n - 1);
        const double aHor = (W - 2 * sLat - 2 * sCen * (n - 1)) * sHor * (m - 1);
        const double aCen = (2 * H * sCen - sSup * sCen - sCen * sInf) * (n - 1);
        double aSupSf = 0, aLatSf = 0, aInfSf = 0;
        if (hST != 0 && hST >= sSupSf + sInfSf) {
            if (arco) {
                aLatSf = ((hST - sInfSf) * W - (W - 2 * sLatSf) * (hST - sLatSf - sInfSf)) * kPi / 4;
                aInfSf = sInfSf * W;
            } else {
                aSupSf = W * sSupSf - sLatSf * sSupSf;
                aLatSf = 2 * hST * sLatSf - sLatSf * sSupSf - sInfSf * sLatSf;
                aInfSf = sInfSf * W - sInfSf * sLatSf;
            }
        }
        const double sommaA = aSup + aLat + aInf + aHor + aCen + aSupSf + aLatSf + aInfSf;
        const double sommaAU = aSup * g.USup + aLat * g.ULat + aInf * g.UInf + aCen * g.UCen + aHor * g.UHor +
                               aSupSf * (arco ? g.ULatSf : g.USupSf) + aLatSf * g.ULatSf + aInfSf * g.UInfSf;
        if (sommaA > 0) r.Uf = sommaAU / sommaA;
    }
    return r;
}

TLimitiGeometria CalcolaLimiti(const TGeometriaFinestra &g, bool editing)
{
    TLimitiGeometria l;
    const double W = g.Larghezza, H = g.Altezza, hST = g.AltezzaST;
    const int n = std::max(1, g.NumeroAnte), m = std::max(1, g.NumeroSuddivisioni);
    const double sLat = g.SpessoreLat, sCen = g.SpessoreCen, sSup = g.SpessoreSup, sInf = g.SpessoreInf,
                 sHor = g.SpessoreHor;
    const double hpo = g.PannelloOpaco ? g.hpo : 0;
    // A value already stored above its new maximum stays allowed until edited.
    auto tieni = [editing](double max, double current) { return !editing && current > max ? current : max; };

    l.hpo = H - sInf - sSup - m * sHor;
    if (sHor == 0)
        l.MaxSuddivisioni = 100;
    else if (g.PannelloOpaco)
        l.MaxSuddivisioni = TroncaConteggio((H - sSup - sInf - g.hpo - sHor) / sHor + 2);
    else
        l.MaxSuddivisioni = TroncaConteggio((H - sSup - sInf) / sHor + 1);
    l.MaxAnte = sCen == 0 ? 100 : TroncaConteggio((W - 2 * sLat) / (2 * sCen) + 1);
    l.SpessoreLat = tieni(Tronca(n == 1 ? W / 2 : W / n - sCen), sLat);
    l.SpessoreCen = tieni(Tronca(std::min(W / n - sLat, W / (2 * n))), sCen);
    l.SpessoreSup = tieni(Tronca(H - sInf - (m - 1) * sHor - hpo), sSup);
    l.SpessoreInf = tieni(Tronca(H - sSup - (m - 1) * sHor - hpo), sInf);
    l.SpessoreHor = m > 1 ? tieni(Tronca((H - sInf - sSup - hpo) / (m - 1)), sHor) : 1;
    if (g.Forma == 1) {
        l.SpessoreLatSf = Tronca(std::min(hST, W / 2));
        l.SpessoreSupSf = l.SpessoreLatSf;
        l.SpessoreInfSf = Tronca(hST - g.SpessoreLatSf);
    } else {
        l.SpessoreLatSf = Tronca(W / 2);
        l.SpessoreSupSf = Tronca(hST - g.SpessoreInfSf);
        l.SpessoreInfSf = Tronca(hST - g.SpessoreSupSf);
    }
    return l;
}

void ApplicaLimiti(TGeometriaFinestra &g, const TLimitiGeometria &l)
{
    if (g.NumeroSuddivisioni > l.MaxSuddivisioni) g.NumeroSuddivisioni = l.MaxSuddivisioni;
    if (g.NumeroSuddivisioni == 1) g.PannelloOpaco = false;
    if (g.NumeroAnte > l.MaxAnte) g.NumeroAnte = l.MaxAnte;
}

void CambiaForma(TGeometriaFinestra &g, int forma)
{
    g.Forma = forma;
    if (forma == 1 && g.AltezzaST == 0) g.AltezzaST = kAltezzaArcoProposta;
}

void CambiaPannello(TGeometriaFinestra &g, bool pannello)
{
    g.PannelloOpaco = pannello;
    if (pannello && g.NumeroSuddivisioni == 1) g.NumeroSuddivisioni = 2;
}

bool DimensioniCoerenti(const TGeometriaFinestra &g, const Variant &area)
{
    if (area.IsNullOrEmpty()) return true;
    return std::abs(CalcolaGeometria(g, '.').Area - engine::RoundToDigits(3, area.AsFloat())) < 5e-4;
}

} // namespace kelvo::archives
