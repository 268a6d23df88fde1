#pragma once
// Heating plants and the base of their generators. A plant gathers the
// needs of the zones it serves, runs its distributions, tanks and
// air-handling unit, and offers the load to its generators in list order;
// the engine's calculation interleaves the plant steps with the zone steps
// in a fixed order, since each step reads what the earlier ones wrote.
// Generators are created by element name from the process-wide item-class
// registry that the generator models fill at start-up; each kind computes
// its own monthly model in CalcolaGeneratore, the base the rest.

#include "engine/core/Clima.h"
#include "engine/core/Collections.h"
#include "engine/core/Servizi.h"
#include "engine/plants/Accumuli.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/Distribuzione.h"
#include "engine/plants/UTA.h"

namespace kelvo::engine {

class IUNICombustibile;
class IUNIEngine;
class IUNIZonaTermica;
// Balance of a mechanical ventilation: supply, extract or balanced (its
// values are in engine/envelope/ZoneTermiche.h).
enum class TUNITipoFlusso : uint8_t;

enum class TUNIRipartizioneTipo : uint8_t {
    ueRipartizioneFabbisogno = 0,
    ueRipartizioneSuperficieUtile,
    ueRipartizioneVolumeLordo,
    ueRipartizioneFattore,
};

// How a generator takes its share of the plant's load: what the earlier
// generators left (cascade), or together with the combustion generators
// that follow it, each in proportion to its nominal power (uniform).
enum class TUNIGeneratoreRipartizioneCarico : uint8_t {
    ueGeneratoreRipartizioneCaricoCascata = 0,
    ueGeneratoreRipartizioneCaricoUniforme,
};

// Codes of the warnings a plant records when a datum it divides by is zero:
// the result is taken as 0 and Data names the element (the generator, the
// plant).
inline constexpr int32_t kErrorePotenzaScambiatoreNulla = -16;
inline constexpr int32_t kErroreRipartizioneNulla = -17;

class IUNIGeneratore;
class IUNIGeneratori;
class IUNICentraleTermica;
class IUNICentraliTermiche;
using IUNIGeneratorePtr = std::shared_ptr<IUNIGeneratore>;
using IUNIGeneratoriPtr = std::shared_ptr<IUNIGeneratori>;
using IUNICentraleTermicaPtr = std::shared_ptr<IUNICentraleTermica>;
using IUNICentraliTermichePtr = std::shared_ptr<IUNICentraliTermiche>;

class IUNIGeneratore : public virtual IUNICollectionItem, public virtual IUNIServizi {
public:
    // The engine above the plant and the plant whose Generatori hold the
    // generator; nullptr outside them.
    virtual std::shared_ptr<IUNIEngine> GetEngine() const = 0;
    virtual IUNICentraleTermicaPtr GetCentraleTermica() const = 0;
    // Heating power (also the power for hot water) and cooling power, kW.
    virtual double GetPnh() const = 0;
    virtual void SetPnh(double Value) = 0;
    virtual double GetPnc() const = 0;
    virtual void SetPnc(double Value) = 0;
    virtual int32_t GetIDCombustibile() const = 0;
    virtual void SetIDCombustibile(int32_t Value) = 0;
    // The engine's fuel of that identifier, its grid electricity for 0, nullptr when none has it.
    virtual std::shared_ptr<IUNICombustibile> GetCombustibile() const = 0;
    // Stores the fuel's identifier, 0 for nullptr.
    virtual void SetCombustibile(const std::shared_ptr<IUNICombustibile> &Value) = 0;
    // EUNIException "Valore non valido", nothing changed, for a set with
    // neither heating nor hot water (kinds that also cool alone override it).
    virtual void SetServizi(TUNIServizi Value) = 0;
    // Per service and month, kWh: energy taken in (fuel or carrier), the
    // generator's auxiliary electricity, the heat or cold delivered (the
    // load the plant assigned, lowered by the kind where it cannot deliver
    // it), the electricity produced.
    virtual IUNIServiziDoubleCollectionPtr GetQgnin() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQgnaux() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQgnout() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQelout() const = 0;
    // Electric power of the pump between generator and storage, W.
    virtual double GetPaux() const = 0;
    virtual void SetPaux(double Value) = 0;
    // Operating time per service, hours in the month.
    virtual IUNIServiziDoubleCollectionPtr Getta() const = 0;
    // Power of the hot-water exchanger, W (the pump runs Qgnout / power hours).
    virtual double GetPotenzaScambiatore() const = 0;
    virtual void SetPotenzaScambiatore(double Value) = 0;
    // Per service and month, kWh: the storage-loading pump's electricity,
    // renewable energy, and losses recovered against the plant's load.
    virtual IUNIServiziDoubleCollectionPtr GetQpdaux() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQpren() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQrec() const = 0;
    virtual TUNIGeneratoreRipartizioneCarico GetRipartizioneCarico() const = 0;
    // Escludi read as false in a new building.
    virtual bool GetEscludi() const = 0;
    virtual void SetEscludi(bool Value) = 0;
    // The month-by-month calculation, on the load the plant wrote into Qgnout.
    virtual void Calcola() = 0;
};

class IUNIGeneratori : public virtual IUNICollectionOf<IUNIGeneratore> {
public:
    // Moves the generator at CurIndex to the head of the load order.
    virtual void MoveFirst(int CurIndex) = 0;
};

class IUNICentraleTermica : public virtual IUNICollectionItem, public virtual IUNIServizi {
public:
    // The engine above the plant's collection, nullptr outside one.
    virtual std::shared_ptr<IUNIEngine> GetEngine() const = 0;
    // Balance of the mechanical ventilation the air-handling unit serves.
    virtual TUNITipoFlusso GetTipoFlusso() const = 0;
    virtual void SetTipoFlusso(TUNITipoFlusso Value) = 0;
    // Days on which the plant heats (its zones' heating periods) and cools
    // (its zones' cooling periods less the heating days).
    virtual IUNIPeriodoPtr GetPeriodoRiscaldamento() const = 0;
    virtual IUNIPeriodoPtr GetPeriodoRaffrescaldamento() const = 0;
    virtual IUNIGeneratoriPtr GetGeneratori() const = 0;
    virtual IUNICentraleElettricaItemPtr GetCentraleElettrica() const = 0;
    // --- tanks and air-handling unit
    virtual IUNIAccumuliPtr GetAccumuli() const = 0;
    virtual bool GetHasUTA() const = 0;
    virtual void SetHasUTA(bool Value) = 0;
    virtual IUNIUTAPtr GetUTA() const = 0;
    // --- end of tanks and air-handling unit
    virtual TUNIRipartizioneTipo GetRipartizioneRiscaldamento() const = 0;
    virtual void SetRipartizioneRiscaldamento(TUNIRipartizioneTipo Value) = 0;
    virtual TUNIRipartizioneTipo GetRipartizioneAcquaCalda() const = 0;
    virtual void SetRipartizioneAcquaCalda(TUNIRipartizioneTipo Value) = 0;
    virtual TUNIRipartizioneTipo GetRipartizioneRaffrescamento() const = 0;
    virtual void SetRipartizioneRaffrescamento(TUNIRipartizioneTipo Value) = 0;
    // Sums of the generators' heating (and hot-water) and cooling powers, kW.
    virtual double GetPtoth() const = 0;
    virtual double GetPtotw() const = 0;
    virtual double GetPtotc() const = 0;
    // Useful area and gross volume of the zones served for heating, for hot
    // water, and of those served for heating with a mechanical ventilation.
    virtual double GetSh() const = 0;
    virtual void SetSh(double Value) = 0;
    virtual double GetVh() const = 0;
    virtual void SetVh(double Value) = 0;
    virtual double GetSw() const = 0;
    virtual void SetSw(double Value) = 0;
    virtual double GetVw() const = 0;
    virtual void SetVw(double Value) = 0;
    virtual double GetSv() const = 0;
    virtual void SetSv(double Value) = 0;
    virtual double GetVv() const = 0;
    virtual void SetVv(double Value) = 0;
    // Design ventilation flow of those last zones, m3/h.
    virtual double Getqve() const = 0;
    virtual void Setqve(double Value) = 0;
    // The engine's zones, in order, that have a link to this plant (for
    // that service only, with a service); each once.
    virtual IUNIZoneTermicheListPtr GetZoneTermiche() const = 0;
    virtual IUNIZoneTermicheListPtr GetZoneTermiche(TUNIServizio Servizio) const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQdout() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQgnout() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQaux() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQelin() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQelinusable() const = 0;
    // Monthly input and auxiliary energy of the primary networks, kWh.
    virtual IUNIDoubleCollectionPtr GetQdinh() const = 0;
    virtual IUNIDoubleCollectionPtr GetQdauxh() const = 0;
    virtual IUNIDoubleCollectionPtr GetQdinw() const = 0;
    virtual IUNIDoubleCollectionPtr GetQdauxw() const = 0;
    virtual IUNIDoubleCollectionPtr GetQdinc() const = 0;
    virtual IUNIDoubleCollectionPtr GetQdauxc() const = 0;
    // Cooling load before the ventilation air, the outdoor air's enthalpy
    // term and the cooling of the ventilation air, monthly.
    virtual IUNIDoubleCollectionPtr GetQcr() const = 0;
    virtual IUNIDoubleCollectionPtr GetQvmh() const = 0;
    virtual IUNIDoubleCollectionPtr GetQvc() const = 0;
    // The primary network of each service and the secondary networks that
    // serve single zones (a zone's link names them by ID).
    virtual IUNIDistribuzionePtr GetDistribuzioneRiscaldamento() const = 0;
    virtual IUNIDistribuzionePtr GetDistribuzioneAcquaCalda() const = 0;
    virtual IUNIDistribuzionePtr GetDistribuzioneRaffrescamento() const = 0;
    virtual IUNIDistribuzioneItemsPtr GetDistribuzioneSecondariaRiscaldamento() const = 0;
    virtual IUNIDistribuzioneItemsPtr GetDistribuzioneSecondariaAcquaCalda() const = 0;
    virtual IUNIDistribuzioneItemsPtr GetDistribuzioneSecondariaRaffrescamento() const = 0;
    // The plant has an air-handling unit with a heating coil and provides heating.
    virtual bool UsaUTA() const = 0;
    bool IsUTAAttiva() const { return UsaUTA(); }
    // The plant has an air-handling unit with a cooling coil and provides cooling.
    bool IsUTARaffreddamentoAttiva() const
    {
        return GetHasUTA() && GetUTA()->GetBatteriaRaffreddamento() &&
               GetServizi().Contains(TUNIServizio::ueServizioRaffrescamento);
    }
    // The steps of the calculation, in the order the driver runs them
    // between the zones' steps; CalcolaGeneratori ends with CalcolaAusiliari.
    virtual void PreparaVentilazione() = 0;
    virtual void PreparaCalcolo() = 0;
    virtual void CalcolaAcquaCalda() = 0;
    virtual void CalcolaDistribuzione() = 0;
    virtual void CalcolaGeneratori() = 0;
    virtual void CalcolaAusiliari() = 0;
};

class IUNICentraliTermiche : public virtual IUNICollectionOf<IUNICentraleTermica> {};

class TUNIGeneratore : public TUNICollectionItem, public virtual IUNIGeneratore {
    KELVO_PERSISTENT(TUNIGeneratore, TUNICollectionItem)
public:
    // Serves heating and hot water until told otherwise.
    explicit TUNIGeneratore(IXMLPersistent *ACollection = nullptr);

