#pragma once
// The systems of a thermal zone: for each of heating, hot water and cooling
// a collection of systems, each the part of a plant that lies inside the
// zone: its terminals (emission), their control and one distribution
// network. Every month the zone's need for the service is shared among the
// systems of the service by their design power; each system adds its
// emission and control losses, computes its terminals' auxiliary
// electricity, lets its network compute temperatures, losses and auxiliary
// electricity, and adds the energy that enters its network to the zone's
// Qdinh, Qdinw or Qdinc.

#include "engine/envelope/ZoneTermicheRendimenti.h"
#include "engine/plants/Distribuzione.h"

namespace kelvo::engine {

// Error code of a zone whose emission or control efficiency is not defined
// (a combination the tables do not give, or a custom value left empty): the
// loss of that efficiency is taken as 0 and this critical error is recorded
// once per zone, with the zone's ID and the efficiency found. The error list
// words it "Il rendimento di emissione o di regolazione di un sistema della
// zona non è definito: le relative perdite sono state poste pari a 0".
inline constexpr int32_t kErroreRendimentoNonDefinito = -14;

class IUNISistema : public virtual IUNICollectionItem {
public:
    // Design power of the terminals, W.
    virtual double GetPedes() const = 0;
    virtual void SetPedes(double Value) = 0;
    // The system's share of the zone's need, kWh per month.
    virtual IUNIDoubleCollectionPtr GetQh() const = 0;
    // Auxiliary electricity of the system's network, kWh per month.
    virtual IUNIDoubleCollectionPtr GetQdaux() const = 0;
    // Heat the network must deliver to the terminals, kWh per month.
    virtual IUNIDoubleCollectionPtr GetQdout() const = 0;
    virtual IUNIDistribuzionePtr GetDistribuzione() const = 0;
    // The owning zone; nullptr without a collection or a zone above it.
    virtual IUNIZonaTermicaPtr GetZonaTermica() const = 0;
    // The month-by-month calculation of the share in Qh.
    virtual void Calcola() = 0;
};

class IUNISistemaRiscaldamento : public virtual IUNISistema {
public:
    // The design power is the sum of the design loads of the zone's rooms.
    virtual bool GetPedesCalcolata() const = 0;
    virtual void SetPedesCalcolata(bool Value) = 0;
    // Emission efficiency, %; setting it makes the terminals custom.
    virtual double GetetaE() const = 0;
    virtual void SetetaE(double Value) = 0;
    // Factor on the emission efficiency of embedded panels.
    virtual double Getfemb() const = 0;
    virtual void Setfemb(double Value) = 0;
    virtual TUNIEmissioneAltezzaLocale GetEmissioneAltezzaLocale() const = 0;
    virtual void SetEmissioneAltezzaLocale(TUNIEmissioneAltezzaLocale Value) = 0;
    virtual TUNIEmissioneTerminali GetEmissioneTerminali() const = 0;
    virtual void SetEmissioneTerminali(TUNIEmissioneTerminali Value) = 0;
    // Radiators on an external wall with a reflective layer, or uninsulated.
    virtual bool GetPareteRiflettente() const = 0;
    virtual void SetPareteRiflettente(bool Value) = 0;
    virtual bool GetPareteNonIsolata() const = 0;
    virtual void SetPareteNonIsolata(bool Value) = 0;
    // Electric power of the terminals' auxiliaries (fans), W.
    virtual double GetPe() const = 0;
    virtual void SetPe(double Value) = 0;
    virtual TUNIEmissioneFunzionamento GetEmissioneFunzionamento() const = 0;
    virtual void SetEmissioneFunzionamento(TUNIEmissioneFunzionamento Value) = 0;
    // Control efficiency per month, %; the setter writes every month.
    virtual IUNIDoubleCollectionPtr GetetaC() const = 0;
    virtual void SetetaC(double Value) = 0;
    virtual TUNIRegolazioneTipo GetRegolazioneTipo() const = 0;
    virtual void SetRegolazioneTipo(TUNIRegolazioneTipo Value) = 0;
    virtual TUNIRegolazioneCaratteristiche GetRegolazioneCaratteristiche() const = 0;
    virtual void SetRegolazioneCaratteristiche(TUNIRegolazioneCaratteristiche Value) = 0;
    virtual TUNIRegolazioneSistemi GetRegolazioneSistemi() const = 0;
    virtual void SetRegolazioneSistemi(TUNIRegolazioneSistemi Value) = 0;
    // Auxiliary electricity of the terminals, emission and control losses, kWh per month.
    virtual IUNIDoubleCollectionPtr GetQeaux() const = 0;
    virtual IUNIDoubleCollectionPtr GetQle() const = 0;
    virtual IUNIDoubleCollectionPtr GetQlc() const = 0;
    // Exponent of the terminals' emission curve, for part-load temperatures.
    virtual double GetEsponenteEmissione() const = 0;
};

class IUNISistemaAcquaCalda : public virtual IUNISistema {
public:
    // Efficiency applied to the hot-water need before distribution, %.
    virtual double GetetaE() const = 0;
    virtual void SetetaE(double Value) = 0;
};

class IUNISistemaRaffrescamento : public virtual IUNISistema {
public:
    virtual double GetetaE() const = 0;
    virtual void SetetaE(double Value) = 0;
    virtual TUNIEmissioneRaffrescamentoTerminali GetEmissioneTerminali() const = 0;
    virtual void SetEmissioneTerminali(TUNIEmissioneRaffrescamentoTerminali Value) = 0;
    virtual double GetPe() const = 0;
    virtual void SetPe(double Value) = 0;
    virtual TUNIEmissioneFunzionamento GetEmissioneFunzionamento() const = 0;
    virtual void SetEmissioneFunzionamento(TUNIEmissioneFunzionamento Value) = 0;
    // One control efficiency for every month, %.
    virtual double GetetaC() const = 0;
    virtual void SetetaC(double Value) = 0;
    virtual TUNIRegolazioneRaffrescamentoTipo GetRegolazioneTipo() const = 0;
    virtual void SetRegolazioneTipo(TUNIRegolazioneRaffrescamentoTipo Value) = 0;
    virtual TUNIRegolazioneRaffrescamentoCaratteristiche GetRegolazioneCaratteristiche() const = 0;
    virtual void SetRegolazioneCaratteristiche(TUNIRegolazioneRaffrescamentoCaratteristiche Value) = 0;
    virtual IUNIDoubleCollectionPtr GetQeaux() const = 0;
    virtual IUNIDoubleCollectionPtr GetQle() const = 0;
    virtual IUNIDoubleCollectionPtr GetQlc() const = 0;
    virtual double GetEsponenteEmissione() const = 0;
};

class IUNISistemi : public virtual IUNICollectionOf<IUNISistema> {
public:
    // The zone's monthly need the systems share; nullptr without a zone.
    virtual IUNIDoubleCollectionPtr GetFabbisogno() const = 0;
    // Shares the need and calculates the systems.
    virtual void Calcola() = 0;
};

// A collection of systems answering interface I.
template <class I>
class IUNISistemiOf : public virtual IUNISistemi {
public:
    std::shared_ptr<I> GetItem(int Index) const { return AsIntf<I>(DoGetItem(Index)); }
    std::shared_ptr<I> Add() { return AsIntf<I>(DoAdd()); }
    std::shared_ptr<I> FindByID(int32_t ID) const { return AsIntf<I>(DoFindByID(ID)); }
};

class IUNISistemiRiscaldamento : public virtual IUNISistemiOf<IUNISistemaRiscaldamento> {};
class IUNISistemiAcquaCalda : public virtual IUNISistemiOf<IUNISistemaAcquaCalda> {};
class IUNISistemiRaffrescamento : public virtual IUNISistemiOf<IUNISistemaRaffrescamento> {};

using IUNISistemaPtr = std::shared_ptr<IUNISistema>;
using IUNISistemaRiscaldamentoPtr = std::shared_ptr<IUNISistemaRiscaldamento>;
using IUNISistemaAcquaCaldaPtr = std::shared_ptr<IUNISistemaAcquaCalda>;
using IUNISistemaRaffrescamentoPtr = std::shared_ptr<IUNISistemaRaffrescamento>;
using IUNISistemiPtr = std::shared_ptr<IUNISistemi>;

// ---------------------------------------------------------------------------

class TUNISistema : public TUNICollectionItem, public virtual IUNISistema {
    KELVO_PERSISTENT(TUNISistema, TUNICollectionItem)
public:
    double GetPedes() const override { return FPedes; }
    void SetPedes(double Value) override { FPedes = Value; }
    IUNIDoubleCollectionPtr GetQh() const override { return FQh; }
    IUNIDoubleCollectionPtr GetQdaux() const override { return FQdaux; }
    IUNIDoubleCollectionPtr GetQdout() const override { return FQdout; }
    IUNIDistribuzionePtr GetDistribuzione() const override { return FDistribuzione; }
    IUNIZonaTermicaPtr GetZonaTermica() const override;

protected:
    // The collection becomes the owner; the network is the zone's, for the service.
    TUNISistema(IXMLPersistent *ACollection, TUNIServizi AServizio);
    // The owning zone as the engine's zone class, nullptr when there is none.
    std::shared_ptr<TUNIZonaTermica> Zona() const;
    // The same for a calculation: EUNIException when there is none.
    std::shared_ptr<TUNIZonaTermica> ZonaCalcolo() const;
    // The energy entering the network for Qdout at room temperature Ti, added to Qdin.
    void Distribuisci(double Ti, const IUNIDoubleCollectionPtr &Qdin);

public:
    // Clears the share and every result of the system (a system that serves nothing).
    virtual void Azzera();

protected:

