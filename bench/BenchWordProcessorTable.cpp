// Keystrokes in a table of the word-processor window:
//   kelvo_bench_wptable [ROWS] [COLUMNS]  a table of ROWS x COLUMNS (50 x 8 by
//                   default) in the window on the offscreen platform, a letter typed
//                   in a middle cell 40 times: each keystroke until the window's
//                   refresh has rebuilt the table model; median and worst, and the
//                   share of the model's rebuild alone.

#include "framework/ui/qxRibbon.h"
#include "wordprocessor/TEUtils.h"
#include "lib/ter/TerApi.h"
#include "wordprocessor/ui/TEUtils.h"
#include "wordprocessor/ui/WordProcessorForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace kelvo;

namespace {
double BenchNow() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const int cols = argc > 2 ? std::max(1, std::atoi(argv[2])) : 8;
    QWidget host;
    auto *box = new QVBoxLayout(&host);
    auto *ribbon = new framework::ui::TqxRibbon(&host);
    ribbon->AddTab("HOME");
    auto *page = new QWidget(&host);
    new QVBoxLayout(page);
    box->addWidget(ribbon);
    box->addWidget(page, 1);
    host.resize(1000, 700);
    auto *form = wp::TWordProcessorForm::New(page);
    page->layout()->addWidget(form);
    host.show();
    form->InitEditor();
    form->ClearText();
    form->InsertGalleryTable(rows, cols);
    QCoreApplication::processEvents();
    ter::HTerWnd w = form->GetEditorHandle();
    ter::TerPosTable3(w, form->CurrentTable()->TableId, rows / 2, cols / 2, 0, 0);
    form->UpdateRibbonState(wp::TWordProcessorForm::rgAll);
    std::vector<double> keys, rebuilds;
    for (int i = 0; i < 40; ++i) {
        const double t0 = BenchNow();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        QApplication::sendEvent(form->Editor(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
        QApplication::sendEvent(form->Editor(), &release);
        QCoreApplication::processEvents();
        keys.push_back(BenchNow() - t0);
        const double t1 = BenchNow();
        form->CurrentTable()->Rebuild();
        rebuilds.push_back(BenchNow() - t1);
    }
    std::sort(keys.begin(), keys.end());
    std::sort(rebuilds.begin(), rebuilds.end());
    std::printf("table %d x %d: keystroke median %.1f ms, worst %.1f ms; model rebuild median %.1f ms\n", rows, cols,
                keys[keys.size() / 2] * 1000, keys.back() * 1000, rebuilds[rebuilds.size() / 2] * 1000);
    delete form;
    return 0;
}
