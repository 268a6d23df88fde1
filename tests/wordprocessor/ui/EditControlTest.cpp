// The editing control: brackets, read-only, streams, popup menu, keys, zoom,
// queries and printing, on the offscreen platform.

#include "UiTestMain.h"

#include "lib/ter/TerWindow.h"
#include "wordprocessor/ui/TEUtils.h"
#include "wordprocessor/ui/TerPrinting.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextTable>
#include <QRegularExpression>
#include <QScrollBar>

#include <memory>
#include <random>

using namespace kelvo::wp;
using namespace kelvo::ter;

namespace {

const char *kTwoParas = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Prima riga\\par Seconda riga\\par}";

// The control is shown before it is returned, so its engine window exists and TerWindow can be
// used at once. The caller owns it, and a test that makes several controls gets independent
// documents.
std::unique_ptr<TTESpellEditControlEx> NewControl(int w = 800, int h = 600)
{
    auto c = std::make_unique<TTESpellEditControlEx>();
    c->resize(w, h);
    c->show();
    return c;
}

std::string TextOf(HTerWnd w) { return w->doc.toPlainText().toStdString(); }

// QVERIFY returns only from this helper. A failed load is recorded as a failure, but the calling
// test goes on with whatever document the control holds.
void Load(TTESpellEditControlEx &c, const char *rtf)
{
    QByteArray bytes(rtf);
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    QVERIFY(c.LoadFromStream(b));
}

// The engine's text as the pages show it: paragraphs ended by a new line, the places of
// empty fields and line breaks as the layout has them.
QString EngineText(HTerWnd w)
{
    // toPlainText puts a new line between blocks and none after the last one, while the pages end
    // every paragraph with one. The new line added at the end makes the two comparable.
    QString t = w->doc.toPlainText();
    t.remove(QChar(0x200B));
    t.replace(QChar::LineSeparator, ' ');
    return t + '\n';
}

// Page texts are joined without a separator, so the result does not depend on where the page
// breaks fall. Two layouts that break differently but hold the same text give the same string.
QString ShownText(const TTESpellEditControlEx &c)
{
    QString t;
    const auto &l = c.PagedLayout();
    for (int i = 0; i < l.PageCount(); ++i)
        t += QString::fromStdString(l.PageAt(i).text);
    return t;
}

// The caret's rectangle on the screen, at the cursor or at a position.
QRect CaretOf(TTESpellEditControlEx &c, int position = -1)
{
    HTerWnd w = c.TerWindow();
    // Only the position is kept, and setPosition moves the anchor along with it. A call with an
    // explicit position therefore drops the selection, so a test that needs the selection on
    // screen must grab the picture first.
    const int keep = w->cur.position();
    if (position >= 0)
        w->cur.setPosition(position);
    const auto place = c.PagedLayout().CaretAt(w->LayoutPositionOf(w->cur.position()));
    if (position >= 0)
        w->cur.setPosition(keep);
    // A position the layout has no place for gives a null rectangle, so a check on its coordinates
    // fails instead of reading an empty optional.
    if (!place)
        return QRect();
    // Both ends of the caret go through ToView, so the height follows the zoom and the scroll
    // position as the place does. The result is in view pixels and one pixel wide.
    const QPointF top = c.ToView(place->page, place->rect.topLeft()), bottom = c.ToView(place->page, place->rect.bottomLeft());
    return QRect(top.toPoint(), QSize(1, qRound(bottom.y() - top.y())));
}

} // namespace

// Qt Test runs each private slot as a test of its own, in the order of declaration. The tests make
// their own controls, but the system clipboard is shared by all of them, so a test that pastes has
// to fill it first.
class EditControlTest : public QObject {
    Q_OBJECT
private slots:
    void newWindowIsA4RtfWithPendingZoom()
    {
        auto c = NewControl(1000, 800);
        HTerWnd w = c->TerWindow();
        QVERIFY(w);
        int pw = 0, ph = 0;
        TerGetPageOrientEx(w, 0, pw, ph);
        QCOMPARE(pw, 11906);
        QCOMPARE(ph, 16838);
        QCOMPARE(w->outputFormat, 3);
        // The pending zoom is the whole page, applied once the window exists.
        QCOMPARE(int(c->ZoomMode()), 0);
        // At 15 twips a pixel the page is about 794 by 1123 pixels. In a window of 1000 by 800 the
        // height is what limits the fit. The control and the engine window keep the percentage
        // separately, so both are checked.
        QCOMPARE(c->ZoomPercent(), 62);
        QCOMPARE(w->zoom, 62);
    }

    void bracketsRepaintOnceWhenTheOutermostCloses()
    {
        auto c = NewControl();
        HTerWnd w = c->TerWindow();
        const int before = w->repaints;
        c->BeginUpdate();
        c->BeginUpdate();
        // The inner bracket asks for a repaint while the outer one is still open. The request has
        // to be remembered, because the closing call below passes false and the single repaint is
        // still expected.
        c->EndUpdate(true);
        QCOMPARE(w->repaints, before);
        QVERIFY(!c->IsRefreshEnabled());
        c->EndUpdate(false);
        QCOMPARE(w->repaints, before + 1);
        QVERIFY(c->IsRefreshEnabled());
        // If this surplus call took the count below zero, the next BeginUpdate would only bring it
        // back to zero and would not hold off repaints.
        c->EndUpdate(true);  // beyond the count: ignored
        QCOMPARE(w->repaints, before + 1);
        QVERIFY(c->IsRefreshEnabled());
        c->BeginUpdate();
        c->EndUpdate(false);
        QCOMPARE(w->repaints, before + 1);  // no bracket asked for it
        // Inside an internal change a resize fits nothing.
        c->SetZoomMode(0);
        const int fitted = c->ZoomPercent();
        c->BeginInternalChange();
        c->resize(100, 800);
        QCOMPARE(c->ZoomPercent(), fitted);
        c->EndInternalChange();
        // The width differs from the one set inside the bracket, because Qt sends no resize event
        // for an unchanged size. The new event makes the fit run again, and 20 is the lowest zoom
        // a fit gives.
        c->resize(101, 800);
        QCOMPARE(c->ZoomPercent(), 20);
    }

