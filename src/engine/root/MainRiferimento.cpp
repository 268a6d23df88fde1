// Reference buildings: the engine rewrites itself into the building that
// the 2015 rules compare a project with (prescribed envelope, efficiencies,
// fans, lighting controls and photovoltaic sizing), into the building of the
// certificate's class scale, or into the project without its sunspaces.
// Callers apply these to a copy of the calculated project engine.

#include "engine/core/Utils.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/envelope/ZoneTermicheSistemi.h"
#include "engine/plants/Generatori.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriModelli.h"
#include "engine/root/Main.h"
#include "engine/root/RootLocali.h"

#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace kelvo::engine {

namespace {

using enum TUNITipoStruttura;
using enum TUNIServizio;

using IUNICentraleTermicaItemPtr = std::shared_ptr<IUNICentraleTermicaItem>;

// Reference transmittances, W/(m2K), by climatic zone A..F and element
// (walls, roofs, floors, windows and doors): before the nearly-zero-energy
// obligation and from it.
enum TElementoRiferimento { erPareti = 0, erCoperture, erPavimenti, erSerramenti };
// The row is the zone letter less 'A', the column is the TElementoRiferimento value, and the last
// index is 0 before the obligation and 1 from it. Zone E, roof, from the obligation on: row 4,
// column 1, index 1, so 0.22. The enumerators and the columns must keep the same order.
constexpr double kTrasmittanzeRiferimento[6][4][2] = {
    {{0.45, 0.43}, {0.38, 0.35}, {0.46, 0.44}, {3.2, 3.0}},
    {{0.45, 0.43}, {0.38, 0.35}, {0.46, 0.44}, {3.2, 3.0}},
    {{0.38, 0.34}, {0.36, 0.33}, {0.40, 0.38}, {2.4, 2.2}},
    {{0.34, 0.29}, {0.30, 0.26}, {0.32, 0.29}, {2.0, 1.8}},
    {{0.30, 0.26}, {0.25, 0.22}, {0.30, 0.26}, {1.8, 1.4}},
    {{0.28, 0.24}, {0.23, 0.20}, {0.28, 0.24}, {1.5, 1.1}},
};

// An internal ceiling counts as a floor; only the roof takes the roof row.
TElementoRiferimento ElementoRiferimento(TUNITipoStruttura Tipo)
{
    switch (Tipo) {
    case uetsPareteEsterna:
    case uetsPareteInterna: return erPareti;
    case uetsSoffittoEsterno: return erCoperture;
    // Every kind not named above takes the floor row, so a kind added to the enumeration would
    // land here without any warning.
    default: return erPavimenti;
    }
}

// Fixed values of the reference building.
constexpr double kFattoreRiduzioneSchermature = 0.35;  // absolute g of every window's shading
constexpr double kUConfineUnita = 0.8;                 // partition towards another heated dwelling unit
constexpr double kFattorePotenzaPicco = 0.1;           // photovoltaic peak power per m2 of capture area, kW
// The base is the generator's input and not its useful heat: 1000 kWh of input count as 200 kWh of
// electricity, whatever the thermal output is.
constexpr double kQuotaElettricaCogenerazione = 0.2;   // cogenerated electricity per unit of input

// Specific fan power of the reference mechanical ventilation, W per m3/h.
double SFPRiferimento(const TUNIZonaTermica &Zona)
{
    switch (Zona.GetTipoFlusso()) {
    case TUNITipoFlusso::ueVentilazioneEstrazione: return 0.25;
    // Heat recovery raises the reference power of balanced ventilation from 0.35 to 0.5, so the
    // presence of a recuperator in the project still matters after the other values have been
    // replaced.
    case TUNITipoFlusso::ueVentilazioneBilanciata: return Zona.GetRecuperatore() ? 0.5 : 0.35;
    default: return 0.3;
    }
}

// Any service other than hot water and cooling answers with the heating mode. The caller passes
// values of kServiziGenerazione, so the default branch stands for heating.
TUNIRipartizioneTipo Ripartizione(const IUNICentraleTermica &Centrale, TUNIServizio Servizio)
{
    switch (Servizio) {
    case ueServizioAcquaCalda: return Centrale.GetRipartizioneAcquaCalda();
    case ueServizioRaffrescamento: return Centrale.GetRipartizioneRaffrescamento();
    default: return Centrale.GetRipartizioneRiscaldamento();
    }
}

// The zone's monthly heat or cold asked of generation for one service. PreparaServiziRiferimento
// writes these series, and the plant split reads them both for the plant's total and for each
// zone's share.
IUNIDoubleCollectionPtr Qgnout(const IUNIResults &Zona, TUNIServizio Servizio)
{
    switch (Servizio) {
    case ueServizioAcquaCalda: return Zona.GetQgnoutw();
    case ueServizioRaffrescamento: return Zona.GetQgnoutc();
    default: return Zona.GetQgnouth();
    }
}

// The zone's own fixed share of the service. The plant split uses it when the sharing mode is by
// factor, and adds it up over the linked zones to see whether any factor was given at all.
double FattoreRipartizione(const TUNIZonaTermica &Zona, TUNIServizio Servizio)
{
    switch (Servizio) {
    case ueServizioAcquaCalda: return Zona.GetFattoreRipartizioneW();
    case ueServizioRaffrescamento: return Zona.GetFattoreRipartizioneC();
    default: return Zona.GetFattoreRipartizioneH();
    }
}

// The plant split indexes arrays of three by the enum value of these services, so their values
// must stay within 0 to 2. They are also the services for which
// GetRendimentoGenerazioneRiferimento returns a number instead of NaN.
constexpr TUNIServizio kServiziGenerazione[] = {ueServizioRiscaldamento, ueServizioAcquaCalda,
                                               ueServizioRaffrescamento};

// The engine's zones of the envelope's class.
std::vector<std::shared_ptr<TUNIZonaTermica>> ZoneMotore(const IUNIEngine &Engine)
{
    // A snapshot of strong pointers, taken because the reference steps call methods of the
    // concrete class. A zone of another class is left out silently, and a zone added to the engine
    // afterwards does not appear in it.
    std::vector<std::shared_ptr<TUNIZonaTermica>> zone;
    IUNIZoneTermicheListPtr lista = Engine.GetZoneTermiche();
    for (int i = 0; i < lista->GetCount(); ++i)
        if (auto z = std::dynamic_pointer_cast<TUNIZonaTermica>(lista->GetItem(i))) zone.push_back(z);
    return zone;
}

// One room surface at a time, over every room of a zone.
template <class F>
void PerOgniSuperficie(const IUNIZonaTermica &Zona, F &&Azione)
{
    IUNILocaliPtr locali = Zona.GetLocali();
    for (int l = 0; l < locali->GetCount(); ++l) {
        IUNILocaleStrutturePtr superfici = locali->GetItem(l)->GetStrutture();
        for (int s = 0; s < superfici->GetCount(); ++s) Azione(superfici->GetItem(s));
    }
}

// A link of the zone serves the service from a plant with an air-handling unit.
bool HasUTARiscaldamento(const TUNIZonaTermica &Zona)
{
    IUNICentraliTermicheItemsPtr link = Zona.GetCentraliTermiche();
    for (int i = 0; i < link->GetCount(); ++i) {
        IUNICentraleTermicaItemPtr l = link->GetItem(i);
        if (!l->GetServizi().Contains(ueServizioRiscaldamento)) continue;
        // Both conditions must hold on the same link: a plant with an air-handling unit that is
        // linked for hot water alone does not count. A link without a plant is passed over.
        if (IUNICentraleTermicaPtr c = l->GetCentraleTermica(); c && c->GetHasUTA()) return true;
    }
    return false;
}

// Some link of the zone serves cooling, whatever its plant.
bool HasRaffrescamento(const TUNIZonaTermica &Zona)
{
    IUNICentraliTermicheItemsPtr link = Zona.GetCentraliTermiche();
    for (int i = 0; i < link->GetCount(); ++i)
        if (link->GetItem(i)->GetServizi().Contains(ueServizioRaffrescamento)) return true;
    return false;
}

// The heat carriers of the networks and generators that serve heating or
// cooling in the zone; water for the other services and when none is found.
TUNIFluidiTermovettori GetServiziImpianto(const TUNIZonaTermica &Zona, TUNIServizio Servizio)
{
    using enum TUNIFluidoTermovettore;
    const TUNIFluidiTermovettori acqua{ueFluidoTermovettoreAcqua};
    const TUNIFluidiTermovettori entrambi{ueFluidoTermovettoreAcqua, ueFluidoTermovettoreAria};
    // Hot water, ventilation and lighting leave here with water, so the systems and plants below
    // are searched for heating and cooling alone.
    if (Servizio != ueServizioRiscaldamento && Servizio != ueServizioRaffrescamento) return acqua;

    TUNIFluidiTermovettori fluidi;
    IUNISistemiPtr sistemi;
    if (Servizio == ueServizioRaffrescamento)
        sistemi = Zona.GetSistemiRaffrescamento();
    else
        sistemi = Zona.GetSistemiRiscaldamento();
    // The zone's own systems come first. A system without a distribution network adds nothing,
    // which leaves the answer to the plants.
    for (int i = 0; i < sistemi->GetCount(); ++i)
        if (IUNIDistribuzionePtr d = sistemi->GetItem(i)->GetDistribuzione()) fluidi += d->GetFluidoTermovettore();
    // Once both carriers are present no plant can add another, so the search stops early.
    if (fluidi == entrambi) return fluidi;

    // Then the plants' own networks and what their generators heat.
    IUNICentraliTermicheItemsPtr link = Zona.GetCentraliTermiche();
    for (int i = 0; i < link->GetCount(); ++i) {
        IUNICentraleTermicaItemPtr l = link->GetItem(i);
        // A link that does not serve the requested service is skipped, so a boiler linked for hot
        // water alone does not bring water into the heating carriers.
        if (!l->GetServizi().Contains(Servizio)) continue;
        IUNICentraleTermicaPtr centrale = l->GetCentraleTermica();
        if (!centrale) continue;
        IUNIDistribuzionePtr rete = Servizio == ueServizioRaffrescamento ? centrale->GetDistribuzioneRaffrescamento()
                                                                         : centrale->GetDistribuzioneRiscaldamento();
        if (rete) fluidi += rete->GetFluidoTermovettore();
        IUNIGeneratoriPtr generatori = centrale->GetGeneratori();
        for (int g = 0; g < generatori->GetCount(); ++g) {
            IUNIGeneratorePtr generatore = generatori->GetItem(g);
            if (auto c = Supports<IUNIGeneratoreCombustione>(generatore)) {
                // Anything that is not water counts as air, so a combustion generator contributes
                // exactly one of the two carriers.
                fluidi.Include(c->GetFluidoTermovettore() == ueFluidoTermovettoreAcqua ? ueFluidoTermovettoreAcqua
                                                                                      : ueFluidoTermovettoreAria);
            } else if (auto p = Supports<IUNIPompaDiCalore>(generatore)) {
                using enum TUNIPompaDiCaloreTipo;
                const TUNIPompaDiCaloreTipo tipo = p->GetTipo();
                // The three kinds that end in water deliver water; every other kind counts as air.
                // An air-to-water machine therefore gives water although its source is air.
                fluidi.Include(tipo == uePompaDiCaloreAriaAcqua || tipo == uePompaDiCaloreAcquaAcqua ||
                                       tipo == uePompaDiCaloreTerrenoAcqua
                                   ? ueFluidoTermovettoreAcqua
                                   : ueFluidoTermovettoreAria);
            }
        }
    }
    // An empty set would mean that neither systems nor plants told a carrier; answering water
    // keeps the efficiency lookup on its 0.81 row.
    return fluidi.Empty() ? acqua : fluidi;
}

// Reference utilisation efficiency of a zone's service by the carriers that serve it.
double RendimentoUtilizzazioneRiferimento(const TUNIZonaTermica &Zona, TUNIServizio Servizio)
{
    if (Servizio == ueServizioAcquaCalda) return 0.7;
    // The efficiency later divides the net need. A heating need of 810 kWh in a zone served by
    // water alone (0.81) becomes 1000 kWh asked of generation; served by both carriers (0.82) it
    // becomes about 988 kWh.
    const TUNIFluidiTermovettori fluidi = GetServiziImpianto(Zona, Servizio);
    const bool acqua = fluidi.Contains(TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua);
    const bool aria = fluidi.Contains(TUNIFluidoTermovettore::ueFluidoTermovettoreAria);
    if (acqua && aria) return 0.82;
    return aria ? 0.83 : 0.81;
}

// Ventilation months of the reference fans: the union of the zone's heating and cooling periods.
std::shared_ptr<TUNIPeriodo> PeriodoVentilazione(const TUNIZonaTermica &Zona)
{
    // A new object collects the union, so the zone's own heating and cooling periods are not
    // altered by Unisci.
    auto periodo = std::make_shared<TUNIPeriodo>();
    periodo->Unisci(Zona.GetPeriodoRiscaldamento());
    periodo->Unisci(Zona.GetPeriodoRaffrescamento());
    return periodo;
}

// The reference fans' electricity, with SFP in W per m3/h.
void VentilazioneRiferimento(TUNIZonaTermica &Zona, double SFP, const IUNICombustibile &El, bool Rinnovabile)
{
    // Writes the fans' series by SetValue and so replaces what the ventilation service held
    // before. The electricity and the primary energy are written together from the same monthly
    // value, which keeps them consistent.
    std::shared_ptr<TUNIPeriodo> periodo = PeriodoVentilazione(Zona);
    IUNIDoubleCollectionPtr qaux = Zona.GetQaux()->GetServizio(ueServizioVentilazione);
    IUNIDoubleCollectionPtr qpnren = Zona.GetQPnren()->GetServizio(ueServizioVentilazione);
    IUNIDoubleCollectionPtr qpren = Zona.GetQPren()->GetServizio(ueServizioVentilazione);
    for (int m = 1; m <= 12; ++m) {
        // Flow times specific power gives W, the division by 1000 gives kW, and the days times 24
        // give the hours. With 200 m3/h at 0.5 the fans draw 0.1 kW, and 30 days of operation make
        // 72 kWh. A month outside the period has zero days and so zero energy.
        const double e = Zona.Getqvemn() * SFP / 1000 * periodo->GetGiorniMese(m) * 24;
        qaux->SetValue(m, e);
        qpnren->SetValue(m, El.Getfpnren() * e);
        // Without the flag the renewable series is left as it is and not zeroed, so a caller that
        // wants none must have cleared it first, as ApplicaFabbisogniRiferimento does.
        if (Rinnovabile) qpren->SetValue(m, El.Getfpren() * e);
    }
}

// The external kind that replaces an internal one when the neighbour is a
// sunspace that the reference building does without.
TUNITipoStruttura TipoEsterno(TUNITipoStruttura Tipo)
{
    // Kinds that are already external come back unchanged, so the mapping can be applied twice
    // without harm. The internal floor and the slab both end as an external floor.
    switch (Tipo) {
    case uetsPareteInterna: return uetsPareteEsterna;
    case uetsPavimentoInterno:
    case uetsSolaio: return uetsPavimentoEsterno;
    case uetsSoffittoInterno: return uetsSoffittoEsterno;
    default: return Tipo;
    }
}

bool IsTipoInterno(TUNITipoStruttura Tipo)
{
    // The list must match the kinds that TipoEsterno changes. A kind accepted here but not mapped
    // there would be copied and still keep its internal kind.
    return Tipo == uetsPareteInterna || Tipo == uetsPavimentoInterno || Tipo == uetsSolaio ||
           Tipo == uetsSoffittoInterno;
}

// A known transmittance measured with the inner resistance Rsi, seen with
// the outer resistance of an external surface instead.
double UEsterna(double U, double Rsi) { return 1 / (1 / U - Rsi + 0.04); }

int32_t IDMassimo(const IUNICollection &Collezione)
{
    // Starting from zero makes an empty catalogue answer 0, so the first copy added to it gets
    // identifier 1.
    int32_t id = 0;
    for (int i = 0; i < Collezione.GetCount(); ++i) id = std::max(id, Collezione.GetItem(i)->GetID());
    return id;
}

void Copia(const IInterfacePtr &Copia, const IInterfacePtr &Sorgente)
{
    // Callers write the new identifier, the external kind and the converted U after this call, so
    // those values stand whatever Assign brings over from the source.
    AsIntf<IXMLPersistent>(Copia)->Assign(Sorgente);
}

// The external copies of catalogue elements that face a sunspace: one copy
// per source element, each with the next free identifier of its catalogue.
class TCopieEsterne {
public:
    // The highest identifiers are read once, here, and then only counted upwards. While this
    // object is in use nothing else may add elements to the four catalogues, or two elements could
    // get the same identifier.
    explicit TCopieEsterne(const IUNIEngine &Engine)
        : FStrutture(Engine.GetStrutture()), FVetrate(Engine.GetVetrate()), FFinestre(Engine.GetFinestre()),
          FPorte(Engine.GetPorte()), FIDStruttura(IDMassimo(*FStrutture)), FIDVetrata(IDMassimo(*FVetrate)),
          FIDFinestra(IDMassimo(*FFinestre)), FIDPorta(IDMassimo(*FPorte))
    {
    }

