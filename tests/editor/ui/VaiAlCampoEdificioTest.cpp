// Go-to-field on the building's element pages, offscreen: every row the data
// checks write on a building, an unheated zone, a room, a room's structure
// (each kind of ground exchange), a door or a thermal bridge of a room,
// followed as a double click follows it, lands on the control the row names,
// focused and in sight. A control renamed on a page, or a row pointing at a
// control no page has, breaks this.

#include "FinestraEdificioProva.h"
#include "UiTestMain.h"

#include "document/TreeKinds.h"
#include "editor/ui/certificazione/frmVerificaDati.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "lib/db/GenUtilsData.h"

#include <QApplication>
#include <QTest>
#include <QVariant>

using namespace kelvo;
using namespace kelvo::editor::ui;
using kelvo::editor::ui::testing::ProgrammaConDati;

namespace {

// The element the rows are about, and how it is made wrong.
struct CasoEdificio {
    const char *Nome;
    int Tipo;        // node kind
    int Tipologia;   // a room structure's kind (the structure it refers to)
    const char *Sql; // the fields' values that call for the rows
};

const CasoEdificio kCasiEdificio[] = {
    {"edificio", document::tree::kEdificio, 0, "SuperficiePianta = NULL, SuperficiePiantaFormula = NULL"},
    {"zona non riscaldata", document::tree::kZonaNonCalcolata, 0, "TipoLocale = NULL"},
    {"locale riscaldato", document::tree::kStanzaRiscaldata, 0,
     "Area = NULL, AreaFormula = NULL, Volume = NULL, VolumeFormula = NULL, Ti = NULL, Ricambi = NULL, "
     "Perimetro = NULL, PerimetroFormula = NULL"},
    {"locale non riscaldato", document::tree::kStanzaNonRiscaldata, 0, "Volume = NULL, VolumeFormula = NULL"},
    {"parete esterna", document::tree::kStanzaStruttura, 0,
     "AreaLorda = NULL, Area = NULL, AreaFormula = NULL, TipoTerreno = 0, Esposizione = NULL"},
    {"parete interrata", document::tree::kStanzaStruttura, 0, "AreaLorda = 10, TipoTerreno = 3, z = NULL, Ug = NULL"},
    {"parete verso un locale", document::tree::kStanzaStruttura, 1, "AreaLorda = 10, RoomID = NULL"},
    {"pavimento su terreno isolato", document::tree::kStanzaStruttura, 2,
     "AreaLorda = 10, TipoTerreno = 1, TipoIsolamento = 1, SpessorePareti = NULL, dis = NULL, Lambdais = NULL, "
     "D = NULL"},
    {"pavimento su spazio aerato", document::tree::kStanzaStruttura, 2,
     "AreaLorda = 10, TipoTerreno = 2, SpessorePareti = NULL, z = NULL, Uw = NULL, Epsilon = NULL, Ug = NULL"},
    {"pavimento interrato", document::tree::kStanzaStruttura, 2,
     "AreaLorda = 10, TipoTerreno = 3, SpessorePareti = NULL, z = NULL"},
    {"porta", document::tree::kPorta, 0, "Area = NULL, AreaFormula = NULL"},
    {"ponte termico", document::tree::kPonteTermico, 0, "Lunghezza = NULL"},
};

const char *TabellaEdificio(int tipo)
{
    switch (tipo) {
    case document::tree::kEdificio: return "Edifici";
    case document::tree::kZonaNonCalcolata: return "[Zone]";
    case document::tree::kStanzaRiscaldata:
    case document::tree::kStanzaNonRiscaldata: return "Stanze";
    case document::tree::kStanzaStruttura: return "Stanze_Strutture";
    case document::tree::kPorta: return "Stanze_Strutture_Serramenti";
    default: return "Stanze_Strutture_PontiTermici";
    }
}

// The names a row's address asks to pass through, outermost first.
std::vector<QString> NomiIndirizzoEdificio(const std::string &indirizzo)
{
    std::vector<QString> r;
    for (const QString &n : QString::fromStdString(indirizzo.substr(0, indirizzo.find('|'))).split('.'))
        if (!n.isEmpty() && !n.startsWith("Bands[")) r.push_back(n);
    return r;
}

// A control answers to its object name and to the further names its page gave it.
bool StessoNomeEdificio(const QWidget *w, const QString &nome)
{
    return w->objectName() == nome || w->property("kelvoNomiVerifica").toStringList().contains(nome);
}

// Whether the focused control is the one named (or inside it, as an inner
// editor is) and sits inside every frame the address names.
bool RaggiuntoEdificio(QWidget *focus, QWidget *pagina, const std::vector<QString> &nomi)
{
    if (!focus || nomi.empty()) return false;
    int atteso = int(nomi.size()) - 1;
    for (QWidget *w = focus; w && atteso >= 0; w = w->parentWidget()) {
        if (StessoNomeEdificio(w, nomi[size_t(atteso)])) --atteso;
        if (w == pagina) break;
    }
    return atteso < 0;
}

// A new project with a building, unit, zone and room made from the tree's
// menu, an unheated zone with its room, and the elements of the cases.
struct ProgettoVaiAlCampo : testing::FinestraEdificio {
    int edificio = 0, zona = 0, locale = 0, zonaNonRiscaldata = 0, localeNonRiscaldato = 0, parete = 0, superficie = 0;

