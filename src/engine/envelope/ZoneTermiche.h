#pragma once
// The thermal zone: a set of rooms at common set points, with its inputs,
// its monthly results, its audit data and the small collections it owns
// (appliances, other thermal loads, lamps, links to the heating plants).
//
// The calculation steps that are not part of the engine yet raise
// EUNIException naming themselves.

#include "engine/core/Edifici.h"
#include "engine/core/Main.h"
#include "engine/core/Servizi.h"
#include "engine/plants/CentraliElettriche.h"
#include "engine/plants/CentraliTermiche.h"

namespace kelvo::engine {

enum class TUNITipoVentilazione : uint8_t {
    ueVentilazioneNaturale = 0,
    ueVentilazioneMeccanica,
    ueVentilazioneIbrida,
};

enum class TUNITipoFlusso : uint8_t {
    ueVentilazioneImmissione = 0,  // supply only
    ueVentilazioneEstrazione,      // extract only
    ueVentilazioneBilanciata,      // balanced
};

enum class TUNIEmissioneAltezzaLocale : uint8_t {
    ueEmissioneAltezza4m = 0,
    ueEmissioneAltezza6m,
    ueEmissioneAltezza10m,
    ueEmissioneAltezza14m,
};

enum class TUNIFunzionamento : uint8_t {
    ueSenzaAttenuazione = 0,   // no set-back
    ueAttenuazioneMinore3,     // set-back below 3 degrees
    ueAttenuazioneMaggiore3,   // set-back above 3 degrees
};

enum class TUNIOccupantiMetodo : uint8_t { ueSemplificato = 0, ueDettagliato };

enum class TUNIClasseDensita : uint8_t { ue1 = 0, ue2, ue3, ue4, ue5 };

enum class TUNIBACSClasse : uint8_t { ueClasseA = 0, ueClasseB, ueClasseC };

// ---------------------------------------------------------------------------
// Items of a zone

class IUNIApparecchiaturaItem : public virtual IUNICollectionItem {
public:
    virtual std::string GetApparecchiatura() const = 0;
    virtual void SetApparecchiatura(const std::string &Value) = 0;
    // Electric power, W, and mean hours of use per day.
    virtual double GetPotenza() const = 0;
    virtual void SetPotenza(double Value) = 0;
    virtual int32_t GetOreMedie() const = 0;
    virtual void SetOreMedie(int32_t Value) = 0;
};

class IUNICaricoTermicoItem : public virtual IUNICollectionItem {
public:
    virtual std::string GetDescrizione() const = 0;
    virtual void SetDescrizione(const std::string &Value) = 0;
    // Annual energy, kWh, and the fraction of it counted as internal gain.
    virtual double GetEnergiaAnnuale() const = 0;
    virtual void SetEnergiaAnnuale(double Value) = 0;
    virtual double GetFattoreRecupero() const = 0;
    virtual void SetFattoreRecupero(double Value) = 0;
    virtual int32_t GetIDCombustibile() const = 0;
    // The engine's fuel of that identifier; nullptr for 0, without an engine or without such a fuel.
    virtual IUNICombustibilePtr GetCombustibile() const = 0;
    // Stores the fuel's identifier, 0 for nullptr.
    virtual void SetCombustibile(const IUNICombustibilePtr &Value) = 0;
};

class IUNIIlluminazioneItem : public virtual IUNICollectionItem {
public:
    virtual std::string GetTipoLampada() const = 0;
    virtual void SetTipoLampada(const std::string &Value) = 0;
    virtual int32_t GetNumero() const = 0;
    virtual void SetNumero(int32_t Value) = 0;
    // Rated power of one lamp, W.
    virtual double GetPotenzaNominale() const = 0;
    virtual void SetPotenzaNominale(double Value) = 0;
};

// A link from the zone to a heating plant; its ID is the plant's.
class IUNICentraleTermicaItem : public virtual IUNICollectionItem {
public:
    // The engine's plant with the link's ID, nullptr when none.
    virtual IUNICentraleTermicaPtr GetCentraleTermica() const = 0;
    virtual void SetCentraleTermica(const IUNICentraleTermicaPtr &Value) = 0;
    // The services the link is meant for and the plant provides; the link's
    // own services when the plant is not found.
    virtual TUNIServizi GetServizi() const = 0;
    // EUNIException "Valore non valido" for an empty set.
    virtual void SetServizi(TUNIServizi Value) = 0;
    // The services stored with the link.
    virtual TUNIServizi GetServiziLink() const = 0;
    // Identifiers of the plant's secondary distributions serving the zone; 0 for none.
    virtual int32_t GetIDDistribuzioneRiscaldamento() const = 0;
    virtual void SetIDDistribuzioneRiscaldamento(int32_t Value) = 0;
    virtual int32_t GetIDDistribuzioneAcquaCalda() const = 0;
    virtual void SetIDDistribuzioneAcquaCalda(int32_t Value) = 0;
    virtual int32_t GetIDDistribuzioneRaffrescamento() const = 0;
    virtual void SetIDDistribuzioneRaffrescamento(int32_t Value) = 0;
    // The plant's secondary network of that ID; nullptr for ID 0, without
    // the plant or without such a network. The setters store the network's
    // ID, 0 for nullptr.
    virtual IUNIDistribuzioneItemPtr GetDistribuzioneRiscaldamento() const = 0;
    virtual void SetDistribuzioneRiscaldamento(const IUNIDistribuzioneItemPtr &Value) = 0;
    virtual IUNIDistribuzioneItemPtr GetDistribuzioneAcquaCalda() const = 0;
    virtual void SetDistribuzioneAcquaCalda(const IUNIDistribuzioneItemPtr &Value) = 0;
    virtual IUNIDistribuzioneItemPtr GetDistribuzioneRaffrescamento() const = 0;
    virtual void SetDistribuzioneRaffrescamento(const IUNIDistribuzioneItemPtr &Value) = 0;
    virtual IUNIDoubleCollectionPtr Getfh() const = 0;
    virtual IUNIDoubleCollectionPtr Getfw() const = 0;
    virtual IUNIDoubleCollectionPtr Getfc() const = 0;
    virtual IUNIDoubleCollectionPtr Getfv() const = 0;
    // The zone's share in the plant's service for a month 1..12; 0 for lighting.
    virtual double GetFattore(TUNIServizio Servizio, int Mese) const = 0;
    // Lighting has no share: nothing changes.
    virtual void SetFattore(TUNIServizio Servizio, int Mese, double Value) = 0;
};

class IUNIApparecchiatureItems : public virtual IUNICollectionOf<IUNIApparecchiaturaItem> {};
class IUNIIlluminazioneItems : public virtual IUNICollectionOf<IUNIIlluminazioneItem> {};
class IUNICarichiTermiciItems : public virtual IUNICollectionOf<IUNICaricoTermicoItem> {
public:
    using IUNICollectionOf<IUNICaricoTermicoItem>::Add;
    // A new load fed by the fuel.
    virtual std::shared_ptr<IUNICaricoTermicoItem> Add(const IUNICombustibilePtr &Combustibile) = 0;
};
class IUNICentraliTermicheItems : public virtual IUNICollectionOf<IUNICentraleTermicaItem> {
public:
    using IUNICollectionOf<IUNICentraleTermicaItem>::Add;
    // A new link to the plant for the services; EUNIException "Valore non
    // valido" without a plant or for an empty set, and no link is appended.
    virtual std::shared_ptr<IUNICentraleTermicaItem> Add(const IUNICentraleTermicaPtr &Centrale,
                                                         TUNIServizi Servizi) = 0;
};

using IUNIApparecchiatureItemsPtr = std::shared_ptr<IUNIApparecchiatureItems>;
using IUNIIlluminazioneItemsPtr = std::shared_ptr<IUNIIlluminazioneItems>;
using IUNICarichiTermiciItemsPtr = std::shared_ptr<IUNICarichiTermiciItems>;
using IUNICentraliTermicheItemsPtr = std::shared_ptr<IUNICentraliTermicheItems>;

class TUNIApparecchiaturaItem : public TUNICollectionItem, public virtual IUNIApparecchiaturaItem {
    KELVO_PERSISTENT(TUNIApparecchiaturaItem, TUNICollectionItem)
public:
    explicit TUNIApparecchiaturaItem(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}
    std::string GetApparecchiatura() const override { return FApparecchiatura; }
    void SetApparecchiatura(const std::string &Value) override { FApparecchiatura = Value; }
    double GetPotenza() const override { return FPotenza; }
    void SetPotenza(double Value) override { FPotenza = Value; }
    int32_t GetOreMedie() const override { return FOreMedie; }
    void SetOreMedie(int32_t Value) override { FOreMedie = Value; }

private:
    std::string FApparecchiatura;
    double FPotenza = 0;
    int32_t FOreMedie = 0;
};

class TUNICaricoTermicoItem : public TUNICollectionItem, public virtual IUNICaricoTermicoItem {
    KELVO_PERSISTENT(TUNICaricoTermicoItem, TUNICollectionItem)
public:
    explicit TUNICaricoTermicoItem(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}
    std::string GetDescrizione() const override { return FDescrizione; }
    void SetDescrizione(const std::string &Value) override { FDescrizione = Value; }
    double GetEnergiaAnnuale() const override { return FEnergiaAnnuale; }
    void SetEnergiaAnnuale(double Value) override { FEnergiaAnnuale = Value; }
    double GetFattoreRecupero() const override { return FFattoreRecupero; }
    void SetFattoreRecupero(double Value) override { FFattoreRecupero = Value; }
    int32_t GetIDCombustibile() const override { return FIDCombustibile; }
    IUNICombustibilePtr GetCombustibile() const override;
    void SetCombustibile(const IUNICombustibilePtr &Value) override;

private:
    std::string FDescrizione;
    double FEnergiaAnnuale = 0, FFattoreRecupero = 0;
    int32_t FIDCombustibile = 0;
};

class TUNIIlluminazioneItem : public TUNICollectionItem, public virtual IUNIIlluminazioneItem {
    KELVO_PERSISTENT(TUNIIlluminazioneItem, TUNICollectionItem)
public:
    explicit TUNIIlluminazioneItem(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}
    std::string GetTipoLampada() const override { return FTipoLampada; }
    void SetTipoLampada(const std::string &Value) override { FTipoLampada = Value; }
    int32_t GetNumero() const override { return FNumero; }
    void SetNumero(int32_t Value) override { FNumero = Value; }
    double GetPotenzaNominale() const override { return FPotenzaNominale; }
    void SetPotenzaNominale(double Value) override { FPotenzaNominale = Value; }

private:
    std::string FTipoLampada;
    int32_t FNumero = 0;
    double FPotenzaNominale = 0;
};

class TUNICentraleTermicaItem : public TUNICollectionItem, public virtual IUNICentraleTermicaItem {
    KELVO_PERSISTENT(TUNICentraleTermicaItem, TUNICollectionItem)
public:
    explicit TUNICentraleTermicaItem(IXMLPersistent *ACollection = nullptr);
    IUNICentraleTermicaPtr GetCentraleTermica() const override;
    void SetCentraleTermica(const IUNICentraleTermicaPtr &Value) override;
    TUNIServizi GetServizi() const override;
    void SetServizi(TUNIServizi Value) override;
    TUNIServizi GetServiziLink() const override { return FServizi; }
    int32_t GetIDDistribuzioneRiscaldamento() const override { return FIDDistribuzioneRiscaldamento; }
    void SetIDDistribuzioneRiscaldamento(int32_t Value) override { FIDDistribuzioneRiscaldamento = Value; }
    int32_t GetIDDistribuzioneAcquaCalda() const override { return FIDDistribuzioneAcquaCalda; }
    void SetIDDistribuzioneAcquaCalda(int32_t Value) override { FIDDistribuzioneAcquaCalda = Value; }
    int32_t GetIDDistribuzioneRaffrescamento() const override { return FIDDistribuzioneRaffrescamento; }
    void SetIDDistribuzioneRaffrescamento(int32_t Value) override { FIDDistribuzioneRaffrescamento = Value; }
    IUNIDistribuzioneItemPtr GetDistribuzioneRiscaldamento() const override;
    void SetDistribuzioneRiscaldamento(const IUNIDistribuzioneItemPtr &Value) override;
    IUNIDistribuzioneItemPtr GetDistribuzioneAcquaCalda() const override;
    void SetDistribuzioneAcquaCalda(const IUNIDistribuzioneItemPtr &Value) override;
    IUNIDistribuzioneItemPtr GetDistribuzioneRaffrescamento() const override;
    void SetDistribuzioneRaffrescamento(const IUNIDistribuzioneItemPtr &Value) override;
    IUNIDoubleCollectionPtr Getfh() const override { return Ffh; }
    IUNIDoubleCollectionPtr Getfw() const override { return Ffw; }
    IUNIDoubleCollectionPtr Getfc() const override { return Ffc; }
    IUNIDoubleCollectionPtr Getfv() const override { return Ffv; }
    double GetFattore(TUNIServizio Servizio, int Mese) const override;
    void SetFattore(TUNIServizio Servizio, int Mese, double Value) override;

private:
    IUNIDoubleCollectionPtr Serie(TUNIServizio Servizio) const;

