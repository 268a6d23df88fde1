#pragma once
// The thermal-bridge page's and archive's rules, and the two calculators
// without their dialogs: the atlas look-up (tabulated psi interpolated over
// up to five parameters, every key compared as a number with a tolerance)
// and the abacus (psi by formulas stored per code, evaluated by the formula
// manager).

#include "lib/formula/FormuleManager.h"
#include "lib/util/Variant.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvo::db {
class TADOConnection;
}

namespace kelvo::archives {

inline constexpr int kTipoPonte = 54;

// One bridge type of the page's fixed list.
struct TTipoPonte {
    int ID;
    const char *Descrizione;
    const char *CodiceAtlante;  // nullptr: no atlas
    const char *CodiceAbaco;    // nullptr: no abacus
    const char *CaptionBtr, *CaptionSpessore, *CaptionU;
};
const std::vector<TTipoPonte> &TipiPonte();  // sorted by Descrizione
const TTipoPonte *TrovaTipoPonte(const Variant &id);

// Which calculators the "Calcola le trasmittanze" button offers.
struct TMenuCalcolo {
    bool Atlante = false, Abaco = false;
    // The button: beside the internal psi (spanning both rows when the
    // external one is shown too) or beside the external psi; hidden otherwise.
    bool Visibile = false, AccantoPsi = false;
    int Altezza = 24;
    bool ApreMenu() const { return Atlante && Abaco; }
};
TMenuCalcolo MenuCalcolo(const Variant &tipoPonte, bool psiVisibile, bool psieVisibile);

// The type filter of the archive: "(TipoPonte = NULL) OR (TipoPonte = n) ..."
// (empty when the mask gives no term) and the search terms.
std::string TerminiTipoPonte(uint16_t mask);
std::string FiltroTipoPonte(uint16_t mask);

// The windows of the user archive that use the bridge (Tipo 54), any bridge
// of the folder (Tipo 2) or any bridge; their ID_Ponte cleared in one transaction.
std::vector<int> FinestreConPonte(db::TADOConnection &archive, int tipo, int id);
inline constexpr const char *kDomandaPonteUno =
    "Il ponte termico è utilizzato in alcune finestre.\rProcedere comunque con la rimozione?";
inline constexpr const char *kDomandaPontiMolti =
    "Alcuni ponti termici sono utilizzati in alcune finestre.\rProcedere comunque con la rimozione?";
void SganciaPonte(db::TADOConnection &archive, const std::vector<int> &finestre);

// The licensed tables of the calculators: the first of them without rows,
// or empty when all have some.
std::string TabellaAtlanteMancante(db::TADOConnection &data);
std::string TabellaAbacoMancante(db::TADOConnection &data);
// "La tabella "%s" dell'archivio dei dati tecnici è vuota: ...", naming the data
// folder where an administrator supplies it.
std::string MessaggioTabellaMancante(const std::string &tabella);

// The codes of the table whose code begins with the prefix.
std::vector<std::string> CodiciPonti(db::TADOConnection &data, const std::string &table, const std::string &prefix);

// --- atlas
struct TIntervallo {
    double Min = 0, Max = 0;
};
struct TLayoutAtlante {
    int Layout = 0;
    std::string CaptionSm1;
    bool Spessore = false, Sm2 = false, U = false, U2 = false, Btr = false;
    double LmA = 0, LmB = 0, LmC = 0;
    TIntervallo LimSm, LimSpessore, LimU, LimBtr, LimLambda;
};
struct TIngressiAtlante {
    Variant Lambda, U, U2, Spessore, Sm1, Sm2, Btr;
};
class TAtlantePonti {
public:
    explicit TAtlantePonti(db::TADOConnection &data) : data_(data) {}
    // The inputs and limits of the code; an unknown code is an internal error.
    TLayoutAtlante Layout(const std::string &codice);
    // The external psi; nothing when an input in use is empty or the table
    // holds no row for a combination the result needs.
    std::optional<double> Calcola(const std::string &codice, const TLayoutAtlante &layout,
                                  const TIngressiAtlante &ingressi);
    // In layouts 2, 5 and 8 one layer is tabulated at 10 cm while the other varies.
    static bool HaCoppiaStrati(int layout) { return layout == 2 || layout == 5 || layout == 8; }
    static constexpr double kStratoFisso = 10;

private:
    bool Tabulato(const std::string &codice, const char *colonna, double valore);
    TIntervallo Bracket(const std::string &codice, const char *colonna, double valore);
    db::TADOConnection &data_;
};

// --- abacus
class TAbacoPonti : public formula::TFormulaManager {
public:
    explicit TAbacoPonti(db::TADOConnection &data) : data_(data) {}
    // Loads the formulas of the code (family "." index); the values typed in
    // inputs of the same name survive. A malformed or unknown code is an internal error.
    void SetCode(const std::string &codice);
    const std::string &Codice() const { return codice_; }
    // The numbers shown, by Posizione (those above 0).
    std::vector<formula::TNumber *> NumeriVisibili() const;
    // 1 "Resistenze superficiali" (up to 9), 2 "Dimensioni" (10..99),
    // 3 "Conduttività" (100..199), 4 "Trasmittanze termiche" (200 on).
    static int Gruppo(int posizione);
    // Evaluates; the warning lists the failed formulas ("<br>" between them).
    bool Calcola(bool mostraInterna);
    const std::string &Avviso() const { return avviso_; }
    Variant PsiInt() const;
    Variant PsiExt() const;

private:
    db::TADOConnection &data_;
    std::string codice_, avviso_;
};

} // namespace kelvo::archives
