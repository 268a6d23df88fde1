/*
 * Holds the state behind an energy certificate dialog: it loads one certification with its general
 * data, owners, cadastral rows and recommended measures, takes edits, and writes them back on
 * request. Construction clones the document's datasets and, where results exist, derives the
 * energy indices from them. Execute then runs LoadData, the modal callback and a closing step that
 * cancels what was not posted. Edits go to the cloned datasets, to in-memory row lists or to
 * flags; Modified looks at these together and SaveData flushes them in a fixed order. While the
 * document has an engine it runs in certification mode, which the closing step or the destructor
 * switches off.
 */
#include "AttestatoPrestazionePre2015.h"
#include "certificates/SoggettiEsportati.h"

#include "certificates/nazionale/AttestatoPrestazioneEnergetica2015.h"
#include "certificates/CertificatesLocali.h"
#include "document/dmDocument.h"
#include "engine/envelope/KelvoEngine.h"
#include "engine/envelope/ZoneTermiche.h"
#include "engine/plants/GeneratoriInterfacce.h"
#include "framework/KelvoUtils.h"
#include "framework/dmArchiveSoggetti.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"
#include "reports/APEUtils.h"
#include "scenarios/ScenariNodi.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <sstream>

namespace kelvo::certificates {

namespace {

constexpr const char *kCalcoloMancantePre2015 = "Calcolo non ancora effettuato";

// The text of a value cell as the grids show it: empty for Null.
bool CellaVuotaPre2015(const Variant &V) { return V.IsNullOrEmpty() || Trimmed(V.AsString()).empty(); }

// A null node, a missing child and an empty text give the same Null, so callers have a single case
// to test.
Variant TestoFiglioPre2015(const IXMLNodePtr &Node, const char *Name)
{
    const IXMLNodePtr c = Node ? Node->FindChild(Name) : nullptr;
    if (!c || c->GetText().empty()) return Variant::Null();
    return Variant(c->GetText());
}

Variant NumeroFiglioPre2015(const IXMLNodePtr &Node, const char *Name)
{
    const Variant t = TestoFiglioPre2015(Node, Name);
    if (t.IsNull()) return t;
    const std::string s = Trimmed(t.AsString());
    double x = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), x);
    // The whole text has to be a number, with a point as decimal separator whatever the locale.
    // "12.5" gives 12.5, while "12,5" stops at the comma, leaves r.ptr short of the end and gives
    // Null. A text of blanks is empty after trimming and fails in the same way.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return Variant::Null();
    return Variant(x);
}

// Writes a child for a filled value and none for an empty one. CaricaValoriPre2015 reads a missing
// child as Null, so an empty cell comes back empty rather than as 0.
void SalvaValoriPre2015(const IXMLNodePtr &E, const TRigaPre2015 &R)
{
    if (!CellaVuotaPre2015(R.Prestazione)) E->AddChild("Q")->SetAsFloat(R.Prestazione.AsFloat());
    if (!CellaVuotaPre2015(R.Classe)) E->AddChild("Classe")->SetAsString(Trimmed(R.Classe.AsString()));
    const Variant tr = TempoRitornoIntero(R.TempoRitorno);
    if (!tr.IsNullOrEmpty()) E->AddChild("TR")->SetAsInteger(tr.AsInteger());
}

// Counterpart of SalvaValoriPre2015: the child names "Q", "Classe" and "TR" must stay the same in
// both, or stored values are lost on the next load. The row's Nome is not touched; LoadInterventi
// fills it separately.
void CaricaValoriPre2015(const IXMLNodePtr &E, TRigaPre2015 &R)
{
    R.Prestazione = NumeroFiglioPre2015(E, "Q");
    R.Classe = TestoFiglioPre2015(E, "Classe");
    const Variant tr = TestoFiglioPre2015(E, "TR");
    R.TempoRitorno = tr.IsNull() ? tr : TempoRitornoIntero(tr);
}

// Fills the same three values as CaricaValoriPre2015, but from the child names used by a scenario
// node. Nome is left alone, which lets ImportaInterventi set it before this runs.
void ValoriDaScenarioPre2015(const IXMLNodePtr &Node, TRigaPre2015 &R)
{
    R.Prestazione = NumeroFiglioPre2015(Node, "EP");
    R.Classe = TestoFiglioPre2015(Node, "classe");
    const Variant tr = TestoFiglioPre2015(Node, "tempoRitorno");
    R.TempoRitorno = tr.IsNull() ? tr : TempoRitornoIntero(tr);
}

// Each zone of the certified units, in order; stops when Visit answers true.
template <class F>
bool AnyZonePre2015(const engine::IUNICertificazionePtr &C, F &&Visit)
{
    if (!C) return false;
    const engine::IUNISubalterniItemsPtr items = C->GetSubalterni();
    // Testing the collection inside the loop condition makes a null collection behave like an
    // empty one; the inner loop does the same for the zones.
    for (int i = 0; items && i < items->GetCount(); ++i) {
        const engine::IUNISubalternoPtr s = items->GetItem(i)->GetSubalterno();
        if (!s) continue;
        const engine::IUNIZoneTermichePtr zone = s->GetZoneTermiche();
        for (int j = 0; zone && j < zone->GetCount(); ++j) {
            // Visit receives the concrete zone type, so a zone for which the cast yields null is
            // passed over.
            const auto *zona = dynamic_cast<const engine::TUNIZonaTermica *>(zone->GetItem(j).get());
            if (zona && Visit(*zona)) return true;
        }
    }
    return false;
}

// Adds up the values of one service. Missing results or a missing service count as 0, so an index
// built on them becomes 0 instead of failing.
double AnnualePre2015(const engine::IUNIServiziDoubleCollectionPtr &S, engine::TUNIServizio Servizio)
{
    if (!S) return 0;
    const engine::IUNIDoubleCollectionPtr c = S->GetServizio(Servizio);
    return c ? c->Sum() : 0;
}

// A column that the dataset lacks reads as Null here, whereas FieldByName is used in this code
// where the column has to exist.
Variant CampoPre2015(const db::TDataSet &D, const std::string &Nome)
{
    const db::TField *f = D.FindField(Nome);
    return f ? f->Value() : Variant::Null();
}

} // namespace

const std::array<TMotivoPre2015, 6> &MotiviPre2015()
{
    // Built once on first use; the returned reference stays valid for the rest of the program.
    static const std::array<TMotivoPre2015, 6> m = {{
        {0, "Nuova costruzione"},
        {1, "Passaggio di propriet\u00e0"},
        {2, "Riqualificazione energetica"},
        {3, "Locazione"},
        {4, "Diagnosi energetica volontaria"},
        {5, "Ristrutturazione importante"},
    }};
    return m;
}

// A cell that holds nothing but blanks counts as empty, so a row of spaces is an empty row.
bool TRigaPre2015::Vuota() const
{
    return Trimmed(Nome).empty() && CellaVuotaPre2015(Prestazione) && CellaVuotaPre2015(Classe) && CellaVuotaPre2015(TempoRitorno);
}

// Maps a measure index to its group: 9 falls in 7 to 11 and gives 2. Indices outside 1 to 13 give
// 0, which therefore means no group.
int GruppoIntervento(int Indice)
{
    if (Indice >= 1 && Indice <= 6) return 1;
    if (Indice >= 7 && Indice <= 11) return 2;
    if (Indice == 12 || Indice == 13) return 3;
    return 0;
}

