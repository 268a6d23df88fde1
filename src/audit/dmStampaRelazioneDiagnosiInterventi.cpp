// The energy audit report: what each measure of the chosen scenario changes.
// In the scenario tree a measure's children are the scenario's new elements,
// whose RifID names the element of the present building they replace; each
// detail row sets the new element beside the present one.

#include "audit/dmStampaRelazioneDiagnosi.h"

#include "audit/StampaDiagnosiLocali.h"
#include "document/dmDocument.h"
#include "document/loader/EngineLoader.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/envelope/ZoneTermicheRendimenti.h"
#include "engine/plants/CentraliTermiche.h"
#include "engine/plants/Generatori.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "engine/plants/GeneratoriModelli.h"
#include "engine/plants/PompaDiCalore.h"
#include "framework/KelvoUtils.h"
#include "reports/ReportFormat.h"

#include <algorithm>
#include <map>

namespace kelvo::audit {

using namespace kelvo::engine;

namespace interventiDiagnosi {

// The position is the stored "TipoVentilazione". Code 0 must stay the natural kind, because
// FillVentilazioneIntervento treats a code above 0 as not natural.
const char *const kVentilazione[] = {"Naturale", "Meccanica", "Ibrida"};
// Indexed by the stored "TipoFlusso", with 0 as supply only; there is no blank entry for an unset
// flow.
const char *const kFlusso[] = {"Ventilazione meccanica per immissione", "Ventilazione meccanica per estrazione",
                               "Ventilazione meccanica bilanciata"};
// The position is the generator type once masked with 0x7F. FillGeneratoreIntervento compares that
// type with the number 2 to recognise a heat pump, so moving the entries would part the text from
// the branch taken.
const char *const kTipiGeneratore[] = {"",
                                       "generatore a combustione",
                                       "pompa di calore",
                                       "cogeneratore",
                                       "teleriscaldamento",
                                       "generatore elettrico"};

// The rows of a query on the document, its one parameter (or none) bound.
std::unique_ptr<db::TQXQuery> ApriInterventoDiagnosi(db::TADOConnection &C, const std::string &Sql,
                                                     std::vector<Variant> Parametri)
{
    // The values are bound to the question marks in order, so the vector must hold as many as the
    // SQL has; the queries on emission systems pass two.
    auto q = db::NewSQLQuery(C, Sql, Variant::Array(std::move(Parametri)));
    q->Open();
    // The caller receives an open query and owns it: the rows can be read until its variable goes
    // out of scope.
    return q;
}

// A column of the current row; Null when the query has no such column.
Variant ColonnaDiagnosi(db::TDataSet &Q, const char *Nome)
{
    // A missing column and an empty one both come back as Null, so callers cannot tell them apart.
    // This suits the queries that select a whole table, whose columns are not spelled out in the
    // SQL.
    db::TField *f = Q.FindField(Nome);
    return f && !f->IsNull() ? f->Value() : Variant::Null();
}
// The fallback applies only to a null or empty value; a stored 0 stays 0 even when another
// fallback is given.
int InteroDiagnosi(const Variant &V, int Altrimenti = 0) { return V.IsNullOrEmpty() ? Altrimenti : V.AsInteger(); }
// Null counts as zero, which lets areas be summed and codes be clamped without a separate test.
// Where a blank must stay blank in the report, the column is passed on as it is instead.
double NumeroDiagnosi(const Variant &V) { return V.IsNullOrEmpty() ? 0.0 : V.AsFloat(); }
// A yes/no column that was never filled in reads as no.
bool FlagDiagnosi(const Variant &V) { return !V.IsNullOrEmpty() && V.AsBoolean(); }

// Two decimals in the program's number format, no thousands separator.
std::string DueDecimaliDiagnosi(double V) { return reports::FormatFloatPattern("0.00", V); }

// The stored system type is an integer that encodes a set of services; a null one is decoded as 0.
// The answer decides whether a heat pump shows summer figures or a dash.
bool RaffrescaDiagnosi(const Variant &TipoSistema)
{
    return IntegerToServizi(InteroDiagnosi(TipoSistema)).Contains(sgRaffrescamento);
}

// Heating emission and control efficiencies of a zone system's codes, %;
// Null for a user-defined terminal or control (their value is typed, not
// drawn from the tables).
Variant EmissioneDiagnosi(const Variant &Terminale, double TMandata, bool Riflettente, bool NonIsolata,
                          const Variant &Altezza)
{
    // Only codes 1 to 14 are looked up. A null code reads as 0 and so takes the same way out as
    // the user-defined terminal.
    const int t = InteroDiagnosi(Terminale);
    if (t < 1 || t > 14) return Variant::Null();
    // The height is cut to a whole number and held between 0 and 3 before it becomes an
    // enumeration value: 7 becomes 3 and null becomes 0. Without the clamp an odd stored value
    // would be cast to a member that does not exist.
    return Variant(GetEmissionEfficiency(static_cast<TUNIEmissioneTerminali>(t), TMandata, Riflettente, NonIsolata,
                                         static_cast<TUNIEmissioneAltezzaLocale>(
                                             std::clamp(int(NumeroDiagnosi(Altezza)), 0, 3)),
                                         0));
}
Variant RegolazioneDiagnosi(const Variant &Tipo, const Variant &Caratteristiche, const Variant &Impianto)
{
    const int t = InteroDiagnosi(Tipo);
    if (t < 1 || t > 5) return Variant::Null();
    // The plant type is stored from 1 but the enumeration starts at 0, hence the subtraction: a
    // stored 2 becomes 1, null takes the default 1 and becomes 0, and a stored 0 would be -1 and
    // is raised to 0. The characteristics code is already counted from 0 and is only clamped to 0
    // to 4.
    return Variant(GetControlEfficiency(
        static_cast<TUNIRegolazioneTipo>(t),
        static_cast<TUNIRegolazioneCaratteristiche>(std::clamp(InteroDiagnosi(Caratteristiche), 0, 4)),
        static_cast<TUNIRegolazioneSistemi>(std::clamp(InteroDiagnosi(Impianto, 1) - 1, 0, 2)), 0, 0));
}

} // namespace interventiDiagnosi

// Fills the detail band that suits the current row of Interventi, so it must be called again each
// time that row changes. The kind of measure is given by yes/no columns, tested in a fixed order.
void TStampaRelazioneDiagnosi::FillDettaglioIntervento()
{
    // Every detail band is emptied first: a measure whose query finds
    // nothing shows no rows rather than those of the measure before it.
    for (framework::TMemData *b : {&StruttureIntervento, &InfissiIntervento, &SostituzionePrimariaIntervento,
                                   &SostituzioneUtenzaIntervento, &GeneratoreIntervento, &VentilazioneIntervento,
                                   &EmissioneIntervento, &InstallazioneSTIntervento, &InstallazioneFVIntervento})
        SvuotaDiagnosi(*b);
    // With no measures, or a current row without an ID, the bands stay empty; the fillers below
    // need a real ID for their queries.
    if (Interventi.IsEmpty() || Interventi.FieldByName("ID").IsNull()) return;
    const int id = Interventi.FieldByName("ID").AsInteger();
    // Reads a yes/no column of the current measure, with null taken as no. The columns are
    // expected to exist, since the field is used without a test for its presence.
    auto flag = [this](const char *n) {
        db::TField &f = Interventi.FieldByName(n);
        return !f.IsNull() && f.AsBoolean();
    };
    // The first flag found true decides, and only one filler runs: a measure flagged for both
    // insulation and windows shows the insulation. The five insulation flags share one band
    // because their rows have the same shape whatever the structure.
    if (flag("CoibentazioneStruttureOpVerticaliVersoEsterno") || flag("CoibentazioneStruttureOpVerticaliVersoNR") ||
        flag("CoibentazioneStruttureOpOrizzontaliVersoEsterno") || flag("CoibentazioneStruttureOpOrizzontaliVersoNR") ||
        flag("CoibentazioneCopertura"))
        FillStruttureIntervento(id);
    else if (flag("InstallazioneVentilazioneMeccanica"))
        FillVentilazioneIntervento(id);
    else if (flag("SostituzioneInfissi"))
        FillInfissiIntervento(id);
    else if (flag("SostituzioneGeneratore"))
        FillGeneratoreIntervento(id);
    else if (flag("SostituzioneDistribuzionePrimaria"))
        FillTubazioniIntervento(id, true);
    else if (flag("SostituzioneDistribuzioneUtenza"))
        FillTubazioniIntervento(id, false);
    else if (flag("SostituzioneEmissione"))
        FillEmissioneIntervento(id);
    else if (flag("InstallazioneST"))
        FillSolareIntervento(id, true);
    else if (flag("InstallazioneFV"))
        FillSolareIntervento(id, false);
}

// Lists the structures of an insulation measure, one row for each new structure, with its total
// area and the transmittance before and after. The query returns one row per room surface built
// with the present structure, so the rows have to be merged here.
void TStampaRelazioneDiagnosi::FillStruttureIntervento(int ID)
{
    using namespace interventiDiagnosi;
    db::TADOConnection &c = documento_.Connection;
    // A structure known as either the new or the present one counts once:
    // joined to both, a room's area would be summed twice. The area is the
    // room surface's net area, the one the building editor keeps in every
    // measuring mode and the measure's cost is reckoned on (AreaNetta is
    // filled with gross measures only).
    auto q = ApriInterventoDiagnosi(
        c,
        "SELECT Tree.RifID, Tree.ID, Stanze_Strutture.Area FROM ([Zone] INNER JOIN (Stanze INNER JOIN (Tree "
        "INNER JOIN Stanze_Strutture ON Tree.RifID = Stanze_Strutture.StructID) ON Stanze.ID = "
        "Stanze_Strutture.ParentID) ON [Zone].ID = Stanze.ParentID) WHERE Tree.ParentID = ? AND EXISTS (SELECT "
        "Strutture.ID FROM Strutture WHERE Strutture.ID = Tree.ID OR Strutture.ID = Tree.RifID) ORDER BY "
        "Tree.Posizione",
        {Variant(ID)});
    // Reads the transmittance of a structure by its ID. It serves both sides of the row, with
    // RifID for the present structure and ID for the new one, and gives Null when there is no ID.
    auto u = [&c](const Variant &Id) {
        return Id.IsNullOrEmpty() ? Variant::Null()
                                  : db::LookupValue(c, "SELECT U FROM Strutture WHERE ID = ?", Variant(Id.AsInteger()));
    };
    for (q->First(); !q->Eof(); q->Next()) {
        const Variant id = ColonnaDiagnosi(*q, "ID"), rif = ColonnaDiagnosi(*q, "RifID");
        const double area = NumeroDiagnosi(ColonnaDiagnosi(*q, "Area"));
        // A row with this ID comes from an earlier surface of the same structure, so only the area
        // is added. With surfaces of 12.5 and 8, the first creates the row with 12.5 and the
        // second brings it to 20.5. The name and transmittances do not depend on the surface and
        // are left alone.
        if (StruttureIntervento.Locate("ID", id)) {
            // Locate has already moved the band to the matching row, so the edit lands there;
            // another move in between would add the area to the wrong structure.
            StruttureIntervento.Edit();
            StruttureIntervento.FieldByName("Atot").SetValue(
                Variant(StruttureIntervento.FieldByName("Atot").AsFloat() + area));
            StruttureIntervento.Post();
            continue;
        }
        // The row is keyed by the new structure but named after the present one, which is the
        // element the reader knows from the building.
        RigaDiagnosi(StruttureIntervento, {{"ID", id},
                                           {"Descrizione", Variant(TreeName(InteroDiagnosi(rif)))},
                                           {"Atot", Variant(area)},
                                           {"Uante", u(rif)},
                                           {"Upost", u(id)}});
    }
    StruttureIntervento.First();
}

// Lists the windows of a replacement measure, one row per opening and not per window type: a type
// fitted in three openings gives three rows, with no merging as done for structures. The joins go
// from the present window to the openings that use it, so a window placed in no room gives no row.
void TStampaRelazioneDiagnosi::FillInfissiIntervento(int ID)
{
    using namespace interventiDiagnosi;
    db::TADOConnection &c = documento_.Connection;
    auto q = ApriInterventoDiagnosi(
        c,
        "SELECT Tree.ID, Tree.RifID FROM ([Zone] LEFT JOIN Tree AS Tree_1 ON [Zone].ParentID = Tree_1.ID) INNER JOIN "
        "(Stanze INNER JOIN (Stanze_Strutture INNER JOIN (Tree INNER JOIN Stanze_Strutture_Serramenti ON Tree.RifID "
        "= Stanze_Strutture_Serramenti.StructID) ON Stanze_Strutture.ID = Stanze_Strutture_Serramenti.ParentID) ON "
        "Stanze.ID = Stanze_Strutture.ParentID) ON [Zone].ID = Stanze.ParentID WHERE Tree.ParentID = ? ORDER BY "
        "Tree.Posizione",
        {Variant(ID)});
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = InteroDiagnosi(ColonnaDiagnosi(*q, "ID")), rif = InteroDiagnosi(ColonnaDiagnosi(*q, "RifID"));
        // Present and new window are rows of the same table, told apart only by key: RifID for the
        // one replaced, ID for the one that replaces it.
        const TRigaDocumentoDiagnosi ante(c, "Finestre", "ID", rif), post(c, "Finestre", "ID", id);
        // The window row holds only the ID of its glazing, so the name is looked up in the tree. A
        // window without a glazing gives an empty text.
        auto vetro = [this](const TRigaDocumentoDiagnosi &F) {
            const Variant v = F.Valore("ID_Vetrata");
            return v.IsNullOrEmpty() ? std::string() : TreeName(v.AsInteger());
        };
        // Transmittances and areas are passed on as stored, so a value that is missing stays blank
        // in the report and does not read as zero.
        RigaDiagnosi(InfissiIntervento, {{"ID", Variant(id)},
                                         {"Descrizione", Variant(TreeName(rif))},
                                         {"StrutturaAnte", Variant(vetro(ante))},
                                         {"TrasmittanzaVetroAnte", ante.Valore("Ug")},
                                         {"TrasmittanzaTelaioAnte", ante.Valore("Uf")},
                                         {"TrasmittanzaFinestraAnte", ante.Valore("U")},
                                         {"AreaAnte", ante.Valore("AreaTotale")},
                                         {"StrutturaPost", Variant(vetro(post))},
                                         {"TrasmittanzaVetroPost", post.Valore("Ug")},
                                         {"TrasmittanzaTelaioPost", post.Valore("Uf")},
                                         {"TrasmittanzaFinestraPost", post.Valore("U")},
                                         {"AreaPost", post.Valore("AreaTotale")}});
    }
    InfissiIntervento.First();
}

