/*
 * Drives the options dialog through its own widgets and compares the controls, the settings
 * objects and two in-memory keyrings after each step. A test builds an OptionsProgram, which
 * installs the keyrings, removes the shared settings file and starts the program. The dialog is
 * created on the first Dialog() call, so whatever a test stores before that call is what the
 * controls first show. From there a test calls WriteSettings() directly, clicks a button, or
 * queues an AnswerDialog and runs the dialog modally. The settings are reached through global
 * accessors, which is why several tests put values back at their end.
 */
#include "AnswerDialog.h"
#include "UiTestMain.h"
#include "UiProgramSupport.h"

#include "framework/AppConf.h"
#include "framework/CommonAppConf.h"
#include "framework/MailAccount.h"
#include "framework/MapSettings.h"
#include "framework/PathUtils.h"
#include "framework/ui/dlgAppConf.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/qxEdit.h"
#include "lib/util/Exceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

#include <QDirIterator>
#include <QFileInfo>
#include <QFile>

#include <map>
#include <memory>

using namespace kelvo::framework;
using namespace kelvo::framework::ui;
using kelvo::framework::ui::test::AnswerDialog;
using kelvo::framework::ui::test::TestProgram;

namespace {

// A keyring that keeps its passwords in memory.
struct MemoryStore : IMailPasswordStore {
    bool Available() override { return available; }
    bool Store(const std::string &server, const std::string &user, const std::string &password) override
    {
        if (!available)
            return false;
        // The pair becomes one map key: "smtp.studio.it" and "mario" are kept under
        // "smtp.studio.it|mario". A second store for the same pair replaces the first password.
        kept[server + "|" + user] = password;
        return true;
    }
    // An unknown pair gives nullopt, which stays distinct from a stored empty password. The
    // available flag is not consulted here.
    std::optional<std::string> Lookup(const std::string &server, const std::string &user) override
    {
        auto it = kept.find(server + "|" + user);
        return it == kept.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool Forget(const std::string &server, const std::string &user) override
    {
        // On a map keyed by a single string, erase removes 0 or 1 entries, so the answer is false
        // when there was nothing to forget.
        return kept.erase(server + "|" + user) > 0;
    }
    // Tests switch this off to play a machine without a keyring. Store then refuses and leaves
    // kept as it was, so a test can prove that nothing got in.
    bool available = true;
    std::map<std::string, std::string> kept;
};

// A keyring of service keys in memory.
struct MemoryKeys : IServiceKeyStore {
    bool Available() override { return available; }
    bool Store(const std::string &service, const std::string &key) override
    {
        if (!available)
            return false;
        // There is one key per service name, so storing again replaces the earlier key. Tests read
        // this map directly, as with kept["Mappa"].
        kept[service] = key;
        return true;
    }
    std::optional<std::string> Lookup(const std::string &service) override
    {
        auto it = kept.find(service);
        return it == kept.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool Forget(const std::string &service) override { return kept.erase(service) > 0; }
    bool available = true;
    std::map<std::string, std::string> kept;
};

// A program with three saved documents and a dialog over its window.
struct OptionsProgram : TestProgram {
    // Both keyrings and the emptied shared settings have to be in place before Start(), so that
    // the program comes up with them.
    OptionsProgram()
    {
        auto owned = std::make_unique<MemoryStore>();
        // The raw pointer is taken before the move, because owned gives no access to the store
        // afterwards. It must not be used once the destructor has replaced the store.
        store = owned.get();
        SetMailPasswordStore(std::move(owned));
        auto ownedKeys = std::make_unique<MemoryKeys>();
        keys = ownedKeys.get();
        SetServiceKeyStore(std::move(ownedKeys));
        // The shared settings of the process, empty for each test.
        shared = QString::fromStdString(GetCommonAppConf().GetIniFile().FileName());
        QDir().mkpath(QFileInfo(shared).absolutePath());
        // Removing a file that does not exist merely returns false, so a first run needs no check.
        QFile::remove(shared);
        Start();
        for (const char *name : {"a.kvdoc3", "b.kvdoc3", "c.kvdoc3"}) {
            // The order counts: tests index this list, and files[1] has to be the document whose
            // name reads "b".
            files << QString::fromStdString(Doc(name));
            MakeDocument(files.back().toStdString());
        }
        // Discards the questions recorded during the set-up, so that a later TakeAsked() returns
        // what the test itself provoked.
        TakeAsked();
    }
    // Creates and fills the dialog on the first call and returns the same one afterwards without
    // reading again. Settings or keyring flags changed after that first call do not show until the
    // test calls ReadSettings() itself.
    TAppConfForm &Dialog()
    {
        if (!dialog) {
            // The dialog gets no parent, which leaves the unique_ptr as its owner. The cast is
            // unchecked and relies on the factory returning a TAppConfForm.
            dialog.reset(static_cast<TAppConfForm *>(main->CreateAppConfForm(nullptr)));
            dialog->ReadSettings();
        }
        return *dialog;
    }
    TRecentFiles &Recent() { return main->DocsManager().RecentFiles(); }
    // The dialog goes first, while the program that created it is still running. The shared file
    // is removed after Stop(), so that anything written during shutdown goes with it.
    ~OptionsProgram()
    {
        dialog.reset();
        SetMailPasswordStore(nullptr);
        SetServiceKeyStore(nullptr);
        Stop();
        QFile::remove(shared);
    }
    QString shared;
    // Neither store nor keys owns its object; they are views into the keyrings handed over in the
    // constructor.
    MemoryStore *store = nullptr;
    MemoryKeys *keys = nullptr;
    QStringList files;
    std::unique_ptr<TAppConfForm> dialog;
};

} // namespace

class OptionsDialogTest : public QObject {
    Q_OBJECT
private slots:
    void theProgramGivesItsOwnDialogWithItsPagesAndSections()
    {
        OptionsProgram program;
        TAppConfForm &dialog = program.Dialog();
        QCOMPARE(dialog.windowTitle(), QString("Opzioni di Kelvo"));
        QStringList groups;
        for (int i = 0; i < dialog.Groups->count(); ++i)
            groups << dialog.Groups->item(i)->text();
        QCOMPARE(groups, (QStringList {"Generale", "Strumenti di correzione", "Salvataggio", "Impostazioni avanzate"}));
        QCOMPARE(dialog.Pages->currentWidget(), dialog.tabGenerale);
        QCOMPARE(dialog.panInterfaccia->text(), QString("  Opzioni interfaccia utente"));
        QCOMPARE(dialog.panMail->text(), QString("  Impostazioni per la funzione di invio documenti per e-mail"));
        QCOMPARE(dialog.panAPE->text(), QString("  Attestato di prestazione energetica"));
        QCOMPARE(dialog.panTermoigrometrica->text(), QString("  Verifica termoigrometrica"));
        QCOMPARE(dialog.cbColorScheme->count(), 3);
        QCOMPARE(dialog.cbColorScheme->itemText(2), QString("Grigio scuro"));
        // The page list moves with the arrows and lets no other key through.
        QTest::keyClick(dialog.Groups, Qt::Key_Down);
        QCOMPARE(dialog.Pages->currentWidget(), dialog.tabCorrezione);
        // Right moves down the list just as Down does. From entry 1 the three presses go to 2,
        // then 3, and the last one finds no further entry, so the selection stays on the advanced
        // page.
        QTest::keyClick(dialog.Groups, Qt::Key_Right);
        QTest::keyClick(dialog.Groups, Qt::Key_Right);
        QTest::keyClick(dialog.Groups, Qt::Key_Right);
        QCOMPARE(dialog.Pages->currentWidget(), dialog.tabAvanzate);
        // Home would normally take a list to its first entry. The page staying put shows that the
        // key is swallowed.
        QTest::keyClick(dialog.Groups, Qt::Key_Home);
        QCOMPARE(dialog.Pages->currentWidget(), dialog.tabAvanzate);
        QTest::keyClick(dialog.Groups, Qt::Key_Up);
        QCOMPARE(dialog.Pages->currentWidget(), dialog.tabSalvataggio);
    }

