/*
 * Decides what the scenario window offers and accepts from values the caller hands in, and does
 * the cost arithmetic in integers. One constant table of commands feeds the menus: ComandiVisibili
 * walks it and puts each entry to Visibile, while ComandoScenario finds an entry by name. Drops,
 * images and archives are fixed mappings over node kinds or command names. The cost functions
 * share one path, where Decimale turns a double into an integer and a power of ten and Arrotonda
 * rounds the product once; amounts of money then pass the range check of DaCentesimi. No state is
 * kept between calls.
 */
#include "scenarios/ScenariRegole.h"

#include "lib/util/Exceptions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace kelvo::scenarios {

namespace {

// A raw Currency amount can take up 19 digits by itself, so its product with the digits of an area
// or a rate needs more than 64 bits. The __extension__ keyword keeps pedantic builds from warning
// about the non-standard type.
__extension__ typedef __int128 int128;

using M = TMenuScenario;

// The order here is the order of the menus and of the result of ComandiVisibili. Nome is the key,
// because captions repeat: "Elimina zona termica" belongs to three commands. A new entry also
// needs its condition in Visibile, otherwise it is never offered, and the entries under Elimina
// each carry a question.
const std::vector<TComandoScenario> kComandi = {
    {"btnRinomina", "Rinomina", M::Contesto, nullptr},
    {"btnCreaScenario", "Crea scenario", M::Nuovo, nullptr},
    {"btnEliminaScenario", "Elimina scenario", M::Elimina, "Rimuovere lo scenario selezionato?"},
    {"btnCreaIntervento", "Crea intervento migliorativo", M::Nuovo, nullptr},
    {"btnEliminaIntervento", "Elimina intervento migliorativo", M::Elimina,
     "Rimuovere l'intervento migliorativo selezionato?"},
    {"btnInserisciPareteEsterna", "Inserisci parete esterna", M::Importa, nullptr},
    {"btnInserisciPareteInterna", "Inserisci parete interna", M::Importa, nullptr},
    {"btnInserisciPavimentoEsterno", "Inserisci pavimento esterno", M::Importa, nullptr},
    {"btnInserisciSolaio", "Inserisci solaio", M::Importa, nullptr},
    {"btnInserisciCopertura", "Inserisci copertura", M::Importa, nullptr},
    {"btnInserisciFinestra", "Inserisci finestra", M::Importa, nullptr},
    {"btnEliminaStruttura", "Elimina struttura", M::Elimina, "Rimuovere la struttura selezionata?"},
    {"btnInserisciVentilazione", "Inserisci zona termica", M::Importa, nullptr},
    {"btnEliminaVentilazione", "Elimina zona termica", M::Elimina, "Rimuovere la zona termica selezionata?"},
    {"btnInserisciCentrale", "Inserisci centrale termica", M::Importa, nullptr},
    {"btnEliminaCentrale", "Elimina centrale termica", M::Elimina, "Rimuovere la centrale termica selezionata?"},
    {"btnCreaGeneratoreCombustione", "Crea generatore a combustione", M::Nuovo, nullptr},
    {"btnCreaGeneratorePDC", "Crea pompa di calore", M::Nuovo, nullptr},
    {"btnCreaGeneratoreCogeneratore", "Crea cogeneratore", M::Nuovo, nullptr},
    {"btnCreaGeneratoreTeleriscaldamento", "Crea teleriscaldamento", M::Nuovo, nullptr},
    {"btnCreaGeneratoreScaldaAcqua", "Crea scalda acqua", M::Nuovo, nullptr},
    {"btnCreaGeneratoreElettrico", "Crea generatore elettrico", M::Nuovo, nullptr},
    {"btnCreaGeneratoreSolareTermico", "Crea generatore solare termico", M::Nuovo, nullptr},
    {"btnImportaGeneratore", "Importa generatore", M::Importa, nullptr},
    {"btnEliminaGeneratore", "Elimina generatore", M::Elimina, "Rimuovere il generatore selezionato?"},
    {"btnInserisciDistribuzioneCentrale", "Inserisci centrale termica", M::Importa, nullptr},
    {"btnEliminaDistribuzioneCentrale", "Elimina centrale termica", M::Elimina,
     "Rimuovere la centrale termica selezionata?"},
    {"btnInserisciDistribuzioneUtenza", "Inserisci zona termica", M::Importa, nullptr},
    {"btnEliminaDistribuzioneUtenza", "Elimina zona termica", M::Elimina, "Rimuovere la zona termica selezionata?"},
    {"btnInserisciEmissione", "Inserisci zona termica", M::Importa, nullptr},
    {"btnEliminaEmissione", "Elimina zona termica", M::Elimina, "Rimuovere la zona termica selezionata?"},
    {"btnCreaCentraleElettrica", "Crea centrale elettrica", M::Nuovo, nullptr},
    {"btnEliminaCentraleElettrica", "Elimina centrale elettrica", M::Elimina,
     "Rimuovere la centrale elettrica selezionata?"},
    {"btnCreaGeneratoreFotovoltaico", "Crea generatore fotovoltaico", M::Nuovo, nullptr},
    {"btnEliminaGeneratoreFotovoltaico", "Elimina generatore fotovoltaico", M::Elimina,
     "Rimuovere il generatore fotovoltaico selezionato?"},
};

// Matches the command by name and tests the focused node's kind, the measure's kind, or both. Only
// the rename looks at Browsing here; the ribbon applies that condition to the other menus by
// itself.
bool Visibile(const std::string &c, const TStatoScenario &s)
{
    const int t = s.Tipo, ti = s.TipoIntervento;
    if (c == "btnRinomina") return s.Browsing && RinominaAbilitata(t);
    if (c == "btnCreaScenario") return t == kNodoCartellaScenari;
    if (c == "btnEliminaScenario" || c == "btnCreaIntervento") return t == kNodoScenario;
    if (c == "btnEliminaIntervento") return t == kNodoIntervento;
    // TipoIntervento is set on the measure and also on its direct children, so a test on it alone
    // offers the insertion in both places: with a wall of a kind 1 measure focused, another
    // external wall can still be inserted.
    if (c == "btnInserisciPareteEsterna") return ti == 1;
    if (c == "btnInserisciPareteInterna") return ti == 2;
    if (c == "btnInserisciPavimentoEsterno") return ti == 3;
    if (c == "btnInserisciSolaio") return ti == 4;
    if (c == "btnInserisciCopertura") return ti == 5;
    if (c == "btnInserisciFinestra") return ti == 6;
    if (c == "btnEliminaStruttura") return t == kNodoStrutturaScenario || t == kNodoFinestraScenario;
    if (c == "btnInserisciVentilazione") return ti == 7;
    if (c == "btnEliminaVentilazione") return t == kNodoVentilazione;
    // The extra test on the node kind keeps this off the plants below the measure, where
    // TipoIntervento is still 8 or 12 and the generator commands take over.
    if (c == "btnInserisciCentrale") return (ti == 8 || ti == 12) && t == kNodoIntervento;
    if (c == "btnEliminaCentrale") return t == kNodoCentraleScenario;
    if (c == "btnCreaGeneratoreCombustione" || c == "btnCreaGeneratorePDC" || c == "btnCreaGeneratoreCogeneratore" ||
        c == "btnCreaGeneratoreTeleriscaldamento" || c == "btnCreaGeneratoreScaldaAcqua" ||
        c == "btnCreaGeneratoreElettrico")
        return ti == 8 && t == kNodoCentraleScenario;
    if (c == "btnCreaGeneratoreSolareTermico") return ti == 12 && t == kNodoCentraleScenario;
    if (c == "btnImportaGeneratore") return (ti == 8 || ti == 12) && t == kNodoCentraleScenario;
    if (c == "btnEliminaGeneratore") return t == kNodoGeneratoreScenario;
    if (c == "btnInserisciDistribuzioneCentrale") return ti == 9;
    if (c == "btnEliminaDistribuzioneCentrale") return t == kNodoDistribuzioneCentrale;
    if (c == "btnInserisciDistribuzioneUtenza") return ti == 10;
    if (c == "btnEliminaDistribuzioneUtenza") return t == kNodoDistribuzioneUtenza;
    if (c == "btnInserisciEmissione") return ti == 11;
    if (c == "btnEliminaEmissione") return t == kNodoEmissione;
    // SenzaFigli limits the command to a measure that is still empty, so it disappears once the
    // measure has a child.
    if (c == "btnCreaCentraleElettrica") return ti == 13 && t == kNodoIntervento && s.SenzaFigli;
    if (c == "btnEliminaCentraleElettrica") return t == kNodoCentraleElettricaScenario;
    if (c == "btnCreaGeneratoreFotovoltaico") return t == kNodoCentraleElettricaScenario || t == kNodoFotovoltaicoScenario;
    if (c == "btnEliminaGeneratoreFotovoltaico") return t == kNodoFotovoltaicoScenario;
    // A name without a condition above is hidden rather than offered.
    return false;
}

// A decimal m × 10^-e: the shortest text that reads back as the double, so
// the value the user sees and not its binary neighbour.
struct TDecimale {
    int128 m = 0;
    // Counts the decimals taken into m, at most 24, which keeps the powers of ten used for
    // rounding within 128 bits.
    int e = 0;
};

// Expects n from 0 to 38, since 10^39 no longer fits in 128 bits; a negative n gives 1.
int128 Pow10(int n)
{
    int128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

// Reads the digits of the printed value one by one: -12.05 becomes m = -1205 and e = 2, and 1000
// becomes m = 1000 and e = 0. Throws EConvertError for infinities, NaN and values too large for
// the digit limit.
TDecimale Decimale(double x)
{
    if (!std::isfinite(x)) throw EConvertError("Valore numerico non valido");
    char buf[64];
    // Fixed notation keeps exponents out of the text, so the loop meets only digits, a point and a
    // sign. A text that does not fit the buffer, as for 1e70, is reported through ec and refused
    // below.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    if (ec != std::errc()) throw EConvertError("Valore numerico non valido");
    TDecimale d;
    bool neg = false, frazione = false;
    for (const char *p = buf; p < end; ++p) {
        if (*p == '-') neg = true;
        else if (*p == '.') frazione = true;
        else if (!frazione || d.e < 24) {
            // Digits past the 24th decimal cannot move a rounding to a few decimals.
            if (d.m > int128(std::numeric_limits<int64_t>::max()) * 1000) throw EConvertError("Valore troppo grande");
            d.m = d.m * 10 + (*p - '0');
            if (frazione) ++d.e;
        }
    }
    // The sign goes on last, because the loop builds the magnitude and its limit check compares
    // positive numbers only.
    if (neg) d.m = -d.m;
    return d;
}

// m × 10^-e to Decimali decimals, halves away from zero, as a count of 10^-Decimali.
int128 Arrotonda(int128 m, int e, int Decimali)
{
    // There are no digits to drop here, so the value is only scaled up: 125 with e = 1 becomes
    // 12500 for 3 decimals.
    if (e <= Decimali) return m * Pow10(Decimali - e);
    const int128 div = Pow10(e - Decimali);
    int128 q = m / div, r = m % div;
    if (r < 0) r = -r;
    // Division truncates toward zero, so a remainder of half the divisor or more moves q one step
    // away from zero. For m = -125, e = 1 and no decimals, q is -12 and r is 5 after the sign is
    // dropped, and the result is -13.
    if (2 * r >= div) q += m < 0 ? -1 : 1;
    return q;
}

// Currency counts ten-thousandths, hence the factor 100: 12968 cents become raw 1296800, or
// 129.68. The range is checked while the value still has 128 bits, because narrowing first would
// hide an overflow.
Currency DaCentesimi(int128 cents)
{
    const int128 raw = cents * 100;
    if (raw > std::numeric_limits<int64_t>::max() || raw < std::numeric_limits<int64_t>::min())
        throw EConvertError("Importo troppo grande");
    return Currency::FromRaw(int64_t(raw));
}

} // namespace

const std::vector<TComandoScenario> &ComandiScenario() { return kComandi; }

// The match is exact and case-sensitive, and an unknown name gives nullptr. The pointer leads into
// the constant table, so the caller must not free it and it stays valid while the program runs.
const TComandoScenario *ComandoScenario(const std::string &Nome)
{
    for (const TComandoScenario &c : kComandi)
        if (Nome == c.Nome) return &c;
    return nullptr;
}

// Shared by the ribbon's rename button and the "btnRinomina" command, so that both follow the same
// list of kinds.
bool RinominaAbilitata(int Tipo)
{
    switch (Tipo) {
    case kNodoGeneratoreScenario:
    case kNodoFotovoltaicoScenario:
    case kNodoScenario:
    case kNodoIntervento:
    case kNodoGeneratori:
    case kNodoCentraleElettricaScenario: return true;
    default: return false;
    }
}

std::vector<std::string> ComandiVisibili(const TStatoScenario &Stato)
{
    std::vector<std::string> r;
    // Without a focused node Tipo and TipoIntervento describe nothing, so they are not consulted.
    if (!Stato.HaNodo) return r;
    for (const TComandoScenario &c : kComandi)
        if (Visibile(c.Nome, Stato)) r.emplace_back(c.Nome);
    return r;
}

// The three menu flags come from the caller and are only combined with Browsing here. Confirm and
// cancel are the exact opposite of browsing, so they are enabled just while an edit is open.
std::map<std::string, bool> StatoRibbonScenario(const TStatoScenario &Stato, bool MenuNuovo, bool MenuImporta,
                                               bool MenuElimina)
{
    const bool b = Stato.Browsing;
    // Only kind 55 can be moved up or down; a photovoltaic generator has its own kind and leaves
    // both buttons disabled.
    const bool generatore = Stato.HaNodo && Stato.Tipo == kNodoGeneratoreScenario;
    return {
        {"btnNuovo", b && MenuNuovo},
        {"btnImport", b && MenuImporta},
        {"btnElimina", b && MenuElimina},
        {"btnConfirm", !b},
        {"btnCancel", !b},
        {"btnRename", b && Stato.HaNodo && RinominaAbilitata(Stato.Tipo)},
        {"btnMoveUp", b && generatore && Stato.HaPrecedente},
        {"btnMoveDown", b && generatore && Stato.HaSuccessivo},
        {"btnCalcola", true},
        {"btnCheckAll", true},
        {"btnExpand", true},
        {"btnCollapse", true},
        {"btnDuplicate", false},
        {"btnExport", false},
        {"btnEstivo", false},
        {"btnStampa", false},
        {"btnReplace", false},
        {"btnRotate", false},
        {"btnExchange", false},
        {"btnContabilizzazione", false},
    };
}

// The result starts as refused and each case only grants. With a generator 12 under plant 7, a
// drop on another child of 7 gives {true, false}, a drop on plant 7 itself gives {true, true}, and
// a drop on a different plant stays refused.
TEsitoDropScenario RegolaDropScenario(const TNodoScenario &d, const TNodoScenario &t)
{
    TEsitoDropScenario r;
    if (d.ID != 0 && d.ID == t.ID) return r;
    // A parent ID of 0 means no known parent, so two nodes without one do not count as siblings.
    auto fratello = [&] { return d.IDPadre != 0 && t.IDPadre == d.IDPadre; };
    // The target must be the dragged node's present parent and also of a listed kind, so these
    // nodes can be reordered but not carried to another parent.
    auto suoPadre = [&](std::initializer_list<int> tipi) {
        if (t.ID == 0 || t.ID != d.IDPadre) return false;
        for (int k : tipi)
            if (t.Tipo == k) return true;
        return false;
    };
    switch (d.Tipo) {
    case kNodoStrutturaScenario:
    case kNodoFinestraScenario:
    case kNodoVentilazione:
    case kNodoCentraleScenario:
    case kNodoDistribuzioneCentrale:
    case kNodoEmissione:
    case kNodoCentraleElettricaScenario:
        if (fratello()) r = {true, false};
        else if (suoPadre({kNodoIntervento})) r = {true, true};
        break;
    case kNodoGeneratoreScenario:
    case kNodoFotovoltaicoScenario:
    case kNodoGeneratori:
        if (fratello()) r = {true, false};
        else if (suoPadre({kNodoCentraleScenario, kNodoCentraleElettricaScenario})) r = {true, true};
        break;
    // Scenarios and measures are judged by the target's kind alone, without comparing parents, so
    // a measure may be dropped into a different scenario.
    case kNodoScenario:
        if (t.Tipo == kNodoScenario) r = {true, false};
        else if (t.Tipo == kNodoCartellaScenari) r = {true, true};
        break;
    case kNodoIntervento:
        if (t.Tipo == kNodoIntervento) r = {true, false};
        else if (t.Tipo == kNodoScenario) r = {true, true};
        break;
    default: break;
    }
    return r;
}

// Espanso matters only for the two folder kinds and TipologiaStruttura only for structures, where
// anything but 0 or 1, the unknown -1 included, takes image 6.
int ImmagineNodoScenario(int Tipo, int TipologiaStruttura, bool Espanso)
{
    switch (Tipo) {
    case kNodoRadiceScenari: return 0;
    case kNodoDatiGeneraliScenari: return 1;
    case kNodoCartellaScenari:
    case kNodoCartellaCalcolo: return Espanso ? 3 : 2;
    case kNodoScenario: return 4;
    case kNodoIntervento: return 0;
    case kNodoStrutturaScenario: return TipologiaStruttura == 0 || TipologiaStruttura == 1 ? 5 : 6;
    case kNodoFinestraScenario: return 7;
    case kNodoVentilazione:
    case kNodoDistribuzioneUtenza:
    case kNodoEmissione: return 8;
    case kNodoCentraleScenario:
    case kNodoDistribuzioneCentrale: return 9;
    case kNodoGeneratoreScenario: return 10;
    case kNodoGeneratori: return 11;
    case kNodoCentraleElettricaScenario: return 12;
    case kNodoFotovoltaicoScenario: return 13;
    case kNodoRisultatiScenari: return 14;
    default: return 0;
    }
}

// The masks follow the bit rule of TArchivioStrutture: 56 is 8 + 16 + 32 and admits Tipologia 3, 4
// and 5, while 64 admits only 6. The window command gets Kind 0 like any other name not listed.
TArchivioStrutture ArchivioStrutture(const std::string &Comando)
{
    if (Comando == "btnInserisciPareteEsterna") return {1, 1};
    if (Comando == "btnInserisciPareteInterna") return {1, 2};
    if (Comando == "btnInserisciPavimentoEsterno") return {2, 4};
    if (Comando == "btnInserisciSolaio") return {2, 56};
    if (Comando == "btnInserisciCopertura") return {2, 64};
    return {};
}

void VerificaZonaRiscaldata(bool RiscaldamentoAssente)
{
    if (RiscaldamentoAssente) throw EWarning(ScenariTexts::ZonaSenzaRiscaldamento);
}

// Bit 1 is heating and bit 2 hot water, and either is enough. A TipoSistema of 2 passes here but
// fails VerificaCentraleDistribuzione, which insists on heating.
void VerificaCentraleGeneratori(int TipoSistema)
{
    if ((TipoSistema & 3) == 0) throw EWarning(ScenariTexts::CentraleSenzaServizi);
}

// Heating is tested first, so a plant that lacks both conditions is reported for the missing
// heating.
void VerificaCentraleDistribuzione(int TipoSistema, int Fluido)
{
    if ((TipoSistema & 1) == 0) throw EWarning(ScenariTexts::CentraleSenzaRiscaldamento);
    if ((Fluido & 1) == 0) throw EWarning(ScenariTexts::CentraleSenzaFluido);
}

// For 12.345 and 10 the product is 12345 × 110 = 1357950 with 5 decimals, which rounds to 13580
// thousandths, or 13.58.
double SuperficieConSfrido(double Area, int Sfrido)
{
    const TDecimale a = Decimale(Area);
    // Area × (100 + Sfrido) / 100: two more decimals, exact.
    const int128 millesimi = Arrotonda(a.m * (100 + Sfrido), a.e + 2, 3);
    // Going back to double is the last step, so the binary approximation cannot influence the
    // rounding.
    return double(millesimi) / 1000.0;
}

// The raw cost brings 4 decimals of its own, added to those of the area. For 12.35 × 10.5, 123500
// × 105 = 12967500 with 5 decimals is 12967.5 cents, which rounds to 129.68.
Currency CostoTotale(Currency CostoUnitario, double Superficie)
{
    const TDecimale s = Decimale(Superficie);
    return DaCentesimi(Arrotonda(int128(CostoUnitario.Raw()) * s.m, s.e + 4, 2));
}

// Aliquota is a percentage, so 2 more decimals stand for the division by 100. For 1000.10 at 65,
// 10001000 × 65 = 650065000 with 6 decimals is 65006.5 cents, which rounds to 650.07.
Currency DetrazioneFiscale(Currency Costo, double Aliquota)
{
    const TDecimale a = Decimale(Aliquota);
    return DaCentesimi(Arrotonda(int128(Costo.Raw()) * a.m, a.e + 4 + 2, 2));
}

} // namespace kelvo::scenarios
