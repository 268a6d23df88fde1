#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/EnvelopeLocali.h"
#include "engine/envelope/ZoneTermiche.h"

#include "engine/core/Errors.h"
#include "engine/core/Utils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvo::engine {

namespace {

constexpr double kSigma = 5.67e-8;

std::shared_ptr<TUNIDoubleCollection> Serie(double V)
{
    auto s = std::make_shared<TUNIDoubleCollection>();
    TUNIMonthValues m;
    m.Fill(V);
    s->SetValues(m);
    return s;
}

// The object two owner links up: the item above the collection that holds Obj.
IXMLPersistentPtr DueLivelliSopra(const TXMLPersistent &Obj)
{
    IXMLPersistentPtr collection = Obj.GetOwner();
    return collection ? collection->GetOwner() : nullptr;
}

IUNIEnginePtr EngineRichiesto(const TXMLPersistent &Obj)
{
    IUNIEnginePtr engine;
    if (!FindEngine(const_cast<TXMLPersistent &>(Obj).SharedSelf<IXMLPersistent>(), engine))
        throw EUNIException("La struttura del locale non appartiene a un motore di calcolo: non può essere calcolata");
    return engine;
}

std::string Identificativo(int32_t ID) { return std::to_string(ID); }

// The element an engine error names: the item itself, or for the shutter box
// and the panel the window they belong to.
int32_t IDElemento(const TUNICollectionItem &Elemento);

// A licensed table that is not supplied does not stop the calculation: the
// element records one critical error per table (the months took the neutral
// factor) and the error list tells the user the result is not valid.
void SegnalaTabelleMancanti(const IUNIEnginePtr &Engine, const TUNITabelleMancanti &Mancanti, int32_t ID)
{
    for (size_t t = 0; t < Mancanti.Mancante.size(); ++t)
        if (Mancanti.Mancante[t])
            AddUNIError(Engine, TUNIErrorLevel::ueErrorLevelCritical,
                        CodiceErroreTabellaMancante(TUNITabellaCoefficienti(t)), ID, 0, 0);
}

} // namespace

namespace {

int32_t IDElemento(const TUNICollectionItem &Elemento)
{
    if (Elemento.GetID() != 0) return Elemento.GetID();
    if (auto *finestra = CastTo<const TUNIStrutturaFinestra>(AsPersistentObject(Elemento.GetOwner().get())))
        return finestra->GetID();
    return 0;
}

} // namespace

double AzimutEsposizione(TUNIEsposizione Esposizione)
{
    using enum TUNIEsposizione;
    switch (Esposizione) {
    case ueOrizzontale:
    case ueSud: return 0;
    case ueSudOvest: return 45;
    case ueOvest: return 90;
    case ueNordOvest: return 135;
    case ueNord: return 180;
    case ueNordEst: return -135;
    case ueEst: return -90;
    case ueSudEst: return -45;
    }
    return 0;
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNILocaleStrutturaBase)
{
    using T = TUNILocaleStrutturaBase;
    P.Add("FhorAngolo", &T::FFhorAngolo);
    P.Add("FovAngolo", &T::FFovAngolo);
    P.Add("FfinAngolo", &T::FFfinAngolo);
    P.Add("Ffin1Angolo", &T::FFfin1Angolo);
    P.Add("Fhor", &T::FFhor);
    P.Add("Fov", &T::FFov);
    P.Add("Ffin", &T::FFfin);
    P.Add("Fshob", &T::FFshob);
    P.Add("Fhord", &T::FFhord);
    P.Add("Fovd", &T::FFovd);
    P.Add("Ffind", &T::FFfind);
    P.Add("Fshobd", &T::FFshobd);
    P.Add("hr", &T::Fhr);
    P.Add("Phirmn", &T::FPhirmn);
    P.Add("Fr", &T::FFr);
    P.Add("Phisol", &T::FPhisol);
    P.Add("PhisolH", &T::FPhisolH);
    P.Add("PhisolC", &T::FPhisolC);
}

TUNILocaleStrutturaBase::TUNILocaleStrutturaBase(IXMLPersistent *AOwner) : TUNICollectionItem(AOwner)
{
    FFhor = Serie(1);
    FFov = Serie(1);
    FFfin = Serie(1);
    FFshob = Serie(0);
    Fhr = Serie(0);
    FPhirmn = Serie(0);
    FPhisol = Serie(0);
    FPhisolH = Serie(0);
    FPhisolC = Serie(0);
}

IUNIEnginePtr TUNILocaleStrutturaBase::Engine() const { return EngineRichiesto(*this); }

IUNIStrutturaPtr TUNILocaleStrutturaBase::StrutturaSuperficie() const
{
    TUNILocaleStruttura *s = Superficie();
    return s ? s->GetStruttura() : nullptr;
}

bool TUNILocaleStrutturaBase::IsEsterna() const
{
    IUNIStrutturaPtr st = StrutturaSuperficie();
    if (!st) return false;
    if (st->GetTipo() == TUNITipoStruttura::uetsSoffittoEsterno) return true;
    return st->GetTipo() == TUNITipoStruttura::uetsPareteEsterna &&
           Superficie()->GetTerreno()->GetTipoTerreno() == TUNITipoScambioTerreno::ueTerrenoNessuno;
}

