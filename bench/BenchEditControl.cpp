// Keystrokes in the editing control:
//   kelvo_bench_editcontrol [PAGES]  builds a document of about PAGES pages (50 by default)
//                   with a table every five pages, shows it in the editing control on the
//                   offscreen platform at 100 %, and times a letter typed in the middle of
//                   the document, one typed in a table cell and Enter, each until the view
//                   is laid out and painted again (median and worst of 40), with the share
//                   of the edit and layout, and of the deferred update and painting; then
//                   the printout's paged layout after a letter, made from nothing and with
//                   the measures kept from the layout before (the pages on screen are that).

#include "lib/ter/TerWindow.h"
#include "lib/rtf/layout/PageLayout.h"
#include "wordprocessor/ui/TEUtils.h"

#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>
#include <QTextTable>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace kelvo;

namespace {

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

std::string MakeDocument(int pages)
{
    std::mt19937 rng(45);
    static const char *words[] = {"trasmittanza", "parete", "involucro", "fabbisogno", "energia", "primaria",
                                  "impianto", "generatore", "rendimento", "zona", "termica", "calcolo"};
    std::string r = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Calibri;}}"
                    "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1417\\margb1134\n";
    for (int page = 0; page < pages; ++page) {
        for (int para = 0; para < 7; ++para) {
            r += "\\pard\\qj\\sa120\\f0\\fs22 ";
            for (int w = 0; w < 60; ++w) {
                r += words[rng() % 12];
                r += ' ';
            }
            r += "\\par\n";
        }
        if (page % 5 == 2) {
            for (int row = 0; row < 4; ++row) {
                r += "\\trowd\\trgaph108\\cellx3000\\cellx6000\\cellx9600 ";
                for (int col = 0; col < 3; ++col)
                    r += "\\pard\\intbl\\f0\\fs20 cella " + std::to_string(row) + "." + std::to_string(col) + "\\cell ";
                r += "\\row\n";
            }
            r += "\\pard\\par\n";
        }
    }
    return r + "}";
}

struct Figures {
    double median = 0, worst = 0;
    double edit = 0, layout = 0, paint = 0;  // medians of the three steps
};
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Sends one key to the control and waits until the view has been laid out and painted.
template <class Prepare>
Figures Time(wp::TTESpellEditControlEx &c, Prepare prepare, int key, const QString &text, int count)
{
    std::vector<double> t, edit, layout, paint;
    for (int i = 0; i < count; ++i) {
        prepare(i);
        QApplication::processEvents();
        c.viewport()->repaint();
        const double t0 = Now();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&c, &press);  // the edit, the view following it, its layout
        const double t1 = Now();
        QApplication::processEvents();  // the deferred view update: scroll range, painting
        const double t2 = Now();
        c.viewport()->repaint();        // painting alone, once more
        const double t3 = Now();
        t.push_back((t2 - t0) * 1000);
        edit.push_back((t1 - t0) * 1000);
        layout.push_back((t2 - t1) * 1000);
        paint.push_back((t3 - t2) * 1000);
    }
    std::sort(t.begin(), t.end());
    return Figures{t[t.size() / 2], t.back(), Median(edit), Median(layout), Median(paint)};
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const std::string rtf = MakeDocument(pages);
    wp::TTESpellEditControlEx c;
    c.resize(1000, 800);
    c.show();
    QApplication::processEvents();
    QByteArray bytes(rtf.data(), qsizetype(rtf.size()));
    QBuffer b(&bytes);
    b.open(QIODevice::ReadOnly);
    double t0 = Now();
    c.LoadFromStream(b);
    c.SetZoomPercent(100);
    QApplication::processEvents();
    c.viewport()->repaint();
    const double load = (Now() - t0) * 1000;
    ter::HTerWnd w = c.TerWindow();
    int pageCount = 0, current = 0;
    ter::TerGetPageCount(w, pageCount, current);
    const int lines = w->LineCount();
    const int middle = lines / 2;
    // A paragraph of text in the middle, and the first cell of the table nearest to it.
    int textLine = middle;
    while (textLine < lines && w->doc.findBlockByNumber(textLine).length() < 100)
        ++textLine;
    int cellLine = -1;
    for (int l = middle; l < lines && cellLine < 0; ++l) {
        QTextCursor cc(w->doc.findBlockByNumber(l));
        if (cc.currentTable())
            cellLine = l;
    }
    const Figures letter = Time(c, [&](int i) { ter::SetTerCursorPos(w, textLine, 20 + i, false); }, Qt::Key_A, "a", 40);
    const Figures cell = Time(c, [&](int i) { ter::SetTerCursorPos(w, cellLine, 8 + i, false); }, Qt::Key_B, "b", 40);
    const int measured = c.ParagraphsMeasured();
    const Figures enter = Time(c, [&](int i) { ter::SetTerCursorPos(w, textLine + i, 30, false); }, Qt::Key_Return, QString(), 40);
    std::printf("documento: %d pagine (vista %d), %d paragrafi, caricamento e prima vista %.1f ms\n", pageCount,
                int(c.PageRects().size()), lines, load);
    auto print = [](const char *what, const Figures &f) {
        std::printf("%-26s mediana %6.2f ms, peggiore %6.2f ms (modifica e impaginazione %.2f, aggiornamento e disegno %.2f; il disegno da solo %.2f)\n", what,
                    f.median, f.worst, f.edit, f.layout, f.paint);
    };
    print("lettera a metà documento:", letter);
    print("lettera in una cella:", cell);
    std::printf("paragrafi misurati di nuovo dopo l'ultima lettera: %d\n", measured);
    print("Invio a metà documento:", enter);
    // The paged layout the printout uses, after a letter typed in the middle: the engine's
    // document saved, then laid out.
    {
        std::vector<double> save, layout, kept;
        w->PagedLayout();
        for (int i = 0; i < 10; ++i) {
            ter::SetTerCursorPos(w, textLine, 20 + i, false);
            QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, "c");
            QApplication::sendEvent(&c, &press);
            const double s0 = Now();
            const rtf::Document d = w->Save();
            const double s1 = Now();
            const rtf::layout::PageLayout whole(d);
            const double s2 = Now();
            const rtf::layout::PageLayout again = w->PagedLayout();  // saved and laid out with the measures kept
            const double s3 = Now();
            save.push_back((s1 - s0) * 1000);
            layout.push_back((s2 - s1) * 1000);
            kept.push_back((s3 - s2) * 1000);
        }
        std::printf("impaginazione di stampa dopo una lettera: salvataggio del documento %.2f ms, impaginazione da zero %.2f ms, "
                    "salvataggio e impaginazione con le misure conservate %.2f ms (mediane)\n",
                    Median(save), Median(layout), Median(kept));
    }
    return 0;
}
