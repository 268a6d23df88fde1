#include "framework/ui/frmVerificaDatiBase.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace kelvo::framework::ui {

namespace {

class LightBox : public QWidget {
public:
    explicit LightBox(TVerificaDatiBase &owner) : QWidget(&owner), owner_(owner) { setFixedSize(46, 72); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), palette().window());
        p.setBrush(QColor(60, 60, 60));
        p.drawRoundedRect(rect().adjusted(2, 2, -2, -2), 6, 6);
        // Red on top, yellow, green at the bottom; only the frame's light is lit.
        for (int lamp = 1; lamp <= 3; ++lamp) {
            QRect r(9, 4 + (lamp - 1) * 22, 28, 20);
            p.setBrush(owner_.LightFrame == lamp ? TVerificaDatiBase::LightColor(lamp) : QColor(90, 90, 90));
            p.drawEllipse(r);
        }
    }

private:
    TVerificaDatiBase &owner_;
};

QTableView *MakeGrid(QWidget *parent, QStandardItemModel *model)
{
    auto *grid = new QTableView(parent);
    grid->setModel(model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    return grid;
}

} // namespace

TVerificaDatiBase::TVerificaDatiBase(QWidget *parent)
    : QDialog(parent), modelEssenziali_(new QStandardItemModel(this)), modelImportanti_(new QStandardItemModel(this))
{
    setWindowTitle("Verifica dati");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    resize(880, 560);

    auto *layout = new QVBoxLayout(this);
    auto *middle = new QHBoxLayout;
    Splitter = new QSplitter(Qt::Vertical, this);
    Splitter->setChildrenCollapsible(false);
    auto section = [this](const QString &title, QStandardItemModel *model, QTableView *&grid) {
        auto *box = new QWidget(Splitter);
        auto *l = new QVBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        auto *heading = new QLabel(title, box);
        QFont f = heading->font();
        f.setBold(true);
        heading->setFont(f);
        l->addWidget(heading);
        grid = MakeGrid(box, model);
        l->addWidget(grid);
        Splitter->addWidget(box);
        connect(grid, &QTableView::doubleClicked, this, [this, grid](const QModelIndex &i) { GridDoubleClick(grid, i.row()); });
    };
    section("   Dati essenziali mancanti", modelEssenziali_, gridEssenziali);
    section("   Dati importanti mancanti", modelImportanti_, gridImportanti);
    middle->addWidget(Splitter, 1);
    PaintBox = new LightBox(*this);
    auto *right = new QVBoxLayout;
    right->addWidget(PaintBox);
    right->addStretch();
    middle->addLayout(right);
    layout->addLayout(middle);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    btnChiudi = new QPushButton("Chiudi", this);
    bottom->addWidget(btnChiudi);
    layout->addLayout(bottom);
    connect(btnChiudi, &QPushButton::clicked, this, &QDialog::reject);

    Timer1.setInterval(250);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        Tick();
        PaintBox->update();
    });
}

TVerificaDatiBase::~TVerificaDatiBase() = default;

QColor TVerificaDatiBase::LightColor(int frame)
{
    switch (frame) {
    case 1: return QColor(220, 30, 30);
    case 2: return QColor(240, 200, 0);
    case 3: return QColor(30, 180, 60);
    default: return QColor(90, 90, 90);
    }
}

void TVerificaDatiBase::FillGrid(QTableView *grid, QStandardItemModel *model, const TVerificaDatiTable &table)
{
    model->clear();
    model->setHorizontalHeaderLabels({"ID", "Controllo", "Descrizione", "Posizione"});
    for (const TVerificaDatiRow &r : table.Rows()) {
        QList<QStandardItem *> items {new QStandardItem(QString::number(r.ID)),
                                      new QStandardItem(QString::fromStdString(r.Controllo)),
                                      new QStandardItem(QString::fromStdString(r.Descrizione)),
                                      new QStandardItem(QString::fromStdString(r.Localizzazione))};
        model->appendRow(items);
    }
    grid->setColumnHidden(0, true);
    grid->setColumnHidden(1, true);
    grid->setColumnWidth(2, 300);
    grid->setColumnWidth(3, 410);
    if (model->rowCount() > 0) grid->setCurrentIndex(model->index(0, 2));
}

void TVerificaDatiBase::Prepare(TDocumentBase *document, const TDBVirtualTree *tree, IWaitCallback *callback)
{
    TVerificaDatiRules::Prepare(document, tree, callback);
    Timer1.start();
    FillGrid(gridEssenziali, modelEssenziali_, Essenziali);
    FillGrid(gridImportanti, modelImportanti_, Importanti);
    PaintBox->update();
}

bool TVerificaDatiBase::ShowResult() { return exec() == QDialog::Accepted; }

void TVerificaDatiBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A long finding reads whole: its row grows to its text, once the grids
    // have their fonts and widths.
    for (QTableView *grid : {gridEssenziali, gridImportanti}) grid->resizeRowsToContents();
}

bool TVerificaDatiBase::Execute(TDocumentBase *document, const TDBVirtualTree *tree, IWaitCallback *callback)
{
    Prepare(document, tree, callback);
    return ShowResult();
}

void TVerificaDatiBase::GridDoubleClick(QTableView *grid, int row)
{
    const TVerificaDatiTable &table = grid == gridEssenziali ? Essenziali : Importanti;
    if (row < 0 || size_t(row) >= table.Rows().size()) return;
    if (SelectRow(table.Rows()[size_t(row)])) accept();
}

} // namespace kelvo::framework::ui