    void readingFillsTheControlsAndLeavesNothingModified()
    {
        OptionsProgram program;
        TAppConf &conf = GetAppConf();
        conf.SetMaxRecenti(12);
        conf.SetUsaCronologia(false);
        conf.SetBackupEnabled(false);
        conf.SetMaxBackupFiles(7);
        conf.SetFooter("Studio Rossi");
        conf.SetShowLogoAPE(true);
        GetCommonAppConf().SetColorScheme(2);
        // The dialog is created here, after the values above were set, so its controls start from
        // them.
        TAppConfForm &dialog = program.Dialog();
        QCOMPARE(dialog.edCronologia->value(), 12);
        QVERIFY(!dialog.cbCronologia->isChecked());
        // A switched-off option disables its number field but does not clear it: the fields still
        // hold 12 and 7.
        QVERIFY(!dialog.edCronologia->isEnabled());
        QVERIFY(!dialog.edBackup->isEnabled());
        QVERIFY(!dialog.lblBackup->isEnabled());
        QCOMPARE(dialog.edBackup->value(), 7);
        QCOMPARE(dialog.Ed_FOOTER->text(), QString("Studio Rossi"));
        QVERIFY(dialog.rbMonoDocumento->isChecked());
        QVERIFY(dialog.cbShowLogo->isChecked());
        QCOMPARE(dialog.cbColorScheme->currentIndex(), 2);
        // Filling the controls changes their values, yet reading must end unmodified. Otherwise
        // closing an untouched dialog would ask whether to save.
        QVERIFY(!dialog.Modified());
        QVERIFY(!dialog.btnApplica->isEnabled());
        // Any change marks it and enables "Applica"; the dependent fields follow.
        dialog.cbBackup->setChecked(true);
        QVERIFY(dialog.edBackup->isEnabled());
        QVERIFY(dialog.lblBackup->isEnabled());
        QVERIFY(dialog.Modified());
        QVERIFY(dialog.btnApplica->isEnabled());
        // The colour scheme lives in the common settings, which other tests read too, so it goes
        // back to 0.
        GetCommonAppConf().SetColorScheme(0);
    }

