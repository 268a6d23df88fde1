#pragma once
// The heat-cost accounting engine: the settings of one accounted plant, the
// results of its thermoregulation sizing and of its forecast and final cost
// allocations, and the collections of the plant model. It is stored with the
// document as "contabilizzazione.xml".

#include "accounting/Generatori.h"

namespace kelvo::accounting {

enum class TContabilizzazioneInvernale : uint8_t {
    tciContatoreCentralizzato,
    tciContatoreEdificio,
    tciContatoreGeneratore,
};

// How the involuntary consumption of the final allocation is found.
enum class TTipoCalcoloConsuntivo : uint8_t {
    tccAnalitico,
    tccSemplificato,
};

#define KELVO_CONT_ENGINE_IMPOSTAZIONI(X)                                                        \
    X(bool, Termoregolazione) X(bool, Previsionale) X(bool, Ripartitori)                         \
    X(bool, LocaliUsoCollettivo) X(TContabilizzazioneInvernale, ContabilizzazioneInvernale)      \
    X(int32_t, SaltoNuovaInstallazione) X(int32_t, SaltoImpianto) X(double, PrevalenzaRadiatori) \
    X(double, PerditaCaricoTubazioni) X(double, MassimaPerditaCarico) X(double, PerditaKv)       \
    X(double, KvGeneratore) X(double, KvContatore) X(double, PotenzaInstallata)                  \
    X(double, PerditaNuovaRete) X(double, PerditaGeneratore) X(double, PerditaContatore)         \
    X(double, PerditaAggiuntiva) X(double, Portata) X(double, PrevalenzaProgetto)                \
    X(double, PrevalenzaPortataNulla) X(double, PortataMassimaPompa) X(double, KvOriginale)

// Scmprev is a Double: management costs are typed with their cents.
#define KELVO_CONT_ENGINE_PREVISIONALE(X)                                                        \
    X(double, Qtcliprev) X(double, Qtacsprev) X(double, Qtprev) X(double, Secliprev)             \
    X(double, Seacsprev) X(double, Scmprev) X(double, Scmcliprev) X(double, Scmacsprev)          \
    X(double, Scrprev) X(double, Scrcliprev) X(double, Scracsprev) X(double, kclicm)             \
    X(double, kacscm) X(double, Stcliprev) X(double, Stacsprev) X(double, Stprev)                \
    X(double, Ccliprev) X(double, Cacsprev) X(double, Qtuicliprev) X(double, Qtuiacsprev)        \
    X(double, Qtuccliprev) X(double, Qtucacsprev) X(double, Qinvcliprev) X(double, Qinvacsprev)  \
    X(double, Qhcli) X(double, Qhacs) X(double, Suicliprev) X(double, Suiacsprev)                \
    X(double, Succliprev) X(double, Sucacsprev) X(double, Spcliprev) X(double, Spacsprev)        \
    X(double, Stcliprevbis) X(double, Stacsprevbis) X(double, Stprevbis) X(double, Ptprev)

#define KELVO_CONT_ENGINE_CONSUNTIVO(X)                                                          \
    X(TTipoCalcoloConsuntivo, TipoCalcolo) X(double, Pcliinv) X(double, Qhidcliinv)              \
    X(double, fdcli) X(double, Tetaf) X(double, Tetac) X(double, Cp)

class ICONTEngine : public virtual IXMLPersistent {
public:
    using IXMLPersistent::LoadFromXML;
    using IXMLPersistent::SaveToXML;

    KELVO_CONT_ENGINE_IMPOSTAZIONI(KELVO_CONT_INTF)
    virtual ICONTRadiatoriPtr GetRadiatori() const = 0;
    virtual ICONTValvolePtr GetValvole() const = 0;
    virtual ICONTEdificiPtr GetEdifici() const = 0;
    KELVO_CONT_ENGINE_PREVISIONALE(KELVO_CONT_INTF)
    virtual ICONTVettoriPtr GetVettori() const = 0;
    virtual ICONTGeneratoriPtr GetGeneratori() const = 0;
    virtual ICONTLocaliPtr GetLocali() const = 0;
    virtual ICONTStagioniPtr GetStagioni() const = 0;
    KELVO_CONT_ENGINE_CONSUNTIVO(KELVO_CONT_INTF)

