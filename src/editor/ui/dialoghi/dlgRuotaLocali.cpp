#include "dlgRuotaLocali.h"

#include "editor/RuotaLocali.h"
#include "editor/ui/PulsantiDialogo.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmDocumentBase.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace kelvo::editor::ui {

using framework::ui::MessageDlg;
using framework::ui::TMsgDlgType;

namespace {

constexpr int kRuoloIDNodo = Qt::UserRole;
constexpr int kRuoloTipo = Qt::UserRole + 1;
constexpr int kAnteprima = 140;

QIcon IconaTipo(int tipo)
{
    QStyle *s = QApplication::style();
    switch (tipo) {
    case 119: case 121: return s->standardIcon(QStyle::SP_DirIcon);
    case 120: return s->standardIcon(QStyle::SP_ComputerIcon);
    case 124: return s->standardIcon(QStyle::SP_DirHomeIcon);
    default: return s->standardIcon(QStyle::SP_FileIcon);
    }
}

} // namespace

TRuotaLocaliForm::TRuotaLocaliForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("RuotaLocaliForm");
    setWindowTitle("Ruota locali");
    auto *layout = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    layout->addLayout(body, 1);

    tree_ = new QTreeWidget(this);
    tree_->setObjectName("Tree");
    tree_->setHeaderHidden(true);
    tree_->setMinimumSize(300, 360);
    body->addWidget(tree_, 1);

    auto *right = new QVBoxLayout;
    body->addLayout(right);
    choices_ = new QButtonGroup(this);
    auto *rotazioni = new QGroupBox("Rotazione oraria", this);
    auto *gr = new QGridLayout(rotazioni);
    for (int k = 1; k <= 7; ++k) {
        auto *b = new QRadioButton(QString::fromUtf8(DidascaliaScelta(k)), rotazioni);
        b->setObjectName(QString("r%1").arg(k));
        choices_->addButton(b, k);
        gr->addWidget(b, (k - 1) / 2, (k - 1) % 2);
    }
    right->addWidget(rotazioni);
    auto *ribaltamenti = new QGroupBox("Ribaltamento", this);
    auto *gm = new QGridLayout(ribaltamenti);
    for (int k = 0; k < 8; ++k) {
        auto *b = new QRadioButton(QString::fromUtf8(DidascaliaScelta(8 + k)), ribaltamenti);
        b->setObjectName(QString("m%1").arg(k));
        choices_->addButton(b, 8 + k);
        gm->addWidget(b, k / 2, k % 2);
    }
    right->addWidget(ribaltamenti);
    preview_ = new QLabel(this);
    preview_->setObjectName("Anteprima");
    preview_->setFixedSize(kAnteprima, kAnteprima);
    preview_->setFrameShape(QFrame::Box);
    right->addWidget(preview_, 0, Qt::AlignHCenter);
    right->addStretch(1);
    connect(choices_, &QButtonGroup::idClicked, this, [this](int row) { RadioButtonClick(row); });

    auto *buttons = PulsantiOKAnnulla(this);
    disconnect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this,
            [this] { framework::ui::GuardAction([this] { Button1Click(); }, this); });
    layout->addWidget(buttons);
}

bool TRuotaLocaliForm::Prepare(document::TDocument &d)
{
    document_ = &d;
    tree_->clear();
    choice_ = -1;
    const std::vector<TNodoRotazione> nodi = NodiRotazione(d);
    int radice = 0;
    for (const auto &n : nodi)
        if (n.Tipo == 119) radice = n.ID;
    if (!radice) return false;
    std::map<int, QTreeWidgetItem *> items;
    auto *root = new QTreeWidgetItem(tree_);
    items[radice] = root;
    // Children follow their parents in the query's order; repeat until every reachable node is placed.
    bool placed = true;
    std::vector<bool> done(nodi.size(), false);
    while (placed) {
        placed = false;
        for (size_t i = 0; i < nodi.size(); ++i) {
            const auto &n = nodi[i];
            if (done[i]) continue;
            QTreeWidgetItem *item = nullptr;
            if (n.ID == radice) item = root;
            else if (auto p = items.find(n.ParentID); p != items.end()) item = new QTreeWidgetItem(p->second);
            if (!item) continue;
            done[i] = placed = true;
            items[n.ID] = item;
            item->setText(0, QString::fromStdString(n.Nome));
            item->setIcon(0, IconaTipo(n.Tipo));
            item->setData(0, kRuoloIDNodo, n.ID);
            item->setData(0, kRuoloTipo, n.Tipo);
            Qt::ItemFlags flags = item->flags() | Qt::ItemIsUserCheckable;
            if (!n.Locale()) flags |= Qt::ItemIsAutoTristate;
            item->setFlags(flags);
            item->setCheckState(0, Qt::Unchecked);
        }
    }
    tree_->expandAll();
    DrawPreview(-1);
    // Buildings and zones without rooms leave nothing to turn.
    return std::any_of(nodi.begin(), nodi.end(), [&](const TNodoRotazione &n) { return n.Locale() && items.count(n.ID); });
}

