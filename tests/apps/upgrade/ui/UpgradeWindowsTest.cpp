// The wizard's three steps against a local folder, its guards and options,
// the backup and about windows, and the notifier's popup.

#include "AnswerDialog.h"
#include "TestPaths.h"
#include "UiTestMain.h"

#include "apps/upgrade/Aggiornamento.h"
#include "apps/upgrade/Avvio.h"
#include "apps/upgrade/Cartelle.h"
#include "apps/upgrade/ui/frmBackup.h"
#include "apps/upgrade/ui/frmMaster.h"
#include "apps/upgrade/Lingua.h"
#include "apps/upgrade/ui/UpgradeApp.h"
#include "apps/upgrade/ui/UpgradeImages.h"
#include "apps/upgrade/ui/dlgLanguage.h"
#include "apps/upgrade/ui/frmTray.h"
#include "framework/NetTestSupport.h"
#include "framework/ZipFile.h"
#include "framework/ui/DocumentBackstage.h"
#include "framework/ui/SingleInstance.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/frmMainBase.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <memory>
#include <random>

namespace fs = std::filesystem;
using namespace kelvo::upgrade;
using namespace kelvo::upgrade::ui;

namespace {

void Write(const std::string &file, const std::string &content)
{
    fs::create_directories(fs::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << content;
}

std::string Read(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Package(const std::string &file, const std::string &entry, const std::string &content)
{
    fs::create_directories(fs::path(file).parent_path());
    kelvo::framework::TZipCompressor zip(file);
    kelvo::framework::TByteMemoryStream stream;
    stream.WriteBuffer(content.data(), static_cast<int64_t>(content.size()));
    stream.SetPosition(0);
    zip.AddStream(stream, entry, 45000.0);
    zip.Close();
}

// An installation in a folder of the test's own: Kelvo 3.1.0.5 installed,
// a local control file offering 3.1.0.6 with its package beside it.
struct TSite {
    QTemporaryDir root;
    std::string Prefix, State, Local, Control;
    TSite()
    {
        const std::string r = root.path().toStdString();
        Prefix = r + "/prefix";
        State = r + "/state/";
        Local = r + "/local/";
        qputenv("TESSARIL_PREFIX", QByteArray::fromStdString(Prefix));
        qputenv("TESSARIL_STATE_DIR", QByteArray::fromStdString(State));
        qputenv("KELVO_CONFIG_HOME", QByteArray::fromStdString(r + "/config"));
        qputenv("KELVO_DOCUMENTS_DIR", QByteArray::fromStdString(r + "/documents"));
        qputenv("KELVO_RUNTIME_DIR", QByteArray::fromStdString(r + "/run"));
        fs::create_directories(r + "/run");
        fs::create_directories(State + "Revisioni/VORNZ");
        TInstallFolders::SetModuleFileName(Prefix + "/share/tessaril/tools/Upgrade/TesraUpgrade");
        TInstallFolders::SetUserHome("");
        TInstallFolders::Reset();
        Write(Prefix + "/bin/Kelvo/Kelvo", "old program");
        Write(Prefix + "/bin/Kelvo/Kelvo.version.ini", "[Version]\nFileVersion=3,1,0,5\n");
        // Nowhere to reach: an Internet analysis fails at once.
        Write(TInstallFolders::GlobalConfigFileName(), "[Aggiornamenti]\nServizio=https://127.0.0.1:1/revisioni/\n"
                                                       "News=https://127.0.0.1:1/rss/newsbrevanto.xml\n");
        Package(Local + "K_3-1-0-6.VORNZ", "Kelvo\\Kelvo", "new program");
        Control = Local + "upgrade.tesraupgrade";
        Write(Control, "[K]\nSezione=Programmi\nTitolo=Kelvo\nVersione=3.1.0.6\nOrigine=pkg\\K_3-1-0-6.VORNZ\n"
                       "Dimensione=" + std::to_string(fs::file_size(Local + "K_3-1-0-6.VORNZ")) +
                           "\nDD_1=Correzioni\nFileCheck=$program_dir$\\Kelvo\\Kelvo\n");
    }
    ~TSite()
    {
        TInstallFolders::SetModuleFileName("");
        TInstallFolders::Reset();
    }
};

// The wizard with its boxes recorded and packages applied in this process.
struct TWizard {
    explicit TWizard(const QStringList &arguments = {}) : Form(std::make_unique<TFormMaster>(arguments))
    {
        Hook();
    }
    // Boxes shown while the window is built come after the hooks only when
    // the window is made in two steps.
    void Hook()
    {
        Form->Messaggia = [this](const QString &text) {
            Boxes << text;
            // The update list the box shows over: the wizard may close after it.
            QTreeWidget *list = Form->UpdateTree();
            FirstStateAtBox = list->topLevelItemCount() > 0 && list->topLevelItem(0)->childCount() > 0
                                  ? list->topLevelItem(0)->child(0)->text(3)
                                  : QString();
        };
        Form->Avverte = [this](const QString &text) {
            Form->Messaggia(text);
            Warnings << text;
        };
        Form->Ask = [this](const QString &text) {
            Boxes << text;
            return Answer;
        };
        Form->Applier = &Applier;
        Form->HandOff = [this] { ++HandOffs; };
    }
    QStringList Boxes;
    QStringList Warnings;  // the boxes shown as warnings, also in Boxes
    QString FirstStateAtBox;
    bool Answer = false;
    int HandOffs = 0;
    TLocalApplier Applier;
    std::unique_ptr<TFormMaster> Form;
};

QTreeWidgetItem *FirstPackageRow(QTreeWidget *tree)
{
    return tree->topLevelItemCount() > 0 && tree->topLevelItem(0)->childCount() > 0 ? tree->topLevelItem(0)->child(0)
                                                                                     : nullptr;
}

// Content that does not compress: a package of about that many bytes.
std::string Noise(size_t bytes)
{
    std::mt19937 random(7);
    std::string text(bytes, '\0');
    for (char &c : text)
        c = static_cast<char>(random() & 0xFF);
    return text;
}

// A program installed at 1.0.0.0 and its section offering 1.0.0.1 from origin.
std::string Offer(const TSite &site, const std::string &name, const std::string &section, const std::string &origin,
                  int64_t size)
{
    Write(site.Prefix + "/bin/" + name + "/" + name, "old");
    Write(site.Prefix + "/bin/" + name + "/" + name + ".version.ini", "[Version]\nFileVersion=1,0,0,0\n");
    return "[" + name + "]\nSezione=" + section + "\nTitolo=" + name + "\nVersione=1.0.0.1\nOrigine=" + origin +
           "\nDimensione=" + std::to_string(size) + "\nDD_1=Correzioni\nFileCheck=$program_dir$\\" + name + "\\" +
           name + "\n";
}

// The package row whose state reads text; null when none.
QTreeWidgetItem *RowInState(QTreeWidget *tree, const QString &text)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        for (int k = 0; k < tree->topLevelItem(i)->childCount(); ++k)
            if (tree->topLevelItem(i)->child(k)->text(3) == text)
                return tree->topLevelItem(i)->child(k);
    return nullptr;
}

// Puts packages in place in this process, noting what the update list showed
// at each one once a part of it was in.
struct TWatchingApplier : TApplier {
    struct TSeen {
        QString Title, Downloaded, Step, Result;
        int DownloadBar = -1, ApplyBar = -1, GroupDownloadBar = -1, GroupApplyBar = -1;
    };
    TFormMaster *Form = nullptr;
    std::vector<TSeen> Seen;
    TLocalApplier Inner;
    bool Apply(const std::string &p, const std::string &t, int64_t s, const std::string &h, std::string &e,
               const std::function<bool(int)> &progress) override
    {
        TSeen seen;
        if (QTreeWidgetItem *row = RowInState(Form->UpdateTree(), "Aggiornamento...")) {
            progress(40);
            seen.Title = row->text(0);
            seen.DownloadBar = TFormMaster::Bar(row, 1);
            seen.ApplyBar = TFormMaster::Bar(row, 2);
            seen.GroupDownloadBar = TFormMaster::Bar(row->parent(), 1);
            seen.GroupApplyBar = TFormMaster::Bar(row->parent(), 2);
        }
        seen.Downloaded = Form->DownloadStatus();
        seen.Step = Form->StepStatus();
        seen.Result = Form->DownloadResult();
        Seen.push_back(seen);
        return Inner.Apply(p, t, s, h, e, progress);
    }
};

// A translation file of the program's context made here, as the translation
// tool would (it may be absent): each message found by the hash of its
// source text, its translation in UTF-16.
void MakeTranslation(const std::string &file, const std::vector<std::pair<std::string, QString>> &pairs)
{
    const auto be32 = [](std::string &out, uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out += static_cast<char>((v >> shift) & 0xFF);
    };
    const auto hash = [](const std::string &text) {
        uint32_t h = 0;
        for (const unsigned char c : text) {
            h = (h << 4) + c;
            const uint32_t g = h & 0xF0000000u;
            if (g)
                h ^= g >> 24;
            h &= ~g;
        }
        return h ? h : 1u;
    };
    std::string messages;
    std::vector<std::pair<uint32_t, uint32_t>> offsets;
    for (const auto &[source, translation] : pairs) {
        offsets.push_back({hash(source), static_cast<uint32_t>(messages.size())});
        messages += '\x03';
        be32(messages, static_cast<uint32_t>(translation.size() * 2));
        for (const QChar c : translation) {
            messages += static_cast<char>(c.unicode() >> 8);
            messages += static_cast<char>(c.unicode() & 0xFF);
        }
        messages += '\x06';
        be32(messages, static_cast<uint32_t>(source.size()));
        messages += source;
        messages += '\x07';
        be32(messages, 7);
        messages += "Upgrade";
        messages += '\x01';
    }
    std::sort(offsets.begin(), offsets.end());
    std::string hashes;
    for (const auto &[h, offset] : offsets) {
        be32(hashes, h);
        be32(hashes, offset);
    }
    std::string qm("\x3C\xB8\x64\x18\xCA\xEF\x9C\x95\xCD\x21\x1C\xBF\x60\xA1\xBD\xDD", 16);
    qm += '\x42';
    be32(qm, static_cast<uint32_t>(hashes.size()));
    qm += hashes;
    qm += '\x69';
    be32(qm, static_cast<uint32_t>(messages.size()));
    qm += messages;
    Write(file, qm);
}

template <class W>
QStringList TextsOf(QWidget *window)
{
    QStringList texts;
    for (W *w : window->findChildren<W *>())
        texts << w->text();
    return texts;
}

QStringList HintsOf(QWidget *window)
{
    QStringList hints;
    for (QWidget *w : window->findChildren<QWidget *>())
        if (!w->toolTip().isEmpty())
            hints << w->toolTip();
    return hints;
}

QString MiBText(double bytes) { return QString::number(bytes / 1048576.0, 'f', 2); }

void Shot(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("UPGRADE_SCREENSHOTS");
    if (!folder.isEmpty())
        w->grab().save(folder + "/" + name + ".png");
}

} // namespace

class UpgradeWizardTest : public QObject {
    Q_OBJECT
private slots:
    void LocalFileWalksTheThreeSteps()
    {
        TSite site;
        TWizard w;
        w.Form->SetInternet(false);
        w.Form->SetLocalFile(QString::fromStdString(site.Control));
        w.Form->show();
        QCOMPARE(w.Form->CurrentPage(), 0);
        QCOMPARE(w.Form->TitleText(), QString("(1 \\ 3) Internet -  Locale"));
        Shot(w.Form.get(), "page1");
        w.Form->Forward();
        QCOMPARE(w.Form->CurrentPage(), 1);
        QCOMPARE(w.Form->TitleText(), QString("(2 \\ 3 ) Analisi"));
        QTreeWidget *tree = w.Form->RevisionTree();
        QCOMPARE(tree->topLevelItemCount(), 1);
        QCOMPARE(tree->topLevelItem(0)->text(1), QString("Programmi"));
        QTreeWidgetItem *row = FirstPackageRow(tree);
        QVERIFY(row);
        QCOMPARE(row->text(1), QString("Kelvo (3.1.0.6)"));
        QCOMPARE(row->text(2), QString("3.1.0.5"));
        QCOMPARE(row->checkState(0), Qt::Checked);
        QCOMPARE(w.Form->FooterSelected(), QString("1 selez."));
        QVERIFY(w.Form->FooterSize().endsWith(" MB"));
        tree->setCurrentItem(row);
        QCOMPARE(w.Form->TitleHtml(), QString("<b>Kelvo (minor fix)</b>"));
        QVERIFY(w.Form->ForwardEnabled());
        Shot(w.Form.get(), "page2");
        w.Form->Forward();
        QCOMPARE(w.Form->CurrentPage(), 2);
        QCOMPARE(w.Form->TitleText(), QString("(3 \\ 3) Aggiornamento"));
        // Everything applied: the good news, then the wizard closes without
        // asking and hands off.
        QTRY_VERIFY(!w.Form->isVisible());
        QCOMPARE(w.Boxes, QStringList {MasterTexts::AllApplied});
        QCOMPARE(w.FirstStateAtBox, QString("Ok!"));
        QCOMPARE(Read(site.Prefix + "/bin/Kelvo/Kelvo"), std::string("new program"));
        QVERIFY(!w.Form->NeedToUpdate());
        QCOMPARE(w.HandOffs, 1);
    }

