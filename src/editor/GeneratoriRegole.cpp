/*
 * Computes default values, calculator results and permitted choices for generators from plain
 * arguments, with no state that changes between calls. Functions that need the power pass through
 * RichiediPotenza, which throws EWarning before a formula is evaluated. The two efficiency
 * calculators start from a base percentage and add corrections from constant tables. A type number
 * also selects the table row, so the order of the rows is part of the rules. Pl0 and the WPn,
 * WPint and WP0 figures are delegated to the engine, while the other formulas are evaluated here.
 */
#include "editor/GeneratoriRegole.h"

#include "engine/core/Utils.h"
#include "engine/envelope/KelvoEngine.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace kelvo::editor::generatori {

const char *const kMsgPotenzaMancante = "La potenza del generatore non è stata inserita";

namespace {

// The engine function takes the number of decimals first; this wrapper puts the value first.
double Arrotonda(double Valore, int Decimali) { return engine::RoundToDigits(Decimali, Valore); }

void RichiediPotenza(double Pn)
{
    // The negated comparison also refuses NaN, which Pn <= 0 would let through to the logarithms
    // and powers.
    if (!(Pn > 0)) throw EWarning(kMsgPotenzaMancante);
}

// Evaluates A + B log10(Pn) to one decimal. With A = 91 and B = 1, 100 kW gives 93.0; 1000 kW is
// taken as 400 and gives 93.6. The power is checked first because the logarithm has no finite
// value at 0.
double Rendimento(double A, double B, double Pn)
{
    RichiediPotenza(Pn);
    return Arrotonda(A + B * std::log10(std::min(Pn, 400.0)), 1);
}

// Corrections of the efficiency calculator, types 0..10.
struct TTipoRendProdW {
    int Categoria;
    const char *Descrizione;
    double Base;
    // Correction by power ratio; the position matches the row of the labels that
    // RapportiPotenzaRendProdW offers.
    std::array<double, 3> Rapporto;
    // Esterno to Monostadio are added when their box is ticked. Camino applies to types 0..2 and
    // CaminoSenzaChiusura to types 4..6, both from the same tick.
    double Esterno, Camino, Caldaia, Monostadio, CaminoSenzaChiusura;
};
// The position of a row is its type number, and CalcolaRendProdW and RapportiPotenzaRendProdW test
// those numbers directly. Inserting or moving a row therefore means changing their conditions too.
// Row 7 holds zeros because its figures come from kClassiCondensazione.
const TTipoRendProdW kTipiRendProdW[] = {
    {0, "atmosferico tipo B classificato ** antecedente al 1996", 84, {0, -2, -6}, -9, -2, -2, 0, 0},
    {0, "atmosferico tipo B classificato *", 88, {0, -2, -6}, -9, -2, -2, 0, 0},
    {0, "atmosferico tipo B classificato ** posteriore al 1996", 90, {0, -2, -6}, -9, -2, -2, 0, 0},
    {0, "a camera stagna tipo C classificato ***", 93, {0, -2, -5}, -4, 0, -1, 0, 0},
    {0, "a gas o gasolio, bruciatore ad aria soffiata o premiscelato, classificato ** antecedente al 1996", 86,
     {0, -1, -2}, -1, 0, -1, -1, -2},
    {0, "a gas o gasolio, bruciatore ad aria soffiata o premiscelato, classificato *", 88, {0, -1, -2}, -1, 0, -1,
     -1, -2},
    {0, "a gas o gasolio, bruciatore ad aria soffiata o premiscelato, classificato ** posteriore al 1996", 90,
     {0, -1, -2}, -1, 0, -1, -1, -2},
    {0, "a gas a condensazione classificato ****", 0, {0, 0, 0}, 0, 0, 0, 0, 0},
    {1, "a gas o gasolio, funzionamento on-off", 90, {0, 0, 0}, -3, 0, 0, 0, 0},
    {1, "a gas o gasolio, funzionamento bistadio o modulante", 93, {0, 0, 0}, -2, 0, 0, 0, 0},
    {1, "a gas a condensazione regolazione modulante aria gas", 100, {0, 0, 0}, -1, 0, 0, 0, 0},
};
constexpr int kNumTipiRendProdW = int(std::size(kTipiRendProdW));

// Condensing boiler by temperature class: base, outdoor, single stage,
// return temperature 40, 50, 60, > 60 °C.
struct TClasseCondensazione {
    double Base, Esterno, Monostadio;
    std::array<double, 4> Ritorno;
};
const TClasseCondensazione kClassiCondensazione[] = {
    {104, -1, -3, {0, -4, -6, -7}},
    {101, -1, -3, {0, -2, -3, -4}},
    {99, -1, -2, {0, -1, -2, -3}},
};

// Checks the type for the description, the category and the calculator, so an unknown number
// raises EConvertError instead of reading outside the table.
const TTipoRendProdW &TipoRendProdW(int Tipo)
{
    if (Tipo < 0 || Tipo >= kNumTipiRendProdW) throw EConvertError("Tipo di generatore non valido");
    return kTipiRendProdW[Tipo];
}

// A row outside the table, such as -1 for no selection, contributes 0 and leaves the sum
// unchanged.
template <class A>
double Riga(const A &Valori, int Indice)
{
    return Indice >= 0 && Indice < int(std::size(Valori)) ? Valori[size_t(Indice)] : 0;
}

// Biomass corrections, types 1..6.
struct TCorrezioniBiomassa {
    std::array<double, 3> Rapporto;
    double Esterno, Camino, Caldaia, Monostadio;
    std::array<double, 4> Ritorno; // type 4 only
};
// Row 0 belongs to type 1, hence the Tipo - 1 in CorrezioniBiomassa. Type 4 is the one row with
// return temperature corrections.
const TCorrezioniBiomassa kCorrezioniBiomassa[] = {
    {{0, -2, -6}, 0, -4, 0, 0, {0, 0, 0, 0}},
    {{0, -2, -6}, -9, -2, -2, 0, {0, 0, 0, 0}},
    {{0, -1, -2}, -2, -2, -1, -1, {0, 0, 0, 0}},
    {{0, -1, -2}, -1, -2, 0, -2, {0, -3, -5, -6}},
    {{0, -2, -6}, 0, -4, 0, 0, {0, 0, 0, 0}},
    {{0, -1, -2}, 0, 0, 0, 0, {0, 0, 0, 0}},
};

const TCorrezioniBiomassa &CorrezioniBiomassa(int Tipo)
{
    if (Tipo < 1 || Tipo > 6) throw EConvertError("Tipo di generatore a biomassa non valido");
    return kCorrezioniBiomassa[Tipo - 1];
}

} // namespace

