// The calculate command as the building window runs it: behind the real wait
// dialog (offscreen), with the data checks, the certifications made first,
// and the tree given back whatever happens.

#include "EdificioProva.h"

#include "editor/Certificazioni.h"
#include "editor/EdificioCalcolo.h"
#include "editor/ui/EdificioCalcoloUI.h"
#include "editor/ui/dialoghi/dlgGenerazioneCertificazioni.h"
#include "framework/WaitDialog.h"
#include "framework/ui/AnswerDialog.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/WaitForm.h"
#include "framework/ui/frmVerificaDatiBase.h"
#include "lib/util/Exceptions.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace kelvo;
using namespace kelvo::editor;
using namespace kelvo::editor::testing;
namespace fs = std::filesystem;

namespace {

// Runs the window's calculate command on a test building and checks the callbacks it made, the
// wait texts it reported and the result files it left. The fixture fills a TFinestraCalcolo with
// counting lambdas and installs the real wait form with a recording sink; the tests then vary one
// condition, such as a cancel, a broken row or a failed data check. Wait sink, form factory and
// check classes are shared by the whole process, so TearDown has to clear them. The last test
// forks, kills the child during the calculation and recovers its work from the parent.
class TPassiSink : public framework::IWaitSink {
public:
    std::vector<std::string> Passi;
    void StepChanged(const std::string &text, bool done) override
    {
        if (!done) Passi.push_back(text);
    }
};

// A data check that finds one essential error on the zone; the result
// window answers as a user who double-clicked the row.
class TVerificaConErrore : public framework::ui::TVerificaDatiBase {
public:
    using TVerificaDatiBase::TVerificaDatiBase;
    // Static because the registered factory creates the check object out of the test's reach: Zona
    // goes in and Mostrata comes out through the class. Both outlive a test, so they are set
    // before the command runs.
    static inline int Zona = 0, Mostrata = 0;
    void RunChecks(framework::TDocumentBase *) override
    {
        AddCheck(Essenziali, Zona, "Zona termica", "Manca un dato essenziale");
    }
    bool ShowResult() override
    {
        ++Mostrata;
        SelectedID = Zona;
        SelectedCheck = "Zona termica";
        return true;
    }
};

// Registered by address, so it has to outlive the registration; namespace scope gives it that.
const framework::ui::TVerificaDatiFormClass kVerificaConErrore {
    "TVerificaConErrore", [](framework::TDocumentBase &, QWidget *parent) -> QWidget * {
        return new TVerificaConErrore(parent);
    }};

class CalcoloFinestra : public EdificioProva {
protected:
    QWidget finestra;
    // Lock and give-back are counted apart, so a test can see that they balance after a success, a
    // cancel or an error.
    int bloccato = 0, ripristinato = 0, aggiornata = 0, ricaricato = 0;
    std::vector<int> vaiA;
    std::shared_ptr<TPassiSink> sink = std::make_shared<TPassiSink>();
    ui::TFinestraCalcolo f;

