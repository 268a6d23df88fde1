#include "engine/rules/Certificazioni.h"

#include "engine/rules/RulesLocali.h"

#include "engine/core/Main.h"
#include "engine/core/Utils.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/GeneratoriFotovoltaico.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace kelvo::engine {

namespace {

using enum TUNIServizio;

constexpr int kGiorniMese[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kLuglio = 7;
// The periodic transmittance of an envelope without opaque elements to average.
constexpr double kYIEPredefinita = 0.14;

// The quotient of needs over primary energy; 0/0 means no such service, not a zero efficiency.
double Rendimento(double Fabbisogno, double Primaria)
{
    const double eta = Fabbisogno / Primaria;
    return std::isnan(eta) ? kInf : eta;
}

// A link of the zone serves one of the services (virtual default plants
// included). The classification reference building drops its plants once it
// has given its zones the primary energy of the services it takes as served:
// a zone left without links is served where it has that energy.
bool ZonaHasServizio(const IUNIZonaTermica &Zona, TUNIServizio Servizio)
{
    auto zona = dynamic_cast<const TUNIZonaTermica *>(&Zona);
    if (!zona) return false;
    IUNICentraliTermicheItemsPtr link = zona->GetCentraliTermiche();
    if (link->GetCount() == 0) return zona->GetQPnren()->GetServizio(Servizio)->Sum() != 0;
    for (int i = 0; i < link->GetCount(); ++i)
        if (link->GetItem(i)->GetServizi().Contains(Servizio)) return true;
    return false;
}

// The distinct buildings of the certificate's units, in the order met.
std::vector<IUNIEdificioPtr> Edifici(const IUNISubalterniItems &Subalterni)
{
    std::vector<IUNIEdificioPtr> edifici;
    for (int i = 0; i < Subalterni.GetCount(); ++i) {
        IUNISubalternoPtr subalterno = Subalterni.GetItem(i)->GetSubalterno();
        if (!subalterno) continue;
        IUNIEdificioPtr edificio = subalterno->GetEdificio();
        if (!edificio) continue;
        bool presente = false;
        for (const IUNIEdificioPtr &e : edifici) presente = presente || e == edificio;
        if (!presente) edifici.push_back(edificio);
    }
    return edifici;
}

// The annual need of a service over the zones of the certificate that a plant serves for it.
double SommaFabbisognoZoneServite(const IUNISubalterniItems &Subalterni, TUNIServizio Servizio,
                                  IUNIDoubleCollectionPtr (IUNIResults::*Fabbisogno)() const)
{
    double somma = 0;
    PerOgniZona(Subalterni, [&](const IUNIZonaTermicaPtr &zona) {
        if (ZonaHasServizio(*zona, Servizio)) somma += ((*zona).*Fabbisogno)()->Sum();
    });
    return somma;
}

void Somma(const IUNIDoubleCollectionPtr &Totale, const IUNIDoubleCollectionPtr &Parte) { Totale->Add(Parte); }

void SommaServizi(const IUNIServiziDoubleCollectionPtr &Totale, const IUNIServiziDoubleCollectionPtr &Parte)
{
    for (int s = 0; s < kServiziCount; ++s)
        Totale->GetServizio(ServizioAt(s))->Add(Parte->GetServizio(ServizioAt(s)));
}

} // namespace

// ---------------------------------------------------------------------------
// Dwelling units and audit consumptions

KELVO_PROPERTIES(TUNISubalterniItem) { P.Add("IDSubalterno", &TUNISubalterniItem::FIDSubalterno); }

IUNISubalternoPtr TUNISubalterniItem::GetSubalterno() const
{
    IUNIEnginePtr engine;
    if (!FindEngine(const_cast<TUNISubalterniItem *>(this)->SharedSelf<IInterface>(), engine)) return nullptr;
    return engine->FindSubalterno(FIDSubalterno);
}

KELVO_PROPERTIES(TUNISubalterniItems) {}

int TUNISubalterniItems::IndexOf(const IUNISubalternoPtr &Subalterno) const
{
    const IUNISubalterniItems &items = *this;
    for (int i = 0; i < GetCount(); ++i)
        if (items.GetItem(i)->GetSubalterno() == Subalterno) return i;
    return -1;
}

KELVO_PROPERTIES(TUNIConsumoDiagnosiItem)
{
    using T = TUNIConsumoDiagnosiItem;
    P.Add("IDCombustibile", &T::FIDCombustibile);
    P.Add("ConsumoTeorico", &T::FConsumoTeorico);
    P.Add("ConsumoEffettivo", &T::FConsumoEffettivo);
    P.Add("CostoTeorico", &T::FCostoTeorico);
    P.Add("CostoEffettivo", &T::FCostoEffettivo);
    P.Add("Prezzo", &T::FPrezzo);
}

KELVO_PROPERTIES(TUNIConsumiDiagnosiItems) {}

// ---------------------------------------------------------------------------
// The certificate

KELVO_PROPERTIES(TUNICertificazione)
{
    using T = TUNICertificazione;
    P.Add("Subalterni", &T::FSubalterni);
    P.Add("Strutture", &T::FStrutture);
    P.Add("Porte", &T::FPorte);
    P.Add("Finestre", &T::FFinestre);
    P.Add("Vetrate", &T::FVetrate);
    P.Add("SuperficieUtileRaffrescata", &T::FSuperficieUtileRaffrescata);
    P.Add("VolumeLordoRaffrescato", &T::FVolumeLordoRaffrescato);
    P.Add("EPHLim", &T::FEPHLim);
    P.Add("EPHLimRiq", &T::FEPHLimRiq);
    P.Add("EPWLim", &T::FEPWLim);
    P.Add("EPglLim", &T::FEPglLim);
    P.Add("EPHndLim", &T::FEPHndLim);
    P.Add("EPCndLim", &T::FEPCndLim);
    P.Add("etaHlim", &T::FetaHlim);
    P.Add("etaWlim", &T::FetaWlim);
    P.Add("etaClim", &T::FetaClim);
    P.Add("EPHFissato", &T::FEPHFissato);
    P.Add("etagHLim", &T::FetagHLim);
    P.Add("fAsolest", &T::FfAsolest);
    P.Add("fAsolestlim", &T::FfAsolestlim);
    P.Add("YIE", &T::FYIE);
    P.Add("HT", &T::FHT);
    P.Add("HTlim", &T::FHTlim);
    P.Add("VerificaFER", &T::FVerificaFER);
    P.Add("Verificata", &T::FVerificata);
    P.Add("VerificataRiq", &T::FVerificataRiq);
    P.Add("VerificataVol", &T::FVerificataVol);
    P.Add("VerificaTrasmittanze", &T::FVerificaTrasmittanze);
    P.Add("VerificaGlaser", &T::FVerificaGlaser);
    P.Add("VerificaMasse", &T::FVerificaMasse);
    P.Add("ConsumiDiagnosi", &T::FConsumiDiagnosi);
    P.Add("IsNZEB", &T::FIsNZEB);
    // Comes from the document at every load.
    P.Add("n50BDT", &T::Fn50BDT).Stored(false);
}

TUNICertificazione::TUNICertificazione(IXMLPersistent *ACollection)
    : TUNIResults(ACollection),
      FSubalterni(std::make_shared<TUNISubalterniItems>(this)),
      FStrutture(std::make_shared<TUNICertificazioneStrutture>(this)),
      FPorte(std::make_shared<TUNICertificazionePorte>(this)),
      FFinestre(std::make_shared<TUNICertificazioneFinestre>(this)),
      FVetrate(std::make_shared<TUNICertificazioneVetrate>(this)),
      FConsumiDiagnosi(std::make_shared<TUNIConsumiDiagnosiItems>(this))
{
}

IUNIEnginePtr TUNICertificazione::Engine() const
{
    IUNIEnginePtr engine;
    if (!FindEngine(const_cast<TUNICertificazione *>(this)->SharedSelf<IInterface>(), engine))
        throw EUNIException("La certificazione " + std::to_string(GetID()) + " non appartiene a un motore di calcolo");
    return engine;
}

double TUNICertificazione::PerSuperficieOVolume(bool Superficie, double Quantita) const
{
    return Superficie ? Quantita / FSuperficieUtile : Quantita / FVolumeLordo;
}

// --- indices

double TUNICertificazione::GetEPi() const
{
    return PerSuperficieOVolume(Engine()->IsClasseResidenziale(FClasse),
                                FQPnren->GetServizio(ueServizioRiscaldamento)->Sum());
}

double TUNICertificazione::GetEPHnd() const
{
    return PerSuperficieOVolume(Engine()->IsIndiceSuSuperficie(FClasse), FQHnd->Sum());
}

double TUNICertificazione::GetEPWnd() const
{
    return PerSuperficieOVolume(Engine()->IsIndiceSuSuperficie(FClasse), FQWnd->Sum());
}

double TUNICertificazione::GetEPCnd() const
{
    return PerSuperficieOVolume(Engine()->IsIndiceSuSuperficie(FClasse), FQCnd->Sum());
}

double TUNICertificazione::GetEPHnren() const { return GetEPnrenServizio(ueServizioRiscaldamento); }

double TUNICertificazione::GetEPWnren() const { return GetEPnrenServizio(ueServizioAcquaCalda); }

double TUNICertificazione::GetEPglnren() const
{
    return Engine()->GetEPglnren(const_cast<TUNICertificazione *>(this)->SharedSelf<IUNIResults>());
}

double TUNICertificazione::GetEPglren() const
{
    return Engine()->GetEPglren(const_cast<TUNICertificazione *>(this)->SharedSelf<IUNIResults>());
}

double TUNICertificazione::GetEPgltot() const
{
    if (Engine()->IsDM2015()) return GetEPglnren() + GetEPglren();
    return GetEPHnren() + GetEPWnren();
}

double TUNICertificazione::GetEPnrenServizio(TUNIServizio Servizio) const
{
    return Engine()->GetEPnrenServizio(const_cast<TUNICertificazione *>(this)->SharedSelf<IUNIResults>(), Servizio);
}

double TUNICertificazione::GetEPrenServizio(TUNIServizio Servizio) const
{
    return Engine()->GetEPrenServizio(const_cast<TUNICertificazione *>(this)->SharedSelf<IUNIResults>(), Servizio);
}

double TUNICertificazione::GetEmissioniCO2() const
{
    return Engine()->GetEmissioniCO2(const_cast<TUNICertificazione *>(this)->SharedSelf<IUNIResults>());
}

std::string TUNICertificazione::GetUnitaFabbisogno() const
{
    return Engine()->IsIndiceSuSuperficie(FClasse) ? "kWh/m²" : "kWh/m³";
}

std::string TUNICertificazione::GetUnitaEP() const
{
    return Engine()->IsClasseResidenziale(FClasse) ? "kWh/m²" : "kWh/m³";
}

// --- global efficiencies

double TUNICertificazione::GetEtaH() const
{
    return Rendimento(FQHnd->Sum(), FQPnren->GetServizio(ueServizioRiscaldamento)->Sum() +
                                        FQPren->GetServizio(ueServizioRiscaldamento)->Sum());
}

double TUNICertificazione::GetEtaW() const
{
    return Rendimento(SommaFabbisognoZoneServite(*FSubalterni, ueServizioAcquaCalda, &IUNIResults::GetQWnd),
                      FQPnren->GetServizio(ueServizioAcquaCalda)->Sum() +
                          FQPren->GetServizio(ueServizioAcquaCalda)->Sum());
}

double TUNICertificazione::GetEtaC() const
{
    return Rendimento(SommaFabbisognoZoneServite(*FSubalterni, ueServizioRaffrescamento, &IUNIResults::GetQCnd),
                      FQPnren->GetServizio(ueServizioRaffrescamento)->Sum() +
                          FQPren->GetServizio(ueServizioRaffrescamento)->Sum());
}

// --- renewable quantities (the limits and shares are with the checks)

double TUNICertificazione::GetPotenzaFV() const
{
    // Every plant that serves any zone of the buildings, whether or not the
    // zone belongs to the certificate: the panels are the building's.
    std::vector<IUNICentraleElettricaPtr> centrali;
    auto aggiungi = [&centrali](const IUNICentraleElettricaItemPtr &Item) {
        IUNICentraleElettricaPtr c = Item ? Item->GetCentraleElettrica() : nullptr;
        if (!c) return;
        for (const IUNICentraleElettricaPtr &e : centrali)
            if (e == c) return;
        centrali.push_back(c);
    };
    for (const IUNIEdificioPtr &edificio : Edifici(*FSubalterni)) {
        IUNISubalterniPtr subalterni = edificio->GetSubalterni();
        for (int i = 0; i < subalterni->GetCount(); ++i) {
            IUNIZoneTermichePtr zone = subalterni->GetItem(i)->GetZoneTermiche();
            for (int z = 0; z < zone->GetCount(); ++z) {
                auto zona = std::dynamic_pointer_cast<TUNIZonaTermica>(zone->GetItem(z));
                if (!zona) continue;
                aggiungi(zona->GetCentraleElettrica());
                IUNICentraliTermicheItemsPtr link = zona->GetCentraliTermiche();
                for (int l = 0; l < link->GetCount(); ++l)
                    if (IUNICentraleTermicaPtr ct = link->GetItem(l)->GetCentraleTermica())
                        aggiungi(ct->GetCentraleElettrica());
            }
        }
    }
    double potenza = 0;
    for (const IUNICentraleElettricaPtr &c : centrali) {
        IUNIGeneratoriFVPtr generatori = c->GetGeneratori();
        for (int g = 0; g < generatori->GetCount(); ++g) potenza += generatori->GetItem(g)->GetPotenzaPicco();
    }
    return potenza;
}

// --- site and buildings

IUNIDoubleCollectionPtr TUNICertificazione::GetIrradianzaRiferimento() const
{
    auto serie = std::make_shared<TUNIDoubleCollection>();
    std::shared_ptr<TUNIDatiClimatici> siti = TUNIDatiClimatici::Create();
    if (IUNIDatiClimaticiItemPtr roma = siti->FindBySigla("RM")) {
        IUNIIrradiazioniPtr irr = roma->GetIrradiazioni();
        for (int m = 1; m <= 12; ++m)
            serie->SetValue(m, (irr->GetHb()->GetValue(m) + irr->GetHd()->GetValue(m)) / 0.0864);
    } else {
        serie->AssignValues(Engine()->GetIsolH());
    }
    return serie;
}

double TUNICertificazione::GetIrradianzaMassima() const
{
    IUNIDoubleCollectionPtr isolH = Engine()->GetIsolH();
    double massima = 0;
    for (int m = 1; m <= 12; ++m)
        if (isolH->GetValue(m) > massima) massima = isolH->GetValue(m);
    return massima;
}

double TUNICertificazione::GetSuperficiePianta() const
{
    double superficie = 0;
    for (const IUNIEdificioPtr &edificio : Edifici(*FSubalterni)) superficie += edificio->GetSuperficiePianta();
    return superficie;
}

IUNICentraliTermicheListPtr TUNICertificazione::GetCentraliTermiche(TUNIServizi Servizi) const
{
    auto lista = std::make_shared<TUNIListOf<IUNICentraleTermica>>();
    PerOgniZona(*FSubalterni, [&](const IUNIZonaTermicaPtr &z) {
        auto zona = std::dynamic_pointer_cast<TUNIZonaTermica>(z);
        if (!zona) return;
        IUNICentraliTermicheItemsPtr link = zona->GetCentraliTermiche();
        for (int l = 0; l < link->GetCount(); ++l) {
            auto item = link->GetItem(l);
            if ((item->GetServizi() * Servizi).Empty()) continue;
            IUNICentraleTermicaPtr centrale = item->GetCentraleTermica();
            if (centrale && lista->IndexOf(centrale) < 0) lista->Add(centrale);
        }
    });
    return lista;
}

// --- aggregation

void TUNICertificazione::Calcola()
{
    FSuperficieUtile = 0;
    FSuperficieUtileRaffrescata = 0;
    FVolumeLordoRaffrescato = 0;
    FSuperficieDisperdente = 0;
    FVolumeLordo = 0;
    FAw = 0;
    for (Series *s : {&FQHnd, &FQWnd, &FQCnd, &FQh1, &FQdinh, &FQdinw, &FQdinc, &FQgnouth, &FQgnoutw, &FQgnoutc,
                      &FQprenter, &FQprenterh, &FQprenterw, &FQprenterc, &FQprenele, &FQpreneleused, &FQpreneleh,
                      &FQprenelew, &FQprenelec, &FQprenelev, &FQprenelel, &FQauxApp, &FQelusedApp})
        (*s)->Clear();
    for (ServiziSeries *s : {&FQPnren, &FQPren, &FQelin, &FQaux, &FQelused, &FQelsurplus, &FQelrdel, &FQelexp,
                             &FQcgelexp, &FQPcgelexp, &FQPcgelrenexp})
        (*s)->Clear();
    FCO2->Clear();

    // Gross volume by building category, in the order the categories are met.
    std::vector<std::pair<TUNIClasse, double>> volumi;

    PerOgniZona(*FSubalterni, [&](const IUNIZonaTermicaPtr &z) {
        if (!z->GetCalcolata()) return;
        const IUNIZonaTermica &zona = *z;

        bool trovata = false;
        for (auto &[classe, volume] : volumi)
            if (classe == zona.GetClasse()) {
                volume += zona.GetVolumeLordo();
                trovata = true;
            }
        if (!trovata) volumi.emplace_back(zona.GetClasse(), zona.GetVolumeLordo());

        FSuperficieUtile += zona.GetSuperficieUtile();
        FSuperficieDisperdente += zona.GetSuperficieDisperdente();
        FVolumeLordo += zona.GetVolumeLordo();
        if (ZonaHasServizio(zona, ueServizioRaffrescamento)) {
            FSuperficieUtileRaffrescata += zona.GetSuperficieUtile();
            FVolumeLordoRaffrescato += zona.GetVolumeLordo();
        }
        FAw += zona.GetAw();

        Somma(FQHnd, zona.GetQHnd());
        Somma(FQWnd, zona.GetQWnd());
        Somma(FQCnd, zona.GetQCnd());
        Somma(FQh1, zona.GetQh1());
        Somma(FQdinh, zona.GetQdinh());
        Somma(FQdinw, zona.GetQdinw());
        Somma(FQdinc, zona.GetQdinc());
        Somma(FQgnouth, zona.GetQgnouth());
        Somma(FQgnoutw, zona.GetQgnoutw());
        Somma(FQgnoutc, zona.GetQgnoutc());

        SommaServizi(FQPnren, zona.GetQPnren());
        SommaServizi(FQPren, zona.GetQPren());

        Somma(FQprenter, zona.GetQprenter());
        Somma(FQprenterh, zona.GetQprenterh());
        Somma(FQprenterw, zona.GetQprenterw());
        Somma(FQprenterc, zona.GetQprenterc());
        Somma(FQprenele, zona.GetQprenele());
        Somma(FQpreneleused, zona.GetQpreneleused());
        Somma(FQpreneleh, zona.GetQpreneleh());
        Somma(FQprenelew, zona.GetQprenelew());
        Somma(FQprenelec, zona.GetQprenelec());
        Somma(FQprenelev, zona.GetQprenelev());
        Somma(FQprenelel, zona.GetQprenelel());

        // Generation input only for the services the zone's series carries.
        IUNIServiziDoubleCollectionPtr qelin = zona.GetQelin();
        for (IUNIServiziEnumeratorPtr e = qelin->GetEnumerator(); e->MoveNext();)
            FQelin->GetServizio(e->GetCurrent())->Add(qelin->GetServizio(e->GetCurrent()));

        SommaServizi(FQaux, zona.GetQaux());
        SommaServizi(FQelused, zona.GetQelused());
        SommaServizi(FQelsurplus, zona.GetQelsurplus());
        SommaServizi(FQelrdel, zona.GetQelrdel());
        SommaServizi(FQelexp, zona.GetQelexp());
        SommaServizi(FQcgelexp, zona.GetQcgelexp());
        SommaServizi(FQPcgelexp, zona.GetQPcgelexp());
        SommaServizi(FQPcgelrenexp, zona.GetQPcgelrenexp());
        Somma(FQauxApp, zona.GetQauxApp());
        Somma(FQelusedApp, zona.GetQelusedApp());

        for (int s = 0; s < kServiziCount; ++s) {
            const TUNIServizio servizio = ServizioAt(s);
            FCO2->SetValue(servizio, FCO2->GetValue(servizio) + zona.GetCO2()->GetValue(servizio));
        }
    });

    // The category of the largest volume; on a tie the first met keeps it.
    double massimo = 0;
    for (const auto &[classe, volume] : volumi)
        if (volume > massimo) {
            massimo = volume;
            FClasse = classe;
        }

    CalcolaIndiciEstivi();
}

void TUNICertificazione::CalcolaIndiciEstivi()
{
    IUNIEnginePtr engine = Engine();
    // Read only when a window needs it: the climate data live in a file.
    double irradianzaMediaAnnua = std::numeric_limits<double>::quiet_NaN();
    auto mediaAnnua = [&]() {
        if (std::isnan(irradianzaMediaAnnua)) {
            IUNIDoubleCollectionPtr riferimento = GetIrradianzaRiferimento();
            double annua = 0;
            for (int m = 1; m <= 12; ++m) annua += riferimento->GetValue(m) * kGiorniMese[m];
            irradianzaMediaAnnua = annua / 365;
        }
        return irradianzaMediaAnnua;
    };

    double Asol = 0, sommaYA = 0, sommaA = 0;
    bool contata = false;
    PerOgniZona(*FSubalterni, [&](const IUNIZonaTermicaPtr &zona) {
        IUNILocaliPtr locali = zona->GetLocali();
        for (int l = 0; l < locali->GetCount(); ++l) {
            IUNILocaleStrutturePtr superfici = locali->GetItem(l)->GetStrutture();
            for (int s = 0; s < superfici->GetCount(); ++s) {
                IUNILocaleStrutturaPtr superficie = superfici->GetItem(s);
                TUNITipoStruttura tipo;
                if (!superficie->GetTipoStruttura(tipo)) continue;
                if (tipo != TUNITipoStruttura::uetsPareteEsterna && tipo != TUNITipoStruttura::uetsSoffittoEsterno)
                    continue;
                const TUNIEsposizione esposizione = superficie->GetEsposizione();
                const double Isol = engine->GetIsolazione(esposizione)->GetValue(kLuglio);
                if (IUNIStrutturaFinestrePtr finestre = superficie->GetFinestre())
                    for (int f = 0; f < finestre->GetCount(); ++f) {
                        IUNIStrutturaFinestraPtr w = finestre->GetItem(f);
                        Asol += w->GetFshob()->GetValue(kLuglio) * w->GetFattoreRiduzione()->GetValue(kLuglio) *
                                w->Getggl()->GetValue(kLuglio) * (1 - w->GetFF()) * w->GetArea() * Isol /
                                mediaAnnua();
                    }
                if (tipo == TUNITipoStruttura::uetsPareteEsterna && esposizione == TUNIEsposizione::ueNord) continue;
                sommaYA += superficie->GetStruttura()->GetY() * superficie->GetArea();
                sommaA += superficie->GetArea();
                contata = true;
            }
        }
    });

    FfAsolest = Asol / FSuperficieUtile;
    FYIE = contata && sommaA > kUNITolerance ? sommaYA / sommaA : kYIEPredefinita;
}

double TUNICertificazione::SommaQWndZoneACS() const
{
    return SommaFabbisognoZoneServite(*FSubalterni, ueServizioAcquaCalda, &IUNIResults::GetQWnd);
}

double TUNICertificazione::SommaQCndZoneRaffrescate() const
{
    return SommaFabbisognoZoneServite(*FSubalterni, ueServizioRaffrescamento, &IUNIResults::GetQCnd);
}

// --- check items

namespace {

bool EspostaANord(TUNIEsposizione E)
{
    return E == TUNIEsposizione::ueNordOvest || E == TUNIEsposizione::ueNord || E == TUNIEsposizione::ueNordEst;
}

bool IsStrutturaEsterna(TUNITipoStruttura T)
{
    return T == TUNITipoStruttura::uetsPareteEsterna || T == TUNITipoStruttura::uetsPavimentoEsterno ||
           T == TUNITipoStruttura::uetsSoffittoEsterno;
}

TUNIDivisorio DivisorioSuperficie(const IUNILocaleStruttura &Superficie)
{
    switch (Superficie.GetTipoConfine()) {
    case 1: return TUNIDivisorio::ueDivisorio;
    case 2: return TUNIDivisorio::ueNonDivisorio;
    default: return TUNIDivisorio::ueDivisorioIndefinito;
    }
}

// The item of an element and partition kind, created when missing.
template <class I, class L>
std::shared_ptr<I> Elemento(L &Lista, int32_t ID, TUNIDivisorio Divisorio, bool &Nuovo)
{
    std::shared_ptr<I> item = Lista.Trova(ID, Divisorio);
    Nuovo = !item;
    if (!item) {
        item = Lista.Add();
        item->SetID(ID);
        item->SetDivisorio(Divisorio);
    }
    return item;
}

// The adjacent room of a surface lies in a zone that is not heated.
bool AdiacenteNonRiscaldato(const IUNILocaleStruttura &Superficie)
{
    IUNILocalePtr adiacente = Superficie.GetLocaleAdiacente();
    return adiacente && !adiacente->GetRiscaldata();
}

} // namespace

void TUNICertificazione::CostruisciElementiVerifica()
{
    IUNIEnginePtr engine = Engine();
    const bool dm2015 = engine->IsDM2015();
    std::vector<IUNIZonaTermicaPtr> adiacenti;
    std::vector<std::shared_ptr<IUNICertificazioneStruttura>> nuove;

    auto elabora = [&](const IUNIZonaTermicaPtr &Zona, bool RaccogliAdiacenti) {
        int inizio = 1, fine = 12;
        if (Zona->GetCalcolata()) {
            inizio = MeseInizioRiscaldamentoZona(engine->GetZonaClimatica());
            fine = MeseFineRiscaldamentoZona(engine->GetZonaClimatica());
        }
        IUNILocaliPtr locali = Zona->GetLocali();
        for (int l = 0; l < locali->GetCount(); ++l) {
            IUNILocalePtr locale = locali->GetItem(l);
            TUNIMonthValues ti;
            for (int m = 1; m <= 12; ++m) ti[m] = locale->GetTi();
            IUNILocaleStrutturePtr superfici = locale->GetStrutture();
            for (int k = 0; k < superfici->GetCount(); ++k) {
                IUNILocaleStrutturaPtr sup = superfici->GetItem(k);
                const TUNIDivisorio divisorio = DivisorioSuperficie(*sup);
                IUNIStrutturaPtr struttura = sup->GetStruttura();
                if (divisorio == TUNIDivisorio::ueDivisorioIndefinito || !struttura) continue;
                const bool adiacenteFreddo = AdiacenteNonRiscaldato(*sup);
                // Elements toward an unheated zone count with its design reduction factor.
                auto fattore = [&](TUNITipoStruttura Tipo) {
                    if (IsStrutturaEsterna(Tipo) || !dm2015 || !adiacenteFreddo) return 1.0;
                    auto zona = std::dynamic_pointer_cast<TUNIZonaTermica>(sup->GetLocaleAdiacente()->GetZona());
                    return zona ? zona->Getbtrdes() : 1.0;
                };
                const double f = fattore(struttura->GetTipo());
                bool nuovo;
                auto item = Elemento<IUNICertificazioneStruttura>(*FStrutture, struttura->GetID(), divisorio, nuovo);
                if (nuovo) {
                    item->SetStruttura(struttura);
                    nuove.push_back(item);
                }
                IUNICertificazioniFacciatePtr facciate = item->GetFacciate();
                IUNICertificazioneFacciataPtr facciata = facciate->FindByName(sup->GetFacciata());
                if (!facciata) facciata = facciate->Add(sup->GetFacciata());
                item->PreparaGlaser(sup, ti, inizio, fine);
                facciata->SetAm(facciata->GetAm() + sup->GetAm());
                facciata->SetHm(facciata->GetHm() + sup->GetUm() * sup->GetAm() * f);
                facciata->SetHc(facciata->GetHc() + sup->GetUc() * sup->GetAm() * f);
                item->SetU(0);
                item->SetUc(0);
                for (int i = 0; i < facciate->GetCount(); ++i) {
                    IUNICertificazioneFacciataPtr fa = facciate->GetItem(i);
                    if (item->GetUc() <= fa->GetUc() + kUNITolerance) {
                        item->SetU(fa->GetUm());
                        item->SetUc(fa->GetUc());
                    }
                }
                if (RaccogliAdiacenti && adiacenteFreddo) {
                    IUNIZonaTermicaPtr z = sup->GetLocaleAdiacente()->GetZona();
                    if (z && std::find(adiacenti.begin(), adiacenti.end(), z) == adiacenti.end())
                        adiacenti.push_back(z);
                }

                IUNIStrutturaFinestrePtr finestre = sup->GetFinestre();
                for (int w = 0; w < finestre->GetCount(); ++w) {
                    IUNIStrutturaFinestraPtr istanza = finestre->GetItem(w);
                    IUNIFinestraPtr finestra = istanza->GetFinestra();
                    if (!finestra) continue;
                    auto fi = Elemento<IUNICertificazioneFinestra>(*FFinestre, finestra->GetID(), divisorio, nuovo);
                    if (nuovo) fi->SetFinestra(finestra);
                    if (!istanza->GetFronteStrada()) fi->SetFronteStrada(false);
                    if (!EspostaANord(sup->GetEsposizione())) {
                        fi->SetEspostaSoloNord(false);
                        // The window's own total solar transmittance with its screen in
                        // use, as the product's standard gives it at normal incidence:
                        // the angular factor belongs to the monthly gains, not to the
                        // component the limit holds. An absolute factor is that
                        // transmittance itself.
                        const IUNIDoubleCollectionPtr fr = istanza->GetFattoreRiduzione();
                        for (int m = 1; m <= 12; ++m) {
                            const double g = istanza->GetFattoreRiduzioneAssoluto()
                                                 ? fr->GetValue(m)
                                                 : finestra->Getggln() * fr->GetValue(m);
                            fi->Setgglsh(std::max(fi->Getgglsh(), g));
                        }
                    }
                    const double um = istanza->GetUm() != 0 ? istanza->GetUm() : finestra->GetU();
                    fi->SetU(std::max(fi->GetU(), fattore(finestra->GetTipo()) * um));
                    IUNILocalePtr adiacente = sup->GetLocaleAdiacente();
                    if (adiacente && adiacente->GetRiscaldata() != locale->GetRiscaldata()) fi->SetStrutturaInterna(true);
                    IUNISerramentoPtr serramento = finestra->GetSerramento1();
                    IUNIVetrataPtr vetrata = serramento ? serramento->GetVetrata() : nullptr;
                    if (vetrata) {
                        auto vi = Elemento<IUNICertificazioneVetrata>(*FVetrate, vetrata->GetID(), divisorio, nuovo);
                        if (nuovo) vi->SetVetrata(vetrata);
                        vi->SetU(std::max(vi->GetU(), fattore(vetrata->GetTipo()) * vetrata->GetU()));
                    }
                }
                IUNIStrutturaPortePtr porte = sup->GetPorte();
                for (int d = 0; d < porte->GetCount(); ++d) {
                    IUNIPortaPtr porta = porte->GetItem(d)->GetPorta();
                    if (!porta) continue;
                    auto pi = Elemento<IUNICertificazionePorta>(*FPorte, porta->GetID(), divisorio, nuovo);
                    if (nuovo) pi->SetPorta(porta);
                    pi->SetU(std::max(pi->GetU(), fattore(porta->GetTipo()) * porta->GetU()));
                }
            }
        }
    };

    std::vector<IUNIZonaTermicaPtr> proprie;
    PerOgniZona(*FSubalterni, [&](const IUNIZonaTermicaPtr &zona) {
        proprie.push_back(zona);
        elabora(zona, true);
    });
    // An unheated zone of the certificate's own units was scanned already:
    // a second pass would count its surfaces twice.
    for (const IUNIZonaTermicaPtr &zona : adiacenti)
        if (std::find(proprie.begin(), proprie.end(), zona) == proprie.end()) elabora(zona, false);

    const IUNICertificazioneStrutture &strutture = *FStrutture;
    for (int i = 0; i < strutture.GetCount(); ++i)
        if (IUNICertificazioneStrutturaPtr item = strutture.GetItem(i); item->GetVerificaGlaser())
            item->CalculateGlaser();
}

// --- audit consumptions

void TUNICertificazione::CalcolaDiagnosi()
{
    FConsumiDiagnosi->Clear();
    IUNIEnginePtr engine;
    if (!FindEngine(SharedSelf<IInterface>(), engine)) return;
    IUNIConsumiDiagnosiItems &righe = *FConsumiDiagnosi;

    // Consumption and cost are yearly figures: the mean over the years the
    // bills cover, the bills for parts of one year adding up to that year.
    // The unit price is the mean of the bills'.
    struct TFatture {
        int n = 0;
        double Consumo = 0, Costo = 0, Prezzo = 0;
        std::vector<IUNIFatturaItemPtr> Elenco;
    };
    auto fatture = [&](auto &&Scelta) {
        TFatture t;
        for (int i = 0; i < FSubalterni->GetCount(); ++i) {
            IUNISubalternoPtr s = static_cast<const IUNISubalterniItems &>(*FSubalterni).GetItem(i)->GetSubalterno();
            if (!s) continue;
            IUNIFattureItemsPtr elenco = s->GetFatture();
            for (int f = 0; f < elenco->GetCount(); ++f) {
                IUNIFatturaItemPtr fattura = elenco->GetItem(f);
                if (!Scelta(*fattura)) continue;
                ++t.n;
                t.Elenco.push_back(fattura);
                t.Consumo += fattura->GetConsumo();
                t.Costo += fattura->GetCosto();
                t.Prezzo += fattura->GetPrezzo();
            }
        }
        return t;
    };
    auto aggiungi = [&](int32_t ID, const TFatture &t, double Teorico) {
        IUNIConsumoDiagnosiItemPtr riga = righe.Add();
        riga->SetIDCombustibile(ID);
        const int anni = AnniFatturati(t.Elenco);
        riga->SetConsumoEffettivo(t.Consumo / anni);
        riga->SetCostoEffettivo(t.Costo / anni);
        riga->SetPrezzo(t.Prezzo / t.n);
        riga->SetConsumoTeorico(Teorico);
        riga->SetCostoTeorico(riga->GetPrezzo() * Teorico);
    };

    IUNICombustibiliPtr combustibili = engine->GetCombustibili();
    std::vector<int32_t> fatti;
    for (int c = 0; c < combustibili->GetCount(); ++c) {
        IUNICombustibilePtr combustibile = combustibili->GetItem(c);
        const int32_t id = combustibile->GetID();
        // A fuel listed twice still has one row.
        if (std::find(fatti.begin(), fatti.end(), id) != fatti.end()) continue;
        fatti.push_back(id);
        const TFatture t =
            fatture([id](const IUNIFatturaItem &f) { return !f.GetElettrico() && f.GetIDCombustibile() == id; });
        if (t.n == 0) continue;
        double energia = 0;
        PerOgniZona(*FSubalterni, [&](const IUNIZonaTermicaPtr &z) {
            auto zona = std::dynamic_pointer_cast<TUNIZonaTermica>(z);
            if (!zona) return;
            IUNICentraliTermicheItemsPtr link = zona->GetCentraliTermiche();
            for (int l = 0; l < link->GetCount(); ++l) {
                std::shared_ptr<IUNICentraleTermicaItem> item = link->GetItem(l);
                IUNICentraleTermicaPtr centrale = item->GetCentraleTermica();
                if (!centrale) continue;
                IUNIGeneratoriPtr generatori = centrale->GetGeneratori();
                for (int g = 0; g < generatori->GetCount(); ++g) {
                    IUNIGeneratorePtr gen = generatori->GetItem(g);
                    IUNICombustibilePtr proprio = gen->GetCombustibile();
                    if (!proprio || proprio->GetID() != id) continue;
                    for (TUNIServizio s : {ueServizioRiscaldamento, ueServizioRaffrescamento, ueServizioAcquaCalda})
                        for (int m = 1; m <= 12; ++m)
                            energia += gen->GetQgnin()->GetServizio(s)->GetValue(m) * item->GetFattore(s, m);
                }
            }
            // Each additional load counts for its own fuel only.
            IUNICarichiTermiciItemsPtr carichi = zona->GetCarichiTermici();
            for (int k = 0; k < carichi->GetCount(); ++k)
                if (carichi->GetItem(k)->GetIDCombustibile() == id) energia += carichi->GetItem(k)->GetEnergiaAnnuale();
        });
        aggiungi(id, t, energia / combustibile->GetPCI());
    }

    const TFatture t = fatture([](const IUNIFatturaItem &f) { return f.GetElettrico(); });
    if (t.n == 0) return;
    double energia = 0;
    PerOgniZona(*FSubalterni, [&](const IUNIZonaTermicaPtr &zona) {
        for (int s = 0; s < kServiziCount; ++s) {
            const TUNIServizio servizio = ServizioAt(s);
            energia += zona->GetQelin()->GetServizio(servizio)->Sum() - zona->GetQelused()->GetServizio(servizio)->Sum() +
                       zona->GetQaux()->GetServizio(servizio)->Sum();
        }
        energia += zona->GetQauxApp()->Sum() - zona->GetQelusedApp()->Sum();
    });
    aggiungi(0, t, energia);
}

KELVO_PROPERTIES(TUNICertificazioni) {}

} // namespace kelvo::engine