void TUNILocaleStrutturaBase::Calcola()
{
    if (!IsEsterna()) return;
    IUNIEnginePtr engine = Engine();
    TUNILocaleStruttura *superficie = Superficie();

    // Radiation towards the sky.
    const IUNIDoubleCollectionPtr Te = engine->GetTe(), Tcielo = engine->GetTcielo();
    const double eps = GetEmissivita(), A = GetArea(), U = GetU(), Rse = StrutturaSuperficie()->GetRse();
    for (int m = 1; m <= 12; ++m) {
        const double te = Te->GetValue(m), tc = Tcielo->GetValue(m), dt = te - tc;
        const double hr = Zero(dt) ? 0 : eps * kSigma * (std::pow(te + 273, 4) - std::pow(tc + 273, 4)) / dt;
        Fhr->SetValue(m, hr);
        FPhirmn->SetValue(m, A * U * Rse * hr * dt);
    }

    // Shading by obstructions, overhangs and fins.
    const TUNIEsposizione esp = superficie->GetEsposizione();
    if (esp != TUNIEsposizione::ueOrizzontale) {
        const double az = AzimutEsposizione(esp), Phi = engine->GetPhi();
        TUNITabelleMancanti mancanti;
        FFhor->AssignValues(CalcolaFhor(az, Phi, FFhorAngolo, &mancanti));
        FFov->AssignValues(CalcolaFov(az, Phi, FFovAngolo, &mancanti));
        const IUNIDoubleCollectionPtr f1 = CalcolaFfin(az, Phi, FFfinAngolo, &mancanti),
                                      f2 = CalcolaFfin(az, Phi, FFfin1Angolo, &mancanti);
        SegnalaTabelleMancanti(engine, mancanti, IDElemento(*this));
        for (int m = 1; m <= 12; ++m) {
            FFfin->SetValue(m, f1->GetValue(m) + f2->GetValue(m) - 1);
            FFshob->SetValue(m, FFhor->GetValue(m) * std::min(FFov->GetValue(m), FFfin->GetValue(m)));
        }
        FFhord = CalcolaFhord(FFhorAngolo);
        FFovd = CalcolaFovd(FFovAngolo);
        FFfind = CalcolaFfind(FFfinAngolo) + CalcolaFfind(FFfin1Angolo) - 1;
        FFshobd = FFhord * std::min(FFovd, FFfind);
    } else {
        for (auto *s : {FFhor.get(), FFov.get(), FFfin.get(), FFshob.get()}) s->SetValues(Serie(1)->GetValues());
        FFhord = FFovd = FFfind = FFshobd = 1;
    }
    FFr = (1 + std::cos(superficie->GetInclinazione() * kPi / 180)) / 2 * FFshobd;
}

IUNIDoubleCollectionPtr TUNILocaleStrutturaBase::CalcolaApportoSolare(const IUNIClimaProviderPtr &ClimaProvider) const
{
    if (!ClimaProvider) throw EUNIException("L'apporto solare richiede i dati climatici");
    TUNILocaleStruttura *superficie = Superficie();
    auto Phi = Serie(0);
    if (!superficie) return Phi;
    const IUNIDoubleCollectionPtr I = ClimaProvider->GetIsolazione(superficie->GetEsposizione());
    for (int m = 1; m <= 12; ++m) {
        const double i = I->GetValue(m);
        if (!std::isnan(i)) Phi->SetValue(m, i * FFshob->GetValue(m) * AreaSolare(m));
    }
    return Phi;
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNILocaleStrutturaOpaca)
{
    using T = TUNILocaleStrutturaOpaca;
    P.Add("Colore", &T::FColore).Stored(&T::ColoreStored);
    // The field: loading must not turn the colour custom.
    P.Add("Alfasol", &T::FAlfasol);
    P.Add("Asolop", &T::FAsolop);
}

void TUNILocaleStrutturaOpaca::SetAlfasol(double Value)
{
    FAlfasol = Value;
    FColore = TUNIColore::ueColoreCustom;
}

void TUNILocaleStrutturaOpaca::CalcolaOpaca(double Rse, double U, double A)
{
    if (!IsEsterna()) return;
    TUNILocaleStrutturaBase::Calcola();
    const TUNIColore colore = GetColore();
    if (colore != TUNIColore::ueColoreCustom) FAlfasol = GetSolarAbsorptance(colore);
    FAsolop = Rse * FAlfasol * U * A;
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNIStrutturaFinestraItem)
{
    using T = TUNIStrutturaFinestraItem;
    P.Add("Colore", &T::ColoreParete, &T::IgnoraColore).Stored(false);
    P.Add("Alfasol", &T::AlfasolParete, &T::Ignora).Stored(false);
}

TUNIStrutturaFinestra *TUNIStrutturaFinestraItem::Finestra() const
{
    return CastTo<TUNIStrutturaFinestra>(AsPersistentObject(GetOwner().get()));
}