    IUNIStrutturaPtr Struttura(const IUNIStrutturaPtr &Sorgente)
    {
        // The reference points into the map, where operator[] has just placed a null pointer if
        // the source is new. Filling it registers the copy, and a later call with the same source
        // identifier returns that copy. The key is the identifier, so it must be unique within the
        // catalogue.
        IUNIStrutturaPtr &copia = FCopieStrutture[Sorgente->GetID()];
        if (copia) return copia;
        copia = FStrutture->Add();
        Copia(copia, Sorgente);
        copia->SetID(++FIDStruttura);
        // Writing the kind also gives the copy the surface resistances of an external element.
        copia->SetTipo(TipoEsterno(Sorgente->GetTipo()));
        // The resistance comes from the source because the copy's kind is already external here. A
        // declared U of 0.5 with an inner resistance of 0.13 becomes 1 / (2 - 0.13 + 0.04), about
        // 0.524. The tolerance test keeps a zero U out of the division.
        if (copia->GetUnota() && copia->GetU() > kUNITolerance)
            copia->SetU(UEsterna(copia->GetU(), Sorgente->GetRsi()));
        copia->Calcola();
        return copia;
    }

    // Rsi: the inner resistance of the surface's structure type, by now the external copy.
    IUNIFinestraPtr Finestra(const IUNIFinestraPtr &Sorgente, double Rsi)
    {
        // Vetrata and Struttura add to other maps while this reference is held. Elements of a
        // std::map do not move on insertion, so the reference would stay valid even if its own map
        // grew.
        IUNIFinestraPtr &copia = FCopieFinestre[Sorgente->GetID()];
        if (copia) return copia;
        copia = FFinestre->Add();
        Copia(copia, Sorgente);
        copia->SetID(++FIDFinestra);
        // The glazing and the declared U are converted on the first frame of the window; the
        // conversions below all refer to this object.
        IUNISerramentoPtr serramento = copia->GetSerramento1();
        if (IUNIVetrataPtr vetrata = serramento->GetVetrata())
            serramento->SetVetrata(Vetrata(vetrata, TipoEsterno(Sorgente->GetTipo())));
        copia->SetTipo(TipoEsterno(Sorgente->GetTipo()));
        // The frame uses the resistance handed in by the caller, not one of its own, and converts
        // only a declared U. One left for calculation is worked out again by the final Calcola.
        if (serramento->GetUnota() && serramento->GetU() > kUNITolerance)
            serramento->SetU(UEsterna(serramento->GetU(), Rsi));
        IUNISottofinestraPtr sottofinestra = copia->GetSottofinestra();
        // The panel under the window passes through the same map as the walls, so a structure used
        // both as a wall and as a panel gets a single external copy.
        if (IUNIStrutturaPtr pannello = sottofinestra->GetStruttura()) sottofinestra->SetStruttura(Struttura(pannello));
        IUNICassonettoPtr cassonetto = copia->GetCassonetto();
        // The shutter box is calculated before its U is read, since the conversion starts from
        // that result. A box without a transmittance stays at zero and is not converted.
        cassonetto->Calcola();
        if (cassonetto->GetU() > kUNITolerance) cassonetto->SetU(UEsterna(cassonetto->GetU(), Rsi));
        // The window is calculated last, when the glazing, frame, panel and box are all in their
        // external form.
        copia->Calcola();
        return copia;
    }

