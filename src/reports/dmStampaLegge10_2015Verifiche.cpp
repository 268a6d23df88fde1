// The legal checks of the 2015 technical report: values against limits with
// their verdict texts and check codes, the building automation class, and the
// flags that tell the template which requirements apply to the works.

#include "reports/dmStampaLegge10_2015.h"

#include "document/ControlMetodoCalcolo.h"
#include "document/dmDocument.h"
#include "engine/rules/Certificazioni.h"
#include "framework/KelvoUtils.h"
#include "lib/util/StrUtils.h"

#include <cctype>
#include <cmath>

namespace kelvo::reports {

using namespace kelvo::engine;

namespace {

bool Finito(double v) { return std::isfinite(v); }

} // namespace

std::string VerdictText(double Value, double Limit, bool UpperLimit)
{
    // A check that could not be made is neither passed nor failed.
    if (!Finito(Value) || !Finito(Limit)) return "---";
    return Verdict(UpperLimit ? Value <= Limit : Value >= Limit);
}

int CheckCodeOf(double Value, double Limit, bool UpperLimit)
{
    if (!Finito(Value) || !Finito(Limit)) return -1;
    return CheckCode(UpperLimit ? CheckLE(Value, Limit) : CheckGE(Value, Limit));
}

int ClasseBACSCheck(const std::string &Classe, const std::string &Limite)
{
    if (Trim(Classe).empty()) return -1;
    // Class A is better than B and so on; letters compare without case.
    std::string c = Trim(Classe), l = Trim(Limite);
    for (char &ch : c) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    for (char &ch : l) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return c <= l ? 1 : 0;
}

namespace {

struct TControllo {
    const char *Valore, *Limite, *Verdetto, *Codice;
    bool Superiore;  // the limit is an upper one
};
const TControllo kControlli[] = {
    {"HT", "HTlim", "VerificaHT", "HTcheck", true},
    {"fSolEst", "fSolEstlim", nullptr, "fSolEstcheck", true},
    {"EPHnd", "EPHndlim", "VerificaEPHnd", "EPHndcheck", true},
    {"EPCnd", "EPCndlim", "VerificaEPCnd", "EPCndcheck", true},
    {"EPgltot", "EPgltotlim", "VerificaEPgltot", "EPglcheck", true},
    {"etaH", "etaHlim", "VerificaetaH", "etaHcheck", false},
    {"etaW", "etaWlim", "VerificaetaW", "etaWcheck", false},
    {"etaC", "etaClim", "VerificaetaC", "etaCcheck", false},
};

const char *const kFlags[] = {"VerificaEstiva", "NZEB", "ControlloCondensazione", "ControlloApportiEstivo",
                              "NoNessunInterventoInvolucro", "NoNessunInterventoImpianto", "RequisitiBiomasse",
                              "RequisitiCogeneratori", "RequisitiSollevamento", "RequisitiBiomasseFER",
                              "RequisitiPdcFER", "ControlloHT", "ControlloUDivisori", "ControlloEP",
                              "ControlloIrraggiamento", "ControlloAreaSolareEq", "ControlloChiusureOpache",
                              "ControlloRegolazione", "ConfigurazioneImpianti", "ControlloProduzioneFER",
                              "RequisitiGenCombustione", "RequisitiPdc", "RequisitiImpiantiRisc",
                              "RequisitiImpiantiRaff", "RequisitiImpiantiAcs", "RequisitiIlluminazione"};

} // namespace

void TStampaLegge10_2015::DeclareVerifiche()
{
    for (const TControllo &k : kControlli) {
        EkRTF1.SetVariable(k.Valore, 0.0);
        EkRTF1.SetVariable(k.Limite, 0.0);
        if (k.Verdetto) EkRTF1.SetVariable(k.Verdetto, std::string());
        EkRTF1.SetVariable(k.Codice, -1);
    }
    for (const char *f : {"ClasseBACS", "ClasseBACSlim"}) EkRTF1.SetVariable(f, std::string());
    EkRTF1.SetVariable("ClasseBACScheck", -1);
    for (const char *f : kFlags) EkRTF1.SetVariable(f, false);
}

void TStampaLegge10_2015::FillVerifiche()
{
    const IUNICertificazione &c = *Certificazione;
    // Step 10 and 14: the summer check of mass and periodic transmittance
    // as the certificate's checks decide it.
    const auto regole = std::dynamic_pointer_cast<TUNICertificazione>(Certificazione);
    EkRTF1.SetVariable("VerificaEstiva", regole && regole->IsVerificaEstivaRichiesta());
    EkRTF1.SetVariable("NZEB", c.GetIsNZEB());

    // Step 15: values, limits and verdicts; step 23: check codes.
    const double valori[][2] = {{c.GetHT(), c.GetHTlim()},           {c.GetfAsolest(), c.GetfAsolestlim()},
                                {c.GetEPHnd(), c.GetEPHndLim()},     {c.GetEPCnd(), c.GetEPCndLim()},
                                {c.GetEPgltot(), c.GetEPglLim()},    {c.GetEtaH(), c.GetetaHlim()},
                                {c.GetEtaW(), c.GetetaWlim()},       {c.GetEtaC(), c.GetetaClim()}};
    for (size_t i = 0; i < std::size(kControlli); ++i) {
        const TControllo &k = kControlli[i];
        const double valore = valori[i][0], limite = valori[i][1];
        EkRTF1.SetVariable(k.Valore, valore);
        EkRTF1.SetVariable(k.Limite, limite);
        if (k.Verdetto) EkRTF1.SetVariable(k.Verdetto, VerdictText(valore, limite, k.Superiore));
        const int codice = CheckCodeOf(valore, limite, k.Superiore);
        if (std::string(k.Codice) == "etaWcheck")
            EkRTF1.SetVariable(k.Codice, double(codice));
        else
            EkRTF1.SetVariable(k.Codice, codice);
    }

    // Step 7 and 24: the building automation class.
    const std::string classe = L10("ClasseBACS").IsNullOrEmpty() ? std::string() : L10("ClasseBACS").AsString();
    EkRTF1.SetVariable("ClasseBACS", classe);
    std::string limite;
    int codice = -1;
    if (EkRTF1.GetVariable("CodiceIntervento").AsInteger() == 1) {
        if (!Trim(classe).empty()) {
            limite = EkRTF1.GetVariable("Residenziale").AsBoolean() ? "C" : "B";
            codice = ClasseBACSCheck(classe, limite);
        }
    } else {
        limite = "---";
    }
    EkRTF1.SetVariable("ClasseBACSlim", limite);
    EkRTF1.SetVariable("ClasseBACScheck", codice);
}

void TStampaLegge10_2015::FillControlli()
{
    const int ti = tipoIntervento_, tii = tipoInterventoImpianto_;
    const TUNIClasse classe = Certificazione->GetClasse();
    const bool e8 = classe == TUNIClasse::uecE8;
    const char zona = char(std::toupper(static_cast<unsigned char>(Engine->GetZonaClimatica())));
    const bool nessunImpianto = tii == 0;
    const bool controlloEP = (ti >= 1 && ti <= 3) || (ti == 5 && tii != 0);
    const bool emilia = documento_.IsMetodoEmiliaRomagna();

    EkRTF1.SetVariable("ControlloCondensazione", ti != 0 && !(emilia && e8));
    EkRTF1.SetVariable("ControlloApportiEstivo", Coperture.RecordCount() > 0);
    EkRTF1.SetVariable("NoNessunInterventoInvolucro", ti != 0);
    EkRTF1.SetVariable("NoNessunInterventoImpianto", !nessunImpianto);
    const bool biomasse = EkRTF1.GetVariable("HasBiomasse").AsBoolean();
    EkRTF1.SetVariable("RequisitiBiomasse", biomasse && !nessunImpianto);
    // New buildings integrate renewables when their zones draw at least 40 litres of hot water a day.
    EkRTF1.SetVariable("IntegrazioneFER", !nessunImpianto && (ti != 1 || CheckGE(VolumeAcquaCalda(), 40)));
    EkRTF1.SetVariable("RequisitiCogeneratori", Cogeneratori.RecordCount() > 0 && !nessunImpianto);
    EkRTF1.SetVariable("RequisitiSollevamento", false);
    EkRTF1.SetVariable("RequisitiBiomasseFER", biomasse && controlloEP);
    EkRTF1.SetVariable("RequisitiPdcFER", PDC2.RecordCount() > 0 && controlloEP);
    EkRTF1.SetVariable("ControlloHT", ti >= 1 && ti <= 5);
    EkRTF1.SetVariable("ControlloUDivisori",
                       (ti == 1 || ti == 2 || ti == 5 || (ti == 3 && Engine->GetDemolizioneRicostruzione())) && !e8 &&
                           (zona == 'C' || zona == 'D' || zona == 'E' || zona == 'F'));
    EkRTF1.SetVariable("ControlloEP", controlloEP);
    // The summer envelope prescriptions are those the certificate's checks make.
    const auto regole = std::dynamic_pointer_cast<TUNICertificazione>(Certificazione);
    EkRTF1.SetVariable("ControlloIrraggiamento", regole && regole->IsVerificaGglshRichiesta());
    EkRTF1.SetVariable("ControlloAreaSolareEq", ti == 1 || ti == 2 || ti == 3 || ti == 5);
    EkRTF1.SetVariable("ControlloChiusureOpache", regole && regole->IsVerificaEstivaRichiesta());
    EkRTF1.SetVariable("ControlloRegolazione", ti != 0);
    EkRTF1.SetVariable("ConfigurazioneImpianti", EkRTF1.GetVariable("EdificioPubblico").AsBoolean() ||
                                                     EkRTF1.GetVariable("EdificioUsoPubblico").AsBoolean());
    const int codice = EkRTF1.GetVariable("CodiceIntervento").AsInteger();
    EkRTF1.SetVariable("ControlloProduzioneFER", codice == 1 || codice == 2);
    EkRTF1.SetVariable("RequisitiGenCombustione", GeneratoriCombustione.RecordCount() > 0 && !nessunImpianto);
    EkRTF1.SetVariable("RequisitiPdc", PDC2.RecordCount() > 0 && !nessunImpianto);
    const int id = Certificazione->GetID();
    auto impianto = [&](int servizio) {
        return !nessunImpianto && framework::FindCertificationZonePlant(documento_.Connection, id, servizio);
    };
    EkRTF1.SetVariable("RequisitiImpiantiRisc", impianto(0));
    EkRTF1.SetVariable("RequisitiImpiantiRaff", impianto(2));
    EkRTF1.SetVariable("RequisitiImpiantiAcs", impianto(1));
    EkRTF1.SetVariable("RequisitiIlluminazione", !Engine->IsClasseResidenziale(classe));
}

} // namespace kelvo::reports
