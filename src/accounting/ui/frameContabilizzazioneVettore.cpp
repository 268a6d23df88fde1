/*
 * Builds the page that edits the energy carriers of the accounting, with a grid of carriers above
 * the data of the focused one. The grid's rows are a copy read by RefreshGrid, while the editors
 * are bound to the page's data set, so focusing a row has to move that data set to the same ID.
 * DataSourceDataChange then decides from the record, the options and the generators which boxes,
 * panels and units appear. Edits to services or consumptions go through
 * edConsumoInvernalePropertiesChange, which relies on that visibility to recompute the
 * coefficients. The flag refreshing_ keeps a grid rebuild from being taken for a user's move.
 */
#include "accounting/ui/frameContabilizzazioneVettore.h"

#include "accounting/ContabilizzazioneVettori.h"
#include "accounting/ui/AccountingUiLocali.h"
#include "archives/ui/ScreenTipController.h"
#include "document/dmDocument.h"
#include "editor/ui/CampiPagina.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/ExceptionDisplay.h"
#include "framework/ui/KelvoUtilsUI.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsDB.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvo::accounting::ui {

using namespace framework::ui;

namespace {

// Null when the page has no document or one of another type, because dynamic_cast on a pointer
// yields null on a mismatch. The callers test for it and then do nothing.
document::TDocument *DocumentoVettori(QObject *page)
{
    return dynamic_cast<document::TDocument *>(GetDocumentOfComponent(page));
}

// A null or empty field reads as false, so AsBoolean is called only on a field that holds a value.
bool BooleanoVettore(const Variant &v) { return !v.IsNullOrEmpty() && v.AsBoolean(); }

// A row of the carrier's data: label, editor, unit.
QWidget *RigaVettore(QWidget *parent, const char *name, const QString &label, QWidget *editor, QLabel **unit)
{
    // The object name goes to the container, not to the editor, because the container is what
    // DataSourceDataChange shows or hides as one row. The label, the editor and the unit therefore
    // disappear together.
    auto *p = new QWidget(parent);
    p->setObjectName(name);
    auto *h = new QHBoxLayout(p);
    h->setContentsMargins(0, 0, 0, 0);
    auto *l = new QLabel(label, p);
    l->setMinimumWidth(120);
    h->addWidget(l);
    h->addWidget(editor);
    // The coefficients pass nullptr here since they have no unit. For the other rows the label is
    // created blank, and DataSourceDataChange fills it once the carrier is known.
    if (unit) {
        *unit = new QLabel(p);
        h->addWidget(*unit);
    }
    h->addStretch();
    return p;
}

} // namespace

