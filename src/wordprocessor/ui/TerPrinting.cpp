/*
 * Connects the engine's print and preview requests to Qt's printer classes and writes PDF files.
 * Printing, preview and PDF export all end in TerPrintToDevice, so they draw the same pages and
 * differ in the printer object they hand over.
 */
#include "wordprocessor/ui/TerPrinting.h"

#include "lib/rtf/layout/PdfFonts.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryFile>

namespace kelvo::wp {

using namespace ter;

namespace {
bool PrintWithPrinter(HTerWnd w, bool dialog, int from, int to)
{
    QPrinter printer(QPrinter::HighResolution);
    if (dialog) {
        QPrintDialog d(&printer, QApplication::activeWindow());
        d.setWindowTitle(QStringLiteral("Stampa"));
        if (d.exec() != QDialog::Accepted)
            return false;
        // Only a page range chosen in the dialog replaces the caller's limits; with another choice
        // from and to stay as passed.
        if (printer.printRange() == QPrinter::PageRange) {
            from = printer.fromPage();
            to = printer.toPage();
        }
    }
    return TerPrintToDevice(w, printer, from, to);
}

bool Preview(HTerWnd w, bool on)
{
    if (!on)
        return true;
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog d(&printer, QApplication::activeWindow());
    d.setWindowTitle(QStringLiteral("Anteprima di stampa"));
    // The preview asks for its pages through this signal while exec runs, so the window must stay
    // open until the dialog closes.
    QObject::connect(&d, &QPrintPreviewDialog::paintRequested, [w](QPrinter *p) { TerPrintToDevice(w, *p, 0, 0); });
    d.exec();
    return true;
}
}

void InstallTerPrinting()
{
    SetTerPrintHandler(TerPrintHandler{&PrintWithPrinter, &Preview});
}

bool PrintTerToPdf(HTerWnd w, const QString &fileName, int from, int to)
{
    if (!w)
        return false;
    // The PDF is written beside the target and moved over it when complete.
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QString temp = fileName + QStringLiteral(".part");
    bool ok = false;
    {
        // The inner block destroys the printer before the part file is read, which makes sure the
        // PDF is finished on disk.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(temp);
        ok = TerPrintToDevice(w, printer, from, to);
    }
    QFile part(temp);
    if (ok && part.open(QIODevice::ReadOnly)) {
        const QByteArray pdf = rtf::layout::NameFontSubsets(part.readAll());
        // Success needs every byte written and the commit; until the commit an existing target
        // keeps its old content.
        ok = out.write(pdf) == pdf.size() && out.commit();
    } else {
        ok = false;
        out.cancelWriting();
    }
    part.close();
    QFile::remove(temp);
    return ok;
}

void InstallFontSubstitutions()
{
    QFont::insertSubstitution(QStringLiteral("Calibri"), QStringLiteral("Carlito"));
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
}

} // namespace kelvo::wp