    // EUNIException "Il caricamento del motore di calcolo è fallito" when
    // the file cannot be read or is not well-formed XML.
    virtual void LoadFromFile(const std::string &FileName) = 0;
    virtual void LoadFromXML(const std::string &Text) = 0;
    // Through a temporary file that then replaces the destination.
    virtual void SaveToFile(const std::string &FileName) = 0;
    virtual std::string SaveToXML() = 0;
    // The dwelling unit with that ID in any building, the first found.
    virtual ICONTSubalternoPtr FindSubalterno(int32_t ID) const = 0;

    virtual bool CalcolaTermoregolazione() = 0;
    virtual bool CalcolaPrevisionale() = 0;
    virtual bool CalcolaConsuntivo() = 0;

    // Hydraulic helpers: flows in l/h or m³/h as the caller uses them,
    // pressures in m c.a.; a divisor within 1e-8 of 0 gives 0.
    virtual double CalcolaPortata(int32_t DeltaT, double P) const = 0;
    virtual double CalcolaKv(double Q, double Dp) const = 0;
    virtual double CalcolaPerditaCarico(double Q, double Kv) const = 0;
    virtual double CercaPortata(double Q, double Kv) const = 0;
    // The differential pressure in bar at a radiator at that percentage of the network from the pump.
    virtual double PressioneDisponibile(int32_t Percentuale) const = 0;
};

class TCONTEngine : public engine::TXMLPersistent, public virtual ICONTEngine {
    KELVO_PERSISTENT(TCONTEngine, engine::TXMLPersistent)
public:
    using engine::TXMLPersistent::SaveToXML;

    explicit TCONTEngine(IXMLPersistent *AOwner = nullptr);
    ~TCONTEngine() override;

    ICONTRadiatoriPtr GetRadiatori() const override;
    ICONTValvolePtr GetValvole() const override;
    ICONTEdificiPtr GetEdifici() const override;
    ICONTVettoriPtr GetVettori() const override;
    ICONTGeneratoriPtr GetGeneratori() const override;
    ICONTLocaliPtr GetLocali() const override;
    ICONTStagioniPtr GetStagioni() const override;

    void LoadFromFile(const std::string &FileName) override;
    void LoadFromXML(const std::string &Text) override;
    void LoadFromXML(const engine::IXMLNodePtr &Node) { IXMLPersistent::LoadFromXML(Node); }
    void SaveToFile(const std::string &FileName) override;
    std::string SaveToXML() override;
    ICONTSubalternoPtr FindSubalterno(int32_t ID) const override;

    bool CalcolaTermoregolazione() override;
    bool CalcolaPrevisionale() override;
    bool CalcolaConsuntivo() override;

    double CalcolaPortata(int32_t DeltaT, double P) const override;
    double CalcolaKv(double Q, double Dp) const override;
    double CalcolaPerditaCarico(double Q, double Kv) const override;
    double CercaPortata(double Q, double Kv) const override;
    double PressioneDisponibile(int32_t Percentuale) const override;

    // The longest search of CercaPortata, in steps of 1 %.
    static constexpr int kPassiCercaPortata = 10000;

private:
    // The pump head at flow Q (l/h), setting the generator's, meter's and
    // additional drops on the way.
    double CalcolaPrevalenza(double Q);
    double CalcolaPrevalenzaPortataNulla(double H, double Q) const;
    // The money of the forecast, and of a season's final allocation, to the
    // cent: each charge rounded once, the dwelling units' charges of each
    // column shared out by largest remainder so that they add up to the
    // plant's cost they divide, and the totals the sums of their parts.
    void ArrotondaPrevisionale();
    void ArrotondaConsuntivo(ICONTStagione &Stagione);

    std::shared_ptr<TCONTRadiatori> FRadiatori;
    std::shared_ptr<TCONTValvole> FValvole;
    std::shared_ptr<TCONTEdifici> FEdifici;
    std::shared_ptr<TCONTVettori> FVettori;
    std::shared_ptr<TCONTGeneratori> FGeneratori;
    std::shared_ptr<TCONTLocali> FLocali;
    std::shared_ptr<TCONTStagioni> FStagioni;
    KELVO_CONT_ENGINE_IMPOSTAZIONI(KELVO_CONT_IMPL)
    KELVO_CONT_ENGINE_PREVISIONALE(KELVO_CONT_IMPL)
    KELVO_CONT_ENGINE_CONSUNTIVO(KELVO_CONT_IMPL)
};

} // namespace kelvo::accounting
