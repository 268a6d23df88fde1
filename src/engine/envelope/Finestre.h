#pragma once
// Window types of the engine's catalogue: one casement, or two for a double
// window, each of glazing, frame and possibly an opaque panel (UNI EN ISO
// 10077-1: area-weighted U values plus the linear transmittances of the
// glazing and panel edges); the shutter box above the window and the opaque
// panel below it; and the closure that adds a thermal resistance at night.
// Areas m2, lengths m, U W/(m2K), linear transmittances W/(mK).

#include "engine/core/Collections.h"
#include "engine/core/Main.h"
#include "engine/core/PontiTermici.h"
#include "engine/envelope/Strutture.h"
#include "engine/envelope/Vetrate.h"

namespace kelvo::engine {

enum class TUNITipoCassonetto : uint8_t {
    uetcCustom = 0,
    uetcNonIsolato,
    uetcIsolato,
};

class IUNISerramento;
class IUNIFinestraItem;
class IUNICassonetto;
class IUNISottofinestra;
class IUNIFinestra;
class IUNIFinestre;
using IUNISerramentoPtr = std::shared_ptr<IUNISerramento>;
using IUNIFinestraItemPtr = std::shared_ptr<IUNIFinestraItem>;
using IUNICassonettoPtr = std::shared_ptr<IUNICassonetto>;
using IUNISottofinestraPtr = std::shared_ptr<IUNISottofinestra>;
using IUNIFinestraPtr = std::shared_ptr<IUNIFinestra>;
using IUNIFinestrePtr = std::shared_ptr<IUNIFinestre>;

// One casement.
class IUNISerramento : public virtual IInterface {
public:
    // U is the manufacturer's: nothing is computed.
    virtual bool GetUnota() const = 0;
    virtual void SetUnota(bool Value) = 0;
    // The glazing type; nullptr when none.
    virtual IUNIVetrataPtr GetVetrata() const = 0;
    virtual void SetVetrata(const IUNIVetrataPtr &Value) = 0;
    virtual double GetAg() const = 0;
    virtual void SetAg(double Value) = 0;
    virtual double GetUg() const = 0;
    virtual void SetUg(double Value) = 0;
    virtual double GetAp() const = 0;
    virtual void SetAp(double Value) = 0;
    virtual double GetUp() const = 0;
    virtual void SetUp(double Value) = 0;
    virtual double GetAf() const = 0;
    virtual void SetAf(double Value) = 0;
    virtual double GetUf() const = 0;
    virtual void SetUf(double Value) = 0;
    virtual double Getlg() const = 0;
    virtual void Setlg(double Value) = 0;
    virtual double GetPsig() const = 0;
    virtual void SetPsig(double Value) = 0;
    virtual double Getlp() const = 0;
    virtual void Setlp(double Value) = 0;
    virtual double GetPsip() const = 0;
    virtual void SetPsip(double Value) = 0;
    // Total area of the casement, as given.
    virtual double GetA() const = 0;
    virtual void SetA(double Value) = 0;
    virtual double GetU() const = 0;
    // Also sets Unota.
    virtual void SetU(double Value) = 0;
    virtual void Calcola() = 0;
};

// The shutter box or the panel below a window.
class IUNIFinestraItem : public virtual IInterface {
public:
    // The owning window, nullptr when none.
    virtual IUNIFinestraPtr GetFinestra() const = 0;
    virtual double GetA() const = 0;
    virtual void SetA(double Value) = 0;
    virtual double GetU() const = 0;
    virtual void SetU(double Value) = 0;
    virtual void Calcola() = 0;
};

class IUNICassonetto : public virtual IUNIFinestraItem {
public:
    virtual TUNITipoCassonetto GetTipo() const = 0;
    virtual void SetTipo(TUNITipoCassonetto Value) = 0;
};

class IUNISottofinestra : public virtual IUNIFinestraItem {
public:
    // The panel's structure type (engine Strutture), nullptr when none.
    virtual IUNIStrutturaPtr GetStruttura() const = 0;
    virtual void SetStruttura(const IUNIStrutturaPtr &Value) = 0;
    virtual int32_t GetIDStruttura() const = 0;
    virtual void SetIDStruttura(int32_t Value) = 0;
};

class IUNIFinestra : public virtual IUNICollectionItem {
public:
    virtual TUNITipoStruttura GetTipo() const = 0;
    virtual void SetTipo(TUNITipoStruttura Value) = 0;
    // The exclusion flag, ignored (false) in an engine for a new building.
    virtual bool GetEscludi() const = 0;
    virtual void SetEscludi(bool Value) = 0;
    virtual bool GetDoppioSerramento() const = 0;
    virtual void SetDoppioSerramento(bool Value) = 0;
    virtual IUNISerramentoPtr GetSerramento1() const = 0;
    virtual IUNISerramentoPtr GetSerramento2() const = 0;
    virtual double GetSpessoreIntercapedine() const = 0;
    virtual void SetSpessoreIntercapedine(double Value) = 0;
    // Rs of the air space between the casements is computed from its width and this emissivity.
    virtual bool GetRsCalcolata() const = 0;
    // Also sets RsCalcolata.
    virtual double GetEmissivitaIntercapedine() const = 0;
    virtual void SetEmissivitaIntercapedine(double Value) = 0;
    // Writing it clears RsCalcolata.
    virtual double GetRs() const = 0;
    virtual void SetRs(double Value) = 0;
    virtual double GetA() const = 0;
    virtual double Getl() const = 0;
    virtual void Setl(double Value) = 0;
    virtual double GetU0() const = 0;
    virtual double GetDR() const = 0;
    virtual void SetDR(double Value) = 0;
    virtual double GetU() const = 0;
    virtual double Getggln() const = 0;
    virtual void Setggln(double Value) = 0;
    // The thermal bridge of the window's perimeter (engine PontiTermici), 0 for none.
    virtual int32_t GetIDPonteTermico() const = 0;
    virtual void SetIDPonteTermico(int32_t Value) = 0;
    // The same bridge as a catalogue entry; nullptr for none, an unknown ID or no engine.
    virtual IUNIPonteTermicoPtr GetPonteTermico() const = 0;
    virtual void SetPonteTermico(const IUNIPonteTermicoPtr &Value) = 0;
    virtual double GetP() const = 0;
    virtual void SetP(double Value) = 0;
    virtual IUNICassonettoPtr GetCassonetto() const = 0;
    virtual IUNISottofinestraPtr GetSottofinestra() const = 0;
    virtual void Calcola() = 0;
};

class IUNIFinestre : public virtual IUNICollectionOf<IUNIFinestra> {};

// ---------------------------------------------------------------------------

class TUNISerramento : public TXMLPersistent, public virtual IUNISerramento {
    KELVO_PERSISTENT(TUNISerramento, TXMLPersistent)
public:
    explicit TUNISerramento(IXMLPersistent *AOwner = nullptr) : TXMLPersistent(AOwner) {}

