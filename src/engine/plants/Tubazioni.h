#pragma once
// The pipes of a water network and the ducts of an air network. A pipe knows
// where it runs (inside a zone, in the plant room, outside or buried), how
// long it is and how well it is insulated; from that it gives its monthly
// ambient temperature Ta, its effective linear transmittance Ueff and its
// heat loss Qdl. The list a pipe belongs to fixes its carrier: a network's
// TubazioniAcqua holds water pipes, its TubazioniAria air ducts.
//
// The air-handling unit of a plant works out the heat exchange and leakage
// of the ducts itself: it asks a duct for CalcolaTa and reads U, L, P, V
// (the duct's air flow, m3/h), Sezione and TipoFlusso.

#include "engine/core/Collections.h"
#include "engine/core/Edifici.h"
#include "engine/core/Series.h"
#include "engine/core/Servizi.h"

namespace kelvo::engine {

// Direction of the air in a mechanical ventilation system (supply 0, extract
// 1, balanced 2); the zones' header lists its members.
enum class TUNITipoFlusso : uint8_t;

enum class TUNITubazioneTipo : uint8_t {
    ueTubazioneAria = 0,       // in air
    ueTubazioneIncassata = 1,  // embedded in a structure
    ueTubazioneInterrata = 2,  // buried
};

enum class TUNITubazioneUbicazione : uint8_t {
    ueTubazioneUbicazioneZona = 0,
    ueTubazioneUbicazioneCentraleTermica = 1,  // plant room
    ueTubazioneUbicazioneEsterno = 2,          // outside
};

class IUNIEngine;
using IUNIEnginePtr = std::shared_ptr<IUNIEngine>;
class IUNIDistribuzione;
using IUNIDistribuzionePtr = std::shared_ptr<IUNIDistribuzione>;

class IUNITubazione : public virtual IUNICollectionItem {
public:
    // The carrier of the pipe's list and the services of its network.
    virtual TUNIFluidoTermovettore GetFluido() const = 0;
    virtual TUNIServizi GetServizi() const = 0;
    virtual TUNITubazioneTipo GetTipo() const = 0;
    virtual void SetTipo(TUNITubazioneTipo Value) = 0;
    virtual TUNITubazioneUbicazione GetUbicazione() const = 0;
    virtual void SetUbicazione(TUNITubazioneUbicazione Value) = 0;
    // The zone the pipe runs through and the zone that recovers the losses
    // of a hot-water pipe: the engine's zone of the stored ID (nullptr for 0
    // or an ID no zone has); the setters store the zone's ID (0 for nullptr).
    virtual IUNIZonaTermicaPtr GetZonaTermica() const = 0;
    virtual void SetZonaTermica(const IUNIZonaTermicaPtr &Value) = 0;
    virtual IUNIZonaTermicaPtr GetZonaTermicaRec() const = 0;
    virtual void SetZonaTermicaRec(const IUNIZonaTermicaPtr &Value) = 0;
    virtual int32_t GetIDZonaTermica() const = 0;
    virtual void SetIDZonaTermica(int32_t Value) = 0;
    virtual int32_t GetIDZonaTermicaRec() const = 0;
    virtual void SetIDZonaTermicaRec(int32_t Value) = 0;
    virtual bool GetIsolata() const = 0;
    virtual void SetIsolata(bool Value) = 0;
    // Diameter, m.
    virtual double GetD() const = 0;
    virtual void SetD(double Value) = 0;
    // Linear transmittance, W/(m K); for an uninsulated pipe in air the
    // coefficient of U x dT^0.3.
    virtual double GetU() const = 0;
    virtual void SetU(double Value) = 0;
    // Length, m; perimeter of a duct's section, m.
    virtual double GetL() const = 0;
    virtual void SetL(double Value) = 0;
    virtual double GetP() const = 0;
    virtual void SetP(double Value) = 0;
    // Recoverable fraction of the loss.
    virtual double Getkrh() const = 0;
    virtual void Setkrh(double Value) = 0;
    // Monthly water and ambient temperatures, degrees C.
    virtual IUNIDoubleCollectionPtr GetTw() const = 0;
    virtual IUNIDoubleCollectionPtr GetTa() const = 0;
    virtual TUNITipoFlusso GetTipoFlusso() const = 0;
    virtual void SetTipoFlusso(TUNITipoFlusso Value) = 0;
    // The duct's air flow, m3/h, and its section, m2.
    virtual double GetV() const = 0;
    virtual void SetV(double Value) = 0;
    virtual double GetSezione() const = 0;
    virtual void SetSezione(double Value) = 0;
    // Temperature of the air in the duct, degrees C (21.8 until the network sets it).
    virtual double GetTsup() const = 0;
    virtual void SetTsup(double Value) = 0;
    // Monthly effective transmittance, W/(m K), and loss, kWh (negative: a gain).
    virtual IUNIDoubleCollectionPtr GetUeff() const = 0;
    virtual IUNIDoubleCollectionPtr GetQdl() const = 0;
    // Ta from where the pipe runs.
    virtual void CalcolaTa() = 0;
    // Ta, Ueff and Qdl over the days of the network's period.
    virtual void Calcola() = 0;
};
using IUNITubazionePtr = std::shared_ptr<IUNITubazione>;

class IUNITubazioni : public virtual IUNICollectionOf<IUNITubazione> {
public:
    virtual IUNIEnginePtr GetEngine() const = 0;
    virtual TUNIFluidoTermovettore GetFluido() const = 0;
    virtual TUNIServizi GetServizi() const = 0;
    // The network that owns the list, nullptr when there is none.
    virtual IUNIDistribuzionePtr GetDistribuzione() const = 0;
};
using IUNITubazioniPtr = std::shared_ptr<IUNITubazioni>;

class TUNITubazione : public TUNICollectionItem, public virtual IUNITubazione {
    KELVO_PERSISTENT(TUNITubazione, TUNICollectionItem)
public:
    static std::string ItemName() { return "Tubazione"; }
    explicit TUNITubazione(IXMLPersistent *ACollection = nullptr);