    TUNIServizi FServizi;
    int32_t FIDDistribuzioneRiscaldamento = 0, FIDDistribuzioneAcquaCalda = 0, FIDDistribuzioneRaffrescamento = 0;
    std::shared_ptr<TUNIDoubleCollection> Ffh, Ffw, Ffc, Ffv;
};

class TUNIApparecchiatureItems : public TUNICollection, public virtual IUNIApparecchiatureItems {
    KELVO_PERSISTENT(TUNIApparecchiatureItems, TUNICollection)
public:
    explicit TUNIApparecchiatureItems(IXMLPersistent *AOwner = nullptr)
        : TUNICollection(AOwner, &ClassOf<TUNIApparecchiaturaItem>())
    {
    }
};

class TUNIIlluminazioneItems : public TUNICollection, public virtual IUNIIlluminazioneItems {
    KELVO_PERSISTENT(TUNIIlluminazioneItems, TUNICollection)
public:
    explicit TUNIIlluminazioneItems(IXMLPersistent *AOwner = nullptr)
        : TUNICollection(AOwner, &ClassOf<TUNIIlluminazioneItem>())
    {
    }
};

class TUNICarichiTermiciItems : public TUNICollection, public virtual IUNICarichiTermiciItems {
    KELVO_PERSISTENT(TUNICarichiTermiciItems, TUNICollection)
public:
    explicit TUNICarichiTermiciItems(IXMLPersistent *AOwner = nullptr)
        : TUNICollection(AOwner, &ClassOf<TUNICaricoTermicoItem>())
    {
    }
    using IUNICarichiTermiciItems::Add;
    std::shared_ptr<IUNICaricoTermicoItem> Add(const IUNICombustibilePtr &Combustibile) override;
};

class TUNICentraliTermicheItems : public TUNICollection, public virtual IUNICentraliTermicheItems {
    KELVO_PERSISTENT(TUNICentraliTermicheItems, TUNICollection)
public:
    explicit TUNICentraliTermicheItems(IXMLPersistent *AOwner = nullptr)
        : TUNICollection(AOwner, &ClassOf<TUNICentraleTermicaItem>())
    {
    }
    using IUNICentraliTermicheItems::Add;
    std::shared_ptr<IUNICentraleTermicaItem> Add(const IUNICentraleTermicaPtr &Centrale,
                                                 TUNIServizi Servizi) override;
};

// ---------------------------------------------------------------------------
// Audit operating data of a zone

class IUNIZonaDiagnosi : public virtual IInterface {
public:
    virtual TUNIFunzionamento GetFunzionamento() const = 0;
    virtual void SetFunzionamento(TUNIFunzionamento Value) = 0;
    virtual double GetTempSetPointInvernale() const = 0;
    virtual void SetTempSetPointInvernale(double Value) = 0;
    virtual double GetTempSetPointEstiva() const = 0;
    virtual void SetTempSetPointEstiva(double Value) = 0;
    virtual double GetTempMediaInvernale() const = 0;
    virtual void SetTempMediaInvernale(double Value) = 0;
    virtual double GetTempMediaEstiva() const = 0;
    virtual void SetTempMediaEstiva(double Value) = 0;
    virtual IUNIHourCollectionPtr GetTempInvernale24Ore() const = 0;
    virtual IUNIHourCollectionPtr GetTempEstiva24Ore() const = 0;
    virtual double GetFrazioneOreInvernale() const = 0;
    virtual void SetFrazioneOreInvernale(double Value) = 0;
    virtual double GetFrazioneOreEstivo() const = 0;
    virtual void SetFrazioneOreEstivo(double Value) = 0;
    virtual TUNIOccupantiMetodo GetMetodo() const = 0;
    virtual void SetMetodo(TUNIOccupantiMetodo Value) = 0;
    virtual int32_t GetNumeroOccupanti() const = 0;
    virtual void SetNumeroOccupanti(int32_t Value) = 0;
    virtual double GetCoefficienteOccupanti() const = 0;
    virtual void SetCoefficienteOccupanti(double Value) = 0;
    virtual double GetContributoOccupanti() const = 0;
    virtual void SetContributoOccupanti(double Value) = 0;
    virtual double GetFattoreRiduzione() const = 0;
    virtual void SetFattoreRiduzione(double Value) = 0;
    virtual int32_t GetOreOccupanti() const = 0;
    virtual void SetOreOccupanti(int32_t Value) = 0;
    virtual int32_t GetOreApparecchiature() const = 0;
    virtual void SetOreApparecchiature(int32_t Value) = 0;
    virtual TUNIClasseDensita GetClasseDensita() const = 0;
    virtual void SetClasseDensita(TUNIClasseDensita Value) = 0;
    virtual IUNIDoubleMatrixRiduzionePtr GetRiduzioneChiusure() const = 0;
    virtual IUNIDoubleCollectionPtr GetRiduzioneSchermature() const = 0;
    virtual bool GetImpiantoIlluminazione() const = 0;
    virtual void SetImpiantoIlluminazione(bool Value) = 0;
    virtual IUNIDoubleCollectionPtr GetOreAccensione() const = 0;
    virtual bool GetImpiantoControllo() const = 0;
    virtual void SetImpiantoControllo(bool Value) = 0;
    virtual TUNIBACSClasse GetClasseBACS() const = 0;
    virtual void SetClasseBACS(TUNIBACSClasse Value) = 0;
    virtual bool GetCalcoloACS() const = 0;
    virtual void SetCalcoloACS(bool Value) = 0;
    virtual double GetVolumeAcqua() const = 0;
    virtual void SetVolumeAcqua(double Value) = 0;
    virtual IUNIDoubleCollectionPtr GetTemperaturaImmissioneAcqua() const = 0;
    virtual IUNIDoubleCollectionPtr GetTemperaturaErogazioneAcqua() const = 0;
    virtual bool GetPeriodoInoccupazione() const = 0;
    virtual void SetPeriodoInoccupazione(bool Value) = 0;
    virtual IUNIIntegerCollectionPtr GetDatiInoccupazione() const = 0;
    virtual IUNIDoubleCollectionPtr GetPotenzaMediaIlluminazione() const = 0;
    virtual IUNIDoubleCollectionPtr GetEnergiaIlluminazione() const = 0;
    virtual bool GetPeriodoInoccupazioneImpianto() const = 0;
    virtual void SetPeriodoInoccupazioneImpianto(bool Value) = 0;
    virtual IUNIIntegerCollectionPtr GetDatiInoccupazioneImpianto() const = 0;
};

using IUNIZonaDiagnosiPtr = std::shared_ptr<IUNIZonaDiagnosi>;

class TUNIZonaDiagnosi : public TXMLPersistent, public virtual IUNIZonaDiagnosi {
    KELVO_PERSISTENT(TUNIZonaDiagnosi, TXMLPersistent)
public:
    explicit TUNIZonaDiagnosi(IXMLPersistent *AOwner = nullptr);