    void SetUp() override
    {
        EdificioProva::SetUp();
        // An edit still open from the base fixture is posted here, so the command does not start
        // with a pending certification row.
        if (doc->Certificazioni.State() == db::dsEdit) doc->Certificazioni.Post();
        framework::ui::TWaitForm::Install();
        framework::SetWaitSink(sink);
        f.Parent = &finestra;
        f.BloccaAlbero = [this] { ++bloccato; };
        f.RipristinaAlbero = [this] { ++ripristinato; };
        f.AggiornaPagina = [this] { ++aggiornata; };
        f.RicaricaAlbero = [this] { ++ricaricato; };
        f.VaiA = [this](int id, const std::string &) { vaiA.push_back(id); };
    }
    void TearDown() override
    {
        framework::SetWaitSink(nullptr);
        framework::SetWaitFormFactory(nullptr);
        framework::ui::RegisterVerificaDatiFormClasses(nullptr, nullptr, {});
        EdificioProva::TearDown();
    }
    // Looks on disk for the result file of slot i, whatever the document itself reports.
    bool Esiste(int i) const { return fs::exists(doc->GetCalcFileName(i)); }
};

TEST_F(CalcoloFinestra, TheCalculationRunsBehindTheWaitDialogAndStoresEveryEngine)
{
    ASSERT_NO_THROW(ui::btnCalcolaClick(*doc, f));
    EXPECT_EQ(bloccato, 1);
    EXPECT_EQ(ripristinato, 1);
    EXPECT_EQ(aggiornata, 1);
    // Four engines leave a file under the fixture's own date; the certifications test below sets
    // kData2014 and gets rfCalcolo alone.
    for (int i : {document::rfCalcolo, document::rfCalcoloRef, document::rfCalcoloNZEB, document::rfCalcoloRefAPE})
        EXPECT_TRUE(Esiste(i)) << doc->GetCalcFileName(i);
    EXPECT_TRUE(doc->HasEngine());
    EXPECT_GT(Valore("SELECT PotenzaInvernale FROM Stanze WHERE ID = ?", locale).AsFloat(), 0);
    // The dialog's two lines, and each step's own text as it starts.
    const std::vector<std::string> attesi = {
        ui::kCalcoloWaitVerifica,    ui::kCalcoloWaitCalcolo,         kTestoCaricamentoDati,
        kTestoCalcoloFabbisogni,     kTestoCalcoloRiferimento,        kTestoCalcoloRiferimentoNZEB,
        kTestoCalcoloRiferimentoAPE, kTestoSalvataggio};
    // Compares the whole list, so a missing, repeated, extra or reordered text among the eight
    // fails.
    EXPECT_EQ(sink->Passi, attesi);
}

// Presses the wait dialog's cancel button when a step's text appears.
class TAnnullaAlTesto : public TPassiSink {
public:
    explicit TAnnullaAlTesto(std::string testo) : testo_(std::move(testo)) {}
    bool Premuto = false;
    void StepChanged(const std::string &text, bool done) override
    {
        TPassiSink::StepChanged(text, done);
        // Premuto is set only after a click, so if no wait dialog is visible yet, a later report
        // of the same text tries again.
        if (text != testo_ || Premuto) return;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *attesa = qobject_cast<framework::ui::TWaitForm *>(w); attesa && attesa->isVisible()) {
                QTest::mouseClick(attesa->CancelButton(), Qt::LeftButton);
                Premuto = true;
            }
    }

private:
    std::string testo_;
};

TEST_F(CalcoloFinestra, CancelOnTheWaitDialogStopsBeforeTheNextStepAndLeavesNoResults)
{
    auto annulla = std::make_shared<TAnnullaAlTesto>(kTestoCalcoloFabbisogni);
    // Replaces the fixture's sink, so this test reads the steps from annulla.
    framework::SetWaitSink(annulla);
    ASSERT_NO_THROW(ui::btnCalcolaClick(*doc, f)) << "a cancel is silent";
    EXPECT_TRUE(annulla->Premuto);
    EXPECT_EQ(std::find(annulla->Passi.begin(), annulla->Passi.end(), kTestoCalcoloRiferimento), annulla->Passi.end())
        << "the running step ends, the next does not start";
    for (int i = 0; i < document::kResultFileCount; ++i) EXPECT_FALSE(Esiste(i));
    EXPECT_FALSE(doc->HasEngine());
    EXPECT_EQ(ripristinato, 1);
    EXPECT_EQ(aggiornata, 1);
}

TEST_F(CalcoloFinestra, AFailureComesOutPrefixedOnceWithTheTreeGivenBackAndNoResults)
{
    // Takes from every window the reference to its glazing, which the calculation cannot do
    // without.
    Esegui("UPDATE Finestre SET ID_Vetrata = NULL");
    try {
        ui::btnCalcolaClick(*doc, f);
        FAIL() << "the calculation must fail";
    } catch (const Exception &e) {
        const std::string m = e.what();
        // Searching backwards from position 0 can match only at index 0, so this is a starts-with
        // test. The search from index 1 then finds a second prefix, as two nested handlers would
        // leave.
        EXPECT_EQ(m.rfind(kPrefissoErroreCalcolo, 0), 0u) << m;
        EXPECT_EQ(m.find(kPrefissoErroreCalcolo, 1), std::string::npos) << "one prefix: " << m;
    }
    EXPECT_EQ(ripristinato, 1);
    EXPECT_EQ(aggiornata, 1);
    for (int i = 0; i < document::kResultFileCount; ++i) EXPECT_FALSE(Esiste(i));
    EXPECT_FALSE(doc->HasEngine());
}