    void UpdateListBarsFollowTheLocalPutInPlace()
    {
        TSite site;
        Package(site.Local + "A_1-0-0-1.VORNZ", "Alfa\\Alfa", "new alfa");
        Package(site.Local + "B_1-0-0-1.VORNZ", "Beta\\Beta", "new beta");
        Write(site.Control, Offer(site, "Alfa", "Programmi", "pkg\\A_1-0-0-1.VORNZ", 0) +
                                Offer(site, "Beta", "Programmi", "pkg\\B_1-0-0-1.VORNZ", 0) +
                                Offer(site, "Gamma", "Strumenti", "pkg\\G_1-0-0-1.VORNZ", 0));
        TWizard w({QString::fromStdString(site.Control)});
        TWatchingApplier watching;
        watching.Form = w.Form.get();
        w.Form->Applier = &watching;
        w.Form->show();
        QCOMPARE(w.Form->FooterSelected(), QString("3 selez."));
        w.Form->Forward();
        QCOMPARE(w.Form->CurrentPage(), 2);
        QTreeWidget *list = w.Form->UpdateTree();
        // Before the run every row waits at zero.
        QCOMPARE(list->topLevelItemCount(), 2);
        for (int i = 0; i < 2; ++i) {
            QTreeWidgetItem *group = list->topLevelItem(i);
            QCOMPARE(TFormMaster::Bar(group, 1), 0);
            QCOMPARE(TFormMaster::Bar(group, 2), 0);
            for (int k = 0; k < group->childCount(); ++k)
                QCOMPARE(group->child(k)->text(3), QString("---"));
        }
        QTRY_VERIFY(!RowInState(list, "---") && !RowInState(list, "Aggiornamento..."));
        QCOMPARE(watching.Seen.size(), size_t(2));
        // The row's own bar follows the extraction; the heading counts the
        // rows of its group already taken on.
        QCOMPARE(watching.Seen[0].ApplyBar, 40);
        QCOMPARE(watching.Seen[0].GroupApplyBar, 0);
        QCOMPARE(watching.Seen[0].Step, QString("Aggiornamento: Alfa"));
        QCOMPARE(watching.Seen[1].ApplyBar, 40);
        QCOMPARE(watching.Seen[1].GroupApplyBar, 50);
        QCOMPARE(watching.Seen[1].Step, QString("Aggiornamento: Beta"));
        // Nothing is downloaded from a local folder.
        QCOMPARE(watching.Seen[1].DownloadBar, 0);
        QCOMPARE(watching.Seen[1].GroupDownloadBar, 0);
        QTreeWidgetItem *programs = list->topLevelItem(0), *tools = list->topLevelItem(1);
        QCOMPARE(programs->child(0)->text(3), QString("Ok!"));
        QCOMPARE(programs->child(1)->text(3), QString("Ok!"));
        QCOMPARE(TFormMaster::Bar(programs->child(1), 2), 100);
        QCOMPARE(TFormMaster::Bar(programs, 2), 100);
        // The missing package failed: neither its row nor its heading shows it put in place.
        QCOMPARE(tools->child(0)->text(3), QString("Errore!"));
        QCOMPARE(TFormMaster::Bar(tools->child(0), 2), 0);
        QCOMPARE(TFormMaster::Bar(tools, 2), 0);
        QCOMPARE(Read(site.Prefix + "/bin/Beta/Beta"), std::string("new beta"));
        Shot(w.Form.get(), "page3-bars");
        // Not everything went in: the run says so, with where to ask, and the
        // wizard stays open with its revisions still to apply.
        const QString partial = QString(MasterTexts::NotAllApplied) + "assistenza@tessaril.it" +
                                MasterTexts::NotAllAppliedEnd;
        QCOMPARE(w.Boxes, QStringList {partial});
        QVERIFY(w.Form->isVisible());
        QVERIFY(w.Form->NeedToUpdate());
        // The step line under the list reads whole.
        QCOMPARE(w.Form->StepStatus(), QString("Aggiornamento non completato"));
        int stepLabels = 0;
        for (QLabel *label : w.Form->findChildren<QLabel *>())
            if (label->text() == w.Form->StepStatus()) {
                ++stepLabels;
                QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
            }
        QCOMPARE(stepLabels, 1);
        // A click on a failed row's state tells why; on a good one, nothing.
        const auto clickState = [list](QTreeWidgetItem *row) {
            const QRect cell = list->visualItemRect(row);
            const int x = list->header()->sectionViewportPosition(3) + 10;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(x, cell.center().y()));
        };
        clickState(programs->child(0));
        QCOMPARE(w.Boxes.size(), 1);
        clickState(tools->child(0));
        QCOMPARE(w.Boxes, (QStringList {partial, QString::fromStdString("(0) - Il file non esiste: " + site.Local +
                                                                         "G_1-0-0-1.VORNZ")}));
        // A package not put in place is a warning, not an information.
        QCOMPARE(w.Warnings, w.Boxes);
    }