    IUNIPortaPtr Porta(const IUNIPortaPtr &Sorgente)
    {
        IUNIPortaPtr &copia = FCopiePorte[Sorgente->GetID()];
        if (copia) return copia;
        copia = FPorte->Add();
        Copia(copia, Sorgente);
        copia->SetID(++FIDPorta);
        copia->SetTipo(TipoEsterno(Sorgente->GetTipo()));
        // As for structures, the resistance is the source's, because SetTipo has already made the
        // copy external. A door whose U is not declared goes straight to Calcola.
        if (copia->GetUnota() && copia->GetU() > kUNITolerance)
            copia->SetU(UEsterna(copia->GetU(), Sorgente->GetRsi()));
        copia->Calcola();
        return copia;
    }

private:
    // The glazing of a window copy, of the window's external kind.
    IUNIVetrataPtr Vetrata(const IUNIVetrataPtr &Sorgente, TUNITipoStruttura Tipo)
    {
        // The map is keyed by the glazing alone, so Tipo takes effect on the first request for a
        // glazing; later windows that share it receive the copy already made.
        IUNIVetrataPtr &copia = FCopieVetrate[Sorgente->GetID()];
        if (copia) return copia;
        copia = FVetrate->Add();
        Copia(copia, Sorgente);
        copia->SetID(++FIDVetrata);
        copia->SetTipo(Tipo);
        // The inner resistance is looked up from the source's kind, since the copy has already
        // taken Tipo.
        if (copia->GetUnota() && copia->GetU() > kUNITolerance)
            copia->SetU(UEsterna(copia->GetU(), FattoreRsi(Sorgente->GetTipo())));
        copia->CalculateU();
        return copia;
    }

    // The constructor's initialisers dereference these four pointers to find the highest
    // identifiers. Members are initialised in the order of declaration, so the pointers must stay
    // above the counters.
    IUNIStrutturePtr FStrutture;
    IUNIVetratePtr FVetrate;
    IUNIFinestrePtr FFinestre;
    IUNIPortePtr FPorte;
    int32_t FIDStruttura, FIDVetrata, FIDFinestra, FIDPorta;
    std::map<int32_t, IUNIStrutturaPtr> FCopieStrutture;
    std::map<int32_t, IUNIVetrataPtr> FCopieVetrate;
    std::map<int32_t, IUNIFinestraPtr> FCopieFinestre;
    std::map<int32_t, IUNIPortaPtr> FCopiePorte;
};

// The adjacent room of a surface lies in a sunspace zone.
bool AffacciaSuSerra(const IUNILocaleStruttura &Superficie)
{
    // A surface without an adjacent room, or whose adjacent room has no zone, does not face a
    // sunspace. The zone is reached through the room, so the sunspace must still be in place when
    // this is asked.
    IUNILocalePtr adiacente = Superficie.GetLocaleAdiacente();
    if (!adiacente) return false;
    IUNIZonaTermicaPtr zona = adiacente->GetZona();
    return zona && zona->IsSerraSolare();
}

// Every internal surface of a calculated zone that faces a sunspace takes
// the external copy of its structure, windows and doors; true when any did.
bool EsternalizzaSuperficiSerre(IUNIEngine &Engine)
{
    bool risultato = false;
    // One object serves the whole walk, so an element shared by many surfaces, even in different
    // zones, is copied once.
    TCopieEsterne copie(Engine);

    IUNIZoneTermicheListPtr zone = Engine.GetZoneTermiche();
    for (int z = 0; z < zone->GetCount(); ++z) {
        IUNIZonaTermicaPtr zona = zone->GetItem(z);
        if (!zona->GetCalcolata()) continue;
        IUNILocaliPtr locali = zona->GetLocali();
        for (int l = 0; l < locali->GetCount(); ++l) {
            IUNILocaleStrutturePtr superfici = locali->GetItem(l)->GetStrutture();
            for (int s = 0; s < superfici->GetCount(); ++s) {
                IUNILocaleStrutturaPtr superficie = superfici->GetItem(s);
                TUNITipoStruttura tipo;
                // The tests run in this order on purpose of meaning: tipo is filled by the first
                // call and may be read only if that call succeeded. An external surface or one
                // towards an ordinary room keeps its elements.
                if (!superficie->GetTipoStruttura(tipo) || !IsTipoInterno(tipo) || !AffacciaSuSerra(*superficie))
                    continue;
                risultato = true;
                // The structure is replaced before the windows because its copy supplies the
                // resistance passed to them.
                IUNIStrutturaPtr struttura = copie.Struttura(superficie->GetStruttura());
                superficie->SetStruttura(struttura);

                IUNIStrutturaFinestrePtr finestre = superficie->GetFinestre();
                for (int f = 0; f < finestre->GetCount(); ++f) {
                    IUNIStrutturaFinestraPtr finestra = finestre->GetItem(f);
                    // Openings without a catalogue element are left alone. The others are pointed
                    // to the copy, while the catalogue original stays as it was for the surfaces
                    // that do not face a sunspace.
                    if (IUNIFinestraPtr tipoFinestra = finestra->GetFinestra())
                        finestra->SetFinestra(copie.Finestra(tipoFinestra, struttura->GetRsi()));
                }
                IUNIStrutturaPortePtr porte = superficie->GetPorte();
                for (int p = 0; p < porte->GetCount(); ++p) {
                    IUNIStrutturaPortaPtr porta = porte->GetItem(p);
                    if (IUNIPortaPtr tipoPorta = porta->GetPorta()) porta->SetPorta(copie.Porta(tipoPorta));
                }
            }
        }
    }
    return risultato;
}

// Takes the sunspace zones out of the units of one building; true when any went.
bool RimuoviZoneSerra(const IUNIEdificio &Edificio)
{
    bool risultato = false;
    IUNISubalterniPtr subalterni = Edificio.GetSubalterni();
    for (int u = 0; u < subalterni->GetCount(); ++u) {
        IUNIZoneTermichePtr zoneUnita = subalterni->GetItem(u)->GetZoneTermiche();
        // The loop runs from the last index down, because Delete shifts the following zones and a
        // forward loop would skip the one after each deletion.
        for (int z = zoneUnita->GetCount() - 1; z >= 0; --z) {
            if (!zoneUnita->GetItem(z)->IsSerraSolare()) continue;
            zoneUnita->Delete(z);
            risultato = true;
        }
    }
    return risultato;
}

} // namespace

