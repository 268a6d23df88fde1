#include "wordprocessor/ui/dlgWPParagraph.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

#include "framework/ui/Dialogs.h"
#include "framework/ui/qxEdit.h"
#include "lib/util/Variant.h"
#include "wordprocessor/TEUtils.h"
#include "wordprocessor/ui/TEUtils.h"

namespace kelvo::wp {

using framework::ui::TqxSpinEdit;

namespace {
QString ParaTr(const char *text) { return QCoreApplication::translate("TWPParagraph", text); }

TqxSpinEdit *ParaSpinEdit(QWidget *parent, bool floating, double min, double max, double step)
{
    auto *e = new TqxSpinEdit(parent);
    e->SetValueType(floating ? framework::TcxSpinEditValueType::vtFloat : framework::TcxSpinEditValueType::vtInt);
    if (floating) e->SetDecimalPlaces(2);
    e->SetMinValue(min);
    e->SetMaxValue(max);
    e->SetIncrement(step);
    e->SetNullable(true);
    e->SetEditValue(Variant::Null());
    return e;
}

QVariant ParaValueOf(const TqxSpinEdit *e)
{
    const Variant v = e->EditValue();
    return v.IsNullOrEmpty() ? QVariant() : QVariant(v.AsFloat());
}

void ParaSetCm(TqxSpinEdit *e, const QVariant &twips, bool absolute = false)
{
    if (twips.isNull()) {
        e->SetEditValue(Variant::Null());
        return;
    }
    const int t = twips.toInt();
    e->SetValue(TwipsToCm2(absolute ? std::abs(t) : t));
}

// The list shows "Minima" before "Esatta", while the format codes exact
// spacing as 3 and at-least spacing as 4.
int SpacingIndexOfCode(int code) { return code == 3 ? 4 : code == 4 ? 3 : code; }
int SpacingCodeOfIndex(int index) { return SpacingIndexOfCode(index); }

QGroupBox *ParaChoices(const QString &caption, const QStringList &items, QButtonGroup *&group, QWidget *parent)
{
    auto *box = new QGroupBox(caption, parent);
    auto *v = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], box);
        group->addButton(b, i);
        v->addWidget(b);
    }
    group->button(0)->setChecked(true);
    return box;
}
} // namespace

