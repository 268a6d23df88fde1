/*
 * Decides what a generator page shows and brings a chosen fuel into the document's energy
 * carriers. The display rules are functions of values alone: LeggiOpzioniGeneratore turns the
 * general record into plain options, and VistaGeneratore joins these with the generator's own
 * flags. The carrier functions instead work on the live dataset, where they post a pending edit,
 * scan with the controls disabled and then append or edit a record. CombustibileImportato chooses
 * between them, with fuel 0 standing for electricity as it does in the other fuel rules here.
 */
#include "accounting/ContabilizzazioneGeneratori.h"

#include "accounting/ContabilizzazioneVettori.h"
#include "lib/db/DataSet.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/util/StrUtils.h"

namespace kelvo::accounting {

namespace {

// A field the dataset lacks reads as off, just like Null.
bool FlagGeneratore(db::TDataSet &ds, const char *field)
{
    db::TField *f = ds.FindField(field);
    return f && !f->IsNull() && f->AsBoolean();
}

bool ElettricoCombustibili(db::TDataSet &ds)
{
    db::TField *f = ds.FindField("Elettrico");
    return f && !f->IsNull() && f->AsBoolean();
}

bool InModificaCombustibili(const db::TDataSet &ds)
{
    return ds.State() == db::dsEdit || ds.State() == db::dsInsert || ds.State() == db::dsSetKey;
}

} // namespace

std::string TitoloGeneratore(int Tipologia)
{
    switch (Tipologia) {
    case GeneratoreCombustione: return "Generatore a combustione";
    case GeneratorePompaCalore: return "Pompa di calore";
    case GeneratoreCogeneratore: return "Cogeneratore";
    case GeneratoreTeleriscaldamento: return "Teleriscaldamento";
    case GeneratoreSolareTermico: return "Generatore solare termico";
    default: return {};
    }
}

bool TipologiaConPagina(int Tipologia) { return !TitoloGeneratore(Tipologia).empty(); }

TOpzioniGeneratore LeggiOpzioniGeneratore(db::TDataSet &DatiGenerali)
{
    TOpzioniGeneratore o;
    if (!DatiGenerali.Active() || DatiGenerali.IsEmpty()) return o;
    o.ClimatizzazioneInvernale = FlagGeneratore(DatiGenerali, "ClimatizzazioneInvernale");
    o.ACS = FlagGeneratore(DatiGenerali, "ACS");
    o.AltriUsi = FlagGeneratore(DatiGenerali, "AltriUsi");
    o.Previsionale = FlagGeneratore(DatiGenerali, "Previsionale");
    o.Consuntivo = FlagGeneratore(DatiGenerali, "Consuntivo");
    if (db::TField *f = DatiGenerali.FindField("ContabilizzazioneInvernale"))
        o.ContabilizzazioneInvernale = db::VarToIntZero(f->Value());
    return o;
}

TVistaGeneratore VistaGeneratore(const TOpzioniGeneratore &O, std::array<bool, 3> Flag,
                                 int TipologiaContabilizzazione)
{
    TVistaGeneratore v;
    v.Servizi = {O.ClimatizzazioneInvernale, O.ACS, O.AltriUsi};
    v.TipoContabilizzazione = O.ContabilizzazioneInvernale == 2;
    // With Previsionale off and ContabilizzazioneInvernale 2, a generator of meter kind 0 has its
    // need boxes enabled, while one of kind 1 has them disabled.
    v.Fabbisogni = O.Previsionale || (v.TipoContabilizzazione && TipologiaContabilizzazione == 0);
    // A panel needs both the plant-wide service and the generator's own flag: options (on, on,
    // off) with flags (on, off, on) show the first panel alone.
    for (size_t i = 0; i < 3; ++i) v.Pannelli[i] = v.Servizi[i] && Flag[i];
    v.Ripartizione = O.Consuntivo || O.Previsionale;
    return v;
}

bool EfficienzaVisibile(int TipologiaContabilizzazione)
{
    return TipologiaContabilizzazione == 2 || TipologiaContabilizzazione == 3;
}

std::string DidascaliaEfficienza(int Tipologia)
{
    return Tipologia == GeneratorePompaCalore ? "COP" : "Rendimento";
}

bool EccedenzaVisibile(bool ListaVisibile, int TipologiaContabilizzazione)
{
    return ListaVisibile && TipologiaContabilizzazione == 1;
}

std::string UnitaPCI(const Variant &PCI, const Variant &Stato)
{
    if (PCI.IsNullOrEmpty()) return {};
    return db::VarToIntZero(Stato) != 0 ? "kWh/kg" : "kWh/Nm³";
}

std::string TestoCombustibile(const Variant &Combustibile, const std::string &Nome)
{
    if (Combustibile.IsNullOrEmpty()) return {};
    if (Combustibile.AsInt64() == 0) return kEnergiaElettrica;
    return Nome;
}

Variant CombustibileDopoTipoMacchina(int TipoMacchina, const Variant &Attuale, const Variant &Ultimo)
{
    if (TipoMacchina == 0) return Variant(0);
    // Leaving electricity (0) with a last fuel of 5 gives 5; with a last fuel of 0 or Null it
    // gives Null, so that the page asks for a choice. A current fuel of 3, or Null, is returned as
    // it is.
    if (!Attuale.IsNullOrEmpty() && Attuale.AsInt64() == 0)
        return Ultimo.IsNullOrEmpty() || Ultimo.AsInt64() == 0 ? Variant::Null() : Ultimo;
    return Attuale;
}

bool AssicuraEnergiaElettrica(db::TDataSet &Combustibili)
{
    if (!Combustibili.Active()) Combustibili.Open();
    // A pending edit is posted before the scan moves the cursor, and the bookmark is taken after
    // it, on a settled record.
    if (InModificaCombustibili(Combustibili)) Combustibili.Post();
    const db::TBookmark attuale = Combustibili.GetBookmark();
    bool trovato = false;
    Combustibili.DisableControls();
    try {
        // Next still runs after a match, so the cursor ends one record past it; the bookmark then
        // takes it back to where it was.
        for (Combustibili.First(); !Combustibili.Eof() && !trovato; Combustibili.Next())
            trovato = ElettricoCombustibili(Combustibili);
        if (Combustibili.BookmarkValid(attuale)) Combustibili.GotoBookmark(attuale);
    } catch (...) {
        Combustibili.EnableControls();
        throw;
    }
    Combustibili.EnableControls();
    if (trovato) return false;
    Combustibili.Append();
    try {
        Combustibili.FieldByName("Elettrico").SetAsBoolean(true);
        Combustibili.FieldByName("Nome").SetAsString(kEnergiaElettrica);
        Combustibili.Post();
    } catch (...) {
        // The state is tested because a failure may come when the record is no longer pending.
        if (InModificaCombustibili(Combustibili)) Combustibili.Cancel();
        throw;
    }
    return true;
}

int CopyFuelToDocument(db::TDataSet &Sorgente, db::TDataSet &Combustibili)
{
    if (!Combustibili.Active()) Combustibili.Open();
    if (InModificaCombustibili(Combustibili)) Combustibili.Post();
    const Variant nome = Sorgente.FieldByName("Nome").Value();
    const std::string testo = nome.IsNullOrEmpty() ? std::string() : nome.AsString();
    // The carriers have no kind of their own: the name alone tells them apart.
    bool trovato = false;
    Combustibili.DisableControls();
    try {
        // The break matters: it leaves the cursor on the matching carrier, which is the record
        // Edit opens below. For this reason the old position is not restored.
        for (Combustibili.First(); !Combustibili.Eof(); Combustibili.Next()) {
            const Variant n = Combustibili.FieldByName("Nome").Value();
            // The electric carrier is passed over, so a fuel with its name cannot overwrite it.
            // Nameless carriers do not match either, so a source without a name is appended.
            if (!ElettricoCombustibili(Combustibili) && !n.IsNullOrEmpty() && SameText(n.AsString(), testo)) {
                trovato = true;
                break;
            }
        }
    } catch (...) {
        Combustibili.EnableControls();
        throw;
    }
    Combustibili.EnableControls();
    if (trovato)
        Combustibili.Edit();
    else
        Combustibili.Append();
    try {
        for (const auto &f : Combustibili.Fields()) {
            const std::string &name = f->FieldName();
            // The carrier keeps its own identity and place. Fields the source does not have keep
            // their present value on an update.
            if (SameText(name, "ID") || SameText(name, "ParentID") || f->ReadOnly()) continue;
            if (db::TField *s = Sorgente.FindField(name)) f->SetValue(s->Value());
        }
        Combustibili.Post();
    } catch (...) {
        if (InModificaCombustibili(Combustibili)) Combustibili.Cancel();
        throw;
    }
    // Read after Post, while the cursor is still on the carrier just written.
    return Combustibili.FieldByName("ID").AsInteger();
}

Variant CombustibileImportato(int IDArchivio, db::TDataSet *Sorgente, db::TDataSet &Combustibili)
{
    // The generator stores 0 for electricity, not the ID of the electric carrier; the carrier only
    // has to exist.
    if (IDArchivio == 0) {
        AssicuraEnergiaElettrica(Combustibili);
        return Variant(0);
    }
    if (!Sorgente) return Variant::Null();
    return Variant(CopyFuelToDocument(*Sorgente, Combustibili));
}

} // namespace kelvo::accounting