// Shows only the new ventilation, read from the scenario row with the same ID as the new element;
// this band has no fields for the present state.
void TStampaRelazioneDiagnosi::FillVentilazioneIntervento(int ID)
{
    using namespace interventiDiagnosi;
    auto q = ApriInterventoDiagnosi(documento_.Connection,
                                    "SELECT Tree.RifID, ScenariVentilazione.* FROM Tree INNER JOIN ScenariVentilazione "
                                    "ON Tree.ID = ScenariVentilazione.ID WHERE Tree.ParentID = ? ORDER BY Tree.Posizione",
                                    {Variant(ID)});
    for (q->First(); !q->Eof(); q->Next()) {
        const Variant tipo = ColonnaDiagnosi(*q, "TipoVentilazione");
        // The yes/no values go through helpers that turn null into false, while efficiencies,
        // temperatures and air flow are passed as stored and may stay null. A null ventilation
        // type counts as natural for the flag.
        RigaDiagnosi(VentilazioneIntervento,
                     {{"VentilazioneNonNaturale", Variant(InteroDiagnosi(tipo) > 0)},
                      {"TipoVentilazione", Variant(impiantiDiagnosi::VoceTabella(kVentilazione, tipo))},
                      {"DirezioneFlusso",
                       Variant(impiantiDiagnosi::VoceTabella(kFlusso, ColonnaDiagnosi(*q, "TipoFlusso")))},
                      {"FCVE", ColonnaDiagnosi(*q, "EfficienzaReg_FCve")},
                      {"Preriscaldamento", Variant(FlagDiagnosi(ColonnaDiagnosi(*q, "Preriscaldamento")))},
                      {"TempImmissioneAreaInv", ColonnaDiagnosi(*q, "TempImmissioneAriaInvernale")},
                      {"TempImmissioneAreaEst", ColonnaDiagnosi(*q, "TempImmissioneAriaEstiva")},
                      {"Freecooling", Variant(FlagDiagnosi(ColonnaDiagnosi(*q, "FreeCooling")))},
                      {"PortataAria", ColonnaDiagnosi(*q, "qvenight")}});
    }
    VentilazioneIntervento.First();
}