TWPParagraph::TWPParagraph(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(ParaTr("Paragrafo"));
    auto *box = new QVBoxLayout(this);
    pages_ = new QStackedWidget(this);
    box->addWidget(pages_, 1);

    auto *tsParagraph = new QWidget(pages_);
    auto *grid = new QGridLayout(tsParagraph);
    int row = 0;
    grid->addWidget(new QLabel("<b>" + ParaTr("Generale") + "</b>", tsParagraph), row++, 0, 1, 4);
    grid->addWidget(new QLabel(ParaTr("Allineamento:"), tsParagraph), row, 0);
    cbAlign = new QComboBox(tsParagraph);
    cbAlign->addItems({ParaTr("A sinistra"), ParaTr("Centrato"), ParaTr("A destra"), ParaTr("Giustificato")});
    grid->addWidget(cbAlign, row++, 1);
    grid->addWidget(new QLabel("<b>" + ParaTr("Rientri") + "</b>", tsParagraph), row++, 0, 1, 4);
    edLeftIdent = ParaSpinEdit(tsParagraph, true, -55.84, 55.84, 0.1);
    edRightIdent = ParaSpinEdit(tsParagraph, true, -55.84, 55.84, 0.1);
    edFirstIdent = ParaSpinEdit(tsParagraph, true, 0, 55.84, 0.1);
    cbIndent = new QComboBox(tsParagraph);
    cbIndent->addItems({ParaTr("(nessuno)"), ParaTr("Prima linea"), ParaTr("Sporgente")});
    grid->addWidget(new QLabel(ParaTr("Sinistra:"), tsParagraph), row, 0);
    grid->addWidget(edLeftIdent, row, 1);
    grid->addWidget(new QLabel(ParaTr("Speciale:"), tsParagraph), row, 2);
    grid->addWidget(cbIndent, row++, 3);
    grid->addWidget(new QLabel(ParaTr("Destra:"), tsParagraph), row, 0);
    grid->addWidget(edRightIdent, row, 1);
    grid->addWidget(new QLabel(ParaTr("Rientra di:"), tsParagraph), row, 2);
    grid->addWidget(edFirstIdent, row++, 3);
    grid->addWidget(new QLabel("<b>" + ParaTr("Spaziatura") + "</b>", tsParagraph), row++, 0, 1, 4);
    edSpaceBefore = ParaSpinEdit(tsParagraph, false, 0, 1584, 6);
    edSpaceAfter = ParaSpinEdit(tsParagraph, false, 0, 1584, 6);
    cbLineSpacingType = new QComboBox(tsParagraph);
    cbLineSpacingType->addItems({ParaTr("Singola"), ParaTr("1,5 righe"), ParaTr("Doppia"), ParaTr("Minima"),
                                 ParaTr("Esatta"), ParaTr("Multipla")});
    edLineSpacingValue = ParaSpinEdit(tsParagraph, true, 1, 132, 0.5);
    lblUMLineSpacingValue = new QLabel(tsParagraph);
    grid->addWidget(new QLabel(ParaTr("Prima:"), tsParagraph), row, 0);
    grid->addWidget(edSpaceBefore, row, 1);
    grid->addWidget(new QLabel(ParaTr("Interlinea:"), tsParagraph), row, 2);
    grid->addWidget(cbLineSpacingType, row++, 3);
    grid->addWidget(new QLabel(ParaTr("Dopo:"), tsParagraph), row, 0);
    grid->addWidget(edSpaceAfter, row, 1);
    grid->addWidget(new QLabel(ParaTr("Valore:"), tsParagraph), row, 2);
    auto *valueRow = new QHBoxLayout;
    // The value as wide as the fields beside it; the unit only as wide as "pt".
    valueRow->addWidget(edLineSpacingValue, 1);
    lblUMLineSpacingValue->setFixedWidth(lblUMLineSpacingValue->fontMetrics().horizontalAdvance("pt") + 6);
    valueRow->addWidget(lblUMLineSpacingValue);
    grid->addLayout(valueRow, row++, 3);
    grid->setRowStretch(row, 1);
    pages_->addWidget(tsParagraph);

    auto *tsTabs = new QWidget(pages_);
    auto *tabs = new QGridLayout(tsTabs);
    tabs->addWidget(new QLabel(ParaTr("Posizione tabulazioni"), tsTabs), 0, 0);
    edTabPos = ParaSpinEdit(tsTabs, true, -55.87, 55.87, 0.1);
    tabs->addWidget(edTabPos, 1, 0);
    lbTabs = new QListWidget(tsTabs);
    tabs->addWidget(lbTabs, 2, 0, 3, 1);
    tabs->addWidget(new QLabel(ParaTr("Tabulazione predefinita"), tsTabs), 0, 1);
    edDefTabPos = ParaSpinEdit(tsTabs, true, -55.87, 55.87, 0.1);
    edDefTabPos->SetNullable(false);
    tabs->addWidget(edDefTabPos, 1, 1);
    lblDeletedTabs = new QLabel(tsTabs);
    tabs->addWidget(lblDeletedTabs, 2, 1);
    tabs->addWidget(ParaChoices(ParaTr("Allineamento"),
                            {ParaTr("A sinistra"), ParaTr("A destra"), ParaTr("Al centro"), ParaTr("Decimale")},
                            gbAlignment, tsTabs),
                    5, 0);
    tabs->addWidget(ParaChoices(ParaTr("Carattere di riempimento"),
                            {ParaTr("1 Nessuno"), "2 .......", "3 -------", "4 _____"}, gbChar, tsTabs),
                    5, 1);
    auto *tabButtons = new QHBoxLayout;
    btnSetTab = new QPushButton(ParaTr("Imposta"), tsTabs);
    btnDeleteTab = new QPushButton(ParaTr("Cancella"), tsTabs);
    btnDeleteAllTabs = new QPushButton(ParaTr("Cancella tutto"), tsTabs);
    for (QPushButton *b : {btnSetTab, btnDeleteTab, btnDeleteAllTabs}) {
        b->setAutoDefault(false);
        tabButtons->addWidget(b);
    }
    tabs->addLayout(tabButtons, 6, 0, 1, 2);
    pages_->addWidget(tsTabs);

    auto *buttons = new QHBoxLayout;
    btnTabs = new QPushButton(ParaTr("Tabulazioni..."), this);
    btnOK = new QPushButton(ParaTr("OK"), this);
    btnCancel = new QPushButton(ParaTr("Annulla"), this);
    btnOK->setDefault(true);
    buttons->addWidget(btnTabs);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    box->addLayout(buttons);

    connect(btnTabs, &QPushButton::clicked, this, [this] { btnTabsClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        ApplyChanges();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSetTab, &QPushButton::clicked, this, [this] { btnSetTabClick(); });
    connect(btnDeleteTab, &QPushButton::clicked, this, [this] { btnDeleteTabClick(); });
    connect(btnDeleteAllTabs, &QPushButton::clicked, this, [this] { btnDeleteAllTabsClick(); });
    connect(lbTabs, &QListWidget::itemClicked, this, [this] { lbTabsClick(); });
    connect(edTabPos, &TqxSpinEdit::EditValueChanged, this, [this] { UpdateTabButtons(); });
    connect(cbLineSpacingType, &QComboBox::activated, this, [this] { UpdateLineSpacingControls(); });
    connect(edLineSpacingValue, &TqxSpinEdit::EditValueChanged, this, [this] { LineSpacingValueChanged(); });
    connect(cbIndent, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!changesEnabled_ || index != 0) return;
        changesEnabled_ = false;
        edFirstIdent->SetEditValue(Variant::Null());
        changesEnabled_ = true;
    });
    connect(edFirstIdent, &TqxSpinEdit::EditValueChanged, this, [this] {
        if (!changesEnabled_ || cbIndent->currentIndex() > 0) return;
        changesEnabled_ = false;
        cbIndent->setCurrentIndex(1);
        changesEnabled_ = true;
    });
    edLineSpacingValue->installEventFilter(this);
    edTabPos->installEventFilter(this);
}

