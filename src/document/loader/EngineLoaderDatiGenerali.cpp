// Step 1: general data and climate; the document settings of an existing engine.

#include "document/loader/EngineLoader.h"
#include "document/loader/EngineLoaderCampi.h"

#include "document/dmDocument.h"
#include "engine/core/Utils.h"
#include "engine/envelope/Finestre.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/envelope/LocaliStrutture.h"
#include "engine/envelope/Strutture.h"
#include "engine/envelope/Vetrate.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelvo::engine {

namespace {

// Readings of the document's general-data record; a Null column reads 0,
// False or the empty text, and text in a number column is refused naming it.
struct TDatiGenerali {
    document::TDocument &Document;

    bool Vuoto() const { return !Document.DatiGenerali.Active() || Document.DatiGenerali.IsEmpty(); }
    Variant Valore(const char *Colonna) const
    {
        return Vuoto() ? Variant::Null() : Document.DatiGenerali.FieldByName(Colonna).Value();
    }
    double Numero(const char *Colonna) const { return Document.GeneralNumber(Colonna); }
    int32_t Intero(const char *Colonna) const
    {
        return Vuoto() ? 0 : db::FieldIntZero(Document.DatiGenerali, Colonna);
    }
    bool Flag(const char *Colonna) const
    {
        const Variant v = Valore(Colonna);
        return !v.IsNullOrEmpty() && v.AsBoolean();
    }
    std::string Testo(const char *Colonna) const
    {
        const Variant v = Valore(Colonna);
        return v.IsNullOrEmpty() ? std::string() : v.AsString();
    }
    // The date of application as a whole day number.
    TDateTime Giorno(const char *Colonna) const { return TDateTime(std::floor(Numero(Colonna))); }

    // A stored ordinal of an engine enumeration; one outside it is refused
    // as the engine's setters refuse a value.
    template <class E>
    E Enumerato(const char *Colonna, E Ultimo) const
    {
        return campi::Codice<E>(Intero(Colonna), int(Ultimo), "Dati generali", Colonna);
    }
};

constexpr double kFemEnergiaElettrica = 0.4332;

// Month m of a text series that alternates two values per month: the first
// at index 2m-2, the second at 2m-1.
void Alterna(const std::vector<double> &Valori, TUNIMonthValues &Primo, TUNIMonthValues &Secondo)
{
    for (int m = 1; m <= 12; ++m) {
        Primo[m] = Valori[size_t(2 * m - 2)];
        Secondo[m] = Valori[size_t(2 * m - 1)];
    }
}

} // namespace

