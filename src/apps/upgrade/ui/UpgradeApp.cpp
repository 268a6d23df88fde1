#include "UpgradeApp.h"

#include "dlgLanguage.h"
#include "frmMaster.h"
#include "frmTray.h"

#include "apps/upgrade/Aggiornamento.h"
#include "apps/upgrade/Cartelle.h"
#include "framework/ui/DocumentBackstage.h"
#include "framework/ui/SingleInstance.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QUrl>

namespace kelvo::upgrade::ui {

using kelvo::framework::ui::InstanceRuntimeDir;
using kelvo::framework::ui::IsLockHeld;
using kelvo::framework::ui::TSingleInstance;

TStartActions SystemStartActions()
{
    TStartActions a;
    a.ProgramFile = TInstallFolders::ModuleFileName();
    a.RevisionsFolder = TInstallFolders::RevisionsFolder();
    a.WizardRunning = [] { return IsLockHeld(InstanceRuntimeDir(), WizardInstanceName); };
    a.TrayRunning = [] { return IsLockHeld(InstanceRuntimeDir(), TrayInstanceName); };
    a.QuitTray = [] { TSingleInstance::Send(TrayInstanceName, InstanceRuntimeDir(), TSingleInstance::Message::Quit, {QString()}); };
    a.RefreshTray = [] {
        TSingleInstance::Send(TrayInstanceName, InstanceRuntimeDir(), TSingleInstance::Message::Refresh, {QString()});
    };
    a.Replace = [] { return ReplaceUpdateManagerElevated(); };
    a.Info = [](const std::string &text) {
        QMessageBox::information(nullptr, MasterTexts::Caption, QString::fromStdString(text).replace('\r', '\n'));
    };
    const std::string program = a.ProgramFile;
    a.Launch = [program](const std::vector<std::string> &arguments) {
        QStringList list;
        for (const std::string &argument : arguments)
            list << QString::fromStdString(argument);
        const QString launcher = qEnvironmentVariable("TESSARIL_LAUNCHER");
        if (launcher.isEmpty()) {
            QProcess::startDetached(QString::fromStdString(program), list);
        } else {
            list.prepend(QString::fromStdString(program));
            QProcess::startDetached(launcher, list);
        }
    };
    return a;
}

int RunUpgrade(const QStringList &arguments)
{
    QApplication::setApplicationDisplayName(MasterTexts::Caption);
    TLanguageModule &language = TLanguageModule::Instance();
    language.Load();
    std::vector<std::string> args;
    for (const QString &argument : arguments)
        args.push_back(argument.toStdString());
    const TStartActions actions = SystemStartActions();
    const TStartResult result = UpgradeMain(args, actions);
    if (result == TStartResult::Nothing)
        return 0;
    if (result == TStartResult::Wizard) {
        TSingleInstance instance(WizardInstanceName);
        instance.ShowError = [](const QString &) {};
        instance.ShowInfo = [](const QString &) {};
        if (!instance.Check({}))
            return 0;
        language.Instance_ = &instance;
        TFormMaster wizard(arguments);
        QObject::connect(&instance, &TSingleInstance::LanguageChanged, &wizard, [&language, &wizard] {
            language.LanguageChanged();
            wizard.CambiaPagina(wizard.CurrentPage());
        });
        wizard.HandOff = [actions] { WizardClosedHandOff(actions); };
        wizard.show();
        const int code = QApplication::exec();
        language.Instance_ = nullptr;
        return code;
    }
    QApplication::setQuitOnLastWindowClosed(false);
    TSingleInstance instance(TrayInstanceName);
    instance.ShowError = [](const QString &) {};
    instance.ShowInfo = [](const QString &) {};
    if (!instance.Check({}))
        return 0;
    QObject::connect(&instance, &TSingleInstance::LanguageChanged, [&language] { language.LanguageChanged(); });
    TFormTray tray;
    QObject::connect(&instance, &TSingleInstance::QuitRequested, &tray, &TFormTray::Quit);
    QObject::connect(&instance, &TSingleInstance::RefreshRequested, &tray, &TFormTray::Refresh);
    return QApplication::exec();
}

void OpenNewsArchive(const std::function<void(const QString &)> &tell)
{
    const QString address =
        QString::fromStdString(LoadServiceAddresses(TInstallFolders::GlobalConfigFileName()).NewsArchive).trimmed();
    const QUrl url(address);
    if (address.isEmpty() || !url.isValid() || url.isRelative()) {
        tell(QString::fromUtf8("Impossibile aprire l'archivio delle news: l'indirizzo \"%1\" non è valido.").arg(address));
        return;
    }
    if (!framework::ui::ShellOpen(url))
        tell(QString::fromUtf8("Impossibile aprire l'archivio delle news %1: nessun browser disponibile nel sistema.")
                 .arg(address));
}

} // namespace kelvo::upgrade::ui