    void StopLeavesTheRevisionsToApply()
    {
        TSite site;
        Package(site.Local + "A_1-0-0-1.VORNZ", "Alfa\\Alfa", "new alfa");
        Write(site.Control, Offer(site, "Alfa", "Programmi", "pkg\\A_1-0-0-1.VORNZ", 0) +
                                Offer(site, "Beta", "Programmi", "pkg\\A_1-0-0-1.VORNZ", 0));
        TWizard w({QString::fromStdString(site.Control)});
        // The user presses "INTERROMPI" while the first package goes in.
        struct TStoppingApplier : TApplier {
            QPushButton *Stop = nullptr;
            bool Enabled = false;
            TLocalApplier Inner;
            bool Apply(const std::string &p, const std::string &t, int64_t s, const std::string &h, std::string &e,
                       const std::function<bool(int)> &progress) override
            {
                progress(10);
                Enabled = Stop->isEnabled();
                Stop->click();
                return Inner.Apply(p, t, s, h, e, progress);
            }
        } stopping;
        for (QPushButton *button : w.Form->findChildren<QPushButton *>())
            if (button->text() == "INTERROMPI")
                stopping.Stop = button;
        QVERIFY(stopping.Stop);
        w.Form->Applier = &stopping;
        w.Form->show();
        w.Form->Forward();
        QTreeWidget *list = w.Form->UpdateTree();
        QTRY_VERIFY(!RowInState(list, "---") && !RowInState(list, "Aggiornamento..."));
        QVERIFY(stopping.Enabled);
        QVERIFY(!stopping.Stop->isEnabled());
        QCOMPARE(list->topLevelItem(0)->child(0)->text(3), QString("Interrotto!"));
        QCOMPARE(list->topLevelItem(0)->child(1)->text(3), QString("Interrotto!"));
        QCOMPARE(Read(site.Prefix + "/bin/Alfa/Alfa"), std::string("old"));
        // Nothing was applied: closing still asks.
        QVERIFY(w.Form->NeedToUpdate());
        w.Answer = false;
        QVERIFY(!w.Form->close());
        QCOMPARE(w.Boxes.last(), QString("Attenzione: L'aggiornamento non è stato completato.\rChiudere lo stesso?"));
    }