bool TWPParagraph::TabsPage() const { return pages_->currentIndex() == 1; }

void TWPParagraph::Prepare(TTESpellEditControlEx *control, QWidget *focusControl)
{
    control_ = control;
    focusControl_ = focusControl;
    multiple_ = 1.0;
    points_ = 12;
    pages_->setCurrentIndex(0);
    setWindowTitle(ParaTr("Paragrafo"));
    btnTabs->show();
    resize(410, 355);
    LoadFromControl();
    UpdateLineSpacingControls();
}

bool TWPParagraph::Execute(TTESpellEditControlEx *control, QWidget *focusControl)
{
    Prepare(control, focusControl);
    return exec() == QDialog::Accepted;
}

void TWPParagraph::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (focusControl_) {
        focusControl_->setFocus();
        focusControl_ = nullptr;
    }
}

bool TWPParagraph::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
            if (watched == edLineSpacingValue && cbLineSpacingType->currentIndex() >= 0 &&
                cbLineSpacingType->currentIndex() <= 2) {
                // A value typed for a single, 1.5 or double spacing is a multiple.
                cbLineSpacingType->setCurrentIndex(5);
                edLineSpacingValue->SetEditValue(Variant::Null());
                UpdateLineSpacingControls();
            } else if (watched == edTabPos) {
                lbTabs->clearSelection();
                lbTabs->setCurrentRow(-1);
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TWPParagraph::LoadFromControl()
{
    changesEnabled_ = false;
    struct Restore {
        bool &flag;
        ~Restore() { flag = true; }
    } restore{changesEnabled_};
    TTEParagraphInfo info(control_);
    info.ReadFromSelection(true);
    const QVariant align = info.GetValue(0);
    cbAlign->setCurrentIndex(align.isNull() ? -1 : align.toInt());
    ParaSetCm(edLeftIdent, info.GetValue(1));
    ParaSetCm(edRightIdent, info.GetValue(2));
    const QVariant sign = info.GetValue(9);
    const int kind = sign.isNull() ? -1 : sign.toInt() < 0 ? 2 : sign.toInt();
    cbIndent->setCurrentIndex(kind);
    if (kind == 0)
        edFirstIdent->SetEditValue(Variant::Null());
    else
        ParaSetCm(edFirstIdent, info.GetValue(3), kind == 2);
    auto points = [](TqxSpinEdit *e, const QVariant &twips) {
        if (twips.isNull())
            e->SetEditValue(Variant::Null());
        else
            e->SetValue(twips.toInt() / 20);
    };
    points(edSpaceBefore, info.GetValue(4));
    points(edSpaceAfter, info.GetValue(5));
    const QVariant type = info.GetValue(6), value = info.GetValue(7);
    cbLineSpacingType->setCurrentIndex(type.isNull() ? -1 : SpacingIndexOfCode(type.toInt()));
    if (!value.isNull()) {
        if (type.toInt() == 3 || type.toInt() == 4)
            points_ = value.toInt();
        else if (type.toInt() == 5)
            multiple_ = value.toDouble();
    }
    Tabs = TWPTabs();
    for (const auto &tab : info.Tabs)
        if (Tabs.AddTab(tab->Position, tab->Alignment, false, tab->Leader) < 0) {
            framework::ui::MessageDlg(ParaTr("Impossibile aggiungere un altro tab"),
                                      framework::ui::TMsgDlgType::Warning, QMessageBox::Ok, this);
            break;
        }
    edDefTabPos->SetValue(TwipsToCm2(info.GetDefTabWidth()));
}

void TWPParagraph::UpdateLineSpacingControls()
{
    const int type = cbLineSpacingType->currentIndex();
    const bool wasEnabled = changesEnabled_;
    changesEnabled_ = false;
    if (type == 3 || type == 4) {
        edLineSpacingValue->SetValueType(framework::TcxSpinEditValueType::vtInt);
        edLineSpacingValue->SetMaxValue(1584);
        edLineSpacingValue->SetIncrement(1);
        edLineSpacingValue->SetValue(points_);
        lblUMLineSpacingValue->setText(ParaTr("pt"));
    } else {
        edLineSpacingValue->SetValueType(framework::TcxSpinEditValueType::vtFloat);
        edLineSpacingValue->SetDecimalPlaces(2);
        edLineSpacingValue->SetMaxValue(132);
        edLineSpacingValue->SetIncrement(0.5);
        edLineSpacingValue->SetValue(multiple_);
        // A multiple of lines has no unit.
        lblUMLineSpacingValue->setText(QString());
        if (type >= 0 && type <= 2) edLineSpacingValue->SetEditValue(Variant::Null());
    }
    changesEnabled_ = wasEnabled;
}

void TWPParagraph::LineSpacingValueChanged()
{
    const int type = cbLineSpacingType->currentIndex();
    const Variant v = edLineSpacingValue->EditValue();
    if (type == 3 || type == 4)
        points_ = v.IsNullOrEmpty() ? 0 : int(std::lround(v.AsFloat()));
    else if (type == 5)
        multiple_ = v.IsNullOrEmpty() ? 0 : v.AsFloat();
}

void TWPParagraph::ApplyChanges()
{
    for (TqxSpinEdit *e : findChildren<TqxSpinEdit *>())
        if (e->hasFocus()) e->ValidateEdit();
    TTEParagraphInfo info(control_);
    if (!TabsPage()) {
        auto twips = [](TqxSpinEdit *e) {
            const QVariant v = ParaValueOf(e);
            return v.isNull() ? QVariant() : QVariant(CmToTwips(v.toDouble()));
        };
        info.SetValue(0, cbAlign->currentIndex() < 0 ? QVariant() : QVariant(cbAlign->currentIndex()));
        info.SetValue(1, twips(edLeftIdent));
        info.SetValue(2, twips(edRightIdent));
        QVariant first = twips(edFirstIdent);
        if (cbIndent->currentIndex() == 0)
            first = 0;
        else if (cbIndent->currentIndex() == 2 && !first.isNull())
            first = -first.toInt();
        info.SetValue(3, first);
        auto points = [](TqxSpinEdit *e) {
            const QVariant v = ParaValueOf(e);
            return v.isNull() ? QVariant() : QVariant(int(std::lround(v.toDouble())) * 20);
        };
        info.SetValue(4, points(edSpaceBefore));
        info.SetValue(5, points(edSpaceAfter));
        const int type = cbLineSpacingType->currentIndex();
        info.SetValue(6, type < 0 ? QVariant() : QVariant(SpacingCodeOfIndex(type)));
        info.SetValue(7, ParaValueOf(edLineSpacingValue));
        control_->BeginUpdate();
        info.Apply();
        control_->EndUpdate(true);
        return;
    }
    control_->BeginUpdate();
    const QVariant def = ParaValueOf(edDefTabPos);
    info.SetDefTabWidth(def.isNull() ? 0 : CmToTwips(def.toDouble()));
    if (Tabs.ClearAll) info.ClearAllTabs();
    for (const TWPTabs::Tab &t : Tabs.Items) {
        TTETab tab;
        tab.Position = t.Position;
        tab.Alignment = t.Alignment;
        tab.Leader = t.Leader;
        if (t.St == TWPTabs::Changed || t.St == TWPTabs::Removed) info.ClearTab(tab);
        if (t.St == TWPTabs::New || t.St == TWPTabs::Changed) info.SetTab(tab);
    }
    control_->EndUpdate(true);
    control_->InfoUpdateModified();
}

void TWPParagraph::btnTabsClick()
{
    ApplyChanges();
    const QPoint centre = geometry().center();
    hide();
    setWindowTitle(ParaTr("Tabulazioni"));
    btnTabs->hide();
    pages_->setCurrentIndex(1);
    resize(293, 357);
    UpdateTabList(0, false);
    QRect r = geometry();
    r.moveCenter(centre);
    setGeometry(r);
    show();
}

void TWPParagraph::UpdateTabList(int index, bool byObject)
{
    const auto list = Tabs.ToStrings();
    lbTabs->clear();
    int row = index;
    for (size_t i = 0; i < list.size(); ++i) {
        auto *item = new QListWidgetItem(list[i].first, lbTabs);
        item->setData(Qt::UserRole, list[i].second);
        if (byObject && list[i].second == index) row = int(i);
    }
    row = std::min(row, lbTabs->count() - 1);
    lbTabs->setCurrentRow(row);
    lblDeletedTabs->setText(ParaTr("Tabulazioni da cancellare:") + "\n\n" + Tabs.DeletedText());
    lbTabsClick();
    UpdateTabButtons();
}

void TWPParagraph::lbTabsClick()
{
    QListWidgetItem *item = lbTabs->currentItem();
    if (!item || lbTabs->currentRow() < 0) {
        edTabPos->SetEditValue(Variant::Null());
        return;
    }
    const TWPTabs::Tab &t = Tabs.Items[size_t(item->data(Qt::UserRole).toInt())];
    edTabPos->SetValue(TwipsToCm2(t.Position));
    if (QAbstractButton *b = gbAlignment->button(t.Alignment)) b->setChecked(true);
    if (QAbstractButton *b = gbChar->button(t.Leader)) b->setChecked(true);
    edTabPos->setFocus();
    edTabPos->selectAll();
}

void TWPParagraph::UpdateTabButtons()
{
    btnSetTab->setEnabled(!edTabPos->EditValue().IsNullOrEmpty());
    btnDeleteTab->setEnabled(lbTabs->count() > 0 || btnSetTab->isEnabled());
}

void TWPParagraph::btnSetTabClick()
{
    edTabPos->ValidateEdit();
    const QVariant pos = ParaValueOf(edTabPos);
    if (pos.isNull()) return;
    const int index = Tabs.AddTab(CmToTwips(pos.toDouble()), uint8_t(std::max(0, gbAlignment->checkedId())), true,
                                  uint8_t(std::max(0, gbChar->checkedId())));
    if (index < 0) {
        framework::ui::MessageDlg(ParaTr("Impossibile aggiungere un altro tab"), framework::ui::TMsgDlgType::Warning,
                                  QMessageBox::Ok, this);
        return;
    }
    UpdateTabList(index, true);
}

void TWPParagraph::btnDeleteTabClick()
{
    QListWidgetItem *item = lbTabs->currentItem();
    if (!item || lbTabs->currentRow() < 0) {
        edTabPos->SetEditValue(Variant::Null());
        return;
    }
    const int row = lbTabs->currentRow();
    Tabs.DeleteTab(item->data(Qt::UserRole).toInt());
    UpdateTabList(row, false);
}

void TWPParagraph::btnDeleteAllTabsClick()
{
    Tabs.DeleteAll();
    UpdateTabList(-1, false);
}

} // namespace kelvo::wp