TUNILocaleStruttura *TUNIStrutturaFinestraItem::Superficie() const
{
    TUNIStrutturaFinestra *f = Finestra();
    return f ? f->Superficie() : nullptr;
}

IUNILocaleStrutturaPtr TUNIStrutturaFinestraItem::GetLocaleStruttura() const
{
    TUNIStrutturaFinestra *f = Finestra();
    return f ? f->GetLocaleStruttura() : nullptr;
}

TUNIColore TUNIStrutturaFinestraItem::ColoreParete() const
{
    TUNILocaleStruttura *s = Superficie();
    return s ? s->GetColore() : TUNIColore::ueColoreCustom;
}

double TUNIStrutturaFinestraItem::AlfasolParete() const
{
    TUNILocaleStruttura *s = Superficie();
    return s ? s->GetAlfasol() : 0;
}

TUNIColore TUNIStrutturaFinestraItem::GetColore() const { return ColoreParete(); }

double TUNIStrutturaFinestraItem::GetArea() const
{
    IUNIFinestraItemPtr item = ItemTipo();
    return item ? item->GetA() : 0;
}

double TUNIStrutturaFinestraItem::GetU() const
{
    IUNIFinestraItemPtr item = ItemTipo();
    return item ? item->GetU() : 0;
}

double TUNIStrutturaFinestraItem::GetEmissivita() const
{
    IUNIStrutturaPtr st = StrutturaSuperficie();
    return st ? st->GetEmissivita() : 0;
}

void TUNIStrutturaFinestraItem::Calcola()
{
    IUNIStrutturaPtr st = StrutturaSuperficie();
    if (st) CalcolaOpaca(st->GetRse(), GetU(), GetArea());
}

KELVO_PROPERTIES(TUNIStrutturaFinestraCassonetto) {}

IUNICassonettoPtr TUNIStrutturaFinestraCassonetto::GetCassonetto() const
{
    TUNIStrutturaFinestra *f = Finestra();
    IUNIFinestraPtr tipo = f ? f->GetFinestra() : nullptr;
    return tipo ? tipo->GetCassonetto() : nullptr;
}

KELVO_PROPERTIES(TUNIStrutturaFinestraSottofinestra) {}

IUNISottofinestraPtr TUNIStrutturaFinestraSottofinestra::GetSottofinestra() const
{
    TUNIStrutturaFinestra *f = Finestra();
    IUNIFinestraPtr tipo = f ? f->GetFinestra() : nullptr;
    return tipo ? tipo->GetSottofinestra() : nullptr;
}

double TUNIStrutturaFinestraSottofinestra::GetEmissivita() const
{
    IUNISottofinestraPtr s = GetSottofinestra();
    if (IUNIStrutturaPtr st = s ? s->GetStruttura() : nullptr) return st->GetEmissivita();
    return TUNIStrutturaFinestraItem::GetEmissivita();
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNIStrutturaFinestra)
{
    using T = TUNIStrutturaFinestra;
    P.Add("IDFinestra", &T::FIDFinestra);
    P.Add("fshwith", &T::Ffshwith);
    P.Add("Fshgl", &T::FFshgl);
    P.Add("ggl", &T::Fggl);
    P.Add("FattoreRiduzione", &T::FFattoreRiduzione);
    P.Add("FattoreRiduzioneAssoluto", &T::FFattoreRiduzioneAssoluto);
    P.Add("FF", &T::FFF);
    P.Add("Cassonetto", &T::FCassonetto);
    P.Add("Sottofinestra", &T::FSottofinestra);
    P.Add("Asolw", &T::FAsolw);
    P.Add("FronteStrada", &T::FFronteStrada);
    P.Add("Um", &T::FUm);
    P.Add("UMensile", &T::FUMensile);
    P.Add("Area", &T::FArea);
}

TUNIStrutturaFinestra::TUNIStrutturaFinestra(IXMLPersistent *ACollection) : TUNILocaleStrutturaBase(ACollection)
{
    Ffshwith = Serie(0);
    FFshgl = Serie(0);
    Fggl = Serie(0);
    FFattoreRiduzione = Serie(1);
    FCassonetto = std::make_shared<TUNIStrutturaFinestraCassonetto>(this);
    FSottofinestra = std::make_shared<TUNIStrutturaFinestraSottofinestra>(this);
    FAsolw = Serie(0);
    FUMensile = Serie(0);
}

void TUNIStrutturaFinestra::SetFattoreRiduzione(double Value) { FFattoreRiduzione->SetValues(Serie(Value)->GetValues()); }

IUNIFinestraPtr TUNIStrutturaFinestra::GetFinestra() const
{
    if (FIDFinestra == 0) return nullptr;
    IUNIEnginePtr engine;
    if (!FindEngine(const_cast<TUNIStrutturaFinestra *>(this)->SharedSelf<IXMLPersistent>(), engine)) return nullptr;
    IUNIFinestrePtr finestre = engine->GetFinestre();
    return finestre ? finestre->FindByID(FIDFinestra) : nullptr;
}

