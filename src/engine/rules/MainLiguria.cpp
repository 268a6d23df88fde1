#include "engine/rules/MainLiguria.h"

#include "engine/core/Utils.h"
#include "engine/plants/GeneratoriCombustione.h"
#include "engine/plants/PompaDiCalore.h"
#include "engine/rules/MainRegionali.h"
#include "engine/rules/SoglieNormative.h"

namespace kelvo::engine {

using namespace regionali;
using enum TUNITipoIntervento;
using enum TUNIDivisorio;

namespace {

struct TRigaScalaLiguria {
    const char *Classe;
    double Fattore;
    int32_t Colore;  // 0x00BBGGRR, the program's class colours
};
constexpr TRigaScalaLiguria kInvernale[8] = {
    {"A+", 0.25, 0x8134}, {"A", 0.5, 0x9A3E},  {"B", 0.75, 0x24CE5E}, {"C", 1.0, 0xFF88},
    {"D", 1.25, 0xFFFE},  {"E", 1.75, 0x9AF3}, {"F", 2.5, 0x467F0},   {"G", kInf, 0x1700ED},
};
constexpr TRigaScalaLiguria kAcquaCalda[7] = {
    {"A", 0.016, 0x9A3E}, {"B", 0.021, 0x24CE5E}, {"C", 0.034, 0xFF88}, {"D", 0.042, 0xFFFE},
    {"E", 0.053, 0x9AF3}, {"F", 0.062, 0x467F0},  {"G", kInf, 0x1700ED},
};

bool Combustione(const IUNIGeneratorePtr &G)
{
    return std::dynamic_pointer_cast<IUNIGeneratoreCombustione>(G) != nullptr;
}
bool Pompa(const IUNIGeneratorePtr &G) { return std::dynamic_pointer_cast<IUNIPompaDiCalore>(G) != nullptr; }

} // namespace

KELVO_PROPERTIES(TUNICertificazioneLiguria) {}

bool TUNICertificazioneLiguria::IsVerificaDivisoriRichiesta() const
{
    return Engine()->GetTipoIntervento() != ueInterventoNessuno;
}

bool TUNICertificazioneLiguria::IsVerificaCondensaRichiesta() const
{
    return Engine()->GetTipoIntervento() != ueInterventoNessuno;
}

bool TUNICertificazioneLiguria::IsVerificaImpiantoNuovoRichiesta() const
{
    return Engine()->GetTipoInterventoImpianto() == TUNITipoInterventoImpianto::ueInterventoNuovaInstallazione;
}

bool TUNICertificazioneLiguria::IsVerificaGeneratoriRichiesta() const
{
    switch (Engine()->GetTipoInterventoImpianto()) {
    case TUNITipoInterventoImpianto::ueInterventoSostituzione: return true;
    case TUNITipoInterventoImpianto::ueInterventoNuovaInstallazione: return !IsVerificaEPiRichiesta();
    default: return false;
    }
}

bool TUNICertificazioneLiguria::VerificaArticolo4Comma2()
{
    const bool ep = VerificaEPi();
    const bool rendimento = VerificaRendimentoGlobale(false);
    const bool trasmittanze = VerificaTrasmittanzeLimite(false, false);
    return ep && rendimento && trasmittanze;
}

bool TUNICertificazioneLiguria::VerificaTrasmittanzeRistrutturazione()
{
    return VerificaTrasmittanzeLimite(false, true);
}

bool TUNICertificazioneLiguria::VerificaDivisori()
{
    const char zona = Engine()->GetZonaClimatica();
    if (zona < 'C' || zona > 'F') return true;
    FVerificaTrasmittanze = true;
    const bool esito = VerificaDivisoriOpachi();
    bool r = true;
    return AggiungiVerifica(esito,
                            "L'edificio è realizzato in zona C, D, E o F. Le trasmittanze dei divisori tra edifici o "
                            "unità immobiliari confinanti o le strutture esterne dei locali non riscaldati sono "
                            "inferiori al limite di 0,8 W/m²K",
                            false, true, r, {},
                            "L'edificio è realizzato in zona C, D, E o F. Alcune trasmittanze dei divisori tra alloggi "
                            "o unità immobiliari confinanti o delle strutture esterne dei locali non riscaldati sono "
                            "superiori al limite di 0,8 W/m²K");
}

bool TUNICertificazioneLiguria::VerificaGeneratori()
{
    if (Engine()->GetTipoInterventoImpianto() == TUNITipoInterventoImpianto::ueInterventoNuovaInstallazione)
        return VerificaRendimentoGlobale(false);
    IUNICentraliTermicheListPtr centrali = GetCentraliTermiche({TUNIServizio::ueServizioRiscaldamento});
    if (centrali->GetCount() == 0) return true;
    bool combOPompa = true, soloCombustione = true;
    for (int c = 0; c < centrali->GetCount(); ++c) {
        IUNIGeneratoriPtr generatori = centrali->GetItem(c)->GetGeneratori();
        for (int g = 0; g < generatori->GetCount(); ++g) {
            IUNIGeneratorePtr gen = generatori->GetItem(g);
            if (!gen->GetServizi().Contains(TUNIServizio::ueServizioRiscaldamento)) continue;
            combOPompa = combOPompa && (Combustione(gen) || Pompa(gen));
            soloCombustione = soloCombustione && Combustione(gen);
        }
    }
    if (!combOPompa) return true;
    bool r = VerificaRendimentoGeneratori();
    if (!r) {
        if (soloCombustione)
            r = VerificaRendimentoGeneratori30();
        else
            FVerifiche += "<FONT color=#FF0000> NON VERIFICATO</FONT>";
    }
    return r;
}

bool TUNICertificazioneLiguria::VerificaRendimentoGeneratori()
{
    bool r = true;
    IUNICentraliTermicheListPtr centrali = GetCentraliTermiche({TUNIServizio::ueServizioRiscaldamento});
    for (int c = 0; c < centrali->GetCount(); ++c) {
        IUNIGeneratoriPtr generatori = centrali->GetItem(c)->GetGeneratori();
        for (int g = 0; g < generatori->GetCount(); ++g) {
            IUNIGeneratorePtr gen = generatori->GetItem(g);
            if (!gen->GetServizi().Contains(TUNIServizio::ueServizioRiscaldamento)) continue;
            const double limite = GetRendimentoGeneratoreLimiteAlternativo(gen);
            if (auto comb = std::dynamic_pointer_cast<IUNIGeneratoreCombustione>(gen)) {
                comb->Seteta100Lim(limite);
                AggiungiVerifica(limite <= comb->Geteta100(),
                                 "Il rendimento termico utile (%.1f%%) è superiore al valore limite (%.1f%%)", false,
                                 true, r, {comb->Geteta100(), limite},
                                 "Il rendimento termico utile (%.1f%%) è inferiore al valore limite (%.1f%%)");
            } else if (auto pdc = std::dynamic_pointer_cast<IUNIPompaDiCalore>(gen)) {
                const double cop = 100 * COPPrimarioPompaDiCalore(pdc);
                AggiungiVerifica(limite <= cop,
                                 "Il rendimento utile in condizioni nominali riferito all'energia primaria (%.1f%%) è "
                                 "superiore al valore limite (%.1f%%)",
                                 false, true, r, {cop, limite},
                                 "Il rendimento utile in condizioni nominali riferito all'energia primaria (%.1f%%) è "
                                 "inferiore al valore limite (%.1f%%)");
            }
        }
    }
    return r;
}

std::shared_ptr<TUNIEngine> TUNIEngineLiguriaClass::Create() const { return std::make_shared<TUNIEngineLiguria>(); }

bool TUNIEngineLiguriaClass::IsVerificaInerziaRichiesta(TUNITipoIntervento, TUNITipoInterventoImpianto, bool DM2015,
                                                        bool RistrutturazioneTotale, double Irradianza, char,
                                                        TUNIClasse Classe) const
{
    // E.7 and E.8 (codes 70 and 80) are outside; the threshold itself requires it.
    return RistrutturazioneTotale && Classe < TUNIClasse::uecE7 && Irradianza >= SogliaIrradianzaEstiva(DM2015);
}

TUNIEngineLiguria::TUNIEngineLiguria(IXMLPersistent *AOwner)
    : TUNIEngine(AOwner, ClassOf<TUNICertificazioneLiguria>())
{
}

const TUNIEngineClass &TUNIEngineLiguria::Class()
{
    static const TUNIEngineLiguriaClass cls;
    return cls;
}

KELVO_PROPERTIES(TUNIEngineLiguria) {}

IUNIClassificazioniPtr TUNIEngineLiguria::GetClassificazione(const IUNIResultsPtr &Results, int32_t Servizi) const
{
    auto scala = std::make_shared<TUNIClassificazioni>();
    const bool invernale = (Servizi & 1) != 0, acqua = (Servizi & 2) != 0;

    double w = 0;
    if (auto c = std::dynamic_pointer_cast<IUNICertificazione>(Results)) {
        double vw = 0;
        PerOgniZona(*c, [&](const std::shared_ptr<TUNIZonaTermica> &zona) { vw += zona->GetVw(); });
        w = PerIndice(*this, *Results, 365 * vw);
    }
    auto limiteAcqua = [&](int k) { return std::isinf(kAcquaCalda[k].Fattore) ? kInf : kAcquaCalda[k].Fattore * w; };

    if (invernale) {
        const double l = GetEPHLimite(Results, true);
        for (int k = 0; k < 8; ++k) {
            double limite = std::isinf(kInvernale[k].Fattore) ? kInf : kInvernale[k].Fattore * l;
            if (acqua && k < 7) limite += limiteAcqua(k == 0 ? 0 : k - 1);
            AddClassificazione(scala, kInvernale[k].Classe, kInvernale[k].Colore, limite);
        }
        return scala;
    }
    for (int k = 0; k < 7; ++k) AddClassificazione(scala, kAcquaCalda[k].Classe, kAcquaCalda[k].Colore, limiteAcqua(k));
    return scala;
}

} // namespace kelvo::engine
