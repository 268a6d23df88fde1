#pragma once
// "Piano economico" of the energy audit: the 31 years of a measure's (or the
// whole scenario's) economic plan as a table and as bar charts, with the
// payback year marked.

#include "audit/PianoDiagnosi.h"

#include <QWidget>

#include <array>
#include <optional>

class QCheckBox;
class QTableWidget;
class QTabWidget;
class QChart;
class QChartView;

namespace kelvo::audit::ui {

class TPianoEconomicoDiagnosiForm : public QWidget {
    Q_OBJECT
public:
    explicit TPianoEconomicoDiagnosiForm(QWidget *parent = nullptr);

    void LoadPiano(const IXMLNodePtr &Piano);
    // Empty: no payback year.
    void SetAnnoRitorno(std::optional<double> Anni);
    int AnnoRitorno() const { return annoRitorno_; }
    void UpdateChart();
    // The check group's value: the indices of the checked items.
    QString ValoreDiagrammi() const;
    // The titles of the series the chart shows, in order.
    QStringList SerieMostrate() const;

    QTabWidget *Pagine;
    QTableWidget *Grid;
    std::array<QCheckBox *, 6> cgDiagrammi{};
    QChart *Chart;
    QChartView *ChartView;

signals:
    void Chiusa();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Colora();
    TPiano piano_{};
    int annoRitorno_ = -1;
};

} // namespace kelvo::audit::ui