    TUNIFluidoTermovettore GetFluido() const override;
    TUNIServizi GetServizi() const override;
    TUNITubazioneTipo GetTipo() const override { return FTipo; }
    void SetTipo(TUNITubazioneTipo Value) override { FTipo = Value; }
    TUNITubazioneUbicazione GetUbicazione() const override { return FUbicazione; }
    void SetUbicazione(TUNITubazioneUbicazione Value) override { FUbicazione = Value; }
    IUNIZonaTermicaPtr GetZonaTermica() const override;
    void SetZonaTermica(const IUNIZonaTermicaPtr &Value) override;
    IUNIZonaTermicaPtr GetZonaTermicaRec() const override;
    void SetZonaTermicaRec(const IUNIZonaTermicaPtr &Value) override;
    int32_t GetIDZonaTermica() const override { return FIDZonaTermica; }
    void SetIDZonaTermica(int32_t Value) override { FIDZonaTermica = Value; }
    int32_t GetIDZonaTermicaRec() const override { return FIDZonaTermicaRec; }
    void SetIDZonaTermicaRec(int32_t Value) override { FIDZonaTermicaRec = Value; }
    bool GetIsolata() const override { return FIsolata; }
    void SetIsolata(bool Value) override { FIsolata = Value; }
    double GetD() const override { return FD; }
    void SetD(double Value) override { FD = Value; }
    double GetU() const override { return FU; }
    void SetU(double Value) override { FU = Value; }
    double GetL() const override { return FL; }
    void SetL(double Value) override { FL = Value; }
    double GetP() const override { return FP; }
    void SetP(double Value) override { FP = Value; }
    double Getkrh() const override { return Fkrh; }
    void Setkrh(double Value) override { Fkrh = Value; }
    IUNIDoubleCollectionPtr GetTw() const override { return FTw; }
    IUNIDoubleCollectionPtr GetTa() const override { return FTa; }
    TUNITipoFlusso GetTipoFlusso() const override { return FTipoFlusso; }
    void SetTipoFlusso(TUNITipoFlusso Value) override { FTipoFlusso = Value; }
    double GetV() const override { return FV; }
    void SetV(double Value) override { FV = Value; }
    double GetSezione() const override { return FSezione; }
    void SetSezione(double Value) override { FSezione = Value; }
    double GetTsup() const override { return FTsup; }
    void SetTsup(double Value) override { FTsup = Value; }
    IUNIDoubleCollectionPtr GetUeff() const override { return FUeff; }
    IUNIDoubleCollectionPtr GetQdl() const override { return FQdl; }
    void CalcolaTa() override;
    void Calcola() override;

    // What the file keeps of a pipe.
    bool IsAcqua() const;
    bool IsAria() const;
    bool IsInterrata() const { return IsAcqua() && FTipo == TUNITubazioneTipo::ueTubazioneInterrata; }
    bool IsZonaSalvata() const;
    bool IsZonaRecSalvata() const;

private:
    std::shared_ptr<IUNITubazioni> Lista() const;
    IUNIDistribuzionePtr Distribuzione() const;
    // Ta where it cannot be known: the carrier's own temperature, so that the pipe exchanges nothing.
    void TaSenzaScambio();
    // The engine's zone of an ID, nullptr for 0 or an ID no zone has.
    IUNIZonaTermicaPtr Zona(int32_t ID) const;

    TUNITubazioneTipo FTipo = TUNITubazioneTipo::ueTubazioneAria;
    TUNITubazioneUbicazione FUbicazione = TUNITubazioneUbicazione::ueTubazioneUbicazioneZona;
    int32_t FIDZonaTermica = 0, FIDZonaTermicaRec = 0;
    bool FIsolata = false;
    double FU = 0, FL = 0, FP = 0, FD = 0, Fkrh = 0;
    std::shared_ptr<TUNIDoubleCollection> FTw, FTa;
    TUNITipoFlusso FTipoFlusso{};  // supply
    double FV = 0, FSezione = 0, FTsup = 21.8;
    std::shared_ptr<TUNIDoubleCollection> FUeff, FQdl;
};

class TUNITubazioni : public TUNICollection, public virtual IUNITubazioni {
    KELVO_PERSISTENT(TUNITubazioni, TUNICollection)
public:
    // The network is the owner; the carrier is fixed for the list's life.
    explicit TUNITubazioni(IXMLPersistent *AOwner = nullptr,
                           TUNIFluidoTermovettore AFluido = TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua);

    IUNIEnginePtr GetEngine() const override;
    TUNIFluidoTermovettore GetFluido() const override { return FFluido; }
    TUNIServizi GetServizi() const override;
    IUNIDistribuzionePtr GetDistribuzione() const override;

private:
    TUNIFluidoTermovettore FFluido;
};

} // namespace kelvo::engine
