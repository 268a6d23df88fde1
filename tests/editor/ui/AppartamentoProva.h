#pragma once
// A new user's two-room flat in Alessandria, typed through the pages of a
// new project: the program with the shipped archives, the generator and
// envelope pages and the data checks registered as the program does; a
// window with the helpers a user's typing needs (typing into editors,
// choosing in lists, bringing tabs to the front, the tree's palettes); the
// calculation command with the data checks on. Shared by the tests that
// build on the flat.

#include "FinestraEdificioProva.h"

#include "editor/ui/involucro/ArchiviInvolucro.h"
#include "archives/ui/frameFinestra.h"
#include "archives/ui/frameStruttura.h"
#include "document/TreeKinds.h"
#include "editor/DatiClimaticiRegole.h"
#include "editor/EdificioRisultati.h"
#include "editor/ui/zone/FrameEdificioLocale.h"
#include "editor/ui/zone/FrameStanzaStruttura.h"
#include "editor/ui/certificazione/frameCertificazione.h"
#include "editor/ui/impianti/frameDistribuzione.h"
#include "editor/ui/impianti/frameEdificioCentraleTermica.h"
#include "editor/ui/zone/frameVentilazione.h"
#include "editor/ui/generali/frameEdificioDatiClimatici.h"
#include "editor/ui/involucro/frameEdificioStruttura.h"
#include "editor/ui/zone/frameEdificioZona.h"
#include "editor/ui/impianti/frameGeneratore.h"
#include "editor/ui/certificazione/frmVerificaDati.h"
#include "engine/rules/Certificazioni.h"
#include "engine/rules/Classificazioni.h"
#include "engine/envelope/Strutture.h"
#include "framework/ArchiveRules.h"
#include "framework/dmArchiveKelvo.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/frmMain.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/frmVerificaDatiBase.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/DateTime.h"

#include <QApplication>
#include <QCheckBox>
#include <QTableView>
#include <QTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <vector>

