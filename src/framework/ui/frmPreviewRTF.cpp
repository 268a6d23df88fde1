#include "framework/ui/frmPreviewRTF.h"

#include "lib/rtf/Reader.h"
#include "lib/rtf/layout/PageLayout.h"
#include "lib/rtf/layout/PdfFonts.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <cmath>

namespace kelvo::framework::ui {

namespace {

// A page's paper: portrait measures and the page's own orientation, so that
// a landscape section reaches the printer as a turned sheet.
QPageLayout PaperOf(const QSize &twips)
{
    const double w = twips.width() / 20.0, h = twips.height() / 20.0;
    const QPageSize size(QSizeF(std::min(w, h), std::max(w, h)), QPageSize::Point, QString(),
                         QPageSize::FuzzyMatch);
    return QPageLayout(size, w > h ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

QString WriteError(const QString &fileName, const QString &reason)
{
    return QString("Impossibile scrivere il file \"%1\": %2").arg(QDir::toNativeSeparators(fileName), reason);
}

} // namespace

// ---------------------------------------------------------------------------
// The page thread

TRTFThread::TRTFThread() = default;

TRTFThread::~TRTFThread()
{
    // The layout belongs to the thread; when the program goes down before
    // the thread ended, the base ends it first.
    Quit();
    wait();
}

void TRTFThread::DoneThread() { layout_.reset(); }

void TRTFThread::DoLoadFile(const QString &fileName)
{
    layout_.reset();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EWarning(
            QString("Impossibile leggere il file \"%1\": %2").arg(QDir::toNativeSeparators(fileName), file.errorString())
                .toStdString());
    const QByteArray text = file.readAll();
    // An empty file is a report without pages.
    if (text.trimmed().isEmpty())
        return;
    rtf::Document document;
    try {
        document = rtf::ReadRtf(std::string_view(text.constData(), size_t(text.size())));
    } catch (const rtf::RtfError &e) {
        throw EWarning(std::string("Il documento della stampa non è un file RTF valido: ") + e.what());
    }
    layout_ = std::make_unique<rtf::layout::PageLayout>(document);
    for (int i = 0; i < layout_->PageCount(); ++i) {
        const rtf::layout::Page &page = layout_->PageAt(i);
        AddPage(QSize(int(std::lround(page.width)), int(std::lround(page.height))));
    }
}

void TRTFThread::PaintPage(QPainter &painter, const QRect &rect, int pageIndex)
{
    if (!layout_ || pageIndex < 0 || pageIndex >= layout_->PageCount())
        return;
    const rtf::layout::Page &page = layout_->PageAt(pageIndex);
    if (page.width <= 0 || page.height <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(rect.topLeft());
    painter.scale(rect.width() / page.width, rect.height() / page.height);
    layout_->PaintPage(painter, pageIndex, false);
    painter.restore();
}

void TRTFThread::DoSetPrinter(const TPrinterSettings &printer) { printer_ = printer; }

void TRTFThread::DoSetTitle(const QString &title) { title_ = title; }

void TRTFThread::PrintOn(QPagedPaintDevice &device, const std::vector<int> &sequence)
{
    QPainter painter;
    for (size_t i = 0; i < sequence.size(); ++i) {
        const int index = sequence[i];
        const QSize &twips = Pages()[size_t(index)];
        // The sheet of the coming page is set before it starts.
        device.setPageLayout(PaperOf(twips));
        if (i == 0) {
            if (!painter.begin(&device))
                throw EWarning("Impossibile avviare la stampa.");
        } else if (!device.newPage()) {
            throw EWarning("Impossibile aggiungere una pagina alla stampa.");
        }
        const double scale = device.logicalDpiX() / 1440.0;
        painter.save();
        painter.scale(scale, device.logicalDpiY() / 1440.0);
        layout_->PaintPage(painter, index, false);
        painter.restore();
    }
    painter.end();
}

void TRTFThread::DoPrint(int fromPage, int toPage, int copies, bool collate, const QString &fileName)
{
    if (!layout_ || GetPageCount() == 0)
        throw EWarning("Il documento non ha pagine da stampare.");
    const std::vector<int> sequence = PrintSequence(fromPage, toPage, copies, collate);
    if (!fileName.isEmpty()) {
        // Written beside the target and put in its place only when complete.
        QSaveFile out(fileName);
        if (!out.open(QIODevice::WriteOnly))
            throw EWarning(WriteError(fileName, out.errorString()).toStdString());
        QByteArray pdf;
        {
            QBuffer buffer(&pdf);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter writer(&buffer);
            writer.setResolution(600);
            writer.setTitle(title_);
            writer.setCreator("Kelvo");
            PrintOn(writer, sequence);
        }
        pdf = rtf::layout::NameFontSubsets(pdf);
        if (out.write(pdf) != pdf.size() || !out.commit())
            throw EWarning(WriteError(fileName, out.errorString()).toStdString());
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!printer_.OutputFileName.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printer_.OutputFileName);
    } else if (!printer_.PrinterName.isEmpty()) {
        printer.setPrinterName(printer_.PrinterName);
    }
    if (printer.outputFormat() == QPrinter::NativeFormat && !printer.isValid())
        throw EWarning("Nessuna stampante disponibile.");
    printer.setFullPage(true);
    printer.setCopyCount(1);
    printer.setColorMode(printer_.Color ? QPrinter::Color : QPrinter::GrayScale);
    printer.setDuplex(QPrinter::DuplexMode(printer_.Duplex));
    printer.setDocName(title_);
    PrintOn(printer, sequence);
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        throw EWarning("La stampa non è stata completata.");
    // The file is whole and readable as it is; naming its font subsets is
    // only done when the file can be rewritten.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        rtf::layout::NameFontSubsetsInFile(printer.outputFileName());
}

// ---------------------------------------------------------------------------
// Word

QString WordFormatOfName(const QString &fileName)
{
    return QFileInfo(fileName).suffix().compare("docx", Qt::CaseInsensitive) == 0 ? "docx" : "doc";
}

QString RtfNameBeside(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString stem = info.dir().filePath(info.completeBaseName());
    QString name = stem + ".rtf";
    // A file already there is the user's: it stays.
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = QString("%1 (%2).rtf").arg(stem).arg(n);
    return name;
}

bool ConvertWithWord(const QString &source, const QString &target)
{
    const QString format = WordFormatOfName(target);
    QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty())
        soffice = QStandardPaths::findExecutable("libreoffice");
    if (soffice.isEmpty())
        return false;
    QTemporaryDir work;
    if (!work.isValid())
        return false;
    // LibreOffice names its output after the input; a private profile keeps
    // a LibreOffice the user has open out of the way.
    const QString input = work.filePath("documento.rtf");
    if (!QFile::copy(source, input))
        return false;
    const QString outDir = work.filePath("out");
    QDir().mkpath(outDir);
    QProcess process;
    process.setProgram(soffice);
    process.setArguments({"-env:UserInstallation=" + QUrl::fromLocalFile(work.filePath("profile")).toString(),
                          "--headless", "--norestore", "--convert-to", format, "--outdir", outDir, input});
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForStarted(30000))
        return false;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    const QString output = QDir(outDir).filePath("documento." + format);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || !QFileInfo(output).size())
        return false;
    CopyReportFile(output, target);
    return true;
}

