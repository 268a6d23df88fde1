#include "frmBackup.h"

#include "UpgradeImages.h"
#include "frmMaster.h"

#include "apps/upgrade/Backup.h"
#include "apps/upgrade/Cartelle.h"
#include "apps/upgrade/FileControllo.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

namespace kelvo::upgrade::ui {

TFormBackup::TFormBackup(QWidget *parent) : QDialog(parent)
{
    captions_.Keep([this] { setWindowTitle(TUpgradeCaptions::Tr("Backup revisioni")); });
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(560, 300);
    Error = [this](const QString &text) { QMessageBox::critical(this, windowTitle(), text); };
    Info = [this](const QString &text) { QMessageBox::information(this, windowTitle(), text); };
    captions_.Text(new QLabel(this), "Lista file da copiare")->setGeometry(10, 10, 250, 20);
    list_ = new QListWidget(this);
    list_->setGeometry(10, 32, 260, 255);
    for (const std::string &file : ListBackupFiles(TInstallFolders::RevisionsFolder()))
        list_->addItem(QString::fromStdString(file));
    captions_.Text(new QLabel(this), "Seleziona destinazione")->setGeometry(285, 10, 250, 20);
    destination_ = new QLineEdit(this);
    destination_->setGeometry(285, 32, 230, 24);
    auto *browse = new QPushButton("...", this);
    browse->setGeometry(520, 32, 30, 24);
    auto *start = captions_.Text(new QPushButton(this), "Avvia Copia");
    start->setGeometry(285, 70, 120, 28);
    progress_ = new QProgressBar(this);
    progress_->setTextVisible(false);
    progress_->setGeometry(285, 110, 265, 18);
    progress_->setValue(0);
    auto *close = captions_.Text(new QPushButton(this), "Chiudi");
    close->setGeometry(430, 255, 120, 28);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(
            this, QCoreApplication::translate("Upgrade", "Scelta della cartella di destinazione del backup"));
        if (!folder.isEmpty())
            destination_->setText(folder);
    });
    connect(start, &QPushButton::clicked, this, &TFormBackup::StartCopy);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormBackup::StartCopy()
{
    std::vector<std::string> files;
    for (int i = 0; i < list_->count(); ++i)
        files.push_back(list_->item(i)->text().toStdString());
    progress_->setMaximum(std::max(1, static_cast<int>(files.size())));
    const std::string error = RunBackup(TInstallFolders::RevisionsFolder(), files,
                                        destination_->text().toStdString(), [this](int done) {
                                            progress_->setValue(done);
                                            progress_->repaint();
                                        });
    if (!error.empty()) {
        Error(QCoreApplication::translate("Upgrade", error.c_str()));
        return;
    }
    progress_->setValue(0);
    Info(QCoreApplication::translate("Upgrade", BackupTexts::Done));
}

TFormAbout::TFormAbout(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("About");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(431, 313);
    auto *background = new QLabel(this);
    background->setGeometry(0, 0, 431, 313);
    background->setPixmap(UpgradePicture("about_bgrn", {431, 313}));
    auto *close = new TImageButton("tray_close", QString(), this);
    close->setGeometry(431 - 36, 4, 32, 32);
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    version_ = new QLabel(this);
    version_->setGeometry(20, 270, 391, 24);
    version_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    std::string name = "ProductName", version = "FileVersion";
    ReadVersionResource(TInstallFolders::ModuleFileName(), name, version);
    // The program's name on the band at the top: the version alone does not
    // say what it is the version of.
    name_ = new QLabel(QString::fromUtf8(MasterTexts::Caption), this);
    name_->setGeometry(20, 36, 391, 40);
    name_->setAlignment(Qt::AlignCenter);
    name_->setStyleSheet("color: white; font-size: 18pt; font-weight: bold;");
    if (!version.empty())
        captions_.Keep([this, version] {
            version_->setText(TUpgradeCaptions::Tr("Versione ") + QString::fromStdString(version));
        });
}

void TFormBackup::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        captions_.Apply();
    QDialog::changeEvent(event);
}

void TFormAbout::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        captions_.Apply();
    QDialog::changeEvent(event);
}

QString TFormAbout::VersionText() const { return version_->text(); }
QString TFormAbout::NameText() const { return name_->text(); }

} // namespace kelvo::upgrade::ui