// Turns the selection into a bit mask that ComputeClassIndex tests with &: bit 1 is heating and
// bit 2 is hot water, so selection 0 gives 3, both services. SetServiziClassificazione accepts
// just 0 to 2.
int ServiziClassificazionePre2015(int Selezione)
{
    switch (Selezione) {
    case 0: return 3;
    case 1: return 1;
    case 2: return 2;
    default: return -1;
    }
}

// Returns the first class whose limit is strictly above the value, so the limits must ascend. With
// limits 10, 20 and 30, a value of 10 gives index 1 and 9.9 gives index 0. The last class takes
// whatever is left, 50 included, and its own limit is not read. A null or empty scale also gives
// 0, so index 0 alone does not prove that a class was found.
int IndiceClassePre2015(const engine::IUNIClassificazioniPtr &Scala, double Valore)
{
    if (!Scala || Scala->GetCount() == 0) return 0;
    const int ultima = Scala->GetCount() - 1;
    for (int i = 0; i < ultima; ++i)
        if (Scala->GetItem(i)->GetLimite() > Valore) return i;
    return ultima;
}

// ---------------------------------------------------------------------------

void TRigheDettaglio::Carica(db::TDataSet &D)
{
    // Loading replaces the whole list: unsaved edits, added rows and pending deletions are
    // dropped, which is how CancelEdits undoes them.
    Righe.clear();
    FEliminate.clear();
    FModificate = false;
    for (D.First(); !D.Eof(); D.Next()) {
        TRigaDettaglio r;
        // The identifier is kept beside the column map because Salva decides by it: a row with a
        // null ID has not been stored yet.
        r.ID = D.FieldByName("ID").Value();
        for (const auto &f : D.Fields()) r.Campi[f->FieldName()] = f->Value();
        Righe.push_back(std::move(r));
    }
    D.First();
}

Variant TRigheDettaglio::Valore(int Riga, const std::string &Colonna) const
{
    // An index out of range or an unknown column reads as Null, so a caller may pass -1 for "no
    // current row".
    if (Riga < 0 || Riga >= Count()) return Variant::Null();
    const auto it = Righe[size_t(Riga)].Campi.find(Colonna);
    return it == Righe[size_t(Riga)].Campi.end() ? Variant::Null() : it->second;
}

void TRigheDettaglio::SetValore(int Riga, const std::string &Colonna, const Variant &V)
{
    if (Riga < 0 || Riga >= Count()) return;
    TRigaDettaglio &r = Righe[size_t(Riga)];
    r.Campi[Colonna] = V;
    // The row flag tells Salva which rows to write, and the list flag tells it whether there is
    // anything to do. The old value is not compared, so setting the same value again still counts
    // as a change.
    r.Modificata = true;
    FModificate = true;
}

// Adds a row in memory and returns its index. The ID stays null, so Salva will append it. Campi
// has to carry the parent key, because the queries behind these lists select by that key and a row
// without it would vanish on the reload.
int TRigheDettaglio::Aggiungi(const std::map<std::string, Variant> &Campi)
{
    TRigaDettaglio r;
    r.Campi = Campi;
    r.Modificata = true;
    Righe.push_back(std::move(r));
    FModificate = true;
    return Count() - 1;
}

void TRigheDettaglio::Elimina(int Riga)
{
    if (Riga < 0 || Riga >= Count()) return;
    // Just a stored row needs a deletion in the table. A row added and removed before saving
    // leaves no identifier behind.
    if (!Righe[size_t(Riga)].ID.IsNullOrEmpty()) FEliminate.push_back(Righe[size_t(Riga)].ID);
    // Later rows move down by one, so an index kept by the caller must be adjusted, as
    // EliminaProprietario does.
    Righe.erase(Righe.begin() + Riga);
    FModificate = true;
}

// Writes pending deletions first, then changed and new rows, and finally reloads the list. Rows
// that were not changed are not written.
void TRigheDettaglio::Salva(db::TDataSet &D)
{
    if (!FModificate) return;
    // An identifier that can no longer be located is skipped, so a row already gone from the table
    // does not stop the save.
    for (const Variant &id : FEliminate)
        if (D.Locate("ID", id)) D.Delete();
    for (TRigaDettaglio &r : Righe) {
        if (!r.Modificata) continue;
        // A null ID means a new row and an ID that is found means an update. A row whose ID has
        // disappeared from the table is skipped, not created again.
        if (r.ID.IsNullOrEmpty()) D.Append();
        else if (D.Locate("ID", r.ID)) D.Edit();
        else continue;
        try {
            // The ID column is left out of the write, and so is a column that the dataset does not
            // have.
            for (const auto &[colonna, valore] : r.Campi)
                if (colonna != "ID" && D.FindField(colonna)) D.FieldByName(colonna).SetValue(valore);
            D.Post();
        } catch (...) {
            // Cancel takes the dataset out of its edit state before the exception travels on.
            // Carica is not reached in that case, so the list keeps its rows and still reports
            // itself as modified.
            D.Cancel();
            throw;
        }
    }
    // The query is run again before the reload so that appended rows are read back with their
    // identifiers; without them a second save would append them once more. Carica also clears the
    // flags and the deletion list.
    db::RequeryDataSet(D);
    Carica(D);
}

// ---------------------------------------------------------------------------

TAttestatoPrestazioneEnergetica::TAttestatoPrestazioneEnergetica(document::TDocument &Doc, bool APE)
    : TAttestatoPrestazioneEnergetica(Doc, APE, true)
{
}

