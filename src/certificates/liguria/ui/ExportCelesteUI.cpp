// The windows of the Liguria export and its output target.
#include "ExportCelesteUI.h"

#include "document/dmDocument.h"
#include "editor/EdificioOutput.h"
#include "framework/WaitDialog.h"
#include "framework/ui/Dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::certificates::ui {

// The object names set here let code find the controls by name, as QObject::findChild does. The
// two public members edCartella and cbNonDisperdenti carry the values in and out, so
// ScegliCartellaCeleste needs no accessors.
TdlgCartellaCeleste::TdlgCartellaCeleste(QWidget *Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Seleziona cartella"));
    setObjectName(QStringLiteral("dlgCartellaCeleste"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Cartella di destinazione:"), this));
    auto *riga = new QHBoxLayout;
    edCartella = new QLineEdit(this);
    edCartella->setObjectName(QStringLiteral("edCartella"));
    edCartella->setMinimumWidth(360);
    auto *sfoglia = new QPushButton(QStringLiteral("Sfoglia..."), this);
    sfoglia->setObjectName(QStringLiteral("btnSfoglia"));
    riga->addWidget(edCartella);
    riga->addWidget(sfoglia);
    layout->addLayout(riga);
    cbNonDisperdenti = new QCheckBox(QString::fromUtf8(kCelesteNonDisperdenti), this);
    cbNonDisperdenti->setObjectName(QStringLiteral("cbNonDisperdenti"));
    layout->addWidget(cbNonDisperdenti);
    auto *pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(pulsanti);
    connect(sfoglia, &QPushButton::clicked, this, &TdlgCartellaCeleste::Sfoglia);
    // Ok goes through Conferma and not straight to accept, so the dialog closes as accepted only
    // after the folder test. Cancel needs no test and is tied to reject directly.
    connect(pulsanti, &QDialogButtonBox::accepted, this, &TdlgCartellaCeleste::Conferma);
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TdlgCartellaCeleste::Sfoglia()
{
    const QString c = QFileDialog::getExistingDirectory(this, windowTitle(), edCartella->text());
    // A cancelled browse returns an empty string, and the text typed before is then kept.
    if (!c.isEmpty()) edCartella->setText(c);
}

void TdlgCartellaCeleste::Conferma()
{
    // The files are written only into a folder that is there.
    const QString c = edCartella->text().trimmed();
    // Empty text needs its own test: QDir takes an empty path as the working directory, which
    // would pass as existing.
    if (c.isEmpty() || !QDir(c).exists()) {
        framework::ui::MessageDlg(QStringLiteral("Selezionare una cartella esistente."),
                                  framework::ui::TMsgDlgType::Warning, QMessageBox::Ok, this);
        // Returning without accept keeps the dialog open, so the user can correct the path.
        return;
    }
    accept();
}

// Folder and ExportNonDispersing go both ways: they preset the controls and are overwritten only
// on acceptance. After a cancel the caller still has its old values.
bool ScegliCartellaCeleste(QWidget *Owner, std::string &Folder, bool &ExportNonDispersing)
{
    TdlgCartellaCeleste d(Owner);
    d.edCartella->setText(QString::fromStdString(Folder));
    d.cbNonDisperdenti->setChecked(ExportNonDispersing);
    if (d.exec() != QDialog::Accepted) return false;
    // Conferma trims only its own copy, so the text is trimmed again here; otherwise the caller
    // could get a path with blanks that was never tested.
    Folder = d.edCartella->text().trimmed().toStdString();
    ExportNonDispersing = d.cbNonDisperdenti->isChecked();
    return true;
}

// The callbacks keep Owner as a plain pointer, so the widget must live as long as the returned
// structure is used.
TExportCelesteUI FinestreCeleste(QWidget *Owner)
{
    TExportCelesteUI ui;
    ui.SelectFolder = [Owner](std::string &Folder, bool &NonDisperdenti) {
        return ScegliCartellaCeleste(Owner, Folder, NonDisperdenti);
    };
    ui.Confirm = [Owner](const std::string &q) {
        // Any answer other than Yes counts as a refusal.
        return framework::ui::MessageDlg(QString::fromStdString(q), framework::ui::TMsgDlgType::Warning,
                                         QMessageBox::Yes | QMessageBox::No, Owner) == QMessageBox::Yes;
    };
    ui.Inform = [Owner](const std::string &m) {
        framework::ui::MessageDlg(QString::fromStdString(m), framework::ui::TMsgDlgType::Information,
                                  QMessageBox::Ok, Owner);
    };
    ui.RunWait = [](const std::string &Messages, bool ShowProgressBar,
                    const std::function<void(framework::IWaitCallback *)> &Job) {
        framework::TWaitDialog w;
        w.Messages = {Messages};
        w.ShowProgress = true;
        w.ShowProgressBar = ShowProgressBar;
        // The dialog hands its callback over as a reference while Job expects a pointer, hence
        // this small adapter. Job is held by reference and so must not be called after RunWait has
        // returned.
        w.OnExecute = [&Job](framework::IWaitCallback &c) { Job(&c); };
        w.Execute();
    };
    ui.RunInWaitThread = [](const std::function<void()> &Step) { framework::RunInWaitThread(Step); };
    return ui;
}

void RegistraExportCeleste()
{
    // Each request gets its own TExportCeleste with windows over the request's owner; without a
    // document nothing happens. The cast is not checked at run time, so r.Owner must be a QWidget
    // or null.
    editor::RegistraDestinazioneUscita("TExportCeleste", [](const editor::TRichiestaUscita &r) {
        if (!r.Document) return;
        TExportCeleste e;
        e.UI = FinestreCeleste(static_cast<QWidget *>(r.Owner));
        e.Execute(*r.Document);
    });
}

}  // namespace kelvo::certificates::ui
