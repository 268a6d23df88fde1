// Prints the economic plans of the plans read from standard input, one a
// line, for the independent check of the plan (OracoloPiano.py):
//   <inflation %> <interest %> <saving> <n> <cost>... <m> (<years> <deduction>)...
// Rates are round-trip decimal doubles, amounts decimal texts of up to four
// decimals. Each plan is printed as
//   plan
//   <year> <risparmio> <detrazione> <flusso> <cumulative> <discounted> <VAN> <TIR>   (31 lines)
//   tempo <years|null>
//   end
// money with four decimals, the rest as round-trip doubles ("NAN", "INF").

#include "lib/util/Currency.h"
#include "scenarios/PianoEconomico.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

using namespace kelvo;

namespace {

std::string Float(double v)
{
    if (std::isnan(v))
        return "NAN";
    if (std::isinf(v))
        return v > 0 ? "INF" : "-INF";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

} // namespace

int main()
{
    std::string line;
    int lineNo = 0;
    while (std::getline(std::cin, line)) {
        ++lineNo;
        if (line.empty())
            continue;
        std::istringstream in(line);
        std::string inflation, interest, saving;
        int costs = 0, deductions = 0;
        in >> inflation >> interest >> saving >> costs;
        TPianoEconomico plan;
        try {
            plan.SetTassi(std::stod(inflation), std::stod(interest));
            for (int i = 0; i < costs; ++i) {
                std::string amount;
                in >> amount;
                plan.AddCosto(Currency::FromString(amount));
            }
            in >> deductions;
            for (int i = 0; i < deductions; ++i) {
                int years = 0;
                std::string amount;
                in >> years >> amount;
                plan.AddDetrazione(years, Currency::FromString(amount));
            }
            if (!in)
                throw std::runtime_error("bad plan");
            plan.AddRisparmio(Currency::FromString(saving));
            plan.Calcola();
        } catch (const std::exception &e) {
            std::cerr << "line " << lineNo << ": " << e.what() << "\n";
            return 2;
        }
        std::cout << "plan\n";
        for (int i = 0; i <= TPianoEconomico::Anni; ++i) {
            const TPianoEconomicoAnno &row = plan.Anno(i);
            std::cout << i << ' ' << row.risparmio.ToString() << ' ' << row.detrazione.ToString() << ' '
                      << row.flusso.ToString() << ' ' << Float(row.flussoCumulativo) << ' '
                      << Float(row.flussoAttualizzato) << ' ' << Float(row.VAN) << ' ' << Float(row.TIR) << '\n';
        }
        const auto tempo = plan.TempoRitorno();
        std::cout << "tempo " << (tempo ? std::to_string(*tempo) : std::string("null")) << "\nend\n";
    }
    return 0;
}
