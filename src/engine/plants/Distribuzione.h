#pragma once
// A distribution network of one service: the pipes or ducts between a
// plant's generation and the terminals of a zone. A plant keeps its own
// networks; each system of a zone owns one, created with the zone as its
// owner and the system's service. The zone systems hand it the heat their
// terminals need; the network answers with its supply, return and mean
// temperatures, the energy that enters it and its auxiliary electricity.
//
// A plant's secondary networks are items (TUNIDistribuzioneItem) of a list
// per service that wrap a network with an ID, the ID a zone's plant link
// names.
//
// The same class serves a zone's systems, a plant (its primary network per
// service and its secondary networks) and a generator: the owner given at
// construction decides which, and the network refers back to it through its
// owner link, which does not keep the owner alive.
//
// The zone systems create their network through a replaceable factory, so
// that a test can put a network of its own there.

#include "engine/core/Collections.h"
#include "engine/core/Edifici.h"
#include "engine/core/Series.h"
#include "engine/core/Servizi.h"
#include "engine/plants/Tubazioni.h"

#include <functional>

namespace kelvo::engine {

class IUNICentraleTermica;
class IUNIGeneratore;

// How the losses are worked out: from the efficiency etaD, or from the pipes.
enum class TUNIDistribuzioneMetodo : uint8_t {
    ueDistribuzioneMetodoSemplificato = 0,
    ueDistribuzioneMetodoAnalitico = 1,
};

// How supply and return temperatures follow the load.
enum class TUNIRegolazioneTemperatura : uint8_t {
    ueRegolazioneTemperaturaEsterna = 0,              // outdoor compensation
    ueRegolazioneTemperaturaValvoleTermostatiche = 1, // thermostatic valves
    ueRegolazioneTemperaturaAmbiente = 2,             // room control, fixed temperatures
    ueRegolazioneTemperaturaByPass = 3,               // by-pass
};

enum class TUNIDistribuzionePompaFunzionamento : uint8_t {
    ueDistribuzionePompaFunzionamentoContinuo = 0,
    ueDistribuzionePompaFunzionamentoIntermittente = 1,
    ueDistribuzionePompaFunzionamentoLetturaTemperature = 2,  // started on a temperature reading
};

// Error codes of the networks (Data: the ID of the zone or plant that owns
// the network, Value: the datum): a simplified network whose efficiency etaD
// is 0, which is then taken to lose nothing; a water network given its design
// temperatures but not its design flow Portata, whose supply and return then
// follow the mean temperature with no drop.
inline constexpr int32_t kErroreRendimentoDistribuzioneNullo = -19;
inline constexpr int32_t kErrorePortataDistribuzioneNulla = -20;

class IUNIDistribuzione : public virtual IInterface {
public:
    // The engine through the owner; the zone or plant that owns the network
    // (nullptr when the owner is of another kind or gone).
    virtual IUNIEnginePtr GetEngine() const = 0;
    virtual IUNIZonaTermicaPtr GetZonaTermica() const = 0;
    virtual std::shared_ptr<IUNICentraleTermica> GetCentraleTermica() const = 0;
    // The service the network carries (one of heating, hot water, cooling).
    virtual TUNIServizi GetServizi() const = 0;
    virtual void SetServizi(TUNIServizi Value) = 0;
    // A new period: the whole year for hot water, otherwise the owner's
    // heating and/or cooling days, with the engine's climate over them.
    virtual IUNIPeriodoPtr GetPeriodo() const = 0;
    // Heat carriers in the network: water, air or both. A generator's
    // network carries water only (EUNIException "Valore non valido").
    virtual TUNIFluidiTermovettori GetFluidoTermovettore() const = 0;
    virtual void SetFluidoTermovettore(TUNIFluidiTermovettori Value) = 0;
    virtual TUNIRegolazioneTemperatura GetRegolazioneTemperatura() const = 0;
    virtual void SetRegolazioneTemperatura(TUNIRegolazioneTemperatura Value) = 0;
    // A plant's primary network takes its temperatures from the zones' networks.
    virtual bool GetUsaDatiUtenza() const = 0;
    virtual void SetUsaDatiUtenza(bool Value) = 0;
    // Design supply and return temperatures, degrees C.
    virtual double GetTfdes() const = 0;
    virtual void SetTfdes(double Value) = 0;
    virtual double GetTrdes() const = 0;
    virtual void SetTrdes(double Value) = 0;
    // Design water flow, kg/h.
    virtual double GetPortata() const = 0;
    virtual void SetPortata(double Value) = 0;
    // Monthly supply, return and mean water temperatures, degrees C.
    virtual IUNIDoubleCollectionPtr GetTf() const = 0;
    virtual IUNIDoubleCollectionPtr GetTr() const = 0;
    virtual IUNIDoubleCollectionPtr GetTavg() const = 0;
    virtual IUNITubazioniPtr GetTubazioniAria() const = 0;
    virtual IUNITubazioniPtr GetTubazioniAcqua() const = 0;
    // Electric power of the fans and of the pumps, W.
    virtual double GetPda() const = 0;
    virtual void SetPda(double Value) = 0;
    virtual double GetPdw() const = 0;
    virtual void SetPdw(double Value) = 0;
    virtual TUNIDistribuzioneMetodo GetMetodo() const = 0;
    virtual void SetMetodo(TUNIDistribuzioneMetodo Value) = 0;
    // Efficiency of the simplified method, %.
    virtual double GetetaD() const = 0;
    virtual void SetetaD(double Value) = 0;
    virtual TUNIDistribuzionePompaFunzionamento GetPompaFunzionamento() const = 0;
    virtual void SetPompaFunzionamento(TUNIDistribuzionePompaFunzionamento Value) = 0;
    // Monthly load factor of the pumps.
    virtual IUNIDoubleCollectionPtr GetFCu() const = 0;
    // Monthly auxiliary electricity of the air and water sides, kWh, and a new series of their sum.
    virtual IUNIDoubleCollectionPtr GetQdauxa() const = 0;
    virtual IUNIDoubleCollectionPtr GetQdauxw() const = 0;
    virtual IUNIDoubleCollectionPtr GetQdaux() const = 0;
    // Monthly losses of the air and water sides, kWh, a new series of their
    // sum, and the losses of the water side recovered in heated zones.
    virtual IUNIDoubleCollectionPtr GetQdla() const = 0;
    virtual IUNIDoubleCollectionPtr GetQdlw() const = 0;
    virtual IUNIDoubleCollectionPtr GetQdl() const = 0;
    virtual IUNIDoubleCollectionPtr GetQdlr() const = 0;

