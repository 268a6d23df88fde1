#pragma once
// "Dettaglio": the breakdown of one certification's figures beside the audit
// results page, in a table and a bar chart: the balance terms of heating,
// hot water or cooling (standard beside audit), or the theoretical
// consumption of a fuel or of electricity split by use.

#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>
#include <string>

class QChart;
class QChartView;
class QGroupBox;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;

namespace kelvo::document {
class TDocument;
}

namespace kelvo::audit::ui {

class TDettaglioCalcoliDiagnosiForm : public QWidget {
    Q_OBJECT
public:
    explicit TDettaglioCalcoliDiagnosiForm(QWidget *parent = nullptr);

    void ShowRiscaldamento(document::TDocument &Documento, int IDCertificazione);
    void ShowAcquaCalda(document::TDocument &Documento, int IDCertificazione);
    void ShowRaffrescamento(document::TDocument &Documento, int IDCertificazione);
    void ShowCombustibile(document::TDocument &Documento, int IDCertificazione, const std::string &Unita,
                          const std::string &Nome, double Prezzo, int32_t IDCombustibile);
    void ShowElettrico(document::TDocument &Documento, int IDCertificazione, double Prezzo);

    // The chart's categories and the values of its two series, as drawn.
    QStringList CategorieGrafico() const;
    QList<qreal> ValoriSerie(int Serie) const;
    QStringList TitoliSerie() const;

    QTabWidget *Pagine;
    QTableWidget *Grid;
    QGroupBox *gbLegenda;
    QPlainTextEdit *Legenda;
    QChart *Chart;
    QChartView *ChartView;

signals:
    void Chiusa();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // What the chart draws of a table row: its second and third columns.
    struct TBarra {
        QString Descrizione;
        std::optional<double> Primo, Secondo;
    };
    std::vector<TBarra> barre_;
    enum class TLayout { Bilancio, Combustibile, Elettrico };
    void Prepara(const QString &Caption, const QString &TestoLegenda, TLayout Layout, const QStringList &Colonne);
    void ShowBilancio(document::TDocument &Documento, int IDCertificazione, int Stagione);
    void Disegna(const QString &Titolo, const QString &Primo, const QString &Secondo);
};

} // namespace kelvo::audit::ui
