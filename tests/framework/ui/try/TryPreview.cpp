// The preview of an RTF file in a window with a ribbon, for a look on a real
// display (not run by the tests): try_preview [FILE.rtf]
#include "framework/ui/frmPreviewRTF.h"
#include "framework/ui/qxRibbon.h"
#include "framework/ui/qxSkinStatusBar.h"
#include "lib/util/GenUtils.h"

#include <QApplication>
#include <QFile>
#include <QVBoxLayout>

using namespace kelvo::framework::ui;

namespace {
struct FileReport : kelvo::framework::TPrintBase {
    explicit FileReport(QString source) : source_(std::move(source)) {}
    void CreateReport() override
    {
        output_ = kelvo::NewTempFileName();
        QFile::remove(QString::fromStdString(output_));
        QFile::copy(source_, QString::fromStdString(output_));
    }
    std::string GetOutputFileName() override { return output_; }
    QString source_;
    std::string output_;
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget host;
    auto *box = new QVBoxLayout(&host);
    auto *ribbon = new TqxRibbon(&host);
    ribbon->AddTab("HOME")->AddGroup("Finestra");
    box->addWidget(ribbon);
    auto *client = new QWidget(&host);
    box->addWidget(client, 1);
    auto *bar = new TqxSkinStatusBar(&host);
    bar->AddPanel("Pronto");
    box->addWidget(bar);
    host.resize(1300, 850);
    host.show();
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QStringLiteral(KELVO_SOURCE_DIR "/tests/framework/ui/data/TreFogli.rtf");
    TPreviewFormBase *preview = PreviewFormClassOf<TPreviewFormRTF>().Create(client);
    preview->CloseCallback = [&app] { app.quit(); };
    preview->Execute("Stampa di prova", std::make_unique<FileReport>(file), 1, true);
    return app.exec();
}
