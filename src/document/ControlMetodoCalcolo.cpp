/*
 * Turns the general data of a document into yes or no answers and a few values. Fields are read
 * through Value or the document's own readers, and nothing is cached, so the methods can be called
 * in any order. Most rules combine the method code, the intervention code and the question whether
 * the 2015 rules apply, which a new engine answers. The intervention codes change meaning between
 * rules, so many branches first settle which rules are in force.
 */
#include "document/ControlMetodoCalcolo.h"

#include "document/dmDocument.h"
#include "lib/db/GenUtilsDB.h"

#include <algorithm>
#include <cmath>

namespace kelvo::document {

using engine::TUNIClasse;
using engine::TUNIServizio;

namespace {

constexpr int32_t kModoSemplificato = 1;
constexpr int32_t kModoLombardia = 2;
constexpr int32_t kModoEmiliaRomagna = 3;
constexpr int32_t kModoLiguria = 5;
constexpr int32_t kModoTrento = 6;
constexpr int32_t kModoRoma = 7;

// 1 October 2010: the Emilia-Romagna hot-water limit changed for some categories.
constexpr int32_t kData20101001 = 40452;

// Seconds in a day over 10^6: MJ/m2 a day to W/m2.
constexpr double kMJGiornoSuW = 0.0864;

bool IsOneOf(TUNIClasse c, std::initializer_list<TUNIClasse> list)
{
    return std::find(list.begin(), list.end(), c) != list.end();
}

// E.1(1), E.1(1) bis, E.1(2) and E.1(3).
bool IsClasseE1(TUNIClasse c) { return uint8_t(c) <= uint8_t(TUNIClasse::uecE13); }

} // namespace

// Gives null when the general data are closed or have no record, so callers need only one test for
// a missing value.
Variant TControlMetodoCalcolo::Value(const char *Field) const
{
    const db::TQXDataSet &dg = Document.DatiGenerali;
    if (!dg.Active() || dg.IsEmpty()) return Variant::Null();
    return dg.FieldByName(Field).Value();
}

int32_t TControlMetodoCalcolo::GetMetodoCalcolo() const { return Document.GeneralInteger("MetodoCalcolo"); }
int32_t TControlMetodoCalcolo::GetMetodoCalcoloCapTermica() const
{
    return Document.GeneralInteger("MetodoCalcoloCapTermica");
}
int32_t TControlMetodoCalcolo::GetTipoIntervento() const { return Document.GeneralInteger("TipoIntervento"); }
bool TControlMetodoCalcolo::GetCalcoloTerreno() const
{
    const Variant v = Value("CalcoloTerreno");
    return !v.IsNullOrEmpty() && v.AsBoolean();
}
int32_t TControlMetodoCalcolo::GetDataApplicazione() const
{
    // The floor drops the time of day: 40452.75 becomes 40452, which can be compared with a date
    // constant.
    return int32_t(std::floor(Document.GeneralNumber("DataApplicazione")));
}
bool TControlMetodoCalcolo::IsCalcoloEstivo() const { return db::VarToIntZero(Value("MetodoCalcoloEstivo")) != 0; }

char TControlMetodoCalcolo::GetZona() const
{
    const Variant v = Value("Zona");
    const std::string zona = v.IsNullOrEmpty() ? std::string() : v.AsString();
    return zona.empty() ? '\0' : zona[0];
}

bool TControlMetodoCalcolo::IsMetodoSpeciale() const
{
    const int32_t m = Metodo();
    return m == kModoSemplificato || m == kModoLombardia || m == kModoLiguria;
}

bool TControlMetodoCalcolo::IsNuovaCostruzione() const { return TipoInterventoCode() == 1; }

// Kinds 1 to 3 always ask for it. Kind 4 does too before the 2015 rules; under them it needs
// RistrutturazioneTotale set to true, and a missing value counts as no.
bool TControlMetodoCalcolo::IsSuperficiePiantaRichiesta()
{
    const int32_t t = GetTipoIntervento();
    if (t >= 1 && t <= 3) return true;
    if (t != 4) return false;
    // A second-level renovation only when it is whole under the 2015 rules.
    const Variant totale = Value("RistrutturazioneTotale");
    return !IsDM2015() || (!totale.IsNullOrEmpty() && totale.AsBoolean());
}

bool TControlMetodoCalcolo::IsLavoriParziali() const
{
    const int32_t t = GetTipoIntervento();
    return t == 4 || (t >= 6 && t <= 8);
}

uint32_t TControlMetodoCalcolo::GetLavoriInvolucro() const
{
    if (!IsLavoriParziali()) return kLavoriTutti;
    const Variant v = Value("InterventiInvolucro");
    // The mask drops bits outside the five known kinds. A stored 20 is 4 + 16, walls and floors; a
    // stored 36 is reduced to 4.
    return v.IsNullOrEmpty() ? kLavoriTutti : uint32_t(v.AsInteger()) & kLavoriTutti;
}

uint32_t TControlMetodoCalcolo::LavoriStruttura(int Tipologia)
{
    switch (Tipologia) {
    case 0: return kLavoriPareti;
    case 1: return kLavoriPareteInterne;
    case 2:
    case 3: return kLavoriPavimenti;
    case 5:
    case 6: return kLavoriCopertura;
    default: return 0;
    }
}

// A kind without a bit counts as touched, so partial works never exclude it. With a stored 20,
// Tipologia 2 has bit 16 and is checked, while Tipologia 5 has bit 1 and is left out.
bool TControlMetodoCalcolo::IsStrutturaNeiLavori(int Tipologia) const
{
    const uint32_t bit = LavoriStruttura(Tipologia);
    return bit == 0 || (GetLavoriInvolucro() & bit) != 0;
}

bool TControlMetodoCalcolo::IsCalcoloAnaliticoCapacitaTermica() const
{
    // A new building is analytic whatever the stored choice says; otherwise 0 selects the analytic
    // calculation.
    return IsNuovaCostruzione() || GetMetodoCalcoloCapTermica() == 0;
}

bool TControlMetodoCalcolo::IsCalcoloAnaliticoTerreno() const { return IsNuovaCostruzione() || GetCalcoloTerreno(); }

// Kind 3 needs the volume but is not analytic in IsZonaNonRiscaldataAnalitica, so the two tests
// must stay separate.
bool TControlMetodoCalcolo::RichiedeVolumeNonRiscaldato(uint8_t Tipo) const
{
    return IsNuovaCostruzione() || Tipo == 2 || Tipo == 3;
}

bool TControlMetodoCalcolo::IsZonaNonRiscaldataAnalitica(uint8_t Tipo) const
{
    return IsNuovaCostruzione() || Tipo == 2;
}

bool TControlMetodoCalcolo::IsMetodoStandard() const { return !IsMetodoSpeciale(); }

bool TControlMetodoCalcolo::UsaRipartizioneMillesimi()
{
    const int32_t m = Metodo();
    // Methods 1 to 4 are excluded. The engine is asked last, only when the method allows the rule.
    return (m == 0 || m >= 5) && !IsDM2015();
}

bool TControlMetodoCalcolo::IsDetrazioneCogenerazioneAmmessa() { return Metodo() != kModoEmiliaRomagna && !IsDM2015(); }

bool TControlMetodoCalcolo::IsRiqualificazioneRistrutturazione() const
{
    // TipoVerifica is a set of bits and only the lowest counts here: 3 passes, 2 does not.
    const bool verificaRiqualificazione = (db::VarToIntZero(Value("TipoVerifica")) & 1) != 0;
    return TipoInterventoCode() == 6 && verificaRiqualificazione && !IsMetodoSpeciale();
}

bool TControlMetodoCalcolo::IsContabilizzazioneApplicabile(engine::TUNIServizi Servizi)
{
    const bool riscaldamento = Servizi.Contains(TUNIServizio::ueServizioRiscaldamento);
    // Before the 2015 rules this method also accepts a plant that gives hot water alone. Under
    // them such a plant falls through to the general rule, which requires heating.
    if (Metodo() == kModoEmiliaRomagna && (riscaldamento || Servizi.Contains(TUNIServizio::ueServizioAcquaCalda)) &&
        !IsDM2015())
        return true;
    if (IsMetodoSpeciale()) return false;
    return riscaldamento;
}

bool TControlMetodoCalcolo::IsTeleriscaldamentoRichiesto()
{
    const uint8_t t = TipoInterventoCode();
    // IsDM2015 makes a new engine at each call, so the answer is kept for both tests.
    const bool dm2015 = IsDM2015();
    if (Metodo() == kModoEmiliaRomagna && !dm2015) {
        if (t == 1 || t == 2) return true;
        return db::VarToIntZero(Value("TipoInterventoImpianto")) == 0;
    }
    // The accepted kinds differ: 3 and 5 count only under the 2015 rules, 4 only before them.
    if (dm2015) return t == 1 || t == 2 || t == 3 || t == 5;
    return t == 1 || t == 2 || t == 4;
}

bool TControlMetodoCalcolo::IsIlluminazioneRichiesta(TUNIClasse Classe)
{
    if (Classe == TUNIClasse::uecE11 || Classe == TUNIClasse::uecE12) return false;
    if (Metodo() != kModoEmiliaRomagna) return true;
    // For these categories the Emilia-Romagna method asks for lighting only under the 2015 rules.
    if (IsOneOf(Classe, {TUNIClasse::uecE13, TUNIClasse::uecE61, TUNIClasse::uecE62, TUNIClasse::uecE63,
                         TUNIClasse::uecE8}))
        return IsDM2015();
    return true;
}

bool TControlMetodoCalcolo::IsResidenziale(TUNIClasse Classe) const
{
    // This method also counts E.1(1) bis, which the list below lacks. IsClasseE1 compares
    // positions, so it relies on the order of the TUNIClasse values.
    if (Metodo() == kModoTrento) return IsClasseE1(Classe);
    return IsOneOf(Classe, {TUNIClasse::uecE11, TUNIClasse::uecE12, TUNIClasse::uecE13});
}

bool TControlMetodoCalcolo::IsLimiteEPacsApplicabile(TUNIClasse Classe)
{
    // With the Emilia-Romagna method before the 2015 rules, category E.2 gives true on day 40451
    // and false from 40452 on, when E.2 and E.5 leave the limit. The first comparison relies on
    // the order of the TUNIClasse values.
    if (Metodo() == kModoEmiliaRomagna && uint8_t(Classe) > uint8_t(TUNIClasse::uecE12) &&
        !IsOneOf(Classe, {TUNIClasse::uecE41, TUNIClasse::uecE42, TUNIClasse::uecE8}) &&
        (GetDataApplicazione() < kData20101001 || !IsOneOf(Classe, {TUNIClasse::uecE2, TUNIClasse::uecE5})) &&
        !IsDM2015())
        return true;
    return Metodo() == kModoRoma && Classe == TUNIClasse::uecE13;
}

bool TControlMetodoCalcolo::IsPortataMinimaRichiesta(TUNIClasse Classe) const
{
    return !IsClasseE1(Classe) && Classe != TUNIClasse::uecE8;
}

bool TControlMetodoCalcolo::IsDM2015() { return Document.NewEngine()->IsDM2015(); }

double TControlMetodoCalcolo::GetIrradianzaMassima()
{
    const engine::TOneBasedArray<double, 24> &h = Document.IrradiazioneMensile();
    double massima = 0;
    // The cache holds two sets of twelve months, 1 to 12 and 13 to 24, added month by month. A
    // largest sum of 25.92 MJ/m2 a day gives 25.92 / 0.0864 = 300 W/m2.
    for (int m = 1; m <= 12; ++m) massima = std::max(massima, h[m] + h[12 + m]);
    return massima / kMJGiornoSuW;
}

Variant TControlMetodoCalcolo::GetRicambiAria() const { return Variant(0.5); }

} // namespace kelvo::document
