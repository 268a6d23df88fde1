// The document window's commands as a user meets them: "Nuovo" on a folder
// that offers one new element makes it at once, one that offers several
// shows them in a menu under the button and makes nothing by itself; the
// ribbon's captions; the commands of other modules, hidden until those
// register them (the summer command with the exchange commands); the FAQ
// page and the CTI certificate.

#include "FinestraEdificioProva.h"
#include "UiTestMain.h"

#include "document/TreeKinds.h"
#include "editor/ui/EdificioCalcoloUI.h"
#include "framework/AppConf.h"
#include "framework/WebUtils.h"
#include "framework/ui/DocumentBackstage.h"
#include "framework/ui/qxRibbon.h"
#include "lib/db/GenUtilsData.h"

#include <QFile>
#include <QMenu>
#include <QTest>
#include <QUrl>

using namespace kelvo;
using namespace kelvo::framework::ui;
using kelvo::editor::ui::TComandoDocumento;
using kelvo::editor::ui::TDocumentForm;

namespace {

QStringList DidascalieVoci(const QList<QAction *> &actions)
{
    QStringList r;
    for (QAction *a : actions)
        if (!a->isSeparator()) r << a->text();
    return r;
}

QStringList DidascalieGruppi(TqxRibbonTab *tab)
{
    QStringList r;
    for (TqxRibbonGroup *g : tab->Groups()) r << g->Caption();
    return r;
}

// Opens the desktop's links as the test says, and remembers them.
struct DesktopComandi {
    QList<QUrl> opened;
    bool succeeds = true;
    TShellOpenHandler previous;
    DesktopComandi()
    {
        previous = SetShellOpenHandler([this](const QUrl &url) {
            opened << url;
            return succeeds;
        });
    }
    ~DesktopComandi() { SetShellOpenHandler(previous); }
};

} // namespace

Q_DECLARE_METATYPE(TComandoDocumento)

class ComandiDocumentoTest : public QObject {
    Q_OBJECT
private slots:
    void newRunsALoneItemAtOnceAndOffersSeveralInAMenu()
    {
        kelvo::editor::ui::testing::ProgrammaEdificio programma;
        kelvo::editor::ui::testing::FinestraEdificio f;
        QVERIFY(f.form);
        auto vetrate = [&] {
            return db::LookupValue(f.doc->Connection, "SELECT Count(*) FROM Tree WHERE Tipo = 52").AsInteger();
        };
        const int prima = vetrate();
        QVERIFY(f.Focus(document::tree::kVetrate));
        QVERIFY(f.window->btnNuovo->isVisible() && f.window->btnNuovo->isEnabled());
        f.names.push_back("Vetro singolo");
        f.window->btnNuovo->trigger();
        framework::ui::test::TestProgram::Settle();
        QVERIFY2(!f.window->NewPopupMenu->isVisible(), "one item: no menu");
        QCOMPARE(vetrate(), prima + 1);
        QCOMPARE(QString::fromStdString(db::LookupValue(f.doc->Connection, "SELECT Nome FROM Tree WHERE ID = ?",
                                                        f.form->FocusedID()).AsString()),
                 QString("Vetro singolo"));

        // The folder of the zones left out of the calculation offers three kinds of zone:
        // the menu opens and nothing is made.
        f.form->RefreshVisibility();
        QVERIFY(f.Focus(document::tree::kZoneNonCalcolate));
        QVERIFY(f.window->NewPopupMenu->actions().size() > 1);
        const int zone = db::LookupValue(f.doc->Connection, "SELECT Count(*) FROM Tree").AsInteger();
        f.window->btnNuovo->trigger();
        framework::ui::test::TestProgram::Settle();
        QVERIFY(f.window->NewPopupMenu->isVisible());
        QCOMPARE(db::LookupValue(f.doc->Connection, "SELECT Count(*) FROM Tree").AsInteger(), zone);
        f.window->NewPopupMenu->close();

        // An empty menu does nothing.
        QMenu vuoto;
        f.window->PopupCommandMenu(f.window->btnElimina, &vuoto);
        QVERIFY(!vuoto.isVisible());
        f.window->close();
    }