    double FPedes = 0;
    std::shared_ptr<TUNIDoubleCollection> FQh, FQdaux, FQdout;
    std::shared_ptr<TUNIDistribuzione> FDistribuzione;
};

class TUNISistemaRiscaldamento : public TUNISistema, public virtual IUNISistemaRiscaldamento {
    KELVO_PERSISTENT(TUNISistemaRiscaldamento, TUNISistema)
public:
    static std::string ItemName() { return "SistemaRiscaldamento"; }
    static TUNIServizi Servizio() { return {TUNIServizio::ueServizioRiscaldamento}; }
    explicit TUNISistemaRiscaldamento(IXMLPersistent *ACollection = nullptr);

    bool GetPedesCalcolata() const override { return FPedesCalcolata; }
    void SetPedesCalcolata(bool Value) override { FPedesCalcolata = Value; }
    double GetetaE() const override { return FetaE; }
    void SetetaE(double Value) override;
    double Getfemb() const override { return Ffemb; }
    void Setfemb(double Value) override { Ffemb = Value; }
    TUNIEmissioneAltezzaLocale GetEmissioneAltezzaLocale() const override { return FEmissioneAltezzaLocale; }
    void SetEmissioneAltezzaLocale(TUNIEmissioneAltezzaLocale Value) override { FEmissioneAltezzaLocale = Value; }
    TUNIEmissioneTerminali GetEmissioneTerminali() const override { return FEmissioneTerminali; }
    void SetEmissioneTerminali(TUNIEmissioneTerminali Value) override { FEmissioneTerminali = Value; }
    bool GetPareteRiflettente() const override { return FPareteRiflettente; }
    void SetPareteRiflettente(bool Value) override { FPareteRiflettente = Value; }
    bool GetPareteNonIsolata() const override { return FPareteNonIsolata; }
    void SetPareteNonIsolata(bool Value) override { FPareteNonIsolata = Value; }
    double GetPe() const override { return FPe; }
    void SetPe(double Value) override { FPe = Value; }
    TUNIEmissioneFunzionamento GetEmissioneFunzionamento() const override { return FEmissioneFunzionamento; }
    void SetEmissioneFunzionamento(TUNIEmissioneFunzionamento Value) override { FEmissioneFunzionamento = Value; }
    IUNIDoubleCollectionPtr GetetaC() const override { return FetaC; }
    void SetetaC(double Value) override;
    TUNIRegolazioneTipo GetRegolazioneTipo() const override { return FRegolazioneTipo; }
    void SetRegolazioneTipo(TUNIRegolazioneTipo Value) override { FRegolazioneTipo = Value; }
    TUNIRegolazioneCaratteristiche GetRegolazioneCaratteristiche() const override { return FRegolazioneCaratteristiche; }
    void SetRegolazioneCaratteristiche(TUNIRegolazioneCaratteristiche Value) override
    {
        FRegolazioneCaratteristiche = Value;
    }
    TUNIRegolazioneSistemi GetRegolazioneSistemi() const override { return FRegolazioneSistemi; }
    void SetRegolazioneSistemi(TUNIRegolazioneSistemi Value) override { FRegolazioneSistemi = Value; }
    IUNIDoubleCollectionPtr GetQeaux() const override { return FQeaux; }
    IUNIDoubleCollectionPtr GetQle() const override { return FQle; }
    IUNIDoubleCollectionPtr GetQlc() const override { return FQlc; }
    double GetEsponenteEmissione() const override;

