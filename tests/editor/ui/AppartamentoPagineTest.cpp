// A new user describes a two-room flat in Alessandria through the pages of
// a new project, without a floor plan: the site from the municipality
// archive, the walls, roof, floor on the ground and window of the building,
// one dwelling unit with one heated zone and two rooms with their
// surfaces and a window, a gas boiler in the zone's plant and a
// certificate of the unit; the calculation command gives the certificate an
// energy index and a class.

#include "AppartamentoProva.h"
#include "UiTestMain.h"

#include "engine/rules/Certificazioni.h"
#include "engine/rules/Classificazioni.h"
#include "editor/EdificioRisultati.h"
#include "editor/ImportExport.h"
#include "framework/dmArchiveKelvo.h"
#include "lib/db/GenUtilsDB.h"

#include <cmath>

using namespace kelvo;
using namespace kelvo::editor::ui;
using kelvo::editor::ui::testing::Appartamento;
using kelvo::editor::ui::testing::CalcolaAppartamento;
using kelvo::editor::ui::testing::DigitaAppartamento;
using kelvo::editor::ui::testing::ProgrammaAppartamento;

namespace {

// The calculation command as the user runs it, with the data checks on (no
// check may stop it), and the certificate's results.
struct Esito {
    // One row per certificate of the document. Calcola insists on exactly one, so callers may read
    // righe[0] once they have checked that the test has not failed.
    std::vector<editor::TRigaCertificazione> righe;
    // Set as the last step of Calcola; it stays empty when an earlier check ends that function.
    std::string classe;
};

// The Qt Test macros return from this function alone, not from the test slot, so a caller has to
// look at currentTestFailed() before using e.
void Calcola(Appartamento &d, Esito &e)
{
    CalcolaAppartamento(d);
    // CalcolaAppartamento verifies that an engine exists, but its failed check only ends that
    // helper. Without this line the code below would go on to ask for an engine that may not be
    // there.
    if (QTest::currentTestFailed()) return;
    const engine::IUNIEnginePtr motore = d.doc->GetEngine();
    e.righe = editor::RigheCertificazioni(*d.doc, motore);
    QCOMPARE(int(e.righe.size()), 1);
    const editor::TRigaCertificazione &r = e.righe[0];
    // Infinity would pass the comparison with zero, hence the isfinite test. The failure text
    // carries the value and the messages the program showed during the calculation.
    QVERIFY2(std::isfinite(r.EPgl) && r.EPgl > 0, qPrintable(QString::number(r.EPgl) + " | " + d.messaggi.join("|")));
    QVERIFY(r.EPH > 0);
    const engine::IUNICertificazionePtr cert = motore->GetCertificazioni()->GetItem(0);
    // The class is looked up from the same EPgl that the row reports, so index and class in Esito
    // belong together.
    const engine::IUNIClassificazionePtr classe = motore->GetClassificazione(cert, 1)->Classifica(r.EPgl);
    QVERIFY(classe && !classe->GetClasse().empty());
    e.classe = classe->GetClasse();
}

// The same flat written straight into the document's datasets, with the
// values the user typed and chose on the pages and nothing a page derives
// from them (surface resistances, glazing frame area, the wall's net area,
// the rooms' design loads): what the engine needs must come from the data,
// whichever way it was entered.
struct AppartamentoDati {
    Appartamento &d;
    explicit AppartamentoDati(Appartamento &a) : d(a) {}