    void theRibbonAndItsMenusCarryTheirCaptions()
    {
        kelvo::editor::ui::testing::ProgrammaEdificio programma;
        kelvo::editor::ui::testing::FinestraEdificio f;
        QVERIFY(f.window);
        TDocumentForm &w = *f.window;
        const std::pair<const char *, const char *> voci[] = {
            {"btnNuovo", "Nuovo"},
            {"btnElimina", "Elimina"},
            {"btnImport", "Importa"},
            {"btnConfirm", "Conferma modifiche"},
            {"btnCancel", "Annulla modifiche"},
            {"btnRename", "Rinomina"},
            {"btnDuplicate", "Duplica"},
            {"btnMoveUp", "Sposta su"},
            {"btnMoveDown", "Sposta giù"},
            {"btnRotate", "Ruota locali"},
            {"btnReplace", "Sostituisci"},
            {"btnExport", "Esporta"},
            {"btnCheckAll", "Controllo"},
            {"btnCalcola", "Calcola"},
            {"btnStampa", "Stampa"},
            {"btnStampaFabbisogni", "Stampa relazione fabbisogni di energia utile"},
            {"btnExchange", "Scambio dati"},
            {"btnSendCened2", "Invia lavoro per importazione in CENED+2"},
            {"btnExpand", "Espandi intero albero"},
            {"btnCollapse", "Riduci intero albero"},
            {"btnScenario", "Interventi migliorativi"},
            {"btnContabilizzazione", "Contabilizzazione"},
            {"btnEstivo", "Calcolo carichi estivi"},
            {"btnTermoregolazione", "Calcolo termoregolazione"},
            {"btnRipartizione", "Calcolo ripartizione"},
        };
        for (const auto &[name, caption] : voci) {
            TqxBarItem *item = w.Item(name);
            QVERIFY2(item, name);
            QCOMPARE(item->text(), QString::fromUtf8(caption));
        }
        // Long captions show on two lines under their buttons, whole in the item.
        QCOMPARE(w.btnConfirm->iconText(), QString("Conferma\nmodifiche"));
        QCOMPARE(w.Item("btnStampaFabbisogni")->iconText(),
                 QString("Stampa relazione fabbisogni\ndi energia utile"));
        QCOMPARE(w.btnCalcola->iconText(), QString("Calcola"));
        QCOMPARE(DidascalieVoci(w.PrintPopupMenu->actions()),
                 (QStringList {"Stampa Relazione Legge 10", "Stampa Attestato Prestazione Energetica",
                               "Stampa indicatore per annunci commerciali",
                               "Stampa Attestato Qualificazione Energetica",
                               "Stampa Attestato Qualificazione Energetica (Allegato A)",
                               "Stampa dati aggiuntivi SACE", "Stampa relazione di calcolo",
                               "Stampa relazione diagnosi energetica", "Stampa relazione di calcolo serra solare",
                               "Stampa prospetto potenza termica installata"}));
        QCOMPARE(w.btnStampaContabilizzazione->text(), QString("Stampa"));
        QCOMPARE(DidascalieVoci(w.PrintContabilizzazionePopupMenu->actions()),
                 (QStringList {"Stampa prospetto previsionale", "Stampa prospetto millesimale",
                               "Stampa prospetto a consuntivo"}));
        QCOMPARE(DidascalieGruppi(w.rtHome).mid(0, 6),
                 (QStringList {"Generali", "Modifica", "Operazioni", "Selettore", "Estivo", "Contabilizzazione"}));
        const QStringList archivi = DidascalieGruppi(w.rtArchivi);
        for (const char *g : {"Impianti", "Diagnosi", "Contabilizzazione", "Figure", "Importazione"})
            QVERIFY2(archivi.contains(g), g);
        QVERIFY(DidascalieVoci(w.rtArchivi->FindGroup("Contabilizzazione")->Items()).contains("Componenti vari"));
        QCOMPARE(DidascalieVoci(w.barImportazione->Items()), QStringList {"Importa archivi"});
        const QStringList aiuto = DidascalieVoci(w.barHelp->Items());
        QVERIFY(aiuto.contains("FAQ") && aiuto.contains("Certificato CTI"));
        // Nothing binds these yet: the open project does not offer them.
        for (TqxBarItem *item : {w.btnStampaPotenzaInstallata, w.btnTermoregolazione, w.btnRipartizione,
                                 w.btnStampaContabilizzazione})
            QVERIFY2(!item->isVisible(), qPrintable(item->objectName()));
        w.close();
    }