// Needs an active, non-empty certification dataset, and takes the certification from its current
// record. If the document has an engine, results for that certification are required too. Without
// one the object still opens, with Risultati null and the indices not computed.
TAttestatoPrestazioneEnergetica::TAttestatoPrestazioneEnergetica(document::TDocument &Doc, bool APE,
                                                                 bool IndiciNazionali)
    : Document(Doc), IsAPE(APE)
{
    if (!Doc.Certificazioni.Active() || Doc.Certificazioni.IsEmpty())
        throw EWarning("Nessuna certificazione selezionata");
    FCertificationID = Doc.Certificazioni.FieldByName("ID").AsInteger();
    TipoVerifica = Doc.GetTipoVerifica();
    if (Doc.HasEngine()) {
        Engine = Doc.GetEngine();
        Risultati = Engine ? Engine->GetCertificazioni()->FindByID(FCertificationID) : nullptr;
        // A certification added after the last calculation has no results to show.
        if (!Risultati) throw EWarning(kCalcoloMancantePre2015);
    } else if (IndiciNazionali)
        Engine = Doc.NewEngine();

    // Editing and filtering take place on clones, so narrowing to one certification does not
    // filter the document's own datasets. SaveData resyncs those after posting.
    db::CloneDataSet(DatiGenerali, Doc.DatiGenerali, db::ltUnspecified);
    db::CloneDataSet(Certificazioni, Doc.Certificazioni, db::ltUnspecified);
    Certificazioni.SetFilter("ID = " + std::to_string(FCertificationID));
    Certificazioni.SetFiltered(true);
    Certificazioni.First();
    DatiCatastali = db::NewSQLQuery(Doc.Connection, "SELECT * FROM Certificazioni_DatiCatastali WHERE ParentID = ?",
                                    Variant(FCertificationID));
    DatiCatastali->Open();
    RigheCatastali.Carica(*DatiCatastali);
    Proprietari = db::NewSQLQuery(Doc.Connection, "SELECT * FROM Proprietari WHERE IDCertificazione = ?",
                                  Variant(FCertificationID));
    Proprietari->Open();
    RigheProprietari.Carica(*Proprietari);
    // -1 stands for "no owner" throughout: setters, deletion and export test for it before using
    // the index.
    ProprietarioCorrente = RigheProprietari.Count() > 0 ? 0 : -1;

    // The mode is switched on before the limits below are asked of the engine. An engine created
    // by NewEngine is not switched, because this tests the document's engine.
    if (Doc.HasEngine()) ModoCertificato(true);
    if (Risultati && IndiciNazionali) {
        using enum engine::TUNIServizio;
        Residenziale = Engine->IsClasseResidenziale(Risultati->GetClasse());
        IndiceSuSuperficie = Engine->IsIndiceSuSuperficie(Risultati->GetClasse());
        UnitaIndice = IndiceSuSuperficie ? "kWh/m\u00b2" : "kWh/m\u00b3";
        // The class decides whether the indices refer to useful floor area or to gross volume, and
        // they all share this one divisor. With 12000 kWh of heating and 100 m² of floor, EPi is
        // 12000 / 100 = 120 kWh/m².
        const double riferimento = IndiceSuSuperficie ? Risultati->GetSuperficieUtile() : Risultati->GetVolumeLordo();
        const engine::IUNIServiziDoubleCollectionPtr q = Risultati->GetQPnren();
        EPi = AnnualePre2015(q, ueServizioRiscaldamento) / riferimento;
        EPacs = AnnualePre2015(q, ueServizioAcquaCalda) / riferimento;
        EPe = AnnualePre2015(q, ueServizioRaffrescamento) / riferimento;
        EPill = AnnualePre2015(q, ueServizioIlluminazione) / riferimento;
        // The global index adds heating and hot water: 12000 and 3000 kWh over 100 m² give 150.
        // Cooling and lighting stay in their own indices and do not enter it.
        EPgl = (AnnualePre2015(q, ueServizioRiscaldamento) + AnnualePre2015(q, ueServizioAcquaCalda)) / riferimento;
        EPglClasse = EPgl;
        EPiInvol = (Risultati->GetQHnd() ? Risultati->GetQHnd()->Sum() : 0) / riferimento;
        EPeInvol = (Risultati->GetQCnd() ? Risultati->GetQCnd()->Sum() : 0) / riferimento;
        EPiLimite = Engine->GetEPHLimite(Risultati, true);
        EPeInvolLimite = Engine->GetEPCndLimite(Risultati);
    }
}

// Switches the mode off when Execute was not run or did not get that far; after a normal close
// FModoCertificato is already false and the call returns at once. The catch is needed because an
// exception leaving a destructor ends the program.
TAttestatoPrestazioneEnergetica::~TAttestatoPrestazioneEnergetica()
{
    try {
        ModoCertificato(false);
    } catch (...) {
        // Nothing to do in a destructor: the engine outlives the dialog.
    }
}

void TAttestatoPrestazioneEnergetica::ModoCertificato(bool On)
{
    // Repeated calls are harmless because the flag remembers the last state. It is updated after
    // the engine call, so if that call throws the flag does not claim a switch that failed.
    if (FModoCertificato == On || !Engine) return;
    Engine->SetModoCertificazione(On);
    FModoCertificato = On;
}

bool TAttestatoPrestazioneEnergetica::InEdit(const db::TDataSet &D) const
{
    // Active is tested first, so the state of a closed dataset is not asked for.
    return D.Active() && (D.State() == db::dsEdit || D.State() == db::dsInsert);
}

// The common way to mark the dialog as changed: Modified and SaveData look at this edit state. It
// does nothing while Loading, so filling the controls does not count as a user edit, and it does
// not call Edit again on a record already being edited or inserted.
void TAttestatoPrestazioneEnergetica::EditCertificazioni()
{
    if (Loading) return;
    if (!InEdit(Certificazioni)) Certificazioni.Edit();
}

// Changes live in three kinds of place: the edit state of the clones, the row lists, and flags for
// the measures and the print option. A new kind of edit has to be reflected here, in SaveData and
// in CancelEdits.
bool TAttestatoPrestazioneEnergetica::Modified() const
{
    return InEdit(Certificazioni) || InEdit(DatiGenerali) || RigheProprietari.Modificate() ||
           RigheCatastali.Modificate() || FRaccModificate || FOpzioneModificata;
}

std::string TAttestatoPrestazioneEnergetica::ZoneCertificateSQL() const
{
    // The text holds one parameter, the certification ID, which the caller must bind, and it is
    // meant to be placed inside an IN (...) as CaricaImpianti does. Adding 0 to both keys makes
    // them compare as numbers. The last condition keeps the tree nodes that are zones.
    return "SELECT Tree.ID FROM Tree INNER JOIN Certificazioni_Subalterni "
           "ON Tree.ParentID + 0 = Certificazioni_Subalterni.SubalternoID + 0 "
           "WHERE Certificazioni_Subalterni.CertificazioneID = ? AND Tree.ID IN (SELECT ID FROM [Zone])";
}

// ---------------------------------------------------------------------------
// The twelve operations

std::vector<engine::IUNIGeneratorePtr> GetServiceGenerators(const engine::IUNICertificazionePtr &Certificazione,
                                                            engine::TUNIServizio Servizio)
{
    std::vector<engine::IUNIGeneratorePtr> out;
    AnyZonePre2015(Certificazione, [&](const engine::TUNIZonaTermica &zona) {
        const engine::IUNICentraliTermicheItemsPtr links = zona.GetCentraliTermiche();
        for (int k = 0; links && k < links->GetCount(); ++k) {
            const auto link = links->GetItem(k);
            const engine::IUNICentraleTermicaPtr plant = link->GetCentraleTermica();
            // A plant counts if it has an identifier above 0 and this zone's link uses it for the
            // service. The generator must serve it as well, as the test below checks.
            if (!plant || plant->GetID() <= 0 || !link->GetServizi().Contains(Servizio)) continue;
            const engine::IUNIGeneratoriPtr gen = plant->GetGeneratori();
            for (int g = 0; gen && g < gen->GetCount(); ++g) {
                const engine::IUNIGeneratorePtr x = gen->GetItem(g);
                // Zones often share a plant, so the same generator can be met several times. The
                // search keeps its first occurrence: one boiler serving three zones is listed
                // once.
                if (x && x->GetServizi().Contains(Servizio) && std::find(out.begin(), out.end(), x) == out.end())
                    out.push_back(x);
            }
        }
        // Answering false keeps the walk going, so the zones are all visited.
        return false;
    });
    return out;
}

Variant AnnoInstallazioneGeneratori(document::TDocument &Document, const engine::IUNICertificazionePtr &Certificazione,
                                    int Service)
{
    std::vector<int> generatori;
    // Generators that support IUNIGeneratoreST are left out, so their year can neither set nor
    // spoil the result.
    for (const engine::IUNIGeneratorePtr &x : GetServiceGenerators(Certificazione, engine::TUNIServizio(Service)))
        if (!engine::Supports<engine::IUNIGeneratoreST>(x)) generatori.push_back(x->GetID());
    Variant anno = Variant::Null();
    for (int id : generatori) {
        const Variant a =
            db::LookupValue(Document.Connection, "SELECT AnnoInstallazione FROM GeneratoriTermici WHERE ID = ?", Variant(id));
        if (a.IsNullOrEmpty()) continue;
        // The year is returned when the known ones agree. Years 2005, empty and 2005 give 2005,
        // because an empty year is skipped; 2005 and 2010 give Null, as no single year describes
        // the system. No generators give Null too.
        if (!anno.IsNull() && anno.AsInteger() != a.AsInteger()) return Variant::Null();
        anno = Variant(int(a.AsInteger()));
    }
    return anno;
}

