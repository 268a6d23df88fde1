/*
 * Turns the calculated energy needs into one HTML string and shows it in a modal window that can
 * print it or save it as PDF. The command handler loads the data, the form renders it once in its
 * constructor, and both output buttons send the same rich-text page through Stampa. On-screen,
 * printed and PDF text therefore cannot differ in content.
 */
#include "editor/ui/frmStampaFabbisogni.h"

#include "editor/EdificioRisultati.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmDocumentBase.h"
#include "lib/util/Exceptions.h"

#include <QDialogButtonBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace kelvo::editor::ui {

namespace {

// Escaping happens here, so a name such as A<B becomes A&lt;B and cannot break the markup.
// RigaZona does not escape, so its callers pass names already treated.
QString Testo(const std::string &s) { return QString::fromStdString(s).toHtmlEscaped(); }
QString Energia(double v) { return QString::fromStdString(FormattaNumero(v, 1)); }

// Heads both the zone tables and the final total table. The column order must stay that of the
// cells in RigaZona: name, Qh, Qw, Qc.
const char *kTestata = "<tr><th align=\"left\">Zona termica</th><th align=\"right\">Qh,nd [kWh]</th>"
                       "<th align=\"right\">Qw,nd [kWh]</th><th align=\"right\">Qc,nd [kWh]</th></tr>";

QString RigaZona(const QString &nome, double qh, double qw, double qc, bool grassetto = false)
{
    const QString a = grassetto ? QStringLiteral("<b>") : QString(), b = grassetto ? QStringLiteral("</b>") : QString();
    // The strings go through one multi-argument arg() call, which replaces all markers in a single
    // pass: a zone name containing %5 is left as it is. Chained arg() calls would substitute
    // inside the name. %1 and %3 recur in each cell, holding the bold tags or nothing.
    return QStringLiteral("<tr><td>%1%2%3</td><td align=\"right\">%1%4%3</td><td align=\"right\">%1%5%3</td>"
                          "<td align=\"right\">%1%6%3</td></tr>")
        .arg(a, nome, b, Energia(qh), Energia(qw), Energia(qc));
}

} // namespace

QString HtmlFabbisogni(const TDatiFabbisogni &s)
{
    QString h = QStringLiteral("<html><body><h2>Relazione fabbisogni di energia utile</h2><table cellspacing=\"2\">");
    const struct {
        const char *Didascalia, *Variabile;
    } generali[] = {
        {"Comune", "DATIGENERALI_comune"},         {"Provincia", "DATIGENERALI_provincia"},
        {"Descrizione", "DATIGENERALI_descrizione"}, {"Committente", "DATIGENERALI_committente"},
        {"Progettista", "DATIGENERALI_progettista"},
    };
    // The text is escaped first and its newlines become <br> afterwards; in the other order the
    // inserted tags would be escaped and shown as text.
    for (const auto &g : generali)
        h += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                 .arg(QString::fromUtf8(g.Didascalia), Testo(s.Variabile(g.Variabile)).replace('\n', "<br>"));
    h += QStringLiteral("</table>");
    for (const TEdificioFabbisogni &e : s.Edifici) {
        h += QStringLiteral("<h3>Edificio: %1</h3>").arg(Testo(e.Edificio));
        // The levels are joined by ID: building ID to its units, unit ID to its zones. A building
        // without units leaves just its heading, a unit without zones a table with the header row
        // alone.
        for (const TSubalternoFabbisogni *u : s.SubalterniDi(e.ID)) {
            h += QStringLiteral("<h4>Subalterno: %1</h4>").arg(Testo(u->subalterno));
            h += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">") +
                 QString::fromUtf8(kTestata);
            for (const TZonaFabbisogni *z : s.ZoneDi(u->ID)) h += RigaZona(Testo(z->zona), z->Qh, z->Qw, z->Qc);
            h += QStringLiteral("</table>");
        }
    }
    // The totals are read from the data, not summed from the rows above, so changing which zones
    // are listed does not change them.
    h += QStringLiteral("<h3>Totale fabbisogni</h3><table width=\"100%\" border=\"1\" cellspacing=\"0\" "
                        "cellpadding=\"3\">") +
         QString::fromUtf8(kTestata) + RigaZona(QStringLiteral("Totale"), s.TotQh, s.TotQw, s.TotQc, true) +
         QStringLiteral("</table></body></html>");
    return h;
}

TStampaFabbisogniForm::TStampaFabbisogniForm(const TDatiFabbisogni &Dati, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("StampaFabbisogniForm"));
    setWindowTitle(QString::fromUtf8(kTitoloStampaFabbisogni));
    auto *layout = new QVBoxLayout(this);
    Pagina = new QTextBrowser(this);
    Pagina->setObjectName(QStringLiteral("Pagina"));
    // The data is rendered here and no reference to it is kept; later changes to it do not reach
    // an open window.
    Pagina->setHtml(HtmlFabbisogni(Dati));
    layout->addWidget(Pagina, 1);
    auto *pulsanti = new QDialogButtonBox(this);
    // ActionRole buttons do not close the dialog, so the user can print and save in turn; the
    // RejectRole of Chiudi is what raises rejected().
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
    resize(800, 900);
}

void TStampaFabbisogniForm::Stampa(QPrinter &Printer)
{
    Printer.setDocName(QString::fromUtf8(kTitoloStampaFabbisogni));
    Pagina->document()->print(&Printer);
}

void TStampaFabbisogniForm::btnStampaClick()
{
    // The dialog writes the user's choices into this printer object, so the same object must then
    // go to Stampa. On cancel nothing is printed.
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
    // Appending keeps the whole name: report.pdf gives report.pdf.tmp in the same folder, so the
    // later rename stays within one directory.
    std::filesystem::path provvisorio = destinazione;
    provvisorio += ".tmp";
    {
        // The inner block destroys the printer before the file is examined, so its output is
        // closed by the time the size is read and the file renamed.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setOutputFileName(QString::fromStdString(provvisorio.string()));
        Stampa(printer);
    }
    std::error_code errore;
    // print() returns no result, so success is judged from the file: a missing or zero-byte one
    // counts as failure, and the chosen name has not been touched yet.
    if (!std::filesystem::exists(provvisorio, errore) || std::filesystem::file_size(provvisorio, errore) == 0) {
        std::filesystem::remove(provvisorio, errore);
        throw EWarning("Impossibile salvare il file PDF \"" + file.toStdString() + "\".");
    }
    // rename replaces an existing file of that name. With the error_code overload a failure does
    // not throw by itself; it becomes the same EWarning as above, after the temporary file is
    // removed.
    std::filesystem::rename(provvisorio, destinazione, errore);
    if (errore) {
        std::filesystem::remove(provvisorio, errore);
        throw EWarning("Impossibile salvare il file PDF \"" + file.toStdString() + "\".");
    }
}

void btnStampaFabbisogniClick(document::TDocument &Document, QWidget *Parent)
{
    // Loaded before the form exists, so an exception here means no window is opened.
    const TDatiFabbisogni dati = CaricaFabbisogni(Document);
    TStampaFabbisogniForm form(dati, Parent);
    form.exec();
}

} // namespace kelvo::editor::ui
