#pragma once
// The line chart of the results window and of the report's diagrams: title
// "ANDAMENTO CARICHI TERMICI", no legend, hours 0 to 23 along "Ore giorno",
// watts along "[W]", one line series.

#include <QtCharts/QChartView>

#include <string>
#include <vector>

class QLineSeries;
class QValueAxis;

namespace kelvo::estalon::ui {

class TGraficoCarichi : public QChartView {
public:
    explicit TGraficoCarichi(QWidget *parent = nullptr);

    // Clears the series and appends the points in hour order.
    void Mostra(const std::vector<double> &punti);
    void Svuota();
    QLineSeries *Serie() const { return serie_; }
    // The chart drawn at its size into a bitmap file written whole (BMP).
    // Raises EInOutError when it cannot be written.
    void SalvaBitmap(const std::string &path);

private:
    QLineSeries *serie_;
    QValueAxis *assex_, *assey_;
};

} // namespace kelvo::estalon::ui
