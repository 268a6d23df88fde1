#include "dlgTubazioni.h"

#include "archives/ui/FinestraArchivio.h"
#include "document/dmDocument.h"
#include "editor/CalcoliImpianto.h"
#include "editor/ui/dialoghi/dlgCalcoliImpianto.h"
#include "editor/ui/impianti/frmArchiveTubazioni.h"
#include "framework/ui/DBVirtualTreeView.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

using namespace framework::ui;
namespace imp = editor::impianti;

namespace {

QString TestoDecimaliLocale(const Variant &v, int decimali)
{
    return v.IsNullOrEmpty() ? QString() : framework::ui::FormatFixed(v.AsFloat(), decimali);
}

QVariant Dato(const Variant &v) { return v.IsNullOrEmpty() ? QVariant() : QVariant(qlonglong(v.AsInt64())); }
Variant DaDato(const QVariant &d) { return d.isValid() ? Variant(int64_t(d.toLongLong())) : Variant::Null(); }

} // namespace

TTubazioniForm::TTubazioniForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Tubazioni del circuito di distribuzione"));
    resize(1100, 420);
    auto *top = new QVBoxLayout(this);
    auto *comandi = new QHBoxLayout;
    sbInsert = new QPushButton(QStringLiteral("Inserisci tubazione"));
    sbInsert->setObjectName(QStringLiteral("sbInsert"));
    sbDelete = new QPushButton(QStringLiteral("Cancella tubazione"));
    sbDelete->setObjectName(QStringLiteral("sbDelete"));
    comandi->addWidget(sbInsert);
    comandi->addWidget(sbDelete);
    comandi->addStretch();
    top->addLayout(comandi);
    Grid = new QTableWidget(0, cColonne, this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // A pipe of the archive window may be dropped on the dialog.
    setAcceptDrops(true);
    Grid->viewport()->setAcceptDrops(true);
    installEventFilter(this);
    Grid->viewport()->installEventFilter(this);
    Grid->setHorizontalHeaderLabels({QStringLiteral("Descrizione"), QStringLiteral("Diametro [cm]"),
                                     QStringLiteral("U [W/mK]"), QStringLiteral("Lunghezza [m]"), QStringLiteral("Zona"),
                                     QStringLiteral("Direzione flusso"), QStringLiteral("krh"),
                                     QStringLiteral("Zona recupero"), QStringLiteral("v [m/s]")});
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setColumnWidth(cDescrizione, 240);
    Grid->setColumnWidth(cZona, 180);
    Grid->setColumnWidth(cZonaRecupero, 180);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    top->addWidget(Grid, 1);
    auto *b = new QDialogButtonBox;
    btnOk = b->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = b->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    top->addWidget(b);

    connect(sbInsert, &QPushButton::clicked, this, [this] { GuardAction([this] { sbInsertClick(); }, this); });
    connect(sbDelete, &QPushButton::clicked, this, [this] { GuardAction([this] { sbDeleteClick(); }, this); });
    connect(btnOk, &QPushButton::clicked, this, [this] { GuardAction([this] { btnOkClick(); }, this); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Grid, &QTableWidget::currentCellChanged, this, [this] { Aggiorna(); });
    connect(Grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *it) {
        if (loading_ || !rete_ || it->row() >= int(rete_->Righe.size())) return;
        imp::TRigaTubazione &r = rete_->Righe[size_t(it->row())];
        double v = 0;
        const Variant valore = framework::ui::ParseTypedNumber(it->text().trimmed(), v) ? Variant(v) : Variant::Null();
        if (it->column() == cDiametro) r.D = valore;
        if (it->column() == cl) r.l = valore;
        if (it->column() == cV) r.V = valore;
    });
}

TTubazioniForm::~TTubazioniForm()
{
    if (archivio_) archivio_->close();
}

void TTubazioniForm::Prepara(document::TDocument &Documento, const Variant &IDDistribuzione, bool ModoDiametro,
                             int Fluido, int Servizio)
{
    rete_ = std::make_unique<imp::TReteTubazioni>(Documento, IDDistribuzione, ModoDiametro, Fluido, Servizio);
    const imp::TColonneTubazioni &c = rete_->Colonne();
    Grid->setColumnHidden(cDirezione, !c.DirezioneFlusso);
    Grid->setColumnHidden(cDiametro, !c.Diametro);
    Grid->setColumnHidden(cDescrizione, !c.Descrizione);
    Grid->setColumnHidden(cU, !c.U);
    Grid->setColumnHidden(ckrh, !c.krh);
    Grid->setColumnHidden(cZonaRecupero, !c.ZonaRecupero);
    Grid->setColumnHidden(cV, !c.V);
    rete_->Carica();
    Carica();
    if (Grid->rowCount()) Grid->setCurrentCell(0, c.Descrizione ? cDescrizione : cDiametro);
    Aggiorna();
}

