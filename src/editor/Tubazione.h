#pragma once
// The rules of the pipe and profile pages: the linear thermal transmittance
// of a water pipe or an air duct from its geometry, insulation and
// surroundings, the inputs that follow another input, the checks before a
// pipe is written, and the hours of a usage profile as a bit mask. Pure
// functions: the pages read the row, call these and write the result.

#include "lib/util/Variant.h"

#include <array>
#include <optional>
#include <string>

namespace kelvo::editor::impianti {

// Tubazioni.TipoFluido
inline constexpr int kFluidoAcqua = 0;
inline constexpr int kFluidoAria = 1;
// Tubazioni.TipoTubazione
inline constexpr int kTubazioneInAria = 0;
inline constexpr int kTubazioneIncassata = 1;
inline constexpr int kTubazioneInterrata = 2;

// A pipe row as the page holds it; lengths in cm as stored, conductivities
// in W/mK. Null columns read as 0 (or false), except the choice lists, which
// stay Null where their absence matters (the checks).
struct TDatiTubazione {
    Variant TipoFluido = Variant::Null();
    Variant TipoTubazione = Variant::Null();
    double d = 0;
    int Forma = 0;  // 0 round, 1 rectangular
    double a = 0, b = 0;
    Variant n = Variant::Null();
    std::array<double, 3> s{}, l{};
    Variant z = Variant::Null();
    double lG = 0;
    bool Doppia = false;
    Variant E = Variant::Null();
    bool Interna = false;

    bool Acqua() const { return TipoFluido.IsNullOrEmpty() || TipoFluido.AsInteger() == kFluidoAcqua; }
    int Tipo() const { return TipoTubazione.IsNullOrEmpty() ? 0 : TipoTubazione.AsInteger(); }
    int Strati() const { return n.IsNullOrEmpty() ? 0 : n.AsInteger(); }
};

// U in W/mK rounded half away from zero to 3 decimals; nothing (the column
// is cleared) when the result is infinite or undefined, as with a zero
// conductivity.
std::optional<double> CalcolaUTubazione(const TDatiTubazione &T);

// Depth given to an embedded pipe without one: max(D / 2 + 1, 10) cm.
double ProfonditaIncassoPredefinita(double D);
// Surrounding conductivity given when the surroundings become embedded (0.7)
// or buried (2.0).
double ConduttivitaPredefinita(int TipoTubazione);
// After a change of the diameter: the pair distance E = D + 1 when E is set
// and D >= E; the depth z = D / 2 + 1 when z is set and z <= D / 2.
void AdattaADiametro(TDatiTubazione &T);

// The note on the temperature correction applies only to a bare water pipe
// in air inside the building.
bool NotaTemperaturaVisibile(const TDatiTubazione &T);
extern const char *const kNotaTemperatura;

// The inputs a failed check focuses.
enum class TCampoTubazione { TipoTubazione, Diametro, Base, Altezza, Isolamento, Spessore, Conduttivita, Profondita,
                             ConduttivitaIntorno, Interasse };
struct TErroreTubazione {
    TCampoTubazione Campo;
    int Strato;  // 1..3 for the layer inputs, else 0
    std::string Messaggio;
};
// The first failing check, in the page's order; nothing when the row may be written.
std::optional<TErroreTubazione> ControllaTubazione(const TDatiTubazione &T);

// Profile: bit i set when the profile is on in hour i (0..23).
int ProfiloDaOre(const std::array<bool, 24> &Ore);
std::array<bool, 24> OreDaProfilo(const Variant &Profilo);

// The page title of a pipe row: "Tubazione acqua" or "Tubazione aria".
std::string TitoloTubazione(const Variant &TipoFluido);

} // namespace kelvo::editor::impianti