    void Calcola() override;
    // Emission and control: Qdout from Qh, with Qeaux, Qle, Qlc and the network's temperatures.
    void CalcolaEmissione();
    void Azzera() override;
    bool IsPannelli() const;

private:
    bool FPedesCalcolata = false;
    double FetaE = 0, Ffemb = 1.0;
    TUNIEmissioneAltezzaLocale FEmissioneAltezzaLocale = TUNIEmissioneAltezzaLocale::ueEmissioneAltezza4m;
    TUNIEmissioneTerminali FEmissioneTerminali = TUNIEmissioneTerminali::ueEmissioneCustom;
    bool FPareteRiflettente = false, FPareteNonIsolata = false;
    double FPe = 0;
    TUNIEmissioneFunzionamento FEmissioneFunzionamento =
        TUNIEmissioneFunzionamento::ueEmissioneFunzionamentoContinuo;
    std::shared_ptr<TUNIDoubleCollection> FetaC;
    TUNIRegolazioneTipo FRegolazioneTipo = TUNIRegolazioneTipo::ueRegolazioneCustom;
    TUNIRegolazioneCaratteristiche FRegolazioneCaratteristiche = TUNIRegolazioneCaratteristiche::ueRegolazioneOnOff;
    TUNIRegolazioneSistemi FRegolazioneSistemi = TUNIRegolazioneSistemi::ueRegolazioneRadiatori;
    std::shared_ptr<TUNIDoubleCollection> FQeaux, FQle, FQlc;
};

class TUNISistemaAcquaCalda : public TUNISistema, public virtual IUNISistemaAcquaCalda {
    KELVO_PERSISTENT(TUNISistemaAcquaCalda, TUNISistema)
public:
    static std::string ItemName() { return "SistemaAcquaCalda"; }
    static TUNIServizi Servizio() { return {TUNIServizio::ueServizioAcquaCalda}; }
    explicit TUNISistemaAcquaCalda(IXMLPersistent *ACollection = nullptr);