// Turns the sunspaces' neighbours into external surfaces, removes the sunspaces from every
// building and recalculates. The result says whether any surface or zone was changed, not whether
// the calculation ended without errors.
bool TUNIEngine::ApplicaInvolucroRiferimento()
{
    // This must come before the zones are removed, since a surface is recognised by following its
    // adjacent room to a sunspace zone.
    bool risultato = EsternalizzaSuperficiSerre(*this);

    // Sunspace zones leave every building: an engine's buildings carry the
    // identifiers of the project tree, so none can be singled out by ID.
    IUNIEdificiPtr edifici = GetEdifici();
    for (int e = 0; e < edifici->GetCount(); ++e)
        if (RimuoviZoneSerra(*edifici->GetItem(e))) risultato = true;

    // The recalculation runs even when nothing changed, so the engine leaves here with results
    // that match its present envelope.
    Calcola();
    return risultato;
}

// Does the same conversion of surfaces as ApplicaInvolucroRiferimento but takes zones out of fewer
// buildings, then recalculates. The result again reports a change and not the success of the
// calculation.
bool TUNIEngine::RimuoviSerre()
{
    bool risultato = EsternalizzaSuperficiSerre(*this);

    // The zones outside every dwelling unit, sunspaces among them, sit in
    // the building without a project identifier.
    IUNIEdificiPtr edifici = GetEdifici();
    for (int e = 0; e < edifici->GetCount(); ++e) {
        IUNIEdificioPtr edificio = edifici->GetItem(e);
        // The identifier is tested first, so the removal is not even tried on a building with an
        // identifier of its own, and a sunspace kept inside such a building stays there.
        if (edificio->GetID() == 0 && RimuoviZoneSerra(*edificio)) risultato = true;
    }

    Calcola();
    return risultato;
}

double TUNIEngine::GetTrasmittanzaRiferimento(char ZonaClimatica, bool NZEB, TUNITipoStruttura Tipo, bool Serramento)
{
    // The letter becomes an array index below, so anything outside 'A' to 'F', lower case
    // included, must stop here.
    if (ZonaClimatica < 'A' || ZonaClimatica > 'F')
        throw EUNIException("La zona climatica non è definita: l'edificio di riferimento non può essere costruito");
    // For windows and doors the flag decides alone and Tipo is ignored; that is why the caller may
    // pass any kind along with it.
    const TElementoRiferimento elemento = Serramento ? erSerramenti : ElementoRiferimento(Tipo);
    // Zone 'E' gives row 4; an external wall under the obligation then reads 0.26, and a window
    // 1.4.
    return kTrasmittanzeRiferimento[ZonaClimatica - 'A'][elemento][NZEB ? 1 : 0];
}

// Rewrites the catalogues first, then the zones, and runs the zones' steps again up to the
// balance. It leaves each calculated zone with its reference need and the output asked of
// generation for three services, which the plant split then reads.
void TUNIEngine::PreparaServiziRiferimento()
{
    const bool nzeb = IsObbligoNZEB();
    // Checks the climatic zone before anything changes.
    const double USerramenti = GetTrasmittanzaRiferimento(FZonaClimatica, nzeb, uetsPareteEsterna, true);

    for (int i = 0; i < FStrutture->GetCount(); ++i) {
        IUNIStrutturaPtr s = FStrutture->GetItem(i);
        // The value is written on the catalogue structure, so all surfaces that use it change
        // together. The exceptions for single surfaces come later, after Prepara.
        s->SetU(GetTrasmittanzaRiferimento(FZonaClimatica, nzeb, s->GetTipo(), false));
    }
    for (int i = 0; i < FFinestre->GetCount(); ++i) {
        IUNIFinestraPtr f = FFinestre->GetItem(i);
        // With the second frame switched off, the first frame's U is the one that the reference
        // value has to set.
        f->SetDoppioSerramento(false);
        f->GetSerramento1()->SetU(USerramenti);
        // The windows let go of their thermal bridge here, and the surfaces clear theirs further
        // down, so no bridge of the project remains attached when the shared list is emptied.
        f->SetIDPonteTermico(0);
        // The shutter box takes the same U as the frame, so the box brings no transmittance of its
        // own into the reference window.
        f->GetCassonetto()->SetU(f->GetSerramento1()->GetU());
        f->Calcola();
    }
    for (int i = 0; i < FPorte->GetCount(); ++i) FPorte->GetItem(i)->SetU(USerramenti);
    FPontiTermici->Clear();

    const std::vector<std::shared_ptr<TUNIZonaTermica>> zone = ZoneMotore(*this);
    for (const auto &zona : zone) {
        zona->SetCalcolobtrAnalitico(false);
        PerOgniSuperficie(*zona, [](const IUNILocaleStrutturaPtr &superficie) {
            superficie->GetPontiTermici()->Clear();
            IUNIStrutturaFinestrePtr finestre = superficie->GetFinestre();
            for (int f = 0; f < finestre->GetCount(); ++f) {
                IUNIStrutturaFinestraPtr finestra = finestre->GetItem(f);
                // The flag goes with the value: 0.35 is meant as the whole factor of the shaded
                // window, not as a multiplier of the glazing's own.
                finestra->SetFattoreRiduzioneAssoluto(true);
                finestra->SetFattoreRiduzione(kFattoreRiduzioneSchermature);
            }
        });
    }
    // All zones are prepared before any partition is treated, because a surface looks into the
    // neighbouring zone and needs that zone's values as well.
    for (const auto &zona : zone) zona->Prepara();

    // Partitions once the surfaces carry their structure types' U.
    for (const auto &zona : zone) {
        // Written a second time after Prepara, so the setting holds when Getbtrdes is read below,
        // whatever Prepara left there.
        zona->SetCalcolobtrAnalitico(false);
        // Surfaces seen from an unheated zone keep the table value; a partition between a heated
        // and an unheated zone is adjusted on its heated side.
        if (!zona->GetRiscaldata()) continue;
        const IUNISubalternoPtr subalterno = zona->GetSubalterno();
        PerOgniSuperficie(*zona, [&subalterno](const IUNILocaleStrutturaPtr &superficie) {
            IUNILocalePtr adiacente = superficie->GetLocaleAdiacente();
            // No adjacent room means that the surface borders on no other room, so the catalogue's
            // reference U stays valid for it.
            if (!adiacente) return;
            auto vicina = std::dynamic_pointer_cast<TUNIZonaTermica>(adiacente->GetZona());
            if (!vicina) return;
            if (adiacente->GetRiscaldata()) {
                // A partition between two rooms of the same unit keeps the table value; the fixed
                // 0.8 applies when the heated neighbour belongs to a different unit.
                if (!SameObject(vicina->GetSubalterno(), subalterno)) superficie->SetU(kUConfineUnita);
            } else if (vicina->Getbtrdes() > kUNITolerance) {
                // Dividing by the neighbour's coefficient makes U times that coefficient return to
                // the table value: 0.26 with a coefficient of 0.5 is stored as 0.52, and 0.52
                // times 0.5 is 0.26 again. A coefficient near zero leaves U unchanged and avoids
                // the division.
                superficie->SetU(superficie->GetU() / vicina->Getbtrdes());
            }
        });
    }

    // The zones' steps follow the order used in Calcola, each step finished for all zones before
    // the next begins. They must come after the surface values above, which they consume.
    for (const auto &zona : zone) zona->CalcolaCoefficienti();
    for (const auto &zona : zone) zona->CalcolaApportiSolari();
    for (const auto &zona : zone) {
        // Zones left out of the calculation still took part in the steps above, but they get no
        // balance and their series are not rewritten.
        if (!zona->GetCalcolata()) continue;
        zona->CalcolaBilancio();
        // The auxiliaries are cleared after the balance so that nothing of the project survives in
        // them. The reference fans and lamps are written into these series later, and the lamps
        // are added rather than set.
        zona->GetQaux()->Clear();
        zona->GetQelin()->Clear();
        const double etaH = RendimentoUtilizzazioneRiferimento(*zona, ueServizioRiscaldamento);
        const double etaW = RendimentoUtilizzazioneRiferimento(*zona, ueServizioAcquaCalda);
        const double etaC = RendimentoUtilizzazioneRiferimento(*zona, ueServizioRaffrescamento);
        for (int m = 1; m <= 12; ++m) {
            // The need is divided by the utilisation efficiency, which is at least 0.7 and so
            // never zero. A hot water need of 140 kWh asks 200 kWh of generation.
            zona->GetQgnouth()->SetValue(m, zona->GetQHnd()->GetValue(m) / etaH);
            zona->GetQgnoutw()->SetValue(m, zona->GetQWnd()->GetValue(m) / etaW);
            zona->GetQgnoutc()->SetValue(m, zona->GetQCnd()->GetValue(m) / etaC);
        }
    }
}