double RTU100Default(int TipoCombustione, double Pn)
{
    switch (TipoCombustione) {
    case 1: return Rendimento(91, 1, Pn);
    case 2: return Rendimento(87.5, 1.5, Pn);
    default: return Rendimento(84, 2, Pn);
    }
}

// For the default kind 100 kW gives 80 + 3 x 2 = 86.0, against 88.0 at full load from
// RTU100Default. Kind 2 has the same coefficients in both functions.
double RTU30Default(int TipoCombustione, double Pn)
{
    switch (TipoCombustione) {
    case 1: return Rendimento(97, 1, Pn);
    case 2: return Rendimento(87.5, 1.5, Pn);
    default: return Rendimento(80, 3, Pn);
    }
}

double PintDefault(double Pn, bool Biomassa, int BioTipo)
{
    RichiediPotenza(Pn);
    // 24 kW gives 7.2, or 16.8 for a biomass fuel with BioTipo 0 or 1. BioTipo is ignored when
    // Biomassa is false.
    const double f = Biomassa && (BioTipo == 0 || BioTipo == 1) ? 0.7 : 0.3;
    return Arrotonda(Pn * f, 2);
}

double Pl0Default(int TipoCombustione, int TipoBruciatore, double Pn)
{
    RichiediPotenza(Pn);
    return engine::CalcolaPl0(uint8_t(TipoCombustione), uint8_t(TipoBruciatore), Pn);
}

