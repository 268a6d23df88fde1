#include "layout/ui/dlgLayoutDatiTerreno.h"

#include "layout/ui/LayoutDialogEdits.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kelvo::layout::ui {

using framework::ui::TqxCurrencyEdit;

namespace {

TqxCurrencyEdit *GroundEdit(QWidget *parent, const char *name, std::optional<double> max = std::nullopt)
{
    TqxCurrencyEdit *e = MakeNumberEdit(parent, name, 3, 0.0, max);
    e->SetDisplayFormat(",0.000");
    return e;
}

void AddRow(QFormLayout *form, const char *caption, QWidget *edit, const char *unit)
{
    auto *row = new QWidget;
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(edit);
    l->addWidget(new QLabel(QString::fromUtf8(unit)));
    form->addRow(QString::fromUtf8(caption), row);
}

double Value(const TqxCurrencyEdit *e)
{
    const Variant v = e->EditValue();
    return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

} // namespace

TLayoutDatiTerrenoForm::TLayoutDatiTerrenoForm(QWidget *parent) : QDialog(parent)
{
    setObjectName("LayoutDatiTerrenoForm");
    setWindowTitle("Scambi attraverso il terreno");
    auto *root = new QVBoxLayout(this);
    auto *top = new QFormLayout;
    cbTipoTerreno = new QComboBox(this);
    cbTipoTerreno->setObjectName("cbTipoTerreno");
    for (const char *t : {"Nessuno", "Pavimento controterra", "Pavimento su intercapedine", "Piano interrato"})
        cbTipoTerreno->addItem(QString::fromUtf8(t), cbTipoTerreno->count());
    top->addRow("Tipo di scambio con il terreno:", cbTipoTerreno);
    root->addLayout(top);

    pnlPerimetro = new QWidget(this);
    pnlPerimetro->setObjectName("pnlPerimetro");
    auto *fp = new QFormLayout(pnlPerimetro);
    fp->setContentsMargins(0, 0, 0, 0);
    edPerimetro = GroundEdit(pnlPerimetro, "edPerimetro");
    edSpessorePareti = GroundEdit(pnlPerimetro, "edSpessorePareti");
    AddRow(fp, "Perimetro pavimento:", edPerimetro, "m");
    AddRow(fp, "Spessore pareti perimetrali:", edSpessorePareti, "m");
    root->addWidget(pnlPerimetro);

    PageControl = new QStackedWidget(this);
    PageControl->setObjectName("PageControl");
    auto *page0 = new QWidget;
    auto *f0 = new QFormLayout(page0);
    cbTipoIsolamento = new QComboBox(page0);
    cbTipoIsolamento->setObjectName("cbTipoIsolamento");
    for (const char *t : {"Senza isolamento perimetrale", "Isolamento perimetrale orizzontale",
                          "Isolamento perimetrale verticale"})
        cbTipoIsolamento->addItem(QString::fromUtf8(t), cbTipoIsolamento->count());
    f0->addRow("Tipo isolamento:", cbTipoIsolamento);
    Panel1 = new QWidget(page0);
    Panel1->setObjectName("Panel1");
    auto *f1 = new QFormLayout(Panel1);
    f1->setContentsMargins(0, 0, 0, 0);
    eddis = GroundEdit(Panel1, "eddis");
    edLambdais = GroundEdit(Panel1, "edLambdais");
    edD = GroundEdit(Panel1, "edD");
    AddRow(f1, "Spessore isolante:", eddis, "m");
    AddRow(f1, "Conduttività isolante:", edLambdais, "W/mK");
    AddRow(f1, "Larghezza isolamento bordo:", edD, "m");
    f0->addRow(Panel1);
    PageControl->addWidget(page0);
    auto *page1 = new QWidget;
    auto *fi = new QFormLayout(page1);
    edUw = GroundEdit(page1, "edUw");
    edEpsilon = GroundEdit(page1, "edEpsilon");
    edUg = GroundEdit(page1, "edUg", kMaxUg);
    AddRow(fi, "Trasmittanza pareti spazio aerato:", edUw, "W/m²K");
    AddRow(fi, "Apertura di ventilazione:", edEpsilon, "m²/m");
    AddRow(fi, "Trasmittanza pavimento a contatto con il terreno:", edUg, "W/m²K");
    PageControl->addWidget(page1);
    PageControl->addWidget(new QWidget);  // the basement needs nothing more
    root->addWidget(PageControl);
    root->addStretch();

    auto *buttons = new QDialogButtonBox(this);
    btnOk = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    btnOk->setObjectName("btnOk");
    btnCancel = buttons->addButton("Annulla", QDialogButtonBox::RejectRole);
    btnCancel->setObjectName("btnCancel");
    root->addWidget(buttons);
    connect(btnOk, &QPushButton::clicked, this, [this] {
        for (TqxCurrencyEdit *e : {edPerimetro, edSpessorePareti, edD, eddis, edLambdais, edUw, edEpsilon, edUg})
            if (e->hasFocus())
                e->ValidateEdit();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbTipoTerreno, &QComboBox::currentIndexChanged, this, [this] { TipoTerrenoChanged(); });
    connect(cbTipoIsolamento, &QComboBox::currentIndexChanged, this, [this] { TipoIsolamentoChanged(); });
    cbTipoTerreno->setCurrentIndex(1);
    cbTipoIsolamento->setCurrentIndex(0);
    TipoTerrenoChanged();
    TipoIsolamentoChanged();
}

void TLayoutDatiTerrenoForm::Prepare(bool analytic, const TGroundData &d, int focusIndex)
{
    FAnalytic = analytic;
    FFocusIndex = focusIndex;
    cbTipoTerreno->setCurrentIndex(cbTipoTerreno->findData(d.TipoTerreno));
    cbTipoIsolamento->setCurrentIndex(cbTipoIsolamento->findData(d.TipoIsolamento));
    edPerimetro->SetEditValue(Variant(d.PerimetroPavimento));
    edSpessorePareti->SetEditValue(Variant(d.SpessorePareti));
    edD->SetEditValue(Variant(d.D));
    eddis->SetEditValue(Variant(d.dis));
    edLambdais->SetEditValue(Variant(d.Lambdais));
    edUw->SetEditValue(Variant(d.Uw));
    edEpsilon->SetEditValue(Variant(d.Epsilon));
    edUg->SetEditValue(Variant(d.Ug));
    TipoTerrenoChanged();
    TipoIsolamentoChanged();
}

bool TLayoutDatiTerrenoForm::Execute(bool analytic, const TGroundData &data, int focusIndex)
{
    Prepare(analytic, data, focusIndex);
    return exec() == QDialog::Accepted;
}

TGroundData TLayoutDatiTerrenoForm::GetData() const
{
    TGroundData d;
    d.TipoTerreno = cbTipoTerreno->currentIndex() < 0 ? 0 : cbTipoTerreno->currentData().toInt();
    d.TipoIsolamento = cbTipoIsolamento->currentIndex() < 0 ? 0 : cbTipoIsolamento->currentData().toInt();
    d.PerimetroPavimento = Value(edPerimetro);
    d.SpessorePareti = Value(edSpessorePareti);
    d.D = Value(edD);
    d.dis = Value(eddis);
    d.Lambdais = Value(edLambdais);
    d.Uw = Value(edUw);
    d.Epsilon = Value(edEpsilon);
    d.Ug = Value(edUg);
    return d;
}

QWidget *TLayoutDatiTerrenoForm::FocusEdit(int index) const
{
    QWidget *edits[] = {edPerimetro, edSpessorePareti, eddis, edLambdais, edD, edUw, edEpsilon, edUg};
    return index >= 0 && index < 8 ? edits[index] : nullptr;
}

void TLayoutDatiTerrenoForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QWidget *w = FocusEdit(FFocusIndex); w && w->isVisible() && w->isEnabled())
        w->setFocus();
}

void TLayoutDatiTerrenoForm::TipoTerrenoChanged()
{
    const TGroundLayout l = GroundDialogLayout(cbTipoTerreno->currentData().toInt(),
                                               cbTipoIsolamento->currentData().toInt(), FAnalytic);
    PageControl->setVisible(l.PageControl && l.Page >= 0);
    if (l.Page >= 0)
        PageControl->setCurrentIndex(l.Page);
    pnlPerimetro->setVisible(l.Perimetro);
    adjustSize();
}

void TLayoutDatiTerrenoForm::TipoIsolamentoChanged()
{
    Panel1->setVisible(GroundDialogLayout(0, cbTipoIsolamento->currentData().toInt(), FAnalytic).Isolamento);
    adjustSize();
}

} // namespace kelvo::layout::ui