// The answer is a yield relative to the generator's input, except for solar collectors, where it
// applies to the captured energy. Other services than the three get NaN, which would spread
// through every sum it enters.
double TUNIEngine::GetRendimentoGenerazioneRiferimento(const IUNIGeneratorePtr &Generatore,
                                                       TUNIServizio Servizio) const
{
    int colonna;
    switch (Servizio) {
    case ueServizioRiscaldamento: colonna = 0; break;
    case ueServizioAcquaCalda: colonna = 1; break;
    case ueServizioRaffrescamento: colonna = 2; break;
    default: return kNaN;
    }
    using TRiga = std::array<double, 3>;
    auto riga = [&](const TRiga &r) { return r[size_t(colonna)]; };
    using enum TUNICombustibileStato;
    IUNICombustibilePtr combustibile = Generatore->GetCombustibile();
    // Biomass is tested first, so a generator that also supports the combustion interface still
    // takes the biomass values.
    if (Supports<IUNIGeneratoreBiomasse>(Generatore)) {
        // A biomass generator without a fuel, or with one that is not solid, takes the second row.
        if (combustibile && combustibile->GetStato() == uecsSolido) return riga({0.72, 0.65, 0.65});
        return riga({0.82, 0.75, 0.75});
    }
    // A combustion generator whose fuel is missing does not stop here; it goes on through the
    // tests below and ends at 1.0 if no other interface fits.
    if (Supports<IUNIGeneratoreCombustione>(Generatore) && combustibile) {
        switch (combustibile->GetStato()) {
        case uecsSolido: return riga({0.72, 0.70, 0.70});
        case uecsLiquido: return riga({0.82, 0.80, 0.80});
        case uecsGas: return riga({0.95, 0.85, 0.85});
        }
    }
    if (auto pdc = Supports<IUNIPompaDiCalore>(Generatore)) {
        switch (pdc->GetTipoMacchina()) {
        // The three numbers are heating, hot water and cooling. An electric machine that delivers
        // 3000 kWh of heat therefore takes in 1000 kWh, and for 2500 kWh of cooling also 1000 kWh.
        case TUNIPompaDiCaloreTipoMacchina::uePompaDiCaloreCompressioneElettrico: return riga({3.0, 2.5, 2.5});
        case TUNIPompaDiCaloreTipoMacchina::uePompaDiCaloreAssorbimento: return riga({1.2, 1.1, 0.6});
        case TUNIPompaDiCaloreTipoMacchina::uePompaDiCaloreCompressioneEndotermico: return riga({1.15, 1.05, 1.1});
        }
    }
    if (Supports<IUNICogeneratore>(Generatore)) return 0.6;
    if (Supports<IUNITeleriscaldamento>(Generatore)) return 0.97;
    if (Supports<IUNIGeneratoreST>(Generatore)) return 0.3;
    // Any generator not recognised above takes in exactly what it gives out.
    return 1.0;
}

// PreparaCalcolo comes before the split, which reads the plant's areas, volumes and air flow. The
// zones' reference needs must already be in place, so PreparaServiziRiferimento has to run
// earlier.
void TUNIEngine::ApplicaImpiantoRiferimento(const IUNICentraleTermicaPtr &Centrale)
{
    Centrale->PreparaCalcolo();
    RipartisciImpiantoRiferimento(Centrale);
}