    // Fills D month by month with the energy that enters the network to
    // deliver Qdout (kWh), and Qdaux with its auxiliary electricity (kWh);
    // Pedes is the terminals' design power (W), Ti the room temperature.
    // A hot-water network of a zone adds the recoverable part of its losses
    // to the zone's Qdlrhw.
    virtual void CalcolaPerdite(const IUNIDoubleCollectionPtr &Qdout, const IUNIDoubleCollectionPtr &D,
                                const IUNIDoubleCollectionPtr &Qdaux, double Pedes, double Ti) = 0;
    // Sets Tf, Tr and Tavg of the months the network runs from the part load
    // Qdout / (Pedes x hours), the terminals' emission exponent n and the
    // room temperature Ti.
    virtual void CalcolaTemperature(const IUNIDoubleCollectionPtr &Qdout, double Pedes, double n, double Ti) = 0;
};
using IUNIDistribuzionePtr = std::shared_ptr<IUNIDistribuzione>;

// A secondary network of a plant, with the ID the zones' links name.
class IUNIDistribuzioneItem : public virtual IUNICollectionItem {
public:
    virtual IUNIDistribuzionePtr GetDistribuzione() const = 0;
};
using IUNIDistribuzioneItemPtr = std::shared_ptr<IUNIDistribuzioneItem>;

class IUNIDistribuzioneItems : public virtual IUNICollectionOf<IUNIDistribuzioneItem> {
public:
    // The service of the list's networks.
    virtual TUNIServizio GetServizio() const = 0;
};
using IUNIDistribuzioneItemsPtr = std::shared_ptr<IUNIDistribuzioneItems>;

class TUNIDistribuzione : public TXMLPersistent, public virtual IUNIDistribuzione {
    KELVO_PERSISTENT(TUNIDistribuzione, TXMLPersistent)
public:
    // A water network with the simplified method and etaD 100 until told otherwise.
    explicit TUNIDistribuzione(IXMLPersistent *AOwner = nullptr, TUNIServizi AServizi = {});

