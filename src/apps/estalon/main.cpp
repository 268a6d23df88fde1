// Estalon's entry point: Kelvo starts it with the interchange file to read
// and the result file to write, and waits for it to end. Every failure ends
// with a non-zero exit code and no result file; one the user has been told
// about in a box ends with kEsitoEstalonSegnalato, so that Kelvo adds nothing.

#include "apps/estalon/Calcolo.h"
#include "apps/estalon/Messaggi.h"
#include "apps/estalon/StrutturaDati.h"
#include "apps/estalon/VornSearchConfig_v2.h"
#include "apps/estalon/dmArchivi.h"
#include "apps/estalon/ui/ProgressBar.h"
#include "apps/estalon/ui/Risultati.h"
#include "exchange/EsportazioneEstivo.h"
#include "framework/PathUtils.h"
#include "framework/ui/CrashReporter.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/ExceptionDisplay.h"

#include <QApplication>
#include <QPointer>

#include <clocale>
#include <cstdio>

using namespace kelvo;
using namespace kelvo::estalon;

int main(int argc, char **argv)
{
    // The family's install root, when there is one, must carry its DLL folder.
    const TVornConfig config(framework::TPathUtils::ApplicationFolder());
    std::string dll;
    if (!config.GetDllFolder(dll)) {
        std::fprintf(stderr, "Estalon: la cartella \"%sVERSIONE_2012/DLL\" non esiste.\n",
                     config.InstallRoot().c_str());
        return 1;
    }
    if (argc < 2) return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationName("Estalon");
    framework::ui::InstallItalianStandardTexts(app);
    // Numbers are read and written with "." whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    framework::ui::InstallCrashReporter(framework::TPathUtils::CommonDataFolder() + "/Estalon", "Estalon");
    ImpostaGestoreMessaggi([](TTipoMessaggio tipo, const std::string &testo) {
        const auto genere = tipo == TTipoMessaggio::Errore    ? framework::ui::TMsgDlgType::Error
                            : tipo == TTipoMessaggio::Avviso ? framework::ui::TMsgDlgType::Warning
                                                              : framework::ui::TMsgDlgType::Information;
        framework::ui::MessageDlg(QString::fromStdString(testo), genere, QMessageBox::Ok,
                                  QApplication::activeWindow(), "Estalon");
    });
    ImpostaGestoreDomande([](const std::string &testo) {
        return framework::ui::MessageDlg(QString::fromStdString(testo), framework::ui::TMsgDlgType::Warning,
                                         QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow(),
                                         "Estalon") == QMessageBox::Yes;
    });

    const std::string interscambio = argv[1];
    const std::string risultati = argc > 2 ? argv[2] : std::string();
    ResetEdificio();
    QPointer<ui::TfrmProgressBar> progresso = new ui::TfrmProgressBar;
    progresso->Mostra();
    auto chiudi = [&] {
        // The window frees itself on closing; no event loop runs to do it.
        if (progresso) progresso->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    bool riuscito = false;
    try {
        riuscito = RunCalculation(interscambio, risultati, Archivi(), *progresso);
    } catch (...) {
        chiudi();
        framework::ui::ShowApplicationException(std::current_exception(), nullptr, "Estalon");
        return exchange::kEsitoEstalonSegnalato;
    }
    chiudi();
    // Every way RunCalculation stops has shown its message.
    if (!riuscito) return exchange::kEsitoEstalonSegnalato;
    // The results stay on screen until the user closes their window, which
    // ends the program; Kelvo reads the result file after that.
    QPointer<ui::TfrmRisultati> finestra = new ui::TfrmRisultati(Archivi().TavDatiFinali());
    finestra->show();
    const int codice = app.exec();
    // The window goes before the data it shows.
    delete finestra.data();
    ResetCalcolo();
    Archivi().Close();
    return codice;
}
