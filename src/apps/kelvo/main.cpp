// Kelvo's entry point: the single-instance rule, then the hidden main form
// that starts the program; the application loop is the only loop.

#include "accounting/CONTEngineLoader.h"
#include "accounting/ui/frmContabilizzazione.h"
#include "archives/dmArchiveData.h"
#include "archives/ui/dlgImportValue.h"
#include "archives/ui/frameEdificioFinestra.h"
#include "audit/ui/PagineDiagnosi.h"
#include "audit/ui/StampaRelazioneDiagnosiUI.h"
#include "document/dmDocument.h"
#include "document/ui/DocumentDialogs.h"
#include "editor/ui/ComandiImportazione.h"
#include "editor/ui/involucro/ArchiviInvolucro.h"
#include "editor/ui/impianti/frameEdificioGeneratoreFV.h"
#include "editor/ui/zone/frameEdificioLayout.h"
#include "editor/ui/frmEdificio.h"
#include "editor/ui/impianti/frameGeneratore.h"
#include "editor/ui/generali/frmArchiveSoggetti.h"
#include "editor/ui/frmDocumento.h"
#include "editor/ui/EdificioOutputUI.h"
#include "editor/ui/certificazione/frmVerificaDati.h"
#include "engine/core/Clima.h"
#include "framework/PathUtils.h"
#include "framework/qxEditRules.h"
#include "framework/ui/CrashReporter.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/ExceptionDisplay.h"
#include "framework/ui/HTMLHintManager.h"
#include "framework/ui/SingleInstance.h"
#include "framework/ui/WaitForm.h"
#include "framework/ui/dlgParseError.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/frmMain.h"
#include "framework/ui/qxEditEx.h"
#include "layout/KelvoLayoutStorage.h"
#include "reports/ui/dlgInputPrintArchiveBase.h"
#include "scenarios/ui/frmScenario.h"
#include "apps/kelvo/WordProcessorDrawings.h"
#include "lib/ter/TerApi.h"
#include "wordprocessor/ui/dxBarSpellCheckButton.h"
#include "certificates/emiliaromagna/dmArchiveEmiliaRomagna.h"
#include "certificates/emiliaromagna/dmArchiveEmiliaRomagna2015.h"
#include "certificates/ui/StampeCertificatiUI.h"
#include "certificates/liguria/ui/ExportCelesteUI.h"
#include "certificates/lombardia/ui/dlgAttestatoPrestazioneEnergeticaLombardia.h"
#include "certificates/nazionale/ui/dlgAttestatoPrestazioneEnergetica2015.h"
#include "certificates/nazionale/ui/dlgAttestatoPrestazionePre2015.h"
#include "certificates/trento/ui/dlgAttestatoPrestazioneTrento.h"
#include "certificates/veneto/ui/dlgAttestatoPrestazioneVeneto.h"
#include "certificates/liguria/ui/dlgAttestatoPrestazioneEnergeticaLiguria.h"
#include "certificates/emiliaromagna/ui/dlgAttestatoPrestazioneEmiliaRomagna.h"
#include "certificates/nazionale/ui/dlgAttestatoQualificazione.h"
#include "certificates/piemonte/ui/dlgAttestatoPrestazioneEnergeticaPiemonte.h"
#include "certificates/emiliaromagna/ui/dlgAttestatoPrestazioneEnergeticaEmiliaRomagna2015.h"
#include "certificates/emiliaromagna/ui/dlgAttestatoQualificazioneEmiliaRomagna.h"
#include "certificates/abruzzo/ui/dlgAttestatoPrestazioneEnergeticaAbruzzo.h"

#include <QStringList>

#include <cstdlib>