namespace kelvo::editor::ui::testing {

// The catalogue's "Caldaia a condensazione a gas 24 kW" (data/Catalogo.sql).
constexpr int kCaldaiaCatalogo = 10;

struct ProgrammaAppartamento : ProgrammaEdificio {
    ProgrammaAppartamento()
    {
        WithShippedData();
        RegistraPagineGeneratori();
        editor::ui::RegistraPagineInvolucro();
        RegistraVerificaDati();
    }
    // The check window is registered for the whole process: later tests must not meet it.
    ~ProgrammaAppartamento()
    {
        framework::ui::RegisterVerificaDatiFormClasses(nullptr, nullptr, {});
        RegistraApriArchivioVerifica({});
    }
};

// Types the text as a user does and leaves the editor with Enter.
inline void Digita(QLineEdit *e, const QString &testo)
{
    QVERIFY(e);
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    if (!testo.isEmpty()) QTest::keyClicks(e, testo);
    QTest::keyClick(e, Qt::Key_Return);
    framework::ui::test::TestProgram::Settle();
}

inline void Scegli(QComboBox *c, int valore)
{
    QVERIFY(c);
    const int i = c->findData(valore);
    QVERIFY2(i >= 0, qPrintable(c->objectName() + " " + QString::number(valore)));
    c->setCurrentIndex(i);
    emit c->activated(i);
    framework::ui::test::TestProgram::Settle();
}

// Brings the tabs holding the control to the front, as a user clicks them.
inline void MostraScheda(QWidget *w)
{
    for (QWidget *figlio = w, *p = w ? w->parentWidget() : nullptr; p; figlio = p, p = p->parentWidget())
        if (auto *schede = qobject_cast<QTabWidget *>(p->parentWidget()); schede && qobject_cast<QStackedWidget *>(p))
            schede->setCurrentWidget(figlio);
    framework::ui::test::TestProgram::Settle();
}

struct Appartamento : FinestraEdificio {
    QStringList messaggi;
    framework::ui::TMessageHandler prima;
    Appartamento()
    {
        prima = framework::ui::SetMessageHandler([this](const framework::ui::TMessageRequest &r) {
            messaggi << r.Text;
            return r.Buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
    }
    ~Appartamento() { framework::ui::SetMessageHandler(prima); }
    // The user's archive's materials (30 cm of brick, 8 cm of hollow brick,
    // expanded polystyrene boards of 5, 7 and 10 cm), glazing and fuel.
    int laterizio = 0, forato = 0, eps5 = 0, eps7 = 0, eps10 = 0, vetrocamera = 0, metano = 0;
    int subalterno = 0, zona = 0, centrale = 0;  // the flat's unit, zone and plant once typed

    // What a user keeps in the archives of the work area (the program ships
    // them empty): a brick material and a double glazing.
    void ArchivioUtente()
    {
        db::TADOConnection &c = framework::ui::GetDocsManager().GetUserArchiveKelvo()->Connection;
        const int materiali = db::LookupValue(c, "SELECT ID FROM Materiali WHERE Tipo = 1").AsInteger();
        db::ExecSQLParams(c, "INSERT INTO Materiali (ParentID, Posizione, Tipo, Nome, Categoria, Densita, Lambda, "
                             "CaloreSpecifico, Mu, Spessore) VALUES (?, 1, 49, 'Laterizio', 0, 800, 0.25, 840, 7, 30)",
                          materiali);
        laterizio = db::LookupValue(c, "SELECT Max(ID) FROM Materiali").AsInteger();
        auto materiale = [&](const char *nome, int categoria, double densita, double lambda, double calore, double mu,
                             double spessore) {
            db::ExecSQLParams(c, "INSERT INTO Materiali (ParentID, Posizione, Tipo, Nome, Categoria, Densita, Lambda, "
                                 "CaloreSpecifico, Mu, Spessore) VALUES (?, 1, 49, ?, ?, ?, ?, ?, ?, ?)",
                              Variant::Array({Variant(materiali), Variant(std::string(nome)), Variant(categoria),
                                              Variant(densita), Variant(lambda), Variant(calore), Variant(mu),
                                              Variant(spessore)}));
            return db::LookupValue(c, "SELECT Max(ID) FROM Materiali").AsInteger();
        };
        forato = materiale("Laterizio forato 8 cm", 0, 800, 0.25, 840, 7, 8);
        const int plastiche = int(engine::TUNICategoriaMateriale::uecmPlasticheCellulari);
        eps5 = materiale("Polistirene espanso 5 cm", plastiche, 30, 0.035, 1450, 60, 5);
        eps7 = materiale("Polistirene espanso 7 cm", plastiche, 30, 0.035, 1450, 60, 7);
        eps10 = materiale("Polistirene espanso 10 cm", plastiche, 30, 0.035, 1450, 60, 10);
        if (!db::SQLHasRecords("SELECT ID FROM Vetrate WHERE Tipo = 1", c))
            db::ExecSQLParams(c, "INSERT INTO Vetrate (Nome, Tipo, Posizione) VALUES ('Vetrate', 1, 1)");
        const int vetrate = db::LookupValue(c, "SELECT ID FROM Vetrate WHERE Tipo = 1").AsInteger();
        db::ExecSQLParams(c, "INSERT INTO Vetrate (ParentID, Posizione, Tipo, Nome, Tipologia, TipoVetrata, "
                             "Dati_Produttore, U, Emissivita) VALUES (?, 1, 52, 'Vetrocamera', 0, 1, True, 1.3, 0.837)",
                          vetrate);
        vetrocamera = db::LookupValue(c, "SELECT Max(ID) FROM Vetrate").AsInteger();
        const int combustibili = db::LookupValue(c, "SELECT ID FROM Combustibili WHERE Tipo = 1").AsInteger();
        db::ExecSQLParams(c, "INSERT INTO Combustibili (ParentID, Posizione, Tipo, Nome, Tipologia, fp, fprinn, fem, "
                             "Stato, PCI) VALUES (?, 1, 61, 'Metano di rete', 1, 1.05, 0, 0.2, 0, 9.45)",
                          combustibili);
        metano = db::LookupValue(c, "SELECT Max(ID) FROM Combustibili").AsInteger();
        db::RefreshDataSet(framework::ui::GetDocsManager().GetUserArchiveKelvo()->Combustibili, "ID");
        db::RefreshDataSet(framework::ui::GetDocsManager().GetUserArchiveKelvo()->Materiali, "ID");
        db::RefreshDataSet(framework::ui::GetDocsManager().GetUserArchiveKelvo()->Vetrate, "ID");
    }

    Variant Valore(const std::string &sql, const Variant &p = Variant())
    {
        return db::LookupValue(doc->Connection, sql, p);
    }
    framework::ui::TFramedPage *Pagina() const { return form->TreeForm()->MultiPage->CurrentPage(); }
    bool FocusID(int id)
    {
        form->TreeForm()->DBTree.FullExpand();
        form->TreeForm()->Tree->ApplyState();
        for (framework::TDBVirtualNode *n : form->TreeForm()->DBTree.AllNodes())
            if (!n->Key.IsNullOrEmpty() && n->Key.AsInteger() == id) return Focus(n);
        return false;
    }
    void Conferma()
    {
        framework::ui::test::TestProgram::Settle();
        window->btnConfirm->trigger();
        framework::ui::test::TestProgram::Settle();
    }
    // An "Inserisci ..." item of the focused room or surface: the palette of
    // the document's elements, the element chosen there and "Importa".
    int Inserisci(int dove, const char *voce, const std::string &nome)
    {
        if (!FocusID(dove)) return 0;
        QAction *azione = nullptr;
        for (QAction *a : form->ContextMenu()->actions())
            if (a->objectName() == voce) azione = a;
        if (!azione) return 0;
        azione->trigger();
        framework::ui::test::TestProgram::Settle();
        framework::ui::TArchiveFormBase *palette = framework::ui::CurrentArchiveForm();
        if (!palette) return 0;
        const Variant id = db::LookupValue(doc->Connection, "SELECT ID FROM Tree WHERE Nome = ? AND Tipo IN (50, 51, 53, 54) AND Scenario = False",
                                           Variant(nome));
        framework::TDBVirtualNode *n = palette->GetTree()->Data().FindNodeByKey(id);
        if (!n || !palette->GetTree()->UserFocus(n)) return 0;
        const int ultimo = db::LookupValue(doc->Connection, "SELECT Max(ID) FROM Tree").AsInteger();
        palette->btnImport->trigger();
        framework::ui::test::TestProgram::Settle();
        palette->ReleaseArchive();
        framework::ui::test::TestProgram::Settle();
        // The new room element, shown with its page.
        const int nuovo = db::LookupValue(doc->Connection, "SELECT Max(ID) FROM Tree").AsInteger();
        if (nuovo <= ultimo || !FocusID(nuovo)) return 0;
        return nuovo;
    }
    // A structure of the building typed on its page: its layers from the
    // user's materials archive, inside first ("Inserisci strato", then
    // "Importa"); its U is that of its layers.
    int Struttura(int cartella, const char *voce, const QString &nome, int tipologia, std::vector<int> strati)
    {
        if (!Focus(cartella)) return 0;
        const int id = Menu(voce, nome);
        auto *p = qobject_cast<TEdificioStrutturaFrame *>(Pagina());
        if (!p) return 0;
        Scegli(p->cbTipologia, tipologia);
        for (int materiale : strati) {
            p->sbInsert->click();
            framework::ui::test::TestProgram::Settle();
            framework::ui::TArchiveFormBase *materiali = framework::ui::CurrentArchiveForm();
            if (!materiali) return 0;
            materiali->SelectClick(framework::asUser);
            framework::ui::test::TestProgram::Settle();
            if (!materiali->GetTree()->UserFocus(materiali->GetTree()->Data().FindNodeByKey(materiale))) return 0;
            materiali->btnImport->trigger();
            framework::ui::test::TestProgram::Settle();
            materiali->close();
            framework::ui::test::TestProgram::Settle();
        }
        if (p->cbProduttore->isChecked()) p->cbProduttore->click();
        Conferma();
        return id;
    }
    // A room surface of the element, its exposure and gross area typed on its page.
    int Superficie(int locale, const std::string &struttura, int esposizione, const QString &area)
    {
        const int id = Inserisci(locale, "btnAddParete", struttura);
        if (!id) return 0;
        auto *p = qobject_cast<TStanzaStruttura *>(Pagina());
        if (!p) return 0;
        if (esposizione >= 0 && p->cbEsposizione->isVisibleTo(p)) Scegli(p->cbEsposizione, esposizione);
        Digita(p->edAreaFormula, area);
        Conferma();
        return id;
    }
};


// The site typed on its pages: Alessandria from the municipality archive,
// the ground's conductivity, the address and the building's category.
inline void DigitaSito(Appartamento &d, const QString &indirizzo, const QString &civico, const QString &cap)
{
    // The site: Alessandria from the municipality archive, on the page the
    // user opens in the tree.
    d.form->TreeForm()->DBTree.FullExpand();
    d.form->TreeForm()->Tree->ApplyState();
    QVERIFY(d.Focus(document::tree::kDatiClimatici));
    auto *clima = qobject_cast<TEdificioDatiClimaticiFrame *>(d.Pagina());
    QVERIFY(clima);
    int alessandria = 0;
    for (const editor::TComuneArchivio &c : editor::CercaComuni(*d.doc, "Alessandria"))
        if (c.Nome == "Alessandria" && !c.Utente) alessandria = c.ID;
    QVERIFY(alessandria);
    // Picked in the municipalities archive window.
    QTest::mouseClick(clima->sbComune, Qt::LeftButton);
    framework::ui::test::TestProgram::Settle();
    framework::ui::TArchiveFormBase *comuni = framework::ui::CurrentArchiveForm();
    QVERIFY(comuni);
    comuni->SelectClick(framework::asBase);
    framework::ui::test::TestProgram::Settle();
    QVERIFY(comuni->GetTree()->UserFocus(comuni->GetTree()->Data().FindNodeByKey(Variant(alessandria))));
    comuni->btnImport->trigger();
    framework::ui::test::TestProgram::Settle();
    QVERIFY(!framework::ui::CurrentArchiveForm());
    d.Conferma();
    QCOMPARE(QString::fromStdString(d.doc->DatiGenerali.FieldByName("Comune").AsString()), QString("Alessandria"));
    QVERIFY(d.Focus(document::tree::kInformazioniGenerali));
    QVERIFY(d.Focus(document::tree::kDatiClimatici));
    clima = qobject_cast<TEdificioDatiClimaticiFrame *>(d.Pagina());
    QVERIFY2(clima, d.Pagina() ? d.Pagina()->metaObject()->className() : "none");
    Digita(clima->findChild<QLineEdit *>("ceLambdaTerreno"), "2");
    d.Conferma();
    QCOMPARE(d.doc->DatiGenerali.FieldByName("LambdaTerreno").AsFloat(), 2.0);
    // The address and the building's category.
    QVERIFY(d.Focus(document::tree::kInformazioniGenerali));
    QWidget *info = d.Pagina();
    QVERIFY(info);
    Digita(info->findChild<QLineEdit *>("edIndirizzo"), indirizzo);
    Digita(info->findChild<QLineEdit *>("edCivico"), civico);
    Digita(info->findChild<QLineEdit *>("edCAP"), cap);
    Scegli(info->findChild<QComboBox *>("cbClassificazione"), 0);
    d.Conferma();
    QCOMPARE(QString::fromStdString(d.doc->DatiGenerali.FieldByName("CAP").AsString()), cap);
}

// The whole flat typed through the pages of the window's new project, up to
// the calculation: site, structures, window, rooms and their surfaces, the
// plant with its gas boiler, the zone and a certificate of the unit.
// Esistente: the same flat as built in 1975, before its works: its walls,
// roof and slab of bare brick (their U that of the brick), the windows it
// gets, of U 1,3.
inline void DigitaAppartamento(Appartamento &d, bool Esistente = false)
{
    DigitaSito(d, "Via Dante", "12", "15121");
    if (QTest::currentTestFailed()) return;
    d.ArchivioUtente();

    // The building's elements.
    // The building's elements as a designer draws them: 30 cm of brick with
    // 7 cm of insulation outside (U 0,297), a roof with 10 cm (0,238), the
    // slab on the ground with 5 cm (0,352), a partition of hollow brick (1,72).
    auto strati = [&](int isolante) { return Esistente ? std::vector<int>{d.laterizio} : std::vector<int>{d.laterizio, isolante}; };
    const int muro = d.Struttura(document::tree::kPareti, "btnNuovaParete", "Muro esterno", 0, strati(d.eps7));
    QVERIFY2(muro, qPrintable(d.messaggi.join("|")));
    QVERIFY2(d.Valore("SELECT Spessore FROM Strutture WHERE ID = ?", muro).AsFloat() > 0,
             qPrintable(QString("strati %1, %2").arg(d.Valore("SELECT COUNT(*) FROM Strutture_Strati WHERE ID_Struttura = ?", muro).AsInteger()).arg(d.messaggi.join("|"))));
    const int tramezzo = d.Struttura(document::tree::kPareti, "btnNuovaParete", "Tramezzo", 1, {d.forato});
    const int tetto = d.Struttura(document::tree::kSolai, "btnNuovoSolaio", "Copertura", 6, strati(d.eps10));
    const int pavimento =
        d.Struttura(document::tree::kSolai, "btnNuovoSolaio", "Pavimento su terreno", 2, strati(d.eps5));
    QVERIFY(tramezzo && tetto && pavimento);
    QCOMPARE(d.Valore("SELECT COUNT(*) FROM Strutture_Strati WHERE ID_Struttura = ?", muro).AsInteger(),
             Esistente ? 1 : 2);
    QVERIFY(!d.Valore("SELECT Dati_Produttore FROM Strutture WHERE ID = ?", muro).AsBoolean());
    QCOMPARE(d.Valore("SELECT Tipologia FROM Strutture WHERE ID = ?", tetto).AsInteger(), 6);

    QVERIFY(d.Focus(document::tree::kFinestre));
    const int finestra = d.Menu("btnNuovaFinestra", "Finestra");
    auto *f = qobject_cast<archives::ui::TFinestraFrame *>(d.Pagina());
    QVERIFY2(f, d.Pagina() ? d.Pagina()->metaObject()->className() : "no page");
    Digita(f->edAreaFinestraFormula, "1,2*1,5");
    // The glazing from the user's archive, its area and perimeter.
    d.messaggi.clear();
    f->ImportaVetrata(0);
    framework::ui::test::TestProgram::Settle();
    framework::ui::TArchiveFormBase *vetrate = framework::ui::CurrentArchiveForm();
    QVERIFY(vetrate);
    vetrate->SelectClick(framework::asUser);
    framework::ui::test::TestProgram::Settle();
    QVERIFY(vetrate->GetTree()->UserFocus(vetrate->GetTree()->Data().FindNodeByKey(d.vetrocamera)));
    vetrate->btnImport->trigger();
    framework::ui::test::TestProgram::Settle();
    vetrate->close();
    framework::ui::test::TestProgram::Settle();
    f = qobject_cast<archives::ui::TFinestraFrame *>(d.Pagina());
    QVERIFY(f);
    QVERIFY2(!d.doc->Finestre.FieldByName("ID_Vetrata").IsNull(), qPrintable(d.messaggi.join("|")));
    // The import says nothing and shows the glazing's name at once.
    QVERIFY2(d.messaggi.isEmpty(), qPrintable(d.messaggi.join("|")));
    QCOMPARE(f->Serramenti[0].NomeVetrata->text(), QString("Vetrocamera"));
    Digita(f->Serramenti[0].AreaVetrataFormula, "1,04*1,34");
    Digita(f->Serramenti[0].PerimetroVetrataFormula, "2*(1,04+1,34)");
    if (!f->Serramenti[0].DatiProduttore->isChecked()) f->Serramenti[0].DatiProduttore->click();
    Digita(f->Serramenti[0].U, Esistente ? "1,3" : "1,6");
    Digita(f->ceg, "0,6");
    d.Conferma();
    QCOMPARE(d.Valore("SELECT AreaTotale FROM Finestre WHERE ID = ?", finestra).AsFloat(), 1.8);

    // The new project's building, unit and zone; two rooms in the zone.
    framework::TDBVirtualNode *nodoSubalterno = d.NodeOfKind(document::tree::kSubalterno);
    framework::TDBVirtualNode *nodoZona = d.NodeOfKind(document::tree::kZonaTermica);
    QVERIFY(nodoSubalterno && nodoZona);
    d.subalterno = nodoSubalterno->Key.AsInteger();
    d.zona = nodoZona->Key.AsInteger();
    const int subalterno = d.subalterno, zona = d.zona;
    const struct {
        const char *Nome;
        const char *Area, *Volume;
    } locali[] = {{"Soggiorno", "5*4", "5*4*2,7"}, {"Camera", "4*4", "4*4*2,7"}};
    std::vector<int> stanze;
    for (const auto &l : locali) {
        QVERIFY(d.FocusID(zona));
        const int id = d.Menu("btnNuovoLocaleRisc", l.Nome);
        QVERIFY(id);
        auto *p = qobject_cast<TEdificioLocaleFrame *>(d.Pagina());
        QVERIFY(p);
        Digita(p->edAreaFormula, l.Area);
        Digita(p->edVolumeFormula, l.Volume);
        Digita(p->findChild<QLineEdit *>("ceRicambi"), "0,5");
        d.Conferma();
        stanze.push_back(id);
    }
    QCOMPARE(d.Valore("SELECT Area FROM Stanze WHERE ID = ?", stanze[0]).AsFloat(), 20.0);
    QCOMPARE(d.Valore("SELECT Ti FROM Stanze WHERE ID = ?", stanze[1]).AsFloat(), 20.0);

    // Their surfaces: the living room on the south and east, the bedroom on
    // the north and east; both under the roof, over the ground, and the
    // partition between them.
    const int sud = d.Superficie(stanze[0], "Muro esterno", 1, "5*2,7");
    QVERIFY2(sud, qPrintable(d.messaggi.join("|")));
    QVERIFY(d.Superficie(stanze[0], "Muro esterno", 7, "4*2,7"));
    QVERIFY(d.Superficie(stanze[1], "Muro esterno", 5, "4*2,7"));
    QVERIFY(d.Superficie(stanze[1], "Muro esterno", 7, "4*2,7"));
    for (int i = 0; i < 2; ++i) {
        const QString area = i == 0 ? "20" : "16";
        const int soffitto = d.Inserisci(stanze[size_t(i)], "btnAddSolaio", "Copertura");
        QVERIFY(soffitto);
        Digita(qobject_cast<TStanzaStruttura *>(d.Pagina())->edAreaFormula, area);
        d.Conferma();
        // The slab on the ground: its edge along the outside walls (the
        // living room's south and east, the bedroom's north and east) and
        // the 30 cm of those walls, for the exchange with the ground.
        const int suolo = d.Inserisci(stanze[size_t(i)], "btnAddSolaio", "Pavimento su terreno");
        QVERIFY(suolo);
        auto *p = qobject_cast<TStanzaStruttura *>(d.Pagina());
        QVERIFY(p);
        Digita(p->edAreaFormula, area);
        Scegli(p->cbTipoTerreno, int(engine::TUNITipoScambioTerreno::ueTerrenoAppoggiato));
        framework::ui::test::TestProgram::Settle();
        Digita(p->findChild<QLineEdit *>("cePerimetroPavimento"), i == 0 ? "5+4" : "4+4");
        Digita(p->findChild<QLineEdit *>("ceSpessorePareti"), "0,30");
        d.Conferma();
        QCOMPARE(d.Valore("SELECT TipoTerreno FROM Stanze_Strutture WHERE ID = ?", suolo).AsInteger(), 1);
        QCOMPARE(d.Valore("SELECT PerimetroPavimento FROM Stanze_Strutture WHERE ID = ?", suolo).AsFloat(),
                 i == 0 ? 9.0 : 8.0);
    }
    // The window in the living room's south wall: the wall keeps 13,5 − 1,8 m².
    QVERIFY(d.Inserisci(sud, "btnAddFinestra", "Finestra"));
    QCOMPARE(d.Valore("SELECT Area FROM Stanze_Strutture WHERE ID = ?", sud).AsFloat(), 11.7);

    // The plant's heating distribution: its supply and return temperatures and flow.
    QVERIFY(d.Focus(document::tree::kCentraleTermica));
    d.centrale = d.form->FocusedID();
    const int centrale = d.centrale;
    auto *impianto = qobject_cast<TEdificioCentraleTermicaFrame *>(d.Pagina());
    QVERIFY2(impianto, d.Pagina() ? d.Pagina()->metaObject()->className() : "no page");
    MostraScheda(impianto->FrameDistr->ceTf);
    Digita(impianto->FrameDistr->ceTf, "70");
    Digita(impianto->FrameDistr->ceTr, "55");
    Digita(impianto->FrameDistr->cePortata, "400");
    d.Conferma();
    QCOMPARE(d.Valore("SELECT Tf FROM Distribuzione WHERE IDCentrale = ? AND Servizio = 0", centrale).AsFloat(), 70.0);

    // The gas boiler of the plant: a condensing boiler of the program's
    // catalogue, with its maker's figures, from the plant's import palette.
    QVERIFY(d.Focus(document::tree::kCentraleTermica));
    impianto = qobject_cast<TEdificioCentraleTermicaFrame *>(d.Pagina());
    QVERIFY(impianto);
    const int ultimo = d.Valore("SELECT Max(ID) FROM Tree").AsInteger();
    impianto->btnImportaGeneratore->click();
    framework::ui::test::TestProgram::Settle();
    framework::ui::TArchiveFormBase *catalogo = framework::ui::CurrentArchiveForm();
    QVERIFY(catalogo);
    catalogo->SelectClick(framework::asBase);
    framework::ui::test::TestProgram::Settle();
    QVERIFY(catalogo->GetTree()->UserFocus(catalogo->GetTree()->Data().FindNodeByKey(Variant(kCaldaiaCatalogo))));
    catalogo->btnImport->trigger();
    framework::ui::test::TestProgram::Settle();
    catalogo->ReleaseArchive();
    framework::ui::test::TestProgram::Settle();
    const int generatore = d.Valore("SELECT Max(ID) FROM Tree").AsInteger();
    QVERIFY(generatore > ultimo);
    QCOMPARE(d.Valore("SELECT Nome FROM Tree WHERE ID = ?", generatore).AsString(),
             std::string("Caldaia a condensazione a gas 24 kW"));
    d.form->TreeForm()->DBTree.RefreshTree();
    framework::ui::test::TestProgram::Settle();
    QVERIFY(d.FocusID(generatore));
    auto *host = qobject_cast<TGeneratoreFrame *>(d.Pagina());
    QVERIFY(host);
    auto *caldaia = qobject_cast<TGeneratoreStandardFrame *>(host->MultiPage->CurrentPage());
    QVERIFY(caldaia);
    MostraScheda(caldaia->findChild<QComboBox *>("cbUbicazione"));
    Scegli(caldaia->findChild<QComboBox *>("cbUbicazione"), 2);
    MostraScheda(caldaia->findChild<QComboBox *>("FluidoEdit"));
    Scegli(caldaia->findChild<QComboBox *>("FluidoEdit"), 0);
    // Its fuel from the user's fuels archive.
    MostraScheda(caldaia->edCombustibile);
    caldaia->findChild<QPushButton *>("btnImportCombustibile")->click();
    framework::ui::test::TestProgram::Settle();
    framework::ui::TArchiveFormBase *combustibili = framework::ui::CurrentArchiveForm();
    QVERIFY(combustibili);
    combustibili->SelectClick(framework::asUser);
    framework::ui::test::TestProgram::Settle();
    QVERIFY(combustibili->GetTree()->UserFocus(combustibili->GetTree()->Data().FindNodeByKey(d.metano)));
    combustibili->btnImport->trigger();
    framework::ui::test::TestProgram::Settle();
    combustibili->close();
    framework::ui::test::TestProgram::Settle();
    QCOMPARE(caldaia->edCombustibile->text(), QString("Metano di rete"));
    d.Conferma();

    // The zone: its envelope, its class and the plant serving it.
    QVERIFY(d.FocusID(zona));
    auto *z = qobject_cast<TEdificioZonaFrame *>(d.Pagina());
    QVERIFY(z);
    Digita(z->edVolume, "9*4*3");
    Digita(z->edArea, "9*2,7+4*2,7*2+36*2");
    // The plant from the document's plants window.
    z->btnImportCentraleTermica->click();
    framework::ui::test::TestProgram::Settle();
    framework::ui::TArchiveFormBase *centrali = framework::ui::CurrentArchiveForm();
    QVERIFY(centrali);
    QVERIFY(centrali->GetTree()->UserFocus(centrali->GetTree()->Data().FindNodeByKey(Variant(centrale))));
    centrali->btnImport->trigger();
    framework::ui::test::TestProgram::Settle();
    centrali->close();
    framework::ui::test::TestProgram::Settle();
    QCOMPARE(z->GridViewCentrale->rowCount(), 1);
    d.Conferma();
    // The flat has no cooling; its heating terminals, regulation and
    // distribution, the hot water's distribution and the ventilation's fve,t.
    QVERIFY(d.FocusID(zona));
    z = qobject_cast<TEdificioZonaFrame *>(d.Pagina());
    QVERIFY(z);
    MostraScheda(z->cbRaffrescamentoAssente);
    if (!z->cbRaffrescamentoAssente->isChecked()) z->cbRaffrescamentoAssente->click();
    framework::ui::test::TestProgram::Settle();
    MostraScheda(z->edREmiss);
    Digita(z->edREmiss, "95");
    Digita(z->edP, "2400");
    Digita(z->edNumTerm, "4");
    MostraScheda(z->edRReg);
    Digita(z->edRReg, "97");
    TDistribuzioneFrame *riscaldamento = z->FrameDistribuzione[0];
    QVERIFY(riscaldamento);
    MostraScheda(riscaldamento->ceTf);
    Digita(riscaldamento->ceTf, "70");
    Digita(riscaldamento->ceTr, "55");
    Digita(riscaldamento->cePortata, "400");
    MostraScheda(riscaldamento->ceRDis);
    Digita(riscaldamento->ceRDis, "95");
    TDistribuzioneFrame *acs = z->FrameDistribuzione[1];
    QVERIFY(acs);
    MostraScheda(acs->ceRDis);
    Digita(acs->ceRDis, "90");
    MostraScheda(z->FrameVentilazione->edFvet);
    Digita(z->FrameVentilazione->edFvet, "1");
    d.Conferma();
    QVERIFY(d.Valore("SELECT RaffrescamentoAssente FROM [Zone] WHERE ID = ?", zona).AsBoolean());
    QCOMPARE(d.Valore("SELECT Fvet FROM [Zone] WHERE ID = ?", zona).AsFloat(), 1.0);
    const std::string riscaldamentoZona = " FROM Distribuzione INNER JOIN Zone_Sistemi ON Distribuzione.IDSistema = "
                                          "Zone_Sistemi.ID WHERE Zone_Sistemi.ParentID = ? AND Distribuzione.Servizio = 0";
    QCOMPARE(d.Valore("SELECT Zone_Sistemi.NumTerm" + riscaldamentoZona, zona).AsFloat(), 4.0);
    QCOMPARE(d.Valore("SELECT Distribuzione.Tr" + riscaldamentoZona, zona).AsFloat(), 55.0);
    QCOMPARE(d.Valore("SELECT Volume FROM [Zone] WHERE ID = ?", zona).AsFloat(), 108.0);
    QCOMPARE(d.Valore("SELECT COUNT(*) FROM Zone_Centrali WHERE IDZona = ?", zona).AsInteger(), 1);

    // A certificate of the unit.
    QVERIFY(d.Focus(133));
    const int certificato = d.Menu("btnNuovaCertificazione", "APE Interno 1");
    QVERIFY(certificato);
    auto *c = qobject_cast<TEdificioCertificazioneFrame *>(d.Pagina());
    QVERIFY(c);
    c->AddSubalterno(subalterno);
    d.Conferma();
}

// The technical report's building, its client, designer and works director,
// and the designer's declaration, as the general-information, subjects and
// declaration pages take them.
inline void SoggettiRelazione(Appartamento &d, const std::string &descrizione)
{
    db::TDataSet &g = d.doc->DatiGenerali;
    g.Edit();
    g.FieldByName("Descrizione").SetAsString(descrizione);
    g.FieldByName("Committente").SetAsString("Luca Verdi");
    // The designer is not the certifier, who declares no part in a new building's design.
    g.FieldByName("Progettista").SetAsString("Ing. Marco Galli");
    g.FieldByName("Direttore").SetAsString("Geom. Paolo Neri");
    g.FieldByName("TecnicoAPE").SetAsString("Ing. Anna Rossi");
    g.FieldByName("Risp_Firmatario").SetAsString("Ing. Marco Galli");
    g.FieldByName("Risp_Iscrizione").SetAsString("Ordine degli Ingegneri");
    g.FieldByName("Risp_Provincia").SetAsString("Alessandria");
    g.FieldByName("Risp_Numero").SetAsString("2051");
    g.FieldByName("Risp_Data").SetValue(Variant::FromDateTime(EncodeDate(2026, 3, 15)));
    g.Post();
}

// The calculation command with the data checks on: no check may stop it.
inline void CalcolaAppartamento(Appartamento &d)
{
    // The calculation command: the data checks find nothing to ask.
    d.messaggi.clear();
    QStringList controlli;
    QTimer sorveglia;
    sorveglia.setInterval(200);
    QObject::connect(&sorveglia, &QTimer::timeout, [&controlli] {
        auto *v = qobject_cast<framework::ui::TVerificaDatiBase *>(QApplication::activeModalWidget());
        if (!v) return;
        for (QTableView *g : {v->gridEssenziali, v->gridImportanti})
            for (int r = 0; r < g->model()->rowCount(); ++r)
                controlli << g->model()->index(r, 2).data().toString() + " @ " +
                                 g->model()->index(r, 3).data().toString();
        v->reject();
    });
    sorveglia.start();
    d.window->btnCalcola->trigger();
    for (int i = 0; i < 100 && !d.doc->HasEngine(); ++i) QTest::qWait(100);
    framework::ui::test::TestProgram::Settle();
    sorveglia.stop();
    for (const QString &r : controlli) qWarning("%s", qPrintable(r));
    QVERIFY2(controlli.isEmpty(), qPrintable(controlli.join("\n")));
    QVERIFY2(d.doc->HasEngine(), qPrintable(d.messaggi.join("|")));
}

} // namespace kelvo::editor::ui::testing