    using Campi = std::vector<std::pair<const char *, Variant>>;
    // Ends an edit that the caller has begun: the dataset must already be in Append or Edit state,
    // and the Post here stores the record.
    static void Scrivi(db::TDataSet &dati, const Campi &campi)
    {
        for (const auto &[nome, valore] : campi) dati.FieldByName(nome).SetValue(valore);
        dati.Post();
    }
    // Creates the tree node first and uses its id as the record's ID, so node and record share one
    // key. The returned id then serves as a parent for further nodes or as a reference in fields
    // such as StructID and ID_Vetrata.
    int Oggetto(db::TQXDataSet &dati, const std::string &nome, int parent, int tipo, int posizione, Campi campi)
    {
        const int id = d.doc->AddTreeNode(nome, parent, tipo, posizione);
        if (!dati.Active()) dati.Open();
        dati.Append();
        // The list is taken by value, so adding the ID in front leaves the caller's fields
        // untouched.
        campi.insert(campi.begin(), {"ID", id});
        Scrivi(dati, campi);
        return id;
    }
    void Modifica(db::TQXDataSet &dati, int id, const Campi &campi)
    {
        if (!dati.Active()) dati.Open();
        // A missing record ends the method before Edit, so the values cannot land on whichever
        // record happens to be current. Costruisci itself carries on, and the test notices through
        // currentTestFailed().
        QVERIFY2(dati.Locate("ID", id), qPrintable(QString::number(id)));
        dati.Edit();
        Scrivi(dati, campi);
    }
    // Runs on the connection, not through a dataset. The parameter is a single value for one
    // placeholder, or a Variant::Array with the values in placeholder order.
    void Esegui(const std::string &sql, const Variant &p) { db::ExecSQLParams(d.doc->Connection, sql, p); }
    // The query has no ORDER BY, so the answer is well defined only for a kind of node that the
    // project holds once.
    int Nodo(int tipo) { return d.Valore("SELECT ID FROM Tree WHERE Tipo = ?", tipo).AsInteger(); }