TEST_F(CalcoloFinestra, EssentialDataErrorsStopBeforeAnyEngineAndLeadToTheItem)
{
    TVerificaConErrore::Zona = zona;
    TVerificaConErrore::Mostrata = 0;
    framework::ui::RegisterVerificaDatiFormClasses(&kVerificaConErrore, nullptr, {});
    ASSERT_NO_THROW(ui::btnCalcolaClick(*doc, f));
    EXPECT_EQ(TVerificaConErrore::Mostrata, 1);
    // The id travels from the check's SelectedID to the window's jump, so finding zona here covers
    // that whole path.
    EXPECT_EQ(vaiA, std::vector<int> {zona});
    EXPECT_EQ(ripristinato, 1);
    EXPECT_EQ(aggiornata, 1);
    for (int i = 0; i < document::kResultFileCount; ++i) EXPECT_FALSE(Esiste(i));
    ASSERT_FALSE(sink->Passi.empty());
    EXPECT_EQ(sink->Passi.front(), ui::kCalcoloWaitVerifica);
    EXPECT_EQ(std::find(sink->Passi.begin(), sink->Passi.end(), kTestoCaricamentoDati), sink->Passi.end())
        << "the calculation never started";
}

TEST_F(CalcoloFinestra, CertificationsAreMadeFirstAndCancellingTheirDialogStopsSilently)
{
    Generali({{"DataApplicazione", kData2014}});
    Esegui("DELETE FROM Tree WHERE Tipo = 149");
    // The delete went straight to the database; the open data set must be read again or it would
    // still show the old certifications.
    db::RequeryDataSet(doc->Certificazioni);

    // Prepared before the command, because the dialog opens inside btnCalcolaClick and the call
    // waits for its answer.
    framework::ui::test::AnswerDialog([](QWidget *w) {
        auto *d = qobject_cast<ui::TGenerazioneCertificazioniForm *>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->rbSubalterno->isChecked()) << "one per dwelling unit is proposed";
        QTest::mouseClick(d->btnAnnulla, Qt::LeftButton);
    });
    ASSERT_NO_THROW(ui::btnCalcolaClick(*doc, f));
    EXPECT_TRUE(ElencoCertificazioni(*doc).empty());
    EXPECT_FALSE(Esiste(document::rfCalcolo));
    // Compares the two counters instead of expecting 1, so it holds whether or not the tree was
    // locked before the dialog came up.
    EXPECT_EQ(bloccato, ripristinato);
    EXPECT_TRUE(sink->Passi.empty()) << "no check ran";

    framework::ui::test::AnswerDialog([](QWidget *w) {
        auto *d = qobject_cast<ui::TGenerazioneCertificazioniForm *>(w);
        ASSERT_NE(d, nullptr);
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    ASSERT_NO_THROW(ui::btnCalcolaClick(*doc, f));
    ASSERT_EQ(ElencoCertificazioni(*doc).size(), 1u);
    // One reload over both runs: the cancelled one made no certification and so had nothing new to
    // show.
    EXPECT_EQ(ricaricato, 1);
    EXPECT_TRUE(Esiste(document::rfCalcolo));
    EXPECT_FALSE(Esiste(document::rfCalcoloRef)) << "before the 2015 rules only the main engine";
}

// Ends the process, as a crash would, when the calculation starts writing
// its results.
class TUccidiAlSalvataggio : public framework::IWaitSink {
public:
    void StepChanged(const std::string &text, bool done) override
    {
        // SIGKILL cannot be caught, so no destructor, rollback or flush runs in the process, and
        // only what is already on disk remains.
        if (!done && text == kTestoSalvataggio) ::kill(::getpid(), SIGKILL);
    }
};

// Runs Corpo in a child process; answers 128 + the signal that ended it, or
// its exit code.
int InFiglio(const std::function<void()> &Corpo)
{
    // The child works on a copy of the memory: what Corpo changes in the fixture does not come
    // back, only files and the exit status do.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The child must not return into the test runner, so both ways out use _exit, which skips
        // the exit handlers inherited from the parent. 98 means that Corpo threw, 99 that it ended
        // normally.
        try {
            Corpo();
        } catch (...) {
            ::_exit(98);
        }
        ::_exit(99);
    }
    int stato = 0;
    ::waitpid(pid, &stato, 0);
    // SIGKILL is 9, so a killed child answers 137, well apart from the exit codes 96 to 99 used
    // here.
    return WIFSIGNALED(stato) ? 128 + WTERMSIG(stato) : WEXITSTATUS(stato);
}