// Lists the new generators, each with its rating and, beside it, the present generator. The tree
// has two levels here: the measure's children are plants, whose children are the generators, so
// RifID belongs to the plant and names the present plant, not a present generator.
void TStampaRelazioneDiagnosi::FillGeneratoreIntervento(int ID)
{
    using namespace interventiDiagnosi;
    db::TADOConnection &c = documento_.Connection;
    auto q = ApriInterventoDiagnosi(
        c,
        "SELECT Tree.RifID, GeneratoriTermici.* FROM (Tree AS Tree_1 INNER JOIN Tree ON Tree_1.ParentID = Tree.ID) "
        "INNER JOIN GeneratoriTermici ON Tree_1.ID = GeneratoriTermici.ID WHERE Tree.ParentID = ? ORDER BY "
        "Tree.Posizione, Tree_1.Posizione",
        {Variant(ID)});
    // The present plant is looked up from the first row before the loop starts, so there must be a
    // row to read. The band has already been emptied by FillDettaglioIntervento.
    if (q->Eof()) return;
    // Describes the services behind a stored system type. Codes outside 1 to 7, null among them,
    // give an empty text.
    auto servizio = [](const Variant &TipoSistema) {
        const int n = InteroDiagnosi(TipoSistema);
        return n >= 1 && n <= 7 ? DescrizioneServizi(IntegerToServizi(n)) : std::string();
    };
    auto vettore = [this](const Variant &Id) { return framework::EnergyCarrierName(Id, documento_.Combustibili); };
    // A heat pump runs on electricity unless a fuel is named (a gas-fired one).
    auto vettorePompa = [&vettore](const Variant &Id) { return vettore(Id.IsNullOrEmpty() ? Variant(0) : Id); };
    // The present plant: the audit engine's heating plant the first new generator's plant replaces.
    IUNICentraleTermicaPtr presente;
    // Without an audit engine, or without a plant of that ID in it, no present plant is set and
    // the rows carry only the new generator's fields.
    if (diagnosi_) {
        const int rif = InteroDiagnosi(ColonnaDiagnosi(*q, "RifID"));
        const IUNICentraliTermichePtr centrali = diagnosi_->GetCentraliTermiche();
        for (int i = 0; centrali && i < centrali->GetCount() && !presente; ++i)
            if (centrali->GetItem(i)->GetID() == rif) presente = centrali->GetItem(i);
    }
    // A heat pump of the audit engine with the identifier, searched plant by plant.
    auto pompaDiagnosi = [this](int Id) -> IUNIPompaDiCalorePtr {
        // The result is null when there is no engine, when no generator has the ID, or when the
        // one that has it is not a heat pump, so it must be tested before use.
        const IUNICentraliTermichePtr centrali = diagnosi_ ? diagnosi_->GetCentraliTermiche() : nullptr;
        for (int i = 0; centrali && i < centrali->GetCount(); ++i) {
            const IUNIGeneratoriPtr g = centrali->GetItem(i)->GetGeneratori();
            for (int k = 0; g && k < g->GetCount(); ++k)
                if (g->GetItem(k)->GetID() == Id)
                    if (auto p = std::dynamic_pointer_cast<IUNIPompaDiCalore>(g->GetItem(k))) return p;
        }
        return nullptr;
    };
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = InteroDiagnosi(ColonnaDiagnosi(*q, "ID"));
        // Only the low seven bits are the type: a stored 130 gives 2, a heat pump, just as a
        // stored 2 does. The present generator's type is masked in the same way, so both sides use
        // the same table.
        const int tipologia = InteroDiagnosi(ColonnaDiagnosi(*q, "Tipologia")) & 0x7F;
        const Variant tipoSistema = ColonnaDiagnosi(*q, "TipoSistema");
        // The row is built as a list of pairs because its fields depend on the kind of generator
        // and on whether a present one is found; what is not added here or below is simply not set
        // in the band.
        std::vector<std::pair<std::string, Variant>> r{
            {"ID", Variant(id)},
            {"Estivo", Variant(true)},
            {"TipoGeneratorePost", Variant(impiantiDiagnosi::VoceTabella(kTipiGeneratore, tipologia))},
            {"ServizioPost", Variant(servizio(tipoSistema))}};
        if (tipologia == 2) {
            r.emplace_back("VettorePost", Variant(vettorePompa(ColonnaDiagnosi(*q, "Combustibile"))));
            // The new heat pump is loaded into a plant of an engine of its
            // own, its matrix completed, to read its rating. One whose data
            // the engine cannot load (no performance values) shows no
            // rating rather than stopping the whole report.
            try {
                // A separate engine keeps the new pump out of the audit engine, whose plants are
                // still searched for the present state while this loop runs.
                const IUNIEnginePtr e = documento_.NewEngine();
                const IUNICentraleTermicaPtr centrale = e ? e->GetCentraliTermiche()->Add() : nullptr;
                // The loader is handed the query itself, so the query must be standing on this
                // generator's row when the call is made.
                if (centrale) TEngineLoader::LoadGeneratore(e, centrale, false, *q);
                const IUNIPompaDiCalorePtr pdc =
                    centrale && centrale->GetGeneratori()->GetCount() > 0
                        ? std::dynamic_pointer_cast<IUNIPompaDiCalore>(centrale->GetGeneratori()->GetItem(0))
                        : nullptr;
                if (pdc) {
                    // This must come before the ratings are read, since they are taken from the
                    // pump's performance data.
                    if (pdc->GetData()) pdc->GetData()->CalcolaEta();
                    const TUNIServizi s = pdc->GetServizi();
                    // A pump that makes heat, for heating or hot water, shows its nominal heat
                    // output and COP. One that only cools has neither, so its cooling power and
                    // EER go into the same two fields.
                    const bool caldo = s.Contains(TUNIServizio::ueServizioRiscaldamento) ||
                                       s.Contains(TUNIServizio::ueServizioAcquaCalda);
                    const double pn = caldo ? PotenzaNominalePompaDiCalore(pdc) : pdc->GetPnc();
                    const double rend = caldo ? COPNominalePompaDiCalore(pdc) : pdc->GetEER1();
                    r.emplace_back("PotNomInvernalePost", Variant(pn));
                    r.emplace_back("RendInvernalePost", Variant(rend));
                }
            } catch (const std::exception &) {
            }
            // The summer figures come from the stored row and not from the loaded engine, so they
            // appear even when loading the pump failed. A pump without the cooling service shows a
            // dash, which keeps it apart from one whose cooling power is 0.00.
            const bool estivo = RaffrescaDiagnosi(tipoSistema);
            r.emplace_back("PotNomEstivoPost",
                           Variant(estivo ? DueDecimaliDiagnosi(NumeroDiagnosi(ColonnaDiagnosi(*q, "pdcPnc"))) : "-"));
            r.emplace_back("RendEstivoPost",
                           Variant(estivo ? DueDecimaliDiagnosi(NumeroDiagnosi(ColonnaDiagnosi(*q, "EER"))) : "-"));
        } else {
            // For the other types the stored power and efficiency are shown as they are, with no
            // engine needed, and the summer fields hold a dash.
            r.emplace_back("VettorePost", Variant(vettore(ColonnaDiagnosi(*q, "Combustibile"))));
            r.emplace_back("PotNomInvernalePost", ColonnaDiagnosi(*q, "Potenza"));
            r.emplace_back("RendInvernalePost", ColonnaDiagnosi(*q, "RTU100"));
            r.emplace_back("PotNomEstivoPost", Variant(std::string("-")));
            r.emplace_back("RendEstivoPost", Variant(std::string("-")));
        }
        // The present generators, neither electric nor solar thermal, in
        // plant order: the last one is the one shown.
        const IUNIGeneratoriPtr gen = presente ? presente->GetGeneratori() : nullptr;
        // The loop runs once for each new generator over the same present plant. A null plant or a
        // null generator list skips it, and the row is then added with the new side only.
        for (int k = 0; gen && k < gen->GetCount(); ++k) {
            const IUNIGeneratorePtr g = gen->GetItem(k);
            if (std::dynamic_pointer_cast<IUNIGeneratoreElettrico>(g) || std::dynamic_pointer_cast<IUNIGeneratoreST>(g))
                continue;
            const TRigaDocumentoDiagnosi a(c, "GeneratoriTermici", "ID", g->GetID());
            // A generator without a row in the document is passed over before anything is set, so
            // it cannot blank the values left by the one before it.
            if (!a.Trovata()) continue;
            const int tipoAnte = InteroDiagnosi(a.Valore("Tipologia")) & 0x7F;
            // Replaces the field if an earlier present generator already set it, and adds it
            // otherwise. With two boilers in the plant the second overwrites the first, and each
            // name stays in the row once; plain appending would leave two values under the same
            // name.
            auto set = [&r](const char *n, const Variant &v) {
                for (auto &[nome, valore] : r)
                    if (nome == n) {
                        valore = v;
                        return;
                    }
                r.emplace_back(n, v);
            };
            set("TipoGeneratoreAnte", Variant(impiantiDiagnosi::VoceTabella(kTipiGeneratore, tipoAnte)));
            set("ServizioAnte", Variant(servizio(a.Valore("TipoSistema"))));
            if (tipoAnte == 2) {
                set("VettoreAnte", Variant(vettorePompa(a.Valore("Combustibile"))));
                const IUNIPompaDiCalorePtr p = pompaDiagnosi(id);
                set("PotNomInvernaleAnte", p ? Variant(PotenzaNominalePompaDiCalore(p)) : Variant::Null());
                set("RendInvernaleAnte", p ? Variant(COPNominalePompaDiCalore(p)) : Variant::Null());
                // Whether the present generator cools is read from its own row, so one side of the
                // comparison can show summer figures while the other shows a dash.
                const bool estivo = RaffrescaDiagnosi(a.Valore("TipoSistema"));
                set("PotNomEstivoAnte", Variant(estivo ? DueDecimaliDiagnosi(a.Numero("pdcPnc")) : "-"));
                set("RendEstivoAnte", Variant(estivo ? DueDecimaliDiagnosi(a.Numero("EER")) : "-"));
            } else {
                set("VettoreAnte", Variant(vettore(a.Valore("Combustibile"))));
                set("PotNomInvernaleAnte", a.Valore("Potenza"));
                set("RendInvernaleAnte", a.Valore("RTU100"));
                set("PotNomEstivoAnte", Variant(std::string("-")));
                set("RendEstivoAnte", Variant(std::string("-")));
            }
        }
        RigaDiagnosi(GeneratoreIntervento, r);
    }
    GeneratoreIntervento.First();
}