    // Expects the untouched new project of the window. The order follows the ids: materials before
    // the structures made of them, glazing before the window, structures and rooms before the
    // surfaces, plant before its boiler and its link to the zone. It also fills subalterno, zona
    // and centrale in d, as DigitaAppartamento does.
    void Costruisci()
    {
        // The site.
        std::optional<editor::TComuneArchivio> alessandria;
        // Only an entry with exactly this name is taken; if several have it, the last one wins.
        for (const editor::TComuneArchivio &c : editor::CercaComuni(*d.doc, "Alessandria"))
            if (c.Nome == "Alessandria") alessandria = c;
        QVERIFY(alessandria);
        editor::AssegnaComuneArchivio(*d.doc, *alessandria);
        d.doc->DatiGenerali.Edit();
        // The same site data that DigitaSito types; a change to one has to be made in the other,
        // or the comparison of the two flats loses its meaning.
        Scrivi(d.doc->DatiGenerali, {{"LambdaTerreno", 2.0}, {"Indirizzo", Variant("Via Dante")},
                                     {"Civico", Variant("12")}, {"CAP", Variant("15121")}, {"Classificazione", 0}});

        // The structures, their U that of their layers (inside first).
        auto materiale = [&](const char *nome, int categoria, double densita, double lambda, double calore, double mu,
                             double spessore) {
            db::ExecSQLParams(d.doc->Connection,
                              "INSERT INTO Materiali (Posizione, Tipo, Nome, Categoria, Densita, Lambda, CaloreSpecifico, "
                              "Mu, Spessore) VALUES (1, 49, ?, ?, ?, ?, ?, ?, ?)",
                              Variant::Array({Variant(std::string(nome)), Variant(categoria), Variant(densita),
                                              Variant(lambda), Variant(calore), Variant(mu), Variant(spessore)}));
            // Reads back the id of the row just inserted, which holds as long as ids grow and
            // nothing else inserts in between.
            return d.Valore("SELECT Max(ID) FROM Materiali").AsInteger();
        };
        // Thickness is in centimetres, here and in the layers below. These figures repeat those of
        // Appartamento::ArchivioUtente and must stay equal to them.
        const int laterizio = materiale("Laterizio", 0, 800, 0.25, 840, 7, 30);
        const int forato = materiale("Laterizio forato 8 cm", 0, 800, 0.25, 840, 7, 8);
        const int plastiche = int(engine::TUNICategoriaMateriale::uecmPlasticheCellulari);
        const int eps5 = materiale("Polistirene espanso 5 cm", plastiche, 30, 0.035, 1450, 60, 5);
        const int eps7 = materiale("Polistirene espanso 7 cm", plastiche, 30, 0.035, 1450, 60, 7);
        const int eps10 = materiale("Polistirene espanso 10 cm", plastiche, 30, 0.035, 1450, 60, 10);
        const int pareti = Nodo(document::tree::kPareti), solai = Nodo(document::tree::kSolai);
        // The surface resistances are those of the structure's kind.
        auto struttura = [&](const char *nome, int cartella, int posizione, int tipologia,
                             std::vector<std::pair<int, double>> strati, double rsi, double rse) {
            // The total is the sum of the layers: 30 + 7 = 37 cm for the outside wall.
            double spessore = 0;
            for (const auto &st : strati) spessore += st.second;
            const int id = Oggetto(d.doc->Strutture, nome, cartella, 50, posizione,
                                   {{"Tipologia", tipologia}, {"Spessore", spessore}, {"Dati_Produttore", false},
                                    {"Rsi", rsi}, {"Rse", rse}});
            // Positions start at 1 and follow the order of the list, so the inside layer has to be
            // given first.
            int n = 1;
            for (const auto &[materialeStrato, cm] : strati)
                db::ExecSQLParams(d.doc->Connection,
                                  "INSERT INTO Strutture_Strati (ID_Struttura, ID_Materiale, Posizione, Spessore) "
                                  "VALUES (?, ?, ?, ?)",
                                  Variant::Array({Variant(id), Variant(materialeStrato), Variant(n++), Variant(cm)}));
            return id;
        };
        // The layers give 0.13 + 0.30/0.25 + 0.07/0.035 + 0.04 = 3.37 m²K/W, so U is 1/3.37 =
        // 0.297, the value quoted in DigitaAppartamento.
        const int muro = struttura("Muro esterno", pareti, 1, 0, {{laterizio, 30}, {eps7, 7}}, 0.13, 0.04);
        // The id is dropped because no room surface uses the partition; it is created since the
        // pages create it too. Its resistance is 0.13 + 0.32 + 0.13 = 0.58, so U is 1.72.
        struttura("Tramezzo", pareti, 2, 1, {{forato, 8}}, 0.13, 0.13);
        const int tetto = struttura("Copertura", solai, 1, 6, {{laterizio, 30}, {eps10, 10}}, 0.10, 0.04);
        const int pavimento = struttura("Pavimento su terreno", solai, 2, 2, {{laterizio, 30}, {eps5, 5}}, 0.17, 0.04);
        const int vetrata = Oggetto(d.doc->Vetrate, "Vetrocamera", Nodo(document::tree::kVetrate), 52, 1,
                                    {{"Tipologia", 0}, {"TipoVetrata", 1}, {"Dati_Produttore", true}, {"U", 1.3},
                                     {"Emissivita", 0.837}});
        // The typed window in numbers: 1.2 × 1.5 = 1.8 m² in all, glass 1.04 × 1.34 = 1.3936 m²,
        // the remaining 0.4064 m² as Af, and a glass perimeter of 2 × (1.04 + 1.34) = 4.76 m.
        const int finestra = Oggetto(d.doc->Finestre, "Finestra", Nodo(document::tree::kFinestre), 53, 1,
                                     {{"Tipologia", 0}, {"AreaTotale", 1.8}, {"ID_Vetrata", vetrata},
                                      {"Ag", 1.04 * 1.34}, {"Af", 1.8 - 1.04 * 1.34}, {"lg", 2 * (1.04 + 1.34)},
                                      {"Ug", 1.3}, {"Dati_Produttore", true}, {"U0", 1.6}, {"U", 1.6}, {"Uws", 1.6}, {"g", 0.6}});

        // The rooms of the new project's zone and their surfaces.
        d.subalterno = Nodo(document::tree::kSubalterno);
        d.zona = Nodo(document::tree::kZonaTermica);
        d.centrale = Nodo(document::tree::kCentraleTermica);
        // Area and volume are the results of the formulas typed on the room page: 5 × 4 = 20 and
        // 20 × 2.7 = 54; for the bedroom 4 × 4 = 16 and 16 × 2.7 = 43.2. ParentID repeats the
        // parent of the tree node.
        const int soggiorno = Oggetto(d.doc->Stanze, "Soggiorno", d.zona, document::tree::kStanzaRiscaldata, 1,
                                      {{"ParentID", d.zona}, {"Area", 20.0}, {"Volume", 54.0}, {"Ti", 20.0},
                                       {"Ricambi", 0.5}});
        const int camera = Oggetto(d.doc->Stanze, "Camera", d.zona, document::tree::kStanzaRiscaldata, 2,
                                   {{"ParentID", d.zona}, {"Area", 16.0}, {"Volume", 43.2}, {"Ti", 20.0},
                                    {"Ricambi", 0.5}});
        // Gross and net area differ only where the window sits: 5 × 2.7 = 13.5, less 1.8, leaves
        // 11.7. Exposures 1, 7 and 5 are the south, east and north walls of the typed flat; roof
        // and slab carry 0.
        const struct {
            int Locale;
            const char *Nome;
            int Struttura, Esposizione;
            double Lorda, Netta;
        } superfici[] = {
            {soggiorno, "Muro esterno", muro, 1, 13.5, 11.7}, {soggiorno, "Muro esterno", muro, 7, 10.8, 10.8},
            {camera, "Muro esterno", muro, 5, 10.8, 10.8},    {camera, "Muro esterno", muro, 7, 10.8, 10.8},
            {soggiorno, "Copertura", tetto, 0, 20, 20},       {soggiorno, "Pavimento su terreno", pavimento, 0, 20, 20},
            {camera, "Copertura", tetto, 0, 16, 16},          {camera, "Pavimento su terreno", pavimento, 0, 16, 16},
        };
        // Zero means that no surface has been created yet; the position counter runs on across
        // both rooms.
        int sud = 0, posizione = 1;
        for (const auto &s : superfici) {
            const int id = Oggetto(d.doc->Stanze_Strutture, s.Nome, s.Locale, document::tree::kStanzaStruttura,
                                   posizione++,
                                   {{"ParentID", s.Locale}, {"StructID", s.Struttura}, {"Esposizione", s.Esposizione},
                                    {"AreaLorda", s.Lorda}, {"Area", s.Netta}});
            // Keeps the id of the first surface, which receives the window below. The south wall
            // of the living room must therefore remain the first row of the table.
            if (!sud) sud = id;
            // The slab on the ground, as its page takes it: the edge along the outside walls, their thickness.
            if (s.Struttura == pavimento)
                Esegui("UPDATE Stanze_Strutture SET TipoTerreno = 1, PerimetroPavimento = ?, SpessorePareti = 0.3 WHERE ID = ?",
                       Variant::Array({Variant(s.Locale == soggiorno ? 9.0 : 8.0), Variant(id)}));
        }
        // The window hangs from the wall surface, not from the room, and its 1.8 m² are what the
        // net area of that wall already leaves out.
        Oggetto(d.doc->Stanze_Strutture_Serramenti, "Finestra", sud, document::tree::kFinestra, 1,
                {{"ParentID", sud}, {"StructID", finestra}, {"Area", 1.8}});

        // The plant's heating distribution and its gas boiler.
        Esegui("UPDATE Distribuzione SET Tf = 70, Tr = 55, Portata = 400 WHERE IDCentrale = ? AND Servizio = 0",
               d.centrale);
        // The fuel gets no tree node here, so no ID is written and the id is read back after the
        // Post.
        if (!d.doc->Combustibili.Active()) d.doc->Combustibili.Open();
        d.doc->Combustibili.Append();
        Scrivi(d.doc->Combustibili, {{"Nome", Variant("Metano di rete")}, {"Tipo", 61}, {"Tipologia", 1},
                                     {"fp", 1.05}, {"fprinn", 0.0}, {"fem", 0.2}, {"Stato", 0}, {"PCI", 9.45}});
        const int metano = d.Valore("SELECT Max(ID) FROM Combustibili").AsInteger();
        // The catalogue's condensing boiler, as the import palette copies it.
        {
            framework::TArchiveKelvo *base = framework::ui::GetDocsManager().GetBaseArchiveKelvo();
            QVERIFY(base);
            editor::TImportExport ie(*d.doc);
            // Tells the import that the palette shows the shipped archive, which is where the
            // query below reads the boiler.
            ie.SorgentePalette = [] { return int(editor::TImportExport::SorgenteBase); };
            auto q = db::NewSQLQuery(base->Connection, "SELECT * FROM GeneratoriTermici WHERE ID = ?",
                                     Variant(kelvo::editor::ui::testing::kCaldaiaCatalogo));
            q->Open();
            QVERIFY(!q->Eof());
            // The drop is prepared before the node kind is mapped and the data copied, and
            // FinishDrop closes it. The arguments describe the target: the plant, its kind and its
            // parent in the tree.
            ie.PrepareDrop(55, d.centrale, document::tree::kCentraleTermica,
                           db::VarToIntZero(d.Valore("SELECT ParentID FROM Tree WHERE ID = ?", d.centrale)));
            // The node comes first because CopyNodeData needs its id; the update below then finds
            // the copied boiler under that same id.
            const int nodo = d.doc->AddTreeNode(q->FieldByName("Nome").AsString(), d.centrale, ie.MapNodeType(55), 2);
            QCOMPARE(ie.CopyNodeData(*q, nodo, Variant(d.centrale)), 1);
            ie.FinishDrop();
            // The choices made by hand on the boiler page after the import: its fuel, entry 2 of
            // cbUbicazione and entry 0 of FluidoEdit.
            Esegui("UPDATE GeneratoriTermici SET Combustibile = ?, Ubicazione = 2, bioFluido = 0 WHERE ID = ?",
                   Variant::Array({Variant(metano), Variant(nodo)}));
        }

        // The zone: envelope, no cooling, fve,t, its subsystems and the plant serving it.
        Modifica(d.doc->Zone, d.zona,
                 {{"Volume", 108.0}, {"Superficie", 9 * 2.7 + 4 * 2.7 * 2 + 36 * 2}, {"RaffrescamentoAssente", true},
                  {"Fvet", 1.0}});
        // The updates from here on rely on rows that the new project already has for its zone. An
        // UPDATE that matches no row changes nothing and reports nothing.
        Esegui("UPDATE Zone_Sistemi SET REmiss = 95, RReg = 97, P = 2400, NumTerm = 4 WHERE ParentID = ? AND Servizio = 0",
               d.zona);
        // Distribuzione holds the plant's rows and the zone's: those of the plant are found by
        // IDCentrale, these by the IDSistema of the zone's systems. Both need the 70/55
        // temperatures and the flow, as both pages are typed.
        Esegui("UPDATE Distribuzione SET Tf = 70, Tr = 55, Portata = 400, RDis = 95 WHERE Servizio = 0 AND IDSistema IN "
               "(SELECT ID FROM Zone_Sistemi WHERE ParentID = ?)",
               d.zona);
        // Servizio 1 is the hot water, whose distribution gets 90 where heating gets 95.
        Esegui("UPDATE Distribuzione SET RDis = 90 WHERE Servizio = 1 AND IDSistema IN "
               "(SELECT ID FROM Zone_Sistemi WHERE ParentID = ?)",
               d.zona);
        if (!d.doc->Zone_Centrali.Active()) d.doc->Zone_Centrali.Open();
        d.doc->Zone_Centrali.Append();
        Scrivi(d.doc->Zone_Centrali, {{"IDZona", d.zona}, {"IDCentrale", d.centrale}, {"Servizi", 3}, {"Posizione", 1}});

        // A certificate of the unit.
        const int calcolo = Nodo(document::tree::kCalcoloEdificio);
        // The certificate record needs nothing but its ID; the unit it covers is tied to it by the
        // separate row written next.
        const int certificato = Oggetto(d.doc->Certificazioni, "APE Interno 1", calcolo, 149, 1, {});
        if (!d.doc->Certificazioni_Subalterni.Active()) d.doc->Certificazioni_Subalterni.Open();
        d.doc->Certificazioni_Subalterni.Append();
        Scrivi(d.doc->Certificazioni_Subalterni,
               {{"CertificazioneID", certificato}, {"SubalternoID", d.subalterno}, {"Posizione", 1}});
        // Reopening makes the dataset read the tree again with the nodes added above, before the
        // window handles its pending events.
        d.doc->Tree.Close();
        d.doc->Tree.Open();
        framework::ui::test::TestProgram::Settle();
    }
};

} // namespace


