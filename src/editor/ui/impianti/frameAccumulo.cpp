/*
 * Edits a storage tank's record and keeps its heat-loss coefficient k in step with the insulation
 * data. k has no binding: it is typed when KNoto is checked and otherwise comes from CalcolaAccK.
 * During editing AccValueChanged computes it from the editors, while in browse state the link
 * leads through MostraSeInLettura to RecordShown, which uses the stored fields. Both display it
 * through MostraK, and OnUpdateData copies what is displayed into the record.
 */
#include "frameAccumulo.h"

#include "engine/envelope/KelvoEngine.h"
#include "framework/ui/qxEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

using namespace framework::ui;

namespace {

// The row has no parent yet; the form layout it is added to takes it over.
QHBoxLayout *ConUnitaAccumulo(QWidget *editor, const QString &unit)
{
    auto *h = new QHBoxLayout;
    h->addWidget(editor);
    h->addWidget(new QLabel(unit));
    h->addStretch();
    return h;
}

} // namespace

// A record shown anew (another row, a reload, back to browse) shows its k.
TAccumuloFrame::TAccumuloFrame(QWidget *owner)
    : TPageBase(owner),
      link_(std::make_unique<db::TRecordLink>([this] { MostraSeInLettura(); }, nullptr, [this] { MostraSeInLettura(); }))
{
    auto *top = new QVBoxLayout(Content());
    auto *form = new QFormLayout;
    top->addLayout(form);
    auto numero = [this](const char *name, const std::string &field, int decimals) {
        auto *e = new TqxDBCurrencyEdit;
        e->setObjectName(QString::fromLatin1(name));
        e->SetDecimalPlaces(decimals);
        e->setMinimumWidth(110);
        e->SetDataBinding(DataSource, field);
        return e;
    };
    ceV = numero("ceAccV", "V", 1);
    form->addRow(QStringLiteral("Volume serbatoio"), ConUnitaAccumulo(ceV, QStringLiteral("l")));
    ceTs = numero("ceAccTs", "Ts", 1);
    form->addRow(QStringLiteral("Temperatura media accumulo"), ConUnitaAccumulo(ceTs, QStringLiteral("°C")));
    cbKNoto = new QCheckBox(QStringLiteral("Dispersione termica nota"));
    cbKNoto->setObjectName(QStringLiteral("cbKNoto"));
    Bind(cbKNoto, "KNoto");
    form->addRow(cbKNoto);
    cek = new TqxCurrencyEdit;
    cek->setObjectName(QStringLiteral("ceAccK"));
    cek->SetDecimalPlaces(3);
    cek->setMinimumWidth(110);
    form->addRow(QStringLiteral("Dispersione termica"), ConUnitaAccumulo(cek, QStringLiteral("W/K")));

    // The three inputs of the calculation share one widget so that they can be hidden together.
    pnlCalcolo = new QWidget;
    pnlCalcolo->setObjectName(QStringLiteral("pnlCalcolo"));
    auto *calcolo = new QFormLayout(pnlCalcolo);
    calcolo->setContentsMargins(0, 0, 0, 0);
    ceSs = numero("ceAccSs", "Ss", 3);
    calcolo->addRow(QStringLiteral("Superficie disperdente"), ConUnitaAccumulo(ceSs, QStringLiteral("m²")));
    ced = numero("ceAccDs", "d", 1);
    calcolo->addRow(QStringLiteral("Spessore strato isolante"), ConUnitaAccumulo(ced, QStringLiteral("cm")));
    ceLambda = numero("ceAccLs", "Lambda", 3);
    calcolo->addRow(QStringLiteral("Conduttività isolante"), ConUnitaAccumulo(ceLambda, QStringLiteral("W/mK")));
    top->addWidget(pnlCalcolo);

    auto *solare = new QFormLayout;
    top->addLayout(solare);
    cbAccSolare = new QCheckBox(QStringLiteral("Accumulo solare"));
    cbAccSolare->setObjectName(QStringLiteral("cbAccSolare"));
    Bind(cbAccSolare, "Solare");
    solare->addRow(cbAccSolare);
    pnlSolare = new QWidget;
    pnlSolare->setObjectName(QStringLiteral("pnlSolare"));
    auto *ps = new QFormLayout(pnlSolare);
    ps->setContentsMargins(0, 0, 0, 0);
    cbIntegrazione = new QComboBox;
    cbIntegrazione->setObjectName(QStringLiteral("cbIntegrazione"));
    cbIntegrazione->addItem(QStringLiteral("Permanente"), 0);
    cbIntegrazione->addItem(QStringLiteral("Solo durante la notte"), 1);
    cbIntegrazione->addItem(QStringLiteral("Sola emergenza"), 2);
    Bind(cbIntegrazione, "Integrazione");
    ps->addRow(QStringLiteral("Tipo di integrazione"), cbIntegrazione);
    ceVbu = numero("ceVbu", "Vbu", 1);
    ps->addRow(QStringLiteral("Volume serbatoio (backup)"), ConUnitaAccumulo(ceVbu, QStringLiteral("l")));
    top->addWidget(pnlSolare);
    top->addStretch();

    // Only surface, thickness and conductivity enter k; volume and temperatures do not trigger a
    // new calculation.
    for (TqxCurrencyEdit *e : {static_cast<TqxCurrencyEdit *>(ceSs), static_cast<TqxCurrencyEdit *>(ced),
                               static_cast<TqxCurrencyEdit *>(ceLambda)})
        connect(e, &TqxCurrencyEdit::EditValueChanged, this, [this] { AccValueChanged(); });
    connect(cek, &TqxCurrencyEdit::EditValueChanged, this, [this] {
        // MostraK also fires this signal, and merely displaying a record must not open it for
        // editing.
        if (guard_) return;
        db::TDataSet *ds = DataSource.DataSet();
        // Being unbound, cek has to start the edit itself, or a typed k would have no pending
        // record to go into. A dataset already editing or inserting is left as it is.
        if (ds && ds->Active() && DataSource.AutoEdit() && ds->State() == db::dsBrowse) ds->Edit();
    });
    // toggled also fires when a record sets the box, so the panels follow the record as well as
    // the user.
    connect(cbKNoto, &QCheckBox::toggled, this, [this] { cbKNotoPropertiesEditValueChanged(); });
    connect(cbAccSolare, &QCheckBox::toggled, this, [this] { cbAccSolarePropertiesEditValueChanged(); });
    // What is shown is what is stored.
    DataSource.OnUpdateData = [this](db::TDataSource &) {
        db::TDataSet *ds = DataSource.DataSet();
        if (!ds) return;
        cek->ValidateEdit();
        // Written whether k was typed or computed, so the stored k is also filled when KNoto is
        // off.
        ds->FieldByName("k").SetValue(cek->EditValue());
        ds->FieldByName("Lambda").SetValue(ceLambda->EditValue());
    };
    // The link's callbacks reach the editors, so it is attached after all of them exist.
    link_->SetDataSource(&DataSource);
    // toggled fires only on a change, so a box that starts and stays unchecked would never set its
    // panel; these calls give the starting state.
    cbKNotoPropertiesEditValueChanged();
    cbAccSolarePropertiesEditValueChanged();
}