// Lists the pipes of a distribution measure; Primaria chooses both the query and the band. Primary
// pipes are reached through the plant named by RifID and its distribution in the scenario,
// user-side pipes through the heating, cooling or other systems of the zone named by RifID. The
// columns read are the same, so one loop serves both.
void TStampaRelazioneDiagnosi::FillTubazioniIntervento(int ID, bool Primaria)
{
    using namespace interventiDiagnosi;
    db::TADOConnection &c = documento_.Connection;
    auto q = ApriInterventoDiagnosi(
        c,
        Primaria ? "SELECT Tree.Nome, Distribuzione_Tubazioni.* FROM Tree INNER JOIN (CentraliTermiche INNER JOIN "
                   "(ScenariDistribuzione INNER JOIN Distribuzione_Tubazioni ON ScenariDistribuzione.ID = "
                   "Distribuzione_Tubazioni.ParentID) ON CentraliTermiche.ID = ScenariDistribuzione.IDCentrale) ON "
                   "Tree.RifID = CentraliTermiche.ID WHERE Tree.ParentID = ? ORDER BY Tree.Posizione"
                 : "SELECT Tree.Nome, Distribuzione_Tubazioni.* FROM Tree INNER JOIN (Zone_Sistemi INNER JOIN "
                   "(ScenariDistribuzione INNER JOIN Distribuzione_Tubazioni ON ScenariDistribuzione.ID = "
                   "Distribuzione_Tubazioni.ParentID) ON Zone_Sistemi.ID = ScenariDistribuzione.IDSistema) ON "
                   "Tree.RifID = Zone_Sistemi.ParentID WHERE Tree.ParentID = ? ORDER BY Tree.Posizione",
        {Variant(ID)});
    framework::TMemData &b = Primaria ? SostituzionePrimariaIntervento : SostituzioneUtenzaIntervento;
    // The longest name kept for the "Zone" column of each band; a shorter name passes whole.
    const size_t lunghezzaZona = Primaria ? 100 : 40;
    for (q->First(); !q->Eof(); q->Next()) {
        const Variant tubo = ColonnaDiagnosi(*q, "TuboID");
        // The pipe type supplies the name and, if needed, the transmittance. A pipe without a type
        // is looked up with ID 0.
        const TRigaDocumentoDiagnosi archivio(c, "Tubazioni", "ID", InteroDiagnosi(tubo));
        // A pipe row carries no transmittance of its own: it is the pipe type's.
        const Variant u = ColonnaDiagnosi(*q, "U");
        const Variant zona = ColonnaDiagnosi(*q, "Nome");
        // A transmittance found on the pipe's own row comes first, and the pipe type's is used
        // only when that is null or empty. The zone name is cut only when there is one, so a null
        // name is passed on as null and not turned into text.
        RigaDiagnosi(b, {{"ID", ColonnaDiagnosi(*q, "ID")},
                         {"Descrizione", archivio.Valore("Nome")},
                         {"Trasmittanza", u.IsNullOrEmpty() ? archivio.Valore("U") : u},
                         {"Lunghezza", ColonnaDiagnosi(*q, "l")},
                         {"Zona", zona.IsNullOrEmpty() ? zona : Variant(zona.AsString().substr(0, lunghezzaZona))},
                         {"Fattore", ColonnaDiagnosi(*q, "krh")}});
    }
    b.First();
}