TContabilizzazioneVettoreFrame::TContabilizzazioneVettoreFrame(QWidget *owner) : TPageBase(owner)
{
    setObjectName("ContabilizzazioneVettoreFrame");
    auto *v = new QVBoxLayout(this);

    gbVettori = new QGroupBox("Vettori energetici", this);
    gbVettori->setObjectName("gbVettori");
    auto *lv = new QVBoxLayout(gbVettori);
    auto *bar = new QHBoxLayout;
    sbInsert = new QToolButton(gbVettori);
    sbInsert->setObjectName("sbInsert");
    sbInsert->setText("Inserisci vettore elettrico");
    sbInsert->setToolTip("Inserisci vettore elettrico");
    sbDelete = new QToolButton(gbVettori);
    sbDelete->setObjectName("sbDelete");
    sbDelete->setText("Cancella vettore elettrico");
    sbDelete->setToolTip("Cancella vettore elettrico");
    bar->addWidget(sbInsert);
    bar->addWidget(sbDelete);
    bar->addStretch();
    lv->addLayout(bar);
    grdVettori = new QTableView(gbVettori);
    grdVettori->setObjectName("grdVettori");
    // The model belongs to the grid and has a single column with the name. The carrier's ID
    // travels in Qt::UserRole of the same item, which is how a focused row leads back to its
    // record.
    model_ = new QStandardItemModel(0, 1, grdVettori);
    model_->setHorizontalHeaderLabels({"Vettore"});
    grdVettori->setModel(model_);
    grdVettori->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdVettori->setSelectionMode(QAbstractItemView::SingleSelection);
    grdVettori->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdVettori->horizontalHeader()->setStretchLastSection(true);
    grdVettori->verticalHeader()->hide();
    lv->addWidget(grdVettori);
    v->addWidget(gbVettori);

    gbDatiVettore = new QGroupBox("Dati vettore", this);
    gbDatiVettore->setObjectName("gbDatiVettore");
    auto *ld = new QVBoxLayout(gbDatiVettore);
    gbServizi = new QGroupBox("Servizi coperti da vettore", gbDatiVettore);
    auto *ls = new QVBoxLayout(gbServizi);
    // Creates a check box bound to a field of the current carrier. The handlers are connected
    // further down, once all the widgets they touch exist.
    auto casella = [this](QWidget *parent, const char *name, const QString &caption, const std::string &field) {
        auto *c = new QCheckBox(caption, parent);
        c->setObjectName(name);
        Bind(c, field);
        return c;
    };
    ls->addWidget(cbClimatizzazioneInvernale =
                      casella(gbServizi, "cbClimatizzazioneInvernale", "Climatizzazione invernale", "Riscaldamento"));
    ls->addWidget(cbACS = casella(gbServizi, "cbACS", "ACS", "ACS"));
    ls->addWidget(cbAltriUsi = casella(gbServizi, "cbAltriUsi", "Altri usi", "AltriUsi"));
    ld->addWidget(gbServizi);

    // Creates a bound numeric editor with 0.0 as its lower limit. The upper limit is optional: the
    // coefficients pass 1.0, being shares of a whole, while consumptions and cost leave it open.
    auto numero = [this](const char *name, const std::string &field, const QString &format,
                         std::optional<double> max = std::nullopt) {
        TqxCurrencyEdit *e = editor::ui::CampoNumero(*this, field, format, 0.0, max);
        e->setObjectName(name);
        return e;
    };
    gbConsumi = new QGroupBox("Consumo teorico annuo", gbDatiVettore);
    auto *lc = new QVBoxLayout(gbConsumi);
    edConsumoInvernale = numero("edConsumoInvernale", "Q1vecli", ",0.00");
    edConsumoACS = numero("edConsumoACS", "Q1veacs", ",0.00");
    edConsumoAltriUsi = numero("edConsumoAltriUsi", "Q1veau", ",0.00");
    lc->addWidget(pnlConsumoInvernale = RigaVettore(gbConsumi, "pnlConsumoInvernale", "Q've,cli", edConsumoInvernale,
                                                    &lblUnitaInvernale));
    lc->addWidget(pnlConsumoACS = RigaVettore(gbConsumi, "pnlConsumoACS", "Q've,acs", edConsumoACS, &lblUnitaACS));
    lc->addWidget(pnlConsumoAltriUsi =
                      RigaVettore(gbConsumi, "pnlConsumoAltriUsi", "Q've,au", edConsumoAltriUsi, &lblUnitaAltriUsi));
    btnHelpConsumi = new archives::ui::TScreenTipHolder(gbConsumi);
    btnHelpConsumi->setObjectName("btnHelpConsumi");
    archives::ui::SetScreenTip(
        btnHelpConsumi, "Fabbisogno di energia termica utile",
        "Q've,cli: fabbisogno di energia termica utile applicato al singolo vettore energetico per la climatizzazione "
        "invernale\nQ've,acs: fabbisogno di energia termica utile applicato al singolo vettore energetico per l'acqua "
        "calda sanitaria\nQ've,au: fabbisogno di energia termica utile applicato al singolo vettore energetico per "
        "altri usi");
    lc->addWidget(btnHelpConsumi);
    ld->addWidget(gbConsumi);

    gbCoefficienti = new QGroupBox("Coefficienti di ripartizione", gbDatiVettore);
    auto *lk = new QVBoxLayout(gbCoefficienti);
    edkcli = numero("edkcli", "kcli", ",0.00", 1.0);
    edkacs = numero("edkacs", "kacs", ",0.00", 1.0);
    edkau = numero("edkau", "kau", ",0.00", 1.0);
    lk->addWidget(pnlkcli = RigaVettore(gbCoefficienti, "pnlkcli", "kcli", edkcli, nullptr));
    lk->addWidget(pnlkacs = RigaVettore(gbCoefficienti, "pnlkacs", "kacs", edkacs, nullptr));
    lk->addWidget(pnlkau = RigaVettore(gbCoefficienti, "pnlkau", "kau", edkau, nullptr));
    lk->addWidget(cbNoti = casella(gbCoefficienti, "cbNoti", "k noti", "knoti"));
    btnHelpCoefficienti = new archives::ui::TScreenTipHolder(gbCoefficienti);
    btnHelpCoefficienti->setObjectName("btnHelpCoefficienti");
    archives::ui::SetScreenTip(btnHelpCoefficienti, "Coefficienti di ripartizione",
                               "kcli: coefficiente di ripartizione per la climatizzazione invernale\nkacs: "
                               "coefficiente di ripartizione per l'acqua calda sanitaria\nkau: coefficiente di "
                               "ripartizione per altri usi");
    lk->addWidget(btnHelpCoefficienti);
    ld->addWidget(gbCoefficienti);

    edCosto = numero("edCosto", "C1ve", ",0.0000");
    pnlCosto = RigaVettore(gbDatiVettore, "pnlCosto", "Costo previsionale unitario c've", edCosto, &lblUnitaCosto);
    ld->addWidget(pnlCosto);
    v->addWidget(gbDatiVettore);
    v->addStretch();
    // Hidden until a row of the grid is focused, since without a carrier the editors have nothing
    // to show.
    gbDatiVettore->hide();

    // The default question box. It is a replaceable member, so sbDeleteClick can be run without a
    // dialog; any answer other than Yes, closing the box included, counts as a refusal.
    Confirm = [this](const QString &question) {
        return MessageDlg(question, TMsgDlgType::Information, QMessageBox::Yes | QMessageBox::No, this) ==
               QMessageBox::Yes;
    };
    connect(sbInsert, &QToolButton::clicked, this, [this] { GuardAction([this] { sbInsertClick(); }, this); });
    connect(sbDelete, &QToolButton::clicked, this, [this] { GuardAction([this] { sbDeleteClick(); }, this); });
    // This must come after setModel, which gives the view a new selection model; a connection made
    // earlier would stay on the old one.
    connect(grdVettori->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { GuardAction([this] { grdVettoriViewFocusedRecordChanged(); }, this); });
    // The boxes post at once; a change of a service or a consumption recomputes the shares.
    for (QCheckBox *c : {cbClimatizzazioneInvernale, cbACS, cbAltriUsi})
        connect(c, &QCheckBox::clicked, this, [this] {
            // The shares are written first and the record posted afterwards, so the service flag
            // and the coefficients that follow from it are stored in one post. The check on the
            // edit state is needed because the recomputation may have returned without changing
            // anything.
            GuardAction([this] {
                edConsumoInvernalePropertiesChange();
                if (db::TDataSet *ds = DataSource.DataSet(); ds && locali::InEdit(ds)) ds->Post();
            }, this);
        });
    // textEdited fires only for the user's typing, not when the editor is filled from the data.
    // With textChanged, merely moving to another carrier would recompute and write its
    // coefficients.
    for (TqxCurrencyEdit *e : {edConsumoInvernale, edConsumoACS, edConsumoAltriUsi})
        connect(e, &QLineEdit::textEdited, this, [this] { GuardAction([this] { edConsumoInvernalePropertiesChange(); }, this); });
    // Here toggled is wanted, because it also fires when the box changes with the record, and the
    // coefficient editors have to follow it then too.
    connect(cbNoti, &QCheckBox::toggled, this, [this] { cbNotiPropertiesEditValueChanged(); });
    // A null field stands for a change of the whole record. The rows are rebuilt for that, or when
    // Nome or Elettrico changes; an edit of Q1vecli, for example, leaves the grid alone and only
    // updates the panels.
    DataSource.OnDataChange = [this](db::TDataSource &, db::TField *field) {
        if (!field || field->FieldName() == "Nome" || field->FieldName() == "Elettrico") RefreshGrid();
        DataSourceDataChange();
    };
}

