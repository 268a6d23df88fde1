#include "accounting/ui/dlgCalcolakinvContabilizzazione.h"

#include "accounting/ContabilizzazioneRadiatori.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsDB.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::accounting::ui {

namespace {

QComboBox *ListaKinv(QWidget *parent, const char *name, std::initializer_list<const char *> items)
{
    auto *list = new QComboBox(parent);
    list->setObjectName(name);
    for (const char *item : items) list->addItem(QString::fromUtf8(item));
    list->setCurrentIndex(-1);
    // The typologies' texts are long: the list opens wide enough to read them.
    list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return list;
}

} // namespace

TfrmCalcolakinvContabilizzazione::TfrmCalcolakinvContabilizzazione(QWidget *parent) : QDialog(parent)
{
    setObjectName("frmCalcolakinvContabilizzazione");
    setWindowTitle("Calcolo coefficiente kinv");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    cbTipologia = ListaKinv(this, "cbTipologia",
                            {"A distribuzione verticale a colonne",
                             "A distribuzione orizzontale con collettori complanari o monotubo",
                             "Con satelliti di utenza con valvole a due vie modulari e DT elevato",
                             "Con satelliti di utenza con valvole a tre vie e regolazione on-off",
                             "Con satelliti di utenza con valvole a due vie modulanti e DT elevato",
                             "Con satelliti di utenza con valvole a tre vie e regolazione on-off"});
    form->addRow("Tipologia impianto", cbTipologia);
    cbPiani = ListaKinv(this, "cbPiani", {"1", "2", "3", "4 e oltre"});
    lblPiani = new QLabel("Piani edificio", this);
    form->addRow(lblPiani, cbPiani);
    cbIsolamento = ListaKinv(this, "cbIsolamento",
                             {"Eseguito con cura e protetto da uno strato di gesso, plastica o alluminio",
                              "Eseguito con materiali vari non fissato stabilmente con strato protettivo",
                              "Isolamento inesistente o gravemente deteriorato"});
    lblIsolamento = new QLabel("Stato dell'isolamento", this);
    form->addRow(lblIsolamento, cbIsolamento);
    edKinv = new framework::ui::TqxCurrencyEdit(this);
    edKinv->setObjectName("edKinv");
    edKinv->SetDisplayFormat(",0.000");
    edKinv->SetDecimalPlaces(3);
    edKinv->SetMinValue(0);
    form->addRow("k,inv", edKinv);
    v->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("OK");
    buttons->button(QDialogButtonBox::Cancel)->setText("Annulla");
    v->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(cbTipologia, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { cbTipologiaPropertiesEditValueChanged(); });
    for (QComboBox *list : {cbPiani, cbIsolamento})
        connect(list, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this] { cbPianiPropertiesEditValueChanged(); });
    cbTipologiaPropertiesEditValueChanged();
}

bool TfrmCalcolakinvContabilizzazione::Execute() { return exec() == QDialog::Accepted; }

double TfrmCalcolakinvContabilizzazione::GetKinv() const { return db::VarToFloatZero(edKinv->CurrentValue()); }

void TfrmCalcolakinvContabilizzazione::UpdateKinv()
{
    edKinv->SetEditValue(
        Variant(CoefficienteKinv(cbTipologia->currentIndex(), cbPiani->currentIndex(), cbIsolamento->currentIndex())));
}

void TfrmCalcolakinvContabilizzazione::cbTipologiaPropertiesEditValueChanged()
{
    // Floors and insulation matter only for column distribution.
    const bool colonne = cbTipologia->currentIndex() == 0;
    for (QWidget *w : std::initializer_list<QWidget *> {lblPiani, cbPiani, lblIsolamento, cbIsolamento})
        w->setVisible(colonne);
    UpdateKinv();
}

void TfrmCalcolakinvContabilizzazione::cbPianiPropertiesEditValueChanged() { UpdateKinv(); }

} // namespace kelvo::accounting::ui
