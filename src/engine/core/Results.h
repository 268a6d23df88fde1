#pragma once
// The standard result set of the monthly calculation, shared by thermal
// zones and certificates: building category, reference areas and volume,
// monthly needs, generation and distribution energies, primary energy and
// electricity per service, CO2 emissions. The order of the properties is
// also their order in the engine XML.

#include "engine/core/Collections.h"
#include "engine/core/Servizi.h"

namespace kelvo::engine {

// Building categories.
enum class TUNIClasse : uint8_t {
    uecE11 = 0,
    uecE1m3,
    uecE12,
    uecE13,
    uecE2,
    uecE3,
    uecE41,
    uecE42,
    uecE43,
    uecE5,
    uecE61,
    uecE62,
    uecE63,
    uecE7,
    uecE8,
};

class IUNIResults : public virtual IUNICollectionItem {
public:
    virtual TUNIClasse GetClasse() const = 0;
    virtual void SetClasse(TUNIClasse Value) = 0;
    virtual double GetSuperficieUtile() const = 0;
    virtual double GetSuperficieDisperdente() const = 0;
    virtual void SetSuperficieDisperdente(double Value) = 0;
    virtual double GetVolumeLordo() const = 0;
    virtual void SetVolumeLordo(double Value) = 0;
    virtual double GetAw() const = 0;
    virtual void SetAw(double Value) = 0;

    // The item's own series (the same object at every call).
    virtual IUNIDoubleCollectionPtr GetQHnd() const = 0;
    virtual IUNIDoubleCollectionPtr GetQWnd() const = 0;
    virtual IUNIDoubleCollectionPtr GetQCnd() const = 0;
    virtual IUNIDoubleCollectionPtr GetQh1() const = 0;
    virtual IUNIDoubleCollectionPtr GetQdinh() const = 0;
    virtual IUNIDoubleCollectionPtr GetQdinw() const = 0;
    virtual IUNIDoubleCollectionPtr GetQdinc() const = 0;
    virtual IUNIDoubleCollectionPtr GetQgnouth() const = 0;
    virtual IUNIDoubleCollectionPtr GetQgnoutw() const = 0;
    virtual IUNIDoubleCollectionPtr GetQgnoutc() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQPnren() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQPren() const = 0;
    virtual IUNIDoubleCollectionPtr GetQprenter() const = 0;
    virtual IUNIDoubleCollectionPtr GetQprenterh() const = 0;
    virtual IUNIDoubleCollectionPtr GetQprenterw() const = 0;
    virtual IUNIDoubleCollectionPtr GetQprenterc() const = 0;
    virtual IUNIDoubleCollectionPtr GetQprenele() const = 0;
    virtual IUNIDoubleCollectionPtr GetQpreneleused() const = 0;
    virtual IUNIDoubleCollectionPtr GetQpreneleh() const = 0;
    virtual IUNIDoubleCollectionPtr GetQprenelew() const = 0;
    virtual IUNIDoubleCollectionPtr GetQprenelec() const = 0;
    virtual IUNIDoubleCollectionPtr GetQprenelev() const = 0;
    virtual IUNIDoubleCollectionPtr GetQprenelel() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQelin() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQaux() const = 0;
    virtual IUNIDoubleCollectionPtr GetQauxApp() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQelused() const = 0;
    virtual IUNIDoubleCollectionPtr GetQelusedApp() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQelsurplus() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQelrdel() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQelexp() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQcgelexp() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQPcgelexp() const = 0;
    virtual IUNIServiziDoubleCollectionPtr GetQPcgelrenexp() const = 0;
    virtual IUNIServiziDoublePtr GetCO2() const = 0;
};
using IUNIResultsPtr = std::shared_ptr<IUNIResults>;

class TUNIResults : public TUNICollectionItem, public virtual IUNIResults {
    KELVO_PERSISTENT(TUNIResults, TUNICollectionItem)
public:
    explicit TUNIResults(IXMLPersistent *ACollection = nullptr);

    TUNIClasse GetClasse() const override { return FClasse; }
    void SetClasse(TUNIClasse Value) override { FClasse = Value; }
    double GetSuperficieUtile() const override { return FSuperficieUtile; }
    double GetSuperficieDisperdente() const override { return FSuperficieDisperdente; }
    void SetSuperficieDisperdente(double Value) override { FSuperficieDisperdente = Value; }
    double GetVolumeLordo() const override { return FVolumeLordo; }
    void SetVolumeLordo(double Value) override { FVolumeLordo = Value; }
    double GetAw() const override { return FAw; }
    void SetAw(double Value) override { FAw = Value; }