// The base class goes first, because both refreshes read the data set through DataSource.
void TContabilizzazioneVettoreFrame::BindData(const std::vector<db::TDataSet *> &dataSets, bool editable)
{
    TPageBase::BindData(dataSets, editable);
    RefreshGrid();
    DataSourceDataChange();
}

// What the page shows depends also on the general options and on the generators, which live in
// other tables. Their changes raise no event on this data set, so everything is read again on
// activation. The base class's answer is returned unchanged.
bool TContabilizzazioneVettoreFrame::ActivatePage(bool newlyCreated)
{
    const bool keep = TPageBase::ActivatePage(newlyCreated);
    RefreshGrid();
    DataSourceDataChange();
    return keep;
}

// Rebuilds the rows from a query and puts the focus back on the data set's current record, found
// by ID because its position may have changed. It does not move the data set. Without a data set
// or a document it leaves the grid as it is.
void TContabilizzazioneVettoreFrame::RefreshGrid()
{
    db::TDataSet *ds = DataSource.DataSet();
    document::TDocument *d = DocumentoVettori(this);
    if (refreshing_ || !ds || !d) return;
    // Removing rows and setting the current index both raise currentRowChanged. While the flag is
    // set the handler ignores those signals, which would otherwise post and relocate the record in
    // the middle of the rebuild.
    refreshing_ = true;
    const Variant current = ds->Active() && !ds->IsEmpty() ? ds->FieldByName("ID").Value() : Variant::Null();
    // removeRows keeps the column header; QStandardItemModel::clear would drop it as well.
    model_->removeRows(0, model_->rowCount());
    int focused = -1;
    if (ds->Active()) {
        // A private cursor: the page's record stays where it is.
        const db::ResultSet r = d->Connection.Query("SELECT ID, Nome FROM Contabilizzazione_Combustibili ORDER BY ID");
        for (const auto &row : r.rows) {
            auto *item = new QStandardItem(QString::fromStdString(row[1].IsNullOrEmpty() ? std::string()
                                                                                           : row[1].AsString()));
            item->setData(QVariant(qlonglong(row[0].AsInt64())), Qt::UserRole);
            model_->appendRow(item);
            // The row has just been appended, so its index is the count less one. With IDs 2, 5, 9
            // and current ID 5, the match comes when rowCount is 2, and focused becomes 1. It
            // stays -1 when the record is not in the list.
            if (!current.IsNullOrEmpty() && row[0].AsInt64() == current.AsInt64()) focused = model_->rowCount() - 1;
        }
    }
    if (focused >= 0) grdVettori->selectionModel()->setCurrentIndex(model_->index(focused, 0),
                                                                      QItemSelectionModel::ClearAndSelect);
    else grdVettori->selectionModel()->clearSelection();
    refreshing_ = false;
    // The handler was silenced during the rebuild, so the visibility of the data group has to be
    // settled here.
    gbDatiVettore->setVisible(grdVettori->selectionModel()->hasSelection());
}

