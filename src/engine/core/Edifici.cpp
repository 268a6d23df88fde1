#include "engine/core/Edifici.h"

#include "engine/core/Main.h"
#include "engine/core/Utils.h"

namespace kelvo::engine {

namespace {

const TPersistentClass *&ZonaClassSlot()
{
    static const TPersistentClass *cls = nullptr;
    return cls;
}

const TPersistentClass *&LocaleStrutturaClassSlot()
{
    static const TPersistentClass *cls = nullptr;
    return cls;
}

void CheckItemClass(const TPersistentClass &AClass)
{
    Assert(AClass.InheritsFrom(ClassOf<TUNICollectionItem>()) && AClass.CanCreate(), "UNIEngine.Edifici",
           "registered class is not a creatable collection item");
}

// The owner of an object's owner: the item above the collection that holds it.
IXMLPersistentPtr DueLivelliSopra(const TXMLPersistent &Obj)
{
    IXMLPersistentPtr collection = Obj.GetOwner();
    return collection ? collection->GetOwner() : nullptr;
}

} // namespace

void RegisterZonaTermicaClass(const TPersistentClass &AClass)
{
    CheckItemClass(AClass);
    ZonaClassSlot() = &AClass;
}

void RegisterLocaleStrutturaClass(const TPersistentClass &AClass)
{
    CheckItemClass(AClass);
    LocaleStrutturaClassSlot() = &AClass;
}

const TPersistentClass *ZonaTermicaClass() { return ZonaClassSlot(); }
const TPersistentClass *LocaleStrutturaClass() { return LocaleStrutturaClassSlot(); }

double FattoreEsposizione(TUNIEsposizione Esposizione)
{
    using enum TUNIEsposizione;
    switch (Esposizione) {
    case ueOrizzontale:
    case ueSud: return 1.0;
    case ueSudOvest: return 1.05;
    case ueOvest:
    case ueSudEst: return 1.1;
    case ueNordOvest:
    case ueEst: return 1.15;
    case ueNord:
    case ueNordEst: return 1.2;
    }
    return 1.0;
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNIFatturaItem)
{
    using T = TUNIFatturaItem;
    P.Add("DataInizio", &T::FDataInizio);
    P.Add("DataFine", &T::FDataFine);
    P.Add("Costo", &T::FCosto);
    P.Add("Consumo", &T::FConsumo);
    P.Add("Prezzo", &T::FPrezzo);
    P.Add("IDCombustibile", &T::FIDCombustibile);
    P.Add("Elettrico", &T::FElettrico);
}

KELVO_PROPERTIES(TUNIFattureItems) {}
KELVO_PROPERTIES(TUNIZoneTermiche) {}
KELVO_PROPERTIES(TUNILocaleStrutture) {}
KELVO_PROPERTIES(TUNISubalterni) {}
KELVO_PROPERTIES(TUNIEdifici) {}
KELVO_PROPERTIES(TUNILocali) {}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNISubalterno)
{
    P.Add("ZoneTermiche", &TUNISubalterno::FZoneTermiche);
    P.Add("Fatture", &TUNISubalterno::FFatture);
}

TUNISubalterno::TUNISubalterno(IXMLPersistent *ACollection) : TUNICollectionItem(ACollection)
{
    FZoneTermiche = std::make_shared<TUNIZoneTermiche>(this);
    FFatture = std::make_shared<TUNIFattureItems>(this);
}

IUNIEdificioPtr TUNISubalterno::GetEdificio() const { return Supports<IUNIEdificio>(DueLivelliSopra(*this)); }

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNIEdificio)
{
    P.Add("Subalterni", &TUNIEdificio::FSubalterni);
    P.Add("B", &TUNIEdificio::FB);
    P.Add("SuperficiePianta", &TUNIEdificio::FSuperficiePianta);
}

TUNIEdificio::TUNIEdificio(IXMLPersistent *ACollection) : TUNICollectionItem(ACollection)
{
    FSubalterni = std::make_shared<TUNISubalterni>(this);
}

