#pragma once
// A legend entry of a coloured grid: a small square of the colour a cell
// takes, painted by itself so that no style leaves it blank, and its text.

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace kelvo::framework::ui {

class TCampioneColore : public QWidget {
public:
    TCampioneColore(const QColor &colore, QWidget *parent) : QWidget(parent), colore_(colore)
    {
        setFixedSize(24, 14);
        setProperty("colore", colore);
    }
    const QColor &Colore() const { return colore_; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), colore_);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor colore_;
};

// One row of a legend: the square (object name "campione") and its text.
inline QWidget *RigaLegenda(QWidget *parent, const QColor &colore, const QString &testo)
{
    auto *riga = new QWidget(parent);
    auto *h = new QHBoxLayout(riga);
    h->setContentsMargins(0, 0, 0, 0);
    auto *c = new TCampioneColore(colore, riga);
    c->setObjectName(QStringLiteral("campione"));
    h->addWidget(c);
    h->addWidget(new QLabel(testo, riga));
    h->addStretch();
    return riga;
}

} // namespace kelvo::framework::ui