// The program's own document class while it lives.
struct TClasseDocumento {
    TClasseDocumento() { framework::RegisterProgramDocumentClass(&document::TDocument::ClassRef()); }
    ~TClasseDocumento() { framework::RegisterProgramDocumentClass(nullptr); }
    // A copy's destructor would unregister the class while the first object still needs it.
    TClasseDocumento(const TClasseDocumento &) = delete;
    TClasseDocumento &operator=(const TClasseDocumento &) = delete;
};

// An edit left pending in a page (typed, not confirmed), then "Calcola", and
// the program killed while the calculation writes its results: the saved
// document stays as it was, and the edit is offered for recovery and
// recovered. A wall keeps its own transaction open while it is edited: left
// open under the calculation, the kill rolls the edit back. Without any
// edit, the results being written are a change of their own.
TEST_F(CalcoloFinestra, AnEditBeforeACalculationKilledWhileItWritesIsRecovered)
{
    const int parete = Valore("SELECT ID FROM Strutture WHERE Tipologia = 0").AsInteger();
    ASSERT_GT(parete, 0);
    const struct {
        const char *Caso;
        // Pointer to a data set member, so one loop body can edit either table; null marks the
        // case without an edit.
        db::TQXDataSet document::TDocument::*Dati;
        const char *Tabella;
        int ID;
        const char *Campo;
        double Valore;
    } casi[] = {
        {"a wall's transmittance", &document::TDocument::Strutture, "Strutture", parete, "U", 0.21},
        {"a room's temperature", &document::TDocument::Stanze, "Stanze", locale, "Ti", 18.0},
        {"no edit", nullptr, "", 0, "", 0},
    };
    const std::string file = Doc("Casa.kvdoc3");
    const std::string ini = dir + "/config/settings.ini";
    fs::create_directories(dir + "/config");
    manager->BackupEnabled = false;
    manager->SaveDocument(*doc, file);
    doc.reset();  // the file is free for the next run
    // Read once before the loop: all the cases start from this same file, and a kill that altered
    // it would show at once.
    const std::string salvato = framework::testing::FileBytes(file);
    // Registered before the fork, so the child inherits the class and the parent still has it for
    // the recovery.
    const TClasseDocumento classe;
    for (const auto &c : casi) {
        SCOPED_TRACE(c.Caso);
        const std::string sql = std::string("SELECT ") + c.Campo + " FROM " + c.Tabella + " WHERE ID = ?";
        const int esito = InFiglio([&] {
            manager->OpenRecentFiles(ini, 10);
            auto *d = dynamic_cast<document::TDocument *>(manager->OpenDocument(file));
            if (!d) ::_exit(97);
            if (c.Dati) {
                db::TQXDataSet &dati = d->*c.Dati;
                if (!dati.Active()) dati.Open();
                if (!dati.Locate("ID", c.ID)) ::_exit(96);
                dati.Edit();
                // No Post follows, so the calculation starts with the row still in edit state.
                dati.FieldByName(c.Campo).SetValue(c.Valore);
            }
            // Installed last and only in the child: opening and editing cannot trigger the kill,
            // and the parent keeps its own sink.
            framework::SetWaitSink(std::make_shared<TUccidiAlSalvataggio>());
            ui::btnCalcolaClick(*d, f);
        });
        ASSERT_EQ(esito, 128 + SIGKILL) << "the calculation must reach its results";
        EXPECT_EQ(framework::testing::FileBytes(file), salvato) << "the saved document was touched";

        // A fresh manager plays the next start of the program and knows only what the work area
        // and the settings file hold.
        framework::TDocsManager dopo;
        dopo.SetWorkArea(dir + "/area");
        dopo.OpenRecentFiles(ini, 10);
        ASSERT_TRUE(dopo.RecentFiles().HasUnsaved(file)) << "the edit has no copy to recover";
        dopo.OnConfirmRecover = [](const std::string &) { return db::caYes; };
        framework::TDocumentBase *recuperato = dopo.OpenOrRecoverDocument(file);
        ASSERT_NE(recuperato, nullptr);
        if (c.Dati) {
            EXPECT_DOUBLE_EQ(db::LookupValue(recuperato->Connection, sql, c.ID).AsFloat(), c.Valore)
                << "the edit was lost";
        }
        EXPECT_TRUE(recuperato->IsModified());
        // The path is read while the document is still open. Removing the copy keeps the next case
        // from finding this one's leftovers, so HasUnsaved answers for its own run.
        const std::string copia = recuperato->FileName();
        dopo.CloseDocument(recuperato);
        fs::remove(copia);
    }
}

} // namespace