// Compares emission and control of the new heating systems with the present ones. New systems are
// tied to the scenario element by ParentIDScenario and present ones to the zone by ParentID, so
// the two sets are read by separate queries and paired by position.
void TStampaRelazioneDiagnosi::FillEmissioneIntervento(int ID)
{
    using namespace interventiDiagnosi;
    db::TADOConnection &c = documento_.Connection;
    auto q = ApriInterventoDiagnosi(
        c,
        "SELECT Tree.RifID, Zone_Sistemi.*, [Zone].AltezzaLocali FROM (Tree INNER JOIN Zone_Sistemi ON Tree.ID = "
        "Zone_Sistemi.ParentIDScenario) INNER JOIN [Zone] ON [Zone].ID = Tree.RifID WHERE Tree.ParentID = ? AND "
        "Servizio = ? ORDER BY Tree.Posizione, Zone_Sistemi.ID",
        {Variant(ID), Variant(0)});
    // The present heating systems of each zone, in the order the scenario's
    // systems replace them (the k-th new one the k-th present one).
    std::map<int, std::vector<int>> presenti;
    // Counts, zone by zone, how many new systems have already been paired; a zone met for the
    // first time starts from 0.
    std::map<int, size_t> usati;
    // Reads a zone's present systems once and keeps them, an empty list included, so further
    // systems of the same zone cost no query. Returning a reference is sound because a std::map
    // does not move its elements when others are added.
    auto sistemiPresenti = [&](int Zona) -> const std::vector<int> & {
        auto it = presenti.find(Zona);
        if (it != presenti.end()) return it->second;
        std::vector<int> ids;
        // The order by ID is what makes the pairing work: it is the same order in which the main
        // query returns the new systems of a zone.
        auto s = ApriInterventoDiagnosi(c, "SELECT ID FROM Zone_Sistemi WHERE ParentID = ? AND Servizio = ? ORDER BY ID",
                                        {Variant(Zona), Variant(0)});
        for (s->First(); !s->Eof(); s->Next()) ids.push_back(s->FieldByName("ID").AsInteger());
        return presenti.emplace(Zona, std::move(ids)).first->second;
    };
    for (q->First(); !q->Eof(); q->Next()) {
        // The room height is that of the present zone, reached through RifID, and it is used for
        // both sides, so that the efficiencies differ only by the systems.
        const Variant altezza = ColonnaDiagnosi(*q, "AltezzaLocali");
        const Variant terminale = ColonnaDiagnosi(*q, "TerminaliIndex"), regolazione = ColonnaDiagnosi(*q, "Regolazione");
        std::vector<std::pair<std::string, Variant>> r{
            {"ID", ColonnaDiagnosi(*q, "ID")},
            {"TipoTerminalePost", Variant(impiantiDiagnosi::VoceTabella(impiantiDiagnosi::kTerminali, terminale))},
            {"RendimentoEmissionePost",
             EmissioneDiagnosi(terminale,
                               framework::GetZoneDistributionFluids(c, ColonnaDiagnosi(*q, "ParentIDScenario")),
                               FlagDiagnosi(ColonnaDiagnosi(*q, "PareteRiflettente")),
                               FlagDiagnosi(ColonnaDiagnosi(*q, "PareteNonIsolata")), altezza)},
            {"RegolazionePost", Variant(impiantiDiagnosi::VoceTabella(impiantiDiagnosi::kMemRegolazione, regolazione))},
            {"RendimentoRegolazionePost",
             RegolazioneDiagnosi(regolazione, ColonnaDiagnosi(*q, "RegolazioneCaratteristiche"),
                                 ColonnaDiagnosi(*q, "RegolazioneImpianto"))}};
        // The present system this one replaces; without one the present
        // fields stay empty rather than describe another zone's system.
        const int zona = InteroDiagnosi(ColonnaDiagnosi(*q, "RifID"));
        const std::vector<int> &ids = sistemiPresenti(zona);
        // The counter advances even when no present system is left. With present systems 11 and 14
        // and three new ones, the first is set beside 11, the second beside 14, and the third,
        // with k equal to 2, keeps its present fields empty.
        const size_t k = usati[zona]++;
        if (k < ids.size()) {
            const TRigaDocumentoDiagnosi s(c, "Zone_Sistemi", "ID", ids[k]);
            const TRigaDocumentoDiagnosi d(c, "Distribuzione", "IDSistema", ids[k]);
            // The supply temperature is used only when the fluid includes water; for another
            // fluid, or with no distribution row, 0 is passed on. The row's presence is tested
            // first because its fluid code means nothing without a row.
            const bool acqua =
                d.Trovata() && IntegerToFluidi(int(d.Numero("Fluido"))).Contains(TUNIFluidoTermovettore::ueFluidoTermovettoreAcqua);
            const Variant t = s.Valore("TerminaliIndex"), g = s.Valore("Regolazione");
            r.emplace_back("TipoTerminaleAnte", Variant(impiantiDiagnosi::VoceTabella(impiantiDiagnosi::kTerminali, t)));
            // The same function and tables as for the new system, with the present system's codes,
            // so the two percentages can be compared; a user-defined terminal leaves this one
            // null.
            r.emplace_back("RendimentoEmissioneAnte",
                           EmissioneDiagnosi(t, acqua ? d.Numero("Tf") : 0.0, FlagDiagnosi(s.Valore("PareteRiflettente")),
                                             FlagDiagnosi(s.Valore("PareteNonIsolata")), altezza));
            r.emplace_back("RegolazioneAnte", Variant(impiantiDiagnosi::VoceTabella(impiantiDiagnosi::kMemRegolazione, g)));
            r.emplace_back("RendimentoRegolazioneAnte",
                           RegolazioneDiagnosi(g, s.Valore("RegolazioneCaratteristiche"), s.Valore("RegolazioneImpianto")));
        }
        RigaDiagnosi(EmissioneIntervento, r);
    }
    EmissioneIntervento.First();
}