    bool GetUnota() const override { return FUnota; }
    void SetUnota(bool Value) override { FUnota = Value; }
    IUNIVetrataPtr GetVetrata() const override { return FVetrata; }
    void SetVetrata(const IUNIVetrataPtr &Value) override { FVetrata = Value; }
    double GetAg() const override { return FAg; }
    void SetAg(double Value) override { FAg = Value; }
    double GetUg() const override { return FUg; }
    void SetUg(double Value) override { FUg = Value; }
    double GetAp() const override { return FAp; }
    void SetAp(double Value) override { FAp = Value; }
    double GetUp() const override { return FUp; }
    void SetUp(double Value) override { FUp = Value; }
    double GetAf() const override { return FAf; }
    void SetAf(double Value) override { FAf = Value; }
    double GetUf() const override { return FUf; }
    void SetUf(double Value) override { FUf = Value; }
    double Getlg() const override { return Flg; }
    void Setlg(double Value) override { Flg = Value; }
    double GetPsig() const override { return FPsig; }
    void SetPsig(double Value) override { FPsig = Value; }
    double Getlp() const override { return Flp; }
    void Setlp(double Value) override { Flp = Value; }
    double GetPsip() const override { return FPsip; }
    void SetPsip(double Value) override { FPsip = Value; }
    double GetA() const override { return FA; }
    void SetA(double Value) override { FA = Value; }
    double GetU() const override { return FU; }
    void SetU(double Value) override;
    void Calcola() override;

    // The glazing's ID (0 for none); writing it looks the ID up in the engine's glazing types.
    int32_t GetIDVetrata() const;
    void SetIDVetrata(int32_t Value);

private:
    bool IDVetrataStored() const { return GetIDVetrata() != 0; }
    bool Calcolato() const { return !FUnota; }

    bool FUnota = false;
    IUNIVetrataPtr FVetrata;
    double FAg = 0, FUg = 0, FAp = 0, FUp = 0, FAf = 0, FUf = 0;
    double Flg = 0, FPsig = 0, Flp = 0, FPsip = 0;
    double FA = 0, FU = 0;
};

class TUNIFinestraItem : public TXMLPersistent, public virtual IUNIFinestraItem {
    KELVO_PERSISTENT(TUNIFinestraItem, TXMLPersistent)
public:
    explicit TUNIFinestraItem(IXMLPersistent *AOwner = nullptr) : TXMLPersistent(AOwner) {}

    IUNIFinestraPtr GetFinestra() const override;
    double GetA() const override { return FA; }
    void SetA(double Value) override { FA = Value; }
    double GetU() const override { return FU; }
    void SetU(double Value) override { FU = Value; }
    void Calcola() override {}

protected:
    double FA = 0, FU = 0;
};

class TUNICassonetto : public TUNIFinestraItem, public virtual IUNICassonetto {
    KELVO_PERSISTENT(TUNICassonetto, TUNIFinestraItem)
public:
    explicit TUNICassonetto(IXMLPersistent *AOwner = nullptr) : TUNIFinestraItem(AOwner) {}