void TEngineLoader::LoadDatiGenerali()
{
    const TDatiGenerali dg{FDocument};
    IUNIEngine &e = *FEngine;
    // The rules in force follow from the date and the engine class: first.
    e.SetDataApplicazione(dg.Giorno("DataApplicazione"));
    e.SetCalcoloAnaliticoTerreno(FControlMetodoCalcolo.IsCalcoloAnaliticoTerreno());
    e.SetCalcoloAnaliticoCapacitaTermica(FControlMetodoCalcolo.IsCalcoloAnaliticoCapacitaTermica());
    e.SetPhi(dg.Numero("Latitudine"));
    e.SetGG(dg.Intero("GradiGiorno"));

    db::TADOConnection &archivio = FDocument.TechnicalArchive();
    const Variant prov1 = dg.Valore("Prov1");
    TUNIMonthValues dt;
    GetDeltaTProvincia(archivio, prov1, dt);
    e.GetDT()->SetValues(dt);
    const std::string zona = dg.Testo("Zona");
    if (!zona.empty()) e.SetZonaClimatica(zona[0]);
    e.SetZonaA(GetZonaAProvincia(archivio, prov1) != 0);
    e.SetTprogh(dg.Numero("TempEsterna"));
    e.SetTprogc(dg.Numero("TempEsternaEstiva"));

    TUNIMonthValues te, pve, hb, hd;
    if (e.GetDiagnosi()) {
        // The audit's own measured climate; the province data do not count.
        StrToMonthlyW5(dg.Testo("Temperature"), te);
        const std::vector<double> p = StrToFloatArray(dg.Testo("Pressioni"), 4, 11, 0);
        for (int m = 1; m <= 12; ++m) pve[m] = p[size_t(m - 1)];
        Alterna(StrToFloatArray(dg.Testo("Irradiazione"), 5, 23, 0), hb, hd);
    } else {
        te = FDocument.TempEsterneMensili();
        const TUNIMonthValues &ur = FDocument.UmiditaRelativeMensili();
        for (int m = 1; m <= 12; ++m) pve[m] = PressioneSaturazione(te[m]) * ur[m];
        const TOneBasedArray<double, 24> &h = FDocument.IrradiazioneMensile();
        for (int m = 1; m <= 12; ++m) {
            hb[m] = h[m];
            hd[m] = h[12 + m];
        }
    }
    e.GetTe()->SetValues(te);
    e.GetPve()->SetValues(pve);
    e.SetIrradiazioni(hb, hd);

    e.SetAltitude(dg.Numero("Altitudine"));
    e.SetTipoTerreno(TUNITipoTerreno::ueTerrenoCustom);
    e.SetLambdaTerreno(dg.Numero("LambdaTerreno"));
    e.SetVelocitaVento(dg.Numero("VelVento"));
    e.SetEsposizioneVento(dg.Enumerato("Schermatura", TUNIEsposizioneVento::uevEsposto));

    const bool er = FDocument.IsMetodoEmiliaRomagna();
    const bool dm2015 = e.IsDM2015();
    const double fpel = dg.Numero("fpel");
    if (er) {
        // The regional efficiency of the electric system is the inverse of
        // the primary-energy factor: without one it has no value.
        if (!(fpel > 0))
            throw EUNIException("Dati generali: il fattore di energia primaria dell'energia elettrica (fpel) "
                                "deve essere maggiore di 0 per il metodo dell'Emilia-Romagna");
        e.Setetael(1 / fpel);
    } else {
        e.Setetael(dg.Numero("etapdc"));
    }
    e.SetCorrezioneEres(er);

    if (er && !dm2015) {
        e.SetEnergiaElettricaProdotta(TUNIEnergiaElettricaProdotta::ueEnergiaElettricaProdottaAuxPdc);
        e.SetEnergiaElettricaProdottaServizi(
            TUNIServizi{TUNIServizio::ueServizioRiscaldamento, TUNIServizio::ueServizioAcquaCalda});
        e.Setfpelused(fpel);
        e.SetfpCGexp(fpel);
    } else {
        e.SetEnergiaElettricaProdotta(
            dg.Enumerato("EnergiaElettricaProdotta", TUNIEnergiaElettricaProdotta::ueEnergiaElettricaProdottaTutta));
        e.SetEnergiaElettricaProdottaServizi(kTuttiServizi);
        e.Setfpelused(1);
        e.SetfpCGexp(dg.Flag("DetraiCogenerazione") ? fpel : 0);
    }
    e.Setfpelrdel(e.Getfpelused());
    e.Setfpelexp(e.Getfpelused());
    e.SetEnergiaElettricaProdottaRipartizioneAnnuale(er && !dm2015);
    if (er || dm2015)
        e.SetEnergiaElettricaEsportata(TUNIEnergiaElettricaEsportata::ueEnergiaElettricaEsportataNulla);
    else
        e.SetEnergiaElettricaEsportata(dg.Enumerato(
            "EnergiaElettricaEsportata", TUNIEnergiaElettricaEsportata::ueEnergiaElettricaEsportataTutta));

    const IUNICombustibilePtr elettrica = e.GetEnergiaElettrica();
    elettrica->Setfpnren(fpel);
    elettrica->Setfpren(dg.Numero("fpelren"));
    elettrica->Setfem(kFemEnergiaElettrica);

    if (e.GetDiagnosi()) {
        e.SetDefinisciStagione(dg.Flag("DefinisciStagione"));
        e.SetGiornoIRisc(dg.Intero("GiornoIRisc"));
        e.SetMeseIRisc(dg.Intero("MeseIRisc"));
        e.SetGiornoFRisc(dg.Intero("GiornoFRisc"));
        e.SetMeseFRisc(dg.Intero("MeseFRisc"));
        e.SetPeriodoEstivo(dg.Flag("PeriodoEstivo"));
        e.SetGiornoIRaffr(dg.Intero("GiornoIRaffr"));
        e.SetMeseIRaffr(dg.Intero("MeseIRaffr"));
        e.SetGiornoFRaffr(dg.Intero("GiornoFRaffr"));
        e.SetMeseFRaffr(dg.Intero("MeseFRaffr"));
    }

    LoadCapacitaTermica();
}