// Each test builds its own program and project, so neither depends on the other having run.
// Exceptions are caught inside the slots and turned into failures with their text, since Qt Test
// does not expect them to leave a slot.
class AppartamentoPagineTest : public QObject {
    Q_OBJECT
private slots:
    void aTwoRoomFlatTypedThroughThePagesIsCalculated()
    {
        try {
            // Declared before the flat so that it is destroyed after it: the window goes away
            // while the program and its registered pages still exist.
            ProgrammaAppartamento programma;
            Appartamento d;
            QVERIFY(d.form);
            DigitaAppartamento(d);
            if (QTest::currentTestFailed()) return;
            Esito e;
            Calcola(d, e);
            if (QTest::currentTestFailed()) return;
            qInfo("EPgl,nren %.1f %s, class %s", e.righe[0].EPgl, e.righe[0].UMEP.c_str(), e.classe.c_str());
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

    // The flat typed through the pages and the same flat written into the
    // datasets give the same results: a page that stores a value the engine
    // reads differently shows here.
    void theSameFlatBuiltThroughTheDatasetsGivesTheSameNumbers()
    {
        try {
            ProgrammaAppartamento programma;
            // Both results live outside the inner block because the first flat, with its document
            // and engine, is gone when they are compared.
            Esito pagine, dati;
            {
                Appartamento d;
                QVERIFY(d.form);
                DigitaAppartamento(d);
                if (QTest::currentTestFailed()) return;
                Calcola(d, pagine);
                if (QTest::currentTestFailed()) return;
                // Closed without saving, as a user starts the second project.
                framework::ui::SetMessageHandler(d.prima);
                // The flat's own handler answers Yes wherever that button is offered, so the
                // earlier handler is put back first. The answer has to be queued before
                // CloseDocument, which asks its question while it runs.
                programma.Answers.push_back(QMessageBox::No);
                d.window->CloseDocument();
                framework::ui::test::TestProgram::Settle();
            }
            Appartamento d;
            QVERIFY(d.form);
            // The temporary only borrows d, so everything it builds stays in the document after it
            // is gone.
            AppartamentoDati(d).Costruisci();
            if (QTest::currentTestFailed()) return;
            Calcola(d, dati);
            if (QTest::currentTestFailed()) return;
            const editor::TRigaCertificazione &a = pagine.righe[0], &b = dati.righe[0];
            // Logged ahead of the checks, so the figures of both flats are in the output even when
            // a comparison fails.
            qInfo("pages EPgl %.3f EPH %.3f EPW %.3f; datasets EPgl %.3f EPH %.3f EPW %.3f", a.EPgl, a.EPH, a.EPW,
                  b.EPgl, b.EPH, b.EPW);
            const struct {
                const char *Nome;
                double Pagine, Dati;
            } indici[] = {{"EPgl", a.EPgl, b.EPgl}, {"EPH", a.EPH, b.EPH}, {"EPW", a.EPW, b.EPW},
                          {"etaH", a.etaH, b.etaH}, {"etaW", a.etaW, b.etaW}};
            // The tolerance is absolute and the same for all five indices: 80.00 against 80.04
            // passes, against 80.06 fails. A NaN on either side fails too, because the comparison
            // is then false.
            for (const auto &i : indici)
                QVERIFY2(std::abs(i.Pagine - i.Dati) <= 0.05,
                         qPrintable(QString("%1: %2 through the pages, %3 through the datasets")
                                        .arg(i.Nome).arg(i.Pagine, 0, 'f', 3).arg(i.Dati, 0, 'f', 3)));
            QCOMPARE(QString::fromStdString(b.UMEP), QString::fromStdString(a.UMEP));
            // Compared exactly, so two indices within the tolerance but on opposite sides of a
            // class limit still fail here.
            QCOMPARE(QString::fromStdString(dati.classe), QString::fromStdString(pagine.classe));
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }
};

// The .moc file is included after this because the Q_OBJECT class is defined in a source file, so
// its meta-object code has to be compiled in this same unit.
KELVO_UI_TEST(AppartamentoPagineTest);

#include "AppartamentoPagineTest.moc"
