#pragma once
// The energy-needs report as a page view: the rows and totals of the report,
// printed through the system's print dialog (to a printer or a PDF file).

#include "document/dmDocument.h"
#include "editor/StampaFabbisogni.h"

#include <QDialog>

class QTextBrowser;
class QTextDocument;
class QPrinter;

namespace kelvo::editor::ui {

// The report as a rich-text page (texts escaped).
QString HtmlFabbisogni(const TDatiFabbisogni &Stampa);

class TStampaFabbisogniForm : public QDialog {
    Q_OBJECT
public:
    TStampaFabbisogniForm(const TDatiFabbisogni &Stampa, QWidget *parent = nullptr);

    QTextBrowser *Pagina = nullptr;
    // Prints the page on the printer as it is set up.
    void Stampa(QPrinter &Printer);
    // The print dialog; the page goes to the printer chosen.
    void btnStampaClick();
    // Saves the page as a PDF file chosen by the user.
    void btnPDFClick();
};

// The document window's command: "Calcolo non ancora effettuato" without a
// calculated engine, else the report's page view.
void btnStampaFabbisogniClick(document::TDocument &Document, QWidget *Parent);

} // namespace kelvo::editor::ui
