#include "editor/ui/ComandiArchivi.h"
#include "editor/ui/EditorUiLocali.h"

#include "archives/ui/frmArchiveCombustibili.h"
#include "editor/ui/impianti/frmArchiveAccumuli.h"
#include "editor/ui/impianti/frmArchiveContabilizzazione.h"
#include "editor/ui/impianti/frmArchiveGeneratori.h"
#include "editor/ui/impianti/frmArchiveGeneratoriElettrici.h"
#include "editor/ui/generali/frmArchiveSoggetti.h"
#include "editor/ui/impianti/frmArchiveTubazioni.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/qxRibbon.h"

#include <QPointer>
#include <QStyle>

#include <memory>

namespace kelvo::editor::ui {

using namespace framework::ui;

void AggiungiComandiArchiviImpianti(TDocumentFormBase &window)
{
    TqxRibbonGroup *group = window.rtArchivi->AddGroup(QStringLiteral("Impianti"));
    QPointer<TDocumentFormBase> w(&window);
    auto comando = [&](const char *name, const QString &caption, QStyle::StandardPixmap icon,
                       std::function<void()> apri) {
        auto *item = new TqxBarItem(caption, &window);
        item->setObjectName(QString::fromLatin1(name));
        item->setIcon(window.style()->standardIcon(icon));
        item->setIconText(detail::DidascaliaSuDueRighe(caption));
        item->SetOnClick([w, apri] { GuardAction(apri, w); });
        group->AddItem(item);
    };
    comando("btnArchiveGeneratori", QStringLiteral("Generatori termici"), QStyle::SP_ComputerIcon, [] {
        auto archivio = std::make_unique<TArchiveGeneratoriForm>();
        archivio->Execute();
    });
    comando("btnArchiveGeneratoriElettrici", QStringLiteral("Generatori elettrici"), QStyle::SP_DriveNetIcon, [] {
        auto archivio = std::make_unique<TArchiveGeneratoriElettriciForm>();
        archivio->Execute();
    });
    comando("btnArchiveAccumuli", QStringLiteral("Accumuli"), QStyle::SP_DriveHDIcon, [] {
        auto archivio = std::make_unique<TArchiveAccumuliForm>();
        archivio->Execute();
    });
    // The pipes open on the current document too, when one is shown.
    comando("btnArchiveTubazioni", QStringLiteral("Tubazioni"), QStyle::SP_DirLinkIcon, [w] {
        auto archivio = std::make_unique<TArchiveTubazioniForm>();
        archivio->Execute(w && w->ChildForm() ? w->Document() : nullptr);
    });
    comando("btnArchiveTesti", QStringLiteral("Testi"), QStyle::SP_FileIcon, [] {
        auto archivio = std::make_unique<TArchiveTestiForm>();
        archivio->Execute();
    });
    comando("btnArchiveProfili", QStringLiteral("Profili"), QStyle::SP_FileDialogDetailedView, [] {
        auto archivio = std::make_unique<TArchiveProfiliForm>();
        archivio->Execute();
    });
    // The fuels open on the current document too, when one is shown.
    comando("btnArchiveCombustibili", QStringLiteral("Combustibili"), QStyle::SP_DirIcon, [w] {
        auto archivio = std::make_unique<archives::ui::TArchiveCombustibiliForm>();
        archivio->Execute(w && w->ChildForm() ? w->Document() : nullptr, 0);
    });
    group = window.rtArchivi->AddGroup(QStringLiteral("Diagnosi"));
    comando("btnArchiveProfiliDiagnosi", QStringLiteral("Profili di temperatura"), QStyle::SP_FileDialogInfoView, [] {
        auto archivio = std::make_unique<TArchiveProfiliDiagnosiForm>();
        archivio->Execute();
    });
    // The heat-accounting items open on the current document too, when one is shown.
    group = window.rtArchivi->AddGroup(QStringLiteral("Contabilizzazione"));
    auto documento = [w]() -> framework::TDocumentBase * { return w && w->ChildForm() ? w->Document() : nullptr; };
    comando("btnArchiveComponenti", QStringLiteral("Componenti vari"), QStyle::SP_DriveCDIcon, [documento] {
        auto archivio = std::make_unique<TArchiveComponentiForm>(nullptr, -1, documento());
        archivio->Execute(archivio->Document);
    });
    comando("btnArchiveCorpiScaldanti", QStringLiteral("Corpi scaldanti"), QStyle::SP_DesktopIcon, [documento] {
        auto archivio = std::make_unique<TArchiveCorpiScaldantiForm>(nullptr, documento());
        archivio->Execute(archivio->Document);
    });
    comando("btnArchiveValvole", QStringLiteral("Valvole"), QStyle::SP_BrowserReload, [documento] {
        auto archivio = std::make_unique<TArchiveValvoleForm>(nullptr, -1, documento());
        archivio->Execute(archivio->Document);
    });
    // The professional figures of a project.
    group = window.rtArchivi->AddGroup(QStringLiteral("Figure"));
    comando("btnArchiveSoggetti", QStringLiteral("Soggetti"), QStyle::SP_FileDialogContentsView, [] {
        auto archivio = std::make_unique<TArchiveSoggettiForm>();
        archivio->Execute();
    });
}

} // namespace kelvo::editor::ui