    std::shared_ptr<IUNIEngine> GetEngine() const override;
    IUNICentraleTermicaPtr GetCentraleTermica() const override;
    TUNIServizi GetServizi() const override { return FServizi; }
    void SetServizi(TUNIServizi Value) override;
    double GetPnh() const override { return FPnh; }
    void SetPnh(double Value) override { FPnh = Value; }
    double GetPnc() const override { return FPnc; }
    void SetPnc(double Value) override { FPnc = Value; }
    bool GetEscludi() const override;
    void SetEscludi(bool Value) override { FEscludi = Value; }
    int32_t GetIDCombustibile() const override { return FIDCombustibile; }
    void SetIDCombustibile(int32_t Value) override { FIDCombustibile = Value; }
    std::shared_ptr<IUNICombustibile> GetCombustibile() const override;
    void SetCombustibile(const std::shared_ptr<IUNICombustibile> &Value) override;
    IUNIServiziDoubleCollectionPtr GetQgnin() const override { return FQgnin; }
    IUNIServiziDoubleCollectionPtr GetQgnaux() const override { return FQgnaux; }
    IUNIServiziDoubleCollectionPtr GetQgnout() const override { return FQgnout; }
    IUNIServiziDoubleCollectionPtr GetQelout() const override { return FQelout; }
    double GetPaux() const override { return FPaux; }
    void SetPaux(double Value) override { FPaux = Value; }
    IUNIServiziDoubleCollectionPtr Getta() const override { return Fta; }
    double GetPotenzaScambiatore() const override { return FPotenzaScambiatore; }
    void SetPotenzaScambiatore(double Value) override { FPotenzaScambiatore = Value; }
    IUNIServiziDoubleCollectionPtr GetQpdaux() const override { return FQpdaux; }
    IUNIServiziDoubleCollectionPtr GetQpren() const override { return FQpren; }
    IUNIServiziDoubleCollectionPtr GetQrec() const override { return FQrec; }
    TUNIGeneratoreRipartizioneCarico GetRipartizioneCarico() const override
    {
        return TUNIGeneratoreRipartizioneCarico::ueGeneratoreRipartizioneCaricoCascata;
    }
    // Clears ta, Qpren and Qrec; the kind's step; then the storage-loading
    // pump's energy. Qgnin, Qgnaux, Qgnout and Qelout are the step's.
    void Calcola() override;