// Brings the data set to the carrier of the focused row. Rows being rebuilt by RefreshGrid are
// ignored.
void TContabilizzazioneVettoreFrame::grdVettoriViewFocusedRecordChanged()
{
    if (refreshing_) return;
    db::TDataSet *ds = DataSource.DataSet();
    const QModelIndex index = grdVettori->selectionModel()->currentIndex();
    gbDatiVettore->setVisible(index.isValid());
    if (!ds || !index.isValid()) return;
    // Pending changes are stored before the cursor moves, so they stay with the carrier they were
    // typed for. If Post throws, Locate is not reached and GuardAction receives the exception.
    if (locali::InEdit(ds)) ds->Post();
    ds->Locate("ID", Variant(int64_t(index.data(Qt::UserRole).toLongLong())));
    DataSourceDataChange();
}

// Recomputes the whole state of the page from the current record, without keeping anything from
// the previous call. It can therefore be called as often as needed, and
// edConsumoInvernalePropertiesChange uses it to bring the panels up to date before reading them.
void TContabilizzazioneVettoreFrame::DataSourceDataChange()
{
    db::TDataSet *ds = DataSource.DataSet();
    document::TDocument *d = DocumentoVettori(this);
    if (!ds || !ds->Active() || !d) return;
    // The general data belong to another page and may not have been opened yet, and LeggiOpzioni
    // reads them from this data set.
    if (!d->Contabilizzazione_DatiGenerali.Active()) d->Contabilizzazione_DatiGenerali.Open();
    const TOpzioniContabilizzazione o = LeggiOpzioni(d->Contabilizzazione_DatiGenerali);
    // Set before the check for an empty list, so that the first electricity carrier can still be
    // inserted when there are no carriers at all.
    sbInsert->setEnabled(Editable() && InserimentoElettricoAbilitato(d->Connection));
    if (ds->IsEmpty()) {
        sbDelete->setEnabled(false);
        return;
    }
    const bool elettrico = BooleanoVettore(Campo("Elettrico"));
    sbDelete->setEnabled(Editable() && CancellazioneElettricoAbilitata(d->Connection, elettrico));
    const int stato = db::VarToIntZero(Campo("Stato"));
    const QString unit = QString::fromStdString(UnitaVettore(elettrico, stato));
    for (QLabel *l : {lblUnitaInvernale, lblUnitaACS, lblUnitaAltriUsi}) l->setText(unit);
    lblUnitaCosto->setText(QString::fromStdString(UnitaCostoVettore(elettrico, stato)));
    // A record being appended may not have an ID yet; it is then treated as a carrier with a
    // default set of generator services instead of querying for one.
    const Variant id = Campo("ID");
    const TServiziGeneratori g = id.IsNullOrEmpty() ? TServiziGeneratori {}
                                                    : ServiziBruciati(d->Connection, int(id.AsInt64()));
    // The three positions have the same meaning in all the arrays of this page: 0 is winter
    // heating, 1 is ACS, 2 is other uses. Changing the order in one place would attach a service
    // to another one's panel.
    const TVistaVettore v = VistaVettore(o, elettrico, g,
                                         {BooleanoVettore(Campo("Riscaldamento")), BooleanoVettore(Campo("ACS")),
                                          BooleanoVettore(Campo("AltriUsi"))});
    cbClimatizzazioneInvernale->setVisible(v.Servizi[0]);
    cbACS->setVisible(v.Servizi[1]);
    cbAltriUsi->setVisible(v.Servizi[2]);
    // A service's consumption and its coefficient share one flag, so a coefficient is never shown
    // without the consumption it is derived from.
    pnlConsumoInvernale->setVisible(v.Pannelli[0]);
    pnlkcli->setVisible(v.Pannelli[0]);
    pnlConsumoACS->setVisible(v.Pannelli[1]);
    pnlkacs->setVisible(v.Pannelli[1]);
    pnlConsumoAltriUsi->setVisible(v.Pannelli[2]);
    pnlkau->setVisible(v.Pannelli[2]);
    pnlCosto->setVisible(v.Costo);
    cbNotiPropertiesEditValueChanged();
}

