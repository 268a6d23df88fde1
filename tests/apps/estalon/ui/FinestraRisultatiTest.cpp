// The results window on a calculated building, offscreen: the tree and the
// table follow each other, the grids of each level, the charts, the search,
// the export, and the report window down to the report printed to PDF.

#include "EstalonTestLocali.h"
#include "RisultatiProva.h"

#include "apps/estalon/RelazioneEstiva.h"
#include "apps/estalon/ui/GraficoCarichi.h"
#include "apps/estalon/ui/Risultati.h"
#include "apps/estalon/ui/StampeEstivo.h"
#include "apps/estalon/ui/TrovaElemento.h"
#include "framework/ui/Dialogs.h"
#include "framework/MemData.h"
#include "lib/rtf/Reader.h"
#include "lib/rtf/layout/PageLayout.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtCharts/QLineSeries>

using namespace estalon_test;
using kelvo::estalon::ui::TfrmRisultati;
using kelvo::estalon::ui::TfrmStampe;
using kelvo::estalon::ui::TfrmTrova;

namespace {

QString Testo(QTableWidget *g, int riga, int colonna)
{
    QTableWidgetItem *i = g->item(riga, colonna);
    return i ? i->text() : QString();
}

std::vector<double> Punti(kelvo::estalon::ui::TGraficoCarichi *g)
{
    std::vector<double> y;
    for (const QPointF &p : g->Serie()->points()) y.push_back(p.y());
    return y;
}

QTreeWidgetItem *Nodo(TfrmRisultati &f, const QString &testo)
{
    const auto trovati = f.tvEdificio->findItems(testo, Qt::MatchExactly | Qt::MatchRecursive);
    return trovati.isEmpty() ? nullptr : trovati.front();
}

std::string Uscita(const std::string &comando)
{
    std::string out;
    FILE *p = popen(comando.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

// The report as the program's own page painter prints it.
int ScriviPdf(const std::string &rtf, const std::string &pdf)
{
    const kelvo::rtf::layout::PageLayout layout(kelvo::rtf::ReadRtf(LeggiFile(rtf)));
    QPdfWriter writer(QString::fromStdString(pdf));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(1440);
    if (layout.PageCount() > 0)
        writer.setPageSize(
            QPageSize(QSizeF(layout.PageAt(0).width / 20.0, layout.PageAt(0).height / 20.0), QPageSize::Point));
    QPainter painter(&writer);
    for (int i = 0; i < layout.PageCount(); ++i) {
        if (i > 0) writer.newPage();
        layout.PaintPage(painter, i);
    }
    return layout.PageCount();
}

class FinestraRisultati : public ::testing::Test {
protected:
    void SetUp() override
    {
        CompilaRisultatiDiProva();
        finestra = new TfrmRisultati(Archivi().TavDatiFinali());
        finestra->show();
    }
    void TearDown() override
    {
        delete finestra.data();
        Archivi().TavDatiFinali().Close();
    }
    void Seleziona(const QString &testo)
    {
        QTreeWidgetItem *n = Nodo(*finestra, testo);
        ASSERT_NE(n, nullptr) << testo.toStdString();
        finestra->tvEdificio->setCurrentItem(n);
    }
    QPointer<TfrmRisultati> finestra;
    TMessaggi messaggi;
};

TEST_F(FinestraRisultati, TreeAndHeaderGrids)
{
    EXPECT_EQ(finestra->windowTitle(), "Risultati");
    ASSERT_EQ(finestra->tvEdificio->topLevelItemCount(), 1);
    QTreeWidgetItem *radice = finestra->tvEdificio->topLevelItem(0);
    EXPECT_EQ(radice->text(0), "EDIFICIO");
    ASSERT_EQ(radice->childCount(), 2);
    EXPECT_EQ(radice->child(0)->childCount(), 3);
    EXPECT_EQ(radice->child(1)->childCount(), 0);
    EXPECT_FALSE(radice->isExpanded());
    // Rooms carry their picture from the start, different from a dwelling's.
    EXPECT_FALSE(radice->child(0)->child(0)->icon(0).isNull());
    EXPECT_NE(radice->child(0)->child(0)->icon(0).cacheKey(), radice->child(0)->icon(0).cacheKey());
    EXPECT_EQ(TfrmRisultati::Valore(finestra->GridLocalita, "Comune"), "Torino");
    EXPECT_EQ(TfrmRisultati::Valore(finestra->GridProgetto, "Temp Prog Est [°C]"), "31.6");
    EXPECT_EQ(TfrmRisultati::Valore(finestra->GridProgetto, "Umidità Spec Int[g/Kg]"), "10.6");
    EXPECT_FALSE(finestra->dxPsicometrico->isVisible());
    EXPECT_EQ(finestra->dxStampa->toolTip(), "Stampa relazione");
    finestra->dxEspandiClick();
    EXPECT_TRUE(radice->child(0)->isExpanded());
    finestra->dxRiduciClick();
    EXPECT_FALSE(radice->isExpanded());
}

TEST_F(FinestraRisultati, EachLevelHasItsGridsAndNothingRecomputesTheHumidities)
{
    const double us = DatiEdificio.USInternaEstiva, use = DatiEdificio.USEsternaEstiva;
    Seleziona("EDIFICIO");
    EXPECT_EQ(finestra->pcGriglie->currentIndex(), 0);
    EXPECT_EQ(finestra->pcGrafici->currentIndex(), 0);
    ASSERT_EQ(finestra->GridEdificio->rowCount(), 2);
    EXPECT_EQ(Testo(finestra->GridEdificio, 0, 2), "1235");
    EXPECT_EQ(Testo(finestra->GridEdificio, 0, 3), "Agosto");
    EXPECT_EQ(TfrmRisultati::Valore(finestra->VGridEdificio, "Carico Totale Edificio [W]"), "1234");
    EXPECT_EQ(TfrmRisultati::Valore(finestra->VGridEdificio, "Carico Sensibile Totale [W]"), "1236");
    for (int r = 0; r < finestra->VGridEdificio->rowCount(); ++r)
        EXPECT_EQ(finestra->VGridEdificio->isRowHidden(r), Testo(finestra->VGridEdificio, r, 0) == "Orientamento");

    Seleziona("ALLOGGIO 1");
    EXPECT_EQ(finestra->pcGriglie->currentIndex(), 1);
    ASSERT_EQ(finestra->GridAlloggio->rowCount(), 3);
    EXPECT_EQ(Testo(finestra->GridAlloggio, 1, 0), "CAMERA GRANDE");
    EXPECT_EQ(Testo(finestra->GridAlloggio, 1, 2), "111");
    EXPECT_EQ(TfrmRisultati::Valore(finestra->VGridAlloggio, "Numero Piani"), "2");
    EXPECT_EQ(TfrmRisultati::Valore(finestra->VGridAlloggio, "Carico Massimo [W]"), "1235");
    QComboBox *mese = finestra->MeseAlloggio(1);
    ASSERT_NE(mese, nullptr);
    EXPECT_EQ(mese->count(), 4);
    EXPECT_EQ(mese->currentText(), "Giugno");
    mese->setCurrentIndex(2);
    emit mese->activated(2);
    EXPECT_EQ(Testo(finestra->GridAlloggio, 1, 2), "311");
    EXPECT_EQ(Testo(finestra->GridAlloggio, 1, 4), "12");
    EXPECT_EQ(finestra->MeseCorrente(), 2);

    Seleziona("CUCINA");
    EXPECT_EQ(finestra->pcGriglie->currentIndex(), 2);
    ASSERT_EQ(finestra->GridAmbiente->rowCount(), 10);
    EXPECT_EQ(Testo(finestra->GridAmbiente, 6, 0), "CARICO PERSONE");
    EXPECT_EQ(Testo(finestra->GridAmbiente, 6, 1), "300");
    EXPECT_EQ(Testo(finestra->GridAmbiente, 6, 3), "--");
    EXPECT_EQ(TfrmRisultati::Valore(finestra->VGridAmbiente, "Ambiente"), "CUCINA");
    QComboBox *meseAmbiente = finestra->MeseAmbiente(0);
    meseAmbiente->setCurrentIndex(2);
    emit meseAmbiente->activated(2);
    EXPECT_EQ(Testo(finestra->GridAmbiente, 0, 1), "241");
    EXPECT_EQ(finestra->MeseAmbiente(3)->currentText(), "Agosto");
    EXPECT_EQ(finestra->MeseAmbiente(6)->currentText(), "Giugno");
    EXPECT_EQ(Testo(finestra->GridAmbiente, 6, 1), "300");

    Seleziona("CAMERA GRANDE");
    EXPECT_EQ(Testo(finestra->GridAmbiente, 6, 1), "0");
    EXPECT_EQ(finestra->MeseAmbiente(6)->currentText(), "Giugno");
    EXPECT_EQ(Testo(finestra->GridAmbiente, 6, 3), "--");
    EXPECT_EQ(DatiEdificio.USInternaEstiva, us);
    EXPECT_EQ(DatiEdificio.USEsternaEstiva, use);
}

TEST_F(FinestraRisultati, NoGridHeadingIsCut)
{
    for (const char *nodo : {"EDIFICIO", "ALLOGGIO 1"}) {
        Seleziona(nodo);
        QApplication::processEvents();
        for (QTableWidget *g : {finestra->GridEdificio, finestra->GridAlloggio, finestra->GridAmbiente}) {
            QHeaderView *h = g->horizontalHeader();
            for (int c = 0; c < h->count(); ++c)
                EXPECT_GE(h->sectionSize(c), h->sectionSizeHint(c)) << nodo << ": " << g->horizontalHeaderItem(c)->text().toStdString();
        }
    }
}

TEST_F(FinestraRisultati, ChartsShow24TruncatedPoints)
{
    Seleziona("EDIFICIO");
    finestra->Grafico(finestra->GridEdificio, 0)->click();
    std::vector<double> y = Punti(finestra->GraficoEdificio);
    ASSERT_EQ(y.size(), 24u);
    EXPECT_EQ(y[3], 302);
    EXPECT_EQ(finestra->GraficoEdificio->chart()->title(), "ANDAMENTO CARICHI TERMICI");
    EXPECT_FALSE(finestra->GraficoEdificio->chart()->legend()->isVisible());

    Seleziona("ALLOGGIO 1");
    QComboBox *mese = finestra->MeseAlloggio(2);
    mese->setCurrentIndex(1);
    emit mese->activated(1);
    finestra->Grafico(finestra->GridAlloggio, 2)->click();
    y = Punti(finestra->GraficoAlloggio);
    ASSERT_EQ(y.size(), 24u);
    EXPECT_EQ(y[5], 55);  // July: 5 × 10.9 + 1

    Seleziona("CUCINA");
    finestra->Grafico(finestra->GridAmbiente, 6)->click();
    y = Punti(finestra->GraficoAmbiente);
    ASSERT_EQ(y.size(), 24u);
    EXPECT_EQ(y[10], 300);
    EXPECT_EQ(y[15], 200);
    EXPECT_EQ(messaggi.Testi, std::vector<std::string>{});
}

TEST_F(FinestraRisultati, ChartWithoutMonthWarns)
{
    NomiMesi.clear();
    Seleziona("ALLOGGIO 1");
    finestra->Grafico(finestra->GridAlloggio, 0)->click();
    Seleziona("CUCINA");
    finestra->Grafico(finestra->GridAmbiente, 0)->click();
    EXPECT_EQ(messaggi.Testi,
              (std::vector<std::string>{"  Selezionare un mese valido!!!", "Selezionare un mese valido !!!"}));
    EXPECT_EQ(messaggi.Tipi[0], TTipoMessaggio::Avviso);
    EXPECT_TRUE(Punti(finestra->GraficoAmbiente).empty());
}

TEST_F(FinestraRisultati, SearchAndFindDialogMoveTheTree)
{
    finestra->eTrova->setText("cam");
    ASSERT_NE(finestra->tvEdificio->currentItem(), nullptr);
    EXPECT_EQ(finestra->tvEdificio->currentItem()->text(0), "CAMERA GRANDE");
    EXPECT_EQ(finestra->pcGriglie->currentIndex(), 2);
    finestra->eTrova->setText("camera");
    EXPECT_EQ(finestra->tvEdificio->currentItem()->text(0), "CAMERA");
    EXPECT_EQ(TfrmRisultati::Valore(finestra->VGridAmbiente, "Ambiente"), "CAMERA");

    TfrmTrova trova(Archivi().TavDatiFinali(), finestra);
    EXPECT_EQ(trova.windowTitle(), "Trova elemento");
    QStringList nodi;
    for (int r = 0; r < trova.Grid->rowCount(); ++r) nodi << trova.Grid->item(r, 0)->text();
    EXPECT_EQ(nodi, (QStringList{"EDIFICIO", "ALLOGGIO 1", "CUCINA", "CAMERA GRANDE", "CAMERA", "ALLOGGIO 2"}));
    EXPECT_EQ(trova.Grid->currentRow(), 4);  // follows the current node
    trova.eTrova->setText("alloggio 2");
    EXPECT_EQ(finestra->tvEdificio->currentItem()->text(0), "ALLOGGIO 2");
    EXPECT_EQ(trova.Grid->currentRow(), 5);
    trova.Grid->setCurrentCell(2, 0);
    EXPECT_EQ(finestra->tvEdificio->currentItem()->text(0), "CUCINA");
}

TEST_F(FinestraRisultati, ExportGoesToTheChosenWorkbook)
{
    TCartella dir;
    const std::string path = dir / "DatiProgetto.xlsx";
    finestra->ChiediFileEsportazione = [&] { return QString::fromStdString(path); };
    finestra->btnEsportaExcel->trigger();
    EXPECT_EQ(messaggi.Testi, std::vector<std::string>{"Esportazione eseguita con successo!!!"});
    EXPECT_EQ(LeggiFile(path).substr(0, 2), "PK");
    finestra->ChiediFileEsportazione = [] { return QString(); };  // cancelled
    finestra->btnEsportaExcel->trigger();
    EXPECT_EQ(messaggi.Testi.size(), 1u);
}

TEST_F(FinestraRisultati, ReportWindowComposesTheReportOfAllRooms)
{
    TCartella dir;
    fs::create_directories(dir / "tmp");
    fs::create_directories(dir / "Estalon/Template");
    fs::copy_file(std::string(KELVO_SOURCE_DIR) + "/data/estalon/Template/Relazione_Tecnica.rtf",
                  dir / "Estalon/Template/Relazione_Tecnica.rtf");
    fs::create_directories(dir / "Relazioni estive");
    TVariabile temporanea("TMPDIR", dir / "tmp");
    TVariabile dati("ESTALON_DATA_DIR", dir / "Estalon");

    TfrmStampe stampe(*finestra);
    EXPECT_EQ(stampe.windowTitle(), "Maschera per la stampa della relazione");
    EXPECT_EQ(stampe.btnSelDir->text(), "/tmp/documenti/relazione.rtf");
    EXPECT_FALSE(stampe.cbAmbienti->isEnabled());
    EXPECT_TRUE(stampe.cbDiagrammi->isChecked());

    // A dwelling part without a dwelling: warned, nothing written.
    stampe.btnSelDir->setText(QString::fromStdString(dir / "Relazioni estive/relazione estiva"));
    stampe.cbAlloggio->click();
    EXPECT_TRUE(stampe.cbAmbienti->isEnabled());
    EXPECT_EQ(stampe.ComboAlloggio->count(), 2);
    EXPECT_EQ(stampe.ComboAlloggio->currentIndex(), -1);
    stampe.btnStampa->click();
    EXPECT_EQ(messaggi.Testi, std::vector<std::string>{"Attenzione, selezionare un Alloggio valido!!!"});
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
    EXPECT_TRUE(fs::is_empty(dir / "Relazioni estive"));
    stampe.cbAmbientiEnter();
    EXPECT_EQ(messaggi.Testi.back(), "Selezionare un Alloggio valido!");
    EXPECT_FALSE(stampe.cbAmbienti->isChecked());

    // Everything, all the rooms of the first dwelling.
    messaggi.Testi.clear();
    Seleziona("ALLOGGIO 2");
    stampe.ComboAlloggio->setCurrentIndex(0);
    stampe.btnSelezionaTuttoClick();
    EXPECT_TRUE(stampe.cbEdificio->isChecked());
    ASSERT_EQ(stampe.ComboAmbiente->count(), 4);
    EXPECT_EQ(stampe.ComboAmbiente->itemText(3), "Tutti gli Ambienti");
    stampe.ComboAmbiente->setCurrentIndex(3);
    stampe.eCommittente->setText("Mario Rossi");
    QString aperto;
    stampe.ApriDocumento = [&](const QString &p) {
        aperto = p;
        return false;
    };
    stampe.btnStampa->click();
    const std::string relazione = dir / "Relazioni estive/relazione_estiva.rtf";
    EXPECT_EQ(stampe.btnSelDir->text().toStdString(), relazione);
    EXPECT_EQ(aperto.toStdString(), relazione);
    EXPECT_EQ(messaggi.Testi, std::vector<std::string>{"La relazione è stata salvata in " + relazione});
    // The results window shows the dwelling of the report.
    EXPECT_EQ(finestra->tvEdificio->currentItem()->text(0), "ALLOGGIO 1");
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
    ASSERT_TRUE(fs::exists(relazione));

    const std::string pdf = std::getenv("ESTALON_KEEP_PDF") ? std::getenv("ESTALON_KEEP_PDF") : dir / "relazione.pdf";
    EXPECT_GE(ScriviPdf(relazione, pdf), 2);
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext not installed";
    const std::string testo = Uscita("pdftotext -layout '" + pdf + "' -");
    for (const char *atteso : {"RELAZIONE TECNICA", "Mario Rossi", "Torino", "Villetta Rossi", "1236", "ALLOGGIO 1",
                               "Ambiente: Cucina", "Ambiente: Camera grande", "Ambiente: Camera", "211"})
        EXPECT_NE(testo.find(atteso), std::string::npos) << atteso;
    const std::string immagini = Uscita("pdfimages -list '" + pdf + "'");
    size_t righe = 0;
    for (char c : immagini) righe += c == '\n';
    EXPECT_EQ(righe, 2u + 5u) << immagini;  // two heading lines, five diagrams
}

TEST_F(FinestraRisultati, HandOffWritesItsFileThenStartsVentraWithoutAShell)
{
    TCartella dir;
    fs::create_directories(dir / "tmp");
    fs::create_directories(dir / "bin");
    TVariabile temporanea("TMPDIR", dir / "tmp");
    TVariabile programma("KELVO_APP_DIR", dir / "bin");
    DatiEdificio.CartellaInterscambio = dir / "con spazio; $(x)/";
    ScriviFile(dir / "bin/Ventra", "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$(dirname \"$0\")/argomenti.txt\"\n");
    fs::permissions(dir / "bin/Ventra", fs::perms::owner_all);
    finestra->dxPsicometricoClick();
    EXPECT_EQ(messaggi.Testi, std::vector<std::string>{});
    EXPECT_EQ(DividiRighe(LeggiFile(dir / "tmp/DatiUta.vorntpp")).size(), 46u + 2 * 79u);
    for (int i = 0; i < 100 && !fs::exists(dir / "bin/argomenti.txt"); ++i) QThread::msleep(50);
    EXPECT_EQ(LeggiFile(dir / "bin/argomenti.txt"), "estivo\n" + dir / "con spazio; $(x)/\n");

    // A file that cannot be written stops the command: Ventra is not started.
    fs::remove(dir / "bin/argomenti.txt");
    TVariabile mancante("TMPDIR", dir / "manca");
    finestra->dxPsicometricoClick();
    ASSERT_EQ(messaggi.Tipi.size(), 1u);
    EXPECT_EQ(messaggi.Tipi[0], TTipoMessaggio::Errore);
    QThread::msleep(300);
    EXPECT_FALSE(fs::exists(dir / "bin/argomenti.txt"));
}

// Estalon's standard dialogs (the Excel export's file dialog) speak Italian
// like the rest of the program.
TEST(DialoghiItaliani, TheFileDialogOfTheExportIsItalian)
{
    kelvo::framework::ui::InstallItalianStandardTexts(*QCoreApplication::instance());
    QFileDialog dialogo(nullptr, "Esporta excel");
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    QStringList testi;
    for (QPushButton *b : dialogo.findChildren<QPushButton *>()) testi << b->text().remove('&');
    EXPECT_TRUE(testi.contains("Salva")) << testi.join(", ").toStdString();
    EXPECT_TRUE(testi.contains("Annulla")) << testi.join(", ").toStdString();
}

// The saved report is opened by the system's opener; when that fails (no
// program for the file), the user is told in a window, not on the console.
TEST(AperturaRelazione, AnOpenerThatFailsIsToldInAWindow)
{
    TCartella dir;
    TMessaggi messaggi;
    QObject proprietario;
    const std::string relazione = dir / "relazione.rtf";
    ScriviFile(relazione, "{\\rtf1 }");
    const std::string percorso = std::getenv("PATH") ? std::getenv("PATH") : "";
    for (const int codice : {0, 3}) {
        SCOPED_TRACE(codice);
        messaggi.Testi.clear();
        ScriviFile(dir / "xdg-open", "#!/bin/sh\nexit " + std::to_string(codice) + "\n");
        fs::permissions(dir / "xdg-open", fs::perms::owner_all);
        TVariabile path("PATH", dir.Path() + ":" + percorso);
        ASSERT_TRUE(kelvo::estalon::ui::ApriConIlSistema(QString::fromStdString(relazione), &proprietario));
        for (int i = 0; i < 100 && proprietario.findChildren<QProcess *>().size() > 0; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QThread::msleep(20);
        }
        EXPECT_EQ(messaggi.Testi, codice == 0 ? std::vector<std::string>{}
                                              : std::vector<std::string>{
                                                    "La relazione è stata salvata in " + relazione +
                                                    ", ma non è stato possibile aprirla: nessun programma del sistema "
                                                    "apre i documenti di questo tipo."});
    }
    // No opener at all: the caller says where the report was saved.
    TVariabile path("PATH", dir / "nessuna");
    EXPECT_FALSE(kelvo::estalon::ui::ApriConIlSistema(QString::fromStdString(relazione), &proprietario));
}

TEST_F(FinestraRisultati, ClosingFreesTheWindow)
{
    finestra->ButtonCancel->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(finestra.isNull());
}

} // namespace