void TAttestatoPrestazioneEnergetica::LoadData()
{
    // From here until the end most setters ignore their calls, so values pushed into controls and
    // echoed back do not mark the record as edited.
    Loading = true;
    try {
        const auto gen = [&](const char *n) { return Trimmed(Text(CampoPre2015(DatiGenerali, n))); };
        IndirizzoEdificio = framework::FormatAddress(gen("Comune") + " (" + gen("Provincia") + ")", gen("Indirizzo"),
                                                     gen("Civico"), gen("CAP"));
        if (Risultati) {
            // Looks for one zone linked to a plant of the user that supplies hot water; the walk
            // stops at the first one.
            const bool acs = AnyZonePre2015(Risultati, [](const engine::TUNIZonaTermica &z) {
                const engine::IUNICentraliTermicheItemsPtr links = z.GetCentraliTermiche();
                for (int k = 0; links && k < links->GetCount(); ++k) {
                    // The engine's own stand-in plants (no identifier) are not the user's.
                    const auto link = links->GetItem(k);
                    const engine::IUNICentraleTermicaPtr centrale = link->GetCentraleTermica();
                    if (centrale && centrale->GetID() > 0 &&
                        link->GetServizi().Contains(engine::TUNIServizio::ueServizioAcquaCalda))
                        return true;
                }
                return false;
            });
            // With hot water the three selections are open and the default is 0, heating plus hot
            // water. Without it just selection 1, heating alone, remains. The positions in
            // ServizioAbilitato are the selection numbers of ServiziClassificazionePre2015.
            if (acs) {
                ServiziClassificazione = 0;
                ServizioAbilitato = {true, true, true};
            } else {
                ServiziClassificazione = 1;
                ServizioAbilitato = {false, true, false};
            }
            CaricaImpianti();
            StampaChiude = true;
        } else
            StampaChiude = false;

        CaricaRaccomandazioni(Text(CampoPre2015(Certificazioni, "Interventi")));

        const Variant opzione =
            db::LookupValue(Document.Connection, "SELECT Valore FROM Opzioni WHERE Classe = ? AND Nome = ?",
                            Variant::Array({Variant("Certificato"), Variant("AttoNotorio")}));
        // If no option has been stored, AttoNotorio keeps the value it already had.
        if (!opzione.IsNull()) {
            const std::string v = Trimmed(Text(opzione));
            // What cannot be read keeps the declaration in the print.
            AttoNotorio = !(v == "False" || v == "false" || v == "FALSE" || v == "0");
        }
    } catch (...) {
        // The flag has to be lowered on the failure path too; otherwise the setters would go on
        // ignoring edits.
        Loading = false;
        throw;
    }
    Loading = false;
}

void TAttestatoPrestazioneEnergetica::CaricaImpianti()
{
    for (int s = 0; s < 3; ++s) {
        reports::TFuelNames lista;
        double potenza = 0;
        reports::CollectServiceGeneratorTotals(Document, Risultati, s, potenza, lista, true);
        std::string r;
        // Blank names are dropped and the others joined with a comma and no space, as in
        // "Gasolio,Legna".
        for (const std::string &n : lista.Names())
            if (!Trimmed(n).empty()) r += (r.empty() ? "" : ",") + Trimmed(n);
        Combustibili[size_t(s)] = r;
        // The number of fuels decides whether the group is shown, not the power. Without fuels the
        // power is Null rather than 0, so the cell stays empty.
        GruppoVisibile[size_t(s)] = lista.Count() > 0;
        Potenze[size_t(s)] = lista.Count() > 0 ? Variant(potenza) : Variant::Null();
    }
    // Reset before the query so that a second load does not keep an old result. One zone class
    // that requires lighting is enough to set it.
    IlluminazioneVisibile = false;
    auto q = db::NewSQLQuery(Document.Connection,
                             "SELECT DISTINCT Classificazione FROM [Zone] WHERE ID IN (" + ZoneCertificateSQL() + ")",
                             Variant(FCertificationID));
    q->Open();
    for (q->First(); !q->Eof(); q->Next()) {
        const Variant k = q->FieldByName("Classificazione").Value();
        // The value is checked before it is cast to the enumeration: an empty class or one outside
        // 0 to 14 is passed over.
        if (k.IsNullOrEmpty() || k.AsInteger() < 0 || k.AsInteger() > 14) continue;
        if (Engine->IsIlluminazioneRichiesta(engine::TUNIClasse(k.AsInteger()))) IlluminazioneVisibile = true;
    }
}

void TAttestatoPrestazioneEnergetica::CaricaRaccomandazioni(const std::string &Testo)
{
    // Starting from empty measures means that the early returns below leave no rows from an
    // earlier load.
    Raccomandazioni = TRaccomandazioniPre2015();
    if (Trimmed(Testo).empty()) return;
    TXMLDocument xml;
    try {
        xml.LoadFromBytes(Testo, "");
    } catch (const EXMLError &) {
        // A memo that is not XML reads as no measures; it stays stored until the user saves.
        return;
    }
    const IXMLNodePtr root = xml.EnsureRoot();
    if (const IXMLNodePtr n = root->FindChild("Interventi")) LoadInterventi(n);
    if (const IXMLNodePtr n = root->FindChild("PER")) LoadPER(n);
}

std::string TAttestatoPrestazioneEnergetica::RaccomandazioniXML()
{
    TXMLDocument xml;
    // The element names "Interventi" and "PER" are the ones CaricaRaccomandazioni looks up, so
    // both places must change together.
    const IXMLNodePtr root = xml.EnsureRoot();
    SaveInterventi(root->AddChild("Interventi"));
    SavePER(root->AddChild("PER"));
    std::ostringstream out;
    xml.SaveToStream(out);
    return out.str();
}

void TAttestatoPrestazioneEnergetica::SaveData()
{
    if (InEdit(DatiGenerali)) DatiGenerali.Post();
    // The measures are stored in a column of the certification, so a change to them needs that
    // record in edit state or the block below would skip them.
    if (FRaccModificate) EditCertificazioni();
    if (InEdit(Certificazioni)) {
        // The XML is rebuilt from memory on each save of this record, whichever column was edited.
        Certificazioni.FieldByName("Interventi").SetValue(RaccomandazioniXML());
        Certificazioni.Post();
    }
    FRaccModificate = false;
    RigheCatastali.Salva(*DatiCatastali);
    RigheProprietari.Salva(*Proprietari);
    // The save may have reloaded the list with fewer rows. Index 2 with two rows left becomes 1,
    // and with no rows it becomes -1.
    if (ProprietarioCorrente >= RigheProprietari.Count()) ProprietarioCorrente = RigheProprietari.Count() - 1;
    // The values were posted through the clones, so the document's own datasets are resynced to
    // show them.
    Document.DatiGenerali.Resync();
    Document.Certificazioni.Resync();
    if (Document.Subalterni.Active()) Document.Subalterni.Resync();
    Document.Connection.SetModified(true);
    // The option comes last because it may throw: by then the certificate is stored, and just the
    // option remains flagged as changed.
    SalvaOpzione();
}

