#pragma once
// The energy-needs report as a page view: the pages of its filled template
// ("fabbisogni.rtf"), printed through the system's print dialog (to a
// printer or a PDF file) as they are shown.

#include "document/dmDocument.h"
#include "editor/StampaFabbisogni.h"

#include <QDialog>

#include <memory>

class QPrinter;
class QScrollArea;

namespace kelvo::rtf::layout {
class PageLayout;
}

namespace kelvo::editor::ui {

class TStampaFabbisogniForm : public QDialog {
    Q_OBJECT
public:
    // The pages of the filled template in the RTF file given.
    explicit TStampaFabbisogniForm(const std::string &FileRTF, QWidget *parent = nullptr);
    ~TStampaFabbisogniForm() override;

    QScrollArea *Pagine = nullptr;
    int NumeroPagine() const;
    // The text of the pages, paragraphs ended by line breaks.
    QString Testo() const;
    // Prints every page on the printer as it is set up, one sheet a page.
    void Stampa(QPrinter &Printer);
    // The print dialog; the pages go to the printer chosen.
    void btnStampaClick();
    // Saves the pages as a PDF file chosen by the user.
    void btnPDFClick();

private:
    std::unique_ptr<rtf::layout::PageLayout> layout_;
};

// The document window's command: "Calcolo non ancora effettuato" without a
// calculated engine, else the report filled on its template in the page view.
void btnStampaFabbisogniClick(document::TDocument &Document, QWidget *Parent);

} // namespace kelvo::editor::ui
