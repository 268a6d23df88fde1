#include "frmStampaFabbisogni.h"

#include "editor/EdificioOutput.h"
#include "editor/EdificioRisultati.h"
#include "editor/dmStampaFabbisogni.h"
#include "lib/rtf/Reader.h"
#include "lib/rtf/layout/PageLayout.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmDocumentBase.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace kelvo::editor::ui {

TStampaFabbisogniForm::TStampaFabbisogniForm(const std::string &FileRTF, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("StampaFabbisogniForm"));
    setWindowTitle(QString::fromUtf8(kTitoloStampaFabbisogni));
    std::ifstream in(FileRTF, std::ios::binary);
    const std::string testo((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    layout_ = std::make_unique<rtf::layout::PageLayout>(rtf::ReadRtf(testo));

    auto *layout = new QVBoxLayout(this);
    Pagine = new QScrollArea(this);
    Pagine->setObjectName(QStringLiteral("Pagine"));
    Pagine->setBackgroundRole(QPalette::Dark);
    Pagine->setAlignment(Qt::AlignHCenter);
    auto *fogli = new QWidget(Pagine);
    auto *colonna = new QVBoxLayout(fogli);
    colonna->setSpacing(12);
    for (int i = 0; i < layout_->PageCount(); ++i) {
        auto *foglio = new QLabel(fogli);
        foglio->setPixmap(QPixmap::fromImage(layout_->RenderPage(i, 794)));
        foglio->setFrameShape(QFrame::Box);
        colonna->addWidget(foglio, 0, Qt::AlignHCenter);
    }
    Pagine->setWidget(fogli);
    layout->addWidget(Pagine, 1);
    auto *pulsanti = new QDialogButtonBox(this);
    QPushButton *stampa = pulsanti->addButton(QStringLiteral("Stampa..."), QDialogButtonBox::ActionRole);
    stampa->setObjectName(QStringLiteral("btnStampa"));
    QPushButton *pdf = pulsanti->addButton(QStringLiteral("Salva PDF..."), QDialogButtonBox::ActionRole);
    pdf->setObjectName(QStringLiteral("btnPDF"));
    QPushButton *chiudi = pulsanti->addButton(QStringLiteral("Chiudi"), QDialogButtonBox::RejectRole);
    chiudi->setObjectName(QStringLiteral("btnChiudi"));
    connect(stampa, &QPushButton::clicked, this, [this] { framework::ui::GuardAction([this] { btnStampaClick(); }, this); });
    connect(pdf, &QPushButton::clicked, this, [this] { framework::ui::GuardAction([this] { btnPDFClick(); }, this); });
    connect(pulsanti, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(pulsanti);
    resize(880, 900);
}

TStampaFabbisogniForm::~TStampaFabbisogniForm() = default;

int TStampaFabbisogniForm::NumeroPagine() const { return layout_->PageCount(); }

QString TStampaFabbisogniForm::Testo() const
{
    QString t;
    for (int i = 0; i < layout_->PageCount(); ++i) t += QString::fromStdString(layout_->PageAt(i).text);
    return t;
}

void TStampaFabbisogniForm::Stampa(QPrinter &Printer)
{
    Printer.setDocName(QString::fromUtf8(kTitoloStampaFabbisogni));
    Printer.setFullPage(true);
    Printer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter;
    if (!painter.begin(&Printer)) throw EWarning("Impossibile avviare la stampa.");
    for (int i = 0; i < layout_->PageCount(); ++i) {
        if (i > 0) Printer.newPage();
        const rtf::layout::Page &pagina = layout_->PageAt(i);
        // The page's twips onto the sheet, proportions kept.
        const double scala = std::min(Printer.width() / pagina.width, Printer.height() / pagina.height);
        painter.save();
        painter.scale(scala, scala);
        layout_->PaintPage(painter, i);
        painter.restore();
    }
    painter.end();
}

void TStampaFabbisogniForm::btnStampaClick()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Stampa"));
    if (dialog.exec() != QDialog::Accepted) return;
    Stampa(printer);
}

void TStampaFabbisogniForm::btnPDFClick()
{
    framework::ui::TFileDialogRequest r;
    r.Save = true;
    r.Caption = QStringLiteral("Salva come PDF");
    r.Filter = QStringLiteral("Documento PDF|*.pdf");
    r.DefaultSuffix = QStringLiteral("pdf");
    const QString file = framework::ui::FileDialog(r, this);
    if (file.isEmpty()) return;
    // Written beside the chosen name, then put in its place: a failed print
    // never leaves half a file where the old one was.
    const std::filesystem::path destinazione = file.toStdString();
    const std::filesystem::path provvisorio = SiblingTempName(destinazione.string());
    std::error_code errore;
    try {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(QString::fromStdString(provvisorio.string()));
        Stampa(printer);
    } catch (...) {
        std::filesystem::remove(provvisorio, errore);
        throw;
    }
    if (!std::filesystem::exists(provvisorio, errore) || std::filesystem::file_size(provvisorio, errore) == 0) {
        std::filesystem::remove(provvisorio, errore);
        throw EWarning("Impossibile salvare il file PDF \"" + file.toStdString() + "\".");
    }
    std::filesystem::rename(provvisorio, destinazione, errore);
    if (errore) {
        std::filesystem::remove(provvisorio, errore);
        throw EWarning("Impossibile salvare il file PDF \"" + file.toStdString() + "\".");
    }
}

void btnStampaFabbisogniClick(document::TDocument &Document, QWidget *Parent)
{
    if (!Document.HasEngine()) throw EWarning(kCalcoloNonEffettuato);
    std::unique_ptr<TStampaFabbisogni> report = framework::TPrintBase::Create<TStampaFabbisogni>(&Document);
    report->CreateReport();
    const std::string file = report->GetOutputFileName();
    std::unique_ptr<TStampaFabbisogniForm> form;
    try {
        form = std::make_unique<TStampaFabbisogniForm>(file, Parent);
    } catch (...) {
        std::error_code errore;
        std::filesystem::remove(file, errore);
        throw;
    }
    // The pages are read: the filled file is no longer needed.
    std::error_code errore;
    std::filesystem::remove(file, errore);
    form->exec();
}

} // namespace kelvo::editor::ui