    TUNIFunzionamento GetFunzionamento() const override { return FFunzionamento; }
    void SetFunzionamento(TUNIFunzionamento Value) override { FFunzionamento = Value; }
    double GetTempSetPointInvernale() const override { return FTempSetPointInvernale; }
    void SetTempSetPointInvernale(double Value) override { FTempSetPointInvernale = Value; }
    double GetTempSetPointEstiva() const override { return FTempSetPointEstiva; }
    void SetTempSetPointEstiva(double Value) override { FTempSetPointEstiva = Value; }
    double GetTempMediaInvernale() const override { return FTempMediaInvernale; }
    void SetTempMediaInvernale(double Value) override { FTempMediaInvernale = Value; }
    double GetTempMediaEstiva() const override { return FTempMediaEstiva; }
    void SetTempMediaEstiva(double Value) override { FTempMediaEstiva = Value; }
    IUNIHourCollectionPtr GetTempInvernale24Ore() const override { return FTempInvernale24Ore; }
    IUNIHourCollectionPtr GetTempEstiva24Ore() const override { return FTempEstiva24Ore; }
    double GetFrazioneOreInvernale() const override { return FFrazioneOreInvernale; }
    void SetFrazioneOreInvernale(double Value) override { FFrazioneOreInvernale = Value; }
    double GetFrazioneOreEstivo() const override { return FFrazioneOreEstivo; }
    void SetFrazioneOreEstivo(double Value) override { FFrazioneOreEstivo = Value; }
    TUNIOccupantiMetodo GetMetodo() const override { return FMetodo; }
    void SetMetodo(TUNIOccupantiMetodo Value) override { FMetodo = Value; }
    int32_t GetNumeroOccupanti() const override { return FNumeroOccupanti; }
    void SetNumeroOccupanti(int32_t Value) override { FNumeroOccupanti = Value; }
    double GetCoefficienteOccupanti() const override { return FCoefficienteOccupanti; }
    void SetCoefficienteOccupanti(double Value) override { FCoefficienteOccupanti = Value; }
    double GetContributoOccupanti() const override { return FContributoOccupanti; }
    void SetContributoOccupanti(double Value) override { FContributoOccupanti = Value; }
    double GetFattoreRiduzione() const override { return FFattoreRiduzione; }
    void SetFattoreRiduzione(double Value) override { FFattoreRiduzione = Value; }
    int32_t GetOreOccupanti() const override { return FOreOccupanti; }
    void SetOreOccupanti(int32_t Value) override { FOreOccupanti = Value; }
    int32_t GetOreApparecchiature() const override { return FOreApparecchiature; }
    void SetOreApparecchiature(int32_t Value) override { FOreApparecchiature = Value; }
    TUNIClasseDensita GetClasseDensita() const override { return FClasseDensita; }
    void SetClasseDensita(TUNIClasseDensita Value) override { FClasseDensita = Value; }
    IUNIDoubleMatrixRiduzionePtr GetRiduzioneChiusure() const override { return FRiduzioneChiusure; }
    IUNIDoubleCollectionPtr GetRiduzioneSchermature() const override { return FRiduzioneSchermature; }
    bool GetImpiantoIlluminazione() const override { return FImpiantoIlluminazione; }
    void SetImpiantoIlluminazione(bool Value) override { FImpiantoIlluminazione = Value; }
    IUNIDoubleCollectionPtr GetOreAccensione() const override { return FOreAccensione; }
    bool GetImpiantoControllo() const override { return FImpiantoControllo; }
    void SetImpiantoControllo(bool Value) override { FImpiantoControllo = Value; }
    TUNIBACSClasse GetClasseBACS() const override { return FClasseBACS; }
    void SetClasseBACS(TUNIBACSClasse Value) override { FClasseBACS = Value; }
    bool GetCalcoloACS() const override { return FCalcoloACS; }
    void SetCalcoloACS(bool Value) override { FCalcoloACS = Value; }
    double GetVolumeAcqua() const override { return FVolumeAcqua; }
    void SetVolumeAcqua(double Value) override { FVolumeAcqua = Value; }
    IUNIDoubleCollectionPtr GetTemperaturaImmissioneAcqua() const override { return FTemperaturaImmissioneAcqua; }
    IUNIDoubleCollectionPtr GetTemperaturaErogazioneAcqua() const override { return FTemperaturaErogazioneAcqua; }
    bool GetPeriodoInoccupazione() const override { return FPeriodoInoccupazione; }
    void SetPeriodoInoccupazione(bool Value) override { FPeriodoInoccupazione = Value; }
    IUNIIntegerCollectionPtr GetDatiInoccupazione() const override { return FDatiInoccupazione; }
    IUNIDoubleCollectionPtr GetPotenzaMediaIlluminazione() const override { return FPotenzaMediaIlluminazione; }
    IUNIDoubleCollectionPtr GetEnergiaIlluminazione() const override { return FEnergiaIlluminazione; }
    bool GetPeriodoInoccupazioneImpianto() const override { return FPeriodoInoccupazioneImpianto; }
    void SetPeriodoInoccupazioneImpianto(bool Value) override { FPeriodoInoccupazioneImpianto = Value; }
    IUNIIntegerCollectionPtr GetDatiInoccupazioneImpianto() const override { return FDatiInoccupazioneImpianto; }

private:
    TUNIFunzionamento FFunzionamento = TUNIFunzionamento::ueSenzaAttenuazione;
    double FTempSetPointInvernale = 0, FTempSetPointEstiva = 0, FTempMediaInvernale = 0, FTempMediaEstiva = 0;
    std::shared_ptr<TUNIHourCollection> FTempInvernale24Ore, FTempEstiva24Ore;
    double FFrazioneOreInvernale = 0, FFrazioneOreEstivo = 0;
    TUNIOccupantiMetodo FMetodo = TUNIOccupantiMetodo::ueSemplificato;
    int32_t FNumeroOccupanti = 0;
    double FCoefficienteOccupanti = 0, FContributoOccupanti = 0, FFattoreRiduzione = 0;
    int32_t FOreOccupanti = 0, FOreApparecchiature = 0;
    TUNIClasseDensita FClasseDensita = TUNIClasseDensita::ue1;
    std::shared_ptr<TUNIDoubleMatrixRiduzione> FRiduzioneChiusure;
    std::shared_ptr<TUNIDoubleCollection> FRiduzioneSchermature;
    bool FImpiantoIlluminazione = false;
    std::shared_ptr<TUNIDoubleCollection> FOreAccensione;
    bool FImpiantoControllo = false;
    TUNIBACSClasse FClasseBACS = TUNIBACSClasse::ueClasseA;
    bool FCalcoloACS = false;
    double FVolumeAcqua = 0;
    std::shared_ptr<TUNIDoubleCollection> FTemperaturaImmissioneAcqua, FTemperaturaErogazioneAcqua;
    bool FPeriodoInoccupazione = false;
    std::shared_ptr<TUNIIntegerCollection> FDatiInoccupazione;
    std::shared_ptr<TUNIDoubleCollection> FPotenzaMediaIlluminazione, FEnergiaIlluminazione;
    bool FPeriodoInoccupazioneImpianto = false;
    std::shared_ptr<TUNIIntegerCollection> FDatiInoccupazioneImpianto;
};

// ---------------------------------------------------------------------------
// Period data and seasons of one balance of a zone

class IUNIDatiPeriodo : public virtual IInterface {
public:
    virtual IUNIDoubleCollectionPtr GettauH() const = 0;
    virtual IUNIDoubleCollectionPtr GettauC() const = 0;
    virtual IUNIDoubleCollectionPtr GetaH() const = 0;
    virtual IUNIDoubleCollectionPtr GetaC() const = 0;
    virtual IUNIDoubleCollectionPtr GetgammaHlim() const = 0;
    virtual IUNIDoubleCollectionPtr GetgammaClim() const = 0;
    virtual IUNIDoubleCollectionPtr GetgammaH0() const = 0;
    virtual IUNIDoubleCollectionPtr GetgammaH1() const = 0;
    virtual IUNIDoubleCollectionPtr GetgammaH2() const = 0;
    virtual IUNIDoubleCollectionPtr GetgammaC0() const = 0;
    virtual IUNIDoubleCollectionPtr GetgammaC1() const = 0;
    virtual IUNIDoubleCollectionPtr GetgammaC2() const = 0;
    virtual IUNIDoubleCollectionPtr GetfH() const = 0;
    virtual IUNIDoubleCollectionPtr GetfC() const = 0;
    // The owning zone, nullptr when none.
    virtual IUNIZonaTermicaPtr GetZonaTermica() const = 0;
    // The time constants, utilisation parameters and season fractions of
    // the owning zone from its ventilation coefficients (W/K) and heat
    // transfers (kWh) for heating and cooling; fills the two periods.
    virtual void CalcolaStagioni(const IUNIDoubleCollectionPtr &HveH, const IUNIDoubleCollectionPtr &HveC,
                                 const IUNIDoubleCollectionPtr &QveH, const IUNIDoubleCollectionPtr &QveC,
                                 const IUNIPeriodoPtr &PeriodoH, const IUNIPeriodoPtr &PeriodoC) = 0;
};

using IUNIDatiPeriodoPtr = std::shared_ptr<IUNIDatiPeriodo>;

#define KELVO_DATI_PERIODO_SERIE(X)                                                                            \
    X(tauH) X(tauC) X(aH) X(aC) X(gammaHlim) X(gammaClim) X(gammaH0) X(gammaH1) X(gammaH2) X(gammaC0) X(gammaC1) \
        X(gammaC2) X(fH) X(fC)

class TUNIDatiPeriodo : public TXMLPersistent, public virtual IUNIDatiPeriodo {
    KELVO_PERSISTENT(TUNIDatiPeriodo, TXMLPersistent)
public:
    explicit TUNIDatiPeriodo(IXMLPersistent *AOwner = nullptr);
#define KELVO_DATI_PERIODO_GETTER(N) \
    IUNIDoubleCollectionPtr Get##N() const override { return F##N; }
    KELVO_DATI_PERIODO_SERIE(KELVO_DATI_PERIODO_GETTER)
#undef KELVO_DATI_PERIODO_GETTER
    IUNIZonaTermicaPtr GetZonaTermica() const override;
    void CalcolaStagioni(const IUNIDoubleCollectionPtr &HveH, const IUNIDoubleCollectionPtr &HveC,
                         const IUNIDoubleCollectionPtr &QveH, const IUNIDoubleCollectionPtr &QveC,
                         const IUNIPeriodoPtr &PeriodoH, const IUNIPeriodoPtr &PeriodoC) override;

private:
#define KELVO_DATI_PERIODO_CAMPO(N) std::shared_ptr<TUNIDoubleCollection> F##N;
    KELVO_DATI_PERIODO_SERIE(KELVO_DATI_PERIODO_CAMPO)
#undef KELVO_DATI_PERIODO_CAMPO
};

// Adds to the period each month's days of a season: whole months, the end
// or the start of the season in a month next to a whole one, the days
// centred in a month between two months not whole, and the first and last
// days of a month between two whole ones.
void CollocaGiorniStagione(const TUNIMonthIntValues &Giorni, IUNIPeriodo &Periodo);

// ---------------------------------------------------------------------------
// The thermal zone

// --- systems and system steps (engine/envelope/ZoneTermicheSistemi.h)
class IUNISistemiRiscaldamento;
class IUNISistemiAcquaCalda;
class IUNISistemiRaffrescamento;
class TUNISistemiRiscaldamento;
class TUNISistemiAcquaCalda;
class TUNISistemiRaffrescamento;
using IUNISistemiRiscaldamentoPtr = std::shared_ptr<IUNISistemiRiscaldamento>;
using IUNISistemiAcquaCaldaPtr = std::shared_ptr<IUNISistemiAcquaCalda>;
using IUNISistemiRaffrescamentoPtr = std::shared_ptr<IUNISistemiRaffrescamento>;

// Monthly series of a zone written while the zone is calculated.
#define KELVO_ZONA_SERIE_CALCOLATA(X)                                                                     \
    X(HdMensile) X(HgMensile) X(HuH) X(HuC) X(HaH) X(HaC) X(HtrH) X(HtrC) X(bveH) X(bveC) X(Qtrh) X(Qveh) \
    X(QHtr) X(QHve) X(QHint) X(QHsolop) X(QHsolw) X(gammaH) X(etaHgn) X(Qtrc) X(Qvec) X(QCtr) X(QCve)     \
    X(QCint) X(QCsolop) X(QCsolw) X(gammaC) X(etaCls) X(Qint) X(QsolopH) X(QsolwH) X(QsolopC) X(QsolwC)  \
    X(QveHeff) X(QveCeff) X(QHtreff) X(QHveeff) X(QHinteff) X(QHsolopeff) X(QHsolweff) X(gammaHeff)      \
    X(etaHgneff) X(QHeff) X(QCtreff) X(QCveeff) X(QCinteff) X(QCsolopeff) X(QCsolweff) X(gammaCeff)      \
    X(etaClseff) X(QCeff) X(QHwvve) X(QCwvve) X(QHwvint) X(QCwvint) X(QHhumnd) X(QChumnd) X(Qsdw)        \
    X(Qsdop) X(Qsi) X(QHsdw) X(QHsdop) X(QHsi) X(QCsdw) X(QCsdop) X(QCsi) X(QHsdweff) X(QHsdopeff)       \
    X(QHsieff) X(QCsdweff) X(QCsdopeff) X(QCsieff) X(Qdlrhw) X(Qslrhw) X(etagnh) X(etagnw) X(etagnc)
// The other monthly series: unheated-zone inputs, always-written results,
// sunspace factors and the mean mechanical flows.
#define KELVO_ZONA_SERIE_ALTRE(X) X(Ti) X(qvemnH) X(qvemnC)
// The series the zone interface itself reads.
#define KELVO_ZONA_SERIE_INTERFACCIA(X) X(HueMensile) X(HiuMensile) X(btrMensile) X(Fshe) X(ge)

class TUNIZonaTermica : public TUNIResults, public virtual IUNIZonaTermica {
    KELVO_PERSISTENT(TUNIZonaTermica, TUNIResults)
public:
    static std::string ItemName() { return "ZonaTermica"; }
    explicit TUNIZonaTermica(IXMLPersistent *ACollection = nullptr);