    // Each command of a module still to come: hidden while nobody registers
    // it, shown and run on a click once registered.
    void aCommandOfAnotherModuleShowsOnlyOnceRegistered_data()
    {
        QTest::addColumn<TComandoDocumento>("comando");
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<int>("nodo");  // focused first; 115: a new electric plant
        QTest::newRow("archives import") << TComandoDocumento::ImportaArchivi << "btnImporta" << 0;
        QTest::newRow("survey import") << TComandoDocumento::ImportaSopralluogo << "btnImportaSopralluogo" << 0;
        QTest::newRow("data exchange") << TComandoDocumento::ScambioDati << "btnExchange" << 0;
        QTest::newRow("improvement scenarios") << TComandoDocumento::InterventiMigliorativi << "btnScenario" << 0;
        QTest::newRow("heat-cost accounting") << TComandoDocumento::Contabilizzazione << "btnContabilizzazione" << 0;
        QTest::newRow("solar-thermal paste")
            << TComandoDocumento::IncollaSolareTermico << "btnIncollaSolareTermico" << document::tree::kCentraleTermica;
        QTest::newRow("photovoltaic paste") << TComandoDocumento::IncollaFotovoltaico << "btnIncollaFotovoltaico" << 115;
    }
    void aCommandOfAnotherModuleShowsOnlyOnceRegistered()
    {
        QFETCH(TComandoDocumento, comando);
        QFETCH(QString, pulsante);
        QFETCH(int, nodo);
        kelvo::editor::ui::testing::ProgrammaEdificio programma;
        auto prepara = [nodo](kelvo::editor::ui::testing::FinestraEdificio &f) {
            if (nodo == 115) {
                QVERIFY(f.Focus(114));
                QVERIFY(f.Menu("btnNuovaCentraleElettrica", "Centrale FV") != 0);
            } else if (nodo) {
                // In sight, as a user reaches it.
                framework::TDBVirtualNode *n = f.NodeOfKind(nodo);
                QVERIFY(n);
                for (framework::TDBVirtualNode *p = n->Parent(); p && !p->IsHiddenRoot(); p = p->Parent())
                    f.form->Tree()->UserExpand(p);
                QVERIFY(f.Focus(n));
            }
        };
        QVERIFY(!kelvo::editor::ui::ComandoDocumentoRegistrato(comando));
        kelvo::editor::ui::testing::FinestraEdificio f;
        QVERIFY(f.form);
        prepara(f);
        TqxBarItem *item = f.window->Comando(comando);
        QVERIFY(item);
        QCOMPARE(item->objectName(), pulsante);
        QVERIFY2(!item->isVisible(), "nobody registered it");

        int chiamate = 0;
        TDocumentForm *chi = nullptr;
        kelvo::editor::ui::RegistraComandoDocumento(comando, [&](TDocumentForm &w) {
            ++chiamate;
            chi = &w;
        });
        struct Ritira {
            TComandoDocumento c;
            ~Ritira() { kelvo::editor::ui::RegistraComandoDocumento(c, nullptr); }
        } ritira {comando};
        f.window->PostRefresh();
        framework::ui::test::TestProgram::Settle();
        QVERIFY(item->isVisible());
        QVERIFY(item->isEnabled());
        item->trigger();
        QCOMPARE(chiamate, 1);
        QCOMPARE(chi, f.window);

        // Taken back, it hides again and runs nothing.
        kelvo::editor::ui::RegistraComandoDocumento(comando, nullptr);
        f.window->PostRefresh();
        framework::ui::test::TestProgram::Settle();
        QVERIFY(!item->isVisible());
        item->trigger();
        QCOMPARE(chiamate, 1);
        f.window->close();
    }