bool TTubazioniForm::Execute(document::TDocument &Documento, const Variant &IDDistribuzione, bool ModoDiametro,
                             int Fluido, int Servizio)
{
    Prepara(Documento, IDDistribuzione, ModoDiametro, Fluido, Servizio);
    return exec() == QDialog::Accepted;
}

void TTubazioniForm::Carica()
{
    loading_ = true;
    Grid->setRowCount(int(rete_->Righe.size()));
    for (int r = 0; r < Grid->rowCount(); ++r) RigaGriglia(r);
    loading_ = false;
}

// Cells that the rules lock are shaded and, for the zones, blank.
void TTubazioniForm::RigaGriglia(int r)
{
    const bool l = loading_;
    loading_ = true;
    imp::TRigaTubazione &riga = rete_->Righe[size_t(r)];
    const QColor chiuso = palette().color(QPalette::Base).darker(108);
    auto testo = [&](int col, const QString &s, bool editabile) {
        auto *it = new QTableWidgetItem(s);
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (!editabile) {
            it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            it->setBackground(chiuso);
        }
        Grid->setItem(r, col, it);
    };
    auto scelta = [&](int col, const std::vector<std::pair<QVariant, QString>> &voci, const Variant &valore,
                      bool editabile, std::function<void(const Variant &)> scrivi) {
        if (!editabile) {
            Grid->removeCellWidget(r, col);
            testo(col, QString(), false);
            return;
        }
        auto *c = new QComboBox;
        for (const auto &[d, s] : voci) c->addItem(s, d);
        c->setCurrentIndex(c->findData(Dato(valore)));
        Grid->setItem(r, col, new QTableWidgetItem);
        Grid->setCellWidget(r, col, c);
        connect(c, QOverload<int>::of(&QComboBox::activated), this, [this, c, r, scrivi] {
            if (loading_ || r >= int(rete_->Righe.size())) return;
            scrivi(DaDato(c->currentData()));
            // The row's cells are made again once the list has finished with its signal.
            QMetaObject::invokeMethod(
                this, [this, r] {
                    if (r < int(rete_->Righe.size())) RigaGriglia(r);
                },
                Qt::QueuedConnection);
        });
    };

    std::vector<std::pair<QVariant, QString>> tipi;
    db::TQXQuery &t = rete_->TipiTubazione();
    for (t.First(); !t.Eof(); t.Next())
        tipi.emplace_back(QVariant(qlonglong(t.FieldByName("ID").AsLargeInt())),
                          QString::fromStdString(t.FieldByName("Nome").AsString()));
    scelta(cDescrizione, tipi, riga.TuboID, true, [this, r](const Variant &v) { rete_->ScegliTipo(rete_->Righe[size_t(r)], v); });
    testo(cDiametro, TestoDecimaliLocale(riga.D, 1), true);
    testo(cU, TestoDecimaliLocale(riga.U, 3), false);
    testo(cl, TestoDecimaliLocale(riga.l, 3), true);
    std::vector<std::pair<QVariant, QString>> zone;
    for (const auto &z : rete_->Zone()) zone.emplace_back(Dato(z.ID), QString::fromStdString(z.Nome));
    scelta(cZona, zone, riga.ID_Zona, rete_->ZonaEditabile(riga),
           [this, r](const Variant &v) { rete_->Righe[size_t(r)].ID_Zona = v; });
    scelta(cDirezione, {{QVariant(qlonglong(0)), QStringLiteral("Immissione")}, {QVariant(qlonglong(1)), QStringLiteral("Estrazione")}},
           riga.DirezioneFlusso, true, [this, r](const Variant &v) { rete_->Righe[size_t(r)].DirezioneFlusso = v; });
    // krh: read-only, its calculator behind a button.
    auto *k = new QPushButton(TestoDecimaliLocale(riga.krh.IsNullOrEmpty() ? Variant(0.0) : riga.krh, 3));
    k->setToolTip(QStringLiteral("Calcola fattore recuperabilità delle perdite"));
    k->setEnabled(rete_->KrhEditabile(riga));
    Grid->setItem(r, ckrh, new QTableWidgetItem);
    Grid->setCellWidget(r, ckrh, k);
    connect(k, &QPushButton::clicked, this, [this, r] { GuardAction([this, r] { CalcolaKrh(r); }, this); });
    std::vector<std::pair<QVariant, QString>> recupero;
    for (const auto &z : rete_->ZoneRecupero()) recupero.emplace_back(Dato(z.ID), QString::fromStdString(z.Nome));
    scelta(cZonaRecupero, recupero, riga.ID_Zona_Recuperi, rete_->ZonaRecuperoEditabile(riga),
           [this, r](const Variant &v) { rete_->Righe[size_t(r)].ID_Zona_Recuperi = v; });
    testo(cV, TestoDecimaliLocale(riga.V, 1), true);
    loading_ = l;
}