IUNIFinestraPtr TUNIStrutturaFinestra::FinestraRichiesta() const
{
    IUNIFinestraPtr f = GetFinestra();
    if (!f)
        throw EUNIException("Il serramento " + Identificativo(FIDFinestra) +
                            " posto nella struttura del locale non è nell'archivio dei serramenti del calcolo");
    return f;
}

TUNILocaleStruttura *TUNIStrutturaFinestra::Superficie() const
{
    return CastTo<TUNILocaleStruttura>(AsPersistentObject(DueLivelliSopra(*this).get()));
}

IUNILocaleStrutturaPtr TUNIStrutturaFinestra::GetLocaleStruttura() const
{
    return Supports<IUNILocaleStruttura>(DueLivelliSopra(*this));
}

// The area typed for this opening, which may differ from its type's.
double TUNIStrutturaFinestra::GetArea() const
{
    if (!Zero(FArea)) return FArea;
    IUNIFinestraPtr f = GetFinestra();
    return f ? f->GetA() : 0;
}

double TUNIStrutturaFinestra::GetEmissivita() const
{
    IUNIVetrataPtr v = FinestraRichiesta()->GetSerramento1()->GetVetrata();
    if (!v)
        throw EUNIException("Il serramento " + Identificativo(FIDFinestra) +
                            " non ha una vetrata: la sua emissività non è nota");
    return v->GetEmissivita();
}

double TUNIStrutturaFinestra::GetUm() const { return Zero(FUm) ? GetU() : FUm; }

void TUNIStrutturaFinestra::Calcola()
{
    IUNIEnginePtr engine = Engine();
    IUNIFinestraPtr W = FinestraRichiesta();
    TUNILocaleStruttura *superficie = Superficie();
    if (!superficie) throw EUNIException("Il serramento non è posto in una struttura del locale");
    const bool diagnosi = engine->GetDiagnosi();
    IUNIZonaTermicaPtr zona;
    if (diagnosi) {
        IUNILocalePtr locale = superficie->GetLocale();
        zona = locale ? locale->GetZona() : nullptr;
        if (!zona) throw EUNIException("Il serramento non appartiene a una zona termica: la diagnosi non può usarlo");
    }

    // 1. Monthly U with the closure.
    const double U0 = W->GetU0(), DR = W->GetDR();
    if (Zero(U0) || Zero(DR)) {
        FUMensile->SetValues(Serie(U0)->GetValues());
    } else if (!diagnosi) {
        FUMensile->SetValues(Serie(0.6 / (DR + 1 / U0) + 0.4 * U0)->GetValues());
    } else {
        IUNIDoubleMatrixRiduzionePtr chiusure = zona->GetRiduzioneChiusure();
        for (int m = 1; m <= 12; ++m) {
            IUNIIntervalloFShutCollectionPtr mese = chiusure->GetMonth(m);
            double f = 0;
            for (int i = 1; i <= 6; ++i) f += 4 * mese->GetValue(i) / 24;
            FUMensile->SetValue(m, U0 * (1 - f) + f / (DR + 1 / U0));
        }
    }

    // 2. Sky and shading.
    TUNILocaleStrutturaBase::Calcola();

    // 3..6. Frame fraction, angular factor, screens and the equivalent solar area.
    // The frame takes the type's share of the opening's own area.
    IUNISerramentoPtr s1 = W->GetSerramento1();
    const double A = GetArea();
    FFF = s1->GetAf() / W->GetA();
    IUNIVetrataPtr vetrata = s1->GetVetrata();
    if (!vetrata)
        throw EUNIException("Il serramento " + Identificativo(FIDFinestra) +
                            " non ha una vetrata: la correzione angolare del fattore solare non è nota");
    const int tipo = int(vetrata->GetTipoVetrata());
    const TUNIEsposizione esp = superficie->GetEsposizione();
    const double az = AzimutEsposizione(esp);
    TUNITabelleMancanti angolo, schermi;
    const IUNIDoubleCollectionPtr Fw = esp == TUNIEsposizione::ueOrizzontale ? CalcolaFwOrizzontale(tipo, &angolo)
                                                                             : CalcolaFw(tipo, az, &angolo);
    if (diagnosi)
        Ffshwith->AssignValues(zona->GetRiduzioneSchermature());
    else
        Ffshwith->AssignValues(CalcolaFshwith(az, &schermi));
    // A missing table makes the result not valid only where its values enter
    // a figure: the sun reaches a window in an outer wall or in the roof, and
    // the screens' use weighs only a window that has a movable screen.
    const IUNIStrutturaPtr parete = superficie->GetStruttura();
    const bool alSole = parete && (parete->GetTipo() == TUNITipoStruttura::uetsPareteEsterna ||
                                   parete->GetTipo() == TUNITipoStruttura::uetsSoffittoEsterno);
    bool schermo = FFattoreRiduzioneAssoluto;
    for (int m = 1; m <= 12 && !schermo; ++m) schermo = FFattoreRiduzione->GetValue(m) != 1;
    if (alSole) {
        if (schermo)
            for (size_t t = 0; t < schermi.Mancante.size(); ++t)
                if (schermi.Mancante[t]) angolo.Mancante[t] = true;
        SegnalaTabelleMancanti(engine, angolo, GetID());
    }
    for (int m = 1; m <= 12; ++m) {
        const double ggl = Fw->GetValue(m) * W->Getggln();
        const double fsh = Ffshwith->GetValue(m), FR = FFattoreRiduzione->GetValue(m);
        Fggl->SetValue(m, ggl);
        if (FFattoreRiduzioneAssoluto) {
            const double geff = FR * fsh + (1 - fsh) * ggl;
            FFshgl->SetValue(m, geff / ggl);
            FAsolw->SetValue(m, A * (1 - FFF) * geff);
        } else {
            const double fshgl = FR * fsh + (1 - fsh);
            FFshgl->SetValue(m, fshgl);
            FAsolw->SetValue(m, ggl * fshgl * (1 - FFF) * A);
        }
    }

    // 7. The panel and the box.
    FSottofinestra->Calcola();
    FCassonetto->Calcola();

    // 8. Mean U, with the shutter box under the 2015 rules.
    FUm = FUMensile->GetValue(1);
    IUNICassonettoPtr box = W->GetCassonetto();
    if (engine->IsDM2015() && box->GetU() > kUNITolerance) {
        const double area = A + box->GetA();
        if (!Zero(area)) FUm = (A * GetU() + box->GetA() * box->GetU()) / area;
    }
}