    // State flags and general inputs.
    int32_t GetIDSubalterno() const { return FIDSubalterno; }
    void SetIDSubalterno(int32_t Value) { FIDSubalterno = Value; }
    bool GetCalcolata() const override { return FCalcolata; }
    // A calculated zone is heated.
    void SetCalcolata(bool Value) override;
    bool GetRiscaldata() const override { return FRiscaldata; }
    // An unheated zone is not calculated.
    void SetRiscaldata(bool Value) override;
    bool GetProduzioneACS() const { return FProduzioneACS; }
    void SetProduzioneACS(bool Value) { FProduzioneACS = Value; }
    bool GetEscludiVentilazione() const { return FEscludiVentilazione; }
    void SetEscludiVentilazione(bool Value) { FEscludiVentilazione = Value; }
    TUNIEmissioneAltezzaLocale GetAltezzaLocali() const { return FAltezzaLocali; }
    void SetAltezzaLocali(TUNIEmissioneAltezzaLocale Value) { FAltezzaLocali = Value; }
    IUNILocaliPtr GetLocali() const override { return FLocali; }

    // Geometry.
    double GetVolumeNetto() const { return FVolumeNetto; }
    double GetCap() const { return FCap; }

    // Temperatures, set points and periods.
    double GetTiH() const override { return FTiH; }
    void SetTiH(double Value) { FTiH = Value; }
    double GetTiC() const override { return FTiC; }
    void SetTiC(double Value) { FTiC = Value; }
    IUNIPeriodoPtr GetPeriodoRiscaldamento() const { return FPeriodoRiscaldamento; }
    IUNIPeriodoPtr GetPeriodoRaffrescamento() const { return FPeriodoRaffrescamento; }
    IUNIPeriodoPtr GetPeriodoRiscaldamentoeff() const { return FPeriodoRiscaldamentoeff; }
    IUNIPeriodoPtr GetPeriodoRaffrescamentoeff() const { return FPeriodoRaffrescamentoeff; }
    IUNIDatiPeriodoPtr GetDatiPeriodo() const { return FDatiPeriodo; }
    IUNIDatiPeriodoPtr GetDatiPeriodoEff() const { return FDatiPeriodoEff; }