void CopyReportFile(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw EWarning(
            QString("Impossibile leggere il file \"%1\": %2").arg(QDir::toNativeSeparators(source), in.errorString())
                .toStdString());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        throw EWarning(WriteError(target, out.errorString()).toStdString());
    const QByteArray data = in.readAll();
    if (out.write(data) != data.size() || !out.commit())
        throw EWarning(WriteError(target, out.errorString()).toStdString());
}

// ---------------------------------------------------------------------------
// The window

TPreviewFormRTF::~TPreviewFormRTF()
{
    if (!reportFile_.isEmpty())
        QFile::remove(reportFile_);
}

void TPreviewFormRTF::Prepare()
{
    TPreviewFormBase::Prepare();
    // The file of an earlier run goes with it.
    if (!reportFile_.isEmpty()) {
        QFile::remove(reportFile_);
        reportFile_.clear();
    }
    if (TPrintBase *report = Report()) {
        report->CreateReport();
        reportFile_ = QString::fromStdString(report->GetOutputFileName());
    } else {
        reportFile_ = QString::fromStdString(NewTempFileName());
    }
    if (Mode() != 0 && Thread())
        Thread()->LoadFile(reportFile_);
}

TWordExport TPreviewFormRTF::ExportWord(const QString &fileName)
{
    if (QFileInfo(fileName).suffix().compare("rtf", Qt::CaseInsensitive) == 0) {
        CopyReportFile(reportFile_, fileName);
        return {fileName, true};
    }
    if (ConvertWithWord(reportFile_, fileName))
        return {fileName, true};
    // Word and LibreOffice read RTF under a ".doc" name; a ".docx" has to be
    // a package, so the RTF goes beside it under a name of its own.
    const QString target = WordFormatOfName(fileName) == "docx" ? RtfNameBeside(fileName) : fileName;
    CopyReportFile(reportFile_, target);
    return {target, false};
}

} // namespace kelvo::framework::ui
