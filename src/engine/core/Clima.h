#pragma once
// Climate of the engine: the calendar of a 365-day year, the monthly solar
// irradiation of a site and its value on a plane of any tilt and azimuth,
// the climate provider (outside temperature and irradiances) that the root
// engine derives from, the calculation periods (sets of days with the
// provider's climate averaged over them), and the built-in climate data of
// the provincial capitals with their look-up by province code.
//
// The climate data are read from the data file "DatiClimatici.xml" in the
// program's data folder (SetDataFolder, else the environment variable
// KELVO_DATA_DIR). The file shipped with the program holds two provinces
// only: the full table (UNI 10349) is licensed and an administrator replaces
// the file with it, in the same layout.

#include "engine/core/Collections.h"
#include "engine/core/Consts.h"
#include "engine/core/Series.h"

#include <array>
#include <functional>
#include <string>

namespace kelvo::engine {

// ---------------------------------------------------------------------------
// Calendar of a 365-day year (days numbered 0..364)

inline constexpr int kGiorniAnno = 365;
// Days of month 1..12 (index 0 unused).
inline constexpr int GiorniMese[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Entry k: the days of months 1..k; entry m-1 is the first day of month m.
inline constexpr int GiorniInizioMese[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
// Day of the year (1-based) that stands for month 1..12 in the solar geometry.
inline constexpr int GiornoRappresentativo[13] = {0, 17, 47, 75, 105, 135, 162, 198, 228, 258, 288, 318, 344};

// The 0-based day of the year of a calendar day. A day beyond the month's
// length lands in the following month (29 February is day 59, 1 March).
// Months outside 1..12, days outside 1..31 and days past the year's end
// raise EUNIException "Valore n non valido".
int GiornoAnno(int Mese, int Giorno);

// The value on calendar day Giorno of month Mese of a monthly series whose
// monthly value holds on day 15, interpolated towards the neighbouring month.
double InterpolaGiornaliero(int Mese, int Giorno, const TUNIMonthValues &V);

// ---------------------------------------------------------------------------
// Solar irradiation

class IUNIIrradiazioni;
class IUNIClimaProvider;
class IUNIPeriodo;
using IUNIIrradiazioniPtr = std::shared_ptr<IUNIIrradiazioni>;
using IUNIClimaProviderPtr = std::shared_ptr<IUNIClimaProvider>;
using IUNIPeriodoPtr = std::shared_ptr<IUNIPeriodo>;

// Monthly mean daily irradiation on a plane (units of Hb and Hd) for the
// latitude Phi (degrees), tilt (0 horizontal, 90 vertical) and azimuth
// (0 south, +-90 east or west, 180 north): isotropic sky with the monthly
// beam factor of Klein and Theilacker.
TUNIMonthValues IrradiazioneInclinata(double Phi, const TUNIMonthValues &Hb, const TUNIMonthValues &Hd,
                                      double Inclinazione, double Azimut, const TUNIMonthValues &Albedo);

class IUNIIrradiazioni : public virtual IInterface {
public:
    // Monthly mean daily beam and diffuse irradiation on the horizontal plane, MJ/m2 (owned series).
    virtual IUNIDoubleCollectionPtr GetHb() const = 0;
    virtual IUNIDoubleCollectionPtr GetHd() const = 0;
    // A new series: the irradiation on the plane from this object's Hb and Hd
    // and the latitude of the engine that owns it (EUNIException when there is none).
    virtual IUNIDoubleCollectionPtr CalcolaIrradiazione(const TUNIMonthValues &Albedo, double Inclinazione,
                                                        double Azimut) const = 0;
    // The same from the given horizontal values.
    virtual IUNIDoubleCollectionPtr CalcolaIrradiazioneInclinata(const TUNIMonthValues &Hb,
                                                                 const TUNIMonthValues &Hd, double Inclinazione,
                                                                 double Azimut,
                                                                 const TUNIMonthValues &Albedo) const = 0;
    virtual void SetIrradiazioni(const TUNIMonthValues &Hb, const TUNIMonthValues &Hd) = 0;
};

class IUNIClimaProvider : public virtual IUNIIrradiazioni {
public:
    // Monthly mean outside temperature, degrees Celsius.
    virtual IUNIDoubleCollectionPtr GetTe() const = 0;
    // Monthly mean irradiance, W/m2, on the horizontal plane and on vertical
    // planes facing S, SE or SW, E or W, NE or NW, N.
    virtual IUNIDoubleCollectionPtr GetIsolH() const = 0;
    virtual IUNIDoubleCollectionPtr GetIsolS() const = 0;
    virtual IUNIDoubleCollectionPtr GetIsolSEO() const = 0;
    virtual IUNIDoubleCollectionPtr GetIsolEO() const = 0;
    virtual IUNIDoubleCollectionPtr GetIsolNEO() const = 0;
    virtual IUNIDoubleCollectionPtr GetIsolN() const = 0;
    // The irradiance series of an orientation (the horizontal one for ueOrizzontale).
    virtual IUNIDoubleCollectionPtr GetIsolazione(TUNIEsposizione Esposizione) const = 0;
};

class IUNIPeriodo : public virtual IUNIClimaProvider {
public:
    // Removes every day.
    virtual void Clear() = 0;
    // Adds the days from (MeseDa, GiornoDa) to (MeseA, GiornoA), across the
    // year's end when the start lies after the end.
    virtual void AddPeriodo(int MeseDa, int GiornoDa, int MeseA, int GiornoA) = 0;
    // Union, intersection and difference with another period; nullptr stands for the whole year.
    virtual void Unisci(const IUNIPeriodoPtr &Altro) = 0;
    virtual void Interseca(const IUNIPeriodoPtr &Altro) = 0;
    virtual void Sottrai(const IUNIPeriodoPtr &Altro) = 0;
    virtual bool ContieneGiorno(int Mese, int Giorno) const = 0;
    // Giorno 0..364.
    virtual bool ContieneGiornoAnno(int Giorno) const = 0;
    // Days of the period in month 1..12; the setter writes the count directly.
    virtual int GetGiorniMese(int Mese) const = 0;
    virtual void SetGiorniMese(int Mese, int Giorni) = 0;
    virtual int GetNumeroGiorni() const = 0;
    // The period's series := the provider's series averaged over the period's days.
    virtual void CalcolaClima(const IUNIClimaProviderPtr &Provider) = 0;
};

// The monthly means of S over the days of P: NaN in months without days,
// S itself in whole months, else the mean of S interpolated to P's days.
TUNIMonthValues MediaMensilePeriodo(const IUNIDoubleCollectionPtr &S, const IUNIPeriodo &P);

class TUNIIrradiazioni : public TXMLPersistent, public virtual IUNIIrradiazioni {
    KELVO_PERSISTENT(TUNIIrradiazioni, TXMLPersistent)
public:
    explicit TUNIIrradiazioni(IXMLPersistent *AOwner = nullptr);

    IUNIDoubleCollectionPtr GetHb() const override { return FHb; }
    IUNIDoubleCollectionPtr GetHd() const override { return FHd; }
    IUNIDoubleCollectionPtr CalcolaIrradiazione(const TUNIMonthValues &Albedo, double Inclinazione,
                                                double Azimut) const override;
    IUNIDoubleCollectionPtr CalcolaIrradiazioneInclinata(const TUNIMonthValues &Hb, const TUNIMonthValues &Hd,
                                                         double Inclinazione, double Azimut,
                                                         const TUNIMonthValues &Albedo) const override;
    void SetIrradiazioni(const TUNIMonthValues &Hb, const TUNIMonthValues &Hd) override;

protected:
    std::shared_ptr<TUNIDoubleCollection> FHb, FHd;
};

class TUNIClimaProvider : public TUNIIrradiazioni, public virtual IUNIClimaProvider {
    KELVO_PERSISTENT(TUNIClimaProvider, TUNIIrradiazioni)
public:
    explicit TUNIClimaProvider(IXMLPersistent *AOwner = nullptr);

    IUNIDoubleCollectionPtr GetTe() const override { return FTe; }
    IUNIDoubleCollectionPtr GetIsolH() const override { return FIsolH; }
    IUNIDoubleCollectionPtr GetIsolS() const override { return FIsolS; }
    IUNIDoubleCollectionPtr GetIsolSEO() const override { return FIsolSEO; }
    IUNIDoubleCollectionPtr GetIsolEO() const override { return FIsolEO; }
    IUNIDoubleCollectionPtr GetIsolNEO() const override { return FIsolNEO; }
    IUNIDoubleCollectionPtr GetIsolN() const override { return FIsolN; }
    IUNIDoubleCollectionPtr GetIsolazione(TUNIEsposizione Esposizione) const override;

protected:
    std::shared_ptr<TUNIDoubleCollection> FTe, FIsolH, FIsolS, FIsolSEO, FIsolEO, FIsolNEO, FIsolN;
};

class TUNIPeriodo : public TUNIClimaProvider, public virtual IUNIPeriodo {
    KELVO_PERSISTENT(TUNIPeriodo, TUNIClimaProvider)
public:
    // An empty period with empty series.
    explicit TUNIPeriodo(IXMLPersistent *AOwner = nullptr);
    // The whole year, with the provider's climate.
    TUNIPeriodo(const IUNIClimaProviderPtr &Provider, IXMLPersistent *AOwner);

    void Clear() override;
    void AddPeriodo(int MeseDa, int GiornoDa, int MeseA, int GiornoA) override;
    void Unisci(const IUNIPeriodoPtr &Altro) override;
    void Interseca(const IUNIPeriodoPtr &Altro) override;
    void Sottrai(const IUNIPeriodoPtr &Altro) override;
    bool ContieneGiorno(int Mese, int Giorno) const override;
    bool ContieneGiornoAnno(int Giorno) const override;
    int GetGiorniMese(int Mese) const override;
    void SetGiorniMese(int Mese, int Giorni) override;
    int GetNumeroGiorni() const override;
    void CalcolaClima(const IUNIClimaProviderPtr &Provider) override;

    // Adds the days Primo..Ultimo (0-based, Primo <= Ultimo).
    void AddGiorni(int Primo, int Ultimo);
    // The same, across the year's end when Ultimo < Primo.
    void AddIntervallo(int Primo, int Ultimo);

    // The series, then one "item" ("da", "a") per run of consecutive days.
    void SaveToXML(const IXMLNodePtr &Node) override;
    void WriteXML(TXMLTextWriter &Writer) override;
    void ReadXML(TXMLStreamReader &Reader) override;
    // Also copies the days of a period.
    void Assign(const IInterfacePtr &Source) override;

private:
    enum class TOperazione { Unione, Intersezione, Differenza };
    void Combina(const IUNIPeriodoPtr &Altro, TOperazione Op);
    // The runs to write, each as ("da", "a"), in the order they are written.
    void PerOgniIntervallo(const std::function<void(int, int)> &Write) const;

    std::array<bool, kGiorniAnno> FGiorni{};
    TUNIMonthIntValues FGiorniMese;
};

// ---------------------------------------------------------------------------
// Climate data of the provinces

// Geographic zone of a province; the climate records hold 1..5 (one above these ordinals).
enum class TUNIZonaGeografica : uint8_t {
    uezgItaliaSettentrionaleTranspadana = 0,
    uezgItaliaSettentrionaleCispadana,
    uezgItaliaCentraleMeridionale,
    uezgSicilia,
    uezgSardegna,
};
// Wind zone 1..4.
using TUNIZonaVento = uint8_t;

class IUNICoordinata;
class IUNIVento;
class IUNIDatiClimaticiItem;
class IUNIDatiClimatici;
using IUNICoordinataPtr = std::shared_ptr<IUNICoordinata>;
using IUNIVentoPtr = std::shared_ptr<IUNIVento>;
using IUNIDatiClimaticiItemPtr = std::shared_ptr<IUNIDatiClimaticiItem>;
using IUNIDatiClimaticiPtr = std::shared_ptr<IUNIDatiClimatici>;

// An angle in degrees, minutes and seconds.
class IUNICoordinata : public virtual IInterface {
public:
    virtual int32_t GetG() const = 0;
    virtual void SetG(int32_t Value) = 0;
    virtual int32_t GetM() const = 0;
    virtual void SetM(int32_t Value) = 0;
    virtual int32_t GetS() const = 0;
    virtual void SetS(int32_t Value) = 0;
    // G + M/60 + S/3600.
    virtual double GetDecimale() const = 0;
    virtual void SetDecimale(double Value) = 0;
};

class IUNIVento : public virtual IInterface {
public:
    virtual TUNIZonaVento GetZona() const = 0;
    virtual void SetZona(TUNIZonaVento Value) = 0;
    virtual double GetVelocita() const = 0;
    virtual void SetVelocita(double Value) = 0;
    virtual TUNIEsposizione GetEsposizione() const = 0;
    virtual void SetEsposizione(TUNIEsposizione Value) = 0;
};

class IUNIDatiClimaticiItem : public virtual IUNICollectionItem {
public:
    virtual std::string GetSigla() const = 0;
    virtual void SetSigla(const std::string &Value) = 0;
    virtual std::string GetNome() const = 0;
    virtual void SetNome(const std::string &Value) = 0;
    virtual int32_t GetAltitudine() const = 0;
    virtual void SetAltitudine(int32_t Value) = 0;
    virtual IUNICoordinataPtr GetLatitudine() const = 0;
    virtual IUNICoordinataPtr GetLongitudine() const = 0;
    virtual TUNIZonaGeografica GetZonaGeografica() const = 0;
    virtual void SetZonaGeografica(TUNIZonaGeografica Value) = 0;
    virtual bool GetZonaA() const = 0;
    virtual void SetZonaA(bool Value) = 0;
    virtual IUNIDoubleCollectionPtr GetTe() const = 0;
    virtual double GetTmin() const = 0;
    virtual void SetTmin(double Value) = 0;
    virtual double GetTmax() const = 0;
    virtual void SetTmax(double Value) = 0;
    virtual double GetDeltaTmax() const = 0;
    virtual void SetDeltaTmax(double Value) = 0;
    virtual IUNIDoubleCollectionPtr GetDeltaT() const = 0;
    virtual IUNIIntegerCollectionPtr GetPressioni() const = 0;
    virtual IUNIIrradiazioniPtr GetIrradiazioni() const = 0;
    virtual IUNIVentoPtr GetVento() const = 0;
};

class IUNIDatiClimatici : public virtual IUNICollectionOf<IUNIDatiClimaticiItem> {};

class TUNICoordinata : public TXMLPersistent, public virtual IUNICoordinata {
    KELVO_PERSISTENT(TUNICoordinata, TXMLPersistent)
public:
    explicit TUNICoordinata(IXMLPersistent *AOwner = nullptr) : TXMLPersistent(AOwner) {}

    int32_t GetG() const override { return FG; }
    void SetG(int32_t Value) override { FG = Value; }
    int32_t GetM() const override { return FM; }
    void SetM(int32_t Value) override { FM = Value; }
    int32_t GetS() const override { return FS; }
    void SetS(int32_t Value) override { FS = Value; }
    double GetDecimale() const override;
    void SetDecimale(double Value) override;

private:
    int32_t FG = 0, FM = 0, FS = 0;
};

class TUNIVento : public TXMLPersistent, public virtual IUNIVento {
    KELVO_PERSISTENT(TUNIVento, TXMLPersistent)
public:
    explicit TUNIVento(IXMLPersistent *AOwner = nullptr) : TXMLPersistent(AOwner) {}

    TUNIZonaVento GetZona() const override { return FZona; }
    void SetZona(TUNIZonaVento Value) override { FZona = Value; }
    double GetVelocita() const override { return FVelocita; }
    void SetVelocita(double Value) override { FVelocita = Value; }
    TUNIEsposizione GetEsposizione() const override { return FEsposizione; }
    void SetEsposizione(TUNIEsposizione Value) override { FEsposizione = Value; }
    // The direction as its orientation name; a text that is no name exactly (case counts) is "-".
    std::string GetDirezione() const;
    void SetDirezione(const std::string &Value);

private:
    TUNIZonaVento FZona = 0;
    double FVelocita = 0;
    TUNIEsposizione FEsposizione = TUNIEsposizione::ueOrizzontale;
};

class TUNIDatiClimaticiItem : public TUNICollectionItem, public virtual IUNIDatiClimaticiItem {
    KELVO_PERSISTENT(TUNIDatiClimaticiItem, TUNICollectionItem)
public:
    explicit TUNIDatiClimaticiItem(IXMLPersistent *ACollection = nullptr);

    std::string GetSigla() const override { return FSigla; }
    // Kept at most 2 characters long.
    void SetSigla(const std::string &Value) override;
    std::string GetNome() const override { return FNome; }
    void SetNome(const std::string &Value) override { FNome = Value; }
    int32_t GetAltitudine() const override { return FAltitudine; }
    void SetAltitudine(int32_t Value) override { FAltitudine = Value; }
    IUNICoordinataPtr GetLatitudine() const override { return FLatitudine; }
    IUNICoordinataPtr GetLongitudine() const override { return FLongitudine; }
    TUNIZonaGeografica GetZonaGeografica() const override { return FZonaGeografica; }
    void SetZonaGeografica(TUNIZonaGeografica Value) override { FZonaGeografica = Value; }
    bool GetZonaA() const override { return FZonaA; }
    void SetZonaA(bool Value) override { FZonaA = Value; }
    IUNIDoubleCollectionPtr GetTe() const override { return FTe; }
    double GetTmin() const override { return FTmin; }
    void SetTmin(double Value) override { FTmin = Value; }
    double GetTmax() const override { return FTmax; }
    void SetTmax(double Value) override { FTmax = Value; }
    double GetDeltaTmax() const override { return FDeltaTmax; }
    void SetDeltaTmax(double Value) override { FDeltaTmax = Value; }
    IUNIDoubleCollectionPtr GetDeltaT() const override { return FDeltaT; }
    IUNIIntegerCollectionPtr GetPressioni() const override { return FPressioni; }
    IUNIIrradiazioniPtr GetIrradiazioni() const override { return FIrradiazioni; }
    IUNIVentoPtr GetVento() const override { return FVento; }

private:
    std::string FSigla, FNome;
    int32_t FAltitudine = 0;
    std::shared_ptr<TUNICoordinata> FLatitudine, FLongitudine;
    TUNIZonaGeografica FZonaGeografica = TUNIZonaGeografica::uezgItaliaSettentrionaleTranspadana;
    bool FZonaA = false;
    std::shared_ptr<TUNIDoubleCollection> FTe;
    double FTmin = 0, FTmax = 0, FDeltaTmax = 0;
    std::shared_ptr<TUNIDoubleCollection> FDeltaT;
    std::shared_ptr<TUNIIrradiazioni> FIrradiazioni;
    std::shared_ptr<TUNIVento> FVento;
    std::shared_ptr<TUNIIntegerCollection> FPressioni;
};

// The file of the climate data in the data folder.
inline constexpr const char *kDatiClimaticiFile = "DatiClimatici.xml";

// The folder of the program's data files: the one set here (an empty text
// drops it), else the environment variable KELVO_DATA_DIR; "" when neither.
void SetDataFolder(const std::string &Folder);
std::string GetDataFolder();

class TUNIDatiClimatici : public TUNICollection, public virtual IUNIDatiClimatici {
    KELVO_PERSISTENT(TUNIDatiClimatici, TUNICollection)
public:
    // An empty collection (no owner).
    explicit TUNIDatiClimatici(IXMLPersistent *AOwner = nullptr)
        : TUNICollection(AOwner, &ClassOf<TUNIDatiClimaticiItem>())
    {
    }

    // The climate data of the data folder's file, read afresh at every call.
    // EUNIException when no data folder is set or the file is missing;
    // EXMLError when the file is not well-formed or holds a value that is none
    // of its type (naming the element, the text and the file).
    static std::shared_ptr<TUNIDatiClimatici> Create();
    // The same from a given file.
    static std::shared_ptr<TUNIDatiClimatici> Create(const std::string &FileName);

    // The file the records came from ("" for a collection filled otherwise).
    const std::string &FileName() const { return FFileName; }

    // The first record whose code is the given one (cut to 2 characters), case
    // counting; nullptr when none.
    IUNIDatiClimaticiItemPtr FindBySigla(const std::string &Sigla) const;
    // The same, but a missing province raises EUNIException naming it and the file.
    IUNIDatiClimaticiItemPtr GetBySigla(const std::string &Sigla) const;

    // A new series of vapour pressures at the monthly Temperature, with the
    // relative humidity of the record's own months, rounded to whole Pa.
    static IUNIDoubleCollectionPtr CalcolaPressioniVapore(const IUNIDoubleCollectionPtr &Temperature,
                                                          const IUNIDatiClimaticiItemPtr &Item);

private:
    std::string FFileName;
};

} // namespace kelvo::engine