void TAccumuloFrame::MostraSeInLettura()
{
    db::TDataSet *ds = link_->DataSet();
    // In edit or insert state the stored fields can lag behind the editors, and showing them would
    // overwrite a k just typed.
    if (link_->Active() && ds && ds->State() == db::dsBrowse) RecordShown();
}

TAccumuloFrame::~TAccumuloFrame()
{
    // The handler captures this and reads the editors, so it is removed before they are destroyed.
    DataSource.OnUpdateData = nullptr;
    link_->SetDataSource(nullptr);
}

void TAccumuloFrame::MostraK(const Variant &k)
{
    // Raised around the assignment so that cek's change handler takes it as display and not as
    // typing.
    guard_ = true;
    // Null empties the editor, while a stored 0 is shown as a number.
    cek->SetEditValue(k.IsNullOrEmpty() ? Variant::Null() : Variant(k.AsFloat()));
    guard_ = false;
}

void TAccumuloFrame::AccValueChanged()
{
    // A known k belongs to the user and is not replaced when the insulation data change.
    if (guard_ || cbKNoto->isChecked()) return;
    // Takes the editors' current values, in the order surface, conductivity, thickness, which
    // differs from their order on the form.
    MostraK(engine::CalcolaAccK(ceSs->EditValue(), ceLambda->EditValue(), ced->EditValue()));
}

void TAccumuloFrame::cbKNotoPropertiesEditValueChanged()
{
    // With KNoto checked k can be typed and the insulation inputs disappear; unchecked, k is only
    // displayed and they return.
    cek->setEnabled(cbKNoto->isChecked());
    pnlCalcolo->setVisible(!cek->isEnabled());
}

// Only the visibility changes; Integrazione and Vbu keep their values when the tank is not solar.
void TAccumuloFrame::cbAccSolarePropertiesEditValueChanged() { pnlSolare->setVisible(cbAccSolare->isChecked()); }

void TAccumuloFrame::RecordShown()
{
    if (guard_) return;
    db::TDataSet *ds = DataSource.DataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) {
        // Without a row the k of the previous record must not stay on display.
        MostraK(Variant::Null());
        return;
    }
    const db::TField &noto = ds->FieldByName("KNoto");
    // A Null KNoto counts as not known, so k is then computed from the record's own Ss, Lambda and
    // d.
    if (!noto.IsNull() && noto.AsBoolean())
        MostraK(ds->FieldByName("k").Value());
    else
        MostraK(engine::CalcolaAccK(ds->FieldByName("Ss").Value(), ds->FieldByName("Lambda").Value(),
                                    ds->FieldByName("d").Value()));
}

} // namespace kelvo::editor::ui