    ProgettoVaiAlCampo()
    {
        if (!form) return;
        db::TDataSet &g = doc->DatiGenerali;
        g.Edit();
        // A new building: the ground exchange and the unheated volumes are calculated, the footprint checked.
        const std::pair<const char *, Variant> generali[] = {
            {"Comune", Variant("Alessandria")}, {"Provincia", Variant("AL")}, {"Prov1", Variant("AL")},
            {"Prov2", Variant("AL")}, {"Zona", Variant("E")}, {"GradiGiorno", Variant(2559)},
            {"TempEsterna", Variant(-8.0)}, {"Classificazione", Variant(0)}, {"CalcoloTerreno", Variant(true)},
            {"TipoVerifica", Variant(1)}, {"TipoIntervento", Variant(1)},
        };
        for (const auto &[campo, valore] : generali) g.FieldByName(campo).SetValue(valore);
        g.Post();
        Focus(document::tree::kEdifici);
        edificio = Menu("btnNuovoEdificio", "Palazzina B");
        Menu("btnNuovoSubalterno", "Interno 1");
        zona = Menu("btnNuovaZona", "Zona giorno");
        locale = Menu("btnNuovoLocaleRisc", "Soggiorno");
        zonaNonRiscaldata = Elemento(doc->Zone, "Cantina", Cartella(document::tree::kZoneNonCalcolate),
                                     document::tree::kZonaNonCalcolata, {{"Riscaldata", false}, {"Tipo", 2}});
        localeNonRiscaldato = Elemento(doc->Stanze, "Ripostiglio", zonaNonRiscaldata, document::tree::kStanzaNonRiscaldata,
                                       {{"ParentID", zonaNonRiscaldata}});
        parete = Struttura(0);
        superficie = Elemento(doc->Stanze_Strutture, "Parete della porta", locale, document::tree::kStanzaStruttura,
                              {{"ParentID", locale}, {"StructID", parete}, {"AreaLorda", 10.0}, {"Esposizione", 1}});
        // A skylight in the room: its lighting asks for the room's perimeter.
        const int lucernario = Elemento(doc->Finestre, "Lucernario", Cartella(document::tree::kFinestre), 53,
                                        {{"Tipologia", 6}, {"AreaTotale", 1.0}});
        Elemento(doc->Stanze_Strutture_Serramenti, "Lucernario", superficie, document::tree::kFinestra,
                 {{"ParentID", superficie}, {"StructID", lucernario}, {"Area", 1.0}});
    }
    int Cartella(int kind) const
    {
        return db::LookupValue(doc->Connection, "SELECT MIN(ID) FROM Tree WHERE Tipo = ?", kind).AsInteger();
    }
    // A node with its row, through the dataset; the tree shows it.
    int Elemento(db::TQXDataSet &ds, const std::string &nome, int padre, int tipo,
                 std::initializer_list<std::pair<const char *, Variant>> campi)
    {
        const int id = doc->AddTreeNode(nome, padre, tipo, 1);
        if (!ds.Active()) ds.Open();
        ds.Append();
        ds.FieldByName("ID").SetAsInteger(id);
        for (const auto &[c, v] : campi) ds.FieldByName(c).SetValue(v);
        ds.Post();
        form->TreeForm()->DBTree.RefreshTree();
        framework::ui::test::TestProgram::Settle();
        return id;
    }
    // A structure of the envelope archive of that kind.
    int Struttura(int tipologia)
    {
        return Elemento(doc->Strutture, "Struttura " + std::to_string(tipologia), Cartella(document::tree::kPareti), 50,
                        {{"Tipologia", tipologia}, {"Dati_Produttore", true}, {"U", 0.3}});
    }
    // The element of the case, in place.
    int Crea(const CasoEdificio &c)
    {
        switch (c.Tipo) {
        case document::tree::kEdificio: return edificio;
        case document::tree::kZonaNonCalcolata: return zonaNonRiscaldata;
        case document::tree::kStanzaRiscaldata: return locale;
        case document::tree::kStanzaNonRiscaldata: return localeNonRiscaldato;
        case document::tree::kStanzaStruttura:
            return Elemento(doc->Stanze_Strutture, c.Nome, locale, c.Tipo,
                            {{"ParentID", locale}, {"StructID", Struttura(c.Tipologia)}});
        case document::tree::kPorta: {
            const int porta = Elemento(doc->Strutture, "Portoncino", Cartella(document::tree::kPorte), 51,
                                       {{"Tipologia", 0}, {"Dati_Produttore", true}, {"U", 2.0}});
            return Elemento(doc->Stanze_Strutture_Serramenti, c.Nome, superficie, c.Tipo,
                            {{"ParentID", superficie}, {"StructID", porta}, {"Area", 2.0}});
        }
        default: {
            const int ponte = Elemento(doc->PontiTermici, "Angolo", Cartella(document::tree::kPontiTermici), 54,
                                       {{"Psi", 0.1}});
            return Elemento(doc->Stanze_Strutture_Ponti, c.Nome, superficie, c.Tipo,
                            {{"ParentID", superficie}, {"PonteID", ponte}, {"Lunghezza", 1.0}});
        }
        }
    }
    void Rileggi()
    {
        for (db::TDataSet *d : {&doc->Tree, &doc->Edifici, &doc->Zone, &doc->Stanze, &doc->Stanze_Strutture,
                                &doc->Stanze_Strutture_Serramenti, &doc->Stanze_Strutture_Ponti})
            if (d->Active()) db::RequeryDataSet(*d);
        form->TreeForm()->DBTree.RefreshTree();
        form->TreeForm()->DBTree.FullExpand();
        form->TreeForm()->Tree->ApplyState();
        Focus(document::tree::kCertificazione);
    }
};

} // namespace