    // Heat-transfer coefficients.
    double Getbtrdes() const { return Fbtrdes; }
    void Setbtrdes(double Value) { Fbtrdes = Value; }
    bool GetCalcolobtrAnalitico() const { return FCalcolobtrAnalitico; }
    void SetCalcolobtrAnalitico(bool Value) { FCalcolobtrAnalitico = Value; }
    bool IsSerraSolare() const override { return FIsSerraSolare; }
    void SetIsSerraSolare(bool Value) { FIsSerraSolare = Value; }
    double GetHve() const { return FHve; }
    // Ventilation coefficients of the effective balance. The engine XML keeps
    // the heating-side series under "HveC" and the cooling-side one under
    // "HveH"; the names here say what they hold.
    IUNIDoubleCollectionPtr GetHveRiscaldamento() const { return FHveRiscaldamento; }
    IUNIDoubleCollectionPtr GetHveRaffrescamento() const { return FHveRaffrescamento; }

    // Ventilation inputs and results.
    TUNITipoVentilazione GetTipoVentilazione() const { return FTipoVentilazione; }
    void SetTipoVentilazione(TUNITipoVentilazione Value) { FTipoVentilazione = Value; }
    TUNITipoFlusso GetTipoFlusso() const { return FTipoFlusso; }
    void SetTipoFlusso(TUNITipoFlusso Value) { FTipoFlusso = Value; }
    double GetRicambi() const override { return FRicambi; }
    // Air changes given: qve0 follows from them.
    void SetRicambi(double Value) override;
    bool GetCalcoloqve0() const override { return FCalcoloqve0; }
    void SetCalcoloqve0(bool Value) { FCalcoloqve0 = Value; }
    double Getqve0() const override { return Fqve0; }
    // A flow given: it no longer follows from the air changes.
    void Setqve0(double Value) override;
    double Getfvet() const { return Ffvet; }
    void Setfvet(double Value) { Ffvet = Value; }
    double Getqvemn() const { return Fqvemn; }
    double Getn50() const { return Fn50; }
    void Setn50(double Value) { Fn50 = Value; }
    double Gete() const { return Fe; }
    void Sete(double Value) { Fe = Value; }
    double Getf() const { return Ff; }
    void Setf(double Value) { Ff = Value; }
    double GetBeta() const { return FBeta; }
    void SetBeta(double Value) { FBeta = Value; }
    double GetFCve() const { return FFCve; }
    void SetFCve(double Value) { FFCve = Value; }
    double Getnavg() const { return Fnavg; }
    void Setnavg(double Value) { Fnavg = Value; }
    bool GetFreeCooling() const { return FFreeCooling; }
    void SetFreeCooling(bool Value) { FFreeCooling = Value; }
    double Getqvenight() const { return Fqvenight; }
    void Setqvenight(double Value) { Fqvenight = Value; }
    bool GetTrattamentoAria() const { return FTrattamentoAria; }
    void SetTrattamentoAria(bool Value) { FTrattamentoAria = Value; }
    double GetTsupH() const { return FTsupH; }
    void SetTsupH(double Value) { FTsupH = Value; }
    double GetTsupC() const { return FTsupC; }
    void SetTsupC(double Value) { FTsupC = Value; }
    bool GetRecuperatore() const { return FRecuperatore; }
    void SetRecuperatore(bool Value) { FRecuperatore = Value; }
    double GetetaV() const { return FetaV; }
    void SetetaV(double Value) { FetaV = Value; }
    double Getqvesup() const { return Fqvesup; }
    double Getqveext() const { return Fqveext; }
    double Getqvedes() const { return Fqvedes; }
    double Getqvex1() const { return Fqvex1; }
    double Getqvef() const { return Fqvef; }
    double Getqvex() const { return Fqvex; }
    double Getqve0avg() const { return Fqve0avg; }
    // The outdoor air, m3/h, that passes the heating coil (winter) or the
    // cooling coil (summer) of a plant's air-handling unit in each month: the
    // unit takes its load, the zone sees it at its supply temperature.
    // Infiltration never passes a coil. 0 without such a unit.
    IUNIDoubleCollectionPtr GetqveUTAH() const { return FqveUTAH; }
    IUNIDoubleCollectionPtr GetqveUTAC() const { return FqveUTAC; }