TUNIFinestraLocale TUNIStrutturaFinestra::DatiLocale() const
{
    TUNIFinestraLocale d;
    d.FhorAngolo = FFhorAngolo;
    d.FovAngolo = FFovAngolo;
    d.FfinAngolo = FFfinAngolo;
    d.ggl = Fggl->GetValues();
    d.UMensile = FUMensile->GetValues();
    d.FF = FFF;
    if (IUNIFinestraPtr W = GetFinestra()) {
        d.A = GetArea();
        d.l = W->Getl();
        IUNISerramentoPtr s1 = W->GetSerramento1();
        d.Ag1 = s1->GetAg();
        d.A1 = s1->GetA();
        if (IUNIVetrataPtr v = s1->GetVetrata()) {
            d.Autopulente = v->GetAutopulente();
            d.tauD65 = v->GettauD65();
            d.k3 = v->Getk3();
        }
        d.ACassonetto = W->GetCassonetto()->GetA();
        d.UCassonetto = W->GetCassonetto()->GetU();
        d.ASottofinestra = W->GetSottofinestra()->GetA();
        d.USottofinestra = W->GetSottofinestra()->GetU();
    }
    return d;
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNIStrutturaPorta)
{
    P.Add("IDPorta", &TUNIStrutturaPorta::FIDPorta);
    P.Add("Area", &TUNIStrutturaPorta::FArea);
}

IUNIPortaPtr TUNIStrutturaPorta::GetPorta() const
{
    if (FIDPorta == 0) return nullptr;
    IUNIEnginePtr engine;
    if (!FindEngine(const_cast<TUNIStrutturaPorta *>(this)->SharedSelf<IXMLPersistent>(), engine)) return nullptr;
    IUNIPortePtr porte = engine->GetPorte();
    return porte ? porte->FindByID(FIDPorta) : nullptr;
}

IUNIPortaPtr TUNIStrutturaPorta::PortaRichiesta() const
{
    IUNIPortaPtr p = GetPorta();
    if (!p)
        throw EUNIException("La porta " + Identificativo(FIDPorta) +
                            " posta nella struttura del locale non è nell'archivio delle porte del calcolo");
    return p;
}

TUNILocaleStruttura *TUNIStrutturaPorta::Superficie() const
{
    return CastTo<TUNILocaleStruttura>(AsPersistentObject(DueLivelliSopra(*this).get()));
}

IUNILocaleStrutturaPtr TUNIStrutturaPorta::GetLocaleStruttura() const
{
    return Supports<IUNILocaleStruttura>(DueLivelliSopra(*this));
}

double TUNIStrutturaPorta::GetU() const
{
    IUNIPortaPtr p = GetPorta();
    return p ? p->GetU() : 0;
}

double TUNIStrutturaPorta::GetEmissivita() const { return PortaRichiesta()->GetEmissivita(); }

void TUNIStrutturaPorta::Calcola()
{
    // Only a door that sees the sky reads its type here.
    if (!IsEsterna()) return;
    IUNIPortaPtr p = PortaRichiesta();
    CalcolaOpaca(p->GetRse(), p->GetU(), FArea);
}