    void UpdateListShowsTheDownloadInMiB()
    {
        TSite site;
        kelvo::test::net::TTempFolder scripts, web;
        const kelvo::test::net::TTestCertificate cert = kelvo::test::net::MakeCertificate(scripts);
        kelvo::test::net::THttpTestServer server;
        if (!cert.Made() || !server.Start(scripts, web.Path().string(), cert))
            QSKIP("openssl or python3 with ssl missing");
        Package(web.File("pkg/A_1-0-0-1.VORNZ"), "Alfa\\Alfa", Noise(1600 * 1024));
        Package(web.File("pkg/B_1-0-0-1.VORNZ"), "Beta\\Beta", Noise(900 * 1024));
        const auto sizeA = static_cast<int64_t>(fs::file_size(web.File("pkg/A_1-0-0-1.VORNZ")));
        const auto sizeB = static_cast<int64_t>(fs::file_size(web.File("pkg/B_1-0-0-1.VORNZ")));
        Write(site.Control, Offer(site, "Alfa", "Programmi", server.Address("/pkg/A_1-0-0-1.VORNZ"), sizeA) +
                                Offer(site, "Beta", "Programmi", server.Address("/pkg/B_1-0-0-1.VORNZ"), sizeB));
        // Analysed from the file, applied as from the Internet.
        TWizard w({QString::fromStdString(site.Control)});
        TWatchingApplier watching;
        watching.Form = w.Form.get();
        w.Form->Applier = &watching;
        w.Form->CABundle = cert.Cert;
        w.Form->SetInternet(true);
        w.Form->show();
        w.Form->Forward();
        QCOMPARE(w.Form->CurrentPage(), 2);
        // Both applied: the wizard closes itself after the good news.
        QTRY_VERIFY_WITH_TIMEOUT(!w.Form->isVisible(), 20000);
        QCOMPARE(w.Boxes, QStringList {MasterTexts::AllApplied});
        QCOMPARE(watching.Seen.size(), size_t(2));
        const QString total = MiBText(static_cast<double>(sizeA + sizeB));
        QCOMPARE(watching.Seen[0].Title,
                 QString("Alfa -> [ %1 \\ %1 MB ]").arg(MiBText(static_cast<double>(sizeA))));
        QCOMPARE(watching.Seen[0].DownloadBar, 100);
        QCOMPARE(watching.Seen[0].GroupDownloadBar, 50);
        QCOMPARE(watching.Seen[0].Downloaded, QString("%1 \\ %2 MB").arg(MiBText(static_cast<double>(sizeA)), total));
        QCOMPARE(watching.Seen[0].Result, QString(" Ok!"));
        // The second counts what the first brought in.
        QCOMPARE(watching.Seen[1].Title,
                 QString("Beta -> [ %1 \\ %1 MB ]").arg(MiBText(static_cast<double>(sizeB))));
        QCOMPARE(watching.Seen[1].GroupDownloadBar, 100);
        QCOMPARE(watching.Seen[1].Downloaded, QString("%1 \\ %1 MB").arg(total));
        QCOMPARE(w.FirstStateAtBox, QString("Ok!"));
        QCOMPARE(Read(site.Prefix + "/bin/Alfa/Alfa").size(), size_t(1600 * 1024));
        QCOMPARE(Read(site.Prefix + "/bin/Beta/Beta").size(), size_t(900 * 1024));
    }

    void ArgumentOpensTheAnalysisAndLocalAnalysesOnce()
    {
        TSite site;
        TWizard w({QString::fromStdString(site.Control)});
        QCOMPARE(w.Form->CurrentPage(), 1);
        QVERIFY(!w.Form->Internet());
        QCOMPARE(w.Form->AnalysisCount(), 1);
        w.Form->Back();
        QCOMPARE(w.Form->CurrentPage(), 0);
        w.Form->Forward();
        QCOMPARE(w.Form->CurrentPage(), 1);
        QCOMPARE(w.Form->AnalysisCount(), 1);
        // From the Internet every entry analyses again.
        w.Form->SetInternet(true);
        w.Form->Back();
        w.Form->Forward();
        QCOMPARE(w.Form->AnalysisCount(), 2);
        w.Form->Back();
        w.Form->Forward();
        QCOMPARE(w.Form->AnalysisCount(), 3);
        // "Annulla" of the options returns to the analysis, analysing again.
        w.Form->OpenOptions();
        QCOMPARE(w.Form->CurrentPage(), 3);
        w.Form->CancelOptions();
        QCOMPARE(w.Form->CurrentPage(), 1);
        QCOMPARE(w.Form->AnalysisCount(), 4);
    }

    // "Mostra archivio news" in the wizard and in the notifier: the archive
    // page in the browser, or a box that says why it did not open.
    void NewsArchiveOpensOrSaysWhyNot()
    {
        TSite site;
        Write(TInstallFolders::GlobalConfigFileName(), "[Aggiornamenti]\nArchivioNews=https://news.example/archivio\n");
        QList<QUrl> opened;
        bool browser = true;
        const auto previous = kelvo::framework::ui::SetShellOpenHandler([&](const QUrl &url) {
            opened << url;
            return browser;
        });
        struct Restore {
            kelvo::framework::ui::TShellOpenHandler handler;
            ~Restore() { kelvo::framework::ui::SetShellOpenHandler(handler); }
        } restore {previous};
        const auto click = [](QWidget &window, const QString &textOrTip) {
            for (QPushButton *button : window.findChildren<QPushButton *>())
                if (button->text() == textOrTip || button->toolTip() == textOrTip) {
                    button->click();
                    return true;
                }
            return false;
        };
        const QString noBrowser = QString::fromUtf8(
            "Impossibile aprire l'archivio delle news https://news.example/archivio: nessun browser disponibile nel "
            "sistema.");
        TWizard w;
        TFormTray tray;
        QStringList trayBoxes;
        tray.Messaggia = [&](const QString &text) { trayBoxes << text; };
        for (const bool available : {true, false}) {
            browser = available;
            opened.clear();
            w.Boxes.clear();
            trayBoxes.clear();
            QVERIFY(click(*w.Form, "Mostra archivio news"));
            QVERIFY(click(tray, "Mostra archivio news"));
            QCOMPARE(opened, (QList<QUrl> {QUrl("https://news.example/archivio"), QUrl("https://news.example/archivio")}));
            QCOMPARE(w.Boxes, available ? QStringList {} : QStringList {noBrowser});
            QCOMPARE(trayBoxes, available ? QStringList {} : QStringList {noBrowser});
        }
    }

    void MissingLocalFileStaysOnTheFirstPage()
    {
        TSite site;
        TWizard w;
        w.Form->SetInternet(false);
        w.Form->SetLocalFile(QString::fromStdString(site.Local + "manca.tesraupgrade"));
        w.Form->Forward();
        QCOMPARE(w.Form->CurrentPage(), 0);
        QCOMPARE(w.Boxes, QStringList {QString("Attenzione: Impossibile trovare il file locale delle revisioni:\r") +
                                       QString::fromStdString(site.Local + "manca.tesraupgrade")});
    }

    void RestrictedModeListsOnlyUpgradeAndLibraryTools()
    {
        TSite site;
        for (const char *name : {"Upgrade/TesraUpgrade", "Lib/x.dll", "Altro/tool"}) {
            Write(site.Prefix + "/share/tessaril/tools/" + name, "t");
            Write(site.Prefix + "/share/tessaril/tools/" + name + ".version.ini", "[Version]\nFileVersion=1.0.0.0\n");
        }
        Write(site.Control, "[U]\nSezione=Strumenti\nTitolo=Tesra Upgrade\nLivello=-2\nVersione=2.0.0.0\n"
                            "FileCheck=$tools_dir$\\Upgrade\\TesraUpgrade\n"
                            "[D]\nSezione=Strumenti\nTitolo=Libreria\nLivello=-2\nVersione=2.0.0.0\n"
                            "FileCheck=$tools_dir$\\Lib\\x.dll\n"
                            "[A]\nSezione=Strumenti\nTitolo=Altro\nLivello=-2\nVersione=2.0.0.0\n"
                            "FileCheck=$tools_dir$\\Altro\\tool\n");
        QStringList listed[2];
        for (int restricted = 0; restricted < 2; ++restricted) {
            TWizard w(restricted ? QStringList {"notools"} : QStringList {});
            QCOMPARE(w.Form->NoTools(), restricted == 1);
            w.Form->SetInternet(false);
            w.Form->SetLocalFile(QString::fromStdString(site.Control));
            w.Form->Forward();
            QTreeWidget *tree = w.Form->RevisionTree();
            for (int k = 0; tree->topLevelItemCount() && k < tree->topLevelItem(0)->childCount(); ++k)
                listed[restricted] << tree->topLevelItem(0)->child(k)->text(1);
            QCOMPARE(w.Form->FooterSelected(), QString("%1 selez.").arg(restricted ? 2 : 3));
        }
        QCOMPARE(listed[0].size(), 3);
        QCOMPARE(listed[1], (QStringList {"Tesra Upgrade (2.0.0.0)", "Libreria (2.0.0.0)"}));
    }