    IUNIEnginePtr GetEngine() const override;
    IUNIZonaTermicaPtr GetZonaTermica() const override;
    std::shared_ptr<IUNICentraleTermica> GetCentraleTermica() const override;
    // The generator that owns the network, nullptr for any other owner.
    std::shared_ptr<IUNIGeneratore> GetGeneratore() const;
    TUNIServizi GetServizi() const override { return FServizi; }
    void SetServizi(TUNIServizi Value) override { FServizi = Value; }
    IUNIPeriodoPtr GetPeriodo() const override;
    TUNIFluidiTermovettori GetFluidoTermovettore() const override { return FFluidoTermovettore; }
    void SetFluidoTermovettore(TUNIFluidiTermovettori Value) override;
    TUNIRegolazioneTemperatura GetRegolazioneTemperatura() const override { return FRegolazioneTemperatura; }
    void SetRegolazioneTemperatura(TUNIRegolazioneTemperatura Value) override { FRegolazioneTemperatura = Value; }
    bool GetUsaDatiUtenza() const override { return FUsaDatiUtenza; }
    void SetUsaDatiUtenza(bool Value) override { FUsaDatiUtenza = Value; }
    double GetTfdes() const override { return FTfdes; }
    void SetTfdes(double Value) override { FTfdes = Value; }
    double GetTrdes() const override { return FTrdes; }
    void SetTrdes(double Value) override { FTrdes = Value; }
    double GetPortata() const override { return FPortata; }
    void SetPortata(double Value) override { FPortata = Value; }
    IUNIDoubleCollectionPtr GetTf() const override { return FTf; }
    IUNIDoubleCollectionPtr GetTr() const override { return FTr; }
    IUNIDoubleCollectionPtr GetTavg() const override { return FTavg; }
    IUNITubazioniPtr GetTubazioniAria() const override { return FTubazioniAria; }
    IUNITubazioniPtr GetTubazioniAcqua() const override { return FTubazioniAcqua; }
    double GetPda() const override { return FPda; }
    void SetPda(double Value) override { FPda = Value; }
    double GetPdw() const override { return FPdw; }
    void SetPdw(double Value) override { FPdw = Value; }
    TUNIDistribuzioneMetodo GetMetodo() const override { return FMetodo; }
    void SetMetodo(TUNIDistribuzioneMetodo Value) override { FMetodo = Value; }
    double GetetaD() const override { return FetaD; }
    void SetetaD(double Value) override { FetaD = Value; }
    TUNIDistribuzionePompaFunzionamento GetPompaFunzionamento() const override { return FPompaFunzionamento; }
    void SetPompaFunzionamento(TUNIDistribuzionePompaFunzionamento Value) override { FPompaFunzionamento = Value; }
    IUNIDoubleCollectionPtr GetFCu() const override { return FFCu; }
    IUNIDoubleCollectionPtr GetQdauxa() const override { return FQdauxa; }
    IUNIDoubleCollectionPtr GetQdauxw() const override { return FQdauxw; }
    IUNIDoubleCollectionPtr GetQdaux() const override;
    IUNIDoubleCollectionPtr GetQdla() const override { return FQdla; }
    IUNIDoubleCollectionPtr GetQdlw() const override { return FQdlw; }
    IUNIDoubleCollectionPtr GetQdl() const override;
    IUNIDoubleCollectionPtr GetQdlr() const override { return FQdlr; }

    void CalcolaPerdite(const IUNIDoubleCollectionPtr &Qdout, const IUNIDoubleCollectionPtr &D,
                        const IUNIDoubleCollectionPtr &Qdaux, double Pedes, double Ti) override;
    void CalcolaTemperature(const IUNIDoubleCollectionPtr &Qdout, double Pedes, double n, double Ti) override;