    // Balance scalars.
    double GetaHred() const { return FaHred; }
    double GetaCred() const { return FaCred; }
    double GetaHredeff() const { return FaHredeff; }
    double GetaCredeff() const { return FaCredeff; }
    double GetPhiint() const { return FPhiint; }
    double GetGwvSpec() const { return FGwvSpec; }
    void SetGwvSpec(double Value) { FGwvSpec = Value; }
    double GetGwv() const { return FGwv; }
    double GetFFe() const override { return FFFe; }
    void SetFFe(double Value) { FFFe = Value; }
    double GetVw() const { return FVw; }
    void SetVw(double Value) { FVw = Value; }

    // Plant links and allocation.
    IUNICentraliTermicheItemsPtr GetCentraliTermiche() const { return FCentraliTermiche; }
    IUNICentraleElettricaItemPtr GetCentraleElettrica() const { return FCentraleElettrica; }
    double GetFattoreRipartizioneH() const { return FFattoreRipartizioneH; }
    void SetFattoreRipartizioneH(double Value) { FFattoreRipartizioneH = Value; }
    double GetFattoreRipartizioneW() const { return FFattoreRipartizioneW; }
    void SetFattoreRipartizioneW(double Value) { FFattoreRipartizioneW = Value; }
    double GetFattoreRipartizioneC() const { return FFattoreRipartizioneC; }
    void SetFattoreRipartizioneC(double Value) { FFattoreRipartizioneC = Value; }
    double Getfrh() const override { return Ffrh; }
    void Setfrh(double Value) { Ffrh = Value; }
    int32_t GetLimiteACSParam() const { return FLimiteACSParam; }
    void SetLimiteACSParam(int32_t Value) { FLimiteACSParam = Value; }
    int32_t GetLimiteACSNum() const { return FLimiteACSNum; }
    void SetLimiteACSNum(int32_t Value) { FLimiteACSNum = Value; }
    int32_t GetLimiteACSNum2() const { return FLimiteACSNum2; }
    void SetLimiteACSNum2(int32_t Value) { FLimiteACSNum2 = Value; }
    int32_t GetLimiteACSGiorni() const { return FLimiteACSGiorni; }
    void SetLimiteACSGiorni(int32_t Value) { FLimiteACSGiorni = Value; }