    IUNIDoubleCollectionPtr GetQHnd() const override { return FQHnd; }
    IUNIDoubleCollectionPtr GetQWnd() const override { return FQWnd; }
    IUNIDoubleCollectionPtr GetQCnd() const override { return FQCnd; }
    IUNIDoubleCollectionPtr GetQh1() const override { return FQh1; }
    IUNIDoubleCollectionPtr GetQdinh() const override { return FQdinh; }
    IUNIDoubleCollectionPtr GetQdinw() const override { return FQdinw; }
    IUNIDoubleCollectionPtr GetQdinc() const override { return FQdinc; }
    IUNIDoubleCollectionPtr GetQgnouth() const override { return FQgnouth; }
    IUNIDoubleCollectionPtr GetQgnoutw() const override { return FQgnoutw; }
    IUNIDoubleCollectionPtr GetQgnoutc() const override { return FQgnoutc; }
    IUNIServiziDoubleCollectionPtr GetQPnren() const override { return FQPnren; }
    IUNIServiziDoubleCollectionPtr GetQPren() const override { return FQPren; }
    IUNIDoubleCollectionPtr GetQprenter() const override { return FQprenter; }
    IUNIDoubleCollectionPtr GetQprenterh() const override { return FQprenterh; }
    IUNIDoubleCollectionPtr GetQprenterw() const override { return FQprenterw; }
    IUNIDoubleCollectionPtr GetQprenterc() const override { return FQprenterc; }
    IUNIDoubleCollectionPtr GetQprenele() const override { return FQprenele; }
    IUNIDoubleCollectionPtr GetQpreneleused() const override { return FQpreneleused; }
    IUNIDoubleCollectionPtr GetQpreneleh() const override { return FQpreneleh; }
    IUNIDoubleCollectionPtr GetQprenelew() const override { return FQprenelew; }
    IUNIDoubleCollectionPtr GetQprenelec() const override { return FQprenelec; }
    IUNIDoubleCollectionPtr GetQprenelev() const override { return FQprenelev; }
    IUNIDoubleCollectionPtr GetQprenelel() const override { return FQprenelel; }
    IUNIServiziDoubleCollectionPtr GetQelin() const override { return FQelin; }
    IUNIServiziDoubleCollectionPtr GetQaux() const override { return FQaux; }
    IUNIDoubleCollectionPtr GetQauxApp() const override { return FQauxApp; }
    IUNIServiziDoubleCollectionPtr GetQelused() const override { return FQelused; }
    IUNIDoubleCollectionPtr GetQelusedApp() const override { return FQelusedApp; }
    IUNIServiziDoubleCollectionPtr GetQelsurplus() const override { return FQelsurplus; }
    IUNIServiziDoubleCollectionPtr GetQelrdel() const override { return FQelrdel; }
    IUNIServiziDoubleCollectionPtr GetQelexp() const override { return FQelexp; }
    IUNIServiziDoubleCollectionPtr GetQcgelexp() const override { return FQcgelexp; }
    IUNIServiziDoubleCollectionPtr GetQPcgelexp() const override { return FQPcgelexp; }
    IUNIServiziDoubleCollectionPtr GetQPcgelrenexp() const override { return FQPcgelrenexp; }
    IUNIServiziDoublePtr GetCO2() const override { return FCO2; }

protected:
    TUNIClasse FClasse = TUNIClasse::uecE11;
    double FSuperficieUtile = 0;
    double FSuperficieDisperdente = 0;
    double FVolumeLordo = 0;
    double FAw = 0;
    using Series = std::shared_ptr<TUNIDoubleCollection>;
    using ServiziSeries = std::shared_ptr<TUNIServiziDoubleCollection>;
    Series FQHnd, FQWnd, FQCnd, FQh1;
    Series FQdinh, FQdinw, FQdinc;
    Series FQgnouth, FQgnoutw, FQgnoutc;
    ServiziSeries FQPnren, FQPren;
    Series FQprenter, FQprenterh, FQprenterw, FQprenterc;
    Series FQprenele, FQpreneleused, FQpreneleh, FQprenelew, FQprenelec, FQprenelev, FQprenelel;
    ServiziSeries FQelin, FQaux;
    Series FQauxApp;
    ServiziSeries FQelused;
    Series FQelusedApp;
    ServiziSeries FQelsurplus, FQelrdel, FQelexp, FQcgelexp, FQPcgelexp, FQPcgelrenexp;
    std::shared_ptr<TUNIServiziDouble> FCO2;
};

} // namespace kelvo::engine