KELVO_PROPERTIES(TUNIStrutturaFinestre) {}
KELVO_PROPERTIES(TUNIStrutturaPorte) {}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNILocaleStrutturaTerreno)
{
    using T = TUNILocaleStrutturaTerreno;
    P.Add("TipoTerreno", &T::FTipoTerreno);
    P.Add("TipoIsolamento", &T::FTipoIsolamento).Stored(&T::IsAppoggiato);
    P.Add("Perimetro", &T::FPerimetro).Stored(&T::HasTerreno);
    P.Add("SpessorePareti", &T::FSpessorePareti).Stored(&T::HasTerreno);
    P.Add("D", &T::FD).Stored(&T::HasTerreno);
    P.Add("dis", &T::Fdis).Stored(&T::HasTerreno);
    P.Add("Lambdais", &T::FLambdais).Stored(&T::HasTerreno);
    P.Add("z", &T::Fz).Stored(&T::HasTerreno);
    P.Add("Uw", &T::FUw).Stored(&T::HasTerreno);
    P.Add("Epsilon", &T::FEpsilon).Stored(&T::HasTerreno);
    P.Add("Ug", &T::FUg).Stored(&T::HasTerreno);
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNILocaleStruttura)
{
    using T = TUNILocaleStruttura;
    P.Add("IDStruttura", &T::FIDStruttura);
    P.Add("Finestre", &T::FFinestre);
    P.Add("Porte", &T::FPorte);
    P.Add("PontiTermici", &T::FPontiTermici);
    P.Add("IDLocaleAdiacente", &T::FIDLocaleAdiacente).Stored(&T::LocaleAdiacenteStored);
    P.Add("Terreno", &T::FTerreno);
    P.Add("AreaLorda", &T::FAreaLorda);
    P.Add("Area", &T::FArea);
    P.Add("Esposizione", &T::FEsposizione);
    P.Add("CoperturaPiana", &T::FCoperturaPiana).Stored(&T::CoperturaStored);
    P.Add("Riflettanza", &T::FRiflettanza).Stored(&T::CoperturaStored);
    P.Add("Cap10", &T::FCap10);
    P.Add("Inclinazione", &T::FInclinazione);
    P.Add("Facciata", &T::FFacciata);
    P.Add("U", &T::FU);
    P.Add("Um", &T::FUm);
    P.Add("Am", &T::FAm);
    P.Add("Uc", &T::FUc);
}

TUNILocaleStruttura::TUNILocaleStruttura(IXMLPersistent *ACollection) : TUNILocaleStrutturaOpaca(ACollection)
{
    FFinestre = std::make_shared<TUNIStrutturaFinestre>(this);
    FPorte = std::make_shared<TUNIStrutturaPorte>(this);
    FPontiTermici = std::make_shared<TUNIStrutturaPontiTermici>(this);
    FTerreno = std::make_shared<TUNILocaleStrutturaTerreno>(this);
}

bool TUNILocaleStruttura::CoperturaStored() const
{
    TUNITipoStruttura t;
    return GetTipoStruttura(t) && t == TUNITipoStruttura::uetsSoffittoEsterno;
}

IUNILocalePtr TUNILocaleStruttura::GetLocale() const { return Supports<IUNILocale>(DueLivelliSopra(*this)); }

IUNIStrutturaPtr TUNILocaleStruttura::GetStruttura() const
{
    if (FIDStruttura == 0) return nullptr;
    IUNIEnginePtr engine;
    // The object itself, without a cast: this is asked for every surface many times over.
    if (!FindEngine(const_cast<TUNILocaleStruttura *>(this)->weak_from_this().lock(), engine)) return nullptr;
    IUNIStrutturePtr strutture = engine->GetStrutture();
    return strutture ? strutture->FindByID(FIDStruttura) : nullptr;
}

IUNIStrutturaPtr TUNILocaleStruttura::StrutturaRichiesta() const
{
    IUNIStrutturaPtr s = GetStruttura();
    if (!s)
        throw EUNIException("La struttura " + Identificativo(FIDStruttura) +
                            " del locale non è nell'archivio delle strutture del calcolo");
    return s;
}

bool TUNILocaleStruttura::GetTipoStruttura(TUNITipoStruttura &Tipo) const
{
    IUNIStrutturaPtr s = GetStruttura();
    if (!s) return false;
    Tipo = s->GetTipo();
    return true;
}

IUNILocalePtr TUNILocaleStruttura::GetLocaleAdiacente() const
{
    if (FIDLocaleAdiacente == 0) return nullptr;
    IUNIEnginePtr engine;
    if (!FindEngine(const_cast<TUNILocaleStruttura *>(this)->weak_from_this().lock(), engine)) return nullptr;
    return engine->FindLocale(FIDLocaleAdiacente);
}

IUNILocaleStrutturaPtr TUNILocaleStruttura::GetLocaleStruttura() const
{
    return const_cast<TUNILocaleStruttura *>(this)->SharedSelf<IUNILocaleStruttura>();
}

double TUNILocaleStruttura::GetRse() const { return StrutturaRichiesta()->GetRse(); }

double TUNILocaleStruttura::GetEmissivita() const { return StrutturaRichiesta()->GetEmissivita(); }

std::vector<TUNIFinestraLocale> TUNILocaleStruttura::GetFinestreLocale() const
{
    std::vector<TUNIFinestraLocale> r;
    for (int i = 0; i < FFinestre->GetCount(); ++i)
        r.push_back(dynamic_cast<TUNIStrutturaFinestra &>(*FFinestre->GetItem(i)).DatiLocale());
    return r;
}