    // Audit data and items.
    IUNIZonaDiagnosiPtr GetDiagnosi() const { return FDiagnosi; }
    IUNIApparecchiatureItemsPtr GetApparecchiature() const { return FApparecchiature; }
    IUNICarichiTermiciItemsPtr GetCarichiTermici() const { return FCarichiTermici; }
    IUNIIlluminazioneItemsPtr GetIlluminazione() const { return FIlluminazione; }
    IUNIDoubleMatrixRiduzionePtr GetRiduzioneChiusure() const override { return FDiagnosi->GetRiduzioneChiusure(); }
    IUNIDoubleCollectionPtr GetRiduzioneSchermature() const override { return FDiagnosi->GetRiduzioneSchermature(); }

#define KELVO_ZONA_GETTER(N) \
    IUNIDoubleCollectionPtr Get##N() const { return F##N; }
    KELVO_ZONA_SERIE_CALCOLATA(KELVO_ZONA_GETTER)
    KELVO_ZONA_SERIE_ALTRE(KELVO_ZONA_GETTER)
#undef KELVO_ZONA_GETTER
    IUNIDoubleCollectionPtr GetHueMensile() const override { return FHueMensile; }
    IUNIDoubleCollectionPtr GetHiuMensile() const override { return FHiuMensile; }
    IUNIDoubleCollectionPtr GetFshe() const override { return FFshe; }
    IUNIDoubleCollectionPtr Getge() const override { return Fge; }
    IUNIDoubleCollectionPtr GetbtrMensile() const override { return FbtrMensile; }

    // January's value of the monthly coefficients, for callers that want one value.
    double GetHue() const override { return FHueMensile->GetValue(1); }
    double GetHiu() const override { return FHiuMensile->GetValue(1); }
    double GetHd() const override { return FHdMensile->GetValue(1); }
    double GetHg() const override { return FHgMensile->GetValue(1); }
    double GetBtr() const override { return FbtrMensile->GetValue(1); }

    // The owning dwelling unit and the engine, nullptr when the owner chain has none.
    IUNISubalternoPtr GetSubalterno() const;
    IUNIEnginePtr GetEngine() const;

    // Ventilation: qve0 (from the air changes when so chosen), qvemn and the
    // reference coefficient Hve; then the effective flows and monthly
    // coefficients of a mechanical or hybrid system.
    void CalcolaHve() override;
    void CalcolaVentilazione();
    // Some plant linked to the zone has an active air-handling unit.
    bool HasUTAAttiva() const;
    // Some plant that cools the zone has an air-handling unit with a cooling coil.
    bool HasUTARaffreddamentoAttiva() const;
    // The recovery share of the air-handling unit without a heating coil of
    // a plant serving the zone's heating; 0 when none.
    double EfficienzaRecuperoUTA() const;

    // Transmission: one room element's monthly coefficient, W/K (windows and
    // doors excluded from the calculation left out when EscludiElementi;
    // transmittances recomputed with the standard outer surface resistance
    // when CorreggiRse); the zone's coefficients Hd, Hg, Hu, Ha and Htr; the
    // share of an unheated zone's coefficient that faces this zone.
    IUNIDoubleCollectionPtr GetHStruttura(const IUNILocaleStrutturaPtr &Elemento, bool EscludiElementi,
                                          bool CorreggiRse) const override;
    void CalcolaHtr();
    IUNIDoubleCollectionPtr GetFrazioneHZona(const IUNIZonaTermicaPtr &Zona) const override;
    // The sunspace factors FFe, Fshe and ge from the sunspace's outer windows.
    void CalcolaSerraSolare();
    // The monthly internal temperature; for an unheated zone from its heated neighbours.
    void CalcolaTi();
    // Cap and Aw from the rooms' elements.
    void CalcolaCapacita();

    // Over a period (nullptr: the whole year of the engine's climate): the
    // sky radiation and the solar heat flows through windows and on opaque
    // elements, W; transmission (less the opaque gains) and ventilation
    // heat, kWh, at the internal temperature Ti; the solar gains with the
    // sunspace terms given, kWh; the sunspace gains of the rooms, kWh.
    IUNIDoubleCollectionPtr GetPhir(const IUNIPeriodoPtr &P) const override;
    IUNIDoubleCollectionPtr GetPhisolw(const IUNIPeriodoPtr &P) const override;
    IUNIDoubleCollectionPtr GetPhisolop(const IUNIPeriodoPtr &P) const override;
    IUNIDoubleCollectionPtr CalcolaQtr(const IUNIPeriodoPtr &P, const IUNIDoubleCollectionPtr &Htr,
                                       const IUNIDoubleCollectionPtr &Qsolop, double Ti) const;
    IUNIDoubleCollectionPtr CalcolaQve(const IUNIPeriodoPtr &P, const IUNIDoubleCollectionPtr &Hve, double Ti) const;
    IUNIDoubleCollectionPtr CalcolaQsolw(const IUNIPeriodoPtr &P, const IUNIDoubleCollectionPtr &Qsdw) const;
    IUNIDoubleCollectionPtr CalcolaQsolop(const IUNIPeriodoPtr &P, const IUNIDoubleCollectionPtr &Qsdop,
                                          const IUNIDoubleCollectionPtr &Qsi) const;
    IUNIDoubleCollectionPtr GetQsdop(const IUNIPeriodoPtr &P) const;
    IUNIDoubleCollectionPtr GetQsdw(const IUNIPeriodoPtr &P) const;
    IUNIDoubleCollectionPtr GetQsi(const IUNIPeriodoPtr &P) const;

    // Internal heat flow Phiint and water vapour Gwv; the internal gains
    // over a period, kWh; the hot-water need QWnd with the daily volume Vw;
    // the latent loads over the effective seasons.
    void CalcolaApportiInterni();
    IUNIDoubleCollectionPtr CalcolaQint(const IUNIPeriodoPtr &P) const;
    void CalcolaQWnd();
    void CalcolaUmidita();
    // The engine is calculating an audit.
    bool IsDiagnosi() const;

    // The calculation steps, in the order the driver runs them.
    void Prepara() override;
    void CalcolaCoefficienti() override;
    void CalcolaApportiSolari() override;
    void CalcolaBilancio() override;
    void CalcolaSistemaAcquaCalda() override;
    void CalcolaSistemaRiscaldamento() override;
    void CalcolaSistemaRaffrescamento() override;
    void CalcolaEnergiaElettrica() override;
    void CalcolaEnergiaElettricaProdotta() override;
    void CalcolaEnergiaPrimaria() override;
    void CalcolaDiagnosi() override;

    // --- systems and system steps
    // The zone's heating, hot-water and cooling systems (include
    // engine/envelope/ZoneTermicheSistemi.h to use them).
    IUNISistemiRiscaldamentoPtr GetSistemiRiscaldamento() const;
    IUNISistemiAcquaCaldaPtr GetSistemiAcquaCalda() const;
    IUNISistemiRaffrescamentoPtr GetSistemiRaffrescamento() const;
    // Qh1: the effective heating need less the recovered hot-water losses,
    // over the effective heating days (the distribution losses pro-rated).
    void CalcolaQh1();
    // The mean specific power of an energy E (kWh) over the effective
    // heating period, W/m3 of gross volume.
    double GetPotenzaMediaSpecifica(double E) const;
    // Links to the engine's virtual plants for the services no plant of the
    // zone provides; the last part of the balance.
    void CollegaCentraliVirtuali();

