#pragma once
// The economic plan of one improvement measure or scenario for one
// certification (investment, deductions, savings growing with inflation, over
// 30 years) and the yearly energy input per fuel that prices the saving.

#include "lib/util/Currency.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelvo {

class IXMLNode;

struct TPianoEconomicoAnno {
    // Money columns: sums kept exact on the 10^4 scale.
    Currency risparmio;
    Currency detrazione;
    Currency flusso;
    double flussoCumulativo = 0;
    double flussoAttualizzato = 0;
    double VAN = 0;
    double TIR = 0;  // %, NaN where no rate exists
};

class TPianoEconomico {
public:
    static constexpr int Anni = 30;

    // Zeroes the rows and the deduction total; rates and payback stay.
    void Clear();
    void SetTassi(double inflazione, double interesse);
    // Year 0 flow decreases by the amount.
    void AddCosto(Currency amount);
    // Spread over the years 1..min(anni, 30), to the cent, the last year of
    // the spread taking the exact remainder.
    void AddDetrazione(int anni, Currency amount);
    // The saving of year i is amount × (1 + inflation)^(i - 1), years 1..30.
    void AddRisparmio(Currency amount);
    // Cumulative, discounted, VAN, TIR and the payback time.
    void Calcola();
    // Rate of return (%) of the flows of years 0..n; NaN when none is found.
    double CalcolaTIR(int n) const;
    // Whole years to pay back; nullopt for never.
    std::optional<int64_t> CalcolaTempoRitorno() const;
    // Replaces the node's "pianoEconomico" child with the 31 years.
    void SaveToXML(IXMLNode &node) const;

    const TPianoEconomicoAnno &Anno(int i) const { return fRows.at(size_t(i)); }
    std::optional<int64_t> TempoRitorno() const { return fTempoRitorno; }
    Currency DetrazioniTotali() const { return fDetrazioniTotali; }
    double TassoInflazione() const { return fInflazione; }
    double TassoInteresse() const { return fInteresse; }

private:
    std::array<TPianoEconomicoAnno, Anni + 1> fRows{};
    double fInflazione = 0;
    double fInteresse = 0;
    std::optional<int64_t> fTempoRitorno;
    Currency fDetrazioniTotali;
};

// Net present value of flows[0..n] at x = 1 / (1 + r): Σ F_b x^b.
double ValoreAttualeFlussi(const std::vector<double> &flows, double x);

struct TCombustibiliTableItem {
    int ID = 0;  // fuel of the project's Combustibili table; 0 = electricity
    double h = 0, w = 0, c = 0, v = 0, l = 0, t = 0;  // kWh a year per use
};

class TCombustibiliTable {
public:
    void Clear() { fItems.clear(); }
    // Adds to the entry of the fuel, appended when missing.
    void Add(int id, double h, double w, double c, double v, double l, double t);
    const TCombustibiliTableItem *Find(int id) const;
    int Count() const { return int(fItems.size()); }
    const TCombustibiliTableItem &Items(int index) const { return fItems.at(size_t(index)); }

private:
    std::vector<TCombustibiliTableItem> fItems;
};

// Price of a fuel of the project: currency per unit of fuel and its PCI
// (units of energy per unit of fuel).
struct TPrezzoCombustibile {
    Currency Costo;
    double PCI = 0;
};

struct TCostoCombustibiliRegole {
    bool DM2015 = false;    // the 2015 rules: cooling, ventilation and lighting count
    bool Diagnosi = false;  // energy audit: cooling counts
};

// Yearly energy cost of the table: each entry priced by its fuel (an unknown
// fuel costs nothing, PCI 0 reads as 1), electricity at its price per kWh;
// every addition rounded to 1/10000.
Currency CostoCombustibili(const TCombustibiliTable &table,
                           const std::function<std::optional<TPrezzoCombustibile>(int id)> &prezzo,
                           Currency prezzoEnergiaElettrica, TCostoCombustibiliRegole regole);

} // namespace kelvo
