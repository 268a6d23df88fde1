// Print preview repaint:
//   kelvo_bench_preview [PAGES] [K]  builds a report-like RTF of PAGES pages (60 by
//                   default: text, tables, a landscape section), loads it in the
//                   preview's page thread, and renders the visible area of a
//                   1200 x 800 view at 100 % K times (20 by default) at the top, in
//                   the middle and at the end of the report; gives load and repaint
//                   times (minimum and median).

#include "framework/ui/frmPreviewRTF.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace kelvo::framework::ui;

namespace {

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

std::string MakeReport(int pages)
{
    std::mt19937 rng(47);
    static const char *words[] = {"trasmittanza", "parete", "involucro", "fabbisogno", "energia", "primaria",
                                  "impianto", "generatore", "rendimento", "zona", "termica", "calcolo"};
    std::string r = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}"
                    "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1417\\margb1134"
                    "{\\header\\pard\\qc\\fs16 Relazione tecnica\\par}{\\footer\\pard\\qr\\fs16 Kelvo\\par}\n";
    for (int page = 0; page < pages; ++page) {
        // Each page starts on a new sheet; two of them in a landscape section.
        if (page > 0 && page == pages / 2)
            r += "\\sect\\sectd\\lndscpsxn\\pgwsxn16838\\pghsxn11906\n";
        else if (page > 0 && page == pages / 2 + 2)
            r += "\\sect\\sectd\\pgwsxn11906\\pghsxn16838\n";
        else if (page > 0)
            r += "\\pard\\page\n";
        for (int para = 0; para < 5; ++para) {
            r += "\\pard\\qj\\sa120\\fs20 ";
            for (int w = 0; w < 40; ++w) {
                if (w % 9 == 2)
                    r += "{\\b ";
                r += words[rng() % 12];
                if (w % 9 == 2)
                    r += "}";
                r += ' ';
            }
            r += "\\par\n";
        }
        for (int row = 0; row < 5; ++row) {
            r += "\\trowd\\trgaph108\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\cellx3000"
                 "\\clbrdrt\\brdrs\\brdrw10\\cellx6000\\clbrdrt\\brdrs\\brdrw10\\cellx9600\n";
            for (int c = 0; c < 3; ++c)
                r += "\\pard\\intbl\\fs18 valore " + std::to_string(row * 3 + c) + "\\cell";
            r += "\\row\n";
        }
    }
    return r + "}";
}

struct Times {
    double min = 0, median = 0;
};

Times Measure(TThreadBase &thread, int y, int k)
{
    std::vector<double> t;
    for (int i = 0; i < k; ++i) {
        const double t0 = Now();
        const QImage image = thread.Render(0, y);
        t.push_back(Now() - t0);
        if (image.isNull())
            std::exit(2);
    }
    std::sort(t.begin(), t.end());
    return {t.front(), t[t.size() / 2]};
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const int k = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    QTemporaryDir dir;
    const QString file = dir.filePath("relazione.rtf");
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        const std::string rtf = MakeReport(pages);
        out.write(rtf.data(), qint64(rtf.size()));
    }
    auto *thread = new TRTFThread;
    const double t0 = Now();
    thread->LoadFile(file);
    const double load = Now() - t0;
    int zoom = 100;
    thread->SetViewport(1200, 800, zoom, 0);
    std::printf("preview pages=%d view=1200x800 zoom=%d layout_total=%dx%d\n", thread->GetPageCount(), zoom,
                thread->TotalWidth(), thread->TotalHeight());
    std::printf("load (read, lay out in pages) s=%.3f\n", load);
    const int count = thread->GetPageCount();
    const struct {
        const char *name;
        int page;
    } places[] = {{"first page", 1}, {"middle (landscape)", count / 2 + 1}, {"last page", count}};
    for (const auto &place : places) {
        // Half-way into the page, so that two pages share the view.
        const int y = thread->GetPageTop(place.page) + 400;
        const Times t = Measure(*thread, y, k);
        std::printf("repaint %-20s ms_min=%.1f ms_median=%.1f\n", place.name, t.min * 1000, t.median * 1000);
    }
    thread->Quit();
    delete thread;
    return 0;
}