void TTubazioniForm::Aggiorna() { sbDelete->setEnabled(Grid->currentRow() >= 0 && Grid->rowCount() > 0); }

void TTubazioniForm::CalcolaKrh(int Riga)
{
    if (Riga < 0 || Riga >= int(rete_->Righe.size())) return;
    imp::TRigaTubazione &r = rete_->Righe[size_t(Riga)];
    TCalcolaFattoreRecuperoForm dialog(this);
    if (!dialog.Execute(r.Ubicazione.IsNullOrEmpty() ? 0 : r.Ubicazione.AsInteger(), r.Rint, r.Rest)) return;
    r.Ubicazione = dialog.GetPosizione();
    r.Rint = dialog.GetRint();
    r.Rest = dialog.GetRest();
    r.krh = dialog.GetKrh();
    RigaGriglia(Riga);
}

void TTubazioniForm::sbInsertClick()
{
    if (!rete_) return;
    if (!rete_->Colonne().Descrizione) {
        const int r = rete_->AggiungiVuota();
        Carica();
        Grid->setCurrentCell(r, cDiametro);
        Aggiorna();
        return;
    }
    // The pipes archive as import window, limited to the circuit's fluid.
    if (!archivio_) {
        archivio_ = new TArchiveTubazioniForm(this);
        archivio_->setAttribute(Qt::WA_DeleteOnClose);
        archivio_->SetFiltroFluido(rete_->Colonne().DirezioneFlusso ? 2 : 1);
        QPointer<TTubazioniForm> dialogo(this);
        archivio_->ShowImport([dialogo](QObject *) {
            if (dialogo) GuardAction([dialogo] { dialogo->ImportaDallArchivio(); }, dialogo);
        });
        archives::ui::FitImportWindow(*archivio_);
    } else {
        archivio_->raise();
    }
}

void TTubazioniForm::ImportaDallArchivio()
{
    if (!archivio_ || !archivio_->Tree->Data().FocusedNode()) return;
    db::TDataSet *sorgente = archivio_->TreeDataSet();
    if (!sorgente || !sorgente->Active() || sorgente->IsEmpty()) return;
    if (sorgente->FieldByName("Tipo").AsInteger() != kTipoTubazione) return;
    const int r = rete_->AggiungiDaArchivio(*sorgente);
    Carica();
    Grid->setCurrentCell(r, cl);
    Aggiorna();
}

bool TTubazioniForm::AccettaTubazione(const QMimeData *Dati) const
{
    const auto *nodo = qobject_cast<const framework::ui::TDBVirtualTreeMimeData *>(Dati);
    return nodo && archivio_ && nodo->Source == archivio_->Tree &&
           framework::ui::CurrentArchiveForm() == archivio_.data() && archivio_->Tree->Data().FocusedNode();
}

bool TTubazioniForm::DropTubazioneDrop(const QMimeData *Dati)
{
    if (!AccettaTubazione(Dati)) return false;
    ImportaDallArchivio();
    return true;
}

bool TTubazioniForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this || watched == Grid->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *e = static_cast<QDragMoveEvent *>(event);
            if (AccettaTubazione(e->mimeData())) {
                e->setDropAction(Qt::CopyAction);
                e->accept();
            } else {
                e->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto *e = static_cast<QDropEvent *>(event);
            bool fatto = false;
            GuardAction([&] { fatto = DropTubazioneDrop(e->mimeData()); }, this);
            if (fatto) {
                e->setDropAction(Qt::CopyAction);
                e->accept();
            } else {
                e->ignore();
            }
            return true;
        }
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TTubazioniForm::sbDeleteClick()
{
    const int r = Grid->currentRow();
    if (r < 0 || r >= int(rete_->Righe.size())) return;
    if (MessageDlg(QString::fromUtf8(imp::kMsgCancellaTubazione), TMsgDlgType::Confirmation,
                   QMessageBox::Yes | QMessageBox::No, this) != QMessageBox::Yes)
        return;
    rete_->Righe.erase(rete_->Righe.begin() + r);
    Carica();
    Aggiorna();
}

void TTubazioniForm::btnOkClick()
{
    if (!rete_) return;
    if (const auto r = rete_->PrimaRigaIncompleta()) Grid->setCurrentCell(int(*r), 0);
    rete_->Conferma();
    accept();
}

} // namespace kelvo::editor::ui
