#include "editor/Tubazione.h"

#include "engine/core/Utils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvo::editor::impianti {

const char *const kNotaTemperatura = "* Il valore della trasmittanza lineica verrà corretto in base alla temperatura "
                                     "dell'acqua che circola all'interno";

namespace {

std::optional<double> Risultato(double U)
{
    if (!std::isfinite(U)) return std::nullopt;
    const double r = engine::RoundToDigits(3, U);
    if (!std::isfinite(r)) return std::nullopt;
    return r;
}

// Equivalent diameter of a rectangular duct of sides a and b (m).
double DiametroEquivalente(double a, double b) { return 1.3 * std::pow(a * b, 0.625) / std::pow(a + b, 0.25); }

} // namespace

std::optional<double> CalcolaUTubazione(const TDatiTubazione &T)
{
    constexpr double pi = std::numbers::pi;
    if (T.Acqua()) {
        const int tipo = T.Tipo();
        const int strati = std::clamp(T.Strati(), 0, 3);
        if (strati == 0 && tipo == kTubazioneInAria)
            return Risultato(pi * (T.Interna ? 3.24 : 16.5) * T.d / 100);
        double R = 0, d = T.d;
        for (int i = 0; i < strati; ++i) {
            R += std::log((d + 2 * T.s[i]) / d) / (2 * T.l[i]);
            d += 2 * T.s[i];
        }
        if (tipo == kTubazioneIncassata || tipo == kTubazioneInterrata) {
            const double z = T.z.IsNullOrEmpty() ? 0 : T.z.AsFloat();
            R += std::log(4 * z / d) / (2 * T.lG);
            if (T.Doppia) {
                const double E = T.E.IsNullOrEmpty() ? 0 : T.E.AsFloat();
                R += std::log(std::sqrt(4 * (z / E) * (z / E) + 1)) / (2 * T.lG);
            }
        } else {
            R += T.Interna ? 1 / (4 * d / 100) : 1 / (10 * d / 100);
        }
        // A zero conductivity makes a resistance infinite: no transmittance.
        if (!std::isfinite(R) || !(R > 0)) return std::nullopt;
        return Risultato(pi / R);
    }
    double di, de;
    if (T.Forma == 1) {
        const double a = T.a / 100, b = T.b / 100, sp = 2 * T.s[0] / 100;
        di = DiametroEquivalente(a, b);
        de = DiametroEquivalente(a + sp, b + sp);
    } else {
        di = T.d / 100;
        de = di + 2 * T.s[0] / 100;
    }
    const double Rs = T.Interna ? 0.13 : 0.04;
    const double R = std::log(de / di) / (2 * T.l[0]) + Rs / de;
    if (!std::isfinite(R) || !(R > 0)) return std::nullopt;
    return Risultato(pi / R);
}

double ProfonditaIncassoPredefinita(double D) { return std::max(D / 2 + 1, 10.0); }

double ConduttivitaPredefinita(int TipoTubazione) { return TipoTubazione == kTubazioneInterrata ? 2.0 : 0.7; }

void AdattaADiametro(TDatiTubazione &T)
{
    if (!T.E.IsNullOrEmpty() && T.d >= T.E.AsFloat()) T.E = T.d + 1;
    if (!T.z.IsNullOrEmpty() && T.z.AsFloat() <= T.d / 2) T.z = T.d / 2 + 1;
}

bool NotaTemperaturaVisibile(const TDatiTubazione &T)
{
    return T.Acqua() && T.Strati() == 0 && T.Tipo() == kTubazioneInAria && T.Interna;
}

std::optional<TErroreTubazione> ControllaTubazione(const TDatiTubazione &T)
{
    using C = TCampoTubazione;
    if (T.TipoTubazione.IsNullOrEmpty()) return TErroreTubazione{C::TipoTubazione, 0, "Tipo tubazione non valido"};
    if (T.Acqua()) {
        if (!(T.d > 0)) return TErroreTubazione{C::Diametro, 0, "Diametro esterno tubazione non valido"};
    } else if (T.Forma == 1) {
        if (!(T.a > 0)) return TErroreTubazione{C::Base, 0, "Misura Base tubazione non valida"};
        if (!(T.b > 0)) return TErroreTubazione{C::Altezza, 0, "Misura Altezza tubazione non valida"};
    } else if (!(T.d > 0)) {
        return TErroreTubazione{C::Diametro, 0, "Diametro interno tubazione non valido"};
    }
    if (T.n.IsNullOrEmpty()) return TErroreTubazione{C::Isolamento, 0, "Tipo isolamento non valido"};
    const int strati = std::clamp(T.Strati(), 0, 3);
    for (int i = 0; i < strati; ++i) {
        if (T.s[i] == 0) return TErroreTubazione{C::Spessore, i + 1, "Spessore strato isolante non valido"};
        if (T.l[i] == 0) return TErroreTubazione{C::Conduttivita, i + 1, "Conduttività strato isolante non valida"};
    }
    if (!T.Acqua()) return std::nullopt;
    const int tipo = T.Tipo();
    if (tipo == kTubazioneIncassata || tipo == kTubazioneInterrata) {
        const bool interrata = tipo == kTubazioneInterrata;
        const double z = T.z.IsNullOrEmpty() ? 0 : T.z.AsFloat();
        if (!(z > T.d / 2))
            return TErroreTubazione{C::Profondita, 0,
                                    interrata ? "Profondità di interramento non valida"
                                              : "Profondità di incasso non valida"};
        if (T.lG == 0)
            return TErroreTubazione{C::ConduttivitaIntorno, 0,
                                    interrata ? "Conduttività terreno non valida" : "Conduttività muratura non valida"};
        const double E = T.E.IsNullOrEmpty() ? 0 : T.E.AsFloat();
        if (T.Doppia && T.d >= E) return TErroreTubazione{C::Interasse, 0, "Interasse non valido"};
    }
    return std::nullopt;
}

int ProfiloDaOre(const std::array<bool, 24> &Ore)
{
    int r = 0;
    for (int i = 0; i < 24; ++i)
        if (Ore[i]) r |= 1 << i;
    return r;
}

std::array<bool, 24> OreDaProfilo(const Variant &Profilo)
{
    std::array<bool, 24> r{};
    const int p = Profilo.IsNullOrEmpty() ? 0 : Profilo.AsInteger();
    for (int i = 0; i < 24; ++i) r[i] = (p >> i) & 1;
    return r;
}

std::string TitoloTubazione(const Variant &TipoFluido)
{
    return !TipoFluido.IsNullOrEmpty() && TipoFluido.AsInteger() == kFluidoAria ? "Tubazione aria"
                                                                                 : "Tubazione acqua";
}

} // namespace kelvo::editor::impianti
