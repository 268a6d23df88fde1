#include "engine/rules/SoglieNormative.h"

#include <algorithm>
#include <cmath>

namespace kelvo::engine {

namespace {

using S = TSoglia;

// Day numbers of the dates the laws name.
constexpr TDateTime k20090624 = 39988, k20090625 = 39989, k20120530 = 41059, k20120531 = 41060, k20131231 = 41639,
                    k20140101 = 41640, k20150930 = 42277, k20151001 = 42278, k20161231 = 42735,
                    k20170101 = 42736, k20171231 = 43100, k20180101 = 43101,
                    k20190101 = 43466, k20201231 = 44196, k20210101 = 44197, k20220612 = 44724,
                    k20220613 = 44725;

const char *const kDM2015 = "D.M. 26/06/2015 (requisiti minimi)";
const char *const kDLgs192 = "D.Lgs. 192/2005";
const char *const kDPR59 = "D.P.R. 59/2009";
const char *const kDLgs28 = "D.Lgs. 28/2011";
const char *const kDLgs199 = "D.Lgs. 199/2021";

// The renewable obligations bind the permits requested in each row's days.
// Where the text of D.Lgs. 199/2021 was not at hand (the historic centre,
// the volume bonus) the rows of D.Lgs. 28/2011 stay open.
const TSogliaNormativa kSoglie[] = {
    {S::RegoleDM2015, 0, k20151001, kSogliaSenzaTermine, 1, kDM2015, "entrata in vigore"},
    {S::ObbligoNZEB, kSogliaPubblico, k20190101, kSogliaSenzaTermine, 1, kDLgs192, "art. 4-bis, comma 1"},
    {S::ObbligoNZEB, 0, k20210101, kSogliaSenzaTermine, 1, kDLgs192, "art. 4-bis, comma 1"},

    // Renovated elements; the 2021 step binds public buildings too from 2021.
    {S::ULimiteParete, 'A', k20151001, k20201231, 0.45, kDM2015, "Appendice B, tabella 1"},
    {S::ULimiteParete, 'A', k20210101, kSogliaSenzaTermine, 0.40, kDM2015, "Appendice B, tabella 1"},
    {S::ULimiteParete, 'B', k20151001, k20201231, 0.45, kDM2015, "Appendice B, tabella 1"},
    {S::ULimiteParete, 'B', k20210101, kSogliaSenzaTermine, 0.40, kDM2015, "Appendice B, tabella 1"},
    {S::ULimiteParete, 'C', k20151001, k20201231, 0.40, kDM2015, "Appendice B, tabella 1"},
    {S::ULimiteParete, 'C', k20210101, kSogliaSenzaTermine, 0.36, kDM2015, "Appendice B, tabella 1"},
    {S::ULimiteParete, 'D', k20151001, k20201231, 0.36, kDM2015, "Appendice B, tabella 1"},
    {S::ULimiteParete, 'D', k20210101, kSogliaSenzaTermine, 0.32, kDM2015, "Appendice B, tabella 1"},
    {S::ULimiteParete, 'E', k20151001, k20201231, 0.30, kDM2015, "Appendice B, tabella 1"},
    {S::ULimiteParete, 'E', k20210101, kSogliaSenzaTermine, 0.28, kDM2015, "Appendice B, tabella 1"},
    {S::ULimiteParete, 'F', k20151001, k20201231, 0.28, kDM2015, "Appendice B, tabella 1"},
    {S::ULimiteParete, 'F', k20210101, kSogliaSenzaTermine, 0.26, kDM2015, "Appendice B, tabella 1"},
    {S::ULimiteCopertura, 'A', k20151001, k20201231, 0.34, kDM2015, "Appendice B, tabella 2"},
    {S::ULimiteCopertura, 'A', k20210101, kSogliaSenzaTermine, 0.32, kDM2015, "Appendice B, tabella 2"},
    {S::ULimiteCopertura, 'B', k20151001, k20201231, 0.34, kDM2015, "Appendice B, tabella 2"},
    {S::ULimiteCopertura, 'B', k20210101, kSogliaSenzaTermine, 0.32, kDM2015, "Appendice B, tabella 2"},
    {S::ULimiteCopertura, 'C', k20151001, k20201231, 0.34, kDM2015, "Appendice B, tabella 2"},
    {S::ULimiteCopertura, 'C', k20210101, kSogliaSenzaTermine, 0.32, kDM2015, "Appendice B, tabella 2"},
    {S::ULimiteCopertura, 'D', k20151001, k20201231, 0.28, kDM2015, "Appendice B, tabella 2"},
    {S::ULimiteCopertura, 'D', k20210101, kSogliaSenzaTermine, 0.26, kDM2015, "Appendice B, tabella 2"},
    {S::ULimiteCopertura, 'E', k20151001, k20201231, 0.26, kDM2015, "Appendice B, tabella 2"},
    {S::ULimiteCopertura, 'E', k20210101, kSogliaSenzaTermine, 0.24, kDM2015, "Appendice B, tabella 2"},
    {S::ULimiteCopertura, 'F', k20151001, k20201231, 0.24, kDM2015, "Appendice B, tabella 2"},
    {S::ULimiteCopertura, 'F', k20210101, kSogliaSenzaTermine, 0.22, kDM2015, "Appendice B, tabella 2"},
    {S::ULimitePavimento, 'A', k20151001, k20201231, 0.48, kDM2015, "Appendice B, tabella 3"},
    {S::ULimitePavimento, 'A', k20210101, kSogliaSenzaTermine, 0.42, kDM2015, "Appendice B, tabella 3"},
    {S::ULimitePavimento, 'B', k20151001, k20201231, 0.48, kDM2015, "Appendice B, tabella 3"},
    {S::ULimitePavimento, 'B', k20210101, kSogliaSenzaTermine, 0.42, kDM2015, "Appendice B, tabella 3"},
    {S::ULimitePavimento, 'C', k20151001, k20201231, 0.42, kDM2015, "Appendice B, tabella 3"},
    {S::ULimitePavimento, 'C', k20210101, kSogliaSenzaTermine, 0.38, kDM2015, "Appendice B, tabella 3"},
    {S::ULimitePavimento, 'D', k20151001, k20201231, 0.36, kDM2015, "Appendice B, tabella 3"},
    {S::ULimitePavimento, 'D', k20210101, kSogliaSenzaTermine, 0.32, kDM2015, "Appendice B, tabella 3"},
    {S::ULimitePavimento, 'E', k20151001, k20201231, 0.31, kDM2015, "Appendice B, tabella 3"},
    {S::ULimitePavimento, 'E', k20210101, kSogliaSenzaTermine, 0.29, kDM2015, "Appendice B, tabella 3"},
    {S::ULimitePavimento, 'F', k20151001, k20201231, 0.30, kDM2015, "Appendice B, tabella 3"},
    {S::ULimitePavimento, 'F', k20210101, kSogliaSenzaTermine, 0.28, kDM2015, "Appendice B, tabella 3"},
    {S::ULimiteFinestra, 'A', k20151001, k20201231, 3.20, kDM2015, "Appendice B, tabella 4"},
    {S::ULimiteFinestra, 'A', k20210101, kSogliaSenzaTermine, 3.00, kDM2015, "Appendice B, tabella 4"},
    {S::ULimiteFinestra, 'B', k20151001, k20201231, 3.20, kDM2015, "Appendice B, tabella 4"},
    {S::ULimiteFinestra, 'B', k20210101, kSogliaSenzaTermine, 3.00, kDM2015, "Appendice B, tabella 4"},
    {S::ULimiteFinestra, 'C', k20151001, k20201231, 2.40, kDM2015, "Appendice B, tabella 4"},
    {S::ULimiteFinestra, 'C', k20210101, kSogliaSenzaTermine, 2.00, kDM2015, "Appendice B, tabella 4"},
    {S::ULimiteFinestra, 'D', k20151001, k20201231, 2.10, kDM2015, "Appendice B, tabella 4"},
    {S::ULimiteFinestra, 'D', k20210101, kSogliaSenzaTermine, 1.80, kDM2015, "Appendice B, tabella 4"},
    {S::ULimiteFinestra, 'E', k20151001, k20201231, 1.90, kDM2015, "Appendice B, tabella 4"},
    {S::ULimiteFinestra, 'E', k20210101, kSogliaSenzaTermine, 1.40, kDM2015, "Appendice B, tabella 4"},
    {S::ULimiteFinestra, 'F', k20151001, k20201231, 1.70, kDM2015, "Appendice B, tabella 4"},
    {S::ULimiteFinestra, 'F', k20210101, kSogliaSenzaTermine, 1.00, kDM2015, "Appendice B, tabella 4"},

    {S::QuotaFERACS, 0, 0, k20090624, 50, kDLgs192, "Allegato I, comma 12"},
    {S::QuotaFERACS, kSogliaPubblico, 0, k20090624, 55, kDLgs192, "Allegato I, comma 12"},
    {S::QuotaFERACS, 0, k20090625, k20120530, 50, kDPR59, "art. 4, comma 22"},
    {S::QuotaFERACS, kSogliaPubblico, k20090625, k20120530, 55, kDPR59, "art. 4, comma 22"},
    {S::QuotaFERACS, 0, k20120531, k20220612, 50, kDLgs28, "Allegato 3"},
    {S::QuotaFERACS, kSogliaPubblico, k20120531, k20220612, 55, kDLgs28, "Allegato 3"},
    {S::QuotaFERACS, 0, k20220613, kSogliaSenzaTermine, 60, kDLgs199, "Allegato III"},
    {S::QuotaFERACS, kSogliaPubblico, k20220613, kSogliaSenzaTermine, 65, kDLgs199, "Allegato III"},

    // The 50 % step was put back a year by D.L. 244/2016, art. 12, c. 2.
    {S::QuotaFER, 0, k20120531, k20131231, 20, kDLgs28, "Allegato 3"},
    {S::QuotaFER, kSogliaPubblico, k20120531, k20131231, 22, kDLgs28, "Allegato 3"},
    {S::QuotaFER, 0, k20140101, k20171231, 35, kDLgs28, "Allegato 3"},
    {S::QuotaFER, kSogliaPubblico, k20140101, k20171231, 38.5, kDLgs28, "Allegato 3"},
    {S::QuotaFER, 0, k20180101, k20220612, 50, kDLgs28, "Allegato 3"},
    {S::QuotaFER, kSogliaPubblico, k20180101, k20220612, 55, kDLgs28, "Allegato 3"},
    {S::QuotaFER, 0, k20220613, kSogliaSenzaTermine, 60, kDLgs199, "Allegato III"},
    {S::QuotaFER, kSogliaPubblico, k20220613, kSogliaSenzaTermine, 65, kDLgs199, "Allegato III"},

    // P = S / K; D.Lgs. 199/2021 gives P = k S, k = 0,05 kW/m2 for new
    // buildings and 0,025 for relevant renovations.
    {S::CoefficienteKFV, 0, k20120531, k20131231, 80, kDLgs28, "Allegato 3"},
    {S::CoefficienteKFV, kSogliaRistrutturazione, k20120531, k20131231, 80, kDLgs28, "Allegato 3"},
    {S::CoefficienteKFV, 0, k20140101, k20161231, 65, kDLgs28, "Allegato 3"},
    {S::CoefficienteKFV, kSogliaRistrutturazione, k20140101, k20161231, 65, kDLgs28, "Allegato 3"},
    {S::CoefficienteKFV, 0, k20170101, k20220612, 50, kDLgs28, "Allegato 3"},
    {S::CoefficienteKFV, kSogliaRistrutturazione, k20170101, k20220612, 50, kDLgs28, "Allegato 3"},
    {S::CoefficienteKFV, 0, k20220613, kSogliaSenzaTermine, 1 / 0.05, kDLgs199, "Allegato III"},
    {S::CoefficienteKFV, kSogliaRistrutturazione, k20220613, kSogliaSenzaTermine, 1 / 0.025, kDLgs199,
     "Allegato III"},
    {S::FattorePubbliciFV, 0, k20120531, k20220612, 1.1, kDLgs28, "Allegato 3"},
    {S::FattorePubbliciFV, 0, k20220613, kSogliaSenzaTermine, 1.1, kDLgs199, "Allegato III"},
    {S::FattoreCentroStorico, 0, 0, k20090624, 0.5, kDLgs192, "Allegato I, comma 12"},
    {S::FattoreCentroStorico, 0, k20090625, k20120530, 0.5, kDPR59, "art. 4, comma 22"},
    {S::FattoreCentroStorico, 0, k20120531, kSogliaSenzaTermine, 0.5, kDLgs28, "Allegato 3"},
    {S::FattoreBonusVolumetrico, 0, k20120531, kSogliaSenzaTermine, 1.3, kDLgs28, "art. 12, comma 1"},

    {S::ValiditaAPE, 0, 0, kSogliaSenzaTermine, 10, kDLgs192, "art. 6, comma 5"},
    {S::GglshMassimo, 0, k20151001, kSogliaSenzaTermine, 0.35, kDM2015, "Appendice B, tabella 5"},

    // Renovations of the envelope take the last row whatever their S/V.
    {S::HTMassimo, CasoHT(0, 'A'), k20151001, kSogliaSenzaTermine, 0.58, kDM2015, "Appendice A, tabella 10"},
    {S::HTMassimo, CasoHT(0, 'B'), k20151001, kSogliaSenzaTermine, 0.58, kDM2015, "Appendice A, tabella 10"},
    {S::HTMassimo, CasoHT(0, 'C'), k20151001, kSogliaSenzaTermine, 0.55, kDM2015, "Appendice A, tabella 10"},
    {S::HTMassimo, CasoHT(0, 'D'), k20151001, kSogliaSenzaTermine, 0.53, kDM2015, "Appendice A, tabella 10"},
    {S::HTMassimo, CasoHT(0, 'E'), k20151001, kSogliaSenzaTermine, 0.50, kDM2015, "Appendice A, tabella 10"},
    {S::HTMassimo, CasoHT(0, 'F'), k20151001, kSogliaSenzaTermine, 0.48, kDM2015, "Appendice A, tabella 10"},
    {S::HTMassimo, CasoHT(1, 'A'), k20151001, kSogliaSenzaTermine, 0.63, kDM2015, "Appendice A, tabella 10"},
    {S::HTMassimo, CasoHT(1, 'B'), k20151001, kSogliaSenzaTermine, 0.63, kDM2015, "Appendice A, tabella 10"},
    {S::HTMassimo, CasoHT(1, 'C'), k20151001, kSogliaSenzaTermine, 0.60, kDM2015, "Appendice A, tabella 10"},
    {S::HTMassimo, CasoHT(1, 'D'), k20151001, kSogliaSenzaTermine, 0.58, kDM2015, "Appendice A, tabella 10"},
    {S::HTMassimo, CasoHT(1, 'E'), k20151001, kSogliaSenzaTermine, 0.55, kDM2015, "Appendice A, tabella 10"},
    {S::HTMassimo, CasoHT(1, 'F'), k20151001, kSogliaSenzaTermine, 0.53, kDM2015, "Appendice A, tabella 10"},
    {S::HTMassimo, CasoHT(2, 'A'), k20151001, kSogliaSenzaTermine, 0.80, kDM2015, "Appendice A, tabella 10"},
    {S::HTMassimo, CasoHT(2, 'B'), k20151001, kSogliaSenzaTermine, 0.80, kDM2015, "Appendice A, tabella 10"},
    {S::HTMassimo, CasoHT(2, 'C'), k20151001, kSogliaSenzaTermine, 0.80, kDM2015, "Appendice A, tabella 10"},
    {S::HTMassimo, CasoHT(2, 'D'), k20151001, kSogliaSenzaTermine, 0.80, kDM2015, "Appendice A, tabella 10"},
    {S::HTMassimo, CasoHT(2, 'E'), k20151001, kSogliaSenzaTermine, 0.75, kDM2015, "Appendice A, tabella 10"},
    {S::HTMassimo, CasoHT(2, 'F'), k20151001, kSogliaSenzaTermine, 0.70, kDM2015, "Appendice A, tabella 10"},
    {S::HTMassimo, CasoHT(3, 'A'), k20151001, kSogliaSenzaTermine, 0.73, kDM2015, "Appendice B, tabella 10"},
    {S::HTMassimo, CasoHT(3, 'B'), k20151001, kSogliaSenzaTermine, 0.73, kDM2015, "Appendice B, tabella 10"},
    {S::HTMassimo, CasoHT(3, 'C'), k20151001, kSogliaSenzaTermine, 0.70, kDM2015, "Appendice B, tabella 10"},
    {S::HTMassimo, CasoHT(3, 'D'), k20151001, kSogliaSenzaTermine, 0.68, kDM2015, "Appendice B, tabella 10"},
    {S::HTMassimo, CasoHT(3, 'E'), k20151001, kSogliaSenzaTermine, 0.65, kDM2015, "Appendice B, tabella 10"},
    {S::HTMassimo, CasoHT(3, 'F'), k20151001, kSogliaSenzaTermine, 0.62, kDM2015, "Appendice B, tabella 10"},
    {S::AsolestMassimo, 0, k20151001, kSogliaSenzaTermine, 0.040, kDM2015, "Appendice A, tabella 11"},
    {S::AsolestMassimo, kSogliaResidenziale, k20151001, kSogliaSenzaTermine, 0.030, kDM2015, "Appendice A, tabella 11"},
    // The decree asks the high reflectance as an evaluation of its costs and benefits.
    {S::RiflettanzaCopertura, kSogliaCoperturaPiana, k20151001, kSogliaSenzaTermine, 0.65, kDM2015,
     "Allegato 1, paragrafo 2.3, comma 3"},
    {S::RiflettanzaCopertura, 0, k20151001, kSogliaSenzaTermine, 0.30, kDM2015, "Allegato 1, paragrafo 2.3, comma 3"},
    {S::IrradianzaVerificaEstiva, 0, 0, k20090624, 290, kDLgs192, "Allegato I, comma 9, lettera b)"},
    {S::IrradianzaVerificaEstiva, 0, k20090625, k20150930, 290, kDPR59, "art. 4, comma 18, lettera b)"},
    {S::IrradianzaVerificaEstiva, 0, k20151001, kSogliaSenzaTermine, 290, kDM2015,
     "Allegato 1, paragrafo 3.3, comma 4, lettera b)"},
};

bool InVigore(const TSogliaNormativa &R, TDateTime Data) { return Data >= R.Dal && Data < R.Al + 1; }

} // namespace

std::span<const TSogliaNormativa> SoglieNormative() { return kSoglie; }

const TSogliaNormativa *SogliaNormativa(TSoglia Soglia, TDateTime Data, int Caso)
{
    for (const TSogliaNormativa &r : kSoglie)
        if (r.Soglia == Soglia && r.Caso == Caso && InVigore(r, Data)) return &r;
    return nullptr;
}

double ValoreSoglia(TSoglia Soglia, TDateTime Data, int Caso, double Altrimenti)
{
    const TSogliaNormativa *r = SogliaNormativa(Soglia, Data, Caso);
    return r ? r->Valore : Altrimenti;
}

bool SogliaInVigore(TSoglia Soglia, TDateTime Data, int Caso) { return ValoreSoglia(Soglia, Data, Caso, 0) != 0; }

TDateTime InizioSoglia(TSoglia Soglia, int Caso)
{
    TDateTime inizio = kSogliaSenzaTermine;
    for (const TSogliaNormativa &r : kSoglie)
        if (r.Soglia == Soglia && r.Caso == Caso && r.Valore != 0) inizio = std::min(inizio, r.Dal);
    return inizio;
}

std::string RiferimentoSoglia(const TSogliaNormativa &Riga) { return std::string(Riga.Legge) + ", " + Riga.Articolo; }

std::string RiferimentoObblighiFER(TDateTime Data)
{
    const TSogliaNormativa *r = SogliaNormativa(TSoglia::QuotaFER, Data);
    if (!r) r = SogliaNormativa(TSoglia::QuotaFERACS, Data);
    return r ? RiferimentoSoglia(*r) : std::string();
}

const TSogliaNormativa *SogliaTraDate(TDateTime Prima, TDateTime Seconda)
{
    const TDateTime da = std::floor(std::min(Prima, Seconda)), a = std::floor(std::max(Prima, Seconda));
    const TSogliaNormativa *trovata = nullptr;
    TDateTime confine = kSogliaSenzaTermine + 1;
    for (const TSogliaNormativa &r : kSoglie) {
        if (InVigore(r, da) == InVigore(r, a)) continue;
        // The day the row starts or stops being in force, between the two.
        const TDateTime giorno = InVigore(r, da) ? r.Al + 1 : r.Dal;
        // On one day, the law that starts names the change better than the one that ends.
        if (giorno < confine || (giorno == confine && r.Dal == giorno && trovata->Dal != giorno)) {
            confine = giorno;
            trovata = &r;
        }
    }
    return trovata;
}

double SogliaIrradianzaEstiva(bool DM2015)
{
    const TDateTime dm2015 = InizioSoglia(TSoglia::RegoleDM2015);
    return ValoreSoglia(TSoglia::IrradianzaVerificaEstiva, DM2015 ? dm2015 : dm2015 - 1);
}

double RiflettanzaMinimaCopertura(bool Piana, TDateTime Data)
{
    const int caso = Piana ? kSogliaCoperturaPiana : 0;
    return ValoreSoglia(TSoglia::RiflettanzaCopertura, std::max(Data, InizioSoglia(TSoglia::RiflettanzaCopertura, caso)),
                        caso);
}

} // namespace kelvo::engine
