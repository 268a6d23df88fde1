#pragma once
// The calculation from the interchange file to the result file, step by
// step behind the progress window.

#include "apps/estalon/dmArchivi.h"

#include <map>
#include <string>

namespace kelvo::estalon {

class TProgresso;

// The method tables do not change during a calculation: each look-up asks
// the tables once and answers the same keys again from memory.
class TTabelleInCache : public TTabelleMetodo {
public:
    explicit TTabelleInCache(TTabelleMetodo &tabelle) : tabelle_(tabelle) {}
    std::vector<double> Cerca(TTabella tabella, const std::vector<std::string> &colonne,
                              const std::vector<TChiave> &chiavi) override;

private:
    TTabelleMetodo &tabelle_;
    std::map<std::string, std::vector<double>> valori_;
};

// True when the calculation ran to its end and the result file was written.
// Openings whose code has no data are left out of every gain and named in
// one information box at the end.
bool RunCalculation(const std::string &fileInterscambio, const std::string &fileRisultati, TArchivi &archivi,
                    TProgresso &progresso);

} // namespace kelvo::estalon
