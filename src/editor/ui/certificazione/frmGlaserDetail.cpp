#include "frmGlaserDetail.h"

#include "editor/EdificioRisultati.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

namespace {
struct TColonnaMese {
    const char *Didascalia;
    double TMeseGlaser::*Campo;
    int Decimali;
};
const TColonnaMese kColonneGlaser[] = {
    {"Ti [°C]", &TMeseGlaser::Ti, 1},          {"Pi [Pa]", &TMeseGlaser::Pi, 0},
    {"Te [°C]", &TMeseGlaser::Te, 1},          {"Pe [Pa]", &TMeseGlaser::Pe, 0},
    {"Tsi,min [°C]", &TMeseGlaser::Tsi, 1},    {"fRsi,min", &TMeseGlaser::fRsi, 3},
    {"gc [kg/m²]", &TMeseGlaser::gc, 4},       {"Ma [kg/m²]", &TMeseGlaser::Ma, 4},
};
} // namespace

TGlaserDetail::TGlaserDetail(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("GlaserDetail"));
    setWindowTitle(QStringLiteral("Verifica termoigrometrica"));
    auto *layout = new QVBoxLayout(this);
    lblStruttura = new QLabel(this);
    lblStruttura->setObjectName(QStringLiteral("lblStruttura"));
    QFont f = lblStruttura->font();
    f.setBold(true);
    lblStruttura->setFont(f);
    layout->addWidget(lblStruttura);
    Griglia = new QTableWidget(0, 1 + int(std::size(kColonneGlaser)), this);
    Griglia->setObjectName(QStringLiteral("grdMesi"));
    QStringList titoli{QStringLiteral("Mese")};
    for (const TColonnaMese &c : kColonneGlaser) titoli << QString::fromUtf8(c.Didascalia);
    Griglia->setHorizontalHeaderLabels(titoli);
    Griglia->verticalHeader()->hide();
    Griglia->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Griglia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Griglia->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(Griglia, 1);
    resize(900, 440);
}

void TGlaserDetail::SetStruttura(const TStrutturaGlaser *Struttura)
{
    lblStruttura->setText(Struttura ? QString::fromStdString(Struttura->Struttura) : QString());
    Griglia->setRowCount(0);
    if (!Struttura) return;
    for (const TMeseGlaser &m : Struttura->Mesi) {
        const int r = Griglia->rowCount();
        Griglia->insertRow(r);
        Griglia->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(m.Mese)));
        for (int c = 0; c < int(std::size(kColonneGlaser)); ++c) {
            auto *item = new QTableWidgetItem(QString::fromStdString(FormattaNumero(m.*kColonneGlaser[c].Campo,
                                                                                    kColonneGlaser[c].Decimali)));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Griglia->setItem(r, c + 1, item);
        }
    }
    if (Griglia->rowCount() > 0) Griglia->selectRow(0);
}

void TGlaserDetail::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    emit Chiusa();
}

} // namespace kelvo::editor::ui
