// The complete national certificate XML: one generator of a plant, its data,
// its monthly results and the data of its kind.
#include "certificates/nazionale/EsportazioneXMLCompletoValori.h"

#include "document/dmDocument.h"
#include "engine/core/Main.h"
#include "engine/core/MathUtils.h"
#include "engine/plants/Cogeneratore.h"
#include "engine/plants/Generatori.h"
#include "engine/plants/GeneratoriCombustione.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriModelli.h"
#include "engine/plants/PompaDiCalore.h"

namespace kelvo::certificates {

using impianti::Anno;
using impianti::DodiciValori;
using impianti::Intero;
using impianti::Mese;
using impianti::Numero;
using impianti::ValoriMeseAnno;
using engine::TUNIServizio;

// Limits a correction factor to the values the format can hold. NaN is tested first because it
// fails both comparisons below and would otherwise go on to the rounding; NaN and zero both become
// 0.001. Above 1 the result is 1, and the rest is rounded to four decimals. So 1.2 gives 1,
// 0.87654 gives 0.8765 and 0 gives 0.001.
double FattoreCorrezioneMacchina(double eta)
{
    if (std::isnan(eta) || eta == 0) return 0.001;
    if (eta > 1) return 1;
    return engine::RoundToDecimals(4, eta);
}

namespace {

// -1: coke has no code in the format.
int CodiceCombustibile(engine::TUNICombustibileTipo t)
{
    using engine::TUNICombustibileTipo;
    // The two special results differ for the caller: 0 is written as the code of any fuel not
    // listed here, while -1 makes WriteGeneratore leave the element out.
    switch (t) {
    case TUNICombustibileTipo::ueGPL: return 1;
    case TUNICombustibileTipo::ueGasolio: return 2;
    case TUNICombustibileTipo::ueOlioCombustibile: return 3;
    case TUNICombustibileTipo::ueBiomasse: return 6;
    case TUNICombustibileTipo::ueCoke: return -1;
    default: return 0;
    }
}

// A type B appliance in a heated space shares code 2 with the plain heated space, the boiler room
// is 1, and any other place falls to 0.
int CodiceUbicazione(engine::TUNIGeneratoreUbicazione u)
{
    using engine::TUNIGeneratoreUbicazione;
    switch (u) {
    case TUNIGeneratoreUbicazione::ueGeneratoreUbicazioneSpazioRiscaldato:
    case TUNIGeneratoreUbicazione::ueGeneratoreUbicazioneTipoBSpazioRiscaldato: return 2;
    case TUNIGeneratoreUbicazione::ueGeneratoreUbicazioneCentraleTermica: return 1;
    default: return 0;
    }
}

// True for the pumps that deliver to air, whatever they draw from. WriteGeneratore turns this into
// fluid code 1; the other pumps, and generators that are not pumps, get 0.
bool MandataAria(engine::TUNIPompaDiCaloreTipo t)
{
    using engine::TUNIPompaDiCaloreTipo;
    return t == TUNIPompaDiCaloreTipo::uePompaDiCaloreAriaAria || t == TUNIPompaDiCaloreTipo::uePompaDiCaloreAcquaAria ||
           t == TUNIPompaDiCaloreTipo::uePompaDiCaloreTerrenoAria;
}

// The code follows the source side of the pump, so the two types that draw from water share 1. For
// air sources the type is not enough: outside air gives 3 and any other cold source gives 0. The
// remaining types, ground among them, give 2.
int FonteEnergetica(const engine::IUNIPompaDiCalore &p)
{
    using engine::TUNIPompaDiCaloreTipo;
    switch (p.GetTipo()) {
    case TUNIPompaDiCaloreTipo::uePompaDiCaloreAriaAria:
    case TUNIPompaDiCaloreTipo::uePompaDiCaloreAriaAcqua:
        return p.GetSorgenteFredda() == engine::TUNIPompaDiCaloreSorgenteFredda::uePompaDiCaloreSorgenteFreddaEsterno ? 3
                                                                                                                  : 0;
    case TUNIPompaDiCaloreTipo::uePompaDiCaloreAcquaAria:
    case TUNIPompaDiCaloreTipo::uePompaDiCaloreAcquaAcqua: return 1;
    default: return 2;
    }
}

// Modulation splits the electric compression machines into 0 and 1 and the default group into 3
// and 4. An endothermic compressor is 2 whether it modulates or not.
int Tipologia(const engine::IUNIPompaDiCalore &p)
{
    using engine::TUNIPompaDiCaloreTipoMacchina;
    const bool modulante = p.GetModulazione() == engine::TUNIPompaDiCaloreModulazione::uePompaDiCaloreModulazioneModulante;
    switch (p.GetTipoMacchina()) {
    case TUNIPompaDiCaloreTipoMacchina::uePompaDiCaloreCompressioneElettrico: return modulante ? 1 : 0;
    case TUNIPompaDiCaloreTipoMacchina::uePompaDiCaloreCompressioneEndotermico: return 2;
    default: return modulante ? 4 : 3;
    }
}

}  // namespace

// Writes the data common to every kind, then one element for the kind itself. It returns the new
// node, or null with nothing added to the list when the generator is of no kind handled here.
// WriteImpianto relies on that null to tell whether a plant has a usable generator.
IXMLNodePtr TEsportazioneXMLCompleto::WriteGeneratore(const std::shared_ptr<engine::IUNIGeneratore> &Generatore,
                                                      const IXMLNodePtr &listaGeneratori)
{
    // The kind is found by asking the object for each interface. A pointer stays null when the
    // interface is not supported, and the chain of branches further down takes the first match in
    // its own order.
    const auto combustione = std::dynamic_pointer_cast<engine::IUNIGeneratoreCombustione>(Generatore);
    const auto pompa = std::dynamic_pointer_cast<engine::IUNIPompaDiCalore>(Generatore);
    const auto cogeneratore = std::dynamic_pointer_cast<engine::IUNICogeneratore>(Generatore);
    const auto elettrico = std::dynamic_pointer_cast<engine::IUNIGeneratoreElettrico>(Generatore);
    const auto scaldaAcqua = std::dynamic_pointer_cast<engine::IUNIScaldaAcqua>(Generatore);
    const auto teleriscaldamento = std::dynamic_pointer_cast<engine::IUNITeleriscaldamento>(Generatore);
    // This must come before the first AddChild, so that a rejected generator leaves no empty
    // element behind. It also guarantees that the final else below finds a district heating
    // object.
    if (!combustione && !pompa && !cogeneratore && !elettrico && !scaldaAcqua && !teleriscaldamento) return nullptr;

    const IXMLNodePtr generatore = listaGeneratori->AddChild("generatore");
    const IXMLNodePtr dati = generatore->AddChild("datiGeneratore");
    dati->AddChild("descrizione")->SetText(Generatore->GetID() > 0 ? ReadTreeNodeName(Generatore->GetID())
                                                                   : std::string("Impianto non presente"));
    Numero(dati, "potenzaNominale", Generatore->GetPnh());
    const auto combustibile = Generatore->GetCombustibile();
    // A generator without a fuel object is written with code 0. Coke yields -1, fails the test,
    // and the element is omitted.
    if (const int c = combustibile ? CodiceCombustibile(combustibile->GetTipo()) : 0; c >= 0)
        Intero(dati, "combustibile", c);
    // The location is read from combustion generators alone; the other kinds are written as 0.
    Intero(dati, "ubicazione", combustione ? CodiceUbicazione(combustione->GetUbicazione()) : 0);
    Intero(dati, "fluidoTermovettore", pompa && MandataAria(pompa->GetTipo()) ? 1 : 0);

    const IXMLNodePtr risultati = dati->AddChild("risultati");
    if (pompa) Numero(risultati, "SPF", pompa->GetSPF());
    // Passes on an empty pointer when the engine has no series for the quantity, so that a missing
    // collection is not dereferenced here.
    const auto totale = [](const engine::IUNIServiziDoubleCollectionPtr &s) {
        return s ? s->GetTotale() : engine::IUNIDoubleCollectionPtr();
    };
    const auto qgnout = totale(Generatore->GetQgnout()), qgnin = totale(Generatore->GetQgnin());
    const auto qelout = totale(Generatore->GetQelout());
    // The regional method states the monthly efficiency in per cent.
    const double scala = EmiliaRomagna() ? 100 : 1;
    // Losses are input minus output, and efficiency is output over input: 100 in and 92 out give
    // losses of 8 and an efficiency of 0.92, or 92 for the month under the regional method. The
    // yearly efficiency is the ratio of the yearly totals, not a mean of the months, and the
    // factor scala does not apply to it.
    ValoriMeseAnno(risultati,
                   {{"fabbisogno", [&](int m) { return Mese(qgnout, m); }, Anno(qgnout)},
                    {"energiaInIngresso", [&](int m) { return Mese(qgnin, m); }, Anno(qgnin)},
                    {"perdite", [&](int m) { return Mese(qgnin, m) - Mese(qgnout, m); }, Anno(qgnin) - Anno(qgnout)},
                    {"energiaElettrica", [&](int m) { return Mese(qelout, m); }, Anno(qelout)},
                    {"efficienza", [&](int m) { return Mese(qgnout, m) / Mese(qgnin, m) * scala; },
                     Anno(qgnout) / Anno(qgnin)}});

    if (combustione) {
        const IXMLNodePtr e = generatore->AddChild("generatoreCombustione");
        // There is no default case: with a calculation method other than these three the element
        // fonteRendimento is not written at all.
        switch (combustione->GetMetodoCalcolo()) {
        case engine::TUNIGeneratoreCombustioneMetodoCalcolo::ueGeneratoreCombustioneMetodoB1:
        case engine::TUNIGeneratoreCombustioneMetodoCalcolo::ueGeneratoreCombustioneMetodoB2:
            Intero(e, "fonteRendimento", 0);
            break;
        case engine::TUNIGeneratoreCombustioneMetodoCalcolo::ueGeneratoreCombustioneMetodoSemplificato:
            Intero(e, "fonteRendimento", 1);
            break;
        }
        // The format takes efficiencies with two decimals.
        Numero(e, "rendimentoTermicoNominale", combustione->Geteta100(), 2);
        Numero(e, "potenzaAusiliariCaricoNominale", combustione->GetWPn());
    } else if (pompa && (Generatore->GetServizi().Contains(TUNIServizio::ueServizioRiscaldamento) ||
                         Generatore->GetServizi().Contains(TUNIServizio::ueServizioAcquaCalda))) {
        // Serving heating or hot water is enough to be written as a heat pump. A reversible
        // machine that also cools therefore gets this element and not the chiller's.
        const IXMLNodePtr e = generatore->AddChild("pompaDiCalore");
        Numero(e, "copNominale", engine::COPNominalePompaDiCalore(pompa));
        Intero(e, "fonteEnergetica", FonteEnergetica(*pompa));
        Intero(e, "tipologia", Tipologia(*pompa));
        Numero(e, "temperaturaCutOff", pompa->GetTcutoffminh());
        const auto data = pompa->GetData();
        // The list element is added even when there are no temperatures, because the null test
        // sits in the loop condition. A null list gives an empty element.
        const auto lista = [&](const char *nome, const engine::IUNIDoubleListPtr &l) {
            const IXMLNodePtr t = e->AddChild(nome);
            for (int i = 0; l && i < l->GetCount(); ++i) Numero(t, "temperature", l->GetItem(i));
        };
        lista("temperaturePozzo", data ? data->GetTc() : nullptr);
        lista("temperatureSorgente", data ? data->GetTf() : nullptr);
    } else if (pompa) {
        // Reached by a pump that serves neither heating nor hot water.
        const IXMLNodePtr e = generatore->AddChild("macchinaFrigorifera");
        // The EER at full load at the rating point, not a sum of months.
        Numero(e, "eer", pompa->GetEER1());
        Intero(e, "tipologia", Tipologia(*pompa));
        const IXMLNodePtr f = e->AddChild("fattoriCorrezione");
        const IXMLNodePtr eta1 = f->AddChild("eta1");
        // The first factor varies by month and gets twelve values; the six after it are single
        // numbers. All pass through FattoreCorrezioneMacchina, so a factor of zero or NaN appears
        // as 0.001.
        DodiciValori(eta1, [&](int m) { return FattoreCorrezioneMacchina(Mese(pompa->Geteta1(), m)); });
        // The order of this array fixes the element names: index 0 becomes eta2 and index 5
        // becomes eta7. Inserting or moving an entry would shift the names.
        const double altri[] = {pompa->Geteta2(), pompa->Geteta3(), pompa->Geteta4(),
                                pompa->Geteta5(), pompa->Geteta6(), pompa->Geteta7()};
        for (int i = 0; i < 6; ++i)
            Numero(f, "eta" + std::to_string(i + 2), FattoreCorrezioneMacchina(altri[i]));
    } else if (cogeneratore) {
        const IXMLNodePtr e = generatore->AddChild("cogeneratore");
        Intero(e, "numeroUnitaCogenerative", cogeneratore->GetNcg());
        // An engine type outside these three writes no tipoMotore.
        switch (cogeneratore->GetTipo()) {
        case engine::TUNICogeneratoreTipo::ueCogeneratoreCombustioneInterna: Intero(e, "tipoMotore", 0); break;
        case engine::TUNICogeneratoreTipo::ueCogeneratoreTurbinaGas: Intero(e, "tipoMotore", 1); break;
        case engine::TUNICogeneratoreTipo::ueCogeneratoreStirling: Intero(e, "tipoMotore", 2); break;
        }
        Numero(e, "rendimentoElettricoNominale", cogeneratore->Getetael(), 2);
        Numero(e, "rendimentoTermicoNominale", cogeneratore->Getetater(), 2);
        // The regional method takes the nominal electric power from a different engine value than
        // the national one, under the same element name.
        Numero(e, "potenzaElettricaNominale", EmiliaRomagna() ? cogeneratore->GetWPn() : cogeneratore->GetPel());
    } else if (elettrico) {
        generatore->AddChild("caldaiaElettrica")->AddChild("fattoreDiPerdita")->SetText("0");
    } else if (scaldaAcqua) {
        using engine::TUNIGeneratoreApparecchioTipo;
        // Decides between the two water heater elements. It stays false for types not listed
        // below, which are then written as scaldaAcquaGas.
        bool bollitore = false;
        switch (scaldaAcqua->GetTipoApparecchio()) {
        case TUNIGeneratoreApparecchioTipo::ueGeneratoreApparecchioTipoBollitoreElettrico:
        case TUNIGeneratoreApparecchioTipo::ueGeneratoreApparecchioTipoBollitoreFuocoDiretto: bollitore = true; break;
        // A custom appliance does not say by its type whether it is electric, so its fuel decides:
        // it counts as a storage heater when the fuel is the engine's own electricity object.
        // Without an engine, an electricity object or a fuel, it is written as a gas heater.
        case TUNIGeneratoreApparecchioTipo::ueGeneratoreApparecchioTipoCustom: {
            const auto elettrica = Engine ? Engine->GetEnergiaElettrica() : nullptr;
            bollitore = elettrica && combustibile && engine::ObjectIdentity(elettrica) == engine::ObjectIdentity(combustibile);
            break;
        }
        default: break;
        }
        if (bollitore)
            Numero(generatore->AddChild("bollitoreAdAccumulo"), "potenzaElettrica", scaldaAcqua->GetPaux(), -1);
        else
            Numero(generatore->AddChild("scaldaAcquaGas"), "potenzaAusiliari", scaldaAcqua->GetPaux(), -1);
    } else {
        // No null test is needed: the early return at the top excludes a generator that matches
        // none of the kinds, and the branches above have used up the other five.
        Numero(generatore->AddChild("teleriscaldamento"), "fattoreDiPerdita", teleriscaldamento->GetKss());
    }
    return generatore;
}

}  // namespace kelvo::certificates