    void okWritesEverySettingBack()
    {
        OptionsProgram program;
        TAppConfForm &dialog = program.Dialog();
        bool ok = false;
        // The answer is queued before Execute(), because Execute() does not return until the
        // dialog has been closed. The lambda fills the fields and ends the dialog with its OK
        // button.
        AnswerDialog([&dialog](QWidget *) {
            dialog.edCronologia->setValue(5);
            dialog.Ed_FOOTER->setText("Piede");
            dialog.cbReopen->setChecked(false);
            dialog.cbOrtoControllo->setChecked(true);
            dialog.edBackup->setValue(30);
            dialog.cbSalvataggioNodo->setChecked(false);
            dialog.cbSplitHighResistance->setChecked(true);
            // click() emits clicked(), which setChecked() does not, so a handler bound to that
            // signal runs as it would for a user.
            dialog.rbMultiDocumento->click();
            dialog.edNomeMittente->setText("Mario");
            dialog.edServerSMTP->setText("smtp.example.it");
            dialog.edPortSMTP->setValue(587);
            dialog.btnOk->click();
        });
        ok = dialog.Execute();
        QVERIFY(ok);
        TAppConf &conf = GetAppConf();
        QCOMPARE(conf.GetMaxRecenti(), 5);
        // The new limit has to reach the live recent list as well as the stored setting.
        QCOMPARE(program.Recent().MaxCount(), 5);
        QCOMPARE(conf.GetFooter(), std::string("Piede"));
        QVERIFY(!conf.GetAutoOpen());
        QVERIFY(conf.GetControlloOrtoAuto());
        QCOMPARE(conf.GetMaxBackupFiles(), 30);
        QVERIFY(!conf.GetAskSaveForNode());
        QVERIFY(conf.GetSplitHighResistance());
        QVERIFY(conf.GetMultiDocumento());
        QCOMPARE(GetCommonAppConf().GetSMTPNomeMittente(), std::string("Mario"));
        QCOMPARE(GetCommonAppConf().GetSMTPServer(), std::string("smtp.example.it"));
        QCOMPARE(GetCommonAppConf().GetSMTPPort(), 587);
        // Puts back the values that later tests take for granted, such as port 25 in the port
        // field test.
        conf.SetSplitHighResistance(false);
        GetCommonAppConf().SetSMTPPort(25);
        GetCommonAppConf().SetSMTPServer("");
        GetCommonAppConf().SetSMTPNomeMittente("");
    }

    void executeAnswersOkAndWritesOnlyOnOk()
    {
        OptionsProgram program;
        TAppConfForm &dialog = program.Dialog();
        AnswerDialog([&dialog](QWidget *) {
            dialog.Ed_FOOTER->setText("scritto");
            dialog.btnOk->click();
        });
        QVERIFY(dialog.Execute());
        QCOMPARE(GetAppConf().GetFooter(), std::string("scritto"));
        // "Annulla" reloads and writes nothing, without asking.
        AnswerDialog([&dialog](QWidget *) {
            dialog.Ed_FOOTER->setText("perso");
            // setText() does not emit textEdited(), but a real key press does, so the field is
            // also changed the way a user would change it.
            QTest::keyClick(dialog.Ed_FOOTER, Qt::Key_A);
            dialog.btnAnnulla->click();
        });
        QVERIFY(!dialog.Execute());
        QCOMPARE(GetAppConf().GetFooter(), std::string("scritto"));
        // The cancelled text is gone from the field as well: the dialog object is reused, and its
        // next run must start from the stored value.
        QCOMPARE(dialog.Ed_FOOTER->text(), QString("scritto"));
        QVERIFY(program.TakeAsked().isEmpty());
    }

