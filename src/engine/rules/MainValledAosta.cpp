#include "engine/rules/MainValledAosta.h"

#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/rules/MainRegionali.h"

namespace kelvo::engine {

using namespace regionali;

namespace {

constexpr TDateTime k20160401 = 42461;

} // namespace

KELVO_PROPERTIES(TUNICertificazioneValledAosta) {}

bool TUNICertificazioneValledAosta::IsVerificaGlaserRichiesta() const
{
    return FClasse != TUNIClasse::uecE8 && TUNICertificazione::IsVerificaGlaserRichiesta();
}

bool TUNICertificazioneValledAosta::VerificaFERAlternativa()
{
    const TUNIServizi servizi = TUNIServizi{TUNIServizio::ueServizioRiscaldamento, TUNIServizio::ueServizioAcquaCalda};
    bool cogeneratore = false;
    PerOgniCentrale(*this, servizi, [&](const IUNICentraleTermicaPtr &centrale, TUNIServizi) {
        IUNIGeneratoriPtr generatori = centrale->GetGeneratori();
        for (int g = 0; g < generatori->GetCount(); ++g) {
            IUNIGeneratorePtr gen = generatori->GetItem(g);
            if (std::dynamic_pointer_cast<IUNICogeneratore>(gen) && !(gen->GetServizi() * servizi).Empty())
                cogeneratore = true;
        }
    });
    if (!cogeneratore) return TUNICertificazione::VerificaFERAlternativa();
    const char *colore = FModoVolume || FModoNZEB ? "808080" : "FF0000";
    FVerifiche +=
        std::string("<FONT color=#") + colore +
        ">Copertura fonti rinnovabili NON VERIFICATA.</FONT> Segue verifica alternativa fonti rinnovabili\r\n";
    bool r = true;
    AggiungiVerifica(true, "È presente un'unità di micro o piccola cogenerazione ", false, true, r, {},
                     "Non è presente un'unità di micro o piccola cogenerazione");
    FVerifiche += "<FONT color=#008000>Criterio alternativo fonti rinnovabili VERIFICATO.</FONT>";
    return true;
}

std::shared_ptr<TUNIEngine> TUNIEngineValledAostaClass::Create() const
{
    return std::make_shared<TUNIEngineValledAosta>();
}

TDateTime TUNIEngineValledAostaClass::GetDataApplicazioneMinima() const { return k20160401; }

TUNIEngineValledAosta::TUNIEngineValledAosta(IXMLPersistent *AOwner)
    : TUNIEngine(AOwner, ClassOf<TUNICertificazioneValledAosta>())
{
}

const TUNIEngineClass &TUNIEngineValledAosta::Class()
{
    static const TUNIEngineValledAostaClass cls;
    return cls;
}

KELVO_PROPERTIES(TUNIEngineValledAosta) {}

} // namespace kelvo::engine