// Adds up the linked zones' needs, fixes each zone's share, lets solar collectors cover what they
// can and spreads the rest among the other generators. The generators must still hold the
// project's outputs on entry, because those are the weights of the spreading.
void TUNIEngine::RipartisciImpiantoRiferimento(const IUNICentraleTermicaPtr &Centrale)
{
    IUNICentraleTermica &P = *Centrale;
    // These series are built by adding zone after zone and generator after generator, so they must
    // start from zero.
    P.GetQgnout()->Clear();
    P.GetQaux()->Clear();
    P.GetQelin()->Clear();
    P.GetQelinusable()->Clear();
    const TUNIServizi serviziCentrale = P.GetServizi();

    // The zones linked to the plant, each with its link.
    struct TCollegamento {
        std::shared_ptr<TUNIZonaTermica> Zona;
        IUNICentraleTermicaItemPtr Link;
    };
    std::vector<TCollegamento> collegamenti;
    for (const auto &zona : ZoneMotore(*this)) {
        IUNICentraliTermicheItemsPtr link = zona->GetCentraliTermiche();
        for (int i = 0; i < link->GetCount(); ++i) {
            IUNICentraleTermicaItemPtr l = link->GetItem(i);
            // There is one entry per link and not per zone: a zone linked once for heating and
            // once for hot water appears twice, and the service test below picks the right entry.
            if (SameObject(l->GetCentraleTermica(), Centrale)) collegamenti.push_back({zona, l});
        }
    }

    // The plant's needs; a sharing quantity that is zero leaves the service shared by need.
    TUNIRipartizioneTipo ripartizione[3];
    for (TUNIServizio s : kServiziGenerazione) {
        TUNIRipartizioneTipo &modo = ripartizione[int(s)];
        modo = Ripartizione(P, s);
        // A service that the plant does not offer keeps its sharing mode but gets no need, so its
        // monthly need stays zero.
        if (!serviziCentrale.Contains(s)) continue;
        IUNIDoubleCollectionPtr fabbisogno = P.GetQgnout()->GetServizio(s);
        double fattori = 0;
        for (const TCollegamento &c : collegamenti) {
            if (!c.Link->GetServizi().Contains(s)) continue;
            fabbisogno->Add(Qgnout(*c.Zona, s));
            fattori += FattoreRipartizione(*c.Zona, s);
        }
        // Cooling reads the heating sums too, but they have no effect on it: its area and volume
        // modes are not tested here and are treated as sharing by need in quota.
        const double S = s == ueServizioAcquaCalda ? P.GetSw() : P.GetSh();
        const double V = s == ueServizioAcquaCalda ? P.GetVw() : P.GetVh();
        using enum TUNIRipartizioneTipo;
        // Each mode later divides by its own sum, so a sum of zero would give no usable share.
        // Falling back to the need keeps the division defined in every month with a need.
        if ((modo == ueRipartizioneFattore && fattori <= kUNITolerance) ||
            (s != ueServizioRaffrescamento && ((modo == ueRipartizioneSuperficieUtile && S <= kUNITolerance) ||
                                               (modo == ueRipartizioneVolumeLordo && V <= kUNITolerance))))
            modo = ueRipartizioneFabbisogno;
        // If the zones' factors add up to 0.8 and their needs to 800 kWh, the plant's need becomes
        // 1000 kWh, and each factor can then be applied to the whole plant.
        if (modo == ueRipartizioneFattore)
            for (int m = 1; m <= 12; ++m) fabbisogno->SetValue(m, fabbisogno->GetValue(m) / fattori);
    }

    // The zones' shares; a share that is not written keeps its value.
    for (const TCollegamento &c : collegamenti) {
        // The shares are fixed before the solar pass lowers the plant's need, so a share by need
        // compares the zone with the full need and not with what the collectors leave.
        const TUNIZonaTermica &zona = *c.Zona;
        const TUNIServizi servizi = c.Link->GetServizi();
        for (TUNIServizio s : kServiziGenerazione) {
            if (!servizi.Contains(s)) continue;
            const TUNIRipartizioneTipo modo = ripartizione[int(s)];
            const bool acqua = s == ueServizioAcquaCalda;
            auto quota = [&](TUNIRipartizioneTipo Modo, int m) {
                using enum TUNIRipartizioneTipo;
                switch (s == ueServizioRaffrescamento && Modo != ueRipartizioneFattore ? ueRipartizioneFabbisogno
                                                                                        : Modo) {
                // A zone of 80 m2 on a plant that serves 200 m2 takes 0.4 in every month, while
                // the share by need in the default branch can differ from month to month.
                case ueRipartizioneSuperficieUtile: return zona.GetSuperficieUtile() / (acqua ? P.GetSw() : P.GetSh());
                case ueRipartizioneVolumeLordo: return zona.GetVolumeLordo() / (acqua ? P.GetVw() : P.GetVh());
                case ueRipartizioneFattore: return FattoreRipartizione(zona, s);
                default: return Qgnout(zona, s)->GetValue(m) / P.GetQgnout()->GetServizio(s)->GetValue(m);
                }
            };
            for (int m = 1; m <= 12; ++m) {
                // The test also protects the share by need, whose divisor is exactly this value.
                if (P.GetQgnout()->GetServizio(s)->GetValue(m) > kUNITolerance)
                    c.Link->SetFattore(s, m, quota(modo, m));
                // Fan shares are written once, along with heating, and only for a plant with an
                // air-handling unit.
                if (s != ueServizioRiscaldamento || !P.GetHasUTA()) continue;
                // The air-handling unit's fans, whatever the need: by need means by air flow.
                double fv;
                // By flow, a zone of 100 m3/h on a unit of 400 m3/h takes 0.25. The modes left for
                // the other branch are area, volume and factor, none of which divides by the
                // month's need, so they work in months without one.
                if (modo == TUNIRipartizioneTipo::ueRipartizioneFabbisogno)
                    fv = P.Getqve() > kUNITolerance ? zona.Getqve0() / P.Getqve() : 0;
                else
                    fv = quota(modo, m);
                c.Link->SetFattore(ueServizioVentilazione, m, fv);
            }
        }
    }

    // First pass: solar thermal generators cover what they can of the plant's
    // need; the others' project outputs weigh the rest among them.
    IUNIGeneratoriPtr generatori = P.GetGeneratori();
    TUNIMonthValues T[3];
    for (int g = 0; g < generatori->GetCount(); ++g) {
        IUNIGeneratorePtr G = generatori->GetItem(g);
        // The auxiliaries and the input are wiped, but the output is kept, because its project
        // values are still needed as weights.
        G->GetQgnaux()->Clear();
        G->GetQgnin()->Clear();
        if (auto st = Supports<IUNIGeneratoreST>(G)) {
            // The collectors' own calculation is used in place of results supplied from outside,
            // since the need given to it has changed.
            st->SetCalcoloEsterno(false);
            const TUNIServizi servizi = G->GetServizi();
            // The need handed over is what earlier collectors in the list left, so the order of
            // the generators decides which one is offered the full need.
            for (TUNIServizio s : {ueServizioRiscaldamento, ueServizioAcquaCalda})
                if (servizi.Contains(s)) G->GetQgnout()->GetServizio(s)->AssignValues(P.GetQgnout()->GetServizio(s));
            // The collectors' own model: what they take in from the sun, given the need.
            G->Calcola();
            // The reference yield from the energy the collectors took in; the plant keeps what is left.
            G->GetQgnout()->Clear();
            for (TUNIServizio s : {ueServizioRiscaldamento, ueServizioAcquaCalda}) {
                if (!servizi.Contains(s)) continue;
                const double eta = GetRendimentoGenerazioneRiferimento(G, s);
                IUNIDoubleCollectionPtr resa = G->GetQgnout()->GetServizio(s);
                IUNIDoubleCollectionPtr fabbisogno = P.GetQgnout()->GetServizio(s);
                for (int m = 1; m <= 12; ++m) {
                    // With 1000 kWh taken in and the yield of 0.3 the collector gives 300 kWh; a
                    // need of 1000 kWh falls to 700 kWh for the generators that follow.
                    resa->SetValue(m, eta * G->GetQgnin()->GetServizio(s)->GetValue(m));
                    const double resto = fabbisogno->GetValue(m) - resa->GetValue(m);
                    // A remainder that is negative or within the tolerance becomes exactly zero,
                    // so the second pass sees a month without need.
                    fabbisogno->SetValue(m, resto <= kUNITolerance ? 0 : resto);
                }
            }
            continue;
        }
        const TUNIServizi servizi = G->GetServizi();
        for (TUNIServizio s : kServiziGenerazione) {
            if (!servizi.Contains(s)) continue;
            // Sums the project outputs of all generators but the solar ones, by service and month.
            // These totals are the divisors of the second pass, so the sum must be complete before
            // any output is rewritten.
            for (int m = 1; m <= 12; ++m) T[int(s)][m] += G->GetQgnout()->GetServizio(s)->GetValue(m);
        }
    }

    // Second pass: each generator's share of the project's output, scaled to
    // the reference need; its input from the reference efficiency.
    bool primo[3] = {true, true, true};
    for (int g = 0; g < generatori->GetCount(); ++g) {
        IUNIGeneratorePtr G = generatori->GetItem(g);
        // Solar collectors already have their reference output, and the need below is already
        // reduced by it.
        if (Supports<IUNIGeneratoreST>(G)) continue;
        const TUNIServizi servizi = G->GetServizi();
        for (TUNIServizio s : kServiziGenerazione) {
            if (!servizi.Contains(s)) continue;
            const double eta = GetRendimentoGenerazioneRiferimento(G, s);
            IUNIDoubleCollectionPtr qgnout = G->GetQgnout()->GetServizio(s);
            IUNIDoubleCollectionPtr qgnin = G->GetQgnin()->GetServizio(s);
            for (int m = 1; m <= 12; ++m) {
                const double N = P.GetQgnout()->GetServizio(s)->GetValue(m);
                // There are three cases: no need gives no output; a need where the project
                // produced nothing goes whole to the first generator of the service; otherwise the
                // project's proportions hold. Project outputs of 600 and 200 with a need of 1000
                // become 750 and 250.
                if (std::fabs(N) <= kUNITolerance)
                    qgnout->SetValue(m, 0);
                else if (std::fabs(T[int(s)][m]) <= kUNITolerance)
                    qgnout->SetValue(m, primo[int(s)] ? N : 0);
                else
                    qgnout->SetValue(m, qgnout->GetValue(m) * N / T[int(s)][m]);
                // The input follows from the new output: 750 kWh from a gas boiler at 0.95 for
                // heating need about 789 kWh of fuel.
                qgnin->SetValue(m, qgnout->GetValue(m) / eta);
            }
            // The flag drops after the first generator that serves the service, so in months
            // without project output the whole need is given once and not to each generator.
            primo[int(s)] = false;
        }
        if (Supports<IUNICogeneratore>(G))
            for (TUNIServizio s : kServiziGenerazione) {
                if (!servizi.Contains(s)) continue;
                for (int m = 1; m <= 12; ++m)
                    G->GetQelout()->GetServizio(s)->SetValue(
                        m, kQuotaElettricaCogenerazione * G->GetQgnin()->GetServizio(s)->GetValue(m));
            }
        // The fuel is compared by identity with the engine's own electricity object, not by name
        // or kind. The input of such a generator becomes electricity asked by the plant.
        if (SameObject(G->GetCombustibile(), FEnergiaElettrica)) {
            const bool pdc = Supports<IUNIPompaDiCalore>(G) != nullptr;
            for (TUNIServizio s : kServiziGenerazione) {
                P.GetQelin()->GetServizio(s)->Add(G->GetQgnin()->GetServizio(s));
                // Electricity used by heat pumps is also entered in the second series; other
                // electric generators appear in the first one alone.
                if (pdc) P.GetQelinusable()->GetServizio(s)->Add(G->GetQgnin()->GetServizio(s));
            }
        }
    }
}