using namespace kelvo::framework;
using namespace kelvo::framework::ui;

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    // Windows close through the main form, which asks before the program ends.
    app.setQuitOnLastWindowClosed(false);

    QStringList arguments = app.arguments();
    arguments.removeFirst();

    TSingleInstance instance(QString("Tessaril.Kelvo.%1").arg(TMainFormBase::GetMajorVersion()));
    instance.ShowInfo = [](const QString &text) { MessageDlg(text, TMsgDlgType::Information, QMessageBox::Ok); };
    instance.ShowError = [](const QString &text) { MessageDlg(text, TMsgDlgType::Error, QMessageBox::Ok); };
    if (!instance.Check(arguments))
        return instance.HandOverFailed() ? 1 : 0;

    // The word-processing engine, before any window exists; a missing one is
    // told by the windows that need it.
    kelvo::ter::LoadTerLibrary(TPathUtils::CommonFilesFolder() + "/ter18.dll");
    kelvo::document::RegisterDocumentClass();
    // Documents create and read their heat-cost accounting engine through it.
    kelvo::accounting::InstallCONTEngineFactory();
    kelvo::layout::RegisterLayoutStorage();
    kelvo::wp::RegisterPictureReaders();
    // The archive windows' spelling button is the word processor's.
    RegistraPulsanteOrtografia([](QObject *owner, const QString &caption) -> QAction * {
        return new kelvo::wp::TdxBarSpellCheckButton(owner, caption);
    });
    // The technical archive of the program folder, and the municipalities
    // that old documents name by ISTAT code.
    kelvo::archives::RegisterArchiveData();
    kelvo::archives::ui::InstallSystemColorResolver();
    kelvo::document::ui::InstallDocumentMessageBoxes();
    // The engine's data files (climate, coefficient tables) ship beside the
    // program; KELVO_DATA_DIR points elsewhere when an administrator wants.
    if (!std::getenv("KELVO_DATA_DIR"))
        kelvo::engine::SetDataFolder(TPathUtils::ApplicationFolder());
    TWaitForm::Install();
    InstallParseErrorDialog();
    InitializeQxEdit();
    InitializeQxEditEx();
    InstallHTMLHints(app);
    kelvo::reports::ui::RegisterReportDialogs();
    kelvo::archives::ui::InstallStampaSchedaFinestra();

    // The building editor's document window shows project documents.
    kelvo::editor::ui::RegisterDocumentForm();
    kelvo::editor::ui::RegistraComandiScambio();
    kelvo::editor::ui::RegistraComandiImportazione();
    kelvo::editor::ui::RegistraPagineGeneratori();
    kelvo::editor::ui::RegistraArchivioSoggettiForm();
    kelvo::editor::ui::RegistraPagineGeneratoriElettrici();
    kelvo::editor::ui::RegistraVerificaDati();
    kelvo::editor::ui::RegistraStampeEdificio();
    kelvo::editor::ui::RegistraPaginaLayout();
    kelvo::certificates::ui::RegistraAttestato2015();
    kelvo::certificates::ui::RegistraAttestatoPre2015();
    kelvo::certificates::ui::RegistraAttestatoTrento();
    kelvo::certificates::ui::RegistraAttestatoVeneto();
    kelvo::certificates::ui::RegistraAttestatoLiguria();
    kelvo::certificates::ui::RegistraExportCeleste();
    kelvo::certificates::ui::RegistraAttestatoEmiliaRomagna();
    kelvo::certificates::ui::RegistraAttestatoQualificazione();
    kelvo::certificates::ui::RegistraAttestatoPiemonte();
    kelvo::certificates::ui::RegistraAttestatoAbruzzo();
    kelvo::certificates::ui::RegistraAttestatoLombardia();
    kelvo::certificates::emiliaromagna::RegistraArchivioEmiliaRomagna2015();
    kelvo::certificates::ui::RegistraAttestatoEmiliaRomagna2015();
    kelvo::certificates::ui::RegistraAttestatoQualificazioneEmiliaRomagna();
    kelvo::certificates::emiliaromagna::RegistraArchivioEmiliaRomagna();
    kelvo::certificates::ui::RegistraStampeCertificati();
    kelvo::editor::ui::RegistraArchiviInvolucro();
    kelvo::editor::ui::RegistraPagineInvolucro();
    // The energy audit's results and bills pages.
    kelvo::audit::ui::RegistraPagineDiagnosi();
    kelvo::audit::ui::RegistraRelazioneDiagnosi();
    // Improvement scenarios open in the scenario window (child kind 2).
    kelvo::scenarios::ui::RegistraFinestraScenari();
    // Accounting documents open in the accounting window (child kind 3).
    kelvo::accounting::ui::RegistraFinestraContabilizzazione();
    TMainForm mainForm;
    const std::string programFolder =
        TPathUtils::ProgramDataFolder(mainForm.GetProgramId(), TMainFormBase::GetMajorVersion());
    InstallCrashReporter(programFolder, ApplicationTitle);
    mainForm.ListenTo(instance);
    try {
        mainForm.Start(arguments);
    } catch (...) {
        ShowApplicationException(std::current_exception());
        return 1;
    }
    if (mainForm.Terminated())
        return 1;
    // A crash of the last run: say where its report is, once.
    const QString notice = CrashReportNotice(PendingCrashReports(programFolder));
    if (!notice.isEmpty()) {
        MarkCrashReportsShown(programFolder);
        QMetaObject::invokeMethod(
            &mainForm, [notice] { MessageDlg(notice, TMsgDlgType::Information, QMessageBox::Ok); },
            Qt::QueuedConnection);
    }
    return app.exec();
}