    void closingOtherwiseWhileModifiedAsks()
    {
        OptionsProgram program;
        TAppConfForm &dialog = program.Dialog();
        // Shown without Execute(), the dialog does not block, so the test can call close() and
        // look at the outcome straight away.
        dialog.show();
        dialog.cbReopen->click();
        // The answer has to be in place before close(), which asks during the call. Cancel keeps
        // the dialog open with its change still pending, so the next close() asks again.
        program.Answers = {QMessageBox::Cancel};
        dialog.close();
        QVERIFY(dialog.isVisible());
        QCOMPARE(program.TakeAsked(), QStringList {QString::fromUtf8(AppConfFormTexts::CloseQuestion)});
        program.Answers = {QMessageBox::No};
        dialog.close();
        QVERIFY(!dialog.isVisible());
        // The click had unchecked the box, so a setting that is still true proves that No wrote
        // nothing.
        QVERIFY(GetAppConf().GetAutoOpen());
        // Starts the next round from the stored state: the box is checked again, and the click
        // below unchecks it.
        dialog.ReadSettings();
        dialog.show();
        dialog.cbReopen->click();
        program.Answers = {QMessageBox::Yes};
        dialog.close();
        QVERIFY(!dialog.isVisible());
        QVERIFY(!GetAppConf().GetAutoOpen());
        // Answering Yes counts as confirming the dialog, so code that examines the result sees the
        // same value as after OK.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Unmodified: no question.
        dialog.ReadSettings();
        dialog.show();
        // Empties the record of the question from the Yes round, which would otherwise make the
        // last check fail.
        program.TakeAsked();
        dialog.close();
        QVERIFY(program.TakeAsked().isEmpty());
    }

    // Supplies the rows for the slot of the same name without "_data". Qt Test runs that slot once
    // per row, so each row gets a fresh program and dialog.
    void thePortFieldTakesOnlyPortNumbers_data()
    {
        // What the keys make of the field (the previous port selected,
        // then typed over), and what is stored: what the field shows.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("submission port") << "587" << "587";
        QTest::newRow("the highest") << "65535" << "65535";
        // The first letter is refused before it can replace the selection, so the previous 25
        // survives.
        QTest::newRow("letters are refused") << "abc" << "25";
        QTest::newRow("no sign") << "-5" << "5";
        // Four nines make 9999. A fifth would make 99999, above 65535, so that key and the sixth
        // are refused while the digits already typed stay.
        QTest::newRow("no more than the highest") << "999999" << "9999";
        // The comma is dropped but the digit after it is not, so the keys leave 4654 and not 465.
        QTest::newRow("no decimals") << "465,4" << "4654";
        // A zero must not be stored: once the text has been interpreted, the field is back at the
        // previous 25.
        QTest::newRow("zero is no port") << "0" << "25";
    }
    void thePortFieldTakesOnlyPortNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        OptionsProgram program;
        TAppConfForm &dialog = program.Dialog();
        QCOMPARE(dialog.edPortSMTP->value(), 25);
        // Without the selection the typed digits would join the 25 already in the field instead of
        // replacing it.
        dialog.edPortSMTP->selectAll();
        QTest::keyClicks(dialog.edPortSMTP, typed);
        // Makes the spin box take over the typed text now, as it would on Enter or on losing the
        // focus.
        dialog.edPortSMTP->interpretText();
        dialog.WriteSettings();
        QCOMPARE(dialog.edPortSMTP->text(), shown);
        // Compares the stored port with the text shown, so that the field can never display one
        // port while another is saved.
        QCOMPARE(GetCommonAppConf().GetSMTPPort(), shown.toInt());
        dialog.ReadSettings();
        QCOMPARE(dialog.edPortSMTP->value(), shown.toInt());
        GetCommonAppConf().SetSMTPPort(25);
    }