class VaiAlCampoEdificioTest : public QObject {
    Q_OBJECT
private slots:
    void init() { RegistraVerificaDati(); }
    void cleanup()
    {
        framework::ui::RegisterVerificaDatiFormClasses(nullptr, nullptr, {});
        RegistraApriArchivioVerifica({});
    }

    void everyBuildingAndRoomRowLandsOnItsField()
    {
        ProgrammaConDati programma;
        ProgettoVaiAlCampo p;
        QVERIFY(p.form && p.locale && p.localeNonRiscaldato && p.superficie);
        document::TDocument &doc = *p.doc;
        p.window->show();
        QApplication::setActiveWindow(p.window->window());

        // Nothing left in edit to write over the faults made below.
        p.Focus(document::tree::kCertificazione);
        // An office, whose lighting is calculated.
        db::ExecSQLParams(doc.Connection, "UPDATE [Zone] SET Classificazione = 4 WHERE ID = ?", p.zona);
        std::vector<std::pair<const CasoEdificio *, int>> elementi;
        for (const CasoEdificio &c : kCasiEdificio) {
            const int id = p.Crea(c);
            QVERIFY2(id > 0, c.Nome);
            db::ExecSQLParams(doc.Connection, std::string("UPDATE ") + TabellaEdificio(c.Tipo) + " SET " + c.Sql + " WHERE ID = ?",
                              id);
            elementi.emplace_back(&c, id);
        }
        p.Rileggi();

        framework::TVerificaDatiTable righe;
        {
            TVerificaDatiForm window(doc);
            window.Prepare(&doc, nullptr, nullptr);
            for (const auto *t : {&window.Essenziali, &window.Importanti})
                for (const auto &r : t->Rows())
                    if (!r.Controllo.empty() && r.Archivio == 0) righe.Add(r, false);
        }

        // Every miss is listed at once: a renamed control shows all its rows.
        QStringList mancati;
        for (const auto &[caso, id] : elementi) {
            int trovate = 0;
            for (const auto &r : righe.Rows()) {
                if (r.ID != id) continue;
                ++trovate;
                const QString dove =
                    QString::fromStdString(std::string(caso->Nome) + ": \"" + r.Descrizione + "\" -> " + r.Controllo);
                p.form->PostGoToItem(id, r.Controllo);
                framework::ui::test::TestProgram::Settle();
                QWidget *pagina = p.form->TreeForm()->MultiPage->CurrentPage();
                if (p.form->FocusedID() != id || !pagina) {
                    mancati << dove + " (the element's page is not shown)";
                    continue;
                }
                QWidget *focus = pagina->window()->focusWidget();
                if (!RaggiuntoEdificio(focus, pagina, NomiIndirizzoEdificio(r.Controllo)) || !focus->isVisible())
                    mancati << dove + " on " + pagina->metaObject()->className() + ", focus on " +
                                   (focus ? focus->objectName() : QStringLiteral("nothing"));
            }
            // Each case is made to call for rows on its element.
            if (!trovate) mancati << QString::fromLatin1(caso->Nome) + ": no row";
        }
        for (const QString &m : mancati) qWarning("%s", qPrintable(m));
        QVERIFY2(mancati.isEmpty(), qPrintable(mancati.value(0)));
    }
};

KELVO_UI_TEST(VaiAlCampoEdificioTest);
#include "VaiAlCampoEdificioTest.moc"