    double GetetaE() const override { return FetaE; }
    void SetetaE(double Value) override { FetaE = Value; }
    void Calcola() override;

private:
    double FetaE = 100;
};

class TUNISistemaRaffrescamento : public TUNISistema, public virtual IUNISistemaRaffrescamento {
    KELVO_PERSISTENT(TUNISistemaRaffrescamento, TUNISistema)
public:
    static std::string ItemName() { return "SistemaRaffrescamento"; }
    static TUNIServizi Servizio() { return {TUNIServizio::ueServizioRaffrescamento}; }
    explicit TUNISistemaRaffrescamento(IXMLPersistent *ACollection = nullptr);

    double GetetaE() const override { return FetaE; }
    void SetetaE(double Value) override { FetaE = Value; }
    TUNIEmissioneRaffrescamentoTerminali GetEmissioneTerminali() const override { return FEmissioneTerminali; }
    void SetEmissioneTerminali(TUNIEmissioneRaffrescamentoTerminali Value) override { FEmissioneTerminali = Value; }
    double GetPe() const override { return FPe; }
    void SetPe(double Value) override { FPe = Value; }
    TUNIEmissioneFunzionamento GetEmissioneFunzionamento() const override { return FEmissioneFunzionamento; }
    void SetEmissioneFunzionamento(TUNIEmissioneFunzionamento Value) override { FEmissioneFunzionamento = Value; }
    double GetetaC() const override { return FetaC; }
    void SetetaC(double Value) override { FetaC = Value; }
    TUNIRegolazioneRaffrescamentoTipo GetRegolazioneTipo() const override { return FRegolazioneTipo; }
    void SetRegolazioneTipo(TUNIRegolazioneRaffrescamentoTipo Value) override { FRegolazioneTipo = Value; }
    TUNIRegolazioneRaffrescamentoCaratteristiche GetRegolazioneCaratteristiche() const override
    {
        return FRegolazioneCaratteristiche;
    }
    void SetRegolazioneCaratteristiche(TUNIRegolazioneRaffrescamentoCaratteristiche Value) override
    {
        FRegolazioneCaratteristiche = Value;
    }
    IUNIDoubleCollectionPtr GetQeaux() const override { return FQeaux; }
    IUNIDoubleCollectionPtr GetQle() const override { return FQle; }
    IUNIDoubleCollectionPtr GetQlc() const override { return FQlc; }
    double GetEsponenteEmissione() const override;