    void onlyTheCustomMailAccountIsOffered()
    {
        OptionsProgram program;
        // The stored choice is the automatic account, which the dialog has to override when it
        // finds none.
        GetCommonAppConf().SetSmtpServerAuto(true);
        GetCommonAppConf().SetSMTPServer("smtp.studio.it");
        TAppConfForm &dialog = program.Dialog();
        // No mail client's account can be read here.
        QVERIFY(!dialog.rbServerSMTPAuto->isEnabled());
        QVERIFY(dialog.rbServerSMTPMan->isChecked());
        // isHidden() is used because the dialog is never shown here: isVisible() would be false
        // for all its children, whatever their own state.
        QVERIFY(!dialog.lblAccountNotFound->isHidden());
        QCOMPARE(dialog.lblAccountNotFound->text(), QString("Account mail non trovata"));
        QVERIFY(dialog.edServerSMTP->isEnabled());
        QCOMPARE(dialog.edServerSMTP->text(), QString("smtp.studio.it"));
        // The move from automatic to custom was made by the reading and not by the user, so it
        // must not count as a change.
        QVERIFY(!dialog.Modified());
        dialog.WriteSettings();
        // Writing stores the choice the dialog shows, which turns the stored flag from true to
        // false.
        QVERIFY(!GetCommonAppConf().GetSmtpServerAuto());
        GetCommonAppConf().SetSMTPServer("");
        GetCommonAppConf().SetSmtpServerAuto(true);
    }

    void theLoginPasswordGoesToTheKeyringOnly()
    {
        OptionsProgram program;
        TAppConfForm &dialog = program.Dialog();
        QVERIFY(dialog.edUtenteSMTP->isEnabled());
        QVERIFY(dialog.edPasswordSMTP->isEnabled());
        QCOMPARE(dialog.edPasswordSMTP->echoMode(), QLineEdit::Password);
        dialog.edServerSMTP->setText("smtp.studio.it");
        dialog.edUtenteSMTP->setText("mario");
        dialog.edPasswordSMTP->setText("s3greta-Xy");
        dialog.WriteSettings();
        QCOMPARE(GetCommonAppConf().GetSMTPUserName(), std::string("mario"));
        QCOMPARE(program.store->Lookup("smtp.studio.it", "mario"), std::optional<std::string>("s3greta-Xy"));
        // The field is emptied once the keyring has the password, so the text does not linger in
        // the dialog.
        QVERIFY(dialog.edPasswordSMTP->text().isEmpty());
        // No file of the program's holds it.
        for (const QString &root : {QString::fromStdString(program.dir + "/config"),
                                    QString::fromStdString(program.dir + "/state"),
                                    QFileInfo(program.shared).absolutePath()}) {
            QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                // Searches the raw bytes of each file. The password is an unusual string, so a
                // match by chance is unlikely, and the message names the file that holds it.
                QVERIFY2(!file.readAll().contains("s3greta-Xy"), qPrintable(file.fileName()));
            }
        }
        // An empty field keeps the stored password.
        dialog.ReadSettings();
        QCOMPARE(dialog.edUtenteSMTP->text(), QString("mario"));
        dialog.WriteSettings();
        QVERIFY(program.store->Lookup("smtp.studio.it", "mario").has_value());
        GetCommonAppConf().SetSMTPUserName("");
        GetCommonAppConf().SetSMTPServer("");
    }