double WPnDefault(bool Biomassa, int BioFluido, int TipoCombustione, int TipoBruciatore, double Pn)
{
    RichiediPotenza(Pn);
    // BioFluido matters only for biomass and TipoCombustione only for the other fuels. The engine
    // receives codes of one byte, so a value outside 0..255 would wrap in the cast.
    return Biomassa ? engine::CalcolaWPnBiomassa(uint8_t(BioFluido), uint8_t(TipoBruciatore), Pn)
                    : engine::CalcolaWPn(uint8_t(TipoCombustione), uint8_t(TipoBruciatore), Pn);
}

double WPintDefault(bool Biomassa, int BioFluido, int TipoCombustione, int TipoBruciatore, double Pn)
{
    RichiediPotenza(Pn);
    return Biomassa ? engine::CalcolaWPintBiomassa(uint8_t(BioFluido), uint8_t(TipoBruciatore), Pn)
                    : engine::CalcolaWPint(uint8_t(TipoCombustione), uint8_t(TipoBruciatore), Pn);
}

double WP0Default() { return engine::CalcolaWP0(); }

double PBruciatoreDefault(int TipoBruciatore, double Pn)
{
    RichiediPotenza(Pn);
    // At 100 kW a burner type other than 0 gives 45 x 100^0.48, about 410 W, while type 0 gives 40
    // + 14.8, rounded to 55 W.
    return TipoBruciatore != 0 ? Arrotonda(45 * std::pow(Pn, 0.48), 0) : Arrotonda(40 + 0.148 * Pn, 0);
}

double PPompaDefault(double Pn)
{
    RichiediPotenza(Pn);
    return Arrotonda(2 * Pn + 100, 0);
}

double nDefault(int Massa)
{
    switch (Massa) {
    case 0: return 0.05;
    case 1: return 0.10;
    case 2: return 0.15;
    default: return 0;
    }
}

double O2fldryDefault() { return 6; }

// Caps from above only: 95 becomes 90, while a negative value passes unchanged.
double LimitePerdite(double Valore) { return std::min(Valore, 90.0); }

int CategoriaTipoRendProdW(int Tipo) { return TipoRendProdW(Tipo).Categoria; }

std::string DescrizioneTipoRendProdW(int Tipo) { return TipoRendProdW(Tipo).Descrizione; }

std::vector<std::string> RapportiPotenzaRendProdW(int Tipo, bool RapportoSoppresso)
{
    // The suppressed case is tested first, so it answers with an empty list before the type is
    // validated. Otherwise an unknown type throws from CategoriaTipoRendProdW.
    if (RapportoSoppresso || CategoriaTipoRendProdW(Tipo) != 0) return {};
    if (Tipo < 4) return {"1", "2", "4"};
    if (Tipo <= 6) return {"1", "1,25", "1,5"};
    return {};
}

double CalcolaRendProdW(const TSceltaRendProdW &s)
{
    // Type 7 has its own path: the temperature class sets the base and Condensazione must be 0..2.
    // Class 1 with a single stage and return row 2 gives 101 - 3 - 3 = 95. F1, Camino and
    // Caldaia65 have no effect here.
    if (s.Tipo == 7) {
        if (s.Condensazione < 0 || s.Condensazione > 2) throw EConvertError("Classe di temperatura non valida");
        const TClasseCondensazione &c = kClassiCondensazione[s.Condensazione];
        double r = c.Base;
        if (s.Esterno) r += c.Esterno;
        if (s.Monostadio) r += c.Monostadio;
        return r + Riga(c.Ritorno, s.F7);
    }
    const TTipoRendProdW &t = TipoRendProdW(s.Tipo);
    // Type 0 with ratio row 1, outdoor installation and the chimney tick gives 84 - 2 - 9 - 2 =
    // 71.
    double r = t.Base + Riga(t.Rapporto, s.F1);
    if (s.Esterno) r += t.Esterno;
    if (s.Camino && s.Tipo < 3) r += t.Camino;
    if (s.Caldaia65) r += t.Caldaia;
    if (s.Monostadio) r += t.Monostadio;
    if (s.Camino && s.Tipo >= 4 && s.Tipo <= 6) r += t.CaminoSenzaChiusura;
    return r;
}