double TUNILocaleStruttura::GetHPontiAperture() const
{
    double H = 0;
    for (int i = 0; i < FPontiTermici->GetCount(); ++i) {
        IUNIStrutturaPonteTermicoPtr b = FPontiTermici->GetItem(i);
        if (IUNIPonteTermicoPtr p = b->GetPonteTermico()) H += p->GetPsi() * b->GetLunghezza();
    }
    for (int i = 0; i < FFinestre->GetCount(); ++i) {
        IUNIStrutturaFinestraPtr posata = FFinestre->GetItem(i);
        IUNIFinestraPtr W = posata->GetFinestra();
        if (!W) continue;
        H += W->GetU0() * posata->GetArea();
        if (IUNIPonteTermicoPtr p = W->GetPonteTermico()) H += p->GetPsi() * W->GetP();
    }
    for (int i = 0; i < FPorte->GetCount(); ++i) {
        IUNIStrutturaPortaPtr d = FPorte->GetItem(i);
        H += d->GetU() * d->GetArea();
    }
    return H;
}

void TUNILocaleStruttura::Calcola()
{
    IUNIEnginePtr engine = Engine();
    IUNIStrutturaPtr st = StrutturaRichiesta();
    const bool dm2015 = engine->IsDM2015();

    // 1, 2. U of the structure and the net area.
    FU = st->GetU();
    std::vector<IUNIFinestraPtr> tipi;
    FArea = FAreaLorda;
    for (int i = 0; i < FFinestre->GetCount(); ++i) {
        auto &posata = dynamic_cast<TUNIStrutturaFinestra &>(*FFinestre->GetItem(i));
        tipi.push_back(posata.FinestraRichiesta());
        FArea -= posata.GetArea();
    }
    for (const IUNIFinestraPtr &W : tipi) {
        if (W->GetSottofinestra()->GetU() > kUNITolerance) FArea -= W->GetSottofinestra()->GetA();
        if (W->GetCassonetto()->GetU() > kUNITolerance) FArea -= W->GetCassonetto()->GetA();
    }
    for (int i = 0; i < FPorte->GetCount(); ++i) FArea -= FPorte->GetItem(i)->GetArea();

    // 3. The ground.
    CalcolaTerreno();

    // 4. The opaque part: the wall with the panels (and before 2015 the boxes).
    FAm = FArea;
    double S = FArea * FU;
    for (const IUNIFinestraPtr &W : tipi) {
        IUNISottofinestraPtr sf = W->GetSottofinestra();
        if (sf->GetU() > kUNITolerance) {
            FAm += sf->GetA();
            S += sf->GetU() * sf->GetA();
        }
        IUNICassonettoPtr box = W->GetCassonetto();
        if (!dm2015 && box->GetU() > kUNITolerance) {
            FAm += box->GetA();
            S += box->GetU() * box->GetA();
        }
    }
    FUm = FAm <= kUNITolerance ? FU : S / FAm;

    // 5. Thermal bridges.
    CalcolaUc(S);

    // 6, 7. Heat capacity, sky and sun.
    FCap10 = st->GetC() * FArea;
    CalcolaOpaca(st->GetRse(), st->GetU(), FArea);

    // 8. Windows and doors.
    for (int i = 0; i < FFinestre->GetCount(); ++i) FFinestre->GetItem(i)->Calcola();
    for (int i = 0; i < FPorte->GetCount(); ++i) FPorte->GetItem(i)->Calcola();
}

void TUNILocaleStruttura::CalcolaUc(double S)
{
    IUNIEnginePtr engine = Engine();
    double B = 0;
    for (int i = 0; i < FPontiTermici->GetCount(); ++i) {
        IUNIStrutturaPonteTermicoPtr b = FPontiTermici->GetItem(i);
        IUNIPonteTermicoPtr p = b->GetPonteTermico();
        if (!p || !p->GetCorrezioneRichiesta()) continue;
        // A bridge within 15 % of the wall's own losses is left out.
        if (b->GetLf() * FU * 1.15 >= p->GetPsi()) continue;
        B += b->GetLunghezza() * p->GetPsi();
    }
    if (engine->IsDM2015()) {
        for (int i = 0; i < FFinestre->GetCount(); ++i) {
            IUNIFinestraPtr W = FFinestre->GetItem(i)->GetFinestra();
            if (IUNIPonteTermicoPtr p = W ? W->GetPonteTermico() : nullptr) B += p->GetPsi() * W->GetP();
        }
    }
    FUc = FAm <= kUNITolerance ? FUm : (S + B) / FAm;
}

