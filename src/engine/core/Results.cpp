#include "engine/core/Results.h"

namespace kelvo::engine {

using enum TUNIServizio;

KELVO_PROPERTIES(TUNIResults)
{
    using T = TUNIResults;
    P.Add("Classe", &T::FClasse);
    P.Add("SuperficieUtile", &T::FSuperficieUtile);
    P.Add("SuperficieDisperdente", &T::FSuperficieDisperdente);
    P.Add("VolumeLordo", &T::FVolumeLordo);
    P.Add("Aw", &T::FAw);
    P.Add("QHnd", &T::FQHnd);
    P.Add("QWnd", &T::FQWnd);
    P.Add("QCnd", &T::FQCnd);
    P.Add("Qh1", &T::FQh1);
    P.Add("Qdinh", &T::FQdinh);
    P.Add("Qdinw", &T::FQdinw);
    P.Add("Qdinc", &T::FQdinc);
    P.Add("Qgnouth", &T::FQgnouth);
    P.Add("Qgnoutw", &T::FQgnoutw);
    P.Add("Qgnoutc", &T::FQgnoutc);
    P.Add("QPnren", &T::FQPnren);
    P.Add("QPren", &T::FQPren);
    P.Add("Qprenter", &T::FQprenter);
    P.Add("Qprenterh", &T::FQprenterh);
    P.Add("Qprenterw", &T::FQprenterw);
    P.Add("Qprenterc", &T::FQprenterc);
    P.Add("Qprenele", &T::FQprenele);
    P.Add("Qpreneleused", &T::FQpreneleused);
    P.Add("Qpreneleh", &T::FQpreneleh);
    P.Add("Qprenelew", &T::FQprenelew);
    P.Add("Qprenelec", &T::FQprenelec);
    P.Add("Qprenelev", &T::FQprenelev);
    P.Add("Qprenelel", &T::FQprenelel);
    P.Add("Qelin", &T::FQelin);
    P.Add("Qaux", &T::FQaux);
    P.Add("QauxApp", &T::FQauxApp);
    P.Add("Qelused", &T::FQelused);
    P.Add("QelusedApp", &T::FQelusedApp);
    P.Add("Qelsurplus", &T::FQelsurplus);
    P.Add("Qelrdel", &T::FQelrdel);
    P.Add("Qelexp", &T::FQelexp);
    P.Add("Qcgelexp", &T::FQcgelexp);
    P.Add("QPcgelexp", &T::FQPcgelexp);
    P.Add("QPcgelrenexp", &T::FQPcgelrenexp);
    P.Add("CO2", &T::FCO2);
}

TUNIResults::TUNIResults(IXMLPersistent *ACollection) : TUNICollectionItem(ACollection)
{
    for (Series *s : {&FQHnd, &FQWnd, &FQCnd, &FQh1, &FQdinh, &FQdinw, &FQdinc, &FQgnouth, &FQgnoutw, &FQgnoutc,
                      &FQprenter, &FQprenterh, &FQprenterw, &FQprenterc, &FQprenele, &FQpreneleused, &FQpreneleh,
                      &FQprenelew, &FQprenelec, &FQprenelev, &FQprenelel, &FQauxApp, &FQelusedApp})
        *s = std::make_shared<TUNIDoubleCollection>();
    for (ServiziSeries *s : {&FQPnren, &FQPren, &FQaux, &FQelused, &FQelsurplus, &FQelrdel, &FQelexp, &FQcgelexp,
                             &FQPcgelexp, &FQPcgelrenexp})
        *s = std::make_shared<TUNIServiziDoubleCollection>();
    // Generation takes electricity only for heating, hot water and cooling.
    FQelin = std::make_shared<TUNIServiziDoubleCollection>(
        TUNIServizi{ueServizioRiscaldamento, ueServizioAcquaCalda, ueServizioRaffrescamento});
    FCO2 = std::make_shared<TUNIServiziDouble>();
}

} // namespace kelvo::engine
