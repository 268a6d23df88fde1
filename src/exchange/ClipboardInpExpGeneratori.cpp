/*
 * Pastes a solar thermal or photovoltaic generator from an XML exchange document on the clipboard
 * into the document tree and its tables. Both entry points run the same routine, steered by a
 * constant record that gives the expected document kind, the node type and the default name. The
 * routine reads the XML and checks its monthly series, then, inside one transaction, makes room
 * among the siblings and adds one node with its record per field, or a single one when there are
 * no fields. Solar pastes also add storage tanks to their own folder. The caller gets the ID of
 * the first new node.
 */
#include "exchange/ClipboardInpExp.h"

#include "document/TreeKinds.h"
#include "document/dmDocument.h"
#include "document/TransazioneDocumento.h"
#include "engine/core/Series.h"
#include "engine/core/Utils.h"
#include "engine/envelope/KelvoEngine.h"
#include "exchange/ClipboardUtils.h"
#include "lib/db/GenUtilsDB.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

#include <cmath>
#include <cstdio>

namespace kelvo::exchange {

namespace {

constexpr int kTipoGeneratoreTermico = 55;
constexpr int kTipoAccumulo = 56;
constexpr int kTipoGeneratoreElettrico = 57;
constexpr int kTipoCartellaAccumuli = 118;

// Solare also decides which table is filled, which series are checked, where the nodes go and
// whether tanks follow. Caption names a node whose XML has no name and, in lower case, completes
// the warning for a wrong clipboard.
struct TTipoIncolla {
    bool Solare;  // solar thermal, else photovoltaic
    const char *Caption;
    const char *Kind;
    int TipoAlbero;
};

const TTipoIncolla kSolareTermico{true, "Generatore solare termico", "SolareTermico", kTipoGeneratoreTermico};
const TTipoIncolla kFotovoltaico{false, "Generatore fotovoltaico", "Fotovoltaico", kTipoGeneratoreElettrico};

// This reader and the two below accept a null parent as well as a missing child and answer with
// empty text or zero, so lookups can be chained without tests. A missing number therefore looks
// the same as a written 0.
std::string Testo(const IXMLNodePtr &Padre, const char *Nome)
{
    const IXMLNodePtr n = Padre ? Padre->FindChild(Nome) : nullptr;
    return n ? n->GetText() : std::string();
}

double Reale(const IXMLNodePtr &Padre, const char *Nome)
{
    const IXMLNodePtr n = Padre ? Padre->FindChild(Nome) : nullptr;
    return n ? n->GetAsFloat() : 0.0;
}

int Intero(const IXMLNodePtr &Padre, const char *Nome)
{
    const IXMLNodePtr n = Padre ? Padre->FindChild(Nome) : nullptr;
    return n ? n->GetAsInteger() : 0;
}

// The field's element, else the generator's.
IXMLNodePtr DaCampo(const IXMLNodePtr &Campo, const IXMLNodePtr &Generatore, const char *Nome)
{
    // Presence alone decides: an element found in the field wins even if it is empty or zero. The
    // generator must not be null, since it is used without a test.
    if (Campo)
        if (IXMLNodePtr n = Campo->FindChild(Nome)) return n;
    return Generatore->FindChild(Nome);
}

// Twelve months under their fixed names (missing months 0).
engine::TUNIMonthValues Mesi(const IXMLNodePtr &Serie)
{
    engine::TUNIMonthValues v{};
    for (int m = 1; m <= 12; ++m) {
        const IXMLNodePtr n = Serie ? Serie->FindChild(engine::XMLMonthName(m)) : nullptr;
        v[m] = n ? n->GetAsFloat() : 0.0;
    }
    return v;
}

// The series are stored five characters a month: a value that needs more
// would shift the columns after it and corrupt the whole series.
void VerificaLarghezza(const IXMLNodePtr &Serie, const char *Nome)
{
    if (!Serie) return;
    const engine::TUNIMonthValues v = Mesi(Serie);
    for (int m = 1; m <= 12; ++m) {
        char buf[64];
        // In printf a width of 5 is only a minimum, so a longer number spills over: 99999.4 prints
        // as 99999 and passes, 99999.6 prints as 100000 and is refused, as is -10000. Infinity and
        // NaN would fit in five characters, hence the separate finite test. A huge value is cut to
        // the buffer size but is still longer than five.
        std::snprintf(buf, sizeof buf, "%5.0f", v[m]);
        if (!std::isfinite(v[m]) || std::string(buf).size() > 5)
            throw EWarning("Il valore " + std::string(buf) + " del mese \"" + engine::XMLMonthName(m) +
                           "\" della serie \"" + Nome +
                           "\" non è ammesso: i valori mensili devono essere compresi tra -9999 e 99999. "
                           "Nessun dato è stato incollato.");
    }
}

std::vector<IXMLNodePtr> Figli(const IXMLNodePtr &Padre)
{
    std::vector<IXMLNodePtr> r;
    for (int i = 0, n = Padre ? Padre->GetChildCount() : 0; i < n; ++i) r.push_back(Padre->GetChild(i));
    return r;
}

void VerificaSerie(const TTipoIncolla &Tipo, const IXMLNodePtr &Generatore, const std::vector<IXMLNodePtr> &Campi)
{
    std::vector<IXMLNodePtr> sorgenti = Campi;
    // Without fields, one null entry makes the loop run once, and DaCampo then reads the
    // generator's own series.
    if (sorgenti.empty()) sorgenti.push_back(nullptr);
    for (const IXMLNodePtr &campo : sorgenti) {
        if (Tipo.Solare)
            for (const char *nome : {"Est_r", "Qaux_r", "Est_acs", "Qaux_acs"})
                VerificaLarghezza(DaCampo(campo, Generatore, nome), nome);
        else
            VerificaLarghezza(DaCampo(campo, Generatore, "Epv"), "Epv");
    }
}

int PosizioneInserimento(document::TDocument &Document, const TTipoIncolla &Tipo, int ParentID)
{
    // Solar nodes start at the highest position held by a generator of Tipologia 7 under this
    // parent, or at 2 when there is none. Max over no rows gives null, which is how that case
    // shows.
    if (Tipo.Solare) {
        const Variant max = db::LookupValue(Document.Connection,
                                            "SELECT Max(Tree.Posizione) FROM Tree INNER JOIN GeneratoriTermici "
                                            "ON Tree.ID = GeneratoriTermici.ID WHERE (Tree.ParentID = ?) AND "
                                            "(GeneratoriTermici.Tipologia = 7)",
                                            ParentID);
        return max.IsNull() ? 2 : max.AsInteger();
    }
    const Variant max = db::LookupValue(Document.Connection, "SELECT Max(Posizione) FROM Tree WHERE ParentID = ?", ParentID);
    // Photovoltaic nodes go after all siblings of whatever type: a highest position of 6 gives 7,
    // and an empty parent gives 1.
    return (max.IsNull() ? 0 : max.AsInteger()) + 1;
}

// Fills the record that NuovoNodo has just appended. It runs as that function's callback between
// Append and Post, so the dataset must already be in insert state, and posting is left to
// NuovoNodo.
void Riempi(const TTipoIncolla &Tipo, db::TDataSet &Dati, const IXMLNodePtr &Generatore, const IXMLNodePtr &Campo)
{
    auto set = [&](const char *nome, const Variant &v) { Dati.FieldByName(nome).SetValue(v); };
    if (!Tipo.Solare) {
        set("Tipologia", 1);
        set("TipoCalcoloPotenza", 2);
        set("MetodoCalcolo", 1);
        set("Note", Testo(Generatore, "Note"));
        set("Epv", engine::MonthlyW5D0ToStr(Mesi(DaCampo(Campo, Generatore, "Epv"))));
        const IXMLNodePtr pmax = DaCampo(Campo, Generatore, "Pmax"), area = DaCampo(Campo, Generatore, "Area");
        set("Potenza", engine::RoundToDigits(3, pmax ? pmax->GetAsFloat() : 0.0));
        set("AreaCaptante", engine::RoundToDigits(3, area ? area->GetAsFloat() : 0.0));
        return;
    }
    int servizi = Intero(Generatore, "TipoSistema");
    // A missing TipoSistema reads as 0 and is treated like a written 0: both become 3, the value
    // also given to the tank whose name mentions no service.
    if (servizi == 0) servizi = 3;
    set("Tipologia", 7);
    set("TipoCollettore", 4);
    set("TipoSistema", servizi);
    set("Note", Testo(Generatore, "Note"));
    set("MetodoCalcoloST", 1);
    set("TipologiaSolare", 0);
    const IXMLNodePtr sorgente = Campo ? Campo : Generatore;
    set("EstH", engine::MonthlyW5D0ToStr(Mesi(sorgente->FindChild("Est_r"))));
    set("QauxH", engine::MonthlyW5D0ToStr(Mesi(sorgente->FindChild("Qaux_r"))));
    set("EstW", engine::MonthlyW5D0ToStr(Mesi(sorgente->FindChild("Est_acs"))));
    set("QauxW", engine::MonthlyW5D0ToStr(Mesi(sorgente->FindChild("Qaux_acs"))));
    int num = 0;
    double paux = 0;
    if (Campo) {
        set("solInclinazione", Intero(Campo, "Tilt"));
        set("solOrientamento", Intero(Campo, "Azimut"));
        num = Intero(Campo, "Num");
        paux = Reale(Campo, "Paux");
    }
    // The coefficients of the collector are shared by all fields and are written again into each
    // field's record. If Collettori is missing they are not set at all; if it is there without a
    // Collettore, c is null and they are set to 0.
    if (const IXMLNodePtr collettori = Generatore->FindChild("Collettori")) {
        const IXMLNodePtr c = collettori->FindChild("Collettore");
        // Count and Paux come from the field when there is one, since each field has its own; only
        // a generator without fields takes them from the collector.
        if (!Campo) {
            num = Intero(c, "Num");
            paux = Reale(c, "Paux");
        }
        set("eta0", engine::RoundToDigits(3, Reale(c, "eta0")));
        set("a1", engine::RoundToDigits(3, Reale(c, "a1")));
        set("a2", engine::RoundToDigits(3, Reale(c, "a2")));
        set("IAM", engine::RoundToDigits(3, Reale(c, "IAM")));
        // The area is that of one collector times the count: 2.3 with 4 collectors gives 9.2. With
        // no count, WPn and AreaCaptante are not written here, rather than being set to 0.
        if (num > 0) {
            set("WPn", engine::RoundToDigits(0, paux));
            set("AreaCaptante", engine::RoundToDigits(3, Reale(c, "AreaApertura") * num));
        }
    }
}

int NuovoNodo(document::TDocument &Document, db::TQXDataSet &Dati, int ParentID, const std::string &Nome, int Tipo,
              int Posizione, const std::function<void()> &Compila)
{
    const std::string nome =
        db::UniqueName(Document.Connection, ParentID, Nome, "", 50, "ParentID", -1, "Nome", "Tree");
    // The node comes before the record because the record takes its ID from it. A failure further
    // down cancels only the pending record, not the node, so callers must run this inside a
    // transaction.
    const int id = Document.AddTreeNode(nome, ParentID, Tipo, Posizione);
    if (!Dati.Active()) Dati.Open();
    Dati.Append();
    try {
        Dati.FieldByName("ID").SetAsInteger(id);
        Compila();
        Dati.Post();
    } catch (...) {
        // Cancel is called only while a record is still being inserted or edited. The exception is
        // then passed on, so the caller never gets the ID of a half-made generator or tank.
        if (Dati.State() == db::dsInsert || Dati.State() == db::dsEdit) Dati.Cancel();
        throw;
    }
    return id;
}

void IncollaAccumuli(document::TDocument &Document, int ParentID, const IXMLNodePtr &Generatore)
{
    const IXMLNodePtr accumulatori = Generatore->FindChild("Accumulatori");
    // Having no tank list is normal and ends the work here, so the folder is required only when
    // the XML has the list.
    if (!accumulatori) return;
    const Variant cartella = db::LookupValue(
        Document.Connection, "SELECT TOP 1 ID FROM Tree WHERE ((ParentID = ?) AND (Tipo = ?))",
        Variant::Array({ParentID, kTipoCartellaAccumuli}));
    if (cartella.IsNull()) throw EWarning("Cartella degli accumuli non trovata: impossibile incollare gli accumuli.");
    const int idCartella = cartella.AsInteger();
    const Variant max = db::LookupValue(Document.Connection, "SELECT Max(Posizione) FROM Tree WHERE ParentID = ?", idCartella);
    // Tanks are added after those already in the folder: with 3 as the highest position the new
    // ones get 4, 5 and so on.
    int posizione = (max.IsNull() ? 0 : max.AsInteger()) + 1;
    for (const IXMLNodePtr &a : Figli(accumulatori)) {
        const char *nome = nullptr;
        int servizi = 0;
        // Kind and services are numbered differently: kind 0 gives services 2, kind 1 gives 1,
        // kind 2 gives 3. A tank without a Tipo reads as 0 and becomes a hot water tank.
        switch (Intero(a, "Tipo")) {
        case 0: nome = "Accumulo ACS"; servizi = 2; break;
        case 1: nome = "Accumulo riscaldamento"; servizi = 1; break;
        case 2: nome = "Accumulo"; servizi = 3; break;
        // This continues the loop over the tanks, not the switch. An unknown kind is skipped
        // before posizione is raised, so it leaves no gap in the numbering.
        default: continue;
        }
        const int id = NuovoNodo(Document, Document.Accumuli, idCartella, nome, kTipoAccumulo, posizione++, [&] {
            db::TDataSet &d = Document.Accumuli;
            d.FieldByName("TipoSistema").SetValue(servizi);
            d.FieldByName("V").SetValue(Reale(a, "Volume"));
            d.FieldByName("KNoto").SetValue(true);
            d.FieldByName("Solare").SetValue(true);
            d.FieldByName("Integrazione").SetValue(0);
            d.FieldByName("Ts").SetValue(engine::RoundToDigits(1, Reale(a, "Tmedia")));
            d.FieldByName("Vbu").SetValue(engine::RoundToDigits(1, Reale(a, "Vbu")));
            d.FieldByName("k").SetValue(engine::RoundToDigits(3, Reale(a, "Ust")));
        });
        // A new tank takes its plant's services when first posted; the
        // pasted tank keeps the services of its kind.
        db::TDataSet &d = Document.Accumuli;
        // Locate puts the cursor back on the new row by its ID before the value is read. A second
        // edit and post happen only if the stored services differ.
        if (d.Locate("ID", id) && d.FieldByName("TipoSistema").AsInteger() != servizi) {
            d.Edit();
            d.FieldByName("TipoSistema").SetValue(servizi);
            d.Post();
        }
    }
}

int Incolla(document::TDocument &Document, int ParentID, const TTipoIncolla &Tipo)
{
    const std::unique_ptr<TXMLDocument> appunti = ReadXMLFromClipboard();
    if (!IsExchangeDocument(appunti.get(), Tipo.Kind)) {
        const std::string parola = Utf8Lower(Tipo.Caption);
        throw EWarning("Dati di produzione del " + parola + " non trovati. Per incollare i dati di produzione del " +
                       parola + " occorre andare in Kelvo Energia, effettuare il calcolo e copiare i risultati negli appunti.");
    }
    const IXMLNodePtr generatore = appunti->EnsureRoot()->FindChild("Generatore");
    if (!generatore) throw EWarning(kMsgErroreLetturaAppunti);
    // A missing Campi element gives an empty list, just like one without children; both lead to a
    // single node filled from the generator.
    const std::vector<IXMLNodePtr> campi = Figli(generatore->FindChild("Campi"));
    // Everything that can be refused is checked before anything is written.
    VerificaSerie(Tipo, generatore, campi);

    db::TQXDataSet &dati = Tipo.Solare ? Document.GeneratoriTermici : Document.GeneratoriElettrici;
    // The tree, the generator table and the tanks are handled together, because a node and its
    // record share an ID and belong together. An exception from here on leaves the function before
    // Commit and before the calculation reset.
    document::TTransazioneDocumento transazione(Document, {&Document.Tree, &dati, &Document.Accumuli});
    const int p = PosizioneInserimento(Document, Tipo, ParentID);
    const int n = campi.empty() ? 1 : int(campi.size());
    // Room for all n nodes is made once, before the first is added. With p = 4 and three fields
    // the new nodes take positions 4, 5 and 6.
    db::ShiftTreePositions(Document.Connection.Database(), "Tree", ParentID, p, n);
    int primo = 0;
    for (int i = 0; i < n; ++i) {
        const IXMLNodePtr campo = campi.empty() ? nullptr : campi[size_t(i)];
        std::string nome = Testo(campo ? campo : generatore, "Nome");
        // A nameless field takes the caption, not the generator's name. Several such fields ask
        // for the same name, and NuovoNodo passes each through UniqueName.
        if (nome.empty()) nome = Tipo.Caption;
        const int id = NuovoNodo(Document, dati, ParentID, nome, Tipo.TipoAlbero, p + i,
                                 [&] { Riempi(Tipo, dati, generatore, campo); });
        // Zero means that no node has been made yet, so only the first ID is kept.
        if (!primo) primo = id;
    }
    if (Tipo.Solare) IncollaAccumuli(Document, ParentID, generatore);
    transazione.Commit();
    db::RequeryDataSet(Document.Tree);
    // The new generators change what the last calculation found.
    Document.NotifyCalculationReset(false);
    return primo;
}

} // namespace

int PasteSolarThermalGenerator(document::TDocument &Document, int ParentID)
{
    return Incolla(Document, ParentID, kSolareTermico);
}

int PastePVGenerator(document::TDocument &Document, int ParentID)
{
    return Incolla(Document, ParentID, kFotovoltaico);
}

} // namespace kelvo::exchange
