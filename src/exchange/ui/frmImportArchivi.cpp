#include "exchange/ui/frmImportArchivi.h"

#include "exchange/ImportArchivi.h"
#include "framework/WaitDialog.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/Dialogs.h"
#include "lib/util/Exceptions.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvo::exchange::ui {

namespace {

constexpr int kAltezzaRiga = 28;
constexpr int kFotogrammi = 8;

// The mark of the kind being copied: an arc that turns one step a frame.
QPixmap Fotogramma(int n)
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < kFotogrammi; ++i) {
        const double a = 2 * std::numbers::pi * i / kFotogrammi;
        QColor c(30, 110, 200);
        c.setAlphaF(0.15 + 0.85 * double((i - n + 2 * kFotogrammi) % kFotogrammi) / (kFotogrammi - 1));
        g.setBrush(c);
        g.setPen(Qt::NoPen);
        g.drawEllipse(QPointF(16 + 10 * std::cos(a), 16 + 10 * std::sin(a)), 3, 3);
    }
    return p;
}

QPixmap Spunta()
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(40, 150, 60), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawPolyline(QPolygonF({QPointF(7, 17), QPointF(13, 23), QPointF(25, 9)}));
    return p;
}

} // namespace

TSelezioneArchiviForm::TSelezioneArchiviForm(QWidget *parent) : QDialog(parent)
{
    auto *layout = new QVBoxLayout(this);
    barra_ = new QWidget(this);
    auto *sopra = new QHBoxLayout(barra_);
    sopra->setContentsMargins(0, 0, 0, 0);
    tutti_ = new QPushButton("Seleziona tutto", barra_);
    nessuno_ = new QPushButton("Deseleziona tutto", barra_);
    sopra->addWidget(tutti_);
    sopra->addWidget(nessuno_);
    sopra->addStretch(1);
    layout->addWidget(barra_);
    grid_ = new QTableWidget(0, 3, this);
    grid_->setObjectName("Grid");
    grid_->setHorizontalHeaderLabels({"", "Archivio", ""});
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(kAltezzaRiga);
    grid_->setShowGrid(false);
    grid_->setFocusPolicy(Qt::NoFocus);
    grid_->setSelectionMode(QAbstractItemView::NoSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setSectionsMovable(false);
    grid_->setColumnWidth(0, 36);
    grid_->setColumnWidth(2, 50);
    grid_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    layout->addWidget(grid_, 1);
    auto *sotto = new QHBoxLayout;
    sotto->addStretch(1);
    ok_ = new QPushButton("OK", this);
    ok_->setDefault(true);
    ok_->setEnabled(false);
    annulla_ = new QPushButton("Annulla", this);
    sotto->addWidget(ok_);
    sotto->addWidget(annulla_);
    layout->addLayout(sotto);
    timer_ = new QTimer(this);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, [this] {
        if (corrente_ < 0) return;
        fotogramma_ = (fotogramma_ + 1) % kFotogrammi;
        grid_->scrollToItem(grid_->item(corrente_, 1));
        Disegna(corrente_);
    });
    connect(tutti_, &QPushButton::clicked, this, [this] { Seleziona(true); });
    connect(nessuno_, &QPushButton::clicked, this, [this] { Seleziona(false); });
    connect(ok_, &QPushButton::clicked, this, [this] { Ok(); });
    connect(annulla_, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() != 0 || item->row() < 0 || std::size_t(item->row()) >= archivi_.size()) return;
        TArchivio &a = archivi_[std::size_t(item->row())];
        const bool scelto = item->checkState() == Qt::Checked;
        if (scelto == a.Scelto) return;
        a.Scelto = scelto;
        a.Stato = Inattivo;
        AggiornaControlli();
    });
}

TSelezioneArchiviForm::TArchivio &TSelezioneArchiviForm::AddArchive(const std::string &testo, int chiave)
{
    if (testo.empty()) throw EAssertionFailed("Archivio senza nome");
    archivi_.push_back({testo, true, chiave, Inattivo});
    return archivi_.back();
}

bool TSelezioneArchiviForm::IsSelected(int chiave) const
{
    return std::any_of(archivi_.begin(), archivi_.end(), [&](const TArchivio &a) { return a.Chiave == chiave && a.Scelto; });
}

void TSelezioneArchiviForm::Riempi()
{
    const QSignalBlocker block(grid_);
    grid_->setRowCount(int(archivi_.size()));
    for (int r = 0; r < int(archivi_.size()); ++r) {
        auto *c = new QTableWidgetItem;
        c->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        c->setCheckState(archivi_[std::size_t(r)].Scelto ? Qt::Checked : Qt::Unchecked);
        grid_->setItem(r, 0, c);
        auto *t = new QTableWidgetItem(QString::fromStdString(archivi_[std::size_t(r)].Testo));
        t->setFlags(Qt::ItemIsEnabled);
        grid_->setItem(r, 1, t);
        auto *s = new QTableWidgetItem;
        s->setFlags(Qt::ItemIsEnabled);
        grid_->setItem(r, 2, s);
    }
}