    // The map's addresses go to the settings, its key to the keyring only:
    // never shown, never in a file; an empty field keeps the key in use.
    void theMapSettingsAreWrittenAndItsKeyGoesToTheKeyringOnly()
    {
        OptionsProgram program;
        // A reference to the settings' own file. The address and key go in before the dialog
        // exists, so they count as values already in use when it opens.
        TIniFile &ini = GetAppConf().GetIniFile();
        ini.WriteString(kMapSection, kMapTileAddress, "https://tiles.example/{quadkey}");
        ini.WriteString(kMapSection, kMapKey, "scritta_a_mano");
        TAppConfForm &dialog = program.Dialog();
        QCOMPARE(dialog.panMappa->text(), QString("  Mappa delle coordinate GIS"));
        QCOMPARE(dialog.edIndirizzoTile->text(), QString("https://tiles.example/{quadkey}"));
        QVERIFY(dialog.edIndirizzoRicerca->text().isEmpty());
        QCOMPARE(dialog.edChiaveMappa->echoMode(), QLineEdit::Password);
        QVERIFY2(dialog.edChiaveMappa->text().isEmpty(), "the key in use is never shown");
        // As the key itself is not shown, the placeholder is what tells the user that a key of
        // their own is in use.
        QCOMPARE(dialog.edChiaveMappa->placeholderText(), QString::fromUtf8(AppConfTexts::MapKeyOwn));
        QVERIFY(dialog.btnChiaveMappaProgramma->isEnabled());

        QTest::keyClicks(dialog.edChiaveMappa, "Chiave_Personale_42");
        QVERIFY(dialog.Modified());
        dialog.edIndirizzoRicerca->setText("https://geo.example/?q={query}&k={key}");
        dialog.WriteSettings();
        QCOMPARE(program.keys->kept["Mappa"], std::string("Chiave_Personale_42"));
        // ReadMapKey() is given the ini file, yet it now returns the key from the keyring. The
        // next check shows that the file no longer has one.
        QCOMPARE(ReadMapKey(ini), std::string("Chiave_Personale_42"));
        QVERIFY2(!ini.ValueExists(kMapSection, kMapKey), "the hand-written copy leaves the file");
        QCOMPARE(ReadMapAddresses(ini).LocationAddress, std::string("https://geo.example/?q={query}&k={key}"));
        QVERIFY(dialog.edChiaveMappa->text().isEmpty());
        for (const QString &root : {QString::fromStdString(program.dir + "/config"),
                                    QString::fromStdString(program.dir + "/state"),
                                    QFileInfo(program.shared).absolutePath()}) {
            QDirIterator files(root, QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                QVERIFY2(!file.readAll().contains("Chiave_Personale_42"), qPrintable(file.fileName()));
            }
        }

        // Read again, written again: the key stays.
        dialog.ReadSettings();
        QVERIFY(dialog.edChiaveMappa->text().isEmpty());
        dialog.WriteSettings();
        QCOMPARE(ReadMapKey(ini), std::string("Chiave_Personale_42"));

        // Back to the program's own key.
        dialog.btnChiaveMappaProgramma->click();
        // The placeholder changes on the click itself. The keyring and the key in use are checked
        // after WriteSettings().
        QCOMPARE(dialog.edChiaveMappa->placeholderText(), QString::fromUtf8(AppConfTexts::MapKeyDefault));
        dialog.WriteSettings();
        QVERIFY(program.keys->kept.empty());
        // With no key left in the keyring or in the file, ReadMapKey() falls back to
        // DefaultMapKey().
        QCOMPARE(ReadMapKey(ini), DefaultMapKey());
        QVERIFY(!dialog.btnChiaveMappaProgramma->isEnabled());
    }

    void aMapAddressThatIsNotHttpsIsRefusedAndNothingIsWritten()
    {
        OptionsProgram program;
        TAppConfForm &dialog = program.Dialog();
        // Makes the box differ from the stored setting. If the two still differ after the refusal,
        // the unrelated setting was not written either.
        dialog.cbShowLogo->setChecked(!GetAppConf().GetShowLogoAPE());
        dialog.edIndirizzoTile->setText("http://tiles.example/{quadkey}");
        QTest::keyClicks(dialog.edChiaveMappa, "nuova");
        QString warning;
        // If nothing is thrown, warning stays empty and the comparison below fails, so the refusal
        // itself is tested too.
        try {
            dialog.WriteSettings();
        } catch (const kelvo::EWarning &e) {
            warning = QString::fromUtf8(e.what());
        }
        QCOMPARE(warning, QString::fromUtf8(MapSettingsTexts::NotHttps).replace("%s", "http://tiles.example/{quadkey}"));
        QCOMPARE(dialog.cbShowLogo->isChecked(), !GetAppConf().GetShowLogoAPE());
        QVERIFY(!GetAppConf().GetIniFile().ValueExists(kMapSection, kMapTileAddress));
        QVERIFY(program.keys->kept.empty());
        // The typed key stays in the field, so the user can correct the address and save without
        // entering it again.
        QCOMPARE(dialog.edChiaveMappa->text(), QString("nuova"));
    }

    void withoutAKeyringTheMapKeyCannotBeChangedOrRefusedQuietly()
    {
        OptionsProgram program;
        // This has to come before Dialog(), because reading the settings decides whether the key
        // field is enabled.
        program.keys->available = false;
        TAppConfForm &dialog = program.Dialog();
        QVERIFY(!dialog.edChiaveMappa->isEnabled());
        QCOMPARE(dialog.edChiaveMappa->placeholderText(), QString::fromUtf8(AppConfTexts::MapKeyNoKeyring));
        // A key that cannot be kept is reported, everything else written.
        dialog.edChiaveMappa->setText("x");
        dialog.edIndirizzoTile->setText("https://tiles.example/{x}/{y}/{z}");
        QString warning;
        try {
            dialog.WriteSettings();
        } catch (const kelvo::EWarning &e) {
            warning = QString::fromUtf8(e.what());
        }
        QCOMPARE(warning, QString::fromUtf8(AppConfTexts::MapKeyNotStored));
        // The address is stored although WriteSettings() ended with an exception, so the warning
        // must not cut the other settings short.
        QCOMPARE(ReadMapAddresses(GetAppConf().GetIniFile()).TileAddress, std::string("https://tiles.example/{x}/{y}/{z}"));
        QCOMPARE(ReadMapKey(GetAppConf().GetIniFile()), DefaultMapKey());
    }