    // The survey import makes new projects: a command of the FILE backstage
    // after its tabs, in no ribbon group; chosen there, it runs once the
    // backstage has closed, and it goes with its registration.
    void theSurveyImportIsACommandOfTheBackstage()
    {
        kelvo::editor::ui::testing::ProgrammaEdificio programma;
        int chiamate = 0;
        bool backstageAperto = true;
        kelvo::editor::ui::RegistraComandoDocumento(TComandoDocumento::ImportaSopralluogo, [&](TDocumentForm &w) {
            ++chiamate;
            backstageAperto = w.BackstageView->IsShown();
        });
        struct Ritira {
            ~Ritira() { kelvo::editor::ui::RegistraComandoDocumento(TComandoDocumento::ImportaSopralluogo, nullptr); }
        } ritira;
        kelvo::editor::ui::testing::FinestraEdificio f;
        QVERIFY(f.window);
        TDocumentForm &w = *f.window;
        framework::ui::test::TestProgram::Settle();
        for (TqxRibbonTab *tab : {w.rtHome, w.rtArchivi, w.rtUtility})
            for (TqxRibbonGroup *g : tab->Groups())
                QVERIFY2(!DidascalieVoci(g->Items()).contains("Importa sopralluogo"), qPrintable(g->Caption()));
        const int comando = w.BackstageView->IndexOfTab("Importa sopralluogo");
        QVERIFY2(comando > w.tabExit, "after the tabs");
        QVERIFY(w.BackstageView->TabVisible(comando));
        QVERIFY(w.BackstageView->TabEnabled(comando));

        w.BackstageView->Popup();
        w.BackstageView->SetActiveTab(comando);
        QVERIFY(!w.BackstageView->IsShown());
        framework::ui::test::TestProgram::Settle();
        QCOMPARE(chiamate, 1);
        QVERIFY2(!backstageAperto, "run once the backstage has closed");

        kelvo::editor::ui::RegistraComandoDocumento(TComandoDocumento::ImportaSopralluogo, nullptr);
        w.PostRefresh();
        framework::ui::test::TestProgram::Settle();
        QVERIFY(!w.BackstageView->TabVisible(comando));
        w.close();
    }

    void aChildKindOpensTheWindowRegisteredForIt()
    {
        kelvo::editor::ui::testing::ProgrammaEdificio programma;
        kelvo::editor::ui::testing::FinestraEdificio f;
        QVERIFY(f.window);
        const TChildFormClass *edificio = f.window->GetChildFormClass(1);
        QVERIFY(edificio);
        QVERIFY(!f.window->GetChildFormClass(3));
        kelvo::editor::ui::RegistraFinestraFiglia(3, edificio);
        QCOMPARE(f.window->GetChildFormClass(3), edificio);
        kelvo::editor::ui::RegistraFinestraFiglia(3, nullptr);
        QVERIFY(!f.window->GetChildFormClass(3));
        // The building's kind is not for others to take.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, kelvo::editor::ui::RegistraFinestraFiglia(1, nullptr));
        QCOMPARE(f.window->GetChildFormClass(1), edificio);
        f.window->close();
    }

