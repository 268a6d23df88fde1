#pragma once
// Opaque structure types (walls, floors, ceilings, roofs, doors) as lists of
// layers from the inside to the outside, and what the engine computes of
// them: the steady-state transmittance U (UNI EN ISO 6946 surface
// resistances, air gaps as resistive layers, a well-ventilated air gap
// cutting off the layers beyond it), the surface mass of the legal checks,
// and the periodic thermal characteristics of UNI EN ISO 13786 over 24 hours.

#include "engine/core/Collections.h"
#include "engine/core/Main.h"
#include "engine/envelope/SplitHighResistance.h"

#include <limits>
#include <vector>

namespace kelvo::engine {

// Which of conductivity and conductance the user gave for a layer.
enum class TUNITipoStrato : uint8_t {
    uetsConduttivita = 0,
    uetsConduttanza,
};

enum class TUNICategoriaMateriale : uint8_t {
    uecmNull = 0,
    uecmAria,
    uecmCalcestruzzo,
    uecmCarta,
    uecmFibreMinerali,
    uecmImpermeabilizzazioni,
    uecmIntercapedini,
    uecmIntonaci,
    uecmLegnami,
    uecmPlasticheCompatte,
    uecmPlasticheCellulari,
    uecmMaterialiSfusi,
    uecmMetalli,
    uecmMurature,
    uecmPannelli,
    uecmPorcellana,
    uecmResistenzeSuperficiali,
    ueRocce,
    ueVetro,
};

enum class TUNITipoIntercapedine : uint8_t {
    uetiNonVentilata = 0,
    uetiVentilata,
};

class IUNIStrato;
class IUNIStrati;
class IUNIStruttura;
class IUNIPorta;
class IUNIStrutture;
class IUNIPorte;
using IUNIStratoPtr = std::shared_ptr<IUNIStrato>;
using IUNIStratiPtr = std::shared_ptr<IUNIStrati>;
using IUNIStrutturaPtr = std::shared_ptr<IUNIStruttura>;
using IUNIPortaPtr = std::shared_ptr<IUNIPorta>;
using IUNIStrutturePtr = std::shared_ptr<IUNIStrutture>;
using IUNIPortePtr = std::shared_ptr<IUNIPorte>;

// One layer. Lengths m, conductivity W/(mK), conductance W/(m2K),
// resistance m2K/W, density kg/m3, specific heat J/(kgK).
class IUNIStrato : public virtual IUNICollectionItem {
public:
    virtual double GetSpessore() const = 0;
    // Also recomputes the value the user did not give.
    virtual void SetSpessore(double Value) = 0;
    // Equivalent air-layer thickness for vapour diffusion: 0.01 m for an air gap, else d x Mu.
    virtual double GetSd() const = 0;
    virtual double GetConduttivita() const = 0;
    // The layer is given by its conductivity; conductance = conductivity / thickness.
    virtual void SetConduttivita(double Value) = 0;
    virtual double GetConduttanza() const = 0;
    // The layer is given by its conductance; conductivity = conductance x thickness.
    virtual void SetConduttanza(double Value) = 0;
    // 1 / conductance; writing it writes the conductance.
    virtual double GetR() const = 0;
    virtual void SetR(double Value) = 0;
    virtual double GetMu() const = 0;
    virtual void SetMu(double Value) = 0;
    virtual double GetDensita() const = 0;
    virtual void SetDensita(double Value) = 0;
    virtual double GetCaloreSpecifico() const = 0;
    virtual void SetCaloreSpecifico(double Value) = 0;
    virtual TUNICategoriaMateriale GetCategoria() const = 0;
    virtual void SetCategoria(TUNICategoriaMateriale Value) = 0;
    virtual TUNITipoIntercapedine GetIntercapedine() const = 0;
    virtual void SetIntercapedine(TUNITipoIntercapedine Value) = 0;
};

class IUNIStrati : public virtual IUNICollectionOf<IUNIStrato> {};

class IUNIStruttura : public virtual IUNICollectionItem {
public:
    // U is the user's and is not computed.
    virtual bool GetUnota() const = 0;
    virtual void SetUnota(bool Value) = 0;
    virtual TUNITipoStruttura GetTipo() const = 0;
    // Also sets Rsi and Rse of the kind.
    virtual void SetTipo(TUNITipoStruttura Value) = 0;
    // The exclusion flag, ignored (false) in an engine for a new building.
    virtual bool GetEscludi() const = 0;
    virtual void SetEscludi(bool Value) = 0;
    virtual double GetRsi() const = 0;
    virtual double GetRse() const = 0;
    virtual IUNIStratiPtr GetStrati() const = 0;
    // Emissivity of the outer surface.
    virtual double GetEmissivita() const = 0;
    virtual void SetEmissivita(double Value) = 0;
    virtual double GetU() const = 0;
    // Also sets Unota.
    virtual void SetU(double Value) = 0;
    // The U of the layers (EN ISO 6946) from the last Calcola, whether or not
    // a declared U is the one used; NaN before it.
    virtual double GetUstrati() const = 0;
    // 1 / U; writing it sets U and leaves Unota as it is.
    virtual double GetR() const = 0;
    virtual void SetR(double Value) = 0;
    virtual double GetSpessore() const = 0;
    virtual void SetSpessore(double Value) = 0;
    // Surface mass, kg/m2; periodic transmittance, W/m2K; time shift, h;
    // decrement factor; internal areal heat capacity, J/m2K.
    virtual double GetMassa() const = 0;
    virtual double GetY() const = 0;
    virtual double GetSfasamento() const = 0;
    virtual double GetSmorzamento() const = 0;
    virtual double GetC() const = 0;
    virtual void SetC(double Value) = 0;
    // U (unless Unota), Massa, Y, Sfasamento, Smorzamento and C from the layers.
    virtual void Calcola() = 0;
};

class IUNIPorta : public virtual IUNIStruttura {};

class IUNIStrutture : public virtual IUNICollectionOf<IUNIStruttura> {};
class IUNIPorte : public virtual IUNICollectionOf<IUNIPorta> {};

class TUNIStrato : public TUNICollectionItem, public virtual IUNIStrato {
    KELVO_PERSISTENT(TUNIStrato, TUNICollectionItem)
public:
    static std::string ItemName() { return "Strato"; }
    explicit TUNIStrato(IXMLPersistent *ACollection = nullptr) : TUNICollectionItem(ACollection) {}