const std::vector<TTipoBiomassa> &TipiBiomassa()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. The order decides which type TipoBiomassaIniziale finds first.
    static const std::vector<TTipoBiomassa> tipi = {
        {1, "Termocamini, termostufe e termocucine a biomassa a caricamento manuale", false, 0},
        {2, "Generatori di calore a biomassa a caricamento manuale aspirati e con ventilatore", false, 0},
        {3, "Generatori di calore a biomassa a caricamento automatico con ventilatore (acqua)", true, 0},
        {4, "Generatori di calore a biomassa a condensazione a caricamento automatico con ventilatore", true, 0},
        {5, "Caminetti, inserti a focolare chiuso, stufe e cucine a caricamento manuale", false, 1},
        {6, "Generatori di calore a biomassa a caricamento automatico con ventilatore (aria)", true, 1},
    };
    return tipi;
}

// The power is checked only for type 2, the one formula that uses it: 100 kW gives 47 + 12 = 59.
// The result is not rounded.
double BaseBiomassa(int Tipo, double Pn)
{
    if (Tipo == 1 || Tipo == 5) return 50;
    if (Tipo == 2) {
        RichiediPotenza(Pn);
        return 47 + 6 * std::log10(Pn);
    }
    return 75;
}

std::vector<std::string> RapportiPotenzaBiomassa(int Tipo)
{
    if (Tipo == 3 || Tipo == 4 || Tipo == 6) return {"1", "1,5", "2"};
    return {"1", "2", "4"};
}

int TipoBiomassaIniziale(const Variant &EtagTipo, int BioTipo, int BioFluido)
{
    const bool automatico = BioTipo == 2;
    auto concorda = [&](const TTipoBiomassa &t) {
        return t.CaricamentoAutomatico == automatico && t.Fluido == BioFluido;
    };
    // A stored type is kept only if it agrees with both loading and fluid. Type 4 with BioTipo 2
    // and fluid 0 stays 4; after a change to BioTipo 0 the second loop answers 1. If no type
    // matches, for example with fluid 2, the answer is also 1.
    if (!EtagTipo.IsNullOrEmpty())
        for (const TTipoBiomassa &t : TipiBiomassa())
            if (t.ID == EtagTipo.AsInteger() && concorda(t)) return t.ID;
    for (const TTipoBiomassa &t : TipiBiomassa())
        if (concorda(t)) return t.ID;
    return 1;
}

int BioTipoDopoScelta(int Tipo, int BioTipoPrecedente)
{
    for (const TTipoBiomassa &t : TipiBiomassa())
        if (t.ID == Tipo && t.CaricamentoAutomatico) return 2;
    return BioTipoPrecedente == 2 ? 0 : BioTipoPrecedente;
}

double CalcolaRendBiomassa(const TSceltaBiomassa &s)
{
    const TCorrezioniBiomassa &c = CorrezioniBiomassa(s.Tipo);
    double r = s.Base;
    // The buffer tank replaces the ratio correction, so F1 is ignored when it is ticked. Type 4
    // with base 75, ratio row 1 and return row 2 gives 75 - 1 - 5 = 69.
    r += s.Serbatoio ? 1 : Riga(c.Rapporto, s.F1);
    if (s.Esterno) r += c.Esterno;
    if (s.Camino) r += c.Camino;
    if (s.Caldaia65) r += c.Caldaia;
    if (s.Monostadio) r += c.Monostadio;
    if (s.Tipo == 4) r += Riga(c.Ritorno, s.F7);
    return r;
}

double CalcolaPd(int Tipo, double PotenzaFocolare)
{
    static const double c[] = {1.72, 3.45, 6.9, 8.63, 10.35};
    static const double a[] = {0.44, 0.88, 1.76, 2.2, 2.64};
    // An unknown kind is calculated as kind 1 instead of being refused.
    if (Tipo < 1 || Tipo > 5) Tipo = 1;
    // The floor keeps the logarithm finite for zero or negative power. Kind 2 at 100 kW gives 3.45
    // - 0.88 x 2 = 1.69.
    const double p = std::max(PotenzaFocolare, 0.1);
    return Arrotonda(c[Tipo - 1] - a[Tipo - 1] * std::log10(p), 2);
}

