// Generators of a heating plant, by kind, from a record shaped like a GeneratoriTermici row.
//
// The same routines serve the loader's own plant step and the improvement
// scenarios and audit reports, which pass rows of their own tables: they read
// only the record, the engine and the plant, never the document.

#include "engine/loader/EngineLoader.h"
#include "engine/loader/EngineLoaderCampi.h"

#include "engine/envelope/KelvoEngine.h"
#include "engine/plants/Generatori.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriModelli.h"

#include <string>

namespace kelvo::engine {

namespace {

using namespace campi;


// A stored code as a member of the engine's enumeration of Valori members.
// The engine's setters store any ordinal, so a code outside the enumeration
// is refused here, naming the generator and the column.
template <class E>
E Codice(db::TDataSet &Record, const char *Colonna, int Valori)
{
    const int v = Intero(Record, Colonna);
    if (v < 0 || v >= Valori)
        throw EUNIException("Generatore " + std::to_string(Intero(Record, "ID")) + ": Valore " + std::to_string(v) +
                            " non valido per " + Colonna);
    return E(v);
}

TUNIMonthValues Mensili(db::TDataSet &Record, const char *Colonna, int Larghezza)
{
    TUNIMonthValues v{};
    if (Larghezza == 5)
        StrToMonthlyW5B(Testo(Record, Colonna), v);
    else
        StrToMonthlyW4(Testo(Record, Colonna), v);
    return v;
}

template <class I>
std::shared_ptr<I> Come(const std::shared_ptr<IUNIGeneratore> &Generatore)
{
    return AsIntf<I>(Generatore);
}

IUNIGeneratorePtr Nuovo(const std::shared_ptr<IUNICentraleTermica> &Centrale, const std::string &Nome)
{
    return AsIntf<IUNIGeneratore>(Centrale->GetGeneratori()->AddByName(Nome));
}

} // namespace

void TEngineLoader::LoadGeneratore(const IUNIEnginePtr &Engine, const std::shared_ptr<IUNICentraleTermica> &Centrale,
                                   bool SolareFirst, db::TDataSet &Record)
{
    // The high bit of the stored kind is not part of it.
    switch (Intero(Record, "Tipologia") & 0x7F) {
    case tgCombustibile: {
        // A boiler burning a loaded biomass fuel is a biomass generator.
        std::string nome = "GeneratoreCombustione";
        if (const int id = Intero(Record, "Combustibile"); id != 0)
            if (IUNICombustibilePtr c = Engine->GetCombustibili()->FindByID(id);
                c && c->GetTipo() == TUNICombustibileTipo::ueBiomasse)
                nome = "GeneratoreBiomasse";
        LoadGeneratoreCombustione(Engine, Nuovo(Centrale, nome), Record);
        break;
    }
    case tgPompa: throw EUNIException("Operazione non ancora disponibile: TEngineLoader.LoadPompaDiCalore");
    case tgCogenerazione: throw EUNIException("Operazione non ancora disponibile: TEngineLoader.LoadCogeneratore");
    case tgTeleriscaldamento: LoadTeleriscaldamento(Engine, Nuovo(Centrale, "Teleriscaldamento"), Record); break;
    case tgScaldaAcqua: LoadScaldaAcqua(Engine, Nuovo(Centrale, "ScaldaAcqua"), Record); break;
    case tgElettrico: LoadGeneratoreElettrico(Engine, Nuovo(Centrale, "GeneratoreElettrico"), Record); break;
    case tgSolareTermico:
        LoadSolareTermico(Engine, Centrale, Nuovo(Centrale, "SolareTermico"), SolareFirst, Record);
        break;
    default: break; // no kind, or one this program does not know: nothing to create
    }
}

void TEngineLoader::LoadGeneratoreBase(const IUNIEnginePtr &Engine, const std::shared_ptr<IUNIGeneratore> &Generatore,
                                       db::TDataSet &Record)
{
    Generatore->SetID(Intero(Record, "ID"));
    Generatore->SetServizi(TUNIServizi::FromBits(IntegerToServizi(Intero(Record, "TipoSistema")).Bits()));
    Generatore->SetPnh(Reale(Record, "Potenza"));
    Generatore->SetPaux(Reale(Record, "PotenzaCircolatore"));
    Generatore->SetPotenzaScambiatore(Reale(Record, "PotenzaScambiatore"));
    if (const int id = Intero(Record, "Combustibile"); id != 0) {
        // A fuel that is not loaded leaves the generator without fuel: its
        // identifier is kept, so it never reads as the electricity (ID 0).
        if (IUNICombustibilePtr c = Engine->GetCombustibili()->FindByID(id))
            Generatore->SetCombustibile(c);
        else
            Generatore->SetIDCombustibile(id);
    } else {
        Generatore->SetCombustibile(Engine->GetEnergiaElettrica());
    }
    Generatore->SetEscludi(Logico(Record, "Escludi"));
}

void TEngineLoader::LoadGeneratoreCombustione(const IUNIEnginePtr &Engine,
                                              const std::shared_ptr<IUNIGeneratore> &Generatore, db::TDataSet &Record)
{
    LoadGeneratoreBase(Engine, Generatore, Record);
    const IUNIGeneratoreCombustionePtr g = Come<IUNIGeneratoreCombustione>(Generatore);
    g->SetPrioritaAcquaCalda(Logico(Record, "CalcoloAcsSeparato"));
    g->SetNoPerditeCaricoNullo(Logico(Record, "NoPerditeCaricoNullo"));
    g->SetTipo(Codice<TUNIGeneratoreCombustioneTipo>(Record, "TipoCombustione", 3));
    g->SetPcn(Reale(Record, "PotenzaFocolare"));
    g->Seteta100(Reale(Record, "RTU100"));
    g->Seteta30(Reale(Record, "RTU30"));
    g->SetPpo(Reale(Record, "PPompa"));
    g->SetPbr(Reale(Record, "PBruciatore"));
    g->SetPchon(Reale(Record, "Pf"));
    g->SetPchoff(Reale(Record, "Pfbs"));
    g->SetPgnenv(Reale(Record, "Pd"));
    g->Setetagn(Reale(Record, "RProd"));
    g->SetUbicazione(Codice<TUNIGeneratoreUbicazione>(Record, "Ubicazione", 4));
    g->SetBruciatore(Codice<TUNIGeneratoreCombustioneBruciatore>(Record, "TipoBruciatore", 2));
    g->SetMetodoCalcolo(Codice<TUNIGeneratoreCombustioneMetodoCalcolo>(Record, "MetodoCalcolo", 3));
    g->SetModulazione(Codice<TUNIGeneratoreCombustioneModulazione>(Record, "TipoModulo", 2));
    g->SetPcnmin(Reale(Record, "Pcnmin"));
    g->SetPchonmin(Reale(Record, "Pfmin"));
    g->SetPbrmin(Reale(Record, "Pbrmin"));
    g->Setn(Reale(Record, "n"));
    g->Setm(Reale(Record, "m"));
    g->Setp(Reale(Record, "p"));
    g->SetPint(Reale(Record, "Pint"));
    g->SetPgnl0(Reale(Record, "Pl0"));
    g->SetWPn(Reale(Record, "WPn"));
    g->SetWPint(Reale(Record, "WPint"));
    g->SetWP0(Reale(Record, "WP0"));
    // The humidities of combustion air and flue gas are not entered.
    g->SetHUMair(0.5);
    g->SetHUMfl(1.0);
    g->SetDeltaTwfl(Reale(Record, "DTwfl"));
    g->SetDeltaTwflmin(Reale(Record, "DTwflmin"));
    g->SetO2fldry(Reale(Record, "O2fldry"));
    g->SetO2fldrymin(Reale(Record, "O2fldrymin"));
    g->SetTair(Reale(Record, "Tair"));
    g->SetRipartizioneCarico(Codice<TUNIGeneratoreRipartizioneCarico>(Record, "RipartizioneCarico", 2));
    g->SetFluidoTermovettore(Codice<TUNIFluidoTermovettore>(Record, "bioFluido", 2));
    if (const IUNIGeneratoreBiomassePtr b = Supports<IUNIGeneratoreBiomasse>(Generatore))
        b->SetBiomasseTipo(Codice<TUNIGeneratoreBiomasseTipo>(Record, "bioTipo", 3));
}

void TEngineLoader::LoadTeleriscaldamento(const IUNIEnginePtr &Engine,
                                          const std::shared_ptr<IUNIGeneratore> &Generatore, db::TDataSet &Record)
{
    LoadGeneratoreBase(Engine, Generatore, Record);
    const IUNITeleriscaldamentoPtr t = Come<IUNITeleriscaldamento>(Generatore);
    // Without a known coefficient the losses come from the power.
    if (!Record.FieldByName("Kss").IsNull()) t->SetKss(Reale(Record, "Kss"));
    t->SetTss(Reale(Record, "teleTss"));
    switch (const int u = Intero(Record, "UbicazioneTele")) {
    case 0: t->SetUbicazione(TUNIGeneratoreUbicazione::ueGeneratoreUbicazioneCentraleTermica); break;
    case 1: t->SetUbicazione(TUNIGeneratoreUbicazione::ueGeneratoreUbicazioneEsterno); break;
    default:
        throw EUNIException("Generatore " + std::to_string(Generatore->GetID()) + ": Valore " + std::to_string(u) +
                            " non valido per UbicazioneTele");
    }
}

void TEngineLoader::LoadScaldaAcqua(const IUNIEnginePtr &Engine, const std::shared_ptr<IUNIGeneratore> &Generatore,
                                    db::TDataSet &Record)
{
    LoadGeneratoreBase(Engine, Generatore, Record);
    const IUNIScaldaAcquaPtr s = Come<IUNIScaldaAcqua>(Generatore);
    const auto tipo = Codice<TUNIGeneratoreApparecchioTipo>(Record, "TipoApparecchio", 5);
    if (tipo != TUNIGeneratoreApparecchioTipo::ueGeneratoreApparecchioTipoCustom)
        // The appliance's efficiency is the tabulated one; the pair is checked by the engine.
        s->SetApparecchio(tipo, Codice<TUNIGeneratoreApparecchioVersione>(Record, "VersioneApparecchio", 6));
    else
        s->Setetagn(Reale(Record, "RProd"));
}

void TEngineLoader::LoadGeneratoreElettrico(const IUNIEnginePtr &Engine,
                                            const std::shared_ptr<IUNIGeneratore> &Generatore, db::TDataSet &Record)
{
    LoadGeneratoreBase(Engine, Generatore, Record);
    // A Joule-effect generator runs on the grid whatever fuel the row names.
    Generatore->SetCombustibile(Engine->GetEnergiaElettrica());
    Come<IUNIGeneratoreElettrico>(Generatore)->Setetagn(Reale(Record, "RProd"));
}

void TEngineLoader::LoadSolareTermico(const IUNIEnginePtr &Engine, const std::shared_ptr<IUNICentraleTermica> &Centrale,
                                      const std::shared_ptr<IUNIGeneratore> &Generatore, bool SolareFirst,
                                      db::TDataSet &Record)
{
    LoadGeneratoreBase(Engine, Generatore, Record);
    const IUNIGeneratoreSTPtr s = Come<IUNIGeneratoreST>(Generatore);
    constexpr TUNIServizio h = TUNIServizio::ueServizioRiscaldamento, w = TUNIServizio::ueServizioAcquaCalda;
    if (Intero(Record, "MetodoCalcoloST") != 0) {
        // The collectors' yield and pump electricity come from another program.
        s->SetCalcoloEsterno(true);
        s->GetQsolout()->GetServizio(h)->SetValues(Mensili(Record, "EstH", 5));
        s->GetQsolout()->GetServizio(w)->SetValues(Mensili(Record, "EstW", 5));
        s->GetQgnaux()->GetServizio(h)->SetValues(Mensili(Record, "QauxH", 5));
        s->GetQgnaux()->GetServizio(w)->SetValues(Mensili(Record, "QauxW", 5));
    } else {
        s->SetSuperficieCaptazione(Reale(Record, "AreaCaptante"));
        s->SetAzimuth(Reale(Record, "solOrientamento"));
        s->SetTilt(Reale(Record, "solInclinazione"));
        s->GetAlbedo()->SetValues(Mensili(Record, "Albedo", 4));
        // Codes 0 to 3 are the tabulated collectors from the unglazed one
        // up; 4 is a collector described by its own coefficients.
        const int collettore = Intero(Record, "TipoCollettore");
        if (collettore == 4)
            s->SetCollettore(Reale(Record, "eta0"), Reale(Record, "a1"), Reale(Record, "a2"), Reale(Record, "IAM"));
        else
            s->SetTipoCollettore(TUNIGeneratoreSolareTermicoCollettore(
                3 - int(Codice<TUNIGeneratoreSolareTermicoCollettore>(Record, "TipoCollettore", 4))));
        s->SetSistema(Codice<TUNIGeneratoreSolareTermicoSistema>(Record, "TipologiaSolare", 2));
        s->SetWPn(Reale(Record, "WPn"));
        s->SetTipoTubazioni(Codice<TUNIGeneratoreSolareTermicoTubazioni>(Record, "TipoTubazioni", 2));
    }
    // Solar first: it covers the load before every other generator.
    if (SolareFirst) Centrale->GetGeneratori()->MoveFirst(Centrale->GetGeneratori()->IndexOf(Generatore));
}

} // namespace kelvo::engine