// The coefficients can be typed only when the carrier is marked as having known ones and the page
// is editable. DataSourceDataChange calls this last, so the state is also right after a change of
// record.
void TContabilizzazioneVettoreFrame::cbNotiPropertiesEditValueChanged()
{
    for (TqxCurrencyEdit *e : {edkcli, edkacs, edkau}) e->setEnabled(Editable() && cbNoti->isChecked());
}

// Recomputes the three coefficients from the consumptions and writes them to the record. It serves
// both the service boxes and the consumption editors, and stops at once if the record cannot be
// modified.
void TContabilizzazioneVettoreFrame::edConsumoInvernalePropertiesChange()
{
    if (!InModifica()) return;
    // What is shown decides: a service whose box or panel is hidden counts as 0.
    DataSourceDataChange();
    const auto valore = [](TqxCurrencyEdit *e) { return db::VarToFloatZero(e->CurrentValue()); };
    // The consumptions come from the editors, so the value being typed counts already.
    // isVisibleTo(this) asks whether a panel would show if the page did; isVisible would be false
    // for every panel while the page itself is not on screen.
    const std::array<double, 3> k = CoefficientiRipartizione(
        {valore(edConsumoInvernale), valore(edConsumoACS), valore(edConsumoAltriUsi)},
        {pnlConsumoInvernale->isVisibleTo(this), pnlConsumoACS->isVisibleTo(this),
         pnlConsumoAltriUsi->isVisibleTo(this)});
    ScriviCampo("kcli", Variant(k[0]));
    ScriviCampo("kacs", Variant(k[1]));
    ScriviCampo("kau", Variant(k[2]));
}