    void keysRunTheirCommandsAndNotify()
    {
        // Two shortcuts may share a command, as Ctrl+End and Ctrl+PageDown do with 613, and a
        // modifier may change it, as with Tab: 608 alone, 609 with Ctrl.
        struct Case { int key; Qt::KeyboardModifiers mods; int command; } cases[] = {
            {Qt::Key_PageDown, Qt::NoModifier, 601}, {Qt::Key_End, Qt::ControlModifier, 613},
            {Qt::Key_Right, Qt::ControlModifier, 620}, {Qt::Key_Tab, Qt::NoModifier, 608},
            {Qt::Key_Return, Qt::NoModifier, 763}, {Qt::Key_Tab, Qt::ControlModifier, 609},
            {Qt::Key_PageDown, Qt::ControlModifier, 613},
        };
        for (const Case &k : cases) {
            // A new control for each case starts the cursor and the text from the same state, so a
            // Return or Tab typed in one case cannot affect the next.
            auto c = NewControl();
            Load(*c, kTwoParas);
            QSignalSpy spy(c.get(), &TCustomTESpellEditControl::actionDone);
            QTest::keyClick(c.get(), Qt::Key(k.key), k.mods);
            bool seen = false;
            // The first argument is 1 for a command and the second is its number. All signals are
            // searched, because one key may raise several and their order is not part of the
            // check.
            for (const QList<QVariant> &args : spy)
                seen = seen || (args.at(0).toInt() == 1 && args.at(1).toInt() == k.command);
            QVERIFY2(seen, qPrintable(QString::number(k.command)));
        }
    }

    void ctrlEnterBreaksThePage()
    {
        auto c = NewControl();
        Load(*c, kTwoParas);
        QSignalSpy spy(c.get(), &TCustomTESpellEditControl::actionDone);
        QTest::keyClick(c.get(), Qt::Key_Return, Qt::ControlModifier);
        int count = 0, current = 0;
        // The engine's page count proves that the break is in the document. The signal below only
        // proves that command 670 was announced, and announced last.
        TerGetPageCount(c->TerWindow(), count, current);
        QCOMPARE(count, 2);
        QVERIFY(!spy.isEmpty());
        QCOMPARE(spy.last().at(1).toInt(), 670);
    }

