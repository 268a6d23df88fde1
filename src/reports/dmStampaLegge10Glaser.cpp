#include "reports/dmStampaLegge10Glaser.h"

#include "engine/core/Utils.h"
#include "framework/DiagrammaGlaser.h"
#include "framework/KelvoUtils.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>

namespace kelvo::reports {

using namespace kelvo::engine;

namespace {
// Qt maps a PNG quality q to zlib level (100 - q) * 9 / 91: 85 gives level 1.
constexpr int kPngFastest = 85;
} // namespace

Bytes DisegnaSezioneStruttura(TStruttura &Struttura)
{
    if (Struttura.GetStratiCount() == 0) return {};
    Struttura.DrawGlaserDiagram(250, 250, true, true, true, false, 0, 1);
    if (const TDiagrammaGlaser *d = Struttura.GetDiagramma()) return framework::DiagrammaGlaserPng(*d);
    return {};
}

bool RipetiBilancio(TStruttura &Struttura, const IUNIStrutturaGlaser &Bilancio)
{
    // The conditions as the balance holds them: a ground element's outer side
    // is already the ground there.
    if (const IUNIStrutturaPtr t = Bilancio.GetStruttura()) Struttura.GetStruttura()->SetR(t->GetR());
    Struttura.SetExternalConditions(Bilancio.GetTe()->GetValues(), Bilancio.GetURe()->GetValues(), 0);
    Struttura.CalculateFromHumidity(Bilancio.GetTi()->GetValues(), Bilancio.GetURi()->GetValues(), 12, 1);
    return Struttura.CalculateGlaser();
}

Bytes DisegnaFoglioGlaser(TStruttura &Struttura, const std::function<void(int, const std::string &)> &Mese)
{
    // Printed 170 mm wide: 1900 pixels are about 280 dpi, as fine as the
    // month diagrams themselves are drawn (280 pixels each); twice that was
    // four times the pixels to encode and decode for the same diagrams.
    QImage foglio(1900, 985, QImage::Format_RGB32);
    foglio.fill(Qt::white);
    {
        QPainter painter(&foglio);
        QFont font("Arial");
        font.setBold(true);
        font.setPixelSize(30);
        painter.setFont(font);
        int m = Struttura.GetMesePartenza();
        for (int i = 0; i < 12; ++i) {
            const int x = (i % 4) * 420, y = (i / 4) * 335;
            Struttura.DrawGlaserDiagram(280, 280, false, false, true, true, 2, m);
            if (const TDiagrammaGlaser *d = Struttura.GetDiagramma())
                painter.drawImage(QPoint(x, y + 35), framework::PaintDiagrammaGlaser(*d));
            const std::string titolo =
                CapitalizeFirst(framework::KelvoFormatSettings().LongMonthNames[size_t(m - 1)]);
            painter.drawText(QRect(x, y, 280, 30), Qt::AlignCenter, QString::fromStdString(titolo));
            if (Mese) Mese(m, titolo);
            m = MeseSuccessivo(m);
        }
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The sheet is mostly white: zlib's fastest level makes a file hardly
    // larger in a fraction of the default level's time (one per structure).
    foglio.save(&buffer, "PNG", kPngFastest);
    return Bytes(png.begin(), png.end());
}

} // namespace kelvo::reports