bool TRuotaLocaliForm::Execute(document::TDocument &d)
{
    if (!Prepare(d)) {
        MessageDlg(QString::fromUtf8(kNessunLocale), TMsgDlgType::Warning, QMessageBox::Ok, parentWidget());
        return false;
    }
    return exec() == QDialog::Accepted;
}

std::vector<int> TRuotaLocaliForm::TickedRooms() const
{
    std::vector<int> r;
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
        const int tipo = item->data(0, kRuoloTipo).toInt();
        if ((tipo == 123 || tipo == 126) && item->checkState(0) == Qt::Checked) r.push_back(item->data(0, kRuoloIDNodo).toInt());
        for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
    };
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) walk(tree_->topLevelItem(i));
    return r;
}

void TRuotaLocaliForm::Choose(const QString &name)
{
    const int row = RigaDellaScelta(name.toStdString());
    if (QAbstractButton *b = choices_->button(row)) {
        b->setChecked(true);
        RadioButtonClick(row);
    }
}

void TRuotaLocaliForm::RadioButtonClick(int row)
{
    choice_ = row;
    DrawPreview(row);
}

void TRuotaLocaliForm::DrawPreview(int row)
{
    QPixmap pix(kAnteprima, kAnteprima);
    pix.fill(Qt::white);
    if (row > 0) {
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c(kAnteprima / 2.0, kAnteprima / 2.0);
        const double r = kAnteprima / 2.0 - 12;
        p.setPen(QPen(Qt::lightGray, 1));
        p.drawEllipse(c, r, r);
        // North at the top; the arrow shows where north goes.
        auto point = [&](int code, double radius) {
            // Code 1 is south (bottom), then clockwise 45° apart.
            const double angle = M_PI / 2 + (code - 1) * M_PI / 4;
            return QPointF(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
        };
        p.setPen(QPen(Qt::gray, 2));
        p.drawLine(c, point(5, r));
        p.drawText(point(5, r + 8) + QPointF(-4, 4), "N");
        p.setPen(QPen(QColor(200, 0, 0), 3));
        const int n = RuotaEsposizione(5, row);
        p.drawLine(c, point(n, r));
        if (row >= 8) {
            // The mirroring axis, dashed.
            p.setPen(QPen(QColor(0, 0, 200), 1, Qt::DashLine));
            const int k = row - 8;
            const double angle = M_PI / 2 + (k / 2.0) * M_PI / 4;
            const QPointF a(c.x() + r * std::cos(angle), c.y() + r * std::sin(angle));
            p.drawLine(a, QPointF(2 * c.x() - a.x(), 2 * c.y() - a.y()));
        }
    }
    preview_->setPixmap(pix);
}

void TRuotaLocaliForm::Button1Click()
{
    if (choice_ < 0) {
        MessageDlg(QString::fromUtf8(kSelezionareRotazione), TMsgDlgType::Warning, QMessageBox::Ok, this);
        return;
    }
    const std::vector<int> rooms = TickedRooms();
    if (rooms.empty()) {
        MessageDlg(QString::fromUtf8(kSelezionareLocale), TMsgDlgType::Warning, QMessageBox::Ok, this);
        return;
    }
    RuotaLocali(*document_, rooms, choice_);
    accept();
}

} // namespace kelvo::editor::ui