    void theFAQPageOpensInTheBrowserOrTheUserIsTold()
    {
        kelvo::editor::ui::testing::ProgrammaEdificio programma;
        kelvo::editor::ui::testing::FinestraEdificio f;
        QVERIFY(f.window);
        DesktopComandi desktop;
        QCOMPARE(framework::CurrentWebSettings().FAQAddress, std::string("https://www.tessaril.it/faq"));
        framework::TWebSettings web = framework::CurrentWebSettings();
        web.FAQAddress = "https://faq.example/kelvo?v=3";
        framework::WriteWebSettings(framework::GetAppConf().GetIniFile(), web);
        f.window->btnFAQ->trigger();
        QCOMPARE(desktop.opened, (QList<QUrl> {QUrl("https://faq.example/kelvo?v=3")}));
        QVERIFY(programma.TakeAsked().isEmpty());

        desktop.succeeds = false;
        f.window->btnFAQ->trigger();
        QCOMPARE(programma.Asked.size(), size_t(1));
        QCOMPARE(programma.Asked[0].Type, TMsgDlgType::Warning);
        QCOMPARE(programma.TakeAsked(), QStringList {QString::fromUtf8(kelvo::editor::ui::DocumentoTexts::FAQFailed)});

        // An address that is no web address is not handed to the desktop.
        desktop.succeeds = true;
        web.FAQAddress = "";
        framework::WriteWebSettings(framework::GetAppConf().GetIniFile(), web);
        f.window->btnFAQ->trigger();
        QCOMPARE(desktop.opened.size(), 2);
        QCOMPARE(programma.TakeAsked(), QStringList {QString::fromUtf8(kelvo::editor::ui::DocumentoTexts::FAQFailed)});
        f.window->close();
    }

    void theCTICertificateOpensFromTheProgramsFolder()
    {
        kelvo::editor::ui::testing::ProgrammaEdificio programma;
        kelvo::editor::ui::testing::FinestraEdificio f;
        QVERIFY(f.window);
        DesktopComandi desktop;
        const QString file = TDocumentForm::CertificatoFileName();
        QCOMPARE(file, QString::fromStdString(programma.dir + "/app/CertificatoKelvo.pdf"));
        const struct {
            const char *name;
            bool present, opens;
            QString message;
        } casi[] = {
            {"missing", false, true,
             QString::fromUtf8(kelvo::editor::ui::DocumentoTexts::CertificatoNotFound).arg(file)},
            {"opened", true, true, QString()},
            {"no viewer", true, false, QString::fromUtf8(kelvo::editor::ui::DocumentoTexts::CertificatoNoViewer)},
        };
        for (const auto &c : casi) {
            QFile::remove(file);
            if (c.present) {
                QFile pdf(file);
                QVERIFY(pdf.open(QIODevice::WriteOnly));
                pdf.write("%PDF-1.4\n");
            }
            desktop.opened.clear();
            desktop.succeeds = c.opens;
            f.window->btnCertificato->trigger();
            QCOMPARE(desktop.opened, c.present ? QList<QUrl> {QUrl::fromLocalFile(file)} : QList<QUrl> {});
            if (c.message.isEmpty()) {
                QVERIFY2(programma.Asked.empty(), c.name);
            } else {
                QCOMPARE(programma.Asked.size(), size_t(1));
                QCOMPARE(programma.Asked[0].Type, TMsgDlgType::Error);
                QCOMPARE(programma.TakeAsked(), QStringList {c.message});
            }
            QVERIFY2(!QApplication::overrideCursor(), "the hourglass goes");
        }
        QFile::remove(file);
        f.window->close();
    }

    // Last: the exchange commands stay registered for the rest of the run.
    void theSummerCommandIsOfferedOnceTheExchangeCommandsRegister()
    {
        QVERIFY(!kelvo::editor::ui::CalcoloEstivoDisponibile());
        kelvo::editor::ui::RegistraComandiScambio();
        QVERIFY(kelvo::editor::ui::CalcoloEstivoDisponibile());
    }
};

KELVO_UI_TEST(ComandiDocumentoTest);
#include "ComandiDocumentoTest.moc"