    void Calcola() override;
    void CalcolaEmissione();
    void Azzera() override;

private:
    double FetaE = 0;
    TUNIEmissioneRaffrescamentoTerminali FEmissioneTerminali =
        TUNIEmissioneRaffrescamentoTerminali::ueEmissioneRaffCustom;
    double FPe = 0;
    TUNIEmissioneFunzionamento FEmissioneFunzionamento =
        TUNIEmissioneFunzionamento::ueEmissioneFunzionamentoContinuo;
    double FetaC = 0;
    TUNIRegolazioneRaffrescamentoTipo FRegolazioneTipo = TUNIRegolazioneRaffrescamentoTipo::ueRegolazioneRaffCustom;
    TUNIRegolazioneRaffrescamentoCaratteristiche FRegolazioneCaratteristiche =
        TUNIRegolazioneRaffrescamentoCaratteristiche::ueRegolazioneRaffOnOff;
    std::shared_ptr<TUNIDoubleCollection> FQeaux, FQle, FQlc;
};

// The systems of one service of a zone; the owner is the zone.
class TUNISistemi : public TUNICollection, public virtual IUNISistemi {
    KELVO_PERSISTENT(TUNISistemi, TUNICollection)
public:
    void Calcola() override;

protected:
    TUNISistemi(IXMLPersistent *AOwner, const TPersistentClass *AItemClass) : TUNICollection(AOwner, AItemClass) {}
    std::shared_ptr<TUNIZonaTermica> Zona() const;
    // Heating only: the single system's design power from the zone's rooms.
    virtual void PreparaPedes() {}
};

class TUNISistemiRiscaldamento : public TUNISistemi, public virtual IUNISistemiRiscaldamento {
    KELVO_PERSISTENT(TUNISistemiRiscaldamento, TUNISistemi)
public:
    explicit TUNISistemiRiscaldamento(IXMLPersistent *AOwner = nullptr)
        : TUNISistemi(AOwner, &ClassOf<TUNISistemaRiscaldamento>())
    {
    }
    using IUNISistemiRiscaldamento::Add;
    using IUNISistemiRiscaldamento::FindByID;
    using IUNISistemiRiscaldamento::GetItem;
    // The zone's Qh1.
    IUNIDoubleCollectionPtr GetFabbisogno() const override;

protected:
    void PreparaPedes() override;
};

class TUNISistemiAcquaCalda : public TUNISistemi, public virtual IUNISistemiAcquaCalda {
    KELVO_PERSISTENT(TUNISistemiAcquaCalda, TUNISistemi)
public:
    explicit TUNISistemiAcquaCalda(IXMLPersistent *AOwner = nullptr)
        : TUNISistemi(AOwner, &ClassOf<TUNISistemaAcquaCalda>())
    {
    }
    using IUNISistemiAcquaCalda::Add;
    using IUNISistemiAcquaCalda::FindByID;
    using IUNISistemiAcquaCalda::GetItem;
    // The zone's QWnd.
    IUNIDoubleCollectionPtr GetFabbisogno() const override;
};

class TUNISistemiRaffrescamento : public TUNISistemi, public virtual IUNISistemiRaffrescamento {
    KELVO_PERSISTENT(TUNISistemiRaffrescamento, TUNISistemi)
public:
    explicit TUNISistemiRaffrescamento(IXMLPersistent *AOwner = nullptr)
        : TUNISistemi(AOwner, &ClassOf<TUNISistemaRaffrescamento>())
    {
    }
    using IUNISistemiRaffrescamento::Add;
    using IUNISistemiRaffrescamento::FindByID;
    using IUNISistemiRaffrescamento::GetItem;
    // The zone's QCeff.
    IUNIDoubleCollectionPtr GetFabbisogno() const override;
};

// ---------------------------------------------------------------------------
// What the zone's system steps use

// The building-automation factor of an audited plant of class Classe for a
// zone of category Categoria, on the energy entering the distribution of the
// service (heating, hot water or cooling; 1 for the others and class C).
double FattoreBACS(TUNIBACSClasse Classe, TUNIClasse Categoria, TUNIServizio Servizio);
// The first plant of the engine with a negative ID that provides the
// service; nullptr when none.
IUNICentraleTermicaPtr TrovaCentraleVirtuale(const IUNIEnginePtr &Engine, TUNIServizio Servizio);
// The natural gas the virtual plants and the class-scale reference burn:
// non-renewable primary-energy factor and CO2 emission factor (kg/kWh).
inline constexpr double kMetanoFpnren = 1.05;
inline constexpr double kMetanoFem = 0.1969;
// The engine's natural-gas fuel (gas, fpnren 1.05, fpren 0, fem 0.1969, PCI
// 9.45); added with ID -1 when the engine has none.
IUNICombustibilePtr TrovaMetano(const IUNIEnginePtr &Engine);

} // namespace kelvo::engine