    void CtrlRightClickSelectsAndNothingSelectedStays()
    {
        TSite site;
        TWizard w({QString::fromStdString(site.Control)});
        w.Form->show();
        QString picked = "Deseleziona tutto";
        QStringList offered;
        w.Form->ExecMenu = [&](QMenu &menu, const QPoint &) -> QAction * {
            QAction *chosen = nullptr;
            for (QAction *a : menu.actions()) {
                offered << a->text();
                if (a->text() == picked)
                    chosen = a;
            }
            return chosen;
        };
        QWidget *viewport = w.Form->RevisionTree()->viewport();
        // Without Ctrl no menu.
        QContextMenuEvent plain(QContextMenuEvent::Mouse, {5, 5}, viewport->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(viewport, &plain);
        QVERIFY(offered.isEmpty());
        QContextMenuEvent ctrl(QContextMenuEvent::Mouse, {5, 5}, viewport->mapToGlobal(QPoint(5, 5)),
                               Qt::ControlModifier);
        QApplication::sendEvent(viewport, &ctrl);
        QCOMPARE(offered, (QStringList {"Seleziona tutto", "Deseleziona tutto"}));
        QCOMPARE(FirstPackageRow(w.Form->RevisionTree())->checkState(0), Qt::Unchecked);
        QCOMPARE(w.Form->FooterSelected(), QString("0 selez."));
        // The group keeps its check until the next analysis.
        QCOMPARE(w.Form->RevisionTree()->topLevelItem(0)->checkState(0), Qt::Checked);
        w.Form->Forward();
        QCOMPARE(w.Form->CurrentPage(), 1);
        QCOMPARE(w.Boxes.last(), QString("Attenzione: Non è presente (o selezionata) nessuna revisione da applicare"));
        picked = "Seleziona tutto";
        QApplication::sendEvent(viewport, &ctrl);
        QCOMPARE(w.Form->FooterSelected(), QString("1 selez."));
    }

    void ClosingAsksWhileRevisionsRemainAndRefusesDuringTheApply()
    {
        TSite site;
        TWizard w({QString::fromStdString(site.Control)});
        w.Form->show();
        QVERIFY(w.Form->NeedToUpdate());
        w.Answer = false;
        QVERIFY(!w.Form->close());
        QCOMPARE(w.Boxes.last(), QString("Attenzione: L'aggiornamento non è stato completato.\rChiudere lo stesso?"));
        QCOMPARE(w.HandOffs, 0);
        // A close asked for while the package is put in place is refused, and
        // the wizard keeps its page.
        struct TClosingApplier : TApplier {
            TFormMaster *Form = nullptr;
            bool Closed = true;
            int Page = -1;
            TLocalApplier Inner;
            bool Apply(const std::string &p, const std::string &t, int64_t s, const std::string &h, std::string &e,
                       const std::function<bool(int)> &progress) override
            {
                Closed = Form->close();
                Form->OpenOptions();
                Page = Form->CurrentPage();
                return Inner.Apply(p, t, s, h, e, progress);
            }
        } closing;
        closing.Form = w.Form.get();
        w.Form->Applier = &closing;
        w.Form->Forward();
        QTRY_VERIFY(!w.Form->NeedToUpdate());
        QVERIFY(!closing.Closed);
        QCOMPARE(closing.Page, 2);
        QVERIFY(w.Boxes.contains(
            "Operazione di aggiornamento in corso.\rCompletare la procedura per chiudere l'applicazione."));
        // Once everything is in, the wizard closes itself and asks nothing.
        QTRY_VERIFY(!w.Form->isVisible());
        QCOMPARE(w.Boxes.last(), QString(MasterTexts::AllApplied));
        QCOMPARE(w.HandOffs, 1);
    }

    void OptionsEnableTheUserAndStopTheNotifier()
    {
        TSite site;
        TWizard w;
        w.Form->OpenOptions();
        QCOMPARE(w.Form->CurrentPage(), 3);
        QVERIFY(!w.Form->UserBox()->isEnabled());
        w.Form->ProxyBox()->setChecked(true);
        QVERIFY(!w.Form->UserBox()->isEnabled());
        w.Form->AuthChoice()->setChecked(true);
        QVERIFY(w.Form->UserBox()->isEnabled());
        QVERIFY(w.Form->PasswordBox()->isEnabled());
        QCOMPARE(w.Form->PasswordBox()->echoMode(), QLineEdit::Password);
        // A running notifier hears the quit when notification goes off.
        kelvo::framework::ui::TSingleInstance tray(TrayInstanceName);
        QVERIFY(tray.Check({}));
        QSignalSpy quit(&tray, &kelvo::framework::ui::TSingleInstance::QuitRequested);
        w.Form->AutomaticBox()->setChecked(false);
        w.Form->ConfirmOptions();
        QTRY_COMPARE(quit.count(), 1);
        QCOMPARE(w.Form->CurrentPage(), 0);
        const std::string saved = Read(InternetConfigFileName(TInstallFolders::RevisionsFolder()));
        QVERIFY(saved.find("Automatici") != std::string::npos);
    }

    void BackgroundMenuOpensTheBackup()
    {
        TSite site;
        Write(site.State + "Revisioni/VORNZ/K_3-1-0-6.VORNZ", "k");
        TWizard w;
        w.Form->show();
        QStringList offered;
        w.Form->ExecMenu = [&](QMenu &menu, const QPoint &) -> QAction * {
            QAction *chosen = nullptr;
            for (QAction *a : menu.actions()) {
                offered << a->text();
                if (a->text() == "Esegui backup delle revisioni")
                    chosen = a;
            }
            return chosen;
        };
        QStringList files;
        kelvo::framework::ui::test::AnswerDialog([&](QWidget *modal) {
            if (auto *backup = qobject_cast<TFormBackup *>(modal))
                for (int i = 0; i < backup->Files()->count(); ++i)
                    files << backup->Files()->item(i)->text();
        });
        QTest::mouseClick(w.Form.get(), Qt::RightButton, {}, QPoint(20, 600));
        QCOMPARE(offered, (QStringList {"Opzioni Internet", "Esegui backup delle revisioni", "Informazioni Programma"}));
        QCOMPARE(files, QStringList {"VORNZ/K_3-1-0-6.VORNZ"});
    }
};

class UpgradeSmallWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void BackupCopiesWhatIsMissing()
    {
        TSite site;
        QTemporaryDir target;
        TFormBackup empty;
        QStringList errors, infos;
        empty.Error = [&](const QString &t) { errors << t; };
        empty.Destination()->setText(target.path());
        empty.StartCopy();
        QCOMPARE(errors, QStringList {"Attenzione: Non ci sono file da copiare."});
        Write(site.State + "Revisioni/VORNZ/A_1-0-0-0.VORNZ", "a");
        Write(site.State + "Revisioni/VORNZ/B_1-0-0-0.VORNZ", "b");
        Write(target.path().toStdString() + "/A_1-0-0-0.VORNZ", "kept");
        TFormBackup backup;
        backup.Error = [&](const QString &t) { errors << t; };
        backup.Info = [&](const QString &t) { infos << t; };
        backup.Destination()->setText(target.path() + "/manca");
        backup.StartCopy();
        QCOMPARE(errors.last(), QString("Attenzione: La directory selezionata come destinazione non esiste."));
        backup.Destination()->setText(target.path());
        backup.StartCopy();
        QCOMPARE(infos, QStringList {"La procedura di backup è stata completata"});
        QCOMPARE(Read(target.path().toStdString() + "/A_1-0-0-0.VORNZ"), std::string("kept"));
        QCOMPARE(Read(target.path().toStdString() + "/B_1-0-0-0.VORNZ"), std::string("b"));
    }