double ValorePchon(int Tipo) { return Tipo == 1 ? 12 : 10; }

double ValorePchoff(int Tipo)
{
    switch (Tipo) {
    case 4: return 1.0;
    case 5:
    case 6: return 1.2;
    case 7: return 1.6;
    default: return 0.2;
    }
}

double CalcolaMP(bool CircolazioneInterrotta, int ClasseMassa)
{
    if (!CircolazioneInterrotta) return 0;
    static const double m[] = {0.15, 0.10, 0.05};
    // The classes run the other way from nDefault, where 0 gives 0.05, so the two indexes are not
    // interchangeable. An unknown class gets 0.15.
    return ClasseMassa >= 0 && ClasseMassa <= 2 ? m[ClasseMassa] : m[0];
}

double CalcolaPcnmin(const Variant &Pcn, bool BruciatoreGas)
{
    if (Pcn.IsNullOrEmpty())
        throw EWarning("Per calcolare la potenza minima al focolare occorre specificare la potenza al focolare "
                       "nominale");
    return Arrotonda(Pcn.AsFloat() * (BruciatoreGas ? 0.3 : 0.5), 1);
}

double CalcolaPbrmin(const Variant &Pcnmin, int Combustibile, bool Riscaldatore)
{
    if (Pcnmin.IsNullOrEmpty())
        throw EWarning("Per calcolare la potenza degli ausiliari alla potenza minima del focolare occorre "
                       "specificare la potenza minima del focolare");
    // Factor in W per kW of minimum firing power. 30 kW gives 60 W for gas, 90 for gas oil and 120
    // for fuel oil, or 600 with the heater.
    double k = 2;
    if (Combustibile == 1) k = 3;
    if (Combustibile == 2) k = Riscaldatore ? 20 : 4;
    return Arrotonda(Pcnmin.AsFloat() * k, 0);
}

// Types 1 and 2 accept versions 1..3 and type 4 accepts 4 and 5. Type 3 has no version, so
// PrimaVersioneACSValida returns Null for it.
bool VersioneACSValida(const Variant &TipoApparecchio, int Versione)
{
    if (TipoApparecchio.IsNullOrEmpty()) return false;
    const int t = TipoApparecchio.AsInteger();
    if (t == 1 || t == 2) return Versione >= 1 && Versione <= 3;
    if (t == 4) return Versione == 4 || Versione == 5;
    return false;
}

Variant PrimaVersioneACSValida(const Variant &TipoApparecchio)
{
    for (int v = 1; v <= 5; ++v)
        if (VersioneACSValida(TipoApparecchio, v)) return v;
    return Variant::Null();
}

Variant VersioneACSCorretta(const Variant &TipoApparecchio, const Variant &Versione)
{
    // Version 2 survives a change from type 1 to type 2, but a change to type 4 replaces it with
    // 4.
    if (!Versione.IsNullOrEmpty() && VersioneACSValida(TipoApparecchio, Versione.AsInteger())) return Versione;
    return PrimaVersioneACSValida(TipoApparecchio);
}

Variant CombustibileDopoTipoACS(const Variant &TipoApparecchio, const Variant &Combustibile)
{
    if (TipoApparecchio.IsNullOrEmpty()) return Combustibile;
    if (TipoApparecchio.AsInteger() == 3) return 0;
    if (!Combustibile.IsNullOrEmpty() && Combustibile.AsInteger() == 0) return Variant::Null();
    return Combustibile;
}

double WPnSolareTermico(const Variant &AreaCaptante)
{
    // The null test comes before the conversion, so an empty area and one not above 0 give the
    // same warning.
    if (AreaCaptante.IsNullOrEmpty() || !(AreaCaptante.AsFloat() > 0))
        throw EWarning("Superficie captante non inserita");
    return Arrotonda(50 + 5 * AreaCaptante.AsFloat(), 0);
}