void TUNILocaleStruttura::CalcolaTerreno()
{
    using enum TUNITipoScambioTerreno;
    IUNIStrutturaPtr st = StrutturaRichiesta();
    const TUNITipoStruttura tipo = st->GetTipo();
    const bool parete = tipo == TUNITipoStruttura::uetsPareteEsterna;
    if (!parete && tipo != TUNITipoStruttura::uetsPavimentoEsterno) return;
    const TUNILocaleStrutturaTerreno &g = *FTerreno;
    if (g.GetTipoTerreno() == ueTerrenoNessuno) return;
    IUNIEnginePtr engine = Engine();
    const double Us = st->GetU();

    auto semplificato = [&] {
        return (!parete && g.GetTipoTerreno() == ueTerrenoSospeso) ? 0.8 * Us : 0.45 * Us;
    };
    if (!engine->GetCalcoloAnaliticoTerreno()) {
        FU = semplificato();
        return;
    }

    const double lambda = engine->GetLambdaTerreno();
    if (parete) {
        // A basement wall.
        const double w = st->GetSpessore(), z = g.Getz();
        const double dt = g.GetUg() > 0 ? w + lambda / g.GetUg() : w;
        const double dw = lambda / Us;
        const double d = std::min(dw, dt);
        FU = (2 * lambda / (kPi * z)) * (1 + 0.5 * d / (d + z)) * std::log(z / dw + 1);
        return;
    }

    IUNIEdificioPtr edificio = FindOwnerSupporting<IUNIEdificio>(SharedSelf<IXMLPersistent>());
    const double Bp = edificio ? edificio->GetB() : 0;
    if (std::fabs(Bp) <= kUNITolerance) {
        // Without B' the floor would lose nothing to the ground: say so and
        // take the simplified factor instead.
        AddUNIError(engine, TUNIErrorLevel::ueErrorLevelWarning, kErroreTerrenoSenzaB, GetID(), 0, 0);
        FU = semplificato();
        return;
    }
    const double dt = g.GetSpessorePareti() + lambda / Us;
    switch (g.GetTipoTerreno()) {
    case ueTerrenoAppoggiato: {
        double U0 = Bp <= dt ? lambda / (0.457 * Bp + dt)
                             : (2 * lambda / (kPi * Bp + dt)) * std::log(kPi * Bp / dt + 1);
        const TUNITipoIsolamento iso = g.GetTipoIsolamento();
        if (iso != TUNITipoIsolamento::ueTerrenoIsolamentoNessuno) {
            const double dp = lambda * (g.Getdis() / g.GetLambdais() - g.Getdis() / lambda);
            const double D = iso == TUNITipoIsolamento::ueTerrenoIsolamentoVerticale ? 2 * g.GetD() : g.GetD();
            const double dPsi = -(lambda / kPi) * (std::log(D / dt + 1) - std::log(D / (dt + dp) + 1));
            U0 += 2 * dPsi / Bp;
        }
        FU = U0;
        break;
    }
    case ueTerrenoSospeso: {
        const double dg = g.GetSpessorePareti() + lambda / g.GetUg();
        const double Ugp = (2 * lambda / (kPi * Bp + dg)) * std::log(kPi * Bp / dg + 1);
        const double Rf = 1 / Us - 0.04 + 0.17;
        const double Ux =
            2 * g.Getz() * g.GetUw() / Bp + 1450 * g.GetEpsilon() * engine->GetVelocitaVento() * engine->GetFw() / Bp;
        FU = 1 / (Rf + 1 / (Ugp + Ux));
        break;
    }
    case ueTerrenoInterrato: {
        const double d = dt + g.Getz() / 2;
        FU = Bp <= d ? lambda / (0.457 * Bp + d) : (2 * lambda / (kPi * Bp + d)) * std::log(kPi * Bp / d + 1);
        break;
    }
    case ueTerrenoNessuno: break;
    }
}

int TUNILocaleStruttura::GetTipoConfine() const
{
    IUNILocalePtr locale = GetLocale();
    IUNIZonaTermicaPtr zona = locale ? locale->GetZona() : nullptr;
    if (zona && zona->GetRiscaldata()) {
        IUNILocalePtr adiacente = GetLocaleAdiacente();
        IUNIZonaTermicaPtr zonaAdiacente = adiacente ? adiacente->GetZona() : nullptr;
        if (!zonaAdiacente || !zonaAdiacente->GetRiscaldata()) return 2;
        auto u1 = FindOwnerSupporting<IUNISubalterno>(zona), u2 = FindOwnerSupporting<IUNISubalterno>(zonaAdiacente);
        return SameObject(u1, u2) ? 0 : 1;
    }
    IUNIEnginePtr engine = Engine();
    TUNITipoStruttura t;
    if (engine->IsVerificaAbilitata() && GetTipoStruttura(t) &&
        (t == TUNITipoStruttura::uetsPareteEsterna || t == TUNITipoStruttura::uetsPavimentoEsterno ||
         t == TUNITipoStruttura::uetsSoffittoEsterno))
        return 1;
    return 0;
}

// ---------------------------------------------------------------------------

void RegisterEnvelopeClasses()
{
    RegisterLocaleStrutturaClass(ClassOf<TUNILocaleStruttura>());
    // A zone class set earlier (a stand-in of a test) is kept.
    if (!ZonaTermicaClass()) RegisterZonaTermica();
}

} // namespace kelvo::engine