    void withoutAKeyringThePasswordIsNotAsked()
    {
        OptionsProgram program;
        program.store->available = false;
        TAppConfForm &dialog = program.Dialog();
        QVERIFY(!dialog.edPasswordSMTP->isEnabled());
        QCOMPARE(dialog.edPasswordSMTP->placeholderText(), QString::fromUtf8(AppConfFormTexts::NoKeyring));
        QCOMPARE(dialog.edPasswordSMTP->toolTip(), QString::fromUtf8(AppConfFormTexts::NoKeyringTip));
        // A password that cannot be kept is reported, everything else written.
        dialog.edPasswordSMTP->setText("x");
        dialog.edUtenteSMTP->setText("anna");
        bool warned = false;
        try {
            dialog.WriteSettings();
        } catch (const kelvo::EWarning &e) {
            // Comparing the whole text keeps a different warning, such as the one for the map key,
            // from passing as this one.
            warned = QString::fromUtf8(e.what()) == QString::fromUtf8(AppConfFormTexts::PasswordNotStored);
        }
        QVERIFY(warned);
        QCOMPARE(GetCommonAppConf().GetSMTPUserName(), std::string("anna"));
        QVERIFY(program.store->kept.empty());
        GetCommonAppConf().SetSMTPUserName("");
    }

    void clearingTheHistoryEmptiesTheListsAtOnceEvenWhenCancelled()
    {
        OptionsProgram program;
        for (const QString &file : program.files)
            program.Recent().Add(file.toStdString());
        QCOMPARE(program.Recent().FileCount(), 3);
        TAppConfForm &dialog = program.Dialog();
        dialog.btnCronologia->click();
        QCOMPARE(program.Recent().FileCount(), 0);
        QCOMPARE(program.Recent().PathCount(), 0);
        // Clearing drops the entries but leaves the limit alone, here still 100.
        QCOMPARE(program.Recent().MaxCount(), 100);
        // Clearing has already taken effect, so it leaves nothing to save and "Annulla" has
        // nothing to undo.
        QVERIFY(!dialog.Modified());
        dialog.btnAnnulla->click();
        // A second list opened on the program's settings file shows that the clearing reached the
        // file and not just the list in memory.
        TRecentFiles again;
        again.Open(program.SettingsFile());
        QCOMPARE(again.FileCount(), 0);
        // The lists take new documents again.
        program.Recent().Add(program.files[0].toStdString());
        QCOMPARE(program.Recent().FileCount(), 1);
    }

    void switchingOffTheHistoryStopsTheLists()
    {
        OptionsProgram program;
        TAppConfForm &dialog = program.Dialog();
        dialog.cbCronologia->setChecked(false);
        dialog.WriteSettings();
        QVERIFY(!GetAppConf().GetUsaCronologia());
        // The count is taken and not assumed, since the set-up may already have put documents in
        // the list.
        const int before = program.Recent().FileCount();
        program.Recent().Add(program.Doc("nuovo.kvdoc3"));
        QCOMPARE(program.Recent().FileCount(), before);
        // The count alone would miss a new entry that pushed out an old one, so the path itself is
        // looked up as well.
        QCOMPARE(program.Recent().IndexOfFile(program.Doc("nuovo.kvdoc3")), -1);
    }