    // Stored-property conditions, shared with the kinds' own properties.
    bool IsRiscaldamento() const { return FServizi.Contains(TUNIServizio::ueServizioRiscaldamento); }
    bool IsAcquaCalda() const { return FServizi.Contains(TUNIServizio::ueServizioAcquaCalda); }
    bool IsRaffrescamento() const { return FServizi.Contains(TUNIServizio::ueServizioRaffrescamento); }

protected:
    // The kind's monthly model: on entry Qgnout holds the load of each
    // service; it fills Qgnin, Qgnaux, Qelout, ta, Qpren and Qrec, and
    // lowers Qgnout where it cannot deliver. The base has no model: it
    // raises EUNIException naming the operation.
    virtual void CalcolaGeneratore();
    // The storage-loading pump: for the services of the plant's tanks that
    // the generator serves (and heating with an air-handling unit), from
    // the exchanger's power for hot water and the operating time otherwise.
    virtual void CalcolaQpdaux();
    // Stores the set without the check.
    void ImpostaServizi(TUNIServizi Value) { FServizi = Value; }

private:
    TUNIServizi FServizi;
    double FPnh = 0, FPnc = 0, FPaux = 0, FPotenzaScambiatore = 0;
    bool FEscludi = false;
    int32_t FIDCombustibile = 0;
    std::shared_ptr<TUNIServiziDoubleCollection> FQgnin, FQgnaux, FQgnout, FQelout, Fta, FQpdaux, FQpren, FQrec;
};

// Generators of a plant: each element name picks its class in the registry.
class TUNIGeneratori : public TUNICollection, public virtual IUNIGeneratori {
    KELVO_PERSISTENT(TUNIGeneratori, TUNICollection)
public:
    explicit TUNIGeneratori(IXMLPersistent *AOwner = nullptr) : TUNICollection(AOwner) {}
    // EUNIException "Item type not registered: <Name>" for a name no generator class bears.
    const TPersistentClass *GetItemClass(const std::string &Name) override;
    void MoveFirst(int CurIndex) override { Move(CurIndex, 0); }
};

class TUNICentraleTermica : public TUNICollectionItem, public virtual IUNICentraleTermica {
    KELVO_PERSISTENT(TUNICentraleTermica, TUNICollectionItem)
public:
    static std::string ItemName() { return "CentraleTermica"; }
    explicit TUNICentraleTermica(IXMLPersistent *ACollection = nullptr);