    // --- electricity and primary energy
    // The zone's shares of the electricity its plants' cogenerators export,
    // with its primary-energy credits; part of CalcolaEnergiaPrimaria.
    void CalcolaCogenerazione();
    // Error code: a month in which a generation service gave out heat with
    // no energy taken in (its efficiency is given as 0).
    static constexpr int32_t kErroreRendimentoGenerazione = -15;

    // Stored-property conditions.
    bool IsCalcolata() const { return FCalcolata; }
    bool IsNonCalcolata() const { return !FCalcolata; }
    bool IsNonRiscaldata() const { return !FRiscaldata; }
    bool IsRiscaldata() const { return FRiscaldata; }
    bool IsNonClimatizzata() const { return !FCalcolata && !FRiscaldata; }
    bool Isqve0Salvato() const { return FCalcolata || !FRiscaldata; }
    bool IsRicambiSalvati() const { return !FRiscaldata || (FCalcolata && FCalcoloqve0); }
    bool IsMeccanica() const { return FTipoVentilazione != TUNITipoVentilazione::ueVentilazioneNaturale; }
    bool IsIbrida() const { return FTipoVentilazione == TUNITipoVentilazione::ueVentilazioneIbrida; }
    bool IsFreeCoolingSalvato() const { return IsMeccanica() && FFreeCooling; }
    bool IsTrattamentoSalvato() const { return IsMeccanica() && FTrattamentoAria; }
    bool IsRecuperatoreSalvato() const { return IsMeccanica() && FRecuperatore; }
    bool IsSerraSalvata() const { return FIsSerraSolare; }

protected:
    // One season's sunspace gains, solar gains, transmission, ventilation and internal gains.
    void Stagione(const IUNIPeriodoPtr &P, const Series &Htr, const IUNIDoubleCollectionPtr &Hve, double Ti,
                  const Series &Qsdw, const Series &Qsdop, const Series &Qsi, const Series &Qsolop, const Series &Qtr,
                  const Series &Qve, const Series &Qint, const Series &Qsolw);
    // The needs of the reference or the effective balance.
    void Fabbisogni(bool Effettivo);
    IUNIPeriodoPtr Periodo(const IUNIPeriodoPtr &P) const;
    // The unheated zones with analytic btr beyond the inner elements, in order of discovery.
    std::vector<IUNIZonaTermicaPtr> ViciniAnalitici() const;

    int32_t FIDSubalterno = 0;
    bool FCalcolata = false, FRiscaldata = true, FProduzioneACS = true, FEscludiVentilazione = false;
    TUNIEmissioneAltezzaLocale FAltezzaLocali = TUNIEmissioneAltezzaLocale::ueEmissioneAltezza4m;
    std::shared_ptr<TUNILocali> FLocali;
    double FVolumeNetto = 0, FCap = 0;
    double FTiH = 0, FTiC = 0;
    std::shared_ptr<TUNIPeriodo> FPeriodoRiscaldamento, FPeriodoRaffrescamento, FPeriodoRiscaldamentoeff,
        FPeriodoRaffrescamentoeff;
    std::shared_ptr<TUNIDatiPeriodo> FDatiPeriodo, FDatiPeriodoEff;
    double Fbtrdes = 0;
    bool FCalcolobtrAnalitico = false, FIsSerraSolare = false;
    double FHve = 0;
    Series FHveRiscaldamento, FHveRaffrescamento;
    TUNITipoVentilazione FTipoVentilazione = TUNITipoVentilazione::ueVentilazioneNaturale;
    TUNITipoFlusso FTipoFlusso = TUNITipoFlusso::ueVentilazioneImmissione;
    double FRicambi = 0;
    bool FCalcoloqve0 = false;
    double Fqve0 = 0, Ffvet = 0, Fqvemn = 0, Fn50 = 0, Fe = 0, Ff = 0, FBeta = 0, FFCve = 0, Fnavg = 0;
    bool FFreeCooling = false;
    double Fqvenight = 0;
    bool FTrattamentoAria = false;
    double FTsupH = 0, FTsupC = 0;
    bool FRecuperatore = false;
    double FetaV = 0;
    double Fqvesup = 0, Fqveext = 0, Fqvedes = 0, Fqvex1 = 0, Fqvef = 0, Fqvex = 0, Fqve0avg = 0;
    Series FqveUTAH, FqveUTAC;
    double FaHred = 0, FaCred = 0, FaHredeff = 0, FaCredeff = 0;
    double FPhiint = 0, FGwvSpec = 0, FGwv = 0, FFFe = 0, FVw = 0;
    std::shared_ptr<TUNICentraliTermicheItems> FCentraliTermiche;
    std::shared_ptr<TUNICentraleElettricaItem> FCentraleElettrica;
    double FFattoreRipartizioneH = 0, FFattoreRipartizioneW = 0, FFattoreRipartizioneC = 0, Ffrh = 0;
    int32_t FLimiteACSParam = 0, FLimiteACSNum = 0, FLimiteACSNum2 = 0, FLimiteACSGiorni = 0;
    std::shared_ptr<TUNIZonaDiagnosi> FDiagnosi;
    std::shared_ptr<TUNIApparecchiatureItems> FApparecchiature;
    std::shared_ptr<TUNICarichiTermiciItems> FCarichiTermici;
    std::shared_ptr<TUNIIlluminazioneItems> FIlluminazione;
    // --- systems and system steps
    std::shared_ptr<TUNISistemiRiscaldamento> FSistemiRiscaldamento;
    std::shared_ptr<TUNISistemiAcquaCalda> FSistemiAcquaCalda;
    std::shared_ptr<TUNISistemiRaffrescamento> FSistemiRaffrescamento;
    // The building-automation factor of an audit on the series of a service.
    void ApplicaFattoreBACS(const Series &Qdin, TUNIServizio Servizio);
    // --- electricity and primary energy
    // The fans of the cooling systems' air networks, grown with a cooling
    // load above the generators' capacity.
    void CalcolaAusiliariAriaRaffrescamento();
#define KELVO_ZONA_CAMPO(N) Series F##N;
    KELVO_ZONA_SERIE_CALCOLATA(KELVO_ZONA_CAMPO)
    KELVO_ZONA_SERIE_ALTRE(KELVO_ZONA_CAMPO)
    KELVO_ZONA_SERIE_INTERFACCIA(KELVO_ZONA_CAMPO)
#undef KELVO_ZONA_CAMPO
};

// The utilisation factor of a month's gains (heating) or losses (cooling)
// for the ratio Gamma and the numerical parameter a.
double FattoreUtilizzazione(double Gamma, double a);
// The reduction of a month's need for intermittent operation of an audited
// plant: time constant tau, h, ratio Gamma, fraction f of the hours in normal
// operation; the effective balance bounds the factor with a tolerance.
double RiduzioneIntermittenza(double tau, double Gamma, double f, bool Effettivo);

// Makes TUNIZonaTermica the class of the units' zone collections.
void RegisterZonaTermica();
} // namespace kelvo::engine
