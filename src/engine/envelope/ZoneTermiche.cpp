/*
 * Implements the thermal zone and the objects it owns: appliance, thermal load, lighting and plant
 * link items, audit data and the long table of properties that decides what of a zone is written
 * to file. Fuels, plants and distributions are held as bare IDs and looked up through the engine
 * at each call, so a link resolves only while its object can reach an engine. Constructors create
 * the series and sub-objects with the new object as owner, and that owner chain is how the engine
 * is found later. The zone's setters keep pairs of flags consistent, and many properties are
 * stored only when those flags make them meaningful.
 */
#include "engine/envelope/ZoneTermiche.h"

#include "engine/envelope/ZoneTermicheSistemi.h"

#include "engine/core/Errors.h"
#include "engine/core/Utils.h"

namespace kelvo::engine {

// ---------------------------------------------------------------------------
// Items

KELVO_PROPERTIES(TUNIApparecchiaturaItem)
{
    using T = TUNIApparecchiaturaItem;
    P.Add("Apparecchiatura", &T::FApparecchiatura);
    P.Add("Potenza", &T::FPotenza);
    P.Add("OreMedie", &T::FOreMedie);
}

// EnergiaAnnuale, FattoreRecupero and the description are plain values; the fuel is the one
// reference among them and is stored as a number.
KELVO_PROPERTIES(TUNICaricoTermicoItem)
{
    using T = TUNICaricoTermicoItem;
    P.Add("Descrizione", &T::FDescrizione);
    P.Add("EnergiaAnnuale", &T::FEnergiaAnnuale);
    P.Add("FattoreRecupero", &T::FFattoreRecupero);
    // Bound to the ID and not to the fuel, so a load can be read before the fuels are available;
    // GetCombustibile does the lookup when asked.
    P.Add("IDCombustibile", &T::FIDCombustibile);
}

// Looks the fuel up again at every call and caches nothing, so a fuel replaced in the engine under
// the same ID is picked up at once. Null covers several cases alike: no fuel chosen, no engine
// reachable, no fuel list, or whatever FindByID answers for an ID it does not hold.
IUNICombustibilePtr TUNICaricoTermicoItem::GetCombustibile() const
{
    // 0 is the "no fuel" mark that SetCombustibile writes for null; testing it first spares the
    // search for the engine.
    if (FIDCombustibile == 0) return nullptr;
    IUNIEnginePtr engine;
    // SharedSelf is called on a non-const object, hence the cast in this const getter; the load
    // itself is not modified here.
    if (!FindEngine(const_cast<TUNICaricoTermicoItem *>(this)->SharedSelf<IInterface>(), engine)) return nullptr;
    IUNICombustibiliPtr combustibili = engine->GetCombustibili();
    return combustibili ? combustibili->FindByID(FIDCombustibile) : nullptr;
}

// Keeps the ID alone, so the load does not prolong the life of the fuel. The fuel must already
// have its final ID: one renumbered afterwards would no longer be matched.
void TUNICaricoTermicoItem::SetCombustibile(const IUNICombustibilePtr &Value)
{
    FIDCombustibile = Value ? Value->GetID() : 0;
}

KELVO_PROPERTIES(TUNIIlluminazioneItem)
{
    using T = TUNIIlluminazioneItem;
    P.Add("TipoLampada", &T::FTipoLampada);
    P.Add("Numero", &T::FNumero);
    P.Add("PotenzaNominale", &T::FPotenzaNominale);
}

// The plant itself has no property here, because the link uses its own item ID as the plant's ID
// (see SetCentraleTermica).
KELVO_PROPERTIES(TUNICentraleTermicaItem)
{
    using T = TUNICentraleTermicaItem;
    // Bound to the field, so the file keeps the services the link was given and not the reduced
    // set that GetServizi returns.
    P.Add("Servizi", &T::FServizi);
    P.Add("IDDistribuzioneRiscaldamento", &T::FIDDistribuzioneRiscaldamento);
    P.Add("IDDistribuzioneAcquaCalda", &T::FIDDistribuzioneAcquaCalda);
    P.Add("IDDistribuzioneRaffrescamento", &T::FIDDistribuzioneRaffrescamento);
    // The four series of factors belong to heating (fh), hot water (fw), cooling (fc) and
    // ventilation (fv), as Serie maps them.
    P.Add("fh", &T::Ffh);
    P.Add("fw", &T::Ffw);
    P.Add("fc", &T::Ffc);
    P.Add("fv", &T::Ffv);
}

// The series must exist from the start, since GetFattore and SetFattore treat a null series as a
// service without factors: a value written to it would be dropped silently.
TUNICentraleTermicaItem::TUNICentraleTermicaItem(IXMLPersistent *ACollection) : TUNICollectionItem(ACollection)
{
    for (auto *s : {&Ffh, &Ffw, &Ffc, &Ffv}) *s = std::make_shared<TUNIDoubleCollection>(this);
}

// The link has no separate field for the plant: its own item ID is the plant's ID. Changing the ID
// of a link therefore points it to another plant, and two links to one plant share the same ID.
// Null when no engine or no list of plants can be reached.
IUNICentraleTermicaPtr TUNICentraleTermicaItem::GetCentraleTermica() const
{
    IUNIEnginePtr engine;
    if (!FindEngine(const_cast<TUNICentraleTermicaItem *>(this)->SharedSelf<IInterface>(), engine)) return nullptr;
    IUNICentraliTermichePtr centrali = engine->GetCentraliTermiche();
    return centrali ? centrali->FindByID(GetID()) : nullptr;
}

// Null is refused, unlike in the distribution setters, because the ID doubles as the link's
// identity and there is no "no plant" value for it.
void TUNICentraleTermicaItem::SetCentraleTermica(const IUNICentraleTermicaPtr &Value)
{
    if (!Value) throw EUNIException("Valore non valido");
    SetID(Value->GetID());
}

// Intersects the link's services with those the plant offers now. With heating and hot water
// stored and a plant that only heats, the result is heating alone; hot water stays in FServizi and
// reappears if the plant gains it. When the plant cannot be found the stored set comes back whole,
// so a non-empty answer does not prove that the plant exists.
TUNIServizi TUNICentraleTermicaItem::GetServizi() const
{
    IUNICentraleTermicaPtr centrale = GetCentraleTermica();
    return centrale ? FServizi * centrale->GetServizi() : FServizi;
}

// An empty set is refused, but services the plant lacks are accepted, since GetServizi filters
// them on reading. After the throw the previous set is still in place.
void TUNICentraleTermicaItem::SetServizi(TUNIServizi Value)
{
    if (Value.Empty()) throw EUNIException("Valore non valido");
    FServizi = Value;
}

namespace {

// Shared lookup of the three distribution getters. Lista is a pointer to the plant's getter for
// one service, so the same ID is searched in the heating, hot water or cooling list according to
// the caller. Null for ID 0, for a plant not found and for a plant without that list.
IUNIDistribuzioneItemPtr Secondaria(const IUNICentraleTermicaPtr &Centrale, int32_t ID,
                                    IUNIDistribuzioneItemsPtr (IUNICentraleTermica::*Lista)() const)
{
    if (ID == 0 || !Centrale) return nullptr;
    // The pointer is dereferenced first because shared_ptr has no ->* operator.
    IUNIDistribuzioneItemsPtr lista = ((*Centrale).*Lista)();
    return lista ? lista->FindByID(ID) : nullptr;
}

} // namespace

// The ID has a meaning only inside the list of the linked plant. If the link is moved to another
// plant the ID stays as it is and is searched in the new plant's list.
IUNIDistribuzioneItemPtr TUNICentraleTermicaItem::GetDistribuzioneRiscaldamento() const
{
    return Secondaria(GetCentraleTermica(), FIDDistribuzioneRiscaldamento,
                      &IUNICentraleTermica::GetDistribuzioneSecondariaRiscaldamento);
}

IUNIDistribuzioneItemPtr TUNICentraleTermicaItem::GetDistribuzioneAcquaCalda() const
{
    return Secondaria(GetCentraleTermica(), FIDDistribuzioneAcquaCalda,
                      &IUNICentraleTermica::GetDistribuzioneSecondariaAcquaCalda);
}

IUNIDistribuzioneItemPtr TUNICentraleTermicaItem::GetDistribuzioneRaffrescamento() const
{
    return Secondaria(GetCentraleTermica(), FIDDistribuzioneRaffrescamento,
                      &IUNICentraleTermica::GetDistribuzioneSecondariaRaffrescamento);
}

// Null clears the choice by storing 0, which Secondaria reads as "none". Whether the distribution
// belongs to the linked plant is not checked here, so set the plant first and pick from its own
// list.
void TUNICentraleTermicaItem::SetDistribuzioneRiscaldamento(const IUNIDistribuzioneItemPtr &Value)
{
    FIDDistribuzioneRiscaldamento = Value ? Value->GetID() : 0;
}

void TUNICentraleTermicaItem::SetDistribuzioneAcquaCalda(const IUNIDistribuzioneItemPtr &Value)
{
    FIDDistribuzioneAcquaCalda = Value ? Value->GetID() : 0;
}

void TUNICentraleTermicaItem::SetDistribuzioneRaffrescamento(const IUNIDistribuzioneItemPtr &Value)
{
    FIDDistribuzioneRaffrescamento = Value ? Value->GetID() : 0;
}

// Returns the series itself and not a copy, so SetFattore writes through it into the link. A
// service outside these four gives null, which the two callers turn into 0 on reading and into no
// action on writing.
IUNIDoubleCollectionPtr TUNICentraleTermicaItem::Serie(TUNIServizio Servizio) const
{
    switch (Servizio) {
    case TUNIServizio::ueServizioRiscaldamento: return Ffh;
    case TUNIServizio::ueServizioAcquaCalda: return Ffw;
    case TUNIServizio::ueServizioRaffrescamento: return Ffc;
    case TUNIServizio::ueServizioVentilazione: return Ffv;
    default: return nullptr;
    }
}

// A 0 may mean either a stored zero or a service that has no series; the caller cannot tell them
// apart. Mese goes to the series as received, with no range check at this level.
double TUNICentraleTermicaItem::GetFattore(TUNIServizio Servizio, int Mese) const
{
    IUNIDoubleCollectionPtr serie = Serie(Servizio);
    return serie ? serie->GetValue(Mese) : 0;
}

// For a service without a series the value is discarded without an error, so reading it back gives
// 0.
void TUNICentraleTermicaItem::SetFattore(TUNIServizio Servizio, int Mese, double Value)
{
    if (IUNIDoubleCollectionPtr serie = Serie(Servizio)) serie->SetValue(Mese, Value);
}

// Appends a load and gives it its fuel in one step. A null fuel is allowed and leaves the load
// with ID 0, to be chosen later.
std::shared_ptr<IUNICaricoTermicoItem> TUNICarichiTermiciItems::Add(const IUNICombustibilePtr &Combustibile)
{
    // The qualified name is needed: this overload hides the Add without arguments that makes the
    // item.
    std::shared_ptr<IUNICaricoTermicoItem> carico = IUNICarichiTermiciItems::Add();
    carico->SetCombustibile(Combustibile);
    return carico;
}

std::shared_ptr<IUNICentraleTermicaItem> TUNICentraliTermicheItems::Add(const IUNICentraleTermicaPtr &Centrale,
                                                                        TUNIServizi Servizi)
{
    // Both arguments are checked before the link is appended, so that a
    // refused link leaves no half-made item behind.
    if (!Centrale || Servizi.Empty()) throw EUNIException("Valore non valido");
    // From here on the item is in the list. The two setters below repeat the checks made above, so
    // neither can refuse these arguments.
    std::shared_ptr<IUNICentraleTermicaItem> link = IUNICentraliTermicheItems::Add();
    link->SetCentraleTermica(Centrale);
    link->SetServizi(Servizi);
    return link;
}

// The four lists add no properties of their own, hence the empty bodies; the data sits in the
// tables of the item classes.
KELVO_PROPERTIES(TUNIApparecchiatureItems) {}
KELVO_PROPERTIES(TUNIIlluminazioneItems) {}
KELVO_PROPERTIES(TUNICarichiTermiciItems) {}
KELVO_PROPERTIES(TUNICentraliTermicheItems) {}

// ---------------------------------------------------------------------------
// Audit data

KELVO_PROPERTIES(TUNIZonaDiagnosi)
{
    using T = TUNIZonaDiagnosi;
    // No property in this table has a condition of its own: whether the audit data is written is
    // decided as a whole by the zone, which stores Diagnosi only when calculated.
    P.Add("Funzionamento", &T::FFunzionamento);
    P.Add("TempSetPointInvernale", &T::FTempSetPointInvernale);
    P.Add("TempSetPointEstiva", &T::FTempSetPointEstiva);
    P.Add("TempMediaInvernale", &T::FTempMediaInvernale);
    P.Add("TempMediaEstiva", &T::FTempMediaEstiva);
    P.Add("TempInvernale24Ore", &T::FTempInvernale24Ore);
    P.Add("TempEstiva24Ore", &T::FTempEstiva24Ore);
    P.Add("FrazioneOreInvernale", &T::FFrazioneOreInvernale);
    P.Add("FrazioneOreEstivo", &T::FFrazioneOreEstivo);
    P.Add("Metodo", &T::FMetodo);
    P.Add("NumeroOccupanti", &T::FNumeroOccupanti);
    P.Add("CoefficienteOccupanti", &T::FCoefficienteOccupanti);
    P.Add("ContributoOccupanti", &T::FContributoOccupanti);
    P.Add("FattoreRiduzione", &T::FFattoreRiduzione);
    P.Add("OreOccupanti", &T::FOreOccupanti);
    P.Add("OreApparecchiature", &T::FOreApparecchiature);
    P.Add("ClasseDensita", &T::FClasseDensita);
    P.Add("RiduzioneChiusure", &T::FRiduzioneChiusure);
    P.Add("RiduzioneSchermature", &T::FRiduzioneSchermature);
    P.Add("ImpiantoIlluminazione", &T::FImpiantoIlluminazione);
    P.Add("OreAccensione", &T::FOreAccensione);
    P.Add("ImpiantoControllo", &T::FImpiantoControllo);
    P.Add("ClasseBACS", &T::FClasseBACS);
    P.Add("CalcoloACS", &T::FCalcoloACS);
    P.Add("VolumeAcqua", &T::FVolumeAcqua);
    P.Add("TemperaturaImmissioneAcqua", &T::FTemperaturaImmissioneAcqua);
    P.Add("TemperaturaErogazioneAcqua", &T::FTemperaturaErogazioneAcqua);
    P.Add("PeriodoInoccupazione", &T::FPeriodoInoccupazione);
    P.Add("DatiInoccupazione", &T::FDatiInoccupazione);
    P.Add("PotenzaMediaIlluminazione", &T::FPotenzaMediaIlluminazione);
    P.Add("EnergiaIlluminazione", &T::FEnergiaIlluminazione);
    P.Add("PeriodoInoccupazioneImpianto", &T::FPeriodoInoccupazioneImpianto);
    P.Add("DatiInoccupazioneImpianto", &T::FDatiInoccupazioneImpianto);
}

// Creates each series, matrix and hour profile with the audit data as owner. The owner is passed
// as a raw pointer because no shared_ptr to this object exists while its constructor runs.
TUNIZonaDiagnosi::TUNIZonaDiagnosi(IXMLPersistent *AOwner) : TXMLPersistent(AOwner)
{
    FTempInvernale24Ore = std::make_shared<TUNIHourCollection>(this);
    FTempEstiva24Ore = std::make_shared<TUNIHourCollection>(this);
    FRiduzioneChiusure = std::make_shared<TUNIDoubleMatrixRiduzione>(this);
    // The braced list can hold only pointers of one type, so a field of another collection type
    // needs its own line, as the integer ones below.
    for (auto *s : {&FRiduzioneSchermature, &FOreAccensione, &FTemperaturaImmissioneAcqua,
                    &FTemperaturaErogazioneAcqua, &FPotenzaMediaIlluminazione, &FEnergiaIlluminazione})
        *s = std::make_shared<TUNIDoubleCollection>(this);
    FDatiInoccupazione = std::make_shared<TUNIIntegerCollection>(this);
    FDatiInoccupazioneImpianto = std::make_shared<TUNIIntegerCollection>(this);
}

// ---------------------------------------------------------------------------
// The thermal zone

KELVO_PROPERTIES(TUNIZonaTermica)
{
    using T = TUNIZonaTermica;
    // The inherited results are written only for a calculated zone, except
    // the useful area and the used produced electricity of the appliances.
    for (const char *nome :
         {"Classe", "SuperficieDisperdente", "VolumeLordo", "Aw", "QHnd", "QWnd", "QCnd", "Qh1", "Qdinh", "Qdinw",
          "Qdinc", "Qgnouth", "Qgnoutw", "Qgnoutc", "QPnren", "QPren", "Qprenter", "Qprenterh", "Qprenterw",
          "Qprenterc", "Qprenele", "Qpreneleused", "Qpreneleh", "Qprenelew", "Qprenelec", "Qprenelev", "Qprenelel",
          "Qelin", "Qaux", "QauxApp", "Qelused", "Qelsurplus", "Qelrdel", "Qelexp", "Qcgelexp", "QPcgelexp",
          "QPcgelrenexp", "CO2"})
        P.Redeclare(nome).Stored(&T::IsCalcolata);

    // Entries without a Stored condition, such as this one, Locali, VolumeNetto and Ti, are kept
    // for zones that are not calculated too.
    P.Add("IDSubalterno", &T::FIDSubalterno);
    // Both flags go through their setters, so reading Calcolata = true also turns Riscaldata on.
    // That is why Riscaldata is written only for a zone that is not calculated: in the other case
    // its value is already known to be true.
    P.Add("Calcolata", &T::GetCalcolata, &T::SetCalcolata);
    P.Add("Riscaldata", &T::GetRiscaldata, &T::SetRiscaldata).Stored(&T::IsNonCalcolata);
    P.Add("ProduzioneACS", &T::FProduzioneACS).Stored(&T::IsCalcolata);
    P.Add("EscludiVentilazione", &T::FEscludiVentilazione).Stored(&T::IsCalcolata);
    P.Add("AltezzaLocali", &T::FAltezzaLocali).Stored(&T::IsCalcolata);
    P.Add("Locali", &T::FLocali);
    P.Add("VolumeNetto", &T::FVolumeNetto);
    P.Add("Cap", &T::FCap).Stored(&T::IsCalcolata);
    // The condition is wider than IsCalcolata, because a zone may be heated without being
    // calculated.
    P.Add("TiH", &T::FTiH).Stored(&T::IsRiscaldata);
    P.Add("TiC", &T::FTiC).Stored(&T::IsRiscaldata);
    P.Add("Ti", &T::FTi);
    P.Add("PeriodoRiscaldamento", &T::FPeriodoRiscaldamento).Stored(&T::IsCalcolata);
    P.Add("PeriodoRaffrescamento", &T::FPeriodoRaffrescamento).Stored(&T::IsCalcolata);
    P.Add("PeriodoRiscaldamentoeff", &T::FPeriodoRiscaldamentoeff).Stored(&T::IsCalcolata);
    P.Add("PeriodoRaffrescamentoeff", &T::FPeriodoRaffrescamentoeff).Stored(&T::IsCalcolata);
    P.Add("DatiPeriodo", &T::FDatiPeriodo).Stored(&T::IsCalcolata);
    P.Add("DatiPeriodoEff", &T::FDatiPeriodoEff).Stored(&T::IsCalcolata);
    P.Add("HdMensile", &T::FHdMensile).Stored(&T::IsCalcolata);
    P.Add("HgMensile", &T::FHgMensile).Stored(&T::IsCalcolata);
    P.Add("HuH", &T::FHuH).Stored(&T::IsCalcolata);
    P.Add("HuC", &T::FHuC).Stored(&T::IsCalcolata);
    P.Add("HaH", &T::FHaH).Stored(&T::IsCalcolata);
    P.Add("HaC", &T::FHaC).Stored(&T::IsCalcolata);
    P.Add("HtrH", &T::FHtrH).Stored(&T::IsCalcolata);
    P.Add("HtrC", &T::FHtrC).Stored(&T::IsCalcolata);
    // These two, with CalcolobtrAnalitico and IsSerraSolare, concern unconditioned zones only,
    // while btrMensile and btrdes are written for any zone.
    P.Add("HueMensile", &T::FHueMensile).Stored(&T::IsNonClimatizzata);
    P.Add("HiuMensile", &T::FHiuMensile).Stored(&T::IsNonClimatizzata);
    P.Add("btrMensile", &T::FbtrMensile);
    P.Add("btrdes", &T::Fbtrdes);
    P.Add("CalcolobtrAnalitico", &T::FCalcolobtrAnalitico).Stored(&T::IsNonClimatizzata);
    P.Add("IsSerraSolare", &T::FIsSerraSolare).Stored(&T::IsNonClimatizzata);
    P.Add("Hve", &T::FHve).Stored(&T::IsCalcolata);
    // Stored files name these two the other way round from what they hold.
    P.Add("HveH", &T::FHveRaffrescamento).Stored(&T::IsCalcolata);
    // The swap must stay on both lines together: correcting one name alone would load the same
    // stored series into both fields and lose the other.
    P.Add("HveC", &T::FHveRiscaldamento).Stored(&T::IsCalcolata);
    P.Add("bveH", &T::FbveH).Stored(&T::IsCalcolata);
    P.Add("bveC", &T::FbveC).Stored(&T::IsCalcolata);
    P.Add("TipoVentilazione", &T::FTipoVentilazione).Stored(&T::IsCalcolata);
    P.Add("TipoFlusso", &T::FTipoFlusso).Stored(&T::IsMeccanica);
    // Bound to the field and not to SetRicambi. Through the setters, reading Ricambi or qve0 would
    // overwrite the Calcoloqve0 flag, and the outcome would depend on which came last.
    P.Add("Ricambi", &T::FRicambi).Stored(&T::IsRicambiSalvati);
    P.Add("Calcoloqve0", &T::FCalcoloqve0).Stored(&T::IsCalcolata);
    P.Add("qve0", &T::Fqve0).Stored(&T::Isqve0Salvato);
    P.Add("fvet", &T::Ffvet).Stored(&T::IsCalcolata);
    P.Add("qvemn", &T::Fqvemn).Stored(&T::IsCalcolata);
    P.Add("n50", &T::Fn50).Stored(&T::IsMeccanica);
    P.Add("e", &T::Fe).Stored(&T::IsMeccanica);
    P.Add("f", &T::Ff).Stored(&T::IsMeccanica);
    P.Add("Beta", &T::FBeta).Stored(&T::IsMeccanica);
    P.Add("FCve", &T::FFCve).Stored(&T::IsMeccanica);
    P.Add("navg", &T::Fnavg).Stored(&T::IsIbrida);
    P.Add("FreeCooling", &T::FFreeCooling).Stored(&T::IsMeccanica);
    // Follows a switch stored just above it: the night flow has a condition tied to FreeCooling,
    // as the supply temperatures have one for TrattamentoAria and etaV one for Recuperatore.
    P.Add("qvenight", &T::Fqvenight).Stored(&T::IsFreeCoolingSalvato);
    P.Add("TrattamentoAria", &T::FTrattamentoAria).Stored(&T::IsMeccanica);
    P.Add("TsupH", &T::FTsupH).Stored(&T::IsTrattamentoSalvato);
    P.Add("TsupC", &T::FTsupC).Stored(&T::IsTrattamentoSalvato);
    P.Add("Recuperatore", &T::FRecuperatore).Stored(&T::IsMeccanica);
    P.Add("etaV", &T::FetaV).Stored(&T::IsRecuperatoreSalvato);
    P.Add("qvesup", &T::Fqvesup).Stored(&T::IsMeccanica);
    P.Add("qveext", &T::Fqveext).Stored(&T::IsMeccanica);
    P.Add("qvedes", &T::Fqvedes).Stored(&T::IsMeccanica);
    P.Add("qvex1", &T::Fqvex1).Stored(&T::IsMeccanica);
    P.Add("qvef", &T::Fqvef).Stored(&T::IsMeccanica);
    P.Add("qvex", &T::Fqvex).Stored(&T::IsMeccanica);
    P.Add("qve0avg", &T::Fqve0avg).Stored(&T::IsIbrida);
    P.Add("qvemnH", &T::FqvemnH).Stored(&T::IsMeccanica);
    P.Add("qvemnC", &T::FqvemnC).Stored(&T::IsMeccanica);
    // Pairs each stored name with a pointer to its member, so that one loop registers all the
    // series under the same condition. The list type is spelled out because nested braces give the
    // loop nothing to deduce it from. The names are keys in stored files: renaming a field is
    // free, renaming its string makes existing files lose that series.
    for (auto [nome, campo] : std::initializer_list<std::pair<const char *, Series T::*>>{
             {"Qtrh", &T::FQtrh},         {"Qveh", &T::FQveh},           {"QHtr", &T::FQHtr},
             {"QHve", &T::FQHve},         {"QHint", &T::FQHint},         {"QHsolop", &T::FQHsolop},
             {"QHsolw", &T::FQHsolw},     {"gammaH", &T::FgammaH},       {"etaHgn", &T::FetaHgn},
             {"Qtrc", &T::FQtrc},         {"Qvec", &T::FQvec},           {"QCtr", &T::FQCtr},
             {"QCve", &T::FQCve},         {"QCint", &T::FQCint},         {"QCsolop", &T::FQCsolop},
             {"QCsolw", &T::FQCsolw},     {"gammaC", &T::FgammaC},       {"etaCls", &T::FetaCls},
             {"Qint", &T::FQint},         {"QsolopH", &T::FQsolopH},     {"QsolwH", &T::FQsolwH},
             {"QsolopC", &T::FQsolopC},   {"QsolwC", &T::FQsolwC},       {"QveHeff", &T::FQveHeff},
             {"QveCeff", &T::FQveCeff},   {"QHtreff", &T::FQHtreff},     {"QHveeff", &T::FQHveeff},
             {"QHinteff", &T::FQHinteff}, {"QHsolopeff", &T::FQHsolopeff}, {"QHsolweff", &T::FQHsolweff},
             {"gammaHeff", &T::FgammaHeff}, {"etaHgneff", &T::FetaHgneff}, {"QHeff", &T::FQHeff},
             {"QCtreff", &T::FQCtreff},   {"QCveeff", &T::FQCveeff},     {"QCinteff", &T::FQCinteff},
             {"QCsolopeff", &T::FQCsolopeff}, {"QCsolweff", &T::FQCsolweff}, {"gammaCeff", &T::FgammaCeff},
             {"etaClseff", &T::FetaClseff}, {"QCeff", &T::FQCeff}})
        P.Add(nome, campo).Stored(&T::IsCalcolata);
    P.Add("aHred", &T::FaHred).Stored(&T::IsCalcolata);
    P.Add("aCred", &T::FaCred).Stored(&T::IsCalcolata);
    P.Add("aHredeff", &T::FaHredeff).Stored(&T::IsCalcolata);
    P.Add("aCredeff", &T::FaCredeff).Stored(&T::IsCalcolata);
    P.Add("Phiint", &T::FPhiint).Stored(&T::IsCalcolata);
    P.Add("GwvSpec", &T::FGwvSpec).Stored(&T::IsCalcolata);
    P.Add("Gwv", &T::FGwv).Stored(&T::IsCalcolata);
    for (auto [nome, campo] : std::initializer_list<std::pair<const char *, Series T::*>>{
             {"QHwvve", &T::FQHwvve}, {"QCwvve", &T::FQCwvve}, {"QHwvint", &T::FQHwvint},
             {"QCwvint", &T::FQCwvint}, {"QHhumnd", &T::FQHhumnd}, {"QChumnd", &T::FQChumnd}})
        P.Add(nome, campo).Stored(&T::IsCalcolata);
    // These three have a narrower condition than the series around them, which is why they stay
    // out of the two tables.
    P.Add("FFe", &T::FFFe).Stored(&T::IsSerraSalvata);
    P.Add("Fshe", &T::FFshe).Stored(&T::IsSerraSalvata);
    P.Add("ge", &T::Fge).Stored(&T::IsSerraSalvata);
    for (auto [nome, campo] : std::initializer_list<std::pair<const char *, Series T::*>>{
             {"Qsdw", &T::FQsdw},           {"Qsdop", &T::FQsdop},         {"Qsi", &T::FQsi},
             {"QHsdw", &T::FQHsdw},         {"QHsdop", &T::FQHsdop},       {"QHsi", &T::FQHsi},
             {"QCsdw", &T::FQCsdw},         {"QCsdop", &T::FQCsdop},       {"QCsi", &T::FQCsi},
             {"QHsdweff", &T::FQHsdweff},   {"QHsdopeff", &T::FQHsdopeff}, {"QHsieff", &T::FQHsieff},
             {"QCsdweff", &T::FQCsdweff},   {"QCsdopeff", &T::FQCsdopeff}, {"QCsieff", &T::FQCsieff}})
        P.Add(nome, campo).Stored(&T::IsCalcolata);
    P.Add("Vw", &T::FVw).Stored(&T::IsCalcolata);
    P.Add("SistemiRiscaldamento", &T::FSistemiRiscaldamento).Stored(&T::IsCalcolata);
    P.Add("SistemiAcquaCalda", &T::FSistemiAcquaCalda).Stored(&T::IsCalcolata);
    P.Add("SistemiRaffrescamento", &T::FSistemiRaffrescamento).Stored(&T::IsCalcolata);
    P.Add("CentraliTermiche", &T::FCentraliTermiche).Stored(&T::IsCalcolata);
    P.Add("CentraleElettrica", &T::FCentraleElettrica).Stored(&T::IsCalcolata);
    P.Add("Qdlrhw", &T::FQdlrhw).Stored(&T::IsCalcolata);
    P.Add("Qslrhw", &T::FQslrhw).Stored(&T::IsCalcolata);
    P.Add("etagnh", &T::Fetagnh).Stored(&T::IsCalcolata);
    P.Add("etagnw", &T::Fetagnw).Stored(&T::IsCalcolata);
    P.Add("etagnc", &T::Fetagnc).Stored(&T::IsCalcolata);
    P.Add("FattoreRipartizioneH", &T::FFattoreRipartizioneH).Stored(&T::IsCalcolata);
    P.Add("FattoreRipartizioneW", &T::FFattoreRipartizioneW).Stored(&T::IsCalcolata);
    P.Add("FattoreRipartizioneC", &T::FFattoreRipartizioneC).Stored(&T::IsCalcolata);
    P.Add("frh", &T::Ffrh).Stored(&T::IsCalcolata);
    // The four LimiteACS values have no condition, so they survive in a zone that is switched off
    // from the calculation.
    P.Add("LimiteACSParam", &T::FLimiteACSParam);
    P.Add("LimiteACSNum", &T::FLimiteACSNum);
    P.Add("LimiteACSNum2", &T::FLimiteACSNum2);
    P.Add("LimiteACSGiorni", &T::FLimiteACSGiorni);
    P.Add("Diagnosi", &T::FDiagnosi).Stored(&T::IsCalcolata);
    P.Add("Apparecchiature", &T::FApparecchiature).Stored(&T::IsCalcolata);
    P.Add("CarichiTermici", &T::FCarichiTermici).Stored(&T::IsCalcolata);
    P.Add("Illuminazione", &T::FIlluminazione).Stored(&T::IsCalcolata);
}

// Builds all the owned parts before anything can be read into the zone. Each gets the zone as
// owner, which their lookups of the engine climb through; a part created without it would find no
// plants or fuels.
TUNIZonaTermica::TUNIZonaTermica(IXMLPersistent *ACollection) : TUNIResults(ACollection)
{
    FLocali = std::make_shared<TUNILocali>(this);
    for (auto *p : {&FPeriodoRiscaldamento, &FPeriodoRaffrescamento, &FPeriodoRiscaldamentoeff,
                    &FPeriodoRaffrescamentoeff})
        *p = std::make_shared<TUNIPeriodo>(this);
    FDatiPeriodo = std::make_shared<TUNIDatiPeriodo>(this);
    FDatiPeriodoEff = std::make_shared<TUNIDatiPeriodo>(this);
// Expands to one creation per name in the three lists below, pasting F before the name. A series
// added to a list is created here automatically, but is stored only if it also gets an entry in
// the property table.
#define KELVO_ZONA_CREA(N) F##N = std::make_shared<TUNIDoubleCollection>(this);
    KELVO_ZONA_SERIE_CALCOLATA(KELVO_ZONA_CREA)
    KELVO_ZONA_SERIE_ALTRE(KELVO_ZONA_CREA)
    KELVO_ZONA_SERIE_INTERFACCIA(KELVO_ZONA_CREA)
#undef KELVO_ZONA_CREA
    FHveRiscaldamento = std::make_shared<TUNIDoubleCollection>(this);
    FHveRaffrescamento = std::make_shared<TUNIDoubleCollection>(this);
    // These two have no entry in the property table above, so this class does not store them and
    // they start afresh in a loaded zone.
    FqveUTAH = std::make_shared<TUNIDoubleCollection>(this);
    FqveUTAC = std::make_shared<TUNIDoubleCollection>(this);
    FSistemiRiscaldamento = std::make_shared<TUNISistemiRiscaldamento>(this);
    FSistemiAcquaCalda = std::make_shared<TUNISistemiAcquaCalda>(this);
    FSistemiRaffrescamento = std::make_shared<TUNISistemiRaffrescamento>(this);
    // The plant links reach their plants through this list and the zone, so they resolve only once
    // the zone itself hangs from an engine.
    FCentraliTermiche = std::make_shared<TUNICentraliTermicheItems>(this);
    FDiagnosi = std::make_shared<TUNIZonaDiagnosi>(this);
    FApparecchiature = std::make_shared<TUNIApparecchiatureItems>(this);
    FCarichiTermici = std::make_shared<TUNICarichiTermiciItems>(this);
    FIlluminazione = std::make_shared<TUNIIlluminazioneItems>(this);
    // The link finds the electric plant through its owner chain, which the
    // zone's own chain leads to the engine.
    FCentraleElettrica = std::make_shared<TUNICentraleElettricaItem>(this);
}

// Keeps the rule that a calculated zone is heated. True sets both flags; false clears only this
// one, leaving a heated zone that is not calculated.
void TUNIZonaTermica::SetCalcolata(bool Value)
{
    FCalcolata = Value;
    if (Value) FRiscaldata = true;
}

// The other half of the rule in SetCalcolata: an unheated zone cannot be calculated. Starting from
// both true, false here clears both; a later true brings back Riscaldata only, and Calcolata has
// to be set again.
void TUNIZonaTermica::SetRiscaldata(bool Value)
{
    FRiscaldata = Value;
    if (!Value) FCalcolata = false;
}

// Giving the air changes also selects them as the source of the flow, so the last of SetRicambi
// and Setqve0 to be called wins. The flow held in Fqve0 is not recomputed here.
void TUNIZonaTermica::SetRicambi(double Value)
{
    FRicambi = Value;
    FCalcoloqve0 = true;
}

// Counterpart of SetRicambi: a flow given directly turns its calculation off. FRicambi keeps its
// old value, which no longer drives the flow.
void TUNIZonaTermica::Setqve0(double Value)
{
    Fqve0 = Value;
    FCalcoloqve0 = false;
}

// Climbs two levels: the owner of the zone is its collection, and the owner of that is asked for
// the interface. The stored FIDSubalterno plays no part. Null for a zone outside a collection or
// in one owned by something else.
IUNISubalternoPtr TUNIZonaTermica::GetSubalterno() const
{
    IXMLPersistentPtr collezione = GetOwner();
    return collezione ? Supports<IUNISubalterno>(collezione->GetOwner()) : nullptr;
}

// The result of FindEngine is not examined: the pointer starts null, and a zone not attached to an
// engine is expected to give null, so callers must test it.
IUNIEnginePtr TUNIZonaTermica::GetEngine() const
{
    IUNIEnginePtr engine;
    FindEngine(const_cast<TUNIZonaTermica *>(this)->SharedSelf<IInterface>(), engine);
    return engine;
}

// Hands over the descriptor of the concrete class. It happens on this call and not by a static
// initialiser, so it must run before the registered class is used to make zones.
void RegisterZonaTermica() { RegisterZonaTermicaClass(ClassOf<TUNIZonaTermica>()); }

} // namespace kelvo::engine
