#pragma once
// The rich-text print preview, the preview class of the program's windows:
// the report module writes an RTF file, the page thread lays it out with
// the paged layout that the editing control uses, paints, prints and writes
// PDF files; the Word file comes from LibreOffice.

#include "framework/ui/frmPreviewBase.h"

#include <memory>

namespace kelvo::rtf::layout {
class PageLayout;
}

namespace kelvo::framework::ui {

// The page thread of the RTF preview.
class TRTFThread : public TThreadBase {
    Q_OBJECT
public:
    TRTFThread();
    ~TRTFThread() override;

protected:
    void PaintPage(QPainter &painter, const QRect &rect, int pageIndex) override;
    void DoneThread() override;
    void DoLoadFile(const QString &fileName) override;
    void DoSetPrinter(const TPrinterSettings &printer) override;
    void DoPrint(int fromPage, int toPage, int copies, bool collate, const QString &fileName) override;
    void DoSetTitle(const QString &title) override;

private:
    void PrintOn(class QPagedPaintDevice &device, const std::vector<int> &sequence);

    std::unique_ptr<rtf::layout::PageLayout> layout_;
    TPrinterSettings printer_;
    QString title_;
};

// The Word format a file name asks for: "docx" for a ".docx" name, "doc"
// (Word 97) for any other.
QString WordFormatOfName(const QString &fileName);

// "<name>.rtf" beside the file, or "<name> (2).rtf" and so on when that
// exists already.
QString RtfNameBeside(const QString &fileName);

// Converts the RTF file into the Word format the target's name asks for with
// LibreOffice, run headless with a limit of two minutes. False when
// LibreOffice is missing or the conversion failed; the target is then left as
// it was.
bool ConvertWithWord(const QString &source, const QString &target);

// The file of a rich-text report replaces the target whole, or not at all;
// a failure raises with the system's reason.
void CopyReportFile(const QString &source, const QString &target);

class TPreviewFormRTF : public TPreviewFormBase {
    Q_OBJECT
public:
    explicit TPreviewFormRTF(QWidget *owner) : TPreviewFormBase(owner) {}
    ~TPreviewFormRTF() override;

    // The RTF file shown; deleted with the window.
    const QString &ReportFile() const { return reportFile_; }

protected:
    void Prepare() override;
    TWordExport ExportWord(const QString &fileName) override;
    TThreadBase *CreateThread() override { return new TRTFThread; }

private:
    QString reportFile_;
};

} // namespace kelvo::framework::ui
