#include "archives/CalcolatoriFinestra.h"

#include "engine/core/Utils.h"
#include "engine/envelope/KelvoEngine.h"
#include "lib/db/GenUtilsData.h"
#include "lib/formula/QXEval.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kelvo::archives {

namespace {

constexpr std::array<double, 8> kDf = {30, 50, 70, 90, 110, 130, 150, 170};
constexpr std::array<double, 8> kUfDuro = {2.7, 2.4, 2.1, 1.85, 1.65, 1.5, 1.3, 1.2};
constexpr std::array<double, 8> kUfTenero = {2.3, 2.0, 1.8, 1.55, 1.4, 1.25, 1.05, 1.0};
constexpr std::array<double, 10> kD = {0, 4, 8, 12, 16, 20, 24, 28, 32, 36};
constexpr std::array<double, 10> kRfInf = {0, 0.062, 0.106, 0.143, 0.171, 0.193, 0.207, 0.221, 0.227, 0.232};
constexpr std::array<double, 10> kRfSup = {0, 0.098, 0.168, 0.221, 0.266, 0.302, 0.327, 0.347, 0.361, 0.366};

Variant Finito(double v) { return std::isfinite(v) ? Variant(v) : Variant::Null(); }

} // namespace

bool IsSpessoreLegnoUsato(int forma, int indice)
{
    if (indice <= 2) return true;
    if (indice == 3) return forma >= 3 && forma <= 5;
    return forma == 4;
}

double SpessoreMinimoLegno(int forma, int indice)
{
    if (indice == 1) return 30;
    return forma <= 2 ? 30 : forma == 4 ? 10 : 15;
}

Variant UfLegno(const Variant &tipoLegno, int forma, double d1, double d2, double d3, double d4)
{
    if (tipoLegno.IsNullOrEmpty()) return Variant::Null();
    double df = d1 + d2;
    if (IsSpessoreLegnoUsato(forma, 3)) df += d3;
    if (IsSpessoreLegnoUsato(forma, 4)) df += d4;
    df /= 2;
    if (df < kDf.front() || df > kDf.back()) return Variant::Null();
    const auto &uf = tipoLegno.AsInteger() == tlTenero ? kUfTenero : kUfDuro;
    return engine::InterpolateTable1D(uf, kDf, df);
}

double RfTaglioTermico(double d)
{
    if (d < kD.front() || d > kD.back()) return 0;
    std::array<double, 10> media{};
    for (size_t i = 0; i < media.size(); ++i) media[i] = (kRfInf[i] + kRfSup[i]) / 2;
    return engine::InterpolateTable1D(media, kD, d);
}

Variant UfMetallo(bool taglioTermico, double d, bool conAree, const TAreeTelaio &a, bool secondoSerramento)
{
    const engine::TDatiStruttura parete(secondoSerramento ? 1 : 0);
    const double rsi = parete.GetRsi(), rse = parete.GetRse();
    const double rf = taglioTermico ? RfTaglioTermico(d) : 0;
    if (conAree) return Finito(1 / (rsi * a.Afi / a.Afdi + rf + rse * a.Afe / a.Afde));
    return Finito(1 / (rsi + rf + rse));
}

Variant UfPlastica(db::TADOConnection &data, const Variant &posizione)
{
    if (posizione.IsNullOrEmpty() || posizione.AsInteger() < 0) return Variant::Null();
    const Variant uf = db::LookupValue(data, "SELECT Uf FROM Materiali_Telaio WHERE ID = ? AND ID < 4",
                                       posizione.AsInteger() + 1);
    return uf.IsNullOrEmpty() ? Variant::Null() : Variant(uf.AsFloat());
}

bool IsUfConfermabile(const Variant &uf)
{
    if (uf.IsNullOrEmpty()) return false;
    const double v = uf.AsFloat();
    return std::isfinite(v) && std::abs(v) >= 0.001;
}

void AllineaAree(double &proiettata, double &sviluppata, bool cambiataSviluppata)
{
    if (cambiataSviluppata && sviluppata < proiettata) proiettata = sviluppata;
    if (!cambiataSviluppata && proiettata > sviluppata) sviluppata = proiettata;
}

const std::vector<TPermeabilitaChiusura> &PermeabilitaChiusure()
{
    static const std::vector<TPermeabilitaChiusura> k = {
        {"Chiusure con permeabilità molto elevata", 0, 0.08},
        {"Chiusure con elevata permeabilità", 0.25, 0.09},
        {"Chiusure con media permeabilità", 0.55, 0.11},
        {"Chiusure con bassa permeabilità", 0.80, 0.14},
        {"Chiusure a tenuta", 0.95, 0.17},
    };
    return k;
}

double ResistenzaAddizionale(int permeabilita, double rsh)
{
    const auto &k = PermeabilitaChiusure();
    const TPermeabilitaChiusura &p = k.at(size_t(std::clamp(permeabilita, 0, int(k.size()) - 1)));
    return p.a * rsh + p.b;
}

std::vector<Variant> EmissivitaIntercapedini(db::TADOConnection &data)
{
    std::unique_ptr<db::TQXQuery> q = db::NewSQLQuery(
        data, "SELECT Emissivita FROM Intercapedini GROUP BY Emissivita ORDER BY IIf(Emissivita IS NULL, 1.0, "
              "Emissivita) DESC");
    q->Open();
    std::vector<Variant> r;
    for (; !q->Eof(); q->Next()) r.push_back(q->FieldByName("Emissivita").Value());
    return r;
}

std::string TestoEmissivita(const Variant &e)
{
    if (e.IsNullOrEmpty()) return "Non trattata";
    return formula::FloatToLocaleStr(e.AsFloat());
}

Variant ResistenzaIntercapedineTabella(db::TADOConnection &data, const Variant &spessore, const Variant &emissivita)
{
    if (spessore.IsNullOrEmpty()) return Variant::Null();
    const Variant v = emissivita.IsNullOrEmpty()
        ? db::LookupValue(data, "SELECT TOP 1 Valore FROM Intercapedini WHERE (Spessore = ?) AND (Emissivita IS NULL)",
                          spessore.AsFloat())
        : db::LookupValue(data, "SELECT TOP 1 Valore FROM Intercapedini WHERE (Spessore = ?) AND (Emissivita = ?)",
                          Variant::Array({spessore.AsFloat(), emissivita.AsFloat()}));
    return v.IsNullOrEmpty() ? Variant::Null() : Variant(v.AsFloat());
}

TAreaFormula AreaDaDimensioni(double larghezza, const Variant &altezza)
{
    const double h = altezza.IsNullOrEmpty() ? 0 : altezza.AsFloat();
    return {larghezza * h, formula::FloatToLocaleStr(larghezza) + "*" + formula::FloatToLocaleStr(h)};
}

Variant AltezzaDaArea(double area, double larghezza)
{
    return larghezza > 0 ? Variant(area / larghezza) : Variant::Null();
}

} // namespace kelvo::archives