void TEngineLoader::LoadCapacitaTermica()
{
    // With the analytic method the engine computes the capacity itself.
    if (FEngine->GetCalcoloAnaliticoCapacitaTermica()) return;
    const Variant c = CercaCapacitaTermica(FDocument.TechnicalArchive(), FDocument.DatiGenerali);
    // A construction whose capacity is not in the table (a licensed one) has
    // no capacity to take: 0 would pass for a result.
    if (c.IsNullOrEmpty() && db::VarToIntZero(FDocument.DatiGenerali.FieldByName("CT_Piani").Value()) != 0) {
        std::string chiave;
        for (const char *campo : {"CT_Intonaci", "CT_Isolamento", "CT_Pareti", "CT_Pavimenti", "CT_Piani"})
            chiave += std::string(chiave.empty() ? "" : ", ") + campo + " " +
                      std::to_string(db::VarToIntZero(FDocument.DatiGenerali.FieldByName(campo).Value()));
        throw EWarning(TestoDatiMancanti("CapacitaTermica", chiave));
    }
    FEngine->SetCapacitaTermica(db::VarToFloatZero(c));
}

void TEngineLoader::EnsureFacciata(IUNILocaleStruttura &LocaleStruttura)
{
    if (LocaleStruttura.GetFacciata().empty())
        LocaleStruttura.SetFacciata("{ID=" + std::to_string(LocaleStruttura.GetID()) + "}");
}

namespace {

// One column of a table by the rows' ID. Looking each element up in the table
// scans its rows every time: for the rooms' surfaces and windows that grows
// with the square of the building. The rows are read once, through a clone
// (its own cursor: the document's cursor, its events and its details are not
// moved). Where the table's own rows could differ from the clone's (a filter,
// a master, an order) or an ID is not a whole number, each value is looked up
// in the table itself, as the look-up always did.
class TColonnaPerID {
public:
    TColonnaPerID(db::TCustomADODataSet &DataSet, const char *Colonna) : FDataSet(DataSet), FColonna(Colonna)
    {
        if (!DataSet.Active() || DataSet.Filtered() || DataSet.DataSource() || !DataSet.IndexFieldNames().empty())
            return;
        db::TADODataSet copia;
        db::CloneDataSet(copia, DataSet, db::ltReadOnly);
        db::TField *id = copia.FindField("ID");
        db::TField *colonna = copia.FindField(Colonna);
        if (!id || !colonna || id->FieldKind() != db::fkData || colonna->FieldKind() != db::fkData) return;
        std::unordered_map<int64_t, Variant> valori;
        for (copia.First(); !copia.Eof(); copia.Next()) {
            const Variant chiave = id->Value();
            if (chiave.IsNullOrEmpty()) continue;
            if (chiave.Type() != VarType::Integer && chiave.Type() != VarType::Int64) return;
            valori.try_emplace(chiave.AsInt64(), colonna->Value());  // the first row, as the look-up
        }
        FValori = std::move(valori);
        FIndicizzata = true;
    }

    Variant Valore(int32_t ID) const
    {
        if (!FIndicizzata) return FDataSet.Lookup("ID", Variant(ID), FColonna);
        const auto it = FValori.find(ID);
        return it == FValori.end() ? Variant::Null() : it->second;
    }
    bool Flag(int32_t ID) const
    {
        const Variant v = Valore(ID);
        return !v.IsNullOrEmpty() && v.AsBoolean();
    }

private:
    db::TCustomADODataSet &FDataSet;
    std::string FColonna;
    std::unordered_map<int64_t, Variant> FValori;
    bool FIndicizzata = false;
};

template <class C, class F>
void PerOgni(const std::shared_ptr<C> &Collezione, F &&Fai)
{
    if (!Collezione) return;
    for (int i = 0; i < Collezione->GetCount(); ++i)
        if (auto item = Collezione->GetItem(i)) Fai(*item);
}

} // namespace

