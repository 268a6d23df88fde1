// RTF throughput:
//   kelvo_bench_rtf [K] [PAGE.png]  builds a report-like RTF of about 2 MB (60 pages,
//                   20 tables, 10 pictures), then reads and writes it K times (3 by
//                   default) with the RTF layer, loads and saves it through the
//                   word-processing engine and lays it out in pages; gives the times.
//                   With PAGE.png the first page is also rendered to that file.
//   kelvo_bench_rtf FILE.rtf PAGE.png  renders the first page of FILE.rtf to PAGE.png.

#include "lib/rtf/Reader.h"
#include "lib/rtf/Writer.h"
#include "lib/rtf/layout/PageLayout.h"
#include "lib/ter/TerApi.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

using namespace kelvo;

namespace {

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

std::string Hex(const QByteArray &bytes)
{
    static const char *h = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < bytes.size(); ++i) {
        s += h[uint8_t(bytes[i]) >> 4];
        s += h[uint8_t(bytes[i]) & 15];
        if (i % 64 == 63) s += '\n';
    }
    return s;
}

std::string MakeDocument()
{
    std::mt19937 rng(44);
    std::string r = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Calibri;}{\\f1 Arial;}}{\\colortbl;\\red200\\green0\\blue0;}"
                    "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1417\\margb1134"
                    "{\\header\\pard\\qc\\f1\\fs16 Relazione tecnica\\par}{\\footer\\pard\\qr\\f1\\fs16 Pagina\\par}\n";
    static const char *words[] = {"trasmittanza", "parete", "perché", "è", "così", "involucro", "fabbisogno", "energia",
                                  "primaria", "impianto", "generatore", "rendimento", "zona", "termica", "calcolo"};
    int tables = 0, pictures = 0;
    for (int page = 0; page < 61; ++page) {
        for (int para = 0; para < 9; ++para) {
            r += "\\pard\\qj\\sa120\\f0\\fs20 ";
            for (int w = 0; w < 55; ++w) {
                const char *word = words[rng() % 15];
                if (w % 11 == 3) r += "{\\b ";
                for (const char *c = word; *c; ++c) {
                    const unsigned char u = static_cast<unsigned char>(*c);
                    if (u == 0xC3) { r += c[1] == '\xA8' ? "\\'e8" : c[1] == '\xA9' ? "\\'e9" : "\\'ec"; ++c; }
                    else r += *c;
                }
                if (w % 11 == 3) r += "}";
                r += w % 17 == 5 ? " {\\cf1 \\u8805?} " : " ";
            }
            r += "\\par\n";
        }
        if (page % 3 == 0 && tables < 20) {
            ++tables;
            for (int row = 0; row < 6; ++row) {
                r += "\\trowd\\trgaph108\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10\\cellx3000\\clbrdrt\\brdrs\\brdrw10\\cellx6000"
                     "\\clbrdrt\\brdrs\\brdrw10\\cellx9600\n";
                for (int c = 0; c < 3; ++c)
                    r += "\\pard\\intbl\\f0\\fs18 valore " + std::to_string(row * 3 + c) + " W/m\\'b2K\\cell";
                r += "\\row\n";
            }
        }
        if (page % 6 == 1 && pictures < 10) {
            ++pictures;
            QImage img(190, 140, QImage::Format_RGB32);
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    img.setPixel(x, y, qRgb(int(rng() % 256), int(rng() % 256), (x * y) % 256));
            QByteArray png;
            QBuffer buf(&png);
            buf.open(QIODevice::WriteOnly);
            img.save(&buf, "PNG");
            r += "\\pard\\qc{\\pict\\pngblip\\picw190\\pich140\\picwgoal2850\\pichgoal2100\n" + Hex(png) + "}\\par\n";
        }
    }
    r += "}";
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]).ends_with(".rtf")) {
        std::FILE *f = std::fopen(argv[1], "rb");
        if (!f)
            return 1;
        std::string bytes;
        char buf[65536];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
            bytes.append(buf, n);
        std::fclose(f);
        const rtf::layout::PageLayout l(rtf::ReadRtf(bytes));
        return l.RenderPage(0, 1240).save(argv[2]) ? 0 : 1;
    }
    const int k = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const std::string rtf = MakeDocument();
    const double mb = rtf.size() / 1e6;

    double tRead = 1e9, tWrite = 1e9;
    rtf::Document doc;
    std::string out;
    for (int i = 0; i < k; ++i) {
        double t0 = Now();
        doc = rtf::ReadRtf(rtf);
        double t1 = Now();
        out = rtf::WriteRtf(doc);
        double t2 = Now();
        tRead = std::min(tRead, t1 - t0);
        tWrite = std::min(tWrite, t2 - t1);
    }
    const bool stable = rtf::WriteRtf(rtf::ReadRtf(out)) == out;

    ter::HTerWnd w = ter::TerCreateWindowAlt(0, 0, 800, 600, -1, nullptr, 1);
    double t0 = Now();
    const bool loaded = ter::SetTerBuffer(w, rtf.data(), int(rtf.size()), "", false);
    double t1 = Now();
    const std::string saved = ter::ReadTerBuffer(w);
    double t2 = Now();
    const bool same = saved == out;
    ter::CloseTer(w, false);

    double t3 = Now();
    const rtf::layout::PageLayout layout(doc);
    double t4 = Now();
    const QImage page = layout.RenderPage(0, 1240);
    double t5 = Now();
    if (argc > 2)
        page.save(argv[2]);

    std::printf("documento RTF: %.2f MB, %d pagine, %d tabelle, %d immagini\n", mb, layout.PageCount(), 20, 10);
    std::printf("lettura (RTF -> modello):       %8.1f ms  %6.1f MB/s\n", tRead * 1e3, mb / tRead);
    std::printf("scrittura (modello -> RTF):     %8.1f ms  %6.1f MB/s  (%.2f MB, stabile: %s)\n", tWrite * 1e3, out.size() / 1e6 / tWrite,
                out.size() / 1e6, stable ? "si" : "NO");
    std::printf("motore: caricamento            %8.1f ms  (%s)\n", (t1 - t0) * 1e3, loaded ? "ok" : "ERRORE");
    std::printf("motore: salvataggio            %8.1f ms  (uguale alla scrittura diretta: %s)\n", (t2 - t1) * 1e3, same ? "si" : "NO");
    std::printf("impaginazione:                 %8.1f ms\n", (t4 - t3) * 1e3);
    std::printf("disegno della prima pagina:    %8.1f ms\n", (t5 - t4) * 1e3);
    return stable && loaded ? 0 : 1;
}