void TAttestatoPrestazioneEnergetica::SalvaOpzione()
{
    auto q = db::NewSQLQuery(Document.Connection, "SELECT * FROM Opzioni WHERE Classe = ? AND Nome = ?",
                             Variant::Array({Variant("Certificato"), Variant("AttoNotorio")}));
    q->Open();
    try {
        if (q->IsEmpty()) {
            q->Append();
            q->FieldByName("Classe").SetValue(std::string("Certificato"));
            q->FieldByName("Nome").SetValue(std::string("AttoNotorio"));
        } else
            q->Edit();
        q->FieldByName("Valore").SetValue(std::string(AttoNotorio ? "True" : "False"));
        q->Post();
    } catch (const std::exception &e) {
        // The failure may come from Edit or Append itself, so Cancel is called if the dataset
        // really is in an edit state.
        if (InEdit(*q)) q->Cancel();
        // The print would include or leave out the declaration against the user's choice.
        throw EWarning(std::string("Impossibile memorizzare l'opzione \"Includi dichiarazione sostitutiva di atto "
                                   "notorio\":\r") +
                       e.what());
    }
    // Reached after a successful post. On failure the flag stays set and Modified goes on
    // reporting the change.
    FOpzioneModificata = false;
    if (Document.Opzioni.Active()) db::RequeryDataSet(Document.Opzioni);
}

void TAttestatoPrestazioneEnergetica::ImportSubjectIntoCertificate(const std::string &Colonna,
                                                                   const std::string &Cognome,
                                                                   const std::string &Nome,
                                                                   const db::TDataSet &Soggetto)
{
    EditCertificazioni();
    // EditCertificazioni does nothing while Loading, so the edit state is ensured again before the
    // fields are written.
    if (!InEdit(Certificazioni)) Certificazioni.Edit();
    Certificazioni.FieldByName(Colonna).SetValue(Trimmed(Cognome + " " + Nome));
    const std::pair<const char *, const char *> contatti[] = {
        {"Indirizzo", "Indirizzo"}, {"Telefono", "Telefono"}, {"Email", "Mail"}};
    // The contact columns are named by prefix plus the subject's column: for a column "X" they are
    // "IndirizzoX", "TelefonoX" and "EmailX". Those the table lacks are skipped. The archive calls
    // its mail field "Mail", hence the pairs.
    for (const auto &[prefisso, campo] : contatti)
        if (Certificazioni.FindField(prefisso + Colonna))
            Certificazioni.FieldByName(prefisso + Colonna).SetValue(CampoPre2015(Soggetto, campo));
}

bool TAttestatoPrestazioneEnergetica::UsesSeparateSubjectNames() const { return Document.IsMetodoAbruzzo(); }

void TAttestatoPrestazioneEnergetica::AppendOwner()
{
    // New owners belong to this certification.
    ProprietarioCorrente = RigheProprietari.Aggiungi({{"IDCertificazione", Variant(FCertificationID)}});
    EditCertificazioni();
}

void TAttestatoPrestazioneEnergetica::LoadInterventoFromScenario(const IXMLNodePtr &Node, int Row)
{
    if (Row < 0 || Row >= kRighePre2015) return;
    ValoriDaScenarioPre2015(Node, Raccomandazioni.Righe[size_t(Row)]);
}

void TAttestatoPrestazioneEnergetica::LoadPERFromScenario(const IXMLNodePtr &Node)
{
    ValoriDaScenarioPre2015(Node, Raccomandazioni.PER);
}

void TAttestatoPrestazioneEnergetica::LoadInterventi(const IXMLNodePtr &Node)
{
    // Children are matched to rows by position, and those beyond kRighePre2015 are ignored. Rows
    // without a child stay as CaricaRaccomandazioni reset them.
    const int n = std::min(kRighePre2015, Node->GetChildCount());
    for (int i = 0; i < n; ++i) {
        const IXMLNodePtr e = Node->GetChild(i);
        TRigaPre2015 &riga = Raccomandazioni.Righe[size_t(i)];
        riga.Nome = Text(TestoFiglioPre2015(e, "Nome"));
        CaricaValoriPre2015(e, riga);
    }
}

void TAttestatoPrestazioneEnergetica::LoadPER(const IXMLNodePtr &Node) { CaricaValoriPre2015(Node, Raccomandazioni.PER); }

void TAttestatoPrestazioneEnergetica::SaveInterventi(const IXMLNodePtr &Node)
{
    // Empty rows are written too. As LoadInterventi goes by position, leaving one out would move
    // the later measures up a row.
    for (const TRigaPre2015 &riga : Raccomandazioni.Righe) {
        const IXMLNodePtr e = Node->AddChild("Intervento");
        // "Tipo" is derived from the name at each save and LoadInterventi does not read it back,
        // so the name is what counts here.
        e->AddChild("Tipo")->SetAsInteger(engine::IndiceIntervento(riga.Nome));
        e->AddChild("Nome")->SetAsString(riga.Nome);
        SalvaValoriPre2015(e, riga);
    }
}

void TAttestatoPrestazioneEnergetica::SavePER(const IXMLNodePtr &Node) { SalvaValoriPre2015(Node, Raccomandazioni.PER); }

void TAttestatoPrestazioneEnergetica::Execute(const std::function<void()> &ShowModal)
{
    // Runs on both the normal and the failure path. It cancels what is still in edit, so SaveData
    // has to be called from within ShowModal; calling it after Execute would find those edits
    // gone.
    const auto chiudi = [this] {
        if (InEdit(DatiGenerali)) DatiGenerali.Cancel();
        if (InEdit(Certificazioni)) Certificazioni.Cancel();
        ModoCertificato(false);
    };
    try {
        LoadData();
        if (ShowModal) ShowModal();
    } catch (...) {
        chiudi();
        throw;
    }
    chiudi();
}

// ---------------------------------------------------------------------------
// Editing

void TAttestatoPrestazioneEnergetica::SetAttoNotorio(bool Value)
{
    // The option is a setting of its own and not part of the certification, so it raises its own
    // flag and leaves the record out of edit state.
    if (Loading || Value == AttoNotorio) return;
    AttoNotorio = Value;
    FOpzioneModificata = true;
}

void TAttestatoPrestazioneEnergetica::SetServiziClassificazione(int Selezione)
{
    // A selection that LoadData disabled is refused; without a hot water plant, for example, 0 and
    // 2 have no effect.
    if (Selezione < 0 || Selezione > 2 || !ServizioAbilitato[size_t(Selezione)]) return;
    ServiziClassificazione = Selezione;
    EditCertificazioni();
}

void TAttestatoPrestazioneEnergetica::SetCertificazione(const std::string &Colonna, const Variant &Valore)
{
    if (Loading) return;
    EditCertificazioni();
    Certificazioni.FieldByName(Colonna).SetValue(Valore);
}

void TAttestatoPrestazioneEnergetica::SetDatiGenerali(const std::string &Colonna, const Variant &Valore)
{
    if (Loading) return;
    if (!InEdit(DatiGenerali)) DatiGenerali.Edit();
    DatiGenerali.FieldByName(Colonna).SetValue(Valore);
    // The certification goes into edit together with the general data, so one save posts both
    // records.
    EditCertificazioni();
}