void TSelezioneArchiviForm::AggiornaControlli()
{
    const bool scelti = std::any_of(archivi_.begin(), archivi_.end(), [](const TArchivio &a) { return a.Scelto; });
    ok_->setEnabled(!running_ && scelti);
    annulla_->setEnabled(!running_);
    tutti_->setEnabled(!running_ && archivi_.size() > 1);
    nessuno_->setEnabled(!running_ && archivi_.size() > 1);
    // The editable flag is no tick: the grid's change signal stays quiet.
    const QSignalBlocker block(grid_);
    for (int r = 0; r < grid_->rowCount(); ++r)
        if (QTableWidgetItem *c = grid_->item(r, 0))
            c->setFlags(running_ ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
}

void TSelezioneArchiviForm::Seleziona(bool scelto)
{
    for (TArchivio &a : archivi_) {
        a.Scelto = scelto;
        a.Stato = Inattivo;
    }
    Riempi();
    AggiornaControlli();
}

void TSelezioneArchiviForm::Disegna(int riga)
{
    if (riga < 0 || riga >= grid_->rowCount()) return;
    QTableWidgetItem *s = grid_->item(riga, 2);
    if (!s) return;
    switch (archivi_[std::size_t(riga)].Stato) {
    case InCorso: s->setIcon(QIcon(Fotogramma(fotogramma_))); break;
    case Fatto: s->setIcon(QIcon(Spunta())); break;
    default: s->setIcon(QIcon()); break;
    }
}

void TSelezioneArchiviForm::AvanzaQui()
{
    timer_->stop();
    if (!running_) return;
    if (corrente_ >= 0) {
        archivi_[std::size_t(corrente_)].Stato = Fatto;
        Disegna(corrente_);
    }
    int prossimo = corrente_ + 1;
    while (prossimo < int(archivi_.size()) && !archivi_[std::size_t(prossimo)].Scelto) ++prossimo;
    if (prossimo >= int(archivi_.size())) {
        corrente_ = -1;
        return;
    }
    corrente_ = prossimo;
    fotogramma_ = 0;
    archivi_[std::size_t(corrente_)].Stato = InCorso;
    Disegna(corrente_);
    timer_->start();
}

void TSelezioneArchiviForm::Avanza()
{
    if (QThread::currentThread() == thread()) AvanzaQui();
    else QMetaObject::invokeMethod(this, [this] { AvanzaQui(); }, Qt::QueuedConnection);
}

void TSelezioneArchiviForm::Termina()
{
    timer_->stop();
    for (std::size_t r = 0; r < archivi_.size(); ++r)
        if (archivi_[r].Stato == InCorso) {
            archivi_[r].Stato = Fatto;
            Disegna(int(r));
        }
    running_ = false;
    corrente_ = -1;
}

void TSelezioneArchiviForm::Ok()
{
    running_ = true;
    corrente_ = -1;
    for (std::size_t r = 0; r < archivi_.size(); ++r) {
        archivi_[r].Stato = Inattivo;
        Disegna(int(r));
    }
    AggiornaControlli();
    if (!job_) {
        running_ = false;
        QDialog::reject();
        return;
    }
    AvanzaQui();
    try {
        framework::RunInWaitThread(job_);
        // The worker's last steps arrive before the window closes.
        framework::ProcessWaitMessages();
        Termina();
        completato_ = true;
        accept();
    } catch (...) {
        errore_ = std::current_exception();
        Termina();
        QDialog::reject();
    }
}

void TSelezioneArchiviForm::closeEvent(QCloseEvent *event)
{
    if (running_) event->ignore();
    else QDialog::closeEvent(event);
}

void TSelezioneArchiviForm::reject()
{
    if (!running_) QDialog::reject();
}

bool TSelezioneArchiviForm::Execute(const std::string &caption, const std::function<void()> &job)
{
    if (archivi_.empty()) throw EAssertionFailed("Nessun archivio da scegliere");
    setWindowTitle(QString::fromStdString(caption));
    job_ = job;
    completato_ = false;
    errore_ = nullptr;
    barra_->setVisible(archivi_.size() > 1);
    Riempi();
    AggiornaControlli();
    const int righe = std::min<int>(int(archivi_.size()), 18);
    resize(360, righe * kAltezzaRiga + 21 + 60 + (archivi_.size() > 1 ? 40 : 0));
    exec();
    if (errore_) std::rethrow_exception(errore_);
    return completato_;
}

void ImportaArchiviPrecedenti(framework::TDocsManager &manager, QWidget *parent)
{
    const std::string cartella = CartellaDatiKelvo2();
    std::string archivio;
    try {
        archivio = ArchivioKelvo2(cartella);
    } catch (const EKelvo2NonInstallato &e) {
        framework::ui::MessageDlg(QString::fromUtf8(e.what()), framework::ui::TMsgDlgType::Information, QMessageBox::Ok, parent);
        return;
    } catch (const EWarning &e) {
        framework::ui::MessageDlg(QString::fromUtf8(e.what()), framework::ui::TMsgDlgType::Warning, QMessageBox::Ok, parent);
        return;
    }
    TSelezioneArchiviForm form(parent);
    for (std::size_t k = 0; k < kArchiviKelvo2.size(); ++k) form.AddArchive(kArchiviKelvo2[k], int(k));
    const bool fatto = form.Execute(kCaptionImportaArchiviKelvo2, [&] {
        std::set<int> scelti;
        for (const auto &a : form.Archivi())
            if (a.Scelto) scelti.insert(a.Chiave);
        ImportaArchiviKelvo2(manager, archivio, cartella, scelti, [&](int) { form.Avanza(); });
    });
    if (fatto)
        framework::ui::MessageDlg(QString::fromUtf8(kMsgImportazioneArchiviRiuscita), framework::ui::TMsgDlgType::Information,
                                  QMessageBox::Ok, parent);
}

} // namespace kelvo::exchange::ui