    void applyingTheColourSchemeTakesEffectAndKeepsTheDialogOpen()
    {
        OptionsProgram program;
        TAppConfForm &dialog = program.Dialog();
        dialog.show();
        dialog.cbColorScheme->setCurrentIndex(1);
        QVERIFY(dialog.btnApplica->isEnabled());
        dialog.btnApplica->click();
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.btnApplica->isEnabled());
        // The scheme is checked in three places: the stored setting, the running program and the
        // ribbon of an open window, where index 1 appears as "LightGray".
        QCOMPARE(GetCommonAppConf().GetColorScheme(), 1);
        QCOMPARE(program.main->ColorScheme(), 1);
        QCOMPARE(DocumentFormByIndex(0)->Ribbon->ColorSchemeName(), QString("LightGray"));
        dialog.hide();
        GetCommonAppConf().SetColorScheme(0);
    }

    void oneWindowWithThreeOpenAsksAndClosesTheTwoInactive()
    {
        OptionsProgram program;
        GetAppConf().SetMultiDocumento(true);
        for (const QString &file : program.files)
            TDocumentFormBase::OpenDocument(file);
        // Opening a document that is already open brings its window to the front. The count stays
        // at 3 and "b" becomes the active one, between "a" and "c".
        TDocumentFormBase *active = TDocumentFormBase::OpenDocument(program.files[1]);
        QCOMPARE(DocumentFormCount(), 3);
        QCOMPARE(ActiveDocumentForm(), active);
        TAppConfForm &dialog = program.Dialog();
        QVERIFY(dialog.rbMultiDocumento->isChecked());

        // No: all three stay, several windows stay chosen, silently.
        program.Answers = {QMessageBox::No};
        dialog.rbMonoDocumento->click();
        QCOMPARE(program.TakeAsked(), QStringList {QString::fromUtf8(AppConfFormTexts::SingleWindowQuestion)});
        // The click had already moved the radio button, so a No has to move it back. The single
        // recorded question shows that doing so does not ask again.
        QVERIFY(dialog.rbMultiDocumento->isChecked());
        QCOMPARE(DocumentFormCount(), 3);

        // Yes: the two that are not active close.
        program.Answers = {QMessageBox::Yes};
        dialog.rbMonoDocumento->click();
        // The count is taken after Settle(), so that windows whose closing finishes in the event
        // loop are included.
        program.Settle();
        QCOMPARE(DocumentFormCount(), 1);
        // The survivor is the active window, and not the first or the last one opened.
        QCOMPARE(DocumentFormByIndex(0), active);
        QCOMPARE(active->DocumentName(), QString("b"));
        QVERIFY(dialog.rbMonoDocumento->isChecked());
        // The windows are already closed, but the mode itself is a pending change until
        // WriteSettings() stores it.
        QVERIFY(dialog.Modified());
        dialog.WriteSettings();
        QVERIFY(!GetAppConf().GetMultiDocumento());
    }

    void aWindowRefusingToCloseKeepsSeveralWindows()
    {
        OptionsProgram program;
        GetAppConf().SetMultiDocumento(true);
        TDocumentFormBase *first = TDocumentFormBase::OpenDocument(program.files[0]);
        TDocumentFormBase *second = TDocumentFormBase::OpenDocument(program.files[1]);
        QCOMPARE(ActiveDocumentForm(), second);
        // The second window is active, so the first is the one to be closed, and its modified
        // document makes it ask about saving.
        first->Document()->SetModified(true);
        TAppConfForm &dialog = program.Dialog();
        // Sì to the switch, then Annulla to the first window's save question.
        program.Answers = {QMessageBox::Yes, QMessageBox::Cancel};
        dialog.rbMonoDocumento->click();
        // The answers are used up in order, one per question, so a size of 2 proves that both the
        // switch and the save question appeared.
        QCOMPARE(program.TakeAsked().size(), 2);
        QCOMPARE(DocumentFormCount(), 2);
        QVERIFY(dialog.rbMultiDocumento->isChecked());
        // Clears the flag before the program stops, when a modified document could raise its save
        // question again.
        first->Document()->SetModified(false);
    }

    void withOneWindowTheModeChangesWithoutAQuestion()
    {
        OptionsProgram program;
        GetAppConf().SetMultiDocumento(true);
        TAppConfForm &dialog = program.Dialog();
        dialog.rbMonoDocumento->click();
        QVERIFY(program.TakeAsked().isEmpty());
        QVERIFY(dialog.Modified());
        QVERIFY(!dialog.PaintBox1->pixmap().isNull());
    }

    void theBackstageOptionsOpenTheProgramsDialog()
    {
        OptionsProgram program;
        TDocumentFormBase *window = DocumentFormByIndex(0);
        window->ShowBackstage();
        QString caption;
        AnswerDialog([&caption](QWidget *modal) {
            caption = modal->windowTitle();
            // QVERIFY returns from the lambda on failure, so the unchecked cast below is reached
            // for a TAppConfForm alone.
            QVERIFY(qobject_cast<TAppConfForm *>(modal) != nullptr);
            static_cast<TAppConfForm *>(modal)->btnAnnulla->click();
        });
        window->BackstageView->SetActiveTab(window->tabOptions);
        QVERIFY(!window->BackstageView->IsShown());
        // The dialog may open after SetActiveTab() has returned, so the caption is awaited for up
        // to three seconds.
        QTRY_COMPARE_WITH_TIMEOUT(caption, QString("Opzioni di Kelvo"), 3000);
        program.Settle();
    }
};

KELVO_UI_TEST(OptionsDialogTest);
#include "OptionsDialogTest.moc"