std::optional<TCoefficientiCollettore> CoefficientiCollettore(int TipoCollettore)
{
    switch (TipoCollettore) {
    case 0: return TCoefficientiCollettore{0.76, 15, 0, 1.0};
    case 1: return TCoefficientiCollettore{0.78, 3.5, 0.015, 0.94};
    case 2: return TCoefficientiCollettore{0.9, 1.8, 0.008, 1.0};
    case 3: return TCoefficientiCollettore{0.9, 1.8, 0.008, 0.97};
    // No value, rather than zero coefficients, lets the caller tell a type without defaults from
    // one with real figures.
    default: return std::nullopt;
    }
}

std::string TitoloGeneratore(const Variant &Tipologia)
{
    if (Tipologia.IsNullOrEmpty()) return "";
    switch (Tipologia.AsInteger()) {
    case 1: return "Generatore a combustione";
    case 2: return "Pompa di calore";
    case 3: return "Cogeneratore";
    case 4: return "Teleriscaldamento";
    case 5: return "Scalda acqua";
    case 6: return "Generatore elettrico";
    case 7: return "Generatore solare termico";
    default: return "";
    }
}

std::vector<std::pair<std::string, double>> LimitaTemperaturePDC(const TTemperaturePDC &T)
{
    std::vector<std::pair<std::string, double>> out;
    // The limits are applied to a copy, so later steps see values already corrected. With TOL -10,
    // TOffH -15 and TCutoffMinh -5, TOffH rises to -10 and the cut-off then drops to -10, not to
    // -15.
    TTemperaturePDC t = T;
    auto minimo = [&out](const char *campo, Variant &v, const Variant &limite) {
        if (limite.IsNullOrEmpty() || v.IsNullOrEmpty()) return;
        if (v.AsFloat() < limite.AsFloat()) {
            v = limite.AsFloat();
            out.emplace_back(campo, limite.AsFloat());
        }
    };
    auto massimo = [&out](const char *campo, Variant &v, const Variant &limite) {
        if (limite.IsNullOrEmpty() || v.IsNullOrEmpty()) return;
        if (v.AsFloat() > limite.AsFloat()) {
            v = limite.AsFloat();
            out.emplace_back(campo, limite.AsFloat());
        }
    };
    minimo("pdcTOffh", t.TOffH, t.TOL);
    minimo("pdcTOffw", t.TOffW, t.TOL);
    minimo("pdcTCutoffMinh", t.TCutoffMinh, t.TOL);
    minimo("pdcTCutoffMinw", t.TCutoffMinw, t.TOL);
    minimo("pdcTBivalente", t.TBivalente, t.TOL);
    // The upper bounds come last because each Toff has by now been raised to TOL. A cut-off that
    // was raised to TOL is therefore not lowered again, and a field is listed at most once.
    massimo("pdcTCutoffMinh", t.TCutoffMinh, t.TOffH);
    massimo("pdcTCutoffMinw", t.TCutoffMinw, t.TOffW);
    return out;
}

Variant CombustibileDopoTipoMacchina(int TipoMacchina, const Variant &Combustibile, const Variant &Ricordato)
{
    if (TipoMacchina == 0) return Variant(0);
    if (Combustibile.IsNullOrEmpty() || Combustibile.AsInteger() == 0)
        return Ricordato.IsNullOrEmpty() ? Variant::Null() : Ricordato;
    return Combustibile;
}

bool EscludiDalleVerificheVisibile(bool DM2015, int TipoVerifica, int TipoIntervento, int TipoRiqualificazione)
{
    if (!DM2015) return false;
    // TipoVerifica and TipoRiqualificazione are bit masks: 12 contains bit 8 and passes the second
    // test. TipoIntervento is compared as an ordinary number.
    return (TipoVerifica != 0 && TipoIntervento >= 2) || ((TipoVerifica & 2) != 0 && (TipoRiqualificazione & 8) != 0);
}

} // namespace kelvo::editor::generatori