void TUNIEdificio::CalcolaB()
{
    double A = 0, P = 0;
    for (int u = 0; u < FSubalterni->GetCount(); ++u) {
        IUNIZoneTermichePtr zone = FSubalterni->GetItem(u)->GetZoneTermiche();
        for (int z = 0; z < zone->GetCount(); ++z) {
            IUNILocaliPtr locali = zone->GetItem(z)->GetLocali();
            if (!locali) continue;
            for (int l = 0; l < locali->GetCount(); ++l) {
                IUNILocaleStrutturePtr strutture = locali->GetItem(l)->GetStrutture();
                for (int s = 0; s < strutture->GetCount(); ++s) {
                    IUNILocaleStrutturaPtr S = strutture->GetItem(s);
                    TUNITipoStruttura tipo;
                    if (!S->GetTipoStruttura(tipo) || tipo != TUNITipoStruttura::uetsPavimentoEsterno) continue;
                    IUNILocaleStrutturaTerrenoPtr terreno = S->GetTerreno();
                    if (!terreno || terreno->GetTipoTerreno() == TUNITipoScambioTerreno::ueTerrenoNessuno) continue;
                    A += S->GetAreaLorda();
                    P += terreno->GetPerimetro();
                }
            }
        }
    }
    FB = P > kUNITolerance ? A / (0.5 * P) : 0;
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNILocale)
{
    using T = TUNILocale;
    P.Add("Strutture", &T::FStrutture);
    P.Add("Area", &T::FArea);
    P.Add("Volume", &T::FVolume);
    // The rest only for a room of a calculated zone.
    P.Add("Perimetro", &T::FPerimetro).Stored(&T::FCalcolata);
    P.Add("ClasseVapore", &T::FClasseVapore).Stored(&T::FCalcolata);
    P.Add("Ti", &T::FTi).Stored(&T::FCalcolata);
    P.Add("Ricambi", &T::FRicambi).Stored(&T::FCalcolata);
    P.Add("Pt", &T::FPt).Stored(&T::FCalcolata);
    P.Add("Pv", &T::FPv).Stored(&T::FCalcolata);
    P.Add("Prh", &T::FPrh).Stored(&T::FCalcolata);
    P.Add("IlluminamentoMantenuto", &T::FIlluminamentoMantenuto).Stored(&T::FCalcolata);
    P.Add("AltezzaPianoLavoro", &T::FAltezzaPianoLavoro).Stored(&T::FCalcolata);
    P.Add("Pill", &T::FPill).Stored(&T::FCalcolata);
    P.Add("FA", &T::FFA).Stored(&T::FCalcolata);
    P.Add("ControlloMantenimento", &T::FControlloMantenimento).Stored(&T::FCalcolata);
    P.Add("ControlloOttimizzazione", &T::FControlloOttimizzazione).Stored(&T::FCalcolata);
    P.Add("ControlloPresenza", &T::FControlloPresenza).Stored(&T::FCalcolata);
    P.Add("FC", &T::FFC).Stored(&T::FCalcolata);
    P.Add("FOC", &T::FFOC).Stored(&T::FCalcolata);
    P.Add("FO", &T::FFO).Stored(&T::FCalcolata);
    P.Add("IO", &T::FIO).Stored(&T::FCalcolata);
    P.Add("Ac", &T::FAc).Stored(&T::FCalcolata);
    P.Add("Ad", &T::FAd).Stored(&T::FCalcolata);
    P.Add("IT", &T::FIT).Stored(&T::FCalcolata);
    P.Add("IDE", &T::FIDE).Stored(&T::FCalcolata);
    P.Add("D", &T::FD).Stored(&T::FCalcolata);
    P.Add("Penetrazione", &T::FPenetrazione).Stored(&T::FCalcolata);
    P.Add("FDS", &T::FFDS).Stored(&T::FCalcolata);
    P.Add("FDC", &T::FFDC).Stored(&T::FCalcolata);
    P.Add("FD", &T::FFD).Stored(&T::FCalcolata);
    P.Add("tD", &T::FtD).Stored(&T::FCalcolata);
    P.Add("tN", &T::FtN).Stored(&T::FCalcolata);
    P.Add("cds", &T::Fcds).Stored(&T::FCalcolata);
    P.Add("Qa", &T::FQa).Stored(&T::FCalcolata);
    P.Add("Qp", &T::FQp).Stored(&T::FCalcolata);
}

TUNILocale::TUNILocale(IXMLPersistent *ACollection) : TUNICollectionItem(ACollection)
{
    FStrutture = std::make_shared<TUNILocaleStrutture>(this);
    Fcds = std::make_shared<TUNIDoubleCollection>();
    FQa = std::make_shared<TUNIDoubleCollection>();
    FQp = std::make_shared<TUNIDoubleCollection>();
}

IUNIZonaTermicaPtr TUNILocale::GetZona() const { return Supports<IUNIZonaTermica>(DueLivelliSopra(*this)); }

bool TUNILocale::GetRiscaldata() const
{
    IUNIZonaTermicaPtr zona = GetZona();
    return zona && zona->GetRiscaldata();
}

bool TUNILocale::GetCalcolata() const
{
    IUNIZonaTermicaPtr zona = GetZona();
    return zona && zona->GetCalcolata();
}

void TUNILocale::BeginSave() { FCalcolata = GetCalcolata(); }

void TUNILocale::CalcolaPotenza()
{
    IUNIEnginePtr engine = GetEngine(SharedSelf<IXMLPersistent>());
    if (!engine)
        throw EUNIException("Il locale non appartiene a un motore di calcolo: il suo carico termico di progetto "
                            "non può essere calcolato");
    const double Tep = engine->GetTprogh();
    double Pt = 0;
    for (int i = 0; i < FStrutture->GetCount(); ++i) {
        IUNILocaleStrutturaPtr S = FStrutture->GetItem(i);
        double H = S->GetArea() * S->GetUm() + S->GetHPontiAperture();
        double differenza;
        if (IUNILocalePtr adiacente = S->GetLocaleAdiacente())
            differenza = FTi - adiacente->GetTi();
        else
            differenza = (FTi - Tep) * FattoreEsposizione(S->GetEsposizione());
        Pt += H * differenza;
    }
    FPt = Pt;
    FPv = (FTi - Tep) * FRicambi * (1.0 / 3) * FVolume;
    IUNIZonaTermicaPtr zona = GetZona();
    FPrh = zona ? zona->Getfrh() * FArea : 0;
}

} // namespace kelvo::engine