    void LanguageListShowsEachCountrysFlag()
    {
        // Colours at points of the flag (fractions of its width and height).
        struct TCase {
            const char *Culture;
            double X, Y;
            QRgb Colour;
        };
        const TCase cases[] = {
            {"it-IT", 0.1, 0.5, 0xFF009246}, {"it-IT", 0.5, 0.5, 0xFFFFFFFF}, {"it-IT", 0.9, 0.5, 0xFFCE2B37},
            {"de-DE", 0.5, 0.1, 0xFF000000}, {"de-DE", 0.5, 0.5, 0xFFDD0000}, {"de-DE", 0.5, 0.9, 0xFFFFCE00},
            // The country decides, not the language.
            {"it-CH", 0.5, 0.5, 0xFFFFFFFF}, {"it-CH", 0.1, 0.1, 0xFFFF0000}, {"de-AT", 0.5, 0.5, 0xFFFFFFFF},
            {"de-AT", 0.5, 0.1, 0xFFED2939}, {"fr-FR", 0.1, 0.5, 0xFF0055A4},
            // A variant after the country.
            {"es-ES_tradnl", 0.5, 0.5, 0xFFF1BF00}, {"es-ES_tradnl", 0.5, 0.05, 0xFFAA151B},
            {"en-US", 0.1, 0.1, 0xFF3C3B6E}, {"en-US", 0.9, 0.02, 0xFFB22234}, {"en-GB", 0.5, 0.5, 0xFFC8102E},
            {"pl-PL", 0.5, 0.1, 0xFFFFFFFF}, {"pl-PL", 0.5, 0.9, 0xFFDC143C}, {"cs-CZ", 0.05, 0.5, 0xFF11457E},
            {"cs-CZ", 0.9, 0.9, 0xFFD7141A}, {"pt-BR", 0.05, 0.05, 0xFF009C3B}, {"pt-BR", 0.5, 0.5, 0xFF002776},
            // Unknown here: a plain grey field.
            {"xx-ZZ", 0.5, 0.5, 0xFFC8C8C8}, {"en", 0.5, 0.5, 0xFFC8C8C8}};
        for (const TCase &c : cases) {
            const QImage flag = UpgradeFlag(c.Culture, QSize(60, 40)).toImage();
            QCOMPARE(flag.size(), QSize(60, 40));
            const QRgb seen = flag.pixel(static_cast<int>(c.X * 59), static_cast<int>(c.Y * 39));
            if (seen != c.Colour)
                QFAIL(qPrintable(QString("%1 at %2,%3: %4 instead of %5")
                                     .arg(c.Culture)
                                     .arg(c.X)
                                     .arg(c.Y)
                                     .arg(seen, 8, 16)
                                     .arg(c.Colour, 8, 16)));
        }
        TSelectLanguageDialog dialog("", {"it-IT", "de-DE", "xx-ZZ"}, "de-DE");
        QCOMPARE(dialog.List()->count(), 3);
        for (int i = 0; i < dialog.List()->count(); ++i) {
            const QListWidgetItem *item = dialog.List()->item(i);
            const QImage shown = item->icon().pixmap(QSize(24, 16)).toImage();
            QVERIFY(!shown.isNull());
            QCOMPARE(shown.pixel(12, 8), UpgradeFlag(item->data(Qt::UserRole).toString(), QSize(24, 16)).toImage().pixel(12, 8));
        }
        dialog.show();
        Shot(&dialog, "languages");
    }

    // The close question's buttons are the program's words: "Sì" and "No".
    void TheCloseQuestionAnswersInItalian()
    {
        TSite site;
        TFormMaster form(QStringList {});
        QStringList buttons;
        QTimer::singleShot(0, [&buttons] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            Shot(box, "close-question");
            box->button(QMessageBox::No)->click();
        });
        QVERIFY(!form.Ask("Chiudere lo stesso?"));
        buttons.sort();
        QCOMPARE(buttons, (QStringList {"No", "Sì"}));
    }

    void AboutShowsTheVersionWhenThereIsOne()
    {
        TSite site;
        // The name says what the version is of.
        QCOMPARE(TFormAbout().NameText(), QString("Tessaril - Upgrade"));
        {
            TFormAbout about;
            about.show();
            Shot(&about, "about");
        }
        QCOMPARE(TFormAbout().VersionText(), QString());
        Write(TInstallFolders::ModuleFileName() + ".version.ini", "[Version]\nFileVersion=2.1.0.3\n");
        QCOMPARE(TFormAbout().VersionText(), QString("Versione 2.1.0.3"));
        // The programs as built carry the version files the installer puts
        // beside them: the project's version, the one Kelvo shows.
        TInstallFolders::SetModuleFileName(TESRA_UPGRADE_PROGRAM);
        QCOMPARE(TFormAbout().VersionText(), QString("Versione " KELVO_PROJECT_VERSION));
        QCOMPARE(kelvo::framework::ui::TMainFormBase::GetFileVersion(), QString(KELVO_PROJECT_VERSION));
        for (const char *program : {TESRA_UPGRADE_PROGRAM, KELVO_PROGRAM, ESTALON_PROGRAM}) {
            std::string name = "ProductName", version = "FileVersion";
            ReadVersionResource(program, name, version);
            QCOMPARE(QString::fromStdString(version), QString(KELVO_PROJECT_VERSION));
            QVERIFY2(name.rfind("Tessaril ", 0) == 0, name.c_str());
        }
    }

    void TrayPopupShowsTheRevisions()
    {
        TSite site;
        TFormTray tray;
        tray.Controller().Ticker = [] { return TTicker {{"<b>Patch</b> (1 / 1)<br><b>Kelvo</b>", ""}}; };
        tray.Refresh();
        QTRY_VERIFY(tray.isVisible());
        QCOMPARE(tray.LabelText(), QString("<b>Patch</b> (1 / 1)<br><b>Kelvo</b>"));
        QCOMPARE(tray.size(), QSize(280, 160));
        QTRY_COMPARE(tray.windowOpacity(), 1.0);
        Shot(&tray, "tray");
        // Minimised, the popup goes away; "Mostra" brings it back.
        tray.setWindowState(Qt::WindowMinimized);
        QVERIFY(!tray.Controller().View.PopupVisible);
        QTRY_VERIFY(!tray.isVisible());
        tray.Controller().ShowNow();
        tray.Sync();
        QTRY_VERIFY(tray.isVisible());
        QVERIFY(!tray.isMinimized());
        // "Avvia Aggiornamento" starts the wizard: the program without arguments.
        QList<QStringList> launched;
        tray.Launch = [&](const QStringList &arguments) { launched << arguments; };
        for (QPushButton *button : tray.findChildren<QPushButton *>())
            if (button->text() == "Avvia Aggiornamento")
                button->click();
        QCOMPARE(launched, QList<QStringList> {QStringList {}});
        const std::string log = Read(TrayLogFileName());
        QVERIFY(TrayLogFileName().find("/Tessaril/Upgrade/TesraUpgrade.Log") != std::string::npos);
        QVERIFY(log.rfind("Start: ", 0) == 0);
    }
};