    // The union of the services of its generators.
    TUNIServizi GetServizi() const override;
    std::shared_ptr<IUNIEngine> GetEngine() const override;
    TUNITipoFlusso GetTipoFlusso() const override { return FTipoFlusso; }
    void SetTipoFlusso(TUNITipoFlusso Value) override { FTipoFlusso = Value; }
    IUNIPeriodoPtr GetPeriodoRiscaldamento() const override { return FPeriodoRiscaldamento; }
    IUNIPeriodoPtr GetPeriodoRaffrescaldamento() const override { return FPeriodoRaffrescaldamento; }
    IUNIGeneratoriPtr GetGeneratori() const override { return FGeneratori; }
    IUNICentraleElettricaItemPtr GetCentraleElettrica() const override { return FCentraleElettrica; }
    // --- tanks and air-handling unit
    IUNIAccumuliPtr GetAccumuli() const override { return FAccumuli; }
    bool GetHasUTA() const override { return FHasUTA; }
    void SetHasUTA(bool Value) override { FHasUTA = Value; }
    IUNIUTAPtr GetUTA() const override { return FUTA; }
    // --- end of tanks and air-handling unit
    TUNIRipartizioneTipo GetRipartizioneRiscaldamento() const override { return FRipartizioneRiscaldamento; }
    void SetRipartizioneRiscaldamento(TUNIRipartizioneTipo Value) override { FRipartizioneRiscaldamento = Value; }
    TUNIRipartizioneTipo GetRipartizioneAcquaCalda() const override { return FRipartizioneAcquaCalda; }
    void SetRipartizioneAcquaCalda(TUNIRipartizioneTipo Value) override { FRipartizioneAcquaCalda = Value; }
    TUNIRipartizioneTipo GetRipartizioneRaffrescamento() const override { return FRipartizioneRaffrescamento; }
    void SetRipartizioneRaffrescamento(TUNIRipartizioneTipo Value) override { FRipartizioneRaffrescamento = Value; }
    double GetPtoth() const override { return FPtoth; }
    double GetPtotw() const override { return FPtotw; }
    double GetPtotc() const override { return FPtotc; }
    double GetSh() const override { return FSh; }
    void SetSh(double Value) override { FSh = Value; }
    double GetVh() const override { return FVh; }
    void SetVh(double Value) override { FVh = Value; }
    double GetSw() const override { return FSw; }
    void SetSw(double Value) override { FSw = Value; }
    double GetVw() const override { return FVw; }
    void SetVw(double Value) override { FVw = Value; }
    double GetSv() const override { return FSv; }
    void SetSv(double Value) override { FSv = Value; }
    double GetVv() const override { return FVv; }
    void SetVv(double Value) override { FVv = Value; }
    double Getqve() const override { return Fqve; }
    void Setqve(double Value) override { Fqve = Value; }
    IUNIZoneTermicheListPtr GetZoneTermiche() const override;
    IUNIZoneTermicheListPtr GetZoneTermiche(TUNIServizio Servizio) const override;
    IUNIServiziDoubleCollectionPtr GetQdout() const override { return FQdout; }
    IUNIServiziDoubleCollectionPtr GetQgnout() const override { return FQgnout; }
    IUNIServiziDoubleCollectionPtr GetQaux() const override { return FQaux; }
    IUNIServiziDoubleCollectionPtr GetQelin() const override { return FQelin; }
    IUNIServiziDoubleCollectionPtr GetQelinusable() const override { return FQelinusable; }
    IUNIDoubleCollectionPtr GetQdinh() const override { return FQdinh; }
    IUNIDoubleCollectionPtr GetQdauxh() const override { return FQdauxh; }
    IUNIDoubleCollectionPtr GetQdinw() const override { return FQdinw; }
    IUNIDoubleCollectionPtr GetQdauxw() const override { return FQdauxw; }
    IUNIDoubleCollectionPtr GetQdinc() const override { return FQdinc; }
    IUNIDoubleCollectionPtr GetQdauxc() const override { return FQdauxc; }
    IUNIDoubleCollectionPtr GetQcr() const override { return FQcr; }
    IUNIDoubleCollectionPtr GetQvmh() const override { return FQvmh; }
    IUNIDoubleCollectionPtr GetQvc() const override { return FQvc; }
    IUNIDistribuzionePtr GetDistribuzioneRiscaldamento() const override { return FDistribuzioneRiscaldamento; }
    IUNIDistribuzionePtr GetDistribuzioneAcquaCalda() const override { return FDistribuzioneAcquaCalda; }
    IUNIDistribuzionePtr GetDistribuzioneRaffrescamento() const override { return FDistribuzioneRaffrescamento; }
    IUNIDistribuzioneItemsPtr GetDistribuzioneSecondariaRiscaldamento() const override
    {
        return FDistribuzioneSecondariaRiscaldamento;
    }
    IUNIDistribuzioneItemsPtr GetDistribuzioneSecondariaAcquaCalda() const override
    {
        return FDistribuzioneSecondariaAcquaCalda;
    }
    IUNIDistribuzioneItemsPtr GetDistribuzioneSecondariaRaffrescamento() const override
    {
        return FDistribuzioneSecondariaRaffrescamento;
    }
    bool UsaUTA() const override;
    // The networks and series of a service are kept while the plant provides it.
    bool IsRiscaldamento() const { return GetServizi().Contains(TUNIServizio::ueServizioRiscaldamento); }
    bool IsAcquaCalda() const { return GetServizi().Contains(TUNIServizio::ueServizioAcquaCalda); }
    bool IsRaffrescamento() const { return GetServizi().Contains(TUNIServizio::ueServizioRaffrescamento); }
    bool IsUTASalvata() const { return FHasUTA; }
    void PreparaVentilazione() override;
    void PreparaCalcolo() override;
    void CalcolaAcquaCalda() override;
    void CalcolaDistribuzione() override;
    void CalcolaGeneratori() override;
    void CalcolaAusiliari() override;
    // The enthalpy term of the outdoor air on the cooling days.
    void CalcolaQvmh();

private:
    // Records a zero divisor of a sharing rule once and gives 0.
    double Frazione(double Numeratore, double Denominatore) const;