// Builds the whole reference plant side in a fixed order: zone needs, plants, zone primary energy
// and lighting, photovoltaics, credit for the electricity produced, certificates. It returns true
// whenever it reaches the end; an undefined climatic zone leaves by exception before anything is
// changed.
bool TUNIEngine::ApplicaImpiantiRiferimento()
{
    PreparaServiziRiferimento();
    // Every plant is finished before the zones are summed, because a zone may draw on several
    // plants and reads their generators and link shares.
    for (int i = 0; i < FCentraliTermiche->GetCount(); ++i) ApplicaImpiantoRiferimento(FCentraliTermiche->GetItem(i));
    // The reference building's fans are its zones' reference fans (below),
    // not the units': no unit's own fans ask for electricity here.
    for (int i = 0; i < FCentraliTermiche->GetCount(); ++i) {
        IUNIUTAPtr uta = FCentraliTermiche->GetItem(i)->GetUTA();
        uta->GetQauxsup()->Clear();
        uta->GetQauxext()->Clear();
    }

    const IUNICombustibile &El = *FEnergiaElettrica;
    const std::vector<std::shared_ptr<TUNIZonaTermica>> zone = ZoneMotore(*this);
    for (const auto &zona : zone) {
        IUNIServiziDoubleCollectionPtr QPnren = zona->GetQPnren(), QPren = zona->GetQPren();
        QPnren->Clear();
        QPren->Clear();
        const IUNIServiziDoublePtr co2 = zona->GetCO2();
        co2->Clear();
        // The order heating, hot water, cooling must match the index chosen in termica.
        const IUNIDoubleCollectionPtr prenter[] = {zona->GetQprenterh(), zona->GetQprenterw(),
                                                   zona->GetQprenterc()};
        for (const auto &s : prenter) s->Clear();
        zona->GetQprenter()->Clear();
        // Adds renewable heat both to the series of its service and to the zone's total, so the
        // total stays the sum of the three.
        const auto termica = [&](TUNIServizio s, int m, double v) {
            IUNIDoubleCollectionPtr t = prenter[s == ueServizioRiscaldamento ? 0 : s == ueServizioAcquaCalda ? 1 : 2];
            t->SetValue(m, t->GetValue(m) + v);
            zona->GetQprenter()->SetValue(m, zona->GetQprenter()->GetValue(m) + v);
        };
        // The reference's utilisation efficiency takes emission, control and
        // distribution together: the heat into distribution is the generation
        // output, and no recovered loss lowers the heating need.
        for (int m = 1; m <= 12; ++m) {
            zona->GetQh1()->SetValue(m, zona->GetQHnd()->GetValue(m));
            zona->GetQdinh()->SetValue(m, zona->GetQgnouth()->GetValue(m));
            zona->GetQdinw()->SetValue(m, zona->GetQgnoutw()->GetValue(m));
            zona->GetQdinc()->SetValue(m, zona->GetQgnoutc()->GetValue(m));
        }

        IUNICentraliTermicheItemsPtr link = zona->GetCentraliTermiche();
        for (int i = 0; i < link->GetCount(); ++i) {
            IUNICentraleTermicaItemPtr L = link->GetItem(i);
            IUNICentraleTermicaPtr P = L->GetCentraleTermica();
            if (!P) continue;
            IUNIGeneratoriPtr generatori = P->GetGeneratori();
            for (int g = 0; g < generatori->GetCount(); ++g) {
                IUNIGeneratorePtr G = generatori->GetItem(g);
                // The product is the intersection of the two sets: a generator counts towards a
                // zone for services that both the link and the generator serve.
                const TUNIServizi a = L->GetServizi() * G->GetServizi();
                if (Supports<IUNIGeneratoreST>(G)) {
                    for (TUNIServizio s : {ueServizioRiscaldamento, ueServizioAcquaCalda}) {
                        if (!a.Contains(s)) continue;
                        for (int m = 1; m <= 12; ++m) {
                            // The zone's part of the collectors' output counts wholly as
                            // renewable, with no fuel factor. With 300 kWh of output and a share
                            // of 0.4 the zone gets 120 kWh.
                            const double r = G->GetQgnout()->GetServizio(s)->GetValue(m) * L->GetFattore(s, m);
                            QPren->GetServizio(s)->SetValue(m, QPren->GetServizio(s)->GetValue(m) + r);
                            termica(s, m, r);
                        }
                    }
                    continue;
                }
                // A generator whose fuel the engine does not hold has no factors to count.
                IUNICombustibilePtr K = G->GetCombustibile();
                if (!K) continue;
                const bool pdc = Supports<IUNIPompaDiCalore>(G) != nullptr;
                // The grid's renewable share is renewable primary energy, not renewable heat.
                const bool elettrico = SameObject(K, FEnergiaElettrica);
                for (TUNIServizio s : kServiziGenerazione) {
                    if (!a.Contains(s)) continue;
                    for (int m = 1; m <= 12; ++m) {
                        const double f = L->GetFattore(s, m);
                        const double E = G->GetQgnin()->GetServizio(s)->GetValue(m) * f;
                        // What a heat pump delivers beyond its input is taken from the
                        // environment: 3000 kWh out for 1000 kWh in, at a share of 1, gives 2000
                        // kWh. Cooling is left out, as no heat is gained for the zone.
                        const double Rn = pdc && s != ueServizioRaffrescamento
                                              ? G->GetQgnout()->GetServizio(s)->GetValue(m) * f - E
                                              : 0;
                        QPnren->GetServizio(s)->SetValue(m, QPnren->GetServizio(s)->GetValue(m) + K->Getfpnren() * E);
                        QPren->GetServizio(s)->SetValue(m,
                                                        QPren->GetServizio(s)->GetValue(m) + K->Getfpren() * E + Rn);
                        // Emissions are a yearly figure for each service, so the twelve months and
                        // all generators add into one value.
                        co2->SetValue(s, co2->GetValue(s) + K->Getfem() * E);
                        // For electricity the fuel term drops out and the heat pump's
                        // environmental part remains; for other fuels both terms count.
                        termica(s, m, (elettrico ? 0 : K->Getfpren() * E) + Rn);
                    }
                }
            }
        }

        // The zone's fans are counted only with mechanical ventilation and a plant that serves its
        // heating with an air-handling unit. Other zones keep the ventilation series cleared
        // before.
        if (zona->IsMeccanica() && HasUTARiscaldamento(*zona))
            VentilazioneRiferimento(*zona, SFPRiferimento(*zona), El, true);

        if (IsIlluminazioneRichiesta(zona->GetClasse())) {
            const bool residenziale = IsClasseResidenziale(zona->GetClasse());
            IUNIDoubleCollectionPtr qaux = zona->GetQaux()->GetServizio(ueServizioIlluminazione);
            IUNILocaliPtr locali = zona->GetLocali();
            for (int l = 0; l < locali->GetCount(); ++l) {
                IUNILocalePtr R = locali->GetItem(l);
                // The class decides the controls of every room: manual switching in dwellings,
                // automatic dimming and presence control elsewhere. They must be set before
                // CalcolaIlluminazione, which follows.
                if (residenziale) {
                    R->SetControlloOttimizzazione(TUNIControlloOttimizzazione::ueControlloOttimizzazioneManuale);
                    R->SetControlloPresenza(TUNIControlloPresenza::ueControlloManualeSpegnimento);
                } else {
                    R->SetControlloOttimizzazione(TUNIControlloOttimizzazione::ueControlloOttimizzazioneAutomatico);
                    R->SetControlloPresenza(TUNIControlloPresenza::ueControlloAutoONVariatore);
                }
                R->CalcolaIlluminazione();
                // The two parts of each room's lighting electricity are added over the rooms, so
                // the service series holds the zone's total when the primary energy is taken from
                // it.
                qaux->Add(R->GetQa());
                qaux->Add(R->GetQp());
            }
            for (int m = 1; m <= 12; ++m) {
                QPnren->GetServizio(ueServizioIlluminazione)->SetValue(m, El.Getfpnren() * qaux->GetValue(m));
                QPren->GetServizio(ueServizioIlluminazione)->SetValue(m, El.Getfpren() * qaux->GetValue(m));
            }
        }
    }

    for (int i = 0; i < FCentraliElettriche->GetCount(); ++i) {
        IUNICentraleElettricaPtr centrale = FCentraliElettriche->GetItem(i);
        IUNIGeneratoriFVPtr fv = centrale->GetGeneratori();
        for (int g = 0; g < fv->GetCount(); ++g) {
            IUNIGeneratoreFVPtr G = fv->GetItem(g);
            // As with the collectors, the generator's own model is switched on, so that the new
            // peak power takes effect in the calculation.
            G->SetCalcoloEsterno(false);
            // The peak power follows from the project's capture area: 30 m2 at 0.1 give 3 kW,
            // whatever power the project's modules had.
            G->SetFattorePotenzaPicco(G->GetSuperficieCaptazione(), kFattorePotenzaPicco);
        }
        centrale->Calcola();
    }

    using enum TUNIEnergiaElettricaEsportata;
    // The widest option includes this one, so whenever esportata is true riconsegnata is true as
    // well, and the credits below build up in steps.
    const bool riconsegnata = FEnergiaElettricaEsportata == ueEnergiaElettricaEsportataRiconsegnata ||
                              FEnergiaElettricaEsportata == ueEnergiaElettricaEsportataTutta;
    const bool esportata = FEnergiaElettricaEsportata == ueEnergiaElettricaEsportataTutta;
    for (const auto &zona : zone) {
        // Comes after the electric plants have been calculated, as in Calcola, since the shares
        // read below (used, redelivered, exported) depend on the new production.
        zona->CalcolaEnergiaElettricaProdotta();
        zona->CalcolaCogenerazione();
        const IUNIServiziDoublePtr co2 = zona->GetCO2();
        const IUNIDoubleCollectionPtr prodotta = zona->GetQprenele(), usata = zona->GetQpreneleused();
        // The order must follow ServizioAt: heating, hot water, cooling, ventilation, lighting.
        // The loop picks the series by the same index.
        const IUNIDoubleCollectionPtr usataServizio[kServiziCount] = {
            zona->GetQpreneleh(), zona->GetQprenelew(), zona->GetQprenelec(), zona->GetQprenelev(),
            zona->GetQprenelel()};
        // These totals are summed over services and months below and must start empty, while the
        // primary energy and emissions from the earlier steps are corrected in place.
        prodotta->Clear();
        usata->Clear();
        for (const auto &u : usataServizio) u->Clear();
        for (int i = 0; i < kServiziCount; ++i) {
            const TUNIServizio s = ServizioAt(i);
            IUNIDoubleCollectionPtr qpnren = zona->GetQPnren()->GetServizio(s);
            IUNIDoubleCollectionPtr qpren = zona->GetQPren()->GetServizio(s);
            IUNIDoubleCollectionPtr qaux = zona->GetQaux()->GetServizio(s);
            IUNIDoubleCollectionPtr used = zona->GetQelused()->GetServizio(s);
            IUNIDoubleCollectionPtr rdel = zona->GetQelrdel()->GetServizio(s);
            IUNIDoubleCollectionPtr exp = zona->GetQelexp()->GetServizio(s);
            for (int m = 1; m <= 12; ++m) {
                // The primary energy so far assumes that all electricity came from the grid. The
                // part covered by own production loses the grid's non-renewable factor and gains
                // the factor of self-used electricity on the renewable side.
                double nren = qpnren->GetValue(m) - El.Getfpnren() * used->GetValue(m);
                double ren = qpren->GetValue(m) + Ffpelused * used->GetValue(m);
                // The grid's electricity emits as the real building's does:
                // what the fans and lamps take, less what was produced and used.
                double rete = qaux->GetValue(m) - used->GetValue(m);
                double coperta = used->GetValue(m);
                // Redelivered electricity also lowers the grid draw: with 100 kWh for fans and
                // lamps, 60 used and 20 redelivered, 20 kWh still emit, or 40 kWh when this option
                // is off.
                if (riconsegnata) {
                    nren -= El.Getfpnren() * rdel->GetValue(m);
                    ren += Ffpelrdel * rdel->GetValue(m);
                    rete -= rdel->GetValue(m);
                    coperta += rdel->GetValue(m);
                }
                // Exported electricity earns primary energy but does not touch rete, since it
                // covers none of the zone's own consumption.
                if (esportata) {
                    nren -= El.Getfpnren() * exp->GetValue(m);
                    ren += Ffpelexp * exp->GetValue(m);
                    coperta += exp->GetValue(m);
                }
                qpnren->SetValue(m, nren);
                qpren->SetValue(m, ren);
                // The amount can be negative when production covers more than fans and lamps take;
                // it then lowers the emissions already counted with the generators' input.
                co2->SetValue(s, co2->GetValue(s) + El.Getfem() * rete);
                // Production counts all three parts under every option, while the used total below
                // contains only the parts that the chosen option credits.
                prodotta->SetValue(m, prodotta->GetValue(m) + used->GetValue(m) + rdel->GetValue(m) +
                                          exp->GetValue(m));
                usata->SetValue(m, usata->GetValue(m) + coperta);
                usataServizio[i]->SetValue(m, usataServizio[i]->GetValue(m) + coperta);
            }
        }
    }

    // The certificates come last because they gather the zones' corrected figures.
    for (int i = 0; i < FCertificazioni->GetCount(); ++i) FCertificazioni->GetItem(i)->Calcola();
    return true;
}