class UpgradeLanguageTest : public QObject {
    Q_OBJECT
private slots:
    void ChoiceAndAnnouncement()
    {
        TSite site;
        // A translation file without messages: the texts stay as written.
        const std::string magic("\x3C\xB8\x64\x18\xCA\xEF\x9C\x95\xCD\x21\x1C\xBF\x60\xA1\xBD\xDD", 16);
        Write(LanguageFileName("en-GB"), magic);
        TLanguageModule &language = TLanguageModule::Instance();
        int asked = 0;
        QString answer;
        language.Ask = [&](const QStringList &, const QString &) {
            ++asked;
            return answer;
        };
        {
            TWizard w;
            QVERIFY(w.Form->SetLanguageButton()->isVisibleTo(w.Form.get()));
            w.Form->SetLanguageButton()->click();
            QCOMPARE(asked, 0);
            QCOMPARE(language.Culture(), QString("en-GB"));
            QCOMPARE(language.GetLNGISO(), QString("EN"));
        }
        Write(LanguageFileName("it-IT"), magic);
        QVERIFY(language.ChangeLanguage(true, nullptr));
        QCOMPARE(asked, 1);
        QCOMPARE(language.Culture(), QString("en-GB"));
        // Another program's choice, with "LangID" set and its file here.
        Write(TInstallFolders::GlobalConfigFileName(), "[i18n]\nLangID=1040\nChangeLanguage=0\n");
        language.LanguageChanged();
        QCOMPARE(language.Culture(), QString("it-IT"));
        QCOMPARE(language.GetLNGISO(), QString("IT"));
        TWizard hidden;
        QVERIFY(!hidden.Form->SetLanguageButton()->isVisibleTo(hidden.Form.get()));
        language.Ask = nullptr;
    }

    void WindowsAlreadyOpenFollowANewLanguage()
    {
        TSite site;
        Write(site.State + "Revisioni/VORNZ/A_1-0-0-0.VORNZ", "a");
        TWizard w;
        TFormTray tray;
        TFormBackup backup;
        TFormAbout about;
        QVERIFY(TextsOf<QLabel>(w.Form.get()).contains("Indietro"));
        MakeTranslation(LanguageFileName("de-DE"),
                        {{"Indietro", "Zurück"},
                         {"(1 \\ 3) Internet -  Locale", "(1 \\ 3) Internet - Lokal"},
                         {"Esegui aggiornamento da Internet", "Aus dem Internet aktualisieren"},
                         {"Uscita dal programma", "Programm beenden"},
                         {"Seleziona", "Auswahl"},
                         {"INTERROMPI", "ABBRECHEN"},
                         {"Opzioni Internet", "Internetoptionen"},
                         {"Il programma ha una funzione di scansione e di notifica automatica degli aggiornamenti "
                          "dei moduli.",
                          "Das Programm sucht und meldet Aktualisierungen."},
                         {"Avvia Aggiornamento", "Aktualisierung starten"},
                         {"Nascondi il programma", "Ausblenden"},
                         {"Leggi tutto", "Alles lesen"},
                         {"Mostra", "Zeigen"},
                         {"Backup revisioni", "Sicherung der Revisionen"},
                         {"Chiudi", "Schließen"},
                         {"Versione ", "Version "}});
        Write(TInstallFolders::ModuleFileName() + ".version.ini", "[Version]\nFileVersion=2.1.0.3\n");
        TFormAbout versioned;
        TLanguageModule &language = TLanguageModule::Instance();
        // Back to Italian, even after a failure, for whatever runs next in this process.
        struct TItalianAgain {
            bool Done = false;
            void Restore()
            {
                Done = true;
                Write(LanguageFileName("it-IT"),
                      std::string("\x3C\xB8\x64\x18\xCA\xEF\x9C\x95\xCD\x21\x1C\xBF\x60\xA1\xBD\xDD", 16));
                Write(TInstallFolders::GlobalConfigFileName(), "[i18n]\nLangID=1040\n");
                TLanguageModule::Instance().LanguageChanged();
            }
            ~TItalianAgain()
            {
                if (!Done)
                    Restore();
            }
        } italian;
        // The only culture there: taken without asking.
        QVERIFY(language.ChangeLanguage(true, nullptr));
        QCOMPARE(language.Culture(), QString("de-DE"));
        QCOMPARE(QCoreApplication::translate("Upgrade", "Chiudi"), QString("Schließen"));
        QTRY_COMPARE(w.Form->TitleText(), QString("(1 \\ 3) Internet - Lokal"));
        const QStringList labels = TextsOf<QLabel>(w.Form.get());
        QVERIFY(labels.contains("Zurück"));
        QVERIFY(!labels.contains("Indietro"));
        QVERIFY(labels.contains("<b>Internetoptionen</b>"));
        QVERIFY(labels.contains("Das Programm sucht und meldet Aktualisierungen."));
        // Untranslated captions stay as written.
        QVERIFY(labels.contains("Avanti"));
        QVERIFY(TextsOf<QRadioButton>(w.Form.get()).contains("Aus dem Internet aktualisieren"));
        QVERIFY(TextsOf<QPushButton>(w.Form.get()).contains("ABBRECHEN"));
        QVERIFY(HintsOf(w.Form.get()).contains("Programm beenden"));
        QCOMPARE(w.Form->RevisionTree()->headerItem()->text(0), QString("Auswahl"));
        QVERIFY(TextsOf<QPushButton>(&tray).contains("Aktualisierung starten"));
        QVERIFY(HintsOf(&tray).contains("Ausblenden"));
        QVERIFY(TextsOf<QLabel>(&tray).join("|").contains(">Alles lesen</a>"));
        QStringList menu;
        for (QMenu *m : tray.findChildren<QMenu *>())
            for (QAction *a : m->actions())
                menu << a->text();
        QVERIFY(menu.contains("Zeigen"));
        QCOMPARE(backup.windowTitle(), QString("Sicherung der Revisionen"));
        QVERIFY(TextsOf<QPushButton>(&backup).contains("Schließen"));
        QCOMPARE(versioned.VersionText(), QString("Version 2.1.0.3"));
        QCOMPARE(about.VersionText(), QString());
        italian.Restore();
        QCOMPARE(language.Culture(), QString("it-IT"));
        QTRY_VERIFY(TextsOf<QLabel>(w.Form.get()).contains("Indietro"));
        QCOMPARE(backup.windowTitle(), QString("Backup revisioni"));
    }
};