    // What the file keeps: the water side's data only with water, the air side's only with air.
    bool HasAcqua() const { return FFluidoTermovettore.Contains(TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua); }
    bool HasAria() const { return FFluidoTermovettore.Contains(TUNIFluidoTermovettore::ueFluidoTermovettoreAria); }
    bool IsAnaliticaAcqua() const
    {
        return HasAcqua() && FMetodo == TUNIDistribuzioneMetodo::ueDistribuzioneMetodoAnalitico;
    }
    bool IsetaDSalvato() const;

private:
    enum class TProprietario : uint8_t { Altro, Zona, Centrale, Generatore };

    // The ID of the owner for the engine's error list (0 without one).
    int32_t IDProprietario() const;
    void CalcolaAria(const TUNIMonthIntValues &Giorni, const IUNIDoubleCollectionPtr &Qdout, double Ti);
    void CalcolaAcqua(const TUNIMonthIntValues &Giorni, const IUNIDoubleCollectionPtr &Qdout, double Pedes);
    // 0.95 with a zone or room control in a heating system the network serves, else 0.8.
    double FattoreRecupero() const;

    TProprietario FProprietario = TProprietario::Altro;
    TUNIServizi FServizi;
    TUNIFluidiTermovettori FFluidoTermovettore;
    TUNIDistribuzioneMetodo FMetodo = TUNIDistribuzioneMetodo::ueDistribuzioneMetodoSemplificato;
    TUNIRegolazioneTemperatura FRegolazioneTemperatura = TUNIRegolazioneTemperatura::ueRegolazioneTemperaturaEsterna;
    bool FUsaDatiUtenza = false;
    double FTfdes = 0, FTrdes = 0, FPortata = 0;
    std::shared_ptr<TUNIDoubleCollection> FTf, FTr, FTavg;
    double FetaD = 100;
    std::shared_ptr<TUNITubazioni> FTubazioniAria, FTubazioniAcqua;
    double FPda = 0, FPdw = 0;
    TUNIDistribuzionePompaFunzionamento FPompaFunzionamento =
        TUNIDistribuzionePompaFunzionamento::ueDistribuzionePompaFunzionamentoContinuo;
    std::shared_ptr<TUNIDoubleCollection> FFCu, FQdauxa, FQdla, FQdauxw, FQdlw, FQdlr;
};

class TUNIDistribuzioneItem : public TUNICollectionItem, public virtual IUNIDistribuzioneItem {
    KELVO_PERSISTENT(TUNIDistribuzioneItem, TUNICollectionItem)
public:
    // The network belongs to the plant that owns the list, for the list's service.
    explicit TUNIDistribuzioneItem(IXMLPersistent *ACollection = nullptr);
    IUNIDistribuzionePtr GetDistribuzione() const override { return FDistribuzione; }

private:
    std::shared_ptr<TUNIDistribuzione> FDistribuzione;
};

// The secondary networks of one service of a plant.
class TUNIDistribuzioneItems : public TUNICollection, public virtual IUNIDistribuzioneItems {
    KELVO_PERSISTENT(TUNIDistribuzioneItems, TUNICollection)
public:
    explicit TUNIDistribuzioneItems(IXMLPersistent *AOwner = nullptr,
                                    TUNIServizio AServizio = TUNIServizio::ueServizioRiscaldamento);
    TUNIServizio GetServizio() const override { return FServizio; }

private:
    TUNIServizio FServizio;
};

// How the zone systems make their network: owner and service.
using TUNIDistribuzioneFactory =
    std::function<std::shared_ptr<TUNIDistribuzione>(IXMLPersistent *AOwner, TUNIServizi Servizi)>;
// A network from the factory in use (a TUNIDistribuzione unless one was set).
std::shared_ptr<TUNIDistribuzione> CreaDistribuzione(IXMLPersistent *AOwner, TUNIServizi Servizi);
// Replaces the factory (nullptr restores the plain network); the previous one is returned.
TUNIDistribuzioneFactory SetDistribuzioneFactory(TUNIDistribuzioneFactory Factory);

} // namespace kelvo::engine