// Turns typed text into a value fit for the column type, or throws EWarning with a message for the
// user. Empty text becomes Null, not 0 or an empty string.
Variant TAttestatoPrestazioneEnergetica::ValoreDaTesto(const db::TField &Campo, const std::string &Testo)
{
    const std::string t = Trimmed(Testo);
    using db::FieldType;
    switch (Campo.DataType()) {
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::Byte: {
        if (t.empty()) return Variant::Null();
        int64_t v = 0;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        // Parsing into 64 bits and then checking the range refuses 3000000000, which a plain cast
        // to 32 bits would turn into another number. Text left after the digits, as in "12a", is
        // refused as well.
        if (r.ec != std::errc() || r.ptr != t.data() + t.size() || v < INT32_MIN || v > INT32_MAX)
            throw EWarning("\"" + t + "\" non \u00e8 un numero intero valido.");
        return Variant(int32_t(v));
    }
    case FieldType::Float:
    case FieldType::Currency: {
        if (t.empty()) return Variant::Null();
        std::string n = t;
        // A comma is taken as the decimal separator: "12,5" becomes "12.5". Thousands separators
        // are not understood: "1.234,5" becomes "1.234.5", which leaves text unread and is
        // refused.
        for (char &c : n)
            if (c == ',') c = '.';
        double v = 0;
        const auto r = std::from_chars(n.data(), n.data() + n.size(), v);
        // from_chars accepts words such as "inf" and "nan", so the result is also tested for being
        // finite.
        if (r.ec != std::errc() || r.ptr != n.data() + n.size() || !std::isfinite(v))
            throw EWarning("\"" + t + "\" non \u00e8 un numero valido.");
        return Variant(v);
    }
    case FieldType::String:
        // The limit is counted in characters, not bytes: "città" has five characters but six bytes
        // in UTF-8. A size of 0 means no limit. The untrimmed text is measured and stored, so
        // surrounding blanks are kept.
        if (Campo.Size() > 0 && Utf8Length(Testo) > Campo.Size())
            throw EWarning("Il testo supera i " + std::to_string(Campo.Size()) + " caratteri ammessi.");
        return Testo.empty() ? Variant::Null() : Variant(Testo);
    default: return Testo.empty() ? Variant::Null() : Variant(Testo);
    }
}

void TAttestatoPrestazioneEnergetica::SetTestoCertificazione(const std::string &Colonna, const std::string &Testo)
{
    if (Loading) return;
    // The text is converted before the record goes into edit, so a refused entry changes nothing.
    SetCertificazione(Colonna, ValoreDaTesto(Certificazioni.FieldByName(Colonna), Testo));
}

void TAttestatoPrestazioneEnergetica::SetTestoDatiGenerali(const std::string &Colonna, const std::string &Testo)
{
    if (Loading) return;
    SetDatiGenerali(Colonna, ValoreDaTesto(DatiGenerali.FieldByName(Colonna), Testo));
}

void TAttestatoPrestazioneEnergetica::SetDatiIngresso(int Valore)
{
    // Other values are ignored without a message and leave the stored choice as it is.
    if (Valore != 1 && Valore != 2) return;
    SetCertificazione("DatiIngresso", Valore);
}

void TAttestatoPrestazioneEnergetica::SetDataRilascio(const Variant &Data)
{
    if (Loading) return;
    EditCertificazioni();
    // A date value of 0 is treated as no date. The expiry date always follows the issue date: it
    // is recomputed with it and cleared with it.
    const bool vuota = Data.IsNullOrEmpty() || Data.AsDateTime() == 0;
    Certificazioni.FieldByName("DataRilascio").SetValue(vuota ? Variant::Null() : Data);
    Certificazioni.FieldByName("DataScadenza").SetValue(vuota ? Variant::Null() : DataScadenzaAttestato(Data));
}

void TAttestatoPrestazioneEnergetica::RaccomandazioniModificate()
{
    if (Loading) return;
    FRaccModificate = true;
    EditCertificazioni();
}

int TAttestatoPrestazioneEnergetica::AggiungiDatoCatastale()
{
    // ParentID ties the new row to this certification; the cadastral query selects by it when the
    // list is reloaded.
    const int r = RigheCatastali.Aggiungi({{"ParentID", Variant(FCertificationID)}});
    EditCertificazioni();
    return r;
}

void TAttestatoPrestazioneEnergetica::SetDatoCatastale(int Riga, const std::string &Colonna, const std::string &Valore)
{
    if (Loading) return;
    const std::string t = Trimmed(Valore);
    // The columns hold at most 50 characters: a longer text is refused, not cut.
    if (Utf8Length(t) > 50) throw EWarning("Il dato catastale non pu\u00f2 superare i 50 caratteri.");
    RigheCatastali.SetValore(Riga, Colonna, t.empty() ? Variant::Null() : Variant(t));
    EditCertificazioni();
}

void TAttestatoPrestazioneEnergetica::EliminaDatoCatastale(int Riga)
{
    RigheCatastali.Elimina(Riga);
    EditCertificazioni();
}

void TAttestatoPrestazioneEnergetica::SetProprietario(const std::string &Colonna, const Variant &Valore)
{
    if (Loading || ProprietarioCorrente < 0) return;
    RigheProprietari.SetValore(ProprietarioCorrente, Colonna, Valore);
    EditCertificazioni();
}

// ---------------------------------------------------------------------------
// Certifiers

int TAttestatoPrestazioneEnergetica::NumSoggettiCertificatori() const
{
    const Variant n = CampoPre2015(DatiGenerali, "NumSoggettiCertificatori");
    // An unset count means one certifier, so ToggleCertificatori starts from 1 and moves to 2.
    return n.IsNullOrEmpty() ? 1 : n.AsInteger();
}

std::string TAttestatoPrestazioneEnergetica::ColonnaCertificatore(const std::string &Base) const
{
    // The second certifier uses the same column names with a "2" at the end:
    // "FaxSoggettoCertificatore" becomes "FaxSoggettoCertificatore2". Whatever reads or writes
    // certifier data must therefore have FSecondo set correctly first.
    return FSecondo ? Base + "2" : Base;
}

void TAttestatoPrestazioneEnergetica::ToggleCertificatori()
{
    const int n = NumSoggettiCertificatori();
    if (!InEdit(DatiGenerali)) DatiGenerali.Edit();
    // Going from 1 to 2 also shows the second certifier, and going back returns to the first. The
    // columns of the second certifier are not cleared, so its data is there again if it is added
    // back.
    if (n == 1) {
        DatiGenerali.FieldByName("NumSoggettiCertificatori").SetValue(2);
        FSecondo = true;
    } else {
        DatiGenerali.FieldByName("NumSoggettiCertificatori").SetValue(n - 1);
        FSecondo = false;
    }
    EditCertificazioni();
}

std::string TAttestatoPrestazioneEnergetica::ToggleCaption() const
{
    return NumSoggettiCertificatori() == 1 ? "Aggiungi soggetto certificatore" : "Elimina soggetto certificatore";
}