    std::shared_ptr<TUNIGeneratori> FGeneratori;
    TUNITipoFlusso FTipoFlusso{};
    std::shared_ptr<TUNIPeriodo> FPeriodoRiscaldamento, FPeriodoRaffrescaldamento;
    std::shared_ptr<TUNICentraleElettricaItem> FCentraleElettrica;
    double FPtoth = 0, FPtotw = 0, FPtotc = 0;
    // --- tanks and air-handling unit
    std::shared_ptr<TUNIAccumuli> FAccumuli;
    bool FHasUTA = false;
    std::shared_ptr<TUNIUTA> FUTA;
    // --- end of tanks and air-handling unit
    TUNIRipartizioneTipo FRipartizioneRiscaldamento = TUNIRipartizioneTipo::ueRipartizioneFabbisogno;
    TUNIRipartizioneTipo FRipartizioneAcquaCalda = TUNIRipartizioneTipo::ueRipartizioneFabbisogno;
    TUNIRipartizioneTipo FRipartizioneRaffrescamento = TUNIRipartizioneTipo::ueRipartizioneFabbisogno;
    double FSh = 0, FVh = 0, FSw = 0, FVw = 0, FSv = 0, FVv = 0, Fqve = 0;
    std::shared_ptr<TUNIServiziDoubleCollection> FQdout, FQgnout, FQaux, FQelin, FQelinusable;
    std::shared_ptr<TUNIDistribuzione> FDistribuzioneRiscaldamento, FDistribuzioneAcquaCalda,
        FDistribuzioneRaffrescamento;
    std::shared_ptr<TUNIDistribuzioneItems> FDistribuzioneSecondariaRiscaldamento,
        FDistribuzioneSecondariaAcquaCalda, FDistribuzioneSecondariaRaffrescamento;
    std::shared_ptr<TUNIDoubleCollection> FQdinh, FQdauxh, FQdinw, FQdauxw, FQdinc, FQdauxc, FQcr, FQvmh, FQvc;
};

class TUNICentraliTermiche : public TUNICollection, public virtual IUNICentraliTermiche {
    KELVO_PERSISTENT(TUNICentraliTermiche, TUNICollection)
public:
    explicit TUNICentraliTermiche(IXMLPersistent *AOwner = nullptr)
        : TUNICollection(AOwner, &ClassOf<TUNICentraleTermica>())
    {
    }
};

} // namespace kelvo::engine