// Takes the generation outputs and the lighting electricity as the zones hold them and does not
// compute them, so they must be filled before the call. It writes the primary energy and emissions
// of the class scale, calculates the certificates, and then strips the engine of its plants.
bool TUNIEngine::ApplicaFabbisogniRiferimento()
{
    const IUNICombustibile &El = *FEnergiaElettrica;
    const std::vector<std::shared_ptr<TUNIZonaTermica>> zone = ZoneMotore(*this);
    for (const auto &zona : zone) {
        zona->GetQPnren()->Clear();
        zona->GetQPren()->Clear();
        zona->GetQelused()->Clear();
        zona->GetQelsurplus()->Clear();
        zona->GetQelrdel()->Clear();
        zona->GetQelexp()->Clear();
        // Nothing renewable is counted on this scale, nor any production on site.
        for (const auto &s : {zona->GetQprenter(), zona->GetQprenterh(), zona->GetQprenterw(), zona->GetQprenterc(),
                              zona->GetQprenele(), zona->GetQpreneleused(), zona->GetQpreneleh(),
                              zona->GetQprenelew(), zona->GetQprenelec(), zona->GetQprenelev(), zona->GetQprenelel()})
            s->Clear();
        IUNIServiziDoubleCollectionPtr QPnren = zona->GetQPnren();
        // Dwellings count hot water even if none is produced in the project; other classes count
        // it only when the zone produces it.
        const bool acqua = IsClasseResidenziale(zona->GetClasse()) || zona->GetProduzioneACS();
        const bool raffrescamento = HasRaffrescamento(*zona);
        // Heat and hot water from a natural-gas boiler, cooling from the grid.
        std::array<double, kServiziCount> vettore{};
        for (int m = 1; m <= 12; ++m) {
            // The output asked of generation is divided by the fixed yield: 950 kWh of heating
            // need 1000 kWh of gas, 850 kWh of hot water also 1000 kWh, and 250 kWh of cooling 100
            // kWh of electricity.
            const double h = zona->GetQgnouth()->GetValue(m) / 0.95;
            const double w = acqua ? zona->GetQgnoutw()->GetValue(m) / 0.85 : 0.0;
            const double c = raffrescamento ? zona->GetQgnoutc()->GetValue(m) / 2.5 : 0.0;
            QPnren->GetServizio(ueServizioRiscaldamento)->SetValue(m, h * kMetanoFpnren);
            if (acqua) QPnren->GetServizio(ueServizioAcquaCalda)->SetValue(m, w * kMetanoFpnren);
            if (raffrescamento) QPnren->GetServizio(ueServizioRaffrescamento)->SetValue(m, c * El.Getfpnren());
            // Yearly energy by carrier use, in the order heating, hot water, cooling, ventilation,
            // lighting. The emissions below use the same positions.
            vettore[0] += h;
            vettore[1] += w;
            vettore[2] += c;
        }
        // The specific power is fixed at 0.25 here, whatever the type of flow. The call must
        // precede the loop below, which sums the fans' electricity into the yearly figures.
        if (zona->IsMeccanica() && HasUTARiscaldamento(*zona)) VentilazioneRiferimento(*zona, 0.25, El, false);
        IUNIDoubleCollectionPtr illuminazione = zona->GetQaux()->GetServizio(ueServizioIlluminazione);
        for (int m = 1; m <= 12; ++m) {
            QPnren->GetServizio(ueServizioIlluminazione)->SetValue(m, El.Getfpnren() * illuminazione->GetValue(m));
            vettore[3] += zona->GetQaux()->GetServizio(ueServizioVentilazione)->GetValue(m);
            vettore[4] += illuminazione->GetValue(m);
        }
        const IUNIServiziDoublePtr co2 = zona->GetCO2();
        co2->Clear();
        // Heating and hot water use the gas emission factor, the other three services that of the
        // grid, matching the primary energy factors chosen above.
        co2->SetValue(ueServizioRiscaldamento, vettore[0] * kMetanoFem);
        co2->SetValue(ueServizioAcquaCalda, vettore[1] * kMetanoFem);
        co2->SetValue(ueServizioRaffrescamento, vettore[2] * El.Getfem());
        co2->SetValue(ueServizioVentilazione, vettore[3] * El.Getfem());
        co2->SetValue(ueServizioIlluminazione, vettore[4] * El.Getfem());
    }

    // The certificates are calculated while the zones still have their links and systems; below
    // these are removed.
    for (int i = 0; i < FCertificazioni->GetCount(); ++i) FCertificazioni->GetItem(i)->Calcola();

    for (const auto &zona : zone) {
        // The zones drop their links before the plants are cleared from the engine, so no zone
        // keeps pointing to a plant that the engine no longer lists.
        zona->GetCentraliTermiche()->Clear();
        IUNICentraleElettricaItemPtr elettrica = zona->GetCentraleElettrica();
        // The link object itself stays with the zone and loses its plant; its four electricity
        // series are emptied so that no production remains recorded there.
        elettrica->SetCentraleElettrica(nullptr);
        elettrica->GetQelused()->Clear();
        elettrica->GetQelrdel()->Clear();
        elettrica->GetQelsurplus()->Clear();
        elettrica->GetQelexp()->Clear();
        zona->GetSistemiRiscaldamento()->Clear();
        zona->GetSistemiAcquaCalda()->Clear();
        zona->GetSistemiRaffrescamento()->Clear();
    }
    // From here on the engine holds results without the plants behind them. Running Calcola again
    // would work on zones with no plants and replace these figures.
    FCentraliTermiche->Clear();
    FCentraliElettriche->Clear();
    return true;
}

} // namespace kelvo::engine