    // A box whose U is written is a custom one.
    void SetU(double Value) override;
    void Calcola() override;
    TUNITipoCassonetto GetTipo() const override { return FTipo; }
    void SetTipo(TUNITipoCassonetto Value) override { FTipo = Value; }

private:
    TUNITipoCassonetto FTipo = TUNITipoCassonetto::uetcCustom;
};

class TUNISottofinestra : public TUNIFinestraItem, public virtual IUNISottofinestra {
    KELVO_PERSISTENT(TUNISottofinestra, TUNIFinestraItem)
public:
    explicit TUNISottofinestra(IXMLPersistent *AOwner = nullptr) : TUNIFinestraItem(AOwner) {}

    void Calcola() override;
    IUNIStrutturaPtr GetStruttura() const override;
    void SetStruttura(const IUNIStrutturaPtr &Value) override;
    int32_t GetIDStruttura() const override { return FIDStruttura; }
    void SetIDStruttura(int32_t Value) override { FIDStruttura = Value; }

private:
    int32_t FIDStruttura = 0;
};

class TUNIFinestra : public TUNICollectionItem, public virtual IUNIFinestra {
    KELVO_PERSISTENT(TUNIFinestra, TUNICollectionItem)
public:
    explicit TUNIFinestra(IXMLPersistent *ACollection = nullptr);

    TUNITipoStruttura GetTipo() const override { return FTipo; }
    void SetTipo(TUNITipoStruttura Value) override { FTipo = Value; }
    bool GetEscludi() const override;
    void SetEscludi(bool Value) override { FEscludi = Value; }
    bool GetDoppioSerramento() const override { return FDoppioSerramento; }
    void SetDoppioSerramento(bool Value) override { FDoppioSerramento = Value; }
    IUNISerramentoPtr GetSerramento1() const override { return FSerramento1; }
    IUNISerramentoPtr GetSerramento2() const override { return FSerramento2; }
    double GetSpessoreIntercapedine() const override { return FSpessoreIntercapedine; }
    void SetSpessoreIntercapedine(double Value) override { FSpessoreIntercapedine = Value; }
    bool GetRsCalcolata() const override { return FRsCalcolata; }
    double GetEmissivitaIntercapedine() const override { return FEmissivitaIntercapedine; }
    void SetEmissivitaIntercapedine(double Value) override;
    double GetRs() const override { return FRs; }
    void SetRs(double Value) override;
    double GetA() const override { return FA; }
    double Getl() const override { return Fl; }
    void Setl(double Value) override { Fl = Value; }
    double GetU0() const override { return FU0; }
    double GetDR() const override { return FDR; }
    void SetDR(double Value) override { FDR = Value; }
    double GetU() const override { return FU; }
    double Getggln() const override { return Fggln; }
    void Setggln(double Value) override { Fggln = Value; }
    int32_t GetIDPonteTermico() const override { return FIDPonteTermico; }
    void SetIDPonteTermico(int32_t Value) override { FIDPonteTermico = Value; }
    IUNIPonteTermicoPtr GetPonteTermico() const override;
    void SetPonteTermico(const IUNIPonteTermicoPtr &Value) override { FIDPonteTermico = Value ? Value->GetID() : 0; }
    double GetP() const override { return FP; }
    void SetP(double Value) override { FP = Value; }
    IUNICassonettoPtr GetCassonetto() const override { return FCassonetto; }
    IUNISottofinestraPtr GetSottofinestra() const override { return FSottofinestra; }
    void Calcola() override;

private:
    bool IsDoppio() const { return FDoppioSerramento; }
    bool EmissivitaStored() const { return FDoppioSerramento && FRsCalcolata; }
    bool PonteStored() const { return FIDPonteTermico != 0; }
    // 1 / hs of an air space of the given width and facing emissivity, by the glazing calculation.
    double RsIntercapedine() const;

    TUNITipoStruttura FTipo = TUNITipoStruttura::uetsPareteEsterna;
    bool FEscludi = false;
    bool FDoppioSerramento = false;
    std::shared_ptr<TUNISerramento> FSerramento1, FSerramento2;
    double FSpessoreIntercapedine = 0;
    bool FRsCalcolata = false;
    double FEmissivitaIntercapedine = 0.837;
    double FRs = 0;
    double FA = 0, Fl = 0, FU0 = 0, FDR = 0, FU = 0, Fggln = 0;
    int32_t FIDPonteTermico = 0;
    double FP = 0;
    std::shared_ptr<TUNICassonetto> FCassonetto;
    std::shared_ptr<TUNISottofinestra> FSottofinestra;
};

class TUNIFinestre : public TUNICollection, public virtual IUNIFinestre {
    KELVO_PERSISTENT(TUNIFinestre, TUNICollection)
public:
    explicit TUNIFinestre(IXMLPersistent *AOwner = nullptr) : TUNICollection(AOwner, &ClassOf<TUNIFinestra>()) {}
};

// The U of a shutter box of a standard kind; NaN for a custom one.
double UCassonetto(TUNITipoCassonetto Tipo);

} // namespace kelvo::engine