// Adds the electricity carrier. The conditions are checked again here, because the method is
// public and can be called without going through the button.
void TContabilizzazioneVettoreFrame::sbInsertClick()
{
    db::TDataSet *ds = DataSource.DataSet();
    document::TDocument *d = DocumentoVettori(this);
    if (!ds || !d || !Editable() || !InserimentoElettricoAbilitato(d->Connection)) return;
    if (locali::InEdit(ds)) ds->Post();
    ds->Append();
    try {
        ds->FieldByName("Elettrico").SetAsBoolean(true);
        ds->FieldByName("Nome").SetAsString(kEnergiaElettrica);
        ds->Post();
    } catch (...) {
        // If a field or the post is refused, the half-made record is dropped before the error goes
        // on to the caller; otherwise the data set would stay in insert mode.
        ds->Cancel();
        throw;
    }
    // Holds only until DataSourceDataChange sets the button again according to
    // InserimentoElettricoAbilitato.
    sbInsert->setEnabled(false);
    RefreshGrid();
    DataSourceDataChange();
}

// Removes the current carrier if CancellazioneElettricoAbilitata allows it and the user agrees. An
// empty Confirm counts as a no, so nothing is deleted without an answer.
void TContabilizzazioneVettoreFrame::sbDeleteClick()
{
    db::TDataSet *ds = DataSource.DataSet();
    document::TDocument *d = DocumentoVettori(this);
    if (!ds || !d || !Editable() || ds->IsEmpty()) return;
    if (!CancellazioneElettricoAbilitata(d->Connection, BooleanoVettore(Campo("Elettrico")))) return;
    if (!Confirm || !Confirm("Eliminare il vettore elettrico?")) return;
    // Pending changes are discarded, not posted: the record is about to go, and a post could fail
    // on values that no longer matter.
    if (locali::InEdit(ds)) ds->Cancel();
    ds->Delete();
    RefreshGrid();
    DataSourceDataChange();
}

// Setting the current index raises currentRowChanged, so the data set follows as it does after a
// click. With 3 rows, 0 to 2 are accepted, while -1 and 3 return false and leave the focus alone.
bool FocusVettore(TContabilizzazioneVettoreFrame &Page, int Row)
{
    QAbstractItemModel *m = Page.grdVettori->model();
    if (Row < 0 || Row >= m->rowCount()) return false;
    Page.grdVettori->selectionModel()->setCurrentIndex(m->index(Row, 0), QItemSelectionModel::ClearAndSelect);
    return true;
}

} // namespace kelvo::accounting::ui
