/*
 * Holds the calculations of the building tree that work on rooms: design heat load, lighting
 * energy and monthly solar gains from sunspaces, plus a building's ground floor dimension and the
 * number of years a set of bills covers. The calculations climb the owners to find the zone and
 * the engine, and walk down through collections to surfaces and windows, reading them through
 * interfaces. Heat load and lighting results are written into the room's own fields, while
 * sunspace gains come back as new series and leave the room unchanged. Interface members that an
 * implementation does not supply throw, so a calculation stops instead of going on with an
 * invented value. Zone and surface classes are registered from elsewhere, which keeps this code
 * free of their concrete types.
 */
#include "engine/core/Edifici.h"

#include "engine/core/Main.h"
#include "engine/core/Utils.h"
#include "engine/core/Verifiche.h"
#include "lib/util/DateTime.h"

#include <cmath>
#include <set>
#include <numbers>

namespace kelvo::engine {

namespace {

// Returns a reference, so the register function writes the same pointer that the getter reads.
const TPersistentClass *&ZonaClassSlot()
{
    // A null constant needs no run-time initialisation, so a registration made during program
    // start finds the slot ready whatever the order of the files.
    static const TPersistentClass *cls = nullptr;
    return cls;
}

const TPersistentClass *&LocaleStrutturaClassSlot()
{
    static const TPersistentClass *cls = nullptr;
    return cls;
}

// Both conditions matter: the class must descend from the collection item, since
// TUNICollection::AppendNew casts to it, and must be creatable, since items are made through its
// virtual constructor.
void CheckItemClass(const TPersistentClass &AClass)
{
    Assert(AClass.InheritsFrom(ClassOf<TUNICollectionItem>()) && AClass.CanCreate(), "UNIEngine.Edifici",
           "registered class is not a creatable collection item");
}

// The owner of an object's owner: the item above the collection that holds it.
IXMLPersistentPtr DueLivelliSopra(const TXMLPersistent &Obj)
{
    // Two steps because a collection stands between an item and its logical parent. An item
    // without a collection, or a collection without an owner, gives null, which the callers pass
    // on as "no parent".
    IXMLPersistentPtr collection = Obj.GetOwner();
    return collection ? collection->GetOwner() : nullptr;
}

// The noreturn mark lets the value-returning defaults below consist of this call alone, without a
// dummy return value.
[[noreturn]] void NonDisponibile(const char *Operazione)
{
    throw EUNIException(std::string("Operazione non disponibile su questo oggetto del motore di calcolo: ") +
                        Operazione);
}

bool IsTipo(const IUNILocaleStruttura &S, std::initializer_list<TUNITipoStruttura> Tipi)
{
    // Stays unset until GetTipoStruttura succeeds, so it may be read only after that test. A
    // surface without a type therefore matches no list, whatever types are asked for.
    TUNITipoStruttura t;
    if (!S.GetTipoStruttura(t)) return false;
    for (TUNITipoStruttura x : Tipi)
        if (x == t) return true;
    return false;
}

// Takes degrees, as the window angles are held: Coseno(60) is 0.5.
double Coseno(double Gradi) { return std::cos(Gradi * std::numbers::pi / 180); }

} // namespace

// Default bodies for what not every kind of surface offers. The sunspace gains call GetU, GetRse,
// GetColore and GetFinestreLocale, so a surface class that takes part in them has to override
// these four; a default of 0 would instead slip into the sums unnoticed.
double IUNILocaleStruttura::GetU() const { NonDisponibile("IUNILocaleStruttura.GetU"); }
double IUNILocaleStruttura::GetRse() const { NonDisponibile("IUNILocaleStruttura.GetRse"); }
TUNIColore IUNILocaleStruttura::GetColore() const { NonDisponibile("IUNILocaleStruttura.GetColore"); }
std::vector<TUNIFinestraLocale> IUNILocaleStruttura::GetFinestreLocale() const
{
    NonDisponibile("IUNILocaleStruttura.GetFinestreLocale");
}

std::shared_ptr<IUNIStruttura> IUNILocaleStruttura::GetStruttura() const
{
    NonDisponibile("IUNILocaleStruttura.GetStruttura");
}
void IUNILocaleStruttura::SetStruttura(const std::shared_ptr<IUNIStruttura> &)
{
    NonDisponibile("IUNILocaleStruttura.SetStruttura");
}
std::shared_ptr<IUNIStrutturaFinestre> IUNILocaleStruttura::GetFinestre() const
{
    NonDisponibile("IUNILocaleStruttura.GetFinestre");
}
std::shared_ptr<IUNIStrutturaPorte> IUNILocaleStruttura::GetPorte() const
{
    NonDisponibile("IUNILocaleStruttura.GetPorte");
}
std::shared_ptr<IUNIStrutturaPontiTermici> IUNILocaleStruttura::GetPontiTermici() const
{
    NonDisponibile("IUNILocaleStruttura.GetPontiTermici");
}
void IUNILocaleStruttura::SetLocaleAdiacente(const IUNILocalePtr &)
{
    NonDisponibile("IUNILocaleStruttura.SetLocaleAdiacente");
}
void IUNILocaleStruttura::SetAreaLorda(double) { NonDisponibile("IUNILocaleStruttura.SetAreaLorda"); }
void IUNILocaleStruttura::SetEsposizione(TUNIEsposizione) { NonDisponibile("IUNILocaleStruttura.SetEsposizione"); }
bool IUNILocaleStruttura::GetCoperturaPiana() const { NonDisponibile("IUNILocaleStruttura.GetCoperturaPiana"); }
void IUNILocaleStruttura::SetCoperturaPiana(bool) { NonDisponibile("IUNILocaleStruttura.SetCoperturaPiana"); }
double IUNILocaleStruttura::GetRiflettanza() const { NonDisponibile("IUNILocaleStruttura.GetRiflettanza"); }
void IUNILocaleStruttura::SetRiflettanza(double) { NonDisponibile("IUNILocaleStruttura.SetRiflettanza"); }
double IUNILocaleStruttura::GetCap10() const { NonDisponibile("IUNILocaleStruttura.GetCap10"); }
void IUNILocaleStruttura::SetCap10(double) { NonDisponibile("IUNILocaleStruttura.SetCap10"); }
double IUNILocaleStruttura::GetInclinazione() const { NonDisponibile("IUNILocaleStruttura.GetInclinazione"); }
void IUNILocaleStruttura::SetInclinazione(double) { NonDisponibile("IUNILocaleStruttura.SetInclinazione"); }
std::string IUNILocaleStruttura::GetFacciata() const { NonDisponibile("IUNILocaleStruttura.GetFacciata"); }
void IUNILocaleStruttura::SetFacciata(const std::string &) { NonDisponibile("IUNILocaleStruttura.SetFacciata"); }
void IUNILocaleStruttura::SetU(double) { NonDisponibile("IUNILocaleStruttura.SetU"); }
double IUNILocaleStruttura::GetAm() const { NonDisponibile("IUNILocaleStruttura.GetAm"); }
double IUNILocaleStruttura::GetUc() const { NonDisponibile("IUNILocaleStruttura.GetUc"); }
void IUNILocaleStruttura::CalcolaTerreno() { NonDisponibile("IUNILocaleStruttura.CalcolaTerreno"); }
int IUNILocaleStruttura::GetTipoConfine() const { NonDisponibile("IUNILocaleStruttura.GetTipoConfine"); }

void IUNILocaleStrutturaTerreno::SetTipoTerreno(TUNITipoScambioTerreno)
{
    NonDisponibile("IUNILocaleStrutturaTerreno.SetTipoTerreno");
}
TUNITipoIsolamento IUNILocaleStrutturaTerreno::GetTipoIsolamento() const
{
    NonDisponibile("IUNILocaleStrutturaTerreno.GetTipoIsolamento");
}
void IUNILocaleStrutturaTerreno::SetTipoIsolamento(TUNITipoIsolamento)
{
    NonDisponibile("IUNILocaleStrutturaTerreno.SetTipoIsolamento");
}
// Makes a getter and setter pair that both throw, with the accessor's name built from the
// argument: z reports "IUNILocaleStrutturaTerreno.Getz" or "Setz". The name in the message is thus
// tied to the name of the method.
#define KELVO_TERRENO_DOUBLE(Nome)                                                                    \
    double IUNILocaleStrutturaTerreno::Get##Nome() const                                              \
    {                                                                                                 \
        NonDisponibile("IUNILocaleStrutturaTerreno.Get" #Nome);                                       \
    }                                                                                                 \
    void IUNILocaleStrutturaTerreno::Set##Nome(double) { NonDisponibile("IUNILocaleStrutturaTerreno.Set" #Nome); }
// Kept out of the macro because only the setter has a default here; the macro would define
// GetPerimetro too, which TUNIEdificio::CalcolaB relies on for its sums.
void IUNILocaleStrutturaTerreno::SetPerimetro(double) { NonDisponibile("IUNILocaleStrutturaTerreno.SetPerimetro"); }
KELVO_TERRENO_DOUBLE(SpessorePareti)
KELVO_TERRENO_DOUBLE(D)
KELVO_TERRENO_DOUBLE(dis)
KELVO_TERRENO_DOUBLE(Lambdais)
KELVO_TERRENO_DOUBLE(z)
KELVO_TERRENO_DOUBLE(Uw)
KELVO_TERRENO_DOUBLE(Epsilon)
KELVO_TERRENO_DOUBLE(Ug)
#undef KELVO_TERRENO_DOUBLE

bool IUNIZonaTermica::IsSerraSolare() const { NonDisponibile("IUNIZonaTermica.IsSerraSolare"); }
// The sunspace gains read GetFFe, Getge, GetFshe and GetbtrMensile only from zones that answer
// true to IsSerraSolare. That query itself is made of the zone behind any internal partition, so
// it needs an override even in an ordinary zone.
double IUNIZonaTermica::GetFFe() const { NonDisponibile("IUNIZonaTermica.GetFFe"); }
IUNIDoubleCollectionPtr IUNIZonaTermica::GetFshe() const { NonDisponibile("IUNIZonaTermica.GetFshe"); }
IUNIDoubleCollectionPtr IUNIZonaTermica::Getge() const { NonDisponibile("IUNIZonaTermica.Getge"); }
IUNIDoubleCollectionPtr IUNIZonaTermica::GetbtrMensile() const { NonDisponibile("IUNIZonaTermica.GetbtrMensile"); }
IUNIDoubleMatrixRiduzionePtr IUNIZonaTermica::GetRiduzioneChiusure() const
{
    NonDisponibile("IUNIZonaTermica.GetRiduzioneChiusure");
}
IUNIDoubleCollectionPtr IUNIZonaTermica::GetRiduzioneSchermature() const
{
    NonDisponibile("IUNIZonaTermica.GetRiduzioneSchermature");
}
void IUNIZonaTermica::SetCalcolata(bool) { NonDisponibile("IUNIZonaTermica.SetCalcolata"); }
void IUNIZonaTermica::SetRiscaldata(bool) { NonDisponibile("IUNIZonaTermica.SetRiscaldata"); }
double IUNIZonaTermica::GetRicambi() const { NonDisponibile("IUNIZonaTermica.GetRicambi"); }
void IUNIZonaTermica::SetRicambi(double) { NonDisponibile("IUNIZonaTermica.SetRicambi"); }
bool IUNIZonaTermica::GetCalcoloqve0() const { NonDisponibile("IUNIZonaTermica.GetCalcoloqve0"); }
double IUNIZonaTermica::Getqve0() const { NonDisponibile("IUNIZonaTermica.Getqve0"); }
void IUNIZonaTermica::Setqve0(double) { NonDisponibile("IUNIZonaTermica.Setqve0"); }
double IUNIZonaTermica::GetHue() const { NonDisponibile("IUNIZonaTermica.GetHue"); }
double IUNIZonaTermica::GetHiu() const { NonDisponibile("IUNIZonaTermica.GetHiu"); }
double IUNIZonaTermica::GetHd() const { NonDisponibile("IUNIZonaTermica.GetHd"); }
double IUNIZonaTermica::GetHg() const { NonDisponibile("IUNIZonaTermica.GetHg"); }
double IUNIZonaTermica::GetBtr() const { NonDisponibile("IUNIZonaTermica.GetBtr"); }
void IUNIZonaTermica::CalcolaHve() { NonDisponibile("IUNIZonaTermica.CalcolaHve"); }
double IUNIZonaTermica::GetTiH() const { NonDisponibile("IUNIZonaTermica.GetTiH"); }
double IUNIZonaTermica::GetTiC() const { NonDisponibile("IUNIZonaTermica.GetTiC"); }
IUNIDoubleCollectionPtr IUNIZonaTermica::GetHueMensile() const { NonDisponibile("IUNIZonaTermica.GetHueMensile"); }
IUNIDoubleCollectionPtr IUNIZonaTermica::GetHiuMensile() const { NonDisponibile("IUNIZonaTermica.GetHiuMensile"); }
IUNIDoubleCollectionPtr IUNIZonaTermica::GetHStruttura(const IUNILocaleStrutturaPtr &, bool, bool) const
{
    NonDisponibile("IUNIZonaTermica.GetHStruttura");
}
IUNIDoubleCollectionPtr IUNIZonaTermica::GetFrazioneHZona(const std::shared_ptr<IUNIZonaTermica> &) const
{
    NonDisponibile("IUNIZonaTermica.GetFrazioneHZona");
}
IUNIDoubleCollectionPtr IUNIZonaTermica::GetPhir(const IUNIPeriodoPtr &) const
{
    NonDisponibile("IUNIZonaTermica.GetPhir");
}
IUNIDoubleCollectionPtr IUNIZonaTermica::GetPhisolw(const IUNIPeriodoPtr &) const
{
    NonDisponibile("IUNIZonaTermica.GetPhisolw");
}
IUNIDoubleCollectionPtr IUNIZonaTermica::GetPhisolop(const IUNIPeriodoPtr &) const
{
    NonDisponibile("IUNIZonaTermica.GetPhisolop");
}
// These steps return nothing, so an empty default would look like a step carried out. Throwing
// shows at once which one the zone class lacks.
void IUNIZonaTermica::Prepara() { NonDisponibile("IUNIZonaTermica.Prepara"); }
void IUNIZonaTermica::CalcolaCoefficienti() { NonDisponibile("IUNIZonaTermica.CalcolaCoefficienti"); }
void IUNIZonaTermica::CalcolaApportiSolari() { NonDisponibile("IUNIZonaTermica.CalcolaApportiSolari"); }
void IUNIZonaTermica::CalcolaBilancio() { NonDisponibile("IUNIZonaTermica.CalcolaBilancio"); }
void IUNIZonaTermica::CalcolaSistemaAcquaCalda() { NonDisponibile("IUNIZonaTermica.CalcolaSistemaAcquaCalda"); }
void IUNIZonaTermica::CalcolaSistemaRiscaldamento() { NonDisponibile("IUNIZonaTermica.CalcolaSistemaRiscaldamento"); }
void IUNIZonaTermica::CalcolaSistemaRaffrescamento() { NonDisponibile("IUNIZonaTermica.CalcolaSistemaRaffrescamento"); }
void IUNIZonaTermica::CalcolaEnergiaElettrica() { NonDisponibile("IUNIZonaTermica.CalcolaEnergiaElettrica"); }
void IUNIZonaTermica::CalcolaEnergiaElettricaProdotta()
{
    NonDisponibile("IUNIZonaTermica.CalcolaEnergiaElettricaProdotta");
}
void IUNIZonaTermica::CalcolaEnergiaPrimaria() { NonDisponibile("IUNIZonaTermica.CalcolaEnergiaPrimaria"); }
void IUNIZonaTermica::CalcolaDiagnosi() { NonDisponibile("IUNIZonaTermica.CalcolaDiagnosi"); }

void RegisterZonaTermicaClass(const TPersistentClass &AClass)
{
    // Checked before the slot is written, so the check sees the candidate while the earlier
    // registration is still in place.
    CheckItemClass(AClass);
    // A later registration replaces the earlier one. The address is kept, not a copy, so the class
    // object must live as long as zones may be created from it.
    ZonaClassSlot() = &AClass;
}

void RegisterLocaleStrutturaClass(const TPersistentClass &AClass)
{
    CheckItemClass(AClass);
    LocaleStrutturaClassSlot() = &AClass;
}

// Null until a class has been registered; callers have to allow for that.
const TPersistentClass *ZonaTermicaClass() { return ZonaClassSlot(); }
const TPersistentClass *LocaleStrutturaClass() { return LocaleStrutturaClassSlot(); }

// Multiplier on the transmission loss of a surface facing the outside, from 1.0 for south and
// horizontal up to 1.2 for north and north-east. A west wall losing 200 before the factor counts
// as 220.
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
    // Reached only by a value that is none of the enumerators, such as a number cast to the type;
    // it is treated as carrying no increase.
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

// The collections declare no properties of their own: their content is the items, which
// TUNICollection reads and writes itself.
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
    // Passing this as owner is what lets GetEdificio, and the zones below, climb back up the tree.
    // The collections exist from construction on, so an empty unit has empty collections and not
    // null ones.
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
    // CalcolaB walks this collection without a null test and depends on its being made here.
    FSubalterni = std::make_shared<TUNISubalterni>(this);
}

// Computes B as the total area of the floors on the ground divided by half their total perimeter,
// over all units together and not floor by floor. Floors of 60 and 40 with perimeters of 20 each
// give 100 / (0.5 * 40) = 5. It has to be called again after a change to those floors, since FB
// holds the last result.
void TUNIEdificio::CalcolaB()
{
    double A = 0, P = 0;
    for (int u = 0; u < FSubalterni->GetCount(); ++u) {
        IUNIZoneTermichePtr zone = FSubalterni->GetItem(u)->GetZoneTermiche();
        for (int z = 0; z < zone->GetCount(); ++z) {
            IUNILocaliPtr locali = zone->GetItem(z)->GetLocali();
            // A zone may have no room list at all, which is different from an empty one, and then
            // adds nothing.
            if (!locali) continue;
            for (int l = 0; l < locali->GetCount(); ++l) {
                IUNILocaleStrutturePtr strutture = locali->GetItem(l)->GetStrutture();
                for (int s = 0; s < strutture->GetCount(); ++s) {
                    IUNILocaleStrutturaPtr S = strutture->GetItem(s);
                    TUNITipoStruttura tipo;
                    // The order of the test matters: tipo is set only when GetTipoStruttura
                    // answers true, and the short circuit keeps it from being read otherwise.
                    if (!S->GetTipoStruttura(tipo) || tipo != TUNITipoStruttura::uetsPavimentoEsterno) continue;
                    IUNILocaleStrutturaTerrenoPtr terreno = S->GetTerreno();
                    // A floor without heat exchange with the ground stays out of both sums; adding
                    // its area alone would raise B without any matching perimeter.
                    if (!terreno || terreno->GetTipoTerreno() == TUNITipoScambioTerreno::ueTerrenoNessuno) continue;
                    A += S->GetAreaLorda();
                    P += terreno->GetPerimetro();
                }
            }
        }
    }
    // Without a ground floor, or with no perimeter entered, B is 0 instead of the result of a
    // division by zero.
    FB = P > kUNITolerance ? A / (0.5 * P) : 0;
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNILocale)
{
    using T = TUNILocale;
    // These first three carry no Stored condition, so they belong to a room of any zone.
    P.Add("Strutture", &T::FStrutture);
    P.Add("Area", &T::FArea);
    P.Add("Volume", &T::FVolume);
    // The rest only for a room of a calculated zone.
    P.Add("Perimetro", &T::FPerimetro).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("ClasseVapore", &T::FClasseVapore).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("Ti", &T::FTi).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("Ricambi", &T::FRicambi).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("Pt", &T::FPt).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("Pv", &T::FPv).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("Prh", &T::FPrh).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("IlluminamentoMantenuto", &T::FIlluminamentoMantenuto).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("AltezzaPianoLavoro", &T::FAltezzaPianoLavoro).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("Pill", &T::FPill).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("FA", &T::FFA).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("ControlloMantenimento", &T::FControlloMantenimento).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("ControlloOttimizzazione", &T::FControlloOttimizzazione).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("ControlloPresenza", &T::FControlloPresenza).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("FC", &T::FFC).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("FOC", &T::FFOC).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("FO", &T::FFO).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("IO", &T::FIO).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("Ac", &T::FAc).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("Ad", &T::FAd).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("IT", &T::FIT).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("IDE", &T::FIDE).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("D", &T::FD).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("Penetrazione", &T::FPenetrazione).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("FDS", &T::FFDS).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("FDC", &T::FFDC).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("FD", &T::FFD).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("tD", &T::FtD).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("tN", &T::FtN).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("cds", &T::Fcds).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("Qa", &T::FQa).Stored(&T::IsCalcolataInSalvataggio);
    P.Add("Qp", &T::FQp).Stored(&T::IsCalcolataInSalvataggio);
}

TUNILocale::TUNILocale(IXMLPersistent *ACollection) : TUNICollectionItem(ACollection)
{
    // Owned by the room, so that a surface can find its room two levels up, as the room finds its
    // zone.
    FStrutture = std::make_shared<TUNILocaleStrutture>(this);
    // The three monthly series get no owner. CalcolaIlluminazione fills them in place without a
    // null test, so they must exist before its first call.
    Fcds = std::make_shared<TUNIDoubleCollection>();
    FQa = std::make_shared<TUNIDoubleCollection>();
    FQp = std::make_shared<TUNIDoubleCollection>();
}

IUNIZonaTermicaPtr TUNILocale::GetZona() const { return Supports<IUNIZonaTermica>(DueLivelliSopra(*this)); }

// A room outside any zone counts as not heated, and in the same way as not calculated in
// GetCalcolata, instead of raising an error.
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

// Takes the zone's answer once and keeps it in the room, which spares climbing two owners each
// time it is wanted. Relaxed order is enough for a flag that stands alone and publishes no other
// data.
void TUNILocale::BeginSave() { FCalcolata.store(GetCalcolata(), std::memory_order_relaxed); }

// Sets the three parts of the design load: FPt through the surfaces, FPv for air changes and FPrh
// in proportion to the floor area. It reads the room's temperature, air changes, area and volume,
// so these must be set first.
void TUNILocale::CalcolaPotenza()
{
    IUNIEnginePtr engine = GetEngine(SharedSelf<IXMLPersistent>());
    if (!engine)
        throw EUNIException("Il locale non appartiene a un motore di calcolo: il suo carico termico di progetto "
                            "non può essere calcolato");
    // The outside temperature used for both transmission and ventilation; it belongs to the
    // engine, which is why a room outside one cannot be calculated.
    const double Tep = engine->GetTprogh();
    // Summed in a local variable, so an exception from one of the surfaces leaves the results of
    // the previous calculation whole.
    double Pt = 0;
    for (int i = 0; i < FStrutture->GetCount(); ++i) {
        IUNILocaleStrutturaPtr S = FStrutture->GetItem(i);
        // Loss per degree of the whole surface: its area times Um, plus the share that
        // GetHPontiAperture reports separately.
        double H = S->GetArea() * S->GetUm() + S->GetHPontiAperture();
        // Towards another room the difference is between the two room temperatures and takes no
        // orientation factor; otherwise it is against the outside and does. With this room at 20,
        // a neighbour at 15 gives 5, and a north wall with -5 outside gives 25 * 1.2 = 30. A
        // warmer neighbour gives a negative value, which lowers the load.
        double differenza;
        if (IUNILocalePtr adiacente = S->GetLocaleAdiacente())
            differenza = FTi - adiacente->GetTi();
        else
            differenza = (FTi - Tep) * FattoreEsposizione(S->GetEsposizione());
        Pt += H * differenza;
    }
    FPt = Pt;
    // Written 1.0 / 3 because 1 / 3 in integers would be 0 and wipe out the term. At 20 inside and
    // -5 outside, 0.5 air changes and a volume of 300 give 25 * 0.5 * 100 = 1250. No orientation
    // factor applies to air.
    FPv = (FTi - Tep) * FRicambi * (1.0 / 3) * FVolume;
    IUNIZonaTermicaPtr zona = GetZona();
    // The factor per unit of area belongs to the zone, so a room without one gets 0.
    FPrh = zona ? zona->Getfrh() * FArea : 0;
}

// ---------------------------------------------------------------------------
// Lighting

void TUNILocale::CalcolaIlluminazione()
{
    IUNIEnginePtr engine = GetEngine(SharedSelf<IXMLPersistent>());
    if (!engine)
        throw EUNIException("Il locale non appartiene a un motore di calcolo: la sua illuminazione non può essere "
                            "calcolata");
    using enum TUNIPenetrazioneLuceDiurna;
    const double Phi = engine->GetPhi();

    // These must be cleared before the windows are tried: scegli replaces the choice only when a
    // window beats FFDS, so a high value left from an earlier calculation would win against the
    // present windows.
    FPenetrazione = uePenetrazioneNessuna;
    FD = 0;
    FFDS = 0;
    // The engine:: prefix picks the free function, which a class member of the same name would
    // hide.
    FFOC = engine::GetFOC(FControlloPresenza);
    // FFO falls in three straight pieces that meet at their ends: FFOC at 0.2 and FFOC - 0.7 at
    // 0.9, going from 1 at FFA = 0 down to 0 at FFA = 1. With FFOC 0.9, an FFA of 0.1 gives 0.95,
    // 0.5 gives 0.6 and 0.95 gives 0.1. Changing one piece alone would open a step between them.
    if (FFA < 0.2)
        FFO = 1 - (1 - FFOC) * FFA / 0.2;
    else if (FFA <= 0.9)
        FFO = FFOC + 0.2 - FFA;
    else
        FFO = (7 - 10 * FFOC) * (FFA - 1);

    // Facade and roof windows are kept apart because their daylight formulas and class limits
    // differ, while both count in FAc.
    std::vector<TUNIFinestraLocale> facciata, copertura;
    FAc = 0;
    for (int i = 0; i < FStrutture->GetCount(); ++i) {
        IUNILocaleStrutturaPtr S = FStrutture->GetItem(i);
        const bool parete = IsTipo(*S, {TUNITipoStruttura::uetsPareteEsterna});
        if (!parete && !IsTipo(*S, {TUNITipoStruttura::uetsSoffittoEsterno})) continue;
        // The window list is a temporary returned by value and is gone after this loop, so the
        // windows are copied into the two vectors and not pointed to.
        for (const TUNIFinestraLocale &W : S->GetFinestreLocale()) {
            (parete ? facciata : copertura).push_back(W);
            FAc += W.A;
        }
    }
    // The whole floor counts as daylit area, so FIT is the window area of facade and roof over the
    // floor: 6 over 40 gives 0.15. It needs the complete FAc, hence a first pass over the surfaces
    // before any window is rated.
    FAd = FArea;
    FIT = FAc / FAd;
    FIDE = 2.5;

    // Reduction from the bare opening to the light let through, shared by both kinds of window.
    // With a glazed share of 0.7, ordinary glass at 0.8, tauD65 0.8 and k3 1 the product is 0.448.
    auto fattoriVetro = [](const TUNIFinestraLocale &W) {
        const double k1 = W.Ag1 / W.A1;
        const double k2 = W.Autopulente ? 1.0 : 0.8;
        return k1 * k2 * W.tauD65 * W.k3;
    };
    // The room takes the values of its single best window; windows are not added up. FD, class and
    // FFDS change together so that they describe the same window. A tie within the tolerance keeps
    // the earlier one, so facade windows win over equal roof windows, and a window with no useful
    // FDS leaves the starting values.
    auto scegli = [&](double Dw, TUNIPenetrazioneLuceDiurna classe, double FDSw) {
        if (FDSw - FFDS > kUNITolerance) {
            FD = Dw;
            FPenetrazione = classe;
            FFDS = FDSw;
        }
    };

    for (const TUNIFinestraLocale &W : facciata) {
        // The limits stop the cosine from turning negative: 1.5 * 60 is 90 degrees, and beyond
        // that no light is counted. An angle of 40 gives cos 60 = 0.5.
        const double IOB = W.FhorAngolo < 60 ? Coseno(1.5 * W.FhorAngolo) : 0;
        // Same idea with 1.33 * 67.5, just under 90 degrees.
        const double IOV = W.FovAngolo < 67.5 ? Coseno(1.33 * W.FovAngolo) : 0;
        const double IVF = 1 - W.FfinAngolo / 300;
        // With FIT 0.15 and no obstruction the bracket is 4.13 + 3 - 3.4 = 3.73, and the factor
        // 0.448 from above brings Dw to about 1.67, the weak class.
        double DC = (4.13 + 20 * FIT - 1.36 * FIDE) * IOB * IOV * IVF;
        // Keeps Dw from going below zero, for instance when a fin angle above 300 makes IVF
        // negative.
        if (DC <= 0) DC = 0;
        const double Dw = DC * fattoriVetro(W);
        // A value on a limit goes to the higher class, so exactly 2 is already medium. The class
        // has to be settled before the next step, whose coefficients are looked up by it.
        const auto classe = Dw < 1   ? uePenetrazioneNessuna
                            : Dw < 2 ? uePenetrazioneDebole
                            : Dw < 3 ? uePenetrazioneMedia
                                     : uePenetrazioneForte;
        scegli(Dw, classe,
               GetFDSCoeffA(FIlluminamentoMantenuto, classe) + GetFDSCoeffB(FIlluminamentoMantenuto, classe) * Phi);
    }

    for (const TUNIFinestraLocale &W : copertura) {
        // Mean room height less the height of the work plane: a volume of 120 on 40 with the plane
        // at 0.8 gives 2.2.
        const double hR = FVolume / FArea - FAltezzaPianoLavoro;
        // Equal sides stand for a roof window without a length, which is then treated as square,
        // with r = 1.
        double lato1 = 1, lato2 = 1;
        if (std::fabs(W.l) > kUNITolerance) {
            lato1 = W.l;
            lato2 = W.A / W.l;
        }
        // Larger over smaller, so r is at least 1 whichever side was given as l: a length of 0.5
        // and an area of 1 make sides of 0.5 and 2, and r = 4.
        const double r = std::max(lato1, lato2) / std::min(lato1, lato2);
        // Floor area over height times half the perimeter: 40 / (2.2 * 26 / 2) is about 1.4. When
        // the height or the perimeter is missing the quotient has no meaning and 5 is used.
        const double K =
            (hR <= kUNITolerance || std::fabs(FPerimetro) <= kUNITolerance) ? 5 : FArea / (hR * FPerimetro / 2);
        const double Dw = fattoriVetro(W) * GetRendimentoLucernario(r, K);
        // The limits are higher than for facades: a Dw of 3 is strong there but weak here.
        const auto classe = Dw < 2   ? uePenetrazioneNessuna
                            : Dw < 4 ? uePenetrazioneDebole
                            : Dw < 7 ? uePenetrazioneMedia
                                     : uePenetrazioneForte;
        scegli(Dw, classe, GetFDSLucernario(FIlluminamentoMantenuto, classe, Phi));
    }

    // Looked up by the class of the winning window, so it has to come after both loops.
    FFDC = engine::GetFDC(FControlloOttimizzazione, FPenetrazione);
    FFD = 1 - FFDS * FFDC;
    // Used for the yearly hours when the room has no zone to give its own category.
    TUNIClasse categoria = TUNIClasse::uecE11;
    if (IUNIZonaTermicaPtr zona = GetZona()) categoria = zona->GetClasse();
    FtD = GetOreGiorno(categoria);
    FtN = GetOreNotte(categoria);
    // Filled before the monthly loop below, which reads one value of it per month.
    Fcds->SetValues(CalcolaCDS(FPenetrazione, FFDC, FFDS, Phi));

    // Parasitic energy at EN 15193's defaults: 1 kWh/m² a year charges the
    // emergency lighting, 5 more keep automatic controls on standby.
    const bool automatici = FControlloPresenza != TUNIControlloPresenza::ueControlloManuale ||
                            FControlloOttimizzazione == TUNIControlloOttimizzazione::ueControlloOttimizzazioneAutomatico;
    // One automatic control of either kind is enough for the higher figure, and having both does
    // not raise it further.
    const double parassita = automatici ? 6 : 1;
    if (FPill > kUNITolerance) {
        for (int m = 1; m <= 12; ++m) {
            // Shares out a yearly amount by days, always over 365, so a month of 31 days gets
            // about 8.5 %.
            const double frazione = double(GiorniMese[m]) / 365;
            // Daylight reduces the day hours only; the night hours count in full. With 500
            // installed, FFC and FFO at 1, 1800 day and 200 night hours and a daylight product of
            // 0.5, the year gives 500 * (900 + 200) / 1000 = 550, and January about 46.7. FFD is
            // not used here because it lacks the monthly weight.
            FQa->SetValue(m, FPill * FFC * FFO * (FtD * (1 - Fcds->GetValue(m) * FFDS * FFDC) + FtN) / 1000 *
                                 frazione);
            FQp->SetValue(m, parassita * FArea * frazione);
        }
    } else {
        // No installed power, no lighting energy: nothing of an earlier calculation may stay.
        FQa->Clear();
        FQp->Clear();
    }
}

// ---------------------------------------------------------------------------
// Sunspaces

namespace {

// A partition of the room towards a sunspace: the surface, the sunspace
// room behind it and that room's zone.
struct TPartizioneSerra {
    IUNILocaleStrutturaPtr S;
    IUNILocalePtr R;
    IUNIZonaTermicaPtr Zs;
};

// Lists the partitions in surface order with all three pointers set, so the gain functions use
// them without null tests. A surface without a neighbour, or whose neighbour has no zone, is left
// out; a room without sunspaces gives an empty list and therefore gains of zero.
std::vector<TPartizioneSerra> PartizioniSerra(const IUNILocaleStrutture &Strutture)
{
    using enum TUNITipoStruttura;
    std::vector<TPartizioneSerra> r;
    for (int i = 0; i < Strutture.GetCount(); ++i) {
        IUNILocaleStrutturaPtr S = Strutture.GetItem(i);
        if (!IsTipo(*S, {uetsPareteInterna, uetsSolaio, uetsSoffittoInterno})) continue;
        IUNILocalePtr R = S->GetLocaleAdiacente();
        if (!R) continue;
        IUNIZonaTermicaPtr Zs = R->GetZona();
        if (Zs && Zs->IsSerraSolare()) r.push_back({S, R, Zs});
    }
    return r;
}

// The gain functions add onto the values already in the series, so they depend on a new one
// reading zero in every month.
std::shared_ptr<TUNIDoubleCollection> SerieZero() { return std::make_shared<TUNIDoubleCollection>(); }

void CheckPeriodo(const IUNIPeriodoPtr &Periodo)
{
    if (!Periodo)
        throw EUNIException("Gli apporti solari delle serre richiedono un periodo di calcolo");
}

} // namespace

// Gain of sun that crosses the sunspace and enters through the windows of the partition. Each
// window adds to the same monthly total, in a new series that the caller receives.
IUNIDoubleCollectionPtr TUNILocale::CalcolaApportiSerraDiretti(const IUNIPeriodoPtr &Periodo) const
{
    CheckPeriodo(Periodo);
    auto Q = SerieZero();
    for (const TPartizioneSerra &P : PartizioniSerra(*FStrutture)) {
        // The irradiation is taken for the orientation of the partition itself, not for that of
        // the sunspace's outer glazing.
        const IUNIDoubleCollectionPtr Isol = Periodo->GetIsolazione(P.S->GetEsposizione());
        const double FFe = P.Zs->GetFFe();
        const IUNIDoubleCollectionPtr ge = P.Zs->Getge(), Fshe = P.Zs->GetFshe();
        for (const TUNIFinestraLocale &W : P.S->GetFinestreLocale())
            for (int m = 1; m <= 12; ++m) {
                const int giorni = Periodo->GetGiorniMese(m);
                // A month outside the period has no days and keeps its zero.
                if (giorni <= 0) continue;
                // Days times 24 / 1000 turn mean power into energy. For 31 days, irradiation 100,
                // area 2, ggl 0.6, frame share 0.2, ge 0.8, Fshe 1 and FFe 0.1 this adds about
                // 51.4.
                Q->SetValue(m, Q->GetValue(m) + giorni * 24.0 / 1000 * Isol->GetValue(m) * W.A * W.ggl[m] *
                                                    (1 - W.FF) * ge->GetValue(m) * Fshe->GetValue(m) * (1 - FFe));
            }
    }
    return Q;
}

// Gain of sun absorbed by the opaque part of the partition and scaled by Hin / Hp. With Pesati
// each month is also multiplied by 1 - btr, the form that CalcolaApportiSerraAssorbiti subtracts.
IUNIDoubleCollectionPtr TUNILocale::ApportiSerraIndiretti(const IUNIPeriodoPtr &Periodo, bool Pesati) const
{
    using enum TUNITipoStruttura;
    CheckPeriodo(Periodo);
    auto Q = SerieZero();
    for (const TPartizioneSerra &P : PartizioniSerra(*FStrutture)) {
        // The coefficients belong to this partition and its sunspace alone.
        double Hin = 0, Hout = 0, Hp = 0;
        // From here on the surfaces are those of the sunspace room behind the partition, not those
        // of this room.
        IUNILocaleStrutturePtr TT = P.R->GetStrutture();
        for (int t = 0; t < TT->GetCount(); ++t) {
            IUNILocaleStrutturaPtr T = TT->GetItem(t);
            // Outer surfaces count in Hout through their windows alone. Element 1 of UMensile
            // stands for the whole year, so the coefficients are worked out once per partition and
            // not per month.
            if (IsTipo(*T, {uetsPareteEsterna, uetsSoffittoEsterno})) {
                for (const TUNIFinestraLocale &W : T->GetFinestreLocale()) Hout += W.A * W.UMensile[1];
            } else if (IsTipo(*T, {uetsPareteInterna, uetsPavimentoInterno, uetsSolaio, uetsSoffittoInterno})) {
                // An inner surface counts whole: the opaque part here, then the windows with their
                // boxes and the panels beneath them.
                Hin += T->GetArea() * T->GetU();
                for (const TUNIFinestraLocale &W : T->GetFinestreLocale())
                    Hin += W.ACassonetto * W.UCassonetto + W.A * W.UMensile[1] + W.ASottofinestra * W.USottofinestra;
            }
        }
        // Two coefficients in series: 30 and 60 give 20. When either is zero the step is skipped,
        // which avoids dividing by zero and leaves Hin as it was.
        if (Hin > 0 && Hout > 0) Hin = 1 / (1 / Hin + 1 / Hout);
        // Window areas are added because Hp concerns the full face of the partition, whereas the
        // absorbed sun further down uses GetArea alone.
        double aree = P.S->GetArea();
        for (const TUNIFinestraLocale &W : P.S->GetFinestreLocale()) aree += W.A;
        Hp += aree / P.S->GetRse();
        // Same combination as for Hin: an area of 12 with Rse 0.04 gives 300, and with Hout 60 the
        // result is 50.
        if (Hp > 0 && Hout > 0) Hp = 1 / (1 / Hp + 1 / Hout);
        // Hp divides below, so it must be positive. Written as a negated test, it also drops a
        // value that is not a number, which a plain <= 0 would let through.
        if (!(Hin > 0 && Hp > 0)) continue;

        const IUNIDoubleCollectionPtr Isol = Periodo->GetIsolazione(P.S->GetEsposizione());
        const double FFe = P.Zs->GetFFe();
        const IUNIDoubleCollectionPtr ge = P.Zs->Getge(), Fshe = P.Zs->GetFshe();
        // Asked for only when weighting is wanted, so the unweighted call does not need a zone
        // that supplies it. The null pointer then serves as the switch inside the loop.
        const IUNIDoubleCollectionPtr btr = Pesati ? P.Zs->GetbtrMensile() : nullptr;
        const double alfa = GetSolarAbsorptance(P.S->GetColore());
        for (int m = 1; m <= 12; ++m) {
            const int giorni = Periodo->GetGiorniMese(m);
            if (giorni <= 0) continue;
            // With Hin 20 and Hp 50 as above, absorptance 0.6, area 10, irradiation 100, 31 days
            // and the other factors neutral: 0.6 * 10 * 0.4 * 100 * 0.744 = 178.56.
            double q = (1 - FFe) * Fshe->GetValue(m) * ge->GetValue(m) * alfa * P.S->GetArea() * (Hin / Hp) *
                       Isol->GetValue(m) * giorni * 24 / 1000;
            if (btr) q *= 1 - btr->GetValue(m);
            Q->SetValue(m, Q->GetValue(m) + q);
        }
    }
    return Q;
}

IUNIDoubleCollectionPtr TUNILocale::CalcolaApportiSerraIndiretti(const IUNIPeriodoPtr &Periodo) const
{
    return ApportiSerraIndiretti(Periodo, false);
}

// Sun absorbed inside the sunspace, weighted by 1 - btr, less the weighted indirect gain so that
// the same heat is not counted twice. Continuing the example with btr 0.5: 446.4 * 0.5 - 178.56 *
// 0.5 = 133.92. The result is not held at zero, so a month with Hin above Hp can come out
// negative.
IUNIDoubleCollectionPtr TUNILocale::CalcolaApportiSerraAssorbiti(const IUNIPeriodoPtr &Periodo) const
{
    using enum TUNITipoStruttura;
    CheckPeriodo(Periodo);
    auto Q = SerieZero();
    for (const TPartizioneSerra &P : PartizioniSerra(*FStrutture)) {
        // One term per partition, provided the sunspace has an inner surface
        // that absorbs it (however many such surfaces it has).
        bool assorbe = false;
        // The search ends at the first match, since one such surface is enough and further ones
        // must not multiply the term.
        IUNILocaleStrutturePtr TT = P.R->GetStrutture();
        for (int t = 0; t < TT->GetCount() && !assorbe; ++t)
            assorbe = IsTipo(*TT->GetItem(t), {uetsPareteInterna, uetsSolaio, uetsSoffittoInterno});
        if (!assorbe) continue;
        const IUNIDoubleCollectionPtr Isol = Periodo->GetIsolazione(P.S->GetEsposizione());
        const double FFe = P.Zs->GetFFe();
        const IUNIDoubleCollectionPtr ge = P.Zs->Getge(), Fshe = P.Zs->GetFshe(), btr = P.Zs->GetbtrMensile();
        const double alfa = GetSolarAbsorptance(P.S->GetColore());
        for (int m = 1; m <= 12; ++m) {
            const int giorni = Periodo->GetGiorniMese(m);
            if (giorni <= 0) continue;
            Q->SetValue(m, Q->GetValue(m) + (1 - btr->GetValue(m)) * Fshe->GetValue(m) * (1 - FFe) *
                                                ge->GetValue(m) * Isol->GetValue(m) * alfa * P.S->GetArea() *
                                                giorni * 24 / 1000);
        }
    }
    // Done once after the loop, because the subtracted series already sums the room's partitions;
    // inside the loop it would be taken off once per partition.
    Q->Subtract(ApportiSerraIndiretti(Periodo, true));
    return Q;
}

// Counts the years a set of bills stands for, for example to turn totals into yearly means. Bills
// of the same year count once and an empty list gives 0.
int AnniFatturati(const std::vector<std::shared_ptr<IUNIFatturaItem>> &Fatture)
{
    std::set<int> anni;
    // A bill without a usable period cannot be matched to a year, so each counts as a year of its
    // own: three bills in one year and two undated ones give 1 + 2 = 3.
    int senzaPeriodo = 0;
    for (const auto &f : Fatture) {
        const TDateTime inizio = f->GetDataInizio(), fine = f->GetDataFine();
        // A start of 0 means no date, and an end before the start is no period. Both dates are
        // checked before the midpoint is decoded. The midpoint decides the year, so a bill from
        // mid-December to mid-February belongs to the new year and does not count for two.
        if (inizio > 0 && fine >= inizio && IsValidDateTime(inizio) && IsValidDateTime(fine))
            anni.insert(DecodeDate((inizio + fine) / 2).year);
        else
            ++senzaPeriodo;
    }
    return int(anni.size()) + senzaPeriodo;
}

} // namespace kelvo::engine
