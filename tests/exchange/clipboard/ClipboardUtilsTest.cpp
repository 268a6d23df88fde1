// The exchange documents on the real system clipboard: in this program on
// the offscreen platform, and, on a virtual X display, as another program
// (xclip) receives them.

#include "exchange/ClipboardUtils.h"
#include "framework/ui/frmMainBase.h"
#include "lib/containers/Clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QEventLoop>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace kelvo;
using namespace kelvo::exchange;
namespace fs = std::filesystem;

namespace {

// The path this program was started with, set in main before the tests run; the exit test starts
// it again as a child.
std::string Program;

// The reference for what the clipboard should carry: the document's own output as one string, to
// be compared byte for byte.
std::string Serialised(TXMLDocument &document)
{
    std::ostringstream out;
    document.SaveToStream(out);
    return out.str();
}

// Returns an empty folder, first clearing one left by an earlier process with the same number. The
// calling test removes it at the end.
fs::path TempFolder(const std::string &name)
{
    fs::path folder = fs::temp_directory_path() / ("kelvo_h84_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

void Touch(const fs::path &path)
{
    std::ofstream(path) << "x";
}

// Follows one document all the way: created, copied, checked as raw bytes, then read back and
// checked as a tree.
TEST(ExchangeClipboard, ACopiedDocumentReadsBackWithItsRootAndKind)
{
    for (const char *kind : {"Kelvo.Layout", "Verdanto", "Fabbisogno", "Frescal.Impianto"}) {
        SCOPED_TRACE(kind);
        auto document = CreateExchangeDocument(kind);
        // The accented letter would come back altered if any step used an encoding other than
        // UTF-8.
        document->EnsureRoot()->AddChild("Zona")->SetAttribute("Nome", Variant(std::string("Camera più fredda")));
        CopyXMLToClipboard(*document);

        // Only the private format: the sibling programs find nothing else.
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        // The whole list is compared, so an additional plain text version would fail.
        EXPECT_EQ(data->formats(), QStringList{QString::fromUtf8(kTessarilClipboardFormat)});
        const QByteArray bytes = data->data(QString::fromUtf8(kTessarilClipboardFormat));
        EXPECT_EQ(bytes.toStdString(), Serialised(*document));

        // Builds a new document from the clipboard alone, so the checks below do not look at the
        // original tree.
        auto back = ReadXMLFromClipboard();
        ASSERT_NE(back, nullptr);
        const IXMLNodePtr root = back->EnsureRoot();
        EXPECT_EQ(root->GetName(), "Tessaril");
        EXPECT_EQ(root->GetAttribute("id")->GetText(), kind);
        EXPECT_EQ(root->GetChild("Zona")->GetAttribute("Nome")->GetText(), "Camera più fredda");
        EXPECT_TRUE(IsExchangeDocument(back.get(), kind));
    }
}

// Puts hand-written bytes on the clipboard, bypassing the copy function, to reach states that it
// would not produce.
TEST(ExchangeClipboard, OnlyTheExactRootAndKindAreAnExchangeDocument)
{
    struct Case {
        const char *name;
        const char *clipboardText;  // under the private format; nullptr: text only
        bool accepted;
    } cases[] = {
        {"exact", "<Tessaril id=\"Fotovoltaico\"/>", true},
        {"root in lower case", "<tessaril id=\"Fotovoltaico\"/>", false},
        {"kind in lower case", "<Tessaril id=\"fotovoltaico\"/>", false},
        {"no kind", "<Tessaril/>", false},
        {"another kind", "<Tessaril id=\"SolareTermico\"/>", false},
        {"not XML", "Tessaril id=Fotovoltaico", false},
        {"plain text only", nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No delete is needed: the clipboard takes ownership when the data is set.
        auto *data = new QMimeData;
        if (c.clipboardText)
            data->setData(QString::fromUtf8(kTessarilClipboardFormat), QByteArray(c.clipboardText));
        else
            data->setText("<Tessaril id=\"Fotovoltaico\"/>");
        QGuiApplication::clipboard()->setMimeData(data);
        auto document = ReadXMLFromClipboard();
        // Whatever the reader returned is passed on without a check, as a null document counts as
        // not being an exchange document.
        EXPECT_EQ(IsExchangeDocument(document.get(), "Fotovoltaico"), c.accepted);
    }
    // An empty clipboard must lead to a plain refusal as well, not to an exception.
    QGuiApplication::clipboard()->clear();
    auto empty = ReadXMLFromClipboard();
    EXPECT_FALSE(IsExchangeDocument(empty.get(), "Fotovoltaico"));
    EXPECT_FALSE(IsExchangeDocument(nullptr, "Fotovoltaico"));
}

TEST(ExchangeClipboard, ACopyWithoutAClipboardFailsInsteadOfConfirming)
{
    // Kept so that the real clipboard can be put back; the other tests in this program use it.
    containers::TClipboard &installed = containers::Clipboard();
    containers::SetClipboard(nullptr);
    auto document = CreateExchangeDocument("Verdanto");
    // A non-fatal check, so the line that restores the clipboard runs even when nothing was
    // thrown.
    EXPECT_ANY_THROW(CopyXMLToClipboard(*document));
    containers::SetClipboard(&installed);
}

// Registers a regular file, a path that was never created, a folder with a file in it and a link
// to that folder; only the first may be deleted.
TEST(ExchangeTempFiles, OnlyRegularFilesAreRemovedAndTheListEmpties)
{
    const fs::path folder = TempFolder("temp");
    const fs::path file = folder / "piano1.dxf";
    const fs::path gone = folder / "cancellato.dxf";
    const fs::path inner = folder / "cartella";
    const fs::path kept = inner / "dentro.dxf";
    const fs::path link = folder / "collegamento";
    Touch(file);
    fs::create_directories(inner);
    Touch(kept);
    fs::create_directory_symlink(inner, link);

    for (const fs::path &p : {file, gone, inner, link}) RegisterTempFile(p.string());
    EXPECT_EQ(TempFiles().size(), 4u);
    DeleteTempFiles();

    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::exists(kept)) << "a folder, or one reached through a link, is never emptied";
    // Looks at the link itself and not at the folder it leads to, which would exist either way.
    EXPECT_TRUE(fs::is_symlink(link));
    // The entries that were skipped leave the list too, so they are not tried again.
    EXPECT_TRUE(TempFiles().empty());
    fs::remove_all(folder);
}

// The clean-up at exit cannot be seen from inside the process that ends, so a second copy of this
// program does it and the file is checked from here.
TEST(ExchangeTempFiles, RegisteredFilesAreGoneAfterANormalExit)
{
    const fs::path folder = TempFolder("exit");
    const fs::path file = folder / "sfondo.dxf";
    Touch(file);
    QProcess child;
    child.start(QString::fromStdString(Program), {"--register", QString::fromStdString(file.string())});
    // Also false when the child did not start or is still running after 20 seconds.
    ASSERT_TRUE(child.waitForFinished(20000));
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_FALSE(fs::exists(file));
    fs::remove_all(folder);
}

TEST(ExchangeClipboardX11, AnotherProgramReceivesTheSerialisedXML)
{
    // Only on X11 does a second program see this clipboard; the offscreen one stays within the
    // process.
    if (QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "no X display for the clipboard: run under xvfb-run";
    const QString xclip = QStandardPaths::findExecutable("xclip");
    if (xclip.isEmpty()) GTEST_SKIP() << "xclip is not installed";
    auto document = CreateExchangeDocument("Fabbisogno");
    document->EnsureRoot()->AddChild("Subalterno")->SetAttribute("Nome", Variant(std::string("Unità 1")));
    CopyXMLToClipboard(*document);

    // xclip asks this program for the data: answer while it runs.
    QProcess reader;
    // On X11 the owner of the clipboard delivers the data on request. A blocking wait for the
    // child would keep this program from answering, and both would wait for each other.
    QEventLoop loop;
    // Connected before the start, so a quick end of the child is not missed.
    QObject::connect(&reader, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    reader.start(xclip, {"-selection", "clipboard", "-t", QString::fromUtf8(kTessarilClipboardFormat), "-o"});
    loop.exec();
    // The loop ends either when the child finishes or when the timer fires; the process state
    // tells which.
    ASSERT_EQ(reader.state(), QProcess::NotRunning) << "xclip did not end";
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    EXPECT_EQ(reader.readAllStandardOutput().toStdString(), Serialised(*document));
}

} // namespace

// Runs either as the child of the exit test or as the test program itself.
int main(int argc, char **argv)
{
    Program = argv[0];
    // Handled before the test framework and the application are set up, so the child needs no
    // display and runs no tests.
    if (argc > 2 && std::strcmp(argv[1], "--register") == 0) {
        // A program that registers a file and ends normally.
        RegisterTempFile(argv[2]);
        // Returning from main runs the clean-up registered for exit. Nothing here calls
        // DeleteTempFiles, so the exit test depends on this.
        return 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    // The clipboard needs a living application object, so it is created before the tests and
    // outlasts them. The test framework has already removed its own options from the arguments.
    kelvo::framework::ui::TApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