    double GetSpessore() const override { return FSpessore; }
    void SetSpessore(double Value) override;
    double GetSd() const override;
    double GetConduttivita() const override { return FConduttivita; }
    void SetConduttivita(double Value) override;
    double GetConduttanza() const override { return FConduttanza; }
    void SetConduttanza(double Value) override;
    double GetR() const override { return 1 / FConduttanza; }
    void SetR(double Value) override { SetConduttanza(1 / Value); }
    double GetMu() const override { return FMu; }
    void SetMu(double Value) override { FMu = Value; }
    double GetDensita() const override { return FDensita; }
    void SetDensita(double Value) override { FDensita = Value; }
    double GetCaloreSpecifico() const override { return FCaloreSpecifico; }
    void SetCaloreSpecifico(double Value) override { FCaloreSpecifico = Value; }
    TUNICategoriaMateriale GetCategoria() const override { return FCategoria; }
    void SetCategoria(TUNICategoriaMateriale Value) override { FCategoria = Value; }
    TUNITipoIntercapedine GetIntercapedine() const override { return FIntercapedine; }
    void SetIntercapedine(TUNITipoIntercapedine Value) override { FIntercapedine = Value; }

    TUNITipoStrato GetTipoStrato() const { return FTipoStrato; }

private:
    bool IsCategoriaIntercapedine() const { return FCategoria == TUNICategoriaMateriale::uecmIntercapedini; }
    bool IsConduttivita() const { return FTipoStrato == TUNITipoStrato::uetsConduttivita; }
    bool IsConduttanza() const { return FTipoStrato == TUNITipoStrato::uetsConduttanza; }