void ApplyDocumentSettings(document::TDocument &Document, const IUNIEnginePtr &Engine)
{
    if (!Engine) return;
    const TDatiGenerali dg{Document};
    IUNIEngine &e = *Engine;
    e.SetModo(dg.Enumerato("MetodoCalcolo", TUNIModo::ueModoValledAosta));
    e.SetTipoIntervento(dg.Enumerato("TipoIntervento", TUNITipoIntervento::ueInterventoManutenzioneOrdinaria));
    e.SetTipoInterventoImpianto(
        dg.Enumerato("TipoInterventoImpianto", TUNITipoInterventoImpianto::ueInterventoSostituzione));
    // The kinds of retrofit count only where the tax-deduction checks are asked for.
    e.SetTipoRiqualificazione((Document.GetTipoVerifica() & 2) != 0 ? dg.Intero("TipoRiqualificazione") : 0);
    e.SetCentroStorico(dg.Flag("CentroStorico"));
    e.SetURi(dg.Numero("URInterna") / 100);
    e.SetRistrutturazioneTotale(dg.Flag("RistrutturazioneTotale"));
    e.SetDemolizioneRicostruzione(dg.Flag("DemolizioneRicostruzione"));
    e.SetIsolamentoInterno(dg.Flag("IsolamentoInterno"));
    e.SetEdificioPubblico(dg.Flag("Pubblico") || dg.Flag("UsoPubblico"));
    e.SetDataApplicazione(dg.Giorno("DataApplicazione"));

    const TColonnaPerID superficiePianta(Document.Edifici, "SuperficiePianta");
    PerOgni(e.GetEdifici(), [&](IUNIEdificio &edificio) {
        edificio.SetSuperficiePianta(db::VarToFloatZero(superficiePianta.Valore(edificio.GetID())));
    });
    // An element the works do not touch is left out of the checks as one
    // the certifier excludes by hand.
    using document::TControlMetodoCalcolo;
    const TControlMetodoCalcolo &controllo = Document.ControlMetodoCalcolo();
    const bool chiusure = (controllo.GetLavoriInvolucro() & TControlMetodoCalcolo::kLavoriChiusureTrasparenti) != 0;
    const TColonnaPerID struttureEscluse(Document.Strutture, "Escludi");
    PerOgni(e.GetStrutture(), [&](IUNIStruttura &s) {
        s.SetEscludi(struttureEscluse.Flag(s.GetID()) || !controllo.IsStrutturaNeiLavori(int(s.GetTipo())));
    });
    PerOgni(e.GetPorte(), [&](IUNIPorta &p) { p.SetEscludi(struttureEscluse.Flag(p.GetID()) || !chiusure); });
    const TColonnaPerID finestreEscluse(Document.Finestre, "Escludi");
    PerOgni(e.GetFinestre(), [&](IUNIFinestra &f) { f.SetEscludi(finestreEscluse.Flag(f.GetID()) || !chiusure); });
    const TColonnaPerID vetrateEscluse(Document.Vetrate, "Escludi");
    PerOgni(e.GetVetrate(), [&](IUNIVetrata &v) { v.SetEscludi(vetrateEscluse.Flag(v.GetID()) || !chiusure); });
    const TColonnaPerID facciate(Document.Stanze_Strutture, "Facciata");
    const TColonnaPerID fronteStrada(Document.Stanze_Strutture_Serramenti, "FronteStrada");

    const IUNIZoneTermicheListPtr zone = e.GetZoneTermiche();
    for (int z = 0; zone && z < zone->GetCount(); ++z) {
        const IUNIZonaTermicaPtr zona = zone->GetItem(z);
        if (!zona) continue;
        PerOgni(zona->GetLocali(), [&](IUNILocale &locale) {
            PerOgni(locale.GetStrutture(), [&](IUNILocaleStruttura &ls) {
                const Variant facciata = facciate.Valore(ls.GetID());
                ls.SetFacciata(facciata.IsNullOrEmpty() ? std::string() : Trim(facciata.AsString()));
                TEngineLoader::EnsureFacciata(ls);
                PerOgni(ls.GetFinestre(), [&](IUNIStrutturaFinestra &f) {
                    f.SetFronteStrada(fronteStrada.Flag(f.GetID()));
                });
            });
        });
    }
}

void ApplyDocumentSettingsToEngine(document::TDocument &Document)
{
    ApplyDocumentSettings(Document, Document.GetEngine());
}

void ApplyDocumentSettingsToEngineDiagnosi(document::TDocument &Document)
{
    ApplyDocumentSettings(Document, Document.GetEngineDiagnosi());
}

} // namespace kelvo::engine
