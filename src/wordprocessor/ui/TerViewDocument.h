#pragma once
// The document as the page view lays it out: a copy of the engine's with the
// same characters at the same positions (so the cursor, the selection and the
// display marks apply to it unchanged), in the units Qt's layout expects, with
// the page breaks, table grids and cropped pictures made visible to that
// layout and floating pictures taken out of the line, to be drawn at their
// place. It follows the engine's document edit by edit: a change inside one
// cell or outside tables replaces only the paragraphs it touched; any other
// change (tables, long insertions, a new document) makes it copy the whole
// document again when next asked.

#include <QObject>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>
#include <set>
#include <vector>

#include "wordprocessor/ter/TerWindow.h"

namespace kelvo::wp {

class TTerViewDocument : public QObject {
    Q_OBJECT
public:
    explicit TTerViewDocument(ter::HTerWnd w);
    ~TTerViewDocument() override;

    // One unit of the view's layout in twips: a 96-dpi pixel, the unit Qt's layout takes
    // lengths in (the engine holds them in points).
    static constexpr double kUnitTwips = 15.0;

    // The view's document, up to date with the engine's; its page size is the body of the
    // first section's page.
    QTextDocument &Doc();
    // Copies the whole document again when next asked.
    void Invalidate() { dirty_ = true; }
    // Whole copies made so far (a measure for the tests and the benchmark).
    int Rebuilds() const { return rebuilds_; }

    struct Floating {
        int position;     // the picture's character in the document
        int pictId;
    };
    // The floating pictures of the paragraphs from the one holding position from to the one
    // holding position to, in document order.
    std::vector<Floating> FloatingPictures(int from, int to);

private:
    void OnChange(int position, int removed, int added);
    bool Apply(int position, int removed, int added);
    void Rebuild();
    void SyncBreaks();
    std::set<int> BreakBlocks() const;
    QTextBlockFormat ViewBlockFormat(const QTextBlock &engineBlock, const QTextBlock &viewBlock, bool pageBreak) const;
    QTextCharFormat ViewCharFormat(const QTextCharFormat &f);
    void FormatTables();
    size_t PictureSignature() const;

    ter::HTerWnd w_;
    std::unique_ptr<QTextDocument> doc_;
    bool dirty_ = true;
    int rebuilds_ = 0;
    std::set<int> breaks_;            // blocks the view last gave a page break
    size_t pictures_ = 0;             // signature of the pictures' placement and crop
};

} // namespace kelvo::wp