    void typingSetsModifiedOnce()
    {
        auto c = NewControl();
        Load(*c, kTwoParas);
        // Gives a clean starting point, so that the signals counted below come from the typing
        // alone.
        c->ResetModified(false);
        QSignalSpy modified(c.get(), &TCustomTESpellEditControl::modifiedChanged);
        QSignalSpy actions(c.get(), &TCustomTESpellEditControl::actionDone);
        QTest::keyClicks(c.get(), "ab");
        QVERIFY(c->Modified());
        // Two characters are typed but one signal is expected: the second finds the document
        // already modified, and only a change of state is announced.
        QCOMPARE(modified.count(), 1);
        QVERIFY(!actions.isEmpty());
        // Typed text is announced with 4 as its first argument, where commands such as those of
        // the key table carry 1.
        QCOMPARE(actions.first().at(0).toInt(), 4);
        QVERIFY(TextOf(c->TerWindow()).find("ab") != std::string::npos);
        // Shift+Right extends the selection.
        QTest::keyClick(c.get(), Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(c.get(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(c.get(), Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(c->TerWindow()->cur.selectedText().size(), 2);
    }

    // The pages shown hold what the engine holds, edit after edit.
    void pagesFollowEveryEdit()
    {
        auto c = NewControl();
        Load(*c, "{\\rtf1\\ansi Uno\\par\\trowd\\cellx2000 A\\cell\\row\\pard Due {\\b tre}\\par Quattro\\par}");
        HTerWnd w = c->TerWindow();
        // Both sides are computed again at each call, so the same check can follow every edit. The
        // failure messages print them with a bar between.
        auto same = [&] { return ShownText(*c) == EngineText(w); };
        QVERIFY2(same(), qPrintable(ShownText(*c) + "|" + EngineText(w)));
        // Lines are counted by paragraph and a table cell counts as one: 0 is "Uno", 1 the cell, 2
        // "Due tre". Column 2 is inside "Due", so the edits below work in the middle of a
        // paragraph.
        SetTerCursorPos(w, 2, 2, false);
        QTest::keyClicks(c.get(), "xy");
        QVERIFY2(same(), qPrintable(ShownText(*c) + "|" + EngineText(w)));
        QTest::keyClick(c.get(), Qt::Key_Backspace);
        QVERIFY(same());
        QTest::keyClick(c.get(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(c.get(), Qt::Key_Delete);
        QVERIFY(same());
        QTest::keyClick(c.get(), Qt::Key_Return);
        QVERIFY(same());
        SetTerCursorPos(w, 1, 0, false);  // inside the table
        QTest::keyClicks(c.get(), "z");
        QVERIFY(same());
        SetTerCursorPos(w, 3, 0, false);
        QTest::keyClick(c.get(), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(same());
        QCOMPARE(c->PageRects().size(), size_t(2));
        QTest::keyClick(c.get(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY2(same(), qPrintable(QString(ShownText(*c) + "|" + EngineText(w)).replace('\n', '/')));
        QCOMPARE(c->PageRects().size(), size_t(1));
    }

    // Whatever the edit, the pages shown hold what the engine holds and are the layout the
    // printout makes from nothing (the measures kept from the layout before never go stale).
    void pagesStayTheEnginesDocumentThroughRandomEdits()
    {
        auto c = NewControl();
        Load(*c, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Uno {\\i due} tre\\par\\trowd\\cellx2000\\cellx4000 A\\cell B\\cell\\row"
                 "\\pard\\li1440 Quattro cinque\\par{\\pntext 1.}\\ls1 elenco\\par\\pard Sei {\\b sette} otto\\par}");
        HTerWnd w = c->TerWindow();
        // The seed is fixed and the standard defines the sequence of mt19937, so the edits are the
        // same on every run and a failure can be repeated from the step number it prints.
        std::mt19937 rng(45);
        for (int step = 0; step < 400; ++step) {
            // characterCount includes the separator that ends the last block. For the text "ab" it
            // is 3, n is 2 and the valid positions are 0, 1 and 2, hence the modulus n + 1 below.
            const int n = w->doc.characterCount() - 1;
            switch (rng() % 9) {
            // Moving the cursor also drops the selection. The other cases may leave one behind, so
            // a later typing, deletion or Return can act on selected text too.
            case 0: w->cur.setPosition(int(rng() % uint32_t(n + 1))); break;
            case 1: QTest::keyClicks(c.get(), "ab"); break;
            case 2: QTest::keyClick(c.get(), Qt::Key_Backspace); break;
            case 3: QTest::keyClick(c.get(), Qt::Key_Delete); break;
            case 4: QTest::keyClick(c.get(), Qt::Key_Return); break;
            case 5: QTest::keyClick(c.get(), Qt::Key_Right, Qt::ShiftModifier); QTest::keyClick(c.get(), Qt::Key_B, Qt::ControlModifier); break;
            case 6: QTest::keyClick(c.get(), Qt::Key_Z, Qt::ControlModifier); break;
            case 7: QTest::keyClick(c.get(), Qt::Key_Y, Qt::ControlModifier); break;
            // Selects one character to the left, copies it and pastes over the selection. This
            // takes the edit through the clipboard and its formats instead of through plain
            // typing.
            default: QTest::keyClick(c.get(), Qt::Key_Left, Qt::ShiftModifier); QTest::keyClick(c.get(), Qt::Key_C, Qt::ControlModifier);
                     QTest::keyClick(c.get(), Qt::Key_V, Qt::ControlModifier); break;
            }
            const QString engine = EngineText(w), shown = ShownText(*c);
            QVERIFY2(engine == shown, qPrintable(QString("step %1\n%2\n%3").arg(step).arg(engine, shown)));
            // The text is compared after every step, but the whole layout only at steps 0, 10, 20
            // and so on. A difference in lines reported at step 30 may therefore come from any
            // edit after step 20.
            if (step % 10 == 0) {
                // This layout is built from the saved document alone and shares nothing with the
                // control's own, which is updated from edit to edit. Any measure wrongly kept
                // there shows up as a difference.
                const kelvo::rtf::layout::PageLayout fresh(w->Save());
                const auto &l = c->PagedLayout();
                // The counts have to be compared before the loops, since a mismatch ends the test
                // here. The loops below run over the control's layout and use the same indexes in
                // the fresh one.
                QCOMPARE(l.PageCount(), fresh.PageCount());
                for (int i = 0; i < l.PageCount(); ++i) {
                    QCOMPARE(l.PageAt(i).lines.size(), fresh.PageAt(i).lines.size());
                    for (size_t k = 0; k < l.PageAt(i).lines.size(); ++k) {
                        QVERIFY2(l.PageAt(i).lines[k].offsets == fresh.PageAt(i).lines[k].offsets, qPrintable(QString::number(step)));
                        QCOMPARE(l.PageAt(i).lines[k].text->formats().size(), fresh.PageAt(i).lines[k].text->formats().size());
                    }
                }
            }
        }
        // Typing in a paragraph and in a cell, and Enter, measure only the paragraphs they touch.
        Load(*c, "{\\rtf1\\ansi Uno\\par\\trowd\\cellx2000 A\\cell\\row\\pard Due\\par}");
        // A key of 0 means that the text is typed instead. The last number is the most paragraphs
        // the edit may measure: one for a change inside a paragraph, two for Enter, which splits
        // one into two.
        struct Key { int line, col; QString text; int key; int most; };
        for (const Key &k : {Key{0, 3, "x", 0, 1}, Key{0, 4, QString(), Qt::Key_Return, 2}, Key{2, 1, "c", 0, 1},
                             Key{2, 2, QString(), Qt::Key_Backspace, 1}}) {
            SetTerCursorPos(w, k.line, k.col, false);
            if (k.key)
                QTest::keyClick(c.get(), Qt::Key(k.key));
            else
                QTest::keyClicks(c.get(), k.text);
            QVERIFY2(c->ParagraphsMeasured() <= k.most, qPrintable(QString::number(c->ParagraphsMeasured())));
            QCOMPARE(ShownText(*c), EngineText(w));
        }
        // A document loaded over another is laid out once.
        QString many;
        for (int i = 0; i < 200; ++i)
            many += QString("paragrafo %1\\par ").arg(i);
        Load(*c, QString("{\\rtf1 %1}").arg(many).toLatin1().constData());
        QCOMPARE(ShownText(*c), EngineText(w));
        // A lower bound this time: all 200 paragraphs are new, so a smaller count would mean that
        // some were not measured for this document.
        QVERIFY(c->ParagraphsMeasured() >= 200);
    }

    // Lengths are the engine's twips shown at the zoom: an indent of an inch is 96 pixels at
    // 100 %, a single line of Calibri 11 is its ascent and descent (about 1.22 em), as printed.
    void viewLengthsAreThePrintedOnes()
    {
        auto c = NewControl();
        // The pixel values below hold only at 100 %, where 1440 twips are 96 pixels and one pixel
        // is 15 twips.
        c->SetZoomPercent(100);
        Load(*c, "{\\rtf1\\ansi{\\fonttbl{\\f0 Calibri;}}\\pard\\li1440\\f0\\fs22 Rientro\\par\\pard\\f0\\fs22 uno\\line due\\par}");
        HTerWnd w = c->TerWindow();
        const QRect page = c->PageRects().front();
        // The layout gives the body's left edge in twips. Divided by 15 it becomes the pixel
        // margin, which is taken off so that only the paragraph's own indent is left.
        const int margin = qRound(c->PagedLayout().PageAt(0).body.left() / 15);
        SetTerCursorPos(w, 0, 0, false);
        QCOMPARE(CaretOf(*c).left() - page.left() - margin, 96);
        SetTerCursorPos(w, 1, 0, false);
        const int first = CaretOf(*c).top();
        QCOMPARE(CaretOf(*c).left() - page.left(), margin);
        SetTerCursorPos(w, 1, 4, false);
        const double step = CaretOf(*c).top() - first;
        // 11 pt are about 14.7 pixels at 96 dpi. The accepted step is thus roughly 16.9 to 19.1
        // pixels, with the expected 1.22 em at about 17.9. The range leaves room for rounding to
        // whole pixels.
        const double em = 11 * 96 / 72.0;
        QVERIFY2(step > 1.15 * em && step < 1.3 * em, qPrintable(QString::number(step / em)));
    }

    // Empty paragraphs just before and after a table keep their line, as printed; typing in
    // one does not move what follows.
    void emptyParagraphsBesideATableKeepTheirLine()
    {
        auto c = NewControl();
        c->SetZoomPercent(100);
        Load(*c, "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 A\\par\\pard\\par\\trowd\\cellx3000\\pard\\intbl x\\cell\\row\\pard\\par\\pard B\\par}");
        HTerWnd w = c->TerWindow();
        // This also leaves the cursor on the line it measures. That is why the cursor is set again
        // before each key press below.
        auto caretOfLine = [&](int line) {
            SetTerCursorPos(w, line, 0, false);
            return CaretOf(*c);
        };
        // The lines are 0 "A", 1 empty, 2 the cell, 3 empty and 4 "B". Each must start more than
        // 14.4 pixels below the one before, that is 0.9 of the 16 pixels of 12 pt. An empty
        // paragraph that collapsed would fail here.
        const double line = 0.9 * 12 * 96 / 72.0;
        for (int k = 1; k < 5; ++k)
            QVERIFY2(caretOfLine(k).top() - caretOfLine(k - 1).top() > line, qPrintable(QString::number(k)));
        const int before = caretOfLine(4).top();
        SetTerCursorPos(w, 3, 0, false);
        QTest::keyClicks(c.get(), "x");
        // The block must hold nothing but the x. This shows that the key reached the empty
        // paragraph after the table and not the cell beside it.
        QCOMPARE(QString::fromStdU16String(std::u16string(1, char16_t('x'))), w->doc.findBlockByNumber(3).text());
        // With a character in it the line may differ by less than 4 pixels from the empty one.
        // Once the x is deleted again, the place of "B" must be exactly the one measured before.
        QVERIFY2(std::abs(caretOfLine(4).top() - before) < 4, qPrintable(QString("%1 %2").arg(before).arg(caretOfLine(4).top())));
        SetTerCursorPos(w, 3, 1, false);
        QTest::keyClick(c.get(), Qt::Key_Backspace);
        QCOMPARE(caretOfLine(4).top(), before);
    }

    // The screen is the printout: a page break inside a paragraph moves the rest to the next
    // page, a table runs on over pages row by row, each section shows its own paper; a click
    // on a page puts the cursor at the character there; selections and the display layer's
    // wavy marks are drawn on the placed lines.
    void pagesAreThePrintedOnes()
    {
        auto c = NewControl(900, 700);
        c->SetZoomPercent(50);
        std::string rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 prima parte\\page seconda parte\\par";
        // Sixty rows of at least 600 twips need 36000 twips, more than two A4 pages of 16838, so
        // the table covers three pages or more. With the page before the break and the landscape
        // one at the end, that makes at least five.
        for (int r = 0; r < 60; ++r)
            rtf += "\\trowd\\trrh600\\cellx3000\\cellx6000\\pard\\intbl riga " + std::to_string(r) + "\\cell\\pard\\intbl B\\cell\\row\n";
        rtf += "\\pard fine\\par\\sect\\sectd\\lndscpsxn\\pgwsxn16838\\pghsxn11906 orizzontale\\par}";
        Load(*c, rtf.c_str());
        HTerWnd w = c->TerWindow();
        int count = 0, current = 0;
        TerGetPageCount(w, count, current);
        const std::vector<QRect> pages = c->PageRects();
        QCOMPARE(int(pages.size()), count);
        QVERIFY(count >= 5);
        QVERIFY(pages.back().width() > pages.back().height());
        QVERIFY(pages.front().width() < pages.front().height());
        // This is the first position after the page break inside the paragraph. The caret here
        // must be on the second page, and one position earlier still on the first.
        const int after = int(w->doc.toPlainText().indexOf("seconda"));
        w->cur.setPosition(after);
        QVERIFY(pages[1].contains(CaretOf(*c).center()));
        w->cur.setPosition(after - 1);
        QVERIFY(pages[0].contains(CaretOf(*c).center()));
        // Every row is on a page, whole, and a click on a row's text finds it.
        const QString text = w->doc.toPlainText();
        // The first, a middle and the last row stand for the others.
        for (int r : {0, 25, 59}) {
            const int at = int(text.indexOf(QString("riga %1").arg(r)));
            w->cur.setPosition(at + 2);
            const QRect caret = CaretOf(*c);
            // Puts the cursor elsewhere, so that the click alone can bring it to the expected
            // position.
            w->cur.setPosition(0);
            // Scrolls by the distance of the caret from height 300 of the view. A caret at 1500
            // moves the scroll value on by 1200. The bar stops at its limits, and the view
            // coordinates change with it, so the click point is computed again afterwards.
            c->verticalScrollBar()->setValue(c->verticalScrollBar()->value() + caret.center().y() - 300);
            const QPoint click = CaretOf(*c, at + 2).center();
            QTest::mouseClick(c->viewport(), Qt::LeftButton, Qt::NoModifier, click);
            QCOMPARE(w->cur.position(), at + 2);
        }
        // The selection and a wavy mark on the second page's words.
        c->verticalScrollBar()->setValue(0);
        c->setFocus();
        // With -1 in the column places, the other numbers are character positions in the document.
        // The selection covers the seven letters of "seconda".
        SelectTerText(w, after, -1, after + 7, -1, false);
        TerSetWaveUnderline(w, 0, after + 8, after + 12, true, false);  // "parte", its last character included
        QApplication::processEvents();
        // The grab must come before the CaretOf calls below, since those set positions and so
        // clear the selection that is to be seen.
        const QImage screen = c->viewport()->grab().toImage();
        const QRect from = CaretOf(*c, after), to = CaretOf(*c, after + 7);
        int highlighted = 0;
        for (int x = from.left() + 1; x < to.left(); ++x)
            for (int y = from.top(); y < from.bottom(); ++y)
                highlighted += screen.pixelColor(x, y).blue() > screen.pixelColor(x, y).red() + 40;
        // Counts the pixels that are clearly more blue than red. A third of the area is enough,
        // because the letters themselves cover part of the highlight.
        QVERIFY2(highlighted > (to.left() - from.left()) * from.height() / 3, qPrintable(QString::number(highlighted)));
        const QRect m1 = CaretOf(*c, after + 8), m2 = CaretOf(*c, after + 13);
        int red = 0;
        // Searches only the lower half of the line and a pixel below it, where the wave runs. More
        // red pixels than half the word's width are required, so a few stray ones do not pass.
        for (int x = m1.left(); x < m2.left(); ++x)
            for (int y = m1.top() + m1.height() / 2; y <= m1.bottom() + 1; ++y)
                red += screen.pixelColor(x, y).red() > 180 && screen.pixelColor(x, y).green() < 90;
        QVERIFY2(red > (m2.left() - m1.left()) / 2, qPrintable(QString::number(red)));
        // The cells without borders show their grid, light, on screen.
        const auto &boxes = c->PagedLayout().PageAt(1).boxes;
        // The table begins on the second page, so a cell box is looked for there. Boxes of other
        // kinds may come first in the list.
        const auto cell = std::find_if(boxes.begin(), boxes.end(), [](const auto &b) { return b.cell; });
        QVERIFY(cell != boxes.end());
        const QPointF edge = c->ToView(1, QPointF(cell->rect.right(), cell->rect.center().y()));
        QVERIFY(screen.rect().contains(edge.toPoint()));
        int grey = 0;
        // The edge is rounded to a whole pixel, so its neighbours on both sides are looked at as
        // well. Grey here means a red value between 120 and 230 that equals the blue one, which
        // leaves out white paper and black text.
        for (int dx = -1; dx <= 1; ++dx) {
            const QColor px = screen.pixelColor(edge.toPoint() + QPoint(dx, 0));
            grey += px.red() < 230 && px.red() > 120 && px.red() == px.blue();
        }
        QVERIFY(grey > 0);
    }

    void readOnlyRefusesChangesKeepsCopyAndColours()
    {
        auto c = NewControl();
        Load(*c, kTwoParas);
        HTerWnd w = c->TerWindow();
        // Sets the modified flag first, so the test can see that switching read-only on and later
        // off leaves it alone.
        TerSetModify(w, true);
        const uint32_t page = c->PageColor();
        c->SetReadOnly(true);
        QVERIFY(TerIsModified(w));
        const QColor ro = c->ReadOnlyColor();
        // The engine keeps colours with red in the lowest byte: red 255, green 240 and blue 0 give
        // 0x00F0FF. The bytes have to be put together by hand, as QColor's own rgb value has red
        // at the other end.
        QCOMPARE(w->pageColor, uint32_t(ro.red() | ro.green() << 8 | ro.blue() << 16));
        const std::string text = TextOf(w);
        QTest::keyClicks(c.get(), "xyz");
        QTest::keyClick(c.get(), Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClick(c.get(), Qt::Key_Return);
        QTest::keyClick(c.get(), Qt::Key_V, Qt::ControlModifier);
        // Text from an input method arrives as an event of its own and not as key presses, so the
        // refusal of keys does not cover it.
        QInputMethodEvent im;
        im.setCommitString(QStringLiteral("ime"));
        QApplication::sendEvent(c.get(), &im);
        QCOMPARE(TextOf(w), text);
        int pages = 0, cur = 0;
        // The text alone might not show a page break, so the page count is checked too after the
        // refused Ctrl+Enter.
        TerGetPageCount(w, pages, cur);
        QCOMPARE(pages, 1);
        // Select all and copy still work.
        QTest::keyClick(c.get(), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(w->cur.hasSelection());
        // The spy is made after the selection, so what it records comes from the copy.
        QSignalSpy actions(c.get(), &TCustomTESpellEditControl::actionDone);
        QTest::keyClick(c.get(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(!actions.isEmpty());
        QCOMPARE(actions.last().at(1).toInt(), 629);
        // A right click opens nothing and fires nothing.
        c->SetDefaultPopupMenu(true);
        QSignalSpy down(c.get(), &TCustomTESpellEditControl::editorMouseDown);
        QSignalSpy up(c.get(), &TCustomTESpellEditControl::editorMouseUp);
        QTest::mouseClick(c->viewport(), Qt::RightButton, {}, QPoint(200, 100));
        QCOMPARE(down.count(), 0);
        QCOMPARE(up.count(), 0);
        QVERIFY(!c->EditPopupMenu()->isVisible());
        c->SetReadOnly(false);
        QVERIFY(TerIsModified(w));
        // The colour saved before read-only was set has to come back, and the typing below must
        // work again.
        QCOMPARE(w->pageColor, page);
        QTest::keyClicks(c.get(), "k");
        QVERIFY(TextOf(w) != text);
    }

    void streams()
    {
        auto c = NewControl();
        Load(*c, kTwoParas);
        const std::string text = TextOf(c->TerWindow());
        QByteArray empty;
        QBuffer b(&empty);
        b.open(QIODevice::ReadOnly);
        // An empty stream is refused, and the refusal must come before the old document is
        // cleared: the text loaded earlier is still there.
        QVERIFY(!c->LoadFromStream(b));
        QCOMPARE(TextOf(c->TerWindow()), text);

        QByteArray saved;
        QBuffer out(&saved);
        out.open(QIODevice::WriteOnly);
        QVERIFY(c->SaveToStream(out));
        QVERIFY(saved.startsWith("{\\rtf1"));
        QVERIFY(saved.contains("Seconda riga"));

        auto source = NewControl();
        // The source comes first and the target second. Copying a new, empty control over the
        // loaded one leaves a single line without text.
        CopyTerDocument(source->TerWindow(), c->TerWindow());
        QCOMPARE(c->TerWindow()->LineCount(), 1);
        QCOMPARE(TextOf(c->TerWindow()), std::string());

        QTemporaryDir dir;
        auto f = NewControl();
        Load(*f, "{\\rtf1\\ansi Totale: {\\field{\\*\\fldinst MERGEFIELD Totale}{\\fldrslt 12}}\\par}");
        const QString file = dir.filePath("campi.rtf");
        // The raw bytes are searched, because the visible text "Totale" would be found even if the
        // field's instruction had been lost and only its result saved.
        QVERIFY(f->SaveToFile(file, true));
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QVERIFY(in.readAll().contains("MERGEFIELD Totale"));
        auto g = NewControl();
        QVERIFY(g->LoadFromFile(file));
        QVERIFY(TextOf(g->TerWindow()).find("Totale") != std::string::npos);
    }

    void popupMenuFollowsTheSelection()
    {
        auto c = NewControl();
        c->SetDefaultPopupMenu(true);
        QMenu *m = c->EditPopupMenu();
        // Captions are compared exactly, and a missing one gives a null pointer. The three tested
        // below are not triggered here, so their presence is checked by itself.
        auto item = [m](const char *caption) -> QAction * {
            for (QAction *a : m->actions())
                if (a->text() == QString::fromUtf8(caption))
                    return a;
            return nullptr;
        };
        QVERIFY(item("Annulla") && item("Ripeti") && item("Incolla"));
        // The enabled states are set when the menu is about to show. Sending the signal by hand
        // refreshes them without opening a window, and it has to be sent again after the selection
        // changes.
        emit m->aboutToShow();
        QVERIFY(!item("Copia")->isEnabled());
        QVERIFY(!item("Taglia")->isEnabled());
        QVERIFY(!item("Elimina")->isEnabled());
        QVERIFY(item("Seleziona tutto")->isEnabled());
        Load(*c, kTwoParas);
        item("Seleziona tutto")->trigger();
        emit m->aboutToShow();
        QVERIFY(item("Copia")->isEnabled());
        QSignalSpy actions(c.get(), &TCustomTESpellEditControl::actionDone);
        item("Copia")->trigger();
        QCOMPARE(actions.last().at(1).toInt(), 629);
        // A right click opens the menu and tells the listeners.
        QSignalSpy up(c.get(), &TCustomTESpellEditControl::editorMouseUp);
        // The click returns while the menu is open, so the menu must not run a blocking loop of
        // its own. It is hidden at the end so that it does not stay open beyond this test.
        QTest::mouseClick(c->viewport(), Qt::RightButton, {}, QPoint(200, 100));
        QCOMPARE(up.count(), 1);
        QVERIFY(m->isVisible());
        m->hide();
    }

    void zoomFitsAndFollowsTheSize()
    {
        auto c = NewControl(1000, 800);
        c->SetZoomMode(1);
        QCOMPARE(c->ZoomPercent(), 100);
        c->SetZoomMode(0);
        QCOMPARE(c->ZoomPercent(), 62);
        // A width of 100 pixels would need about 12 % to hold the page of 794 pixels, so the lower
        // limit of 20 applies. At 20000 by 20000 the fit would be far above 1000 %, and the upper
        // limit of 500 applies.
        c->resize(100, 800);
        QCOMPARE(c->ZoomPercent(), 20);  // a fitted mode fits again on resize
        c->resize(20000, 20000);
        QCOMPARE(c->ZoomPercent(), 500);
        c->resize(1000, 800);
        Load(*c, kTwoParas);
        SetTerCursorPos(c->TerWindow(), 1, 3, false);
        QSignalSpy spy(c.get(), &TTESpellEditControlEx::zoomChanged);
        // Setting a percentage leaves the fitted mode. The second call with the same value must
        // stay silent, which the single signal shows, and the cursor must keep its line and
        // column.
        c->SetZoomPercent(150);
        c->SetZoomPercent(150);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(c->TerWindow()->zoom, 150);
        QCOMPARE(c->CurrentLine(), 1);
        QCOMPARE(c->CurrentColumn(), 3);
        c->resize(600, 500);
        QCOMPARE(c->ZoomPercent(), 150);  // a fixed zoom stays
    }

    void queries()
    {
        auto c = NewControl();
        HTerWnd w = c->TerWindow();
        const int lines = w->LineCount();
        // A table without rows is not inserted: the line count stays as it was.
        c->InsertTable(0, 3, 5, 0, 108, 0);
        QCOMPARE(w->LineCount(), lines);
        c->InsertTable(2, 3, 5, 0, 108, 0);
        QTextTable *t = w->cur.currentTable();
        QVERIFY(t);
        QCOMPARE(t->rows(), 2);
        QCOMPARE(t->columns(), 3);
        QVERIFY(!w->cur.hasSelection());
        // Typing goes into the first cell.
        QCOMPARE(t->cellAt(w->cur.position()).row(), 0);
        QCOMPARE(t->cellAt(w->cur.position()).column(), 0);
        // The current cell's id is asked for with -1 as the cell and then passed on to read that
        // cell's margins. The 108 given to InsertTable has to appear on both sides.
        const int cell = TerGetCellParam(w, CP_CUR_CELL, -1);
        QVERIFY(cell > 0);
        QCOMPARE(TerGetCellParam(w, CP_MARGIN_LEFT, cell), 108);
        QCOMPARE(TerGetCellParam(w, CP_MARGIN_RIGHT, cell), 108);
        // A result of zero or more means that a table was selected. -1 stands for none, as the
        // test with two tables shows.
        QVERIFY(c->SelectCurrentTable() >= 0);

        auto d = NewControl();
        Load(*d, kTwoParas);
        d->SetSpaceBefore(12);
        // The highest index read below is 14, so the array needs its fifteen places. It is passed
        // to the engine without a size.
        int o[15] = {};
        TerGetParaInfo4(d->TerWindow(), d->CurrentLine(), 0, o);
        // The space is set in points and read back in twips: 12 times 20 is 240. The line spacing
        // below comes back as the number that was set.
        QCOMPARE(o[8], 240);
        d->SetLineSpacing(50);
        TerGetParaInfo4(d->TerWindow(), d->CurrentLine(), 0, o);
        QCOMPARE(o[14], 50);
        QCOMPARE(d->PictureAtCursor(), -1);
    }

    void selectionAcrossTwoTablesGivesNone()
    {
        auto c = NewControl();
        Load(*c, "{\\rtf1\\ansi\\trowd\\cellx2000 A\\cell\\row\\pard\\par\\trowd\\cellx2000 B\\cell\\row\\pard\\par}");
        HTerWnd w = c->TerWindow();
        w->cur.movePosition(QTextCursor::Start);
        w->cur.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        const int anchor = w->cur.anchor(), pos = w->cur.position();
        // The selection runs from the start of the document to its end and touches both tables, so
        // no single one can be chosen. The call must then leave the anchor and the position as
        // they were.
        QCOMPARE(c->SelectCurrentTable(), -1);
        QCOMPARE(w->cur.anchor(), anchor);
        QCOMPARE(w->cur.position(), pos);
    }

    // What other programs put on the clipboard or drop: RTF stays rich, pictures and files go in.
    void pastesAndDropsFromOutside()
    {
        auto c = NewControl();
        c->SetZoomPercent(100);
        Load(*c, kTwoParas);
        HTerWnd w = c->TerWindow();
        SetTerCursorPos(w, 0, 5, false);
        // The clipboard takes ownership of this object, so it is not deleted here. It offers two
        // different texts, so the pasted word tells which format was used.
        auto *rtf = new QMimeData;
        rtf->setText("testo semplice");
        rtf->setData("text/rtf", "{\\rtf1 {\\b grassetto}}");
        QGuiApplication::clipboard()->setMimeData(rtf);
        QSignalSpy spy(c.get(), &TCustomTESpellEditControl::actionDone);
        QTest::keyClick(c.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(QString::fromStdString(TextOf(w)).section(QChar(0x0a), 0, 0), QString("Primagrassetto riga"));
        // The pasted word starts at column 5, so column 7 is inside it. The bold bit there shows
        // that the formatting came along and not only the letters.
        QVERIFY(TerGetFontParam(w, TerGetCurFont(w, 0, 7), FP_STYLE) & ST_BOLD);
        QVERIFY(!spy.isEmpty() && spy.last().at(1).toInt() == ID_PASTE);
        QImage red(30, 10, QImage::Format_RGB32);
        red.fill(Qt::red);
        QGuiApplication::clipboard()->setImage(red);
        QTest::keyClick(c.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w->pictures.size(), size_t(1));
        // Files: an RTF document, a picture, a text; a file of another kind is not taken.
        QTemporaryDir dir;
        const QString rtfFile = dir.filePath("parte.rtf"), pngFile = dir.filePath("foto.png"), txtFile = dir.filePath("nota.txt");
        QFile f1(rtfFile);
        QVERIFY(f1.open(QIODevice::WriteOnly) && f1.write("{\\rtf1 dal file}") > 0);
        // The files have to be closed before they are inserted, so that their content is on the
        // disk when the control reads it.
        f1.close();
        QVERIFY(red.save(pngFile));
        QFile f3(txtFile);
        QVERIFY(f3.open(QIODevice::WriteOnly) && f3.write("città") > 0);
        f3.close();
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(rtfFile), QUrl::fromLocalFile(pngFile), QUrl::fromLocalFile(txtFile)});
        SetTerCursorPos(w, 1, 0, false);
        // One call takes all three files. Both texts have to arrive, and the picture count goes
        // from the one pasted above to two.
        QVERIFY(c->InsertMimeData(files));
        QVERIFY(QString::fromStdString(TextOf(w)).contains(QString::fromUtf8("dal file")));
        QVERIFY(QString::fromStdString(TextOf(w)).contains(QString::fromUtf8("città")));
        QCOMPARE(w->pictures.size(), size_t(2));
        QMimeData other;
        other.setUrls({QUrl::fromLocalFile(dir.filePath("foglio.xlsx"))});
        QVERIFY(!c->CanInsert(&other));
        // A drop lands where it is let go.
        QMimeData text;
        text.setText("QUI");
        const QRect page = c->PageRects().front();
        // 1134 and 1417 twips are the distances of the text from the page's left and top edge, 75
        // and 94 whole pixels at 100 %. The few pixels added put the point just inside the first
        // letter, so the text must land in front of everything.
        const QPoint at(page.left() + 1134 / 15 + 2, page.top() + 1417 / 15 + 4);
        // The events of a drag are sent by hand in their natural order of enter, move and drop,
        // and to the viewport, since the positions are in its coordinates.
        QDragEnterEvent enter(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c->viewport(), &move);
        QDropEvent drop(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c->viewport(), &drop);
        QVERIFY2(QString::fromStdString(TextOf(w)).startsWith("QUI"), TextOf(w).c_str());
        // Read-only: neither paste nor drop changes anything.
        c->SetReadOnly(true);
        const std::string before = TextOf(w);
        QGuiApplication::clipboard()->setMimeData(new QMimeData(), QClipboard::Clipboard);
        QGuiApplication::clipboard()->setText("no");
        QTest::keyClick(c.get(), Qt::Key_V, Qt::ControlModifier);
        // The same files and the same drop were accepted above, so only the read-only state can be
        // the reason for refusing them now.
        QVERIFY(!c->InsertMimeData(files));
        QDropEvent drop2(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c->viewport(), &drop2);
        QCOMPARE(TextOf(w), before);
    }

    // Copying puts the text and its RTF on the system clipboard.
    void copyGivesOtherProgramsTextAndRtf()
    {
        auto c = NewControl();
        Load(*c, "{\\rtf1 {\\b Forte} debole\\par}");
        SelectTerText(c->TerWindow(), 0, 0, 0, 5, false);
        QTest::keyClick(c.get(), Qt::Key_C, Qt::ControlModifier);
        const QMimeData *m = QGuiApplication::clipboard()->mimeData();
        QVERIFY(m);
        QCOMPARE(m->text(), QString("Forte"));
        QVERIFY(m->data("text/rtf").contains("\\b"));
    }

    // Up and Down go by the lines the screen shows, also inside one long paragraph.
    void upAndDownFollowTheShownLines()
    {
        auto c = NewControl();
        // Eighty words of seven characters make 560, far more than one line of the window holds,
        // so the paragraph is sure to wrap.
        QString words;
        for (int i = 0; i < 80; ++i)
            words += "parola ";
        Load(*c, QString("{\\rtf1 %1\\par fine\\par}").arg(words).toLatin1().constData());
        HTerWnd w = c->TerWindow();
        SetTerCursorPos(w, 0, 3, false);
        QTest::keyClick(c.get(), Qt::Key_Down);
        QCOMPARE(w->cur.blockNumber(), 0);
        const int second = w->cur.positionInBlock();
        // The cursor is still in block 0 but more than 20 characters on, so Down went to the next
        // shown line and not to the next paragraph.
        QVERIFY2(second > 20, qPrintable(QString::number(second)));
        QTest::keyClick(c.get(), Qt::Key_End);
        // End must stop at the end of the shown line, after the place where Down arrived and
        // before the end of the paragraph.
        QVERIFY(w->cur.positionInBlock() > second && w->cur.positionInBlock() < words.size() - 1);
        QTest::keyClick(c.get(), Qt::Key_Up, Qt::ShiftModifier);
        QVERIFY(w->cur.hasSelection());
        QCOMPARE(w->cur.blockNumber(), 0);
        // In a table Down goes to the cell below, not into a taller cell beside; Up comes back.
        Load(*c, "{\\rtf1 prima\\par\\trowd\\cellx3000\\cellx6000\\pard\\intbl sinistra\\cell\\pard\\intbl uno\\line due\\line tre\\cell\\row"
                 "\\trowd\\cellx3000\\cellx6000\\pard\\intbl sotto\\cell\\pard\\intbl x\\cell\\row\\pard fine\\par}");
        // The blocks are 0 "prima", 1 "sinistra", 2 the cell with three lines, 3 "sotto", 4 "x"
        // and 5 "fine". Down from 1 must go to 3 and then to 5, passing over the right-hand cells,
        // and two steps up lead back through 3 to 1.
        SetTerCursorPos(w, 1, 2, false);
        QTest::keyClick(c.get(), Qt::Key_Down);
        QCOMPARE(w->cur.blockNumber(), 3);
        QTest::keyClick(c.get(), Qt::Key_Down);
        QCOMPARE(w->cur.blockNumber(), 5);
        QTest::keyClick(c.get(), Qt::Key_Up);
        QTest::keyClick(c.get(), Qt::Key_Up);
        QCOMPARE(w->cur.blockNumber(), 1);
        // The page keys go a screen further, at 100 % some twenty lines of Times 12 in 600 pixels.
        c->SetZoomPercent(100);
        QString lines;
        for (int i = 0; i < 100; ++i)
            lines += QString("riga %1\\par ").arg(i);
        Load(*c, QString("{\\rtf1 %1}").arg(lines).toLatin1().constData());
        SetTerCursorPos(w, 0, 0, false);
        QTest::keyClick(c.get(), Qt::Key_PageDown);
        const int down = w->cur.blockNumber();
        // Every line is a paragraph of its own, so the block number counts the lines moved. The
        // range is wide because the exact number depends on the font found, and the way back may
        // end up to two lines from the start.
        QVERIFY2(down > 15 && down < 40, qPrintable(QString::number(down)));
        QTest::keyClick(c.get(), Qt::Key_PageUp);
        QVERIFY2(w->cur.blockNumber() < 3, qPrintable(QString::number(w->cur.blockNumber())));
    }

    // Cropped pictures show their part; floating ones stand at their place, out of the line.
    void picturesAreCroppedAndFloatOnScreen()
    {
        auto c = NewControl(900, 700);
        c->SetZoomPercent(100);
        Load(*c, "{\\rtf1 Testo\\par}");
        HTerWnd w = c->TerWindow();
        SetTerCursorPos(w, 0, 0, false);
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::blue);
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 20; ++y)
                img.setPixelColor(x, y, Qt::red);
        // The picture is 40 by 20 pixels with its ten left columns red, so any red at its left
        // edge shows that the crop was not applied.
        const int id = TerPastePicture(w, CF_BITMAP, img, 0, 0, false);
        QVERIFY(id > 0);
        // The crop is in twips: ten pixels of 15 make 150. What remains is 30 pixels wide, the 450
        // twips checked below.
        QVERIFY(TerSetPictCropping(w, id, 150, 0, 0, 0, false));  // the red quarter
        QApplication::processEvents();
        {
            // This refers into the current layout. The block ends its use before the picture is
            // made floating, which changes the layout.
            const auto &pics = c->PagedLayout().PageAt(0).pictures;
            QCOMPARE(pics.size(), size_t(1));
            QCOMPARE(qRound(pics[0].rect.width()), 450);  // 30 pixels
            const QImage screen = c->viewport()->grab().toImage();
            const QRectF shown(c->ToView(0, pics[0].rect.topLeft()), c->ToView(0, pics[0].rect.bottomRight()));
            // The centre would be blue without the crop too. The point two pixels from the left
            // edge is the one that would be red.
            for (const QPointF &p : {shown.center(), QPointF(shown.left() + 2, shown.center().y())})
                QCOMPARE(screen.pixelColor(p.toPoint()), QColor(Qt::blue));
        }
        // Floating 2 cm from the margin and the paragraph's top, over the text.
        QVERIFY(TerSetPictFrame2(w, id, PFRAME_FIXED, 1134, 1134, false));
        QApplication::processEvents();
        const QImage screen = c->viewport()->grab().toImage();
        const QRect page = c->PageRects().front();
        // The first 1134 and the 1417 are the margins, the other two 1134 the frame's own offsets.
        // The cropped picture is 30 by 20 pixels, so adding 15 and 10 gives its centre, and 40
        // pixels to the left is well outside it.
        const QPoint inside(page.left() + (1134 + 1134) / 15 + 15, page.top() + (1417 + 1134) / 15 + 10);
        QCOMPARE(screen.pixelColor(inside), QColor(Qt::blue));
        const QPoint outside(inside.x() - 40, inside.y());
        QVERIFY(screen.pixelColor(outside) != QColor(Qt::blue));
        // Out of the line: the text starts at the margin.
        QCOMPARE(CaretOf(*c, 1).left() - page.left(), qRound(c->PagedLayout().PageAt(0).body.left() / 15));
    }

    // Headers and footers show on every page, as printed (the title page's own on the first).
    void headersAndFootersShowOnThePages()
    {
        auto c = NewControl(900, 700);
        c->SetZoomPercent(50);
        Load(*c, "{\\rtf1\\titlepg{\\headerf\\pard {\\fs40 PRIMA}\\par}{\\header\\pard {\\fs40 INTESTAZIONE INTESTAZIONE}\\par}"
                 "\\pard uno\\par\\page due\\par}");
        QApplication::processEvents();
        const QImage screen = c->viewport()->grab().toImage();
        const std::vector<QRect> pages = c->PageRects();
        QCOMPARE(pages.size(), size_t(2));
        auto inkInHeaderBand = [&](const QRect &page) {
            int dark = 0;
            // The band runs from 720 to 1440 twips below the page's top. Divided by 15 and halved
            // for the 50 % zoom, that is 24 to 48 pixels, above the body text. The loop is cut to
            // the screen, as a page may reach beyond it.
            const int top = page.top() + 720 / 15 / 2, bottom = page.top() + 1440 / 15 / 2;
            for (int y = std::max(0, top); y < std::min(screen.height(), bottom); ++y)
                for (int x = page.left(); x < page.right(); ++x)
                    dark += qGray(screen.pixel(x, y)) < 100;
            return dark;
        };
        const int first = inkInHeaderBand(pages[0]);
        QVERIFY(first > 20);
        // The second page is checked only if its whole band is on screen. Its header has two long
        // words in the same size as the short title, so more ink there shows that each page has
        // its own.
        if (pages[1].top() + 1440 / 15 / 2 < screen.height())
            QVERIFY2(inkInHeaderBand(pages[1]) > first, "the longer header of the following pages");
    }

    void printsTwoA4PagesToPdf()
    {
        // The PDF is examined with outside tools. Without them the test is skipped and does not
        // fail.
        if (QStandardPaths::findExecutable("pdfinfo").isEmpty() || QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("poppler-utils missing");
        auto c = NewControl();
        Load(*c, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Pagina uno\\page Pagina due\\par}");
        HTerWnd w = c->TerWindow();
        TerSetWaveUnderline(w, 0, 0, 6, true, false);  // a word marked as misspelt
        QTemporaryDir dir;
        const QString pdf = dir.filePath("stampa.pdf");
        QVERIFY(PrintTerToPdf(w, pdf));
        // No partial file may remain beside the finished one after a successful print.
        QVERIFY(!QFile::exists(pdf + ".part"));
        QProcess info;
        info.start("pdfinfo", {pdf});
        QVERIFY(info.waitForFinished());
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        QVERIFY2(out.contains(QRegularExpression("Pages:\\s+2")), qPrintable(out));
        QVERIFY2(out.contains("(A4)"), qPrintable(out));  // A4 in points
        QProcess text;
        text.start("pdftotext", {pdf, "-"});
        QVERIFY(text.waitForFinished());
        const QString t = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY(t.contains("Pagina uno"));
        QVERIFY(t.contains("Pagina due"));
        // The misspelt word's wavy mark belongs to the screen: the printed page has no colour.
        if (!QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
            QProcess render;
            // At 72 dpi a pixel is a point. The tool adds the page number to the name it is given,
            // so the picture is found by a pattern.
            render.start("pdftoppm", {"-r", "72", "-f", "1", "-l", "1", "-png", pdf, dir.filePath("pagina")});
            QVERIFY(render.waitForFinished());
            const QStringList pngs = QDir(dir.path()).entryList({"pagina*.png"});
            QCOMPARE(pngs.size(), 1);
            const QImage page(dir.filePath(pngs.front()));
            QVERIFY(!page.isNull());
            int ink = 0, coloured = 0;
            for (int y = 0; y < page.height(); ++y)
                for (int x = 0; x < page.width(); ++x) {
                    const QColor px = page.pixelColor(x, y);
                    ink += px.value() < 128;
                    // A grey pixel has equal channels and a difference of 0, while pure red has
                    // 255. The limit of 60 lets the soft edges of letters through and catches a
                    // coloured mark.
                    coloured += std::max({px.red(), px.green(), px.blue()}) - std::min({px.red(), px.green(), px.blue()}) > 60;
                }
            // A blank page would have no colour either, so the text must be seen before the count
            // of coloured pixels means anything.
            QVERIFY(ink > 20);
            QCOMPARE(coloured, 0);
        }
        // TerPrint3 goes through the installed printing.
        QVERIFY(!TerPrint3(nullptr, false, 0, 0));
    }
};

KELVO_UI_TEST(EditControlTest);
#include "EditControlTest.moc"