class UpgradeStartTest : public QObject {
    Q_OBJECT
private slots:
    void ADeliveredProgramReplacesThisOneAndRestartsIt()
    {
        TSite site;
        const std::string root = site.root.path().toStdString();
        const std::string program = TInstallFolders::ModuleFileName();
        Write(program, "old program file");
        Write(ReplacementName(program), "new program file");
        // pkexec runs the helper directly; the launcher notes what it starts.
        fs::create_directories(site.Prefix + "/libexec/tessaril");
        fs::create_symlink(TESRA_APPLY_HELPER, site.Prefix + "/libexec/tessaril/TesraUpgradeApply");
        Write(root + "/pkexec", "#!/bin/sh\necho \"$@\" >> '" + root + "/pkexec.log'\nexec \"$@\"\n");
        Write(root + "/launcher", "#!/bin/sh\necho \"$@\" >> '" + root + "/launch.log'\n");
        fs::permissions(root + "/pkexec", fs::perms::owner_all);
        fs::permissions(root + "/launcher", fs::perms::owner_all);
        qputenv("TESSARIL_PKEXEC", QByteArray::fromStdString(root + "/pkexec"));
        qputenv("TESSARIL_LAUNCHER", QByteArray::fromStdString(root + "/launcher"));
        kelvo::framework::ui::TSingleInstance tray(TrayInstanceName);
        QVERIFY(tray.Check({}));
        QSignalSpy quit(&tray, &kelvo::framework::ui::TSingleInstance::QuitRequested);
        QString box;
        kelvo::framework::ui::test::AnswerDialog([&](QWidget *modal) {
            if (auto *message = qobject_cast<QMessageBox *>(modal))
                box = message->text();
        });
        const TStartResult result = UpgradeMain({}, SystemStartActions());
        qunsetenv("TESSARIL_PKEXEC");
        qunsetenv("TESSARIL_LAUNCHER");
        QCOMPARE(result, TStartResult::Nothing);
        QCOMPARE(box, QString("E' stato aggiornato il programma di revisione.\nIl programma verrà riavviato."));
        QTRY_COMPARE(quit.count(), 1);
        QCOMPARE(Read(program), std::string("new program file"));
        QCOMPARE(Read(OldCopyName(program)), std::string("old program file"));
        QVERIFY(!fs::exists(ReplacementName(program)));
        QCOMPARE(Read(root + "/pkexec.log"), site.Prefix + "/libexec/tessaril/TesraUpgradeApply --replace\n");
        // Restarted without elevation and without arguments.
        QTRY_COMPARE(Read(root + "/launch.log"), program + "\n");
    }
};

// What Kelvo's "Controllo nuove versioni" starts, the program without
// arguments, driven as a user would against a local HTTPS server.
class UpgradeWalkthroughTest : public QObject {
    Q_OBJECT
private slots:
    void KelvoCommandWizardOverTheInternetThenTheNotifier()
    {
        TSite site;
        const std::string root = site.root.path().toStdString();
        kelvo::test::net::TTempFolder scripts, web;
        const kelvo::test::net::TTestCertificate cert = kelvo::test::net::MakeCertificate(scripts);
        kelvo::test::net::THttpTestServer server;
        if (!cert.Made() || !server.Start(scripts, web.Path().string(), cert))
            QSKIP("openssl or python3 with ssl missing");
        // Kelvo starts the program where the update manager is installed.
        qputenv("KELVO_COMMON_FILES_DIR", QByteArray::fromStdString(site.Prefix + "/share/tessaril"));
        QCOMPARE(kelvo::framework::ui::TDocumentFormBase::UpdateManagerFileName().toStdString(),
                 TInstallFolders::ModuleFileName());
        qunsetenv("KELVO_COMMON_FILES_DIR");
        // The service: the query's answer names the control file, which offers Kelvo 3.1.0.6.
        Package(web.File("pkg/K_3-1-0-6.VORNZ"), "Kelvo\\Kelvo", "new program");
        const auto size = fs::file_size(web.File("pkg/K_3-1-0-6.VORNZ"));
        Write(web.File("revisioni/2.0/info.php"), "ok=" + server.Address("/revisioni/upgrade.php") + "?v1|x");
        Write(web.File("revisioni/upgrade.php"),
              "[K]\nSezione=Programmi\nTitolo=Kelvo\nVersione=3.1.0.6\nOrigine=" +
                  server.Address("/pkg/K_3-1-0-6.VORNZ") + "\nDimensione=" + std::to_string(size) +
                  "\nDD_1=Correzioni\nFileCheck=$program_dir$\\Kelvo\\Kelvo\n");
        Write(web.File("rss/newsbrevanto.xml"), "<rss/>");
        Write(TInstallFolders::GlobalConfigFileName(),
              "[Aggiornamenti]\nServizio=" + server.Address("/revisioni/") + "\nNews=" +
                  server.Address("/rss/newsbrevanto.xml") + "\n");
        // The notifier started on closing is noted, not run.
        Write(root + "/launcher", "#!/bin/sh\necho \"$@\" >> '" + root + "/launch.log'\n");
        fs::permissions(root + "/launcher", fs::perms::owner_all);
        qputenv("TESSARIL_LAUNCHER", QByteArray::fromStdString(root + "/launcher"));

        QStringList boxes, titles;
        int listed = -1;
        QString state;
        TLocalApplier applier;
        bool driven = false;
        QTimer::singleShot(0, [&] {
            TFormMaster *wizard = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *form = qobject_cast<TFormMaster *>(w); form && form->isVisible())
                    wizard = form;
            if (wizard) {
                driven = true;
                wizard->Messaggia = [&, wizard](const QString &text) {
                    boxes << text;
                    // The wizard closes itself after the good news: the list is read now.
                    QTreeWidgetItem *row = FirstPackageRow(wizard->UpdateTree());
                    state = row ? row->text(3) : QString();
                    Shot(wizard, "walk-3");
                };
                wizard->Ask = [&](const QString &text) {
                    boxes << text;
                    return true;
                };
                wizard->Applier = &applier;
                wizard->CABundle = cert.Cert;
                titles << wizard->TitleText();
                Shot(wizard, "walk-1");
                wizard->Forward();
                titles << wizard->TitleText();
                listed = wizard->RevisionTree()->topLevelItemCount();
                Shot(wizard, "walk-2");
                wizard->Forward();
                titles << wizard->TitleText();
                for (int k = 0; k < 500 && wizard->isVisible(); ++k)
                    QTest::qWait(20);
            }
            QCoreApplication::quit();
        });
        const int code = RunUpgrade({});
        qunsetenv("TESSARIL_LAUNCHER");
        QCOMPARE(code, 0);
        QVERIFY(driven);
        QCOMPARE(titles, (QStringList {"(1 \\ 3) Internet -  Locale", "(2 \\ 3 ) Analisi", "(3 \\ 3) Aggiornamento"}));
        QCOMPARE(listed, 1);
        QCOMPARE(state, QString("Ok!"));
        QCOMPARE(boxes, QStringList {MasterTexts::AllApplied});
        QCOMPARE(Read(site.Prefix + "/bin/Kelvo/Kelvo"), std::string("new program"));
        QCOMPARE(Read(site.State + "Revisioni/upgrade2.0.tesraupgrade").substr(0, 4), std::string("[K]\n"));
        // Closing hands over to the notifier.
        QTRY_COMPARE(Read(root + "/launch.log"), TInstallFolders::ModuleFileName() + " TRAY\n");
    }
};

KELVO_UI_TEST(UpgradeLanguageTest);
KELVO_UI_TEST(UpgradeWalkthroughTest);
KELVO_UI_TEST(UpgradeStartTest);
KELVO_UI_TEST(UpgradeWizardTest);
KELVO_UI_TEST(UpgradeSmallWindowsTest);

#include "UpgradeWindowsTest.moc"