int TAttestatoPrestazioneEnergetica::TipoCertificatore() const
{
    const Variant t = CampoPre2015(DatiGenerali, ColonnaCertificatore("TipoSoggettoCertificatore"));
    if (t.IsNullOrEmpty()) return 0;
    const int k = t.AsInteger();
    // A stored type outside 1 to 4 reads as 0, the same as an unset one. SetTipoCertificatore
    // refuses 0, so a chosen type cannot be unset through it.
    return k >= 1 && k <= 4 ? k : 0;
}

void TAttestatoPrestazioneEnergetica::SetTipoCertificatore(int Tipo)
{
    if (Loading || Tipo < 1 || Tipo > 4) return;
    SetDatiGenerali(ColonnaCertificatore("TipoSoggettoCertificatore"), Tipo);
}

// ---------------------------------------------------------------------------
// Subjects, owners, municipalities

void TAttestatoPrestazioneEnergetica::ImportSubjectFromArchive(const std::string &Colonna, const db::TDataSet &Soggetto)
{
    const std::string cognome = Text(CampoPre2015(Soggetto, "CognomeSoggetto")), nome = Text(CampoPre2015(Soggetto, "NomeSoggetto"));
    if (Colonna.rfind("CognomeSoggettoCertificatore", 0) == 0 || Colonna.rfind("NomeSoggettoCertificatore", 0) == 0) {
        // The surname edit bound to the second certifier's column selects its columns.
        FSecondo = !Colonna.empty() && Colonna.back() == '2';
        if (!InEdit(DatiGenerali)) DatiGenerali.Edit();
        // FSecondo was set just above, so the names resolve to the right certifier. A field the
        // archive record leaves empty is written as Null and replaces the earlier value, so data
        // of two people is not mixed.
        for (const auto &[colonna, campo] : kCampiCertificatore) {
            const std::string c = ColonnaCertificatore(colonna);
            if (DatiGenerali.FindField(c)) DatiGenerali.FieldByName(c).SetValue(CampoPre2015(Soggetto, campo));
        }
        EditCertificazioni();
        return;
    }
    ImportSubjectIntoCertificate(Colonna, cognome, nome, Soggetto);
}

void TAttestatoPrestazioneEnergetica::ImportOwner(const db::TDataSet &Soggetto)
{
    if (!Soggetto.Active() || Soggetto.IsEmpty()) return;
    AppendOwner();
    const std::pair<const char *, const char *> campi[] = {
        {"Nome", "NomeSoggetto"},   {"Cognome", "CognomeSoggetto"}, {"Indirizzo", "Indirizzo"}, {"Civico", "Civico"},
        {"Comune", "Comune"},       {"Provincia", "Provincia"},     {"Telefono", "Telefono"},   {"Email", "Mail"},
    };
    // AppendOwner has made the new row the current one, so these values go to it and not to the
    // owner shown before.
    for (const auto &[colonna, campo] : campi)
        RigheProprietari.SetValore(ProprietarioCorrente, colonna, CampoPre2015(Soggetto, campo));
}

void TAttestatoPrestazioneEnergetica::EliminaProprietario()
{
    if (ProprietarioCorrente < 0) return;
    RigheProprietari.Elimina(ProprietarioCorrente);
    // The same index now points to the following owner. Deleting index 2 of three gives min(2, 1)
    // = 1, the new last row; deleting the sole owner gives min(0, -1) = -1.
    ProprietarioCorrente = std::min(ProprietarioCorrente, RigheProprietari.Count() - 1);
    EditCertificazioni();
}

void TAttestatoPrestazioneEnergetica::ImportComune(bool Proprietario, const std::string &Nome,
                                                   const std::string &Provincia)
{
    if (Proprietario) {
        if (ProprietarioCorrente < 0) return;
        RigheProprietari.SetValore(ProprietarioCorrente, "Comune", Nome);
        RigheProprietari.SetValore(ProprietarioCorrente, "Provincia", Provincia);
        EditCertificazioni();
        return;
    }
    SetDatiGenerali(ColonnaCertificatore("ComuneSoggettoCertificatore"), Nome);
}

void TAttestatoPrestazioneEnergetica::ImportDichiarazione(const std::string &Testo)
{
    SetDatiGenerali(ColonnaCertificatore("DichiarazioneSoggettoCertificatore"), Testo);
}

// Gathers names and contacts from one of three sources: an empty column means the current owner, a
// certifier column the general data, and any other the certification record. The contact keys are
// the archive's field names, by which EsportaSoggetto writes them.
TAttestatoPrestazioneEnergetica::TSoggettoEsportato
TAttestatoPrestazioneEnergetica::DatiEsportazione(const std::string &Colonna) const
{
    TSoggettoEsportato r;
    std::string &cognome = r.Cognome, &nome = r.Nome;
    std::vector<std::pair<std::string, Variant>> &contatti = r.Contatti;
    const bool certificatore = Colonna.rfind("CognomeSoggettoCertificatore", 0) == 0 ||
                               Colonna.rfind("NomeSoggettoCertificatore", 0) == 0;
    if (Colonna.empty()) {
        if (ProprietarioCorrente < 0) return r;
        const auto owner = [&](const char *n) { return RigheProprietari.Valore(ProprietarioCorrente, n); };
        cognome = Text(owner("Cognome"));
        nome = Text(owner("Nome"));
        if (Trimmed(cognome + " " + nome).empty())
            throw EWarning("Nominativo del soggetto non specificata.\rImpossibile effettuare l'esportazione.");
        contatti = {{"Comune", owner("Comune")},
                    {"Provincia", owner("Provincia")},
                    {"Indirizzo", owner("Indirizzo")},
                    {"Telefono", owner("Telefono")},
                    {"Mail", owner("Email")}};
    } else if (certificatore) {
        cognome = Text(CampoPre2015(DatiGenerali, ColonnaCertificatore("CognomeSoggettoCertificatore")));
        nome = Text(CampoPre2015(DatiGenerali, ColonnaCertificatore("NomeSoggettoCertificatore")));
        contatti = {{"Indirizzo", CampoPre2015(DatiGenerali, ColonnaCertificatore("IndirizzoSoggettoCertificatore"))},
                    {"Telefono", CampoPre2015(DatiGenerali, ColonnaCertificatore("TelefonoSoggettoCertificatore"))},
                    {"Fax", CampoPre2015(DatiGenerali, ColonnaCertificatore("FaxSoggettoCertificatore"))},
                    {"Mail", CampoPre2015(DatiGenerali, ColonnaCertificatore("EmailSoggettoCertificatore"))},
                    {"Titolo", CampoPre2015(DatiGenerali, ColonnaCertificatore("TitoloSoggettoCertificatore"))},
                    {"Ordine/Iscrizione", CampoPre2015(DatiGenerali, ColonnaCertificatore("OrdineSoggettoCertificatore"))}};
    } else {
        std::string base = Colonna;
        if (UsesSeparateSubjectNames()) {
            // The column holds the surname, its sibling the name.
            cognome = Text(CampoPre2015(Certificazioni, Colonna));
            std::string colNome = Colonna;
            // With the column "CognomeABX" the sibling is "NomeABX": the seven letters of
            // "Cognome" are replaced.
            if (const size_t at = colNome.find("Cognome"); at != std::string::npos) colNome.replace(at, 7, "Nome");
            nome = Text(CampoPre2015(Certificazioni, colNome));
            // The contact columns carry neither marker, so both are cut from the name:
            // "CognomeABX" becomes "CognomeX", then "X", and the address is read from
            // "IndirizzoX".
            for (const char *via : {"AB", "Cognome"})
                if (const size_t at = base.find(via); at != std::string::npos) base.erase(at, std::string(via).size());
        } else {
            const std::string tutto = Trimmed(Text(CampoPre2015(Certificazioni, Colonna)));
            const size_t blank = tutto.find(' ');
            // A full name in one column is split at the first blank: "Alfa Beta Gamma" gives
            // surname "Alfa" and name "Beta Gamma". A surname of two words is therefore divided,
            // and a single word is all surname.
            cognome = blank == std::string::npos ? tutto : tutto.substr(0, blank);
            nome = blank == std::string::npos ? std::string() : Trimmed(tutto.substr(blank + 1));
        }
        contatti = {{"Indirizzo", CampoPre2015(Certificazioni, "Indirizzo" + base)},
                    {"Telefono", CampoPre2015(Certificazioni, "Telefono" + base)},
                    {"Mail", CampoPre2015(Certificazioni, "Email" + base)}};
    }
    return r;
}

