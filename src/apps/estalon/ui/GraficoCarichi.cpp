/*
 * Draws one load curve over the hours of the day and can save the picture. The constructor builds
 * series and axes once; afterwards Mostra and Svuota change only the points, and Mostra refits the
 * watt axis. SalvaBitmap takes the widget as it stands, so size and points come first.
 */
#include "apps/estalon/ui/GraficoCarichi.h"

#include "lib/util/Exceptions.h"

#include <QBuffer>
#include <QSaveFile>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>

namespace kelvo::estalon::ui {

TGraficoCarichi::TGraficoCarichi(QWidget *parent)
    : QChartView(parent), serie_(new QLineSeries), assex_(new QValueAxis), assey_(new QValueAxis)
{
    auto *grafico = new QChart;
    grafico->setTitle("ANDAMENTO CARICHI TERMICI");
    grafico->legend()->hide();
    grafico->addSeries(serie_);
    assex_->setRange(0, 23);
    assex_->setTickCount(24);
    assex_->setLabelFormat("%d");
    assex_->setTitleText("Ore giorno");
    assey_->setTitleText("[W]");
    assey_->setLabelFormat("%d");
    assey_->setRange(0, 1000);
    QFont etichette = assex_->labelsFont();
    etichette.setPointSizeF(std::max(5.0, etichette.pointSizeF() - 3));
    assex_->setLabelsFont(etichette);
    assey_->setLabelsFont(etichette);
    grafico->addAxis(assex_, Qt::AlignBottom);
    grafico->addAxis(assey_, Qt::AlignLeft);
    // Qt attaches a series to an axis only when both already belong to the chart.
    serie_->attachAxis(assex_);
    serie_->attachAxis(assey_);
    setChart(grafico);
    setRenderHint(QPainter::Antialiasing);
}

void TGraficoCarichi::Svuota() { serie_->clear(); }

void TGraficoCarichi::Mostra(const std::vector<double> &punti)
{
    serie_->clear();
    double minimo = 0, massimo = 0;
    for (size_t h = 0; h < punti.size(); ++h) {
        serie_->append(double(h), punti[h]);
        minimo = std::min(minimo, punti[h]);
        massimo = std::max(massimo, punti[h]);
    }
    // Zero stays on the axis: loads of 120 to 950 give 0 to 950 before rounding. With no points or
    // only zeros the limits would coincide, so the axis runs to 100.
    assey_->setRange(minimo, massimo > minimo ? massimo : minimo + 100);
    assey_->applyNiceNumbers();
}

void TGraficoCarichi::SalvaBitmap(const std::string &path)
{
    const QImage immagine = grab().toImage();
    QSaveFile file(QString::fromStdString(path));
    // commit replaces the target; a failure before it leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || !immagine.save(&file, "BMP") || !file.commit())
        throw EInOutError("Impossibile scrivere il diagramma \"" + path + "\": " + file.errorString().toStdString());
}

} // namespace kelvo::estalon::ui