// Lists the solar collectors or photovoltaic panels a measure installs; Termico chooses the table,
// the band and the set of fields. These bands show only what is added, with no present side.
void TStampaRelazioneDiagnosi::FillSolareIntervento(int ID, bool Termico)
{
    using namespace interventiDiagnosi;
    // As for generators, the measure's children are plants and the rows wanted are one level below
    // them. Only the two fixed table names are joined into the SQL; the measure's ID is bound as a
    // parameter.
    auto q = ApriInterventoDiagnosi(
        documento_.Connection,
        std::string("SELECT Tree.ID AS IDCentrale, ") + (Termico ? "GeneratoriTermici" : "GeneratoriElettrici") +
            ".* FROM (Tree AS Tree_1 INNER JOIN Tree ON Tree_1.ParentID = Tree.ID) INNER JOIN " +
            (Termico ? "GeneratoriTermici ON Tree_1.ID = GeneratoriTermici.ID"
                     : "GeneratoriElettrici ON Tree_1.ID = GeneratoriElettrici.ID") +
            " WHERE Tree.ParentID = ? ORDER BY Tree.Posizione, Tree_1.Posizione",
        {Variant(ID)});
    framework::TMemData &b = Termico ? InstallazioneSTIntervento : InstallazioneFVIntervento;
    for (q->First(); !q->Eof(); q->Next()) {
        // In both branches the row's ID is the measure's, not the generator's, so a measure with
        // two collector fields gives two rows with the same ID and that field cannot be used to
        // find one of them.
        if (Termico)
            RigaDiagnosi(b, {{"ID", Variant(ID)},
                             {"TipoCollettore", Variant(impiantiDiagnosi::VoceTabella(
                                                    impiantiDiagnosi::kTipoCollettoreST, ColonnaDiagnosi(*q, "TipoCollettore")))},
                             {"etaCollettore", ColonnaDiagnosi(*q, "eta0")},
                             {"a1Collettore", ColonnaDiagnosi(*q, "a1")},
                             {"a2Collettore", ColonnaDiagnosi(*q, "a2")},
                             {"InclinazioneCollettore", ColonnaDiagnosi(*q, "solInclinazione")},
                             {"OrientamentoCollettore", ColonnaDiagnosi(*q, "solOrientamento")},
                             {"SuperficeCollettore", ColonnaDiagnosi(*q, "AreaCaptante")}});
        else
            RigaDiagnosi(b, {{"ID", Variant(ID)},
                             {"InclinazioneFV", ColonnaDiagnosi(*q, "solInclinazione")},
                             {"OrientamentoFV", ColonnaDiagnosi(*q, "solOrientamento")},
                             {"SuperficeFV", ColonnaDiagnosi(*q, "AreaCaptante")},
                             {"PotenzaFV", ColonnaDiagnosi(*q, "Potenza")}});
    }
    b.First();
}

} // namespace kelvo::audit