    double FSpessore = 0;
    TUNITipoStrato FTipoStrato = TUNITipoStrato::uetsConduttivita;
    double FConduttivita = 0, FConduttanza = 0;
    double FMu = 0, FDensita = 0, FCaloreSpecifico = 0;
    TUNICategoriaMateriale FCategoria = TUNICategoriaMateriale::uecmNull;
    TUNITipoIntercapedine FIntercapedine = TUNITipoIntercapedine::uetiNonVentilata;
};

class TUNIStrati : public TUNICollection, public virtual IUNIStrati {
    KELVO_PERSISTENT(TUNIStrati, TUNICollection)
public:
    explicit TUNIStrati(IXMLPersistent *AOwner = nullptr) : TUNICollection(AOwner, &ClassOf<TUNIStrato>()) {}
};

class TUNIStruttura : public TUNICollectionItem, public virtual IUNIStruttura {
    KELVO_PERSISTENT(TUNIStruttura, TUNICollectionItem)
public:
    static std::string ItemName() { return "Struttura"; }
    explicit TUNIStruttura(IXMLPersistent *ACollection = nullptr);

    bool GetUnota() const override { return FUnota; }
    void SetUnota(bool Value) override { FUnota = Value; }
    TUNITipoStruttura GetTipo() const override { return FTipo; }
    void SetTipo(TUNITipoStruttura Value) override;
    bool GetEscludi() const override;
    void SetEscludi(bool Value) override { FEscludi = Value; }
    double GetRsi() const override { return FRsi; }
    double GetRse() const override { return FRse; }
    IUNIStratiPtr GetStrati() const override { return FStrati; }
    double GetEmissivita() const override { return FEmissivita; }
    void SetEmissivita(double Value) override { FEmissivita = Value; }
    double GetU() const override { return FU; }
    void SetU(double Value) override;
    double GetUstrati() const override { return FUstrati; }
    double GetR() const override { return 1 / FU; }
    void SetR(double Value) override { FU = 1 / Value; }
    double GetSpessore() const override { return FSpessore; }
    void SetSpessore(double Value) override { FSpessore = Value; }
    double GetMassa() const override { return FMassa; }
    double GetY() const override { return FY; }
    double GetSfasamento() const override { return FSfasamento; }
    double GetSmorzamento() const override { return FSmorzamento; }
    double GetC() const override { return FC; }
    void SetC(double Value) override { FC = Value; }
    void Calcola() override;

private:
    bool FUnota = false;
    TUNITipoStruttura FTipo = TUNITipoStruttura::uetsPareteEsterna;
    bool FEscludi = false;
    double FRsi = 0.13, FRse = 0.04;
    std::shared_ptr<TUNIStrati> FStrati;
    double FEmissivita = 0.9;
    double FU;
    double FUstrati = std::numeric_limits<double>::quiet_NaN();
    double FSpessore = 0;
    double FMassa = 0, FY = 0, FSfasamento = 0, FSmorzamento = 0, FC = 0;
};

// A door type: a structure with nothing added.
class TUNIPorta : public TUNIStruttura, public virtual IUNIPorta {
    KELVO_PERSISTENT(TUNIPorta, TUNIStruttura)
public:
    explicit TUNIPorta(IXMLPersistent *ACollection = nullptr) : TUNIStruttura(ACollection) {}
};

class TUNIStrutture : public TUNICollection, public virtual IUNIStrutture {
    KELVO_PERSISTENT(TUNIStrutture, TUNICollection)
public:
    explicit TUNIStrutture(IXMLPersistent *AOwner = nullptr) : TUNICollection(AOwner, &ClassOf<TUNIStruttura>())
    {
    }
};

class TUNIPorte : public TUNICollection, public virtual IUNIPorte {
    KELVO_PERSISTENT(TUNIPorte, TUNICollection)
public:
    explicit TUNIPorte(IXMLPersistent *AOwner = nullptr) : TUNICollection(AOwner, &ClassOf<TUNIPorta>()) {}
};

// An air gap, ventilated or not; a well-ventilated one.
inline bool IsIntercapedine(const IUNIStrato &S)
{
    return S.GetCategoria() == TUNICategoriaMateriale::uecmIntercapedini;
}
inline bool IsIntercapedineVentilata(const IUNIStrato &S)
{
    return IsIntercapedine(S) && S.GetIntercapedine() == TUNITipoIntercapedine::uetiVentilata;
}

// The layers from the inner surface outwards: the list's order, reversed for
// ceilings and roofs (whose last layer faces the inside).
std::vector<IUNIStratoPtr> StratiDaInterno(const IUNIStruttura &Struttura);

// The exclusion flag of a catalogue element as the checks read it: ignored
// (false) when the engine that owns Element is for a new building.
bool EscludiElemento(const IInterfacePtr &Element, bool Escludi);

} // namespace kelvo::engine