std::string TAttestatoPrestazioneEnergetica::EsportaSoggetto(framework::TArchiveSoggetti &Archivio,
                                                            const std::string &Colonna)
{
    // With no current owner there is nothing to export, and the result is an empty string rather
    // than a warning.
    if (Colonna.empty() && ProprietarioCorrente < 0) return {};
    const TSoggettoEsportato dati = DatiEsportazione(Colonna);
    const std::string &cognome = dati.Cognome, &nome = dati.Nome;
    const std::string nominativo = Trimmed(cognome + " " + nome);
    if (nominativo.empty())
        throw EWarning("Nominativo del soggetto non specificato.\rImpossibile effettuare l'esportazione.");
    // The callback captures the local data by reference, so it is meant to run within this call.
    // It fills the archive record and skips contact fields the table does not have.
    return AccodaSoggettoEsportato(Archivio, nominativo, 255, [&](db::TQXTable &t, const std::string &) {
        t.FieldByName("RagioneSociale").SetValue(nominativo);
        t.FieldByName("CognomeSoggetto").SetValue(cognome);
        t.FieldByName("NomeSoggetto").SetValue(nome);
        for (const auto &[campo, valore] : dati.Contatti)
            if (t.FindField(campo)) t.FieldByName(campo).SetValue(valore);
    });
}

// ---------------------------------------------------------------------------
// Other commands

void TAttestatoPrestazioneEnergetica::CalcolaPotenzaIlluminazione()
{
    const Variant somma = db::LookupValue(
        Document.Connection,
        "SELECT Sum(Stanze.Pill) FROM (Certificazioni_Subalterni INNER JOIN [Zone] ON "
        "Certificazioni_Subalterni.SubalternoID = [Zone].ParentID) INNER JOIN Stanze ON [Zone].ID = Stanze.ParentID "
        "WHERE Certificazioni_Subalterni.CertificazioneID = ?",
        Variant(FCertificationID));
    // Sum gives Null when there are no rooms or none has a value, and that raises the warning; a
    // sum of exactly 0 passes.
    if (somma.IsNullOrEmpty()) throw EWarning("La potenza d'illuminazione inserita nei locali \u00e8 nulla.");
    // The stored figure is the sum divided by 1000, so rooms adding up to 2500 give 2.5.
    SetCertificazione("VeNetPotenzaIlluminazione", somma.AsFloat() / 1000);
}

void TAttestatoPrestazioneEnergetica::ImportaInterventi(const IXMLNodePtr &Scenario,
                                                       const std::function<std::string(int)> &NomeIntervento)
{
    if (!Scenario) return;
    // The rows are overwritten while the scenario is being read, so this copy lets a failure
    // halfway restore them as they were.
    const TRaccomandazioniPre2015 prima = Raccomandazioni;
    int n = 0;
    IXMLNodePtr unico;
    try {
        if (const IXMLNodePtr list = Scenario->FindChild("interventi"))
            for (int i = 0; i < list->GetChildCount() && n < std::min(RigheInterventi(), kRighePre2015); ++i) {
                const IXMLNodePtr e = list->GetChild(i);
                // Other elements are passed over without using up a row, as n grows just for real
                // measures.
                if (e->GetName() != "intervento") continue;
                int id = 0;
                scenarios::IdentificativoElemento(e, id);
                TRigaPre2015 &riga = Raccomandazioni.Righe[size_t(n)];
                // The row is cleared first, then named, then given its values;
                // LoadInterventoFromScenario does not touch the name.
                riga = TRigaPre2015();
                riga.Nome = NomeIntervento ? NomeIntervento(id) : std::string();
                LoadInterventoFromScenario(e, n);
                unico = e;
                ++n;
            }
        // Thrown inside the try, so the catch puts the previous measures back before the warning
        // goes on.
        if (n == 0) throw EWarning("Non sono stati aggiunti interventi migliorativi");
        // Rows past the last imported measure are cleared, so none from the earlier set remain
        // beside the new ones.
        for (int i = n; i < kRighePre2015; ++i) Raccomandazioni.Righe[size_t(i)] = TRigaPre2015();
        Raccomandazioni.PER = TRigaPre2015();
        // With a single measure the overall result is taken from that measure's node; with two or
        // more it comes from the scenario itself.
        LoadPERFromScenario(n == 1 ? unico : Scenario);
    } catch (...) {
        Raccomandazioni = prima;
        throw;
    }
    FRaccModificate = true;
    EditCertificazioni();
}

void TAttestatoPrestazioneEnergetica::ComputeClassIndex()
{
    // A negative selection means none has been made yet and counts as 0, both services.
    const int servizi = ServiziClassificazionePre2015(ServiziClassificazione < 0 ? 0 : ServiziClassificazione);
    if (!Risultati) {
        Classificazione = nullptr;
        IndiceClasse = 0;
        return;
    }
    Classificazione = Engine->GetClassificazione(Risultati, servizi);
    // The value has to cover the same services as the scale. With EPi 80 and EPacs 20, mask 3
    // gives 100, mask 1 gives 80 and mask 2 gives 20.
    const double valore = ((servizi & 1) ? EPi : 0.0) + ((servizi & 2) ? EPacs : 0.0);
    IndiceClasse = IndiceClassePre2015(Classificazione, valore);
}

void TAttestatoPrestazioneEnergetica::CheckStampa() const
{
    // The dialog can be opened without a calculation, so printing checks for one here.
    if (!Document.HasEngine() || !Risultati) throw EWarning(kCalcoloMancantePre2015);
}

void TAttestatoPrestazioneEnergetica::CancelEdits()
{
    if (InEdit(DatiGenerali)) DatiGenerali.Cancel();
    if (InEdit(Certificazioni)) Certificazioni.Cancel();
    // The lists are read again from the open queries, which drops unsaved rows and deletions
    // without writing to the database.
    RigheCatastali.Carica(*DatiCatastali);
    RigheProprietari.Carica(*Proprietari);
    ProprietarioCorrente = RigheProprietari.Count() > 0 ? 0 : -1;
    FRaccModificate = FOpzioneModificata = false;
    Loading = true;
    // The measures are read after the record has been cancelled, so the text is the stored one and
    // not an edited value.
    CaricaRaccomandazioni(Text(CampoPre2015(Certificazioni, "Interventi")));
    Loading = false;
}

} // namespace kelvo::certificates
