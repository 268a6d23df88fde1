// The certificate's edit buffer, its rules while editing and its checks.
#include "certificates/nazionale/AttestatoPrestazioneEnergetica2015.h"
#include "certificates/SoggettiEsportati.h"

#include "certificates/CertificatesLocali.h"
#include "certificates/SelezioneScenario.h"
#include "certificates/nazionale/EsportazioneXMLCompleto.h"
#include "document/dmDocument.h"
#include "engine/core/MathUtils.h"
#include "engine/core/Utils.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/plants/PompaDiCalore.h"
#include "framework/dmArchiveBase.h"
#include "framework/dmArchiveSoggetti.h"
#include "framework/dmDocsManager.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kelvo::certificates {

namespace {

// Insert and set-key states count as editing too, so Modified reports them and ToEdit leaves them
// alone.
bool InEdit(const db::TDataSet &d)
{
    return d.State() == db::dsEdit || d.State() == db::dsInsert || d.State() == db::dsSetKey;
}

// Calls Edit only from a non-editing state, so setters can call it one after another without
// disturbing values already in the buffer.
void ToEdit(db::TDataSet &d)
{
    if (!InEdit(d)) d.Edit();
}

// Accepts one optional sign followed by ASCII digits only: "3", "-1" and "+2" pass, while "", "-",
// "1.5" and "3 " do not. Blanks are not skipped, so the caller trims first. There is no range
// check, so a very long run of digits passes as well.
bool IsInteger(const std::string &s)
{
    if (s.empty()) return false;
    size_t i = s[0] == '-' || s[0] == '+' ? 1 : 0;
    // A lone sign has no digits; without this test the loop below would not run and "-" would
    // count as a number.
    if (i == s.size()) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

} // namespace

// Takes its own clones of the two datasets and narrows the certificate clone to the record
// selected in the document. Edits stay in the clones until SaveData posts them and resyncs the
// document's datasets. Throws EWarning when no certificate is selected, so a constructed object
// has a certificate ID.
TAttestatoPrestazioneEnergetica2015::TAttestatoPrestazioneEnergetica2015(document::TDocument &Document, int Mode)
    : FDocument(Document), FMode(Mode)
{
    if (!Document.Certificazioni.Active() || Document.Certificazioni.IsEmpty())
        throw EWarning("Nessuna certificazione selezionata");
    FCertificationID = Document.Certificazioni.FieldByName("ID").AsInteger();
    db::CloneDataSet(DatiGenerali, Document.DatiGenerali, db::ltUnspecified);
    db::CloneDataSet(Certificazioni, Document.Certificazioni, db::ltUnspecified);
    // The rest of the class reads fields of the current record without searching for it, so the
    // filter has to leave just this certificate and First has to land on it.
    Certificazioni.SetFilter("ID = " + std::to_string(FCertificationID));
    Certificazioni.SetFiltered(true);
    Certificazioni.First();
    // The allowed reasons are computed once from the kind of works in the clone; LoadData later
    // compares the stored reason with this list.
    FMotivazioni = MotivazioniAmmesse(DatiGenerali.FieldByName("TipoIntervento").Value());
    // Comes last because it needs FCertificationID for its queries and the DatiGenerali clone for
    // the CAD flag.
    ApriImpianti();
}

TAttestatoPrestazioneEnergetica2015::~TAttestatoPrestazioneEnergetica2015() = default;

// Returns null rather than creating an engine, so callers can tell that no calculation exists.
// LoadData, which only needs a rule from the engine, asks the document for a new one instead.
engine::IUNIEnginePtr TAttestatoPrestazioneEnergetica2015::Engine() const
{
    return FDocument.HasEngine() ? FDocument.GetEngine() : nullptr;
}

// Looks the certificate up by ID at each call instead of keeping a pointer, so a recalculated or
// dropped engine is noticed. Callers must test the result for null.
engine::IUNICertificazionePtr TAttestatoPrestazioneEnergetica2015::CertificazioneMotore() const
{
    const engine::IUNIEnginePtr e = Engine();
    return e ? e->GetCertificazioni()->FindByID(FCertificationID) : nullptr;
}

// Engine() can be dereferenced without a test here: a non-null certificate can only have come from
// an existing engine.
engine::IUNIClassificazioniPtr TAttestatoPrestazioneEnergetica2015::ScalaClassi() const
{
    const engine::IUNICertificazionePtr c = CertificazioneMotore();
    return c ? Engine()->GetClassificazione(c, 0) : nullptr;
}

bool TAttestatoPrestazioneEnergetica2015::IsVeneto() const { return FDocument.IsMetodoVeneto(); }
bool TAttestatoPrestazioneEnergetica2015::IsPiemonte() const { return FDocument.IsMetodoPiemonte(); }

// Needs both the national method and region "18". The comparison is on trimmed text, so " 18"
// matches but "018" does not, and a null region gives false.
bool TAttestatoPrestazioneEnergetica2015::IsRegion18Schema() const
{
    const Variant r = DatiGenerali.FieldByName("Regione").Value();
    return FDocument.IsMetodoNazionale() && !r.IsNullOrEmpty() && Trimmed(r.AsString()) == "18";
}

// Defined by exclusion: whatever is neither the region 18 schema nor Veneto counts as standard,
// and that includes Piemonte.
bool TAttestatoPrestazioneEnergetica2015::IsStandardSchema() const { return !IsRegion18Schema() && !IsVeneto(); }

bool TAttestatoPrestazioneEnergetica2015::CanExportStandardXML() const { return !IsPiemonte(); }

// Since the standard file is refused only for Piemonte, this is true just when IsPiemonte holds
// and neither the Veneto method nor the region 18 schema does.
bool TAttestatoPrestazioneEnergetica2015::CanExportCompleteXML() const
{
    return IsStandardSchema() && !CanExportStandardXML();
}

std::string TAttestatoPrestazioneEnergetica2015::GetXMLNamespace() const
{
    return IsPiemonte() ? "http://www.csi.it/sicee/siceeweb/xml/xmlapecompleto2015/data" : std::string();
}

// Returns a subquery to be placed inside IN (...). It carries one ? for the certificate ID, so a
// statement must supply that ID once for each time it embeds the text; the electric generators'
// query embeds it twice and passes two.
std::string TAttestatoPrestazioneEnergetica2015::ZoneCertificateSQL() const
{
    // The zones whose parent is a unit of the certificate.
    return "SELECT Tree.ID FROM Tree INNER JOIN Certificazioni_Subalterni "
           "ON Tree.ParentID + 0 = Certificazioni_Subalterni.SubalternoID + 0 "
           "WHERE Certificazioni_Subalterni.CertificazioneID = ? AND Tree.ID IN (SELECT ID FROM [Zone])";
}

// The order of the tests matters: types 4 and 7 are answered before the fuel is looked at, so a
// type 4 generator with fuel 0 gives "Teleriscaldamento", not electricity. Fuel 0 also covers a
// null or absent column, because ApriImpianti reads both as 0.
std::string TAttestatoPrestazioneEnergetica2015::VettoreUtilizzato(const TGeneratoreCertificato &G) const
{
    if (G.Tipologia == 4) return "Teleriscaldamento";
    if (G.Tipologia == 7) return "Solare termico";
    if (G.Combustibile == 0) return "Energia elettrica";
    return Text(db::LookupValue(FDocument.Connection, "SELECT Nome FROM Combustibili WHERE ID = ?", G.Combustibile));
}

// Type 7 has no power to show and gives null, type 2 takes its power from the engine, and other
// types return the stored value unchanged, null included.
Variant TAttestatoPrestazioneEnergetica2015::PotenzaNominale(const TGeneratoreCertificato &G) const
{
    if (G.Tipologia == 7) return Variant::Null();
    if (G.Tipologia != 2) return G.Potenza;
    // A heat pump's power is the calculation's: nothing until it has run.
    const auto pdc = std::dynamic_pointer_cast<engine::IUNIPompaDiCalore>(FindGenerator(G.ID));
    // The cast yields null both when no generator is found and when the one found is not a heat
    // pump, so one test covers the two cases.
    if (!pdc) return Variant::Null();
    // Heating or hot water is enough to choose the first figure; a machine that also cools still
    // shows it. Only one with neither service falls back to GetPnc.
    const bool caldo = (pdc->GetServizi().Contains(engine::TUNIServizio::ueServizioRiscaldamento) ||
                        pdc->GetServizi().Contains(engine::TUNIServizio::ueServizioAcquaCalda));
    return Variant(caldo ? engine::PotenzaNominalePompaDiCalore(pdc) : pdc->GetPnc());
}

// Fills the lists and totals that the page and the checks work from, reading the project's tables
// directly. The lists are cleared first, so running it again rebuilds them instead of appending.
// It writes nothing to the database.
void TAttestatoPrestazioneEnergetica2015::ApriImpianti()
{
    db::TADOConnection &c = FDocument.Connection;
    const Variant id(FCertificationID);
    // Both counts are kept because LoadData passes them to OggettoProposto, which proposes the
    // certificate's subject from them.
    UnitaCertificate =
        db::LookupValue(c, "SELECT Count(*) FROM Certificazioni_Subalterni WHERE CertificazioneID = ?", id).AsInteger();
    // The document's units are its tree nodes of that kind.
    UnitaDocumento = db::LookupValue(c, "SELECT Count(*) FROM Tree WHERE Tipo = 124").AsInteger();

    // The services of each plant: the union of its links to the certified zones.
    GeneratoriTermici.clear();
    // Reset with the list: it turns true again only if a generator kept below comes from a table
    // that has the VeNetTipo column.
    ColonnaTipoVeneto = false;
    auto links = db::NewSQLQuery(c,
                                 "SELECT Zone_Centrali.IDCentrale, Zone_Centrali.Servizi, Tree.Posizione "
                                 "FROM Zone_Centrali INNER JOIN Tree ON Zone_Centrali.IDCentrale = Tree.ID "
                                 "WHERE Zone_Centrali.IDZona IN (" + ZoneCertificateSQL() + ") "
                                 "ORDER BY Tree.Posizione, Zone_Centrali.IDCentrale",
                                 id);
    links->Open();
    // A vector searched linearly, not a map, so the plants stay in the tree order the query gives;
    // a map keyed by ID would reorder the generators on the page.
    std::vector<std::pair<int, int>> centrali;  // plant, services union
    for (links->First(); !links->Eof(); links->Next()) {
        const int centrale = links->FieldByName("IDCentrale").AsInteger();
        // Only the three lowest bits are kept, so a stored 9 becomes 1. A plant linked to one zone
        // with 1 and to another with 2 ends with the union 3.
        const int servizi = links->FieldByName("Servizi").AsInteger() & 7;
        auto it = std::find_if(centrali.begin(), centrali.end(), [&](const auto &p) { return p.first == centrale; });
        if (it == centrali.end()) centrali.push_back({centrale, servizi});
        else it->second |= servizi;
    }
    for (const auto &[centrale, servizi] : centrali) {
        auto g = db::NewSQLQuery(c,
                                 "SELECT GeneratoriTermici.*, Tree.Nome AS NomeTree FROM GeneratoriTermici "
                                 "INNER JOIN Tree ON GeneratoriTermici.ID = Tree.ID WHERE Tree.ParentID = ? "
                                 "ORDER BY Tree.Posizione",
                                 Variant(centrale));
        g->Open();
        for (g->First(); !g->Eof(); g->Next()) {
            TGeneratoreCertificato r;
            // An absent column and a null value both read as 0, so a project whose table lacks one
            // of these columns still loads.
            auto intero = [&](const char *n) {
                const db::TField *f = g->FindField(n);
                return f && !f->IsNull() ? f->Value().AsInteger() : 0;
            };
            r.ID = intero("ID");
            r.Nome = Text(g->FieldByName("NomeTree").Value());
            r.Tipologia = intero("Tipologia");
            r.TipoSistema = intero("TipoSistema");
            // A generator gets the services its plant gives the certified zones and that it can
            // itself provide. With a plant union of 3, TipoSistema 2 leaves 2, while TipoSistema 4
            // leaves 0.
            r.Servizi = servizi & r.TipoSistema;
            // A generator with no service in common is left out altogether, so CheckData never
            // asks for its installation year.
            if (!r.Servizi) continue;
            r.Combustibile = intero("Combustibile");
            r.TipoCombustione = intero("TipoCombustione");
            r.pdcTipoMacchina = intero("pdcTipoMacchina");
            r.TipoPompa = intero("TipoPompa");
            // Kept as a Variant, unlike the integers above: CheckData must tell a missing year
            // from a number, and a null read as 0 would hide it.
            r.AnnoInstallazione = g->FieldByName("AnnoInstallazione").Value();
            r.CodiceCatasto = Text(g->FieldByName("CodiceCatasto").Value());
            // The column is looked for first because FindField returns null where the table lacks
            // it.
            if (const db::TField *f = g->FindField("VeNetTipo")) {
                r.VeNetTipo = Text(f->Value());
                ColonnaTipoVeneto = true;
            }
            r.Potenza = g->FieldByName("Potenza").Value();
            GeneratoriTermici.push_back(r);
        }
    }

    // Electric generators of the plants the certified zones or their thermal plants name.
    FElettrici.clear();
    // The parent plants are chosen with IN, not with a join, so a plant named both by a zone and
    // by a thermal plant still lists each of its generators once.
    auto el = db::NewSQLQuery(
        c,
        "SELECT GeneratoriElettrici.*, Tree.Nome AS NomeGeneratore "
        "FROM GeneratoriElettrici INNER JOIN Tree ON GeneratoriElettrici.ID = Tree.ID "
        "WHERE Tree.ParentID IN (SELECT ID_FV FROM [Zone] WHERE ID IN (" + ZoneCertificateSQL() + ")) "
        "OR Tree.ParentID IN (SELECT CentraliTermiche.ID_FV FROM CentraliTermiche INNER JOIN Zone_Centrali "
        "ON CentraliTermiche.ID = Zone_Centrali.IDCentrale WHERE Zone_Centrali.IDZona IN (" + ZoneCertificateSQL() +
            ")) ORDER BY Tree.Posizione",
        Variant::Array({id, id}));
    el->Open();
    for (el->First(); !el->Eof(); el->Next()) {
        // Older documents keep no installation year for these generators.
        const db::TField *anno = el->FindField("AnnoInstallazione");
        // The same for each row, as it depends on the query's columns and not on the values.
        // SetAnnoElettrico and CheckData rely on it to tell a missing column from an empty year.
        // With no rows it is not set, but the loops that go with it then have nothing to visit.
        FAnnoElettrici = anno != nullptr;
        FElettrici.push_back({el->FieldByName("ID").AsInteger(), anno ? anno->Value() : Variant::Null(),
                              el->FieldByName("Potenza").Value().AsFloat(),
                              Text(el->FieldByName("NomeGeneratore").Value())});
    }

    // Air-handling units of heating plants serving mechanically ventilated certified zones.
    FVentilazione.clear();
    // DISTINCT is needed because the joins give one row for each zone served: a plant ventilating
    // three certified zones would otherwise appear three times. The Mod 2 tests keep rows whose
    // lowest service bit is set, both on the link and on the plant.
    auto v = db::NewSQLQuery(c,
                             "SELECT DISTINCT CentraliTermiche.* FROM (CentraliTermiche INNER JOIN Zone_Centrali "
                             "ON CentraliTermiche.ID = Zone_Centrali.IDCentrale) INNER JOIN [Zone] "
                             "ON Zone_Centrali.IDZona = [Zone].ID WHERE CentraliTermiche.UTAPresente <> 0 "
                             "AND (Zone_Centrali.Servizi Mod 2) = 1 AND (CentraliTermiche.TipoSistema Mod 2) = 1 "
                             "AND [Zone].TipoVentilazione <> 0 AND [Zone].ID IN (" + ZoneCertificateSQL() + ")",
                             id);
    v->Open();
    for (v->First(); !v->Eof(); v->Next()) {
        // Absent and null columns become 0.0, so the sum and the comparison below always work on a
        // number.
        auto num = [&](const char *n) {
            const db::TField *f = v->FindField(n);
            return f && !f->IsNull() ? f->Value().AsFloat() : 0.0;
        };
        const db::TField *anno = v->FindField("AnnoInstallazioneVentilazione");
        FAnnoVentilazione = anno != nullptr;
        // The two fan absorptions are summed and divided by 1000, so 300 and 450 are stored as
        // 0.75. The year stays null when the column is missing or empty, which is what CheckData
        // looks for.
        FVentilazione.push_back({v->FieldByName("ID").AsInteger(), anno ? anno->Value() : Variant::Null(),
                                 num("BatteriaRisc") != 0, num("EfficienzaNomRecuperatore"),
                                 (num("AssorbimentoEleRipresa") + num("AssorbimentoEleMandata")) / 1000,
                                 Text(db::LookupValue(c, "SELECT Nome FROM Tree WHERE ID = ?",
                                                      v->FieldByName("ID").Value()))});
    }

    // Window areas of the rooms of the certified zones.
    if (!DatiGenerali.FieldByName("CAD").AsBoolean() || FDocument.HasEngine()) {
        // The join gives a row for each use of a window in a room's structure, so a window type
        // placed four times adds its areas four times. Two columns are selected, hence an array;
        // each sum is tested on its own, since a sum over no rows is null, and becomes 0. A CAD
        // project without an engine skips this and leaves both areas as they were.
        const Variant aree = db::LookupValue(
            c,
            "SELECT Sum(Finestre.Af), Sum(Finestre.Ag) FROM Finestre INNER JOIN Stanze_Strutture_Serramenti "
            "ON Finestre.ID = Stanze_Strutture_Serramenti.StructID WHERE Stanze_Strutture_Serramenti.ParentID IN "
            "(SELECT Stanze_Strutture.ID FROM Stanze_Strutture WHERE Stanze_Strutture.ParentID IN "
            "(SELECT Stanze.ID FROM Stanze WHERE Stanze.ParentID IN (" + ZoneCertificateSQL() + ")))",
            id);
        SupTelaio = aree.IsArray() && !aree[0].IsNullOrEmpty() ? Variant(aree[0].AsFloat()) : Variant(0.0);
        SupVetro = aree.IsArray() && !aree[1].IsNullOrEmpty() ? Variant(aree[1].AsFloat()) : Variant(0.0);
    }

    // Lighting power of the rooms of the certified zones, kW.
    const Variant pill = db::LookupValue(
        c, "SELECT Sum(Pill) FROM Stanze INNER JOIN Tree ON Stanze.ID = Tree.ID WHERE Tree.ParentID IN (" +
               ZoneCertificateSQL() + ")",
        id);
    // No data stays null and is not turned into 0, so the two remain distinguishable; LoadData
    // treats null as no power. A sum of 1500 becomes 1.5.
    PotenzaIlluminazione = pill.IsNullOrEmpty() ? Variant::Null() : Variant(pill.AsFloat() / 1000);
}

// The common entry for changes to the certificate: it opens the buffer and drops the cached
// FStandardXML, which would otherwise still describe the old data.
void TAttestatoPrestazioneEnergetica2015::EditCertificazioni()
{
    // While LoadData is filling the object, calls that arrive here are not the user's changes;
    // without this return, merely opening a certificate could mark it as modified.
    if (FLoading) return;
    ToEdit(Certificazioni);
    FStandardXML.reset();
}

// The recommendations live in a structure outside the dataset, so the dataset's state alone cannot
// show that they changed. The flag records it, even when EditCertificazioni returns early during
// loading.
void TAttestatoPrestazioneEnergetica2015::RaccomandazioniModificate()
{
    FRaccModificate = true;
    EditCertificazioni();
}

// True if either clone is being edited or the recommendations were touched. SaveData does nothing
// when this is false, so a change that sets none of the three would not be saved.
bool TAttestatoPrestazioneEnergetica2015::Modified() const
{
    return InEdit(Certificazioni) || InEdit(DatiGenerali) || FRaccModificate;
}

std::string TAttestatoPrestazioneEnergetica2015::CaratteristicheCostruttiveStampate() const
{
    return DescrizioneCaratteristicheCostruttive(Certificazioni.FieldByName("ERCaratteristicheCostruttive").Value());
}

// Reads the stored recommendations, decides whether lighting is shown, then puts proposals in the
// buffers for whatever is absent or not allowed. Because of the proposals, Modified can be true
// right after loading, before the user has typed anything.
void TAttestatoPrestazioneEnergetica2015::LoadData()
{
    FLoading = true;
    try {
        Raccomandazioni = LoadRaccomandazioniXML(Text(Certificazioni.FieldByName("Interventi").Value()));
    } catch (const EXMLError &) {
        // An unreadable memo gives empty rows; the text stays until the user saves.
        Raccomandazioni = TRaccomandazioni();
    }

    // Lighting appears when a certified zone's category asks for it and there is power.
    IlluminazioneVisibile = false;
    // Works without a calculation: a new engine is enough, because it is only asked whether a
    // category requires lighting.
    if (const engine::IUNIEnginePtr e = FDocument.HasEngine() ? FDocument.GetEngine() : FDocument.NewEngine()) {
        auto q = db::NewSQLQuery(FDocument.Connection,
                                 "SELECT DISTINCT Classificazione FROM [Zone] WHERE ID IN (" + ZoneCertificateSQL() + ")",
                                 Variant(FCertificationID));
        q->Open();
        for (q->First(); !q->Eof(); q->Next()) {
            const int k = q->FieldByName("Classificazione").AsInteger();
            // Keeps values outside 0 to 14 from being cast to the enumeration and handed to the
            // engine.
            if (k < 0 || k > 14) continue;
            if (e->IsIlluminazioneRichiesta(engine::TUNIClasse(k))) {
                // The power is the total of the certified zones, so once one category requires
                // lighting the answer is settled and further categories cannot change it. The
                // small threshold treats a rounding residue as no power.
                IlluminazioneVisibile =
                    (PotenzaIlluminazione.IsNullOrEmpty() ? 0.0 : PotenzaIlluminazione.AsFloat()) > 1e-8;
                break;
            }
        }
    }
    // Must be cleared before the proposals below: EditCertificazioni ignores calls while it is
    // set, so the replaced reason would leave the certificate out of edit and the cached file in
    // place.
    FLoading = false;

    // A reason the kind of works does not allow is replaced in the buffer
    // only: the user confirms it with the rest of the data.
    if (!FMotivazioni.empty()) {
        // Codes are compared, not the stored values, and the first allowed reason is the
        // replacement. An empty list means there is nothing to compare with, and the stored reason
        // is kept.
        const int codice = CodiceMotivazione(DatiGenerali.FieldByName("APERichiesta").Value());
        const bool ok = std::any_of(FMotivazioni.begin(), FMotivazioni.end(),
                                    [&](const TMotivazioneRichiesta &m) { return m.Codice == codice; });
        if (!ok) {
            ToEdit(DatiGenerali);
            DatiGenerali.FieldByName("APERichiesta").SetValue(FMotivazioni.front().ID);
            EditCertificazioni();
        }
    }
    ProponiCoordinateSito();
    // Runs even when the stored subject is good; ApplyOggettoAttestato then finds nothing to
    // change and leaves the buffer closed.
    FOggetto = OggettoProposto(Certificazioni.FieldByName("APEOggetto").Value(), UnitaCertificate, UnitaDocumento);
    ApplyOggettoAttestato(FOggetto);
}

// Copies both coordinates or neither. A zero counts as missing, and one coordinate already present
// on the certificate is enough to stop the proposal, so a position entered by hand is never half
// replaced.
void TAttestatoPrestazioneEnergetica2015::ProponiCoordinateSito()
{
    // A certificate without its own position starts from the site's (decimal
    // degrees of the general data), to the edits' five decimals; like the
    // other proposals it waits in the buffer for the user to confirm.
    const auto vuota = [](const Variant &v) { return v.IsNullOrEmpty() || v.AsFloat() == 0; };
    const db::TField *lat = DatiGenerali.FindField("Latitudine");
    const db::TField *lon = DatiGenerali.FindField("Longitudine");
    if (!lat || !lon || vuota(lat->Value()) || vuota(lon->Value())) return;
    if (!vuota(Certificazioni.FieldByName("CoordinateGISY").Value()) ||
        !vuota(Certificazioni.FieldByName("CoordinateGISX").Value()))
        return;
    // Opens the buffer only after the tests above, so a certificate that has its position is not
    // marked as modified.
    ToEdit(Certificazioni);
    FStandardXML.reset();
    // Latitude goes to the Y field and longitude to the X field. 45.123456 is stored as 45.12346.
    Certificazioni.FieldByName("CoordinateGISY").SetValue(engine::RoundToDecimals(5, lat->Value().AsFloat()));
    Certificazioni.FieldByName("CoordinateGISX").SetValue(engine::RoundToDecimals(5, lon->Value().AsFloat()));
}

// Writes the subject only when it differs from the buffer, and returns whether it wrote. Subject 0
// also requires a count of one unit: a stored 0 with 3 units is rewritten and gives true, while a
// stored 2 with subject 2 gives false whatever the count.
bool TAttestatoPrestazioneEnergetica2015::ApplyOggettoAttestato(int Oggetto)
{
    FOggetto = Oggetto;
    const Variant stored = Certificazioni.FieldByName("APEOggetto").Value();
    const Variant numero = Certificazioni.FieldByName("NumeroAppartamenti").Value();
    const bool same = !stored.IsNullOrEmpty() && stored.AsInteger() == Oggetto &&
                      (Oggetto != 0 || (!numero.IsNullOrEmpty() && numero.AsInteger() == 1));
    // Returning before ToEdit lets a consistent certificate load without becoming modified.
    if (same) return false;
    ToEdit(Certificazioni);
    FStandardXML.reset();
    Certificazioni.FieldByName("APEOggetto").SetValue(Oggetto);
    if (Oggetto == 0) Certificazioni.FieldByName("NumeroAppartamenti").SetValue(1);
    return true;
}

// The expiry is derived again at each change of the issue date, so the two cannot drift apart. An
// empty date is stored as null.
void TAttestatoPrestazioneEnergetica2015::SetDataRilascio(const Variant &Data)
{
    EditCertificazioni();
    // Not redundant: EditCertificazioni returns at once during loading, and SetValue below still
    // needs the dataset in edit.
    ToEdit(Certificazioni);
    Certificazioni.FieldByName("DataRilascio").SetValue(Data.IsNullOrEmpty() ? Variant::Null() : Data);
    Certificazioni.FieldByName("DataScadenza").SetValue(DataScadenzaAttestato(Data));
}

void TAttestatoPrestazioneEnergetica2015::SetDataSopralluogo(const Variant &Data)
{
    EditCertificazioni();
    ToEdit(Certificazioni);
    Certificazioni.FieldByName("DataSopralluogo").SetValue(Data.IsNullOrEmpty() ? Variant::Null() : Data);
    // The expiry is computed from the issue date in the buffer, not from the inspection date just
    // set.
    Certificazioni.FieldByName("DataScadenza").SetValue(
        DataScadenzaAttestato(Certificazioni.FieldByName("DataRilascio").Value()));
}

void TAttestatoPrestazioneEnergetica2015::CaricaFoto(const QImage &Immagine)
{
    // The picture is prepared before the buffer is opened, so if that throws the certificate is
    // neither put in edit nor marked as changed.
    const Bytes foto = PreparaFotoEdificio(Immagine);
    EditCertificazioni();
    ToEdit(Certificazioni);
    Certificazioni.FieldByName("Foto").SetValue(Variant(foto));
}

// Posts the clones first, then resyncs the document's own datasets so they show the posted rows,
// and finally marks the project as modified. Does nothing if there are no changes.
void TAttestatoPrestazioneEnergetica2015::SaveData()
{
    if (!Modified()) return;
    if (InEdit(DatiGenerali)) DatiGenerali.Post();
    // The certificate may not be in edit when only the general data changed; it must be, because
    // the recommendations are written into it next.
    ToEdit(Certificazioni);
    // The recommendations become text only here. Until this line the Interventi field still holds
    // what was last stored, which is what lets CancelEdits restore them.
    Certificazioni.FieldByName("Interventi").SetValue(SaveRaccomandazioniXML(Raccomandazioni));
    Certificazioni.Post();
    FRaccModificate = false;
    FDocument.DatiGenerali.Resync();
    FDocument.Certificazioni.Resync();
    FDocument.Connection.SetModified(true);
    FStandardXML.reset();
}

// Copies the archive's subject over the certifier's columns in the edit buffer. A field the
// archive lacks writes null, so nothing of the previous certifier remains mixed with the new one;
// a column this project lacks is skipped.
void TAttestatoPrestazioneEnergetica2015::ImportSubjectFromArchive(const db::TDataSet &Soggetto)
{
    const auto value = [&](const char *n) {
        const db::TField *f = Soggetto.FindField(n);
        return f ? f->Value() : Variant::Null();
    };
    ToEdit(DatiGenerali);
    for (const auto &[colonna, campo] : kCampiCertificatore)
        if (DatiGenerali.FindField(colonna)) DatiGenerali.FieldByName(colonna).SetValue(value(campo));
    // The changed columns belong to the general data, but the certificate is put in edit too,
    // which also drops the cached file that names the certifier.
    EditCertificazioni();
}

// Appends the certifier to the archive of subjects from the buffer, so edits not yet saved are
// exported too. Returns what AccodaSoggettoEsportato returns.
std::string TAttestatoPrestazioneEnergetica2015::EsportaCertificatore(framework::TArchiveSoggetti &Archivio)
{
    // Columns a project of an older generation may lack read as empty.
    const auto gen = [&](const char *n) {
        const db::TField *f = DatiGenerali.FindField(n);
        return f ? f->Value() : Variant::Null();
    };
    const std::string cognome = Text(gen("CognomeSoggettoCertificatore")), nome = Text(gen("NomeSoggettoCertificatore"));
    // Trimming the joined text lets a surname or a name alone make a usable entry without a stray
    // blank; only when both are blank is the export refused.
    const std::string nominativo = Trimmed(cognome + " " + nome);
    if (nominativo.empty())
        throw EWarning("Nominativo del soggetto non specificato.\rImpossibile effettuare l'esportazione.");
    // The function that fills the row captures local variables by reference, so it must run within
    // this call and must not be kept for later.
    return AccodaSoggettoEsportato(Archivio, nominativo, 255, [&](db::TQXTable &t, const std::string &) {
        const std::pair<const char *, Variant> campi[] = {
            {"RagioneSociale", nominativo},
            {"CognomeSoggetto", cognome},
            {"NomeSoggetto", nome},
            {"Indirizzo", gen("IndirizzoSoggettoCertificatore")},
            {"Telefono", gen("TelefonoSoggettoCertificatore")},
            {"Fax", gen("FaxSoggettoCertificatore")},
            {"Mail", gen("EmailSoggettoCertificatore")},
            {"Titolo", gen("TitoloSoggettoCertificatore")},
            {"Ordine/Iscrizione", gen("OrdineSoggettoCertificatore")},
            {"Civico", gen("CivicoSoggettoCertificatore")},
        };
        for (const auto &[campo, valore] : campi) t.FieldByName(campo).SetValue(valore);
    });
}

// Writes to the table at once instead of going through the edit buffer, so the year does not wait
// for SaveData and CancelEdits does not take it back. The list entry is updated as well, so
// CheckData sees the new year without reading the plants again.
void TAttestatoPrestazioneEnergetica2015::SetAnnoElettrico(int ID, const Variant &Anno)
{
    // Without the column the UPDATE would name a field that does not exist and fail.
    if (!FAnnoElettrici) return;
    for (TElettrico &e : FElettrici)
        if (e.ID == ID) {
            db::ExecSQLParams(FDocument.Connection, "UPDATE GeneratoriElettrici SET AnnoInstallazione = ? WHERE ID = ?",
                              Variant::Array({Anno, ID}));
            e.AnnoInstallazione = Anno;
            FStandardXML.reset();
        }
}

// Works as SetAnnoElettrico does, but the year belongs to the thermal plant's row: the ID is the
// plant's, not a generator's.
void TAttestatoPrestazioneEnergetica2015::SetAnnoVentilazione(int ID, const Variant &Anno)
{
    if (!FAnnoVentilazione) return;
    for (TVentilazione &v : FVentilazione)
        if (v.ID == ID) {
            db::ExecSQLParams(FDocument.Connection,
                              "UPDATE CentraliTermiche SET AnnoInstallazioneVentilazione = ? WHERE ID = ?",
                              Variant::Array({Anno, ID}));
            v.Anno = Anno;
            FStandardXML.reset();
        }
}

// Cancels both buffers before reading Interventi, so the recommendations are rebuilt from the
// stored text and not from a pending edit. Clearing the flag is needed too, or Modified would stay
// true.
void TAttestatoPrestazioneEnergetica2015::CancelEdits()
{
    if (InEdit(DatiGenerali)) DatiGenerali.Cancel();
    if (InEdit(Certificazioni)) Certificazioni.Cancel();
    FRaccModificate = false;
    FStandardXML.reset();
    Raccomandazioni = LoadRaccomandazioniXML(Text(Certificazioni.FieldByName("Interventi").Value()));
}

// CheckData compares these names literally with the two it knows. A name added here has no effect
// on the check until a matching condition is added there.
std::vector<std::string> TAttestatoPrestazioneEnergetica2015::GetThermalGeneratorRequiredFields() const
{
    if (IsVeneto()) return {"VeNetTipo", "AnnoInstallazione"};
    return {"AnnoInstallazione"};
}

std::vector<std::string> TAttestatoPrestazioneEnergetica2015::GetElectricGeneratorRequiredFields() const
{
    return {"AnnoInstallazione"};
}

std::string TAttestatoPrestazioneEnergetica2015::GetThermalGeneratorKey(const TGeneratoreCertificato &G) const
{
    return std::to_string(G.ID);
}

// Searches for the opposite: a building of the certificate's units lacking its Foglio or
// Particella. No such row means the data are complete, so a certificate without units also gives
// true. Null and '' are tested separately because in SQL a comparison with null is never true.
bool TAttestatoPrestazioneEnergetica2015::HasCadastralData()
{
    const Variant r = db::LookupValue(
        FDocument.Connection,
        "SELECT TOP 1 Edifici.ID FROM Edifici WHERE Edifici.ID IN (SELECT Tree.ParentID FROM Tree INNER JOIN "
        "Certificazioni_Subalterni ON Tree.ID = Certificazioni_Subalterni.SubalternoID WHERE "
        "Certificazioni_Subalterni.CertificazioneID = ?) AND (Edifici.Foglio IS NULL OR Edifici.Foglio = '' OR "
        "Edifici.Particella IS NULL OR Edifici.Particella = '')",
        Variant(FCertificationID));
    return r.IsNullOrEmpty();
}

// Appends one message for each thing missing and never clears the list, so the caller passes an
// empty one. It reads the buffers, so unsaved edits count. Extended adds what only the complete
// file needs: building type, construction features and storeys.
void TAttestatoPrestazioneEnergetica2015::CheckData(std::vector<std::string> &List, bool Extended)
{
    const auto cert = [&](const char *n) { return Certificazioni.FieldByName(n).Value(); };
    const auto gen = [&](const char *n) { return DatiGenerali.FieldByName(n).Value(); };
    // Zero counts as missing here, which suits dates and coordinates. Fields where 0 is a real
    // value must not use it; they are tested for null alone.
    const auto emptyNumber = [](const Variant &v) { return v.IsNullOrEmpty() || v.AsFloat() == 0; };
    const auto emptyText = [](const Variant &v) { return Trimmed(Text(v)).empty(); };
    if (emptyNumber(cert("DataRilascio"))) List.push_back("Data di rilascio dell'attestato");
    if (emptyNumber(cert("DataScadenza"))) List.push_back("Data di scadenza dell'attestato");
    if (emptyText(gen("Indirizzo"))) List.push_back("Indirizzo dell'edificio");
    if (!IsValidCAP(Text(gen("CAP")))) List.push_back("CAP dell'edificio");
    const std::string piano = Trimmed(Text(cert("Piano")));
    // An empty floor and a badly written one give different messages, and the numeric form is
    // asked only of a Piemonte APE; elsewhere text is accepted.
    if (piano.empty()) List.push_back("Piano delle unit\u00e0 immobiliari");
    else if (IsPiemonte() && IsAPE() && !IsInteger(piano)) List.push_back("Il piano deve essere un valore numerico");
    if (gen("AnnoCostruzione").IsNullOrEmpty()) List.push_back("Anno di costruzione");
    if (emptyNumber(cert("CoordinateGISY"))) List.push_back("Latitudine della localit\u00e0");
    if (emptyNumber(cert("CoordinateGISX"))) List.push_back("Longitudine della localit\u00e0");
    // The free text is required only when the chosen reason is the "other" one; with a listed
    // reason an empty text is correct.
    if (CodiceMotivazione(gen("APERichiesta")) == kCodiceMotivazioneAltro && emptyText(gen("APERichiestaAltro")))
        List.push_back("Motivazione rilascio attestato");
    if (cert("NumeroAppartamenti").IsNullOrEmpty() || cert("NumeroAppartamenti").AsInteger() == 0)
        List.push_back("Numero di unit\u00e0 immobiliari dell'edificio");
    if (!HasCadastralData()) List.push_back("Dati catastali");
    CheckDatiLocalita(List);
    if (IsAPE()) {
        // Distinguishes rows that are present but incomplete from no row at all, so the user knows
        // whether to finish one or to add one.
        const TVerificaRaccomandazioni v = CheckRaccomandazioni(Raccomandazioni, IncludeUncodedInterventions());
        if (!v.Valide) {
            List.push_back(v.AlmenoUna ? "Raccomandazioni (dati incompleti)"
                                       : "Raccomandazioni (almeno un intervento obbligatorio)");
            if (!v.PERValida)
                List.push_back("Raccomandazioni (prestazione energetica raggiungibile): " +
                               ColonneMancantiRiga(Raccomandazioni.PER));
        }
        // The classes of the recommended works can be compared only with calculated results, so
        // this is skipped until the certificate exists in the engine.
        if (const engine::IUNICertificazionePtr c = CertificazioneMotore())
            CheckClassiInterventi(Raccomandazioni, ScalaClassi(), Engine()->GetEPglnren(c),
                                  c->GetUnitaFabbisogno(), List);
    }
    const auto required = GetThermalGeneratorRequiredFields();
    bool termici = true;
    for (const TGeneratoreCertificato &g : GeneratoriTermici)
        for (const std::string &f : required)
            if ((f == "AnnoInstallazione" && g.AnnoInstallazione.IsNullOrEmpty()) || (f == "VeNetTipo" && g.VeNetTipo.empty()))
                termici = false;
    // One message covers all the generators, however many are incomplete. A certificate with no
    // thermal generators is not asked for anything.
    if (!GeneratoriTermici.empty() && !termici) List.push_back("Impianti per la produzione di energia termica");
    // A project without the year's column cannot be completed here: nothing is asked of it.
    if (FAnnoElettrici &&
        std::any_of(FElettrici.begin(), FElettrici.end(), [](const TElettrico &e) { return e.AnnoInstallazione.IsNullOrEmpty(); }))
        List.push_back("Impianti per la produzione di energia elettrica");
    if (FAnnoVentilazione &&
        std::any_of(FVentilazione.begin(), FVentilazione.end(), [](const TVentilazione &v) { return v.Anno.IsNullOrEmpty(); }))
        List.push_back("Impianti di ventilazione meccanica");
    // Asked only when LoadData found lighting relevant, so the check never requires data for a
    // section the user cannot see.
    if (IlluminazioneVisibile && (cert("TipologiaIll").IsNullOrEmpty() || cert("VeNetAnnoIlluminazione").IsNullOrEmpty()))
        List.push_back("Impianti di illuminazione");
    CheckSoggettoCertificatore(List);
    if (IsAPE()) {
        const bool sopralluogo = !cert("Sopralluogo").IsNullOrEmpty() && cert("Sopralluogo").AsBoolean();
        if (!sopralluogo) List.push_back("Sopralluogo non effettuato");
        else if (emptyNumber(cert("DataSopralluogo"))) List.push_back("Data del sopralluogo");
        if (Extended && Text(cert("ERTipologiaEdilizia")).empty()) List.push_back("Tipologia edilizia");
        if (Extended && Text(cert("ERCaratteristicheCostruttive")).empty()) List.push_back("Caratteristiche costruttive");
    }
    // The complete file counts the building's storeys: never a guess.
    if (Extended) {
        // PianiEdificio returns the message to show, or an empty text when the storeys are known;
        // the two counts are needed only for the call.
        int piani = 0, fuoriTerra = 0;
        if (const std::string manca = PianiEdificio(FDocument, FCertificationID, piani, fuoriTerra); !manca.empty())
            List.push_back(manca);
    }

    // What the calculation cannot give makes the certificate unusable: the
    // class needs the reference building, the quality index its limit, the
    // ratio S/V a volume.
    if (const engine::IUNICertificazionePtr c = CertificazioneMotore()) {
        // Engine() cannot be null here, since the certificate was found through it.
        const engine::IUNIEnginePtr e = Engine();
        const std::string classe = GetClasseEnergetica(e->GetClassificazione(c, 0), e->GetEPglnren(c));
        if (classe.empty()) List.push_back("Classe energetica (edificio di riferimento mancante)");
        // The engine's figures may be infinite or not a number when the calculation lacks
        // something; both would pass a plain comparison with zero, so finiteness is tested.
        if (!std::isfinite(e->GetEPHndRiferimentoAPE(c)) || !std::isfinite(c->GetYIE()))
            List.push_back("Prestazione energetica del fabbricato non calcolabile");
        // Written as a negated "greater than" so that a volume that is not a number is reported as
        // well; "less than or equal" would let it through.
        if (!(std::fabs(c->GetVolumeLordo()) > 1e-8)) List.push_back("Volume lordo riscaldato");
    }
}

void TAttestatoPrestazioneEnergetica2015::CheckDatiLocalita(std::vector<std::string> &List)
{
    // A column the project lacks reads as null and so is reported as missing, instead of raising
    // an error.
    const auto gen = [&](const char *n) {
        return DatiGenerali.FindField(n) ? DatiGenerali.FieldByName(n).Value() : Variant::Null();
    };
    const auto digits = [](const std::string &s, size_t n) {
        return s.size() == n && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // The municipality's codes as the national format writes them.
    if (!digits(Trimmed(Text(gen("CodiceISTAT"))), 6)) List.push_back("Codice ISTAT del comune (6 cifre)");
    // Only the length is checked, not the form, and the region 18 schema is not asked for this
    // code.
    if (!IsRegion18Schema() && Trimmed(Text(gen("CodiceCatastale"))).size() != 4)
        List.push_back("Codice catastale del comune (4 caratteri)");
    // The site data the calculation and the certificate read: none may stand
    // for a zero. A design temperature or an altitude of 0 are real values.
    const Variant regione = gen("Regione");
    // First condition: the region must start with a positive number. Text such as "abc" converts
    // to 0 and counts as unknown.
    bool regioneNota = !regione.IsNullOrEmpty() && std::atoi(Text(regione).c_str()) > 0;
    // Second condition, applied only when the archive can be reached: the region must have a name
    // there. Without an archive, the positive number is accepted as it is.
    if (regioneNota)
        if (auto *m = dynamic_cast<framework::TDocsManager *>(FDocument.Owner()))
            if (framework::TArchiveBase *a = m->GetArchiveData())
                regioneNota = !Trimmed(Text(db::LookupValue(a->Connection, "SELECT Nome FROM Regioni WHERE ID = ?",
                                                            Variant(std::atoi(Text(regione).c_str())))))
                                   .empty();
    if (!regioneNota) List.push_back("Regione della localit\u00e0");
    if (Trimmed(Text(gen("Zona"))).empty()) List.push_back("Zona climatica");
    // Here zero is not acceptable, unlike altitude and design temperature below, which are missing
    // only when null.
    if (gen("GradiGiorno").IsNullOrEmpty() || !(gen("GradiGiorno").AsFloat() > 0)) List.push_back("Gradi giorno");
    if (gen("Altitudine").IsNullOrEmpty()) List.push_back("Altitudine della localit\u00e0");
    if (gen("TempEsterna").IsNullOrEmpty()) List.push_back("Temperatura esterna di progetto");
    // The null test comes first, so an empty zone is never converted to a number; the accepted
    // range is 1 to 4.
    if (gen("ZonaVento").IsNullOrEmpty() || gen("ZonaVento").AsInteger() < 1 || gen("ZonaVento").AsInteger() > 4)
        List.push_back("Zona di vento");
}

// Contact details and title are asked in both cases; type, register entry and declaration of
// independence only for an APE. The prefix of the messages changes with the same condition.
void TAttestatoPrestazioneEnergetica2015::CheckSoggettoCertificatore(std::vector<std::string> &List)
{
    const auto gen = [&](const char *n) {
        return DatiGenerali.FindField(n) ? Trimmed(Text(DatiGenerali.FieldByName(n).Value())) : std::string();
    };
    // The certificate is signed by its certifier: the page and the national
    // file print who it is, how to reach them and on what title.
    const std::string chi = IsAPE() ? "Soggetto certificatore: " : "Soggetto compilatore: ";
    if (gen("NomeSoggettoCertificatore").empty()) List.push_back(chi + "nome");
    if (gen("CognomeSoggettoCertificatore").empty()) List.push_back(chi + "cognome");
    if (gen("IndirizzoSoggettoCertificatore").empty()) List.push_back(chi + "indirizzo");
    // One of the two contacts is enough; the message appears only when both are empty.
    if (gen("TelefonoSoggettoCertificatore").empty() && gen("EmailSoggettoCertificatore").empty())
        List.push_back(chi + "telefono o e-mail");
    if (gen("TitoloSoggettoCertificatore").empty()) List.push_back(chi + "titolo");
    if (!IsAPE()) return;
    const std::string tipo = gen("TipoSoggettoCertificatore");
    // An empty type becomes 0, which is not among the accepted values 1, 2 and 4, so a missing
    // type and an unknown one give the same message.
    const int t = tipo.empty() ? 0 : std::atoi(tipo.c_str());
    if (t != 1 && t != 2 && t != 4) List.push_back(chi + "tipo");
    // A qualified technician is entered in a professional register.
    if (t == 2 && gen("OrdineSoggettoCertificatore").empty()) List.push_back(chi + "ordine/iscrizione");
    // Only the absence of an answer is reported; whatever value is stored counts as one.
    if (Certificazioni.FieldByName("APEDichiarazioneIndipendenza").Value().IsNullOrEmpty())
        List.push_back(chi + "dichiarazione di indipendenza");
}

// Runs the checks and adds the missing calculation as a last entry. CanContinue is only ever set
// to false here, never to true, so the caller must initialise it; other missing data leave it
// alone.
std::vector<std::string> TAttestatoPrestazioneEnergetica2015::MissingData(bool Extended, bool &CanContinue)
{
    std::vector<std::string> list;
    CheckData(list, Extended);
    if (!FDocument.HasEngine() || !CertificazioneMotore()) {
        list.push_back(kCalcoloNonEffettuato);
        CanContinue = false;
    }
    return list;
}

// An empty list gives an empty text, which callers can read as nothing to report. Otherwise a
// heading and a blank line come first, then each entry on its own line, with \r as the separator
// and one after the last entry too.
std::string TAttestatoPrestazioneEnergetica2015::MissingDataMessage(const std::vector<std::string> &List)
{
    if (List.empty()) return {};
    std::string m = "Alcuni dati sono mancanti o incompleti:\r\r";
    for (const std::string &s : List) m += s + "\r";
    return m;
}

} // namespace kelvo::certificates
