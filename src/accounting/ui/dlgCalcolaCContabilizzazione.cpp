#include "accounting/ui/dlgCalcolaCContabilizzazione.h"

#include "accounting/ContabilizzazioneVettori.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsDB.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kelvo::accounting::ui {

TfrmCalcolaCContabilizzazione::TfrmCalcolaCContabilizzazione(QWidget *parent) : QDialog(parent)
{
    setObjectName("frmCalcolaCContabilizzazione");
    setWindowTitle("Calcolo C");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *v = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    cbMateriale = new QComboBox(this);
    cbMateriale->setObjectName("cbMateriale");
    for (const std::string &m : MaterialiC()) cbMateriale->addItem(QString::fromStdString(m));
    cbMateriale->setCurrentIndex(-1);
    form->addRow("Materiale", cbMateriale);
    cbDescrizione = new QComboBox(this);
    cbDescrizione->setObjectName("cbDescrizione");
    lblDescrizione = new QLabel("Descrizione", this);
    form->addRow(lblDescrizione, cbDescrizione);
    cbMozzo = new QComboBox(this);
    cbMozzo->setObjectName("cbMozzo");
    lblMozzo = new QLabel("Mozzo", this);
    form->addRow(lblMozzo, cbMozzo);
    v->addLayout(form);
    // One page for each material, shown with it.
    pcImmagini = new QStackedWidget(this);
    pcImmagini->setObjectName("pcImmagini");
    for (const std::string &m : MaterialiC()) {
        auto *picture = new QLabel(QString::fromStdString(m), pcImmagini);
        picture->setAlignment(Qt::AlignCenter);
        picture->setMinimumSize(200, 80);
        picture->setFrameShape(QFrame::Box);
        pcImmagini->addWidget(picture);
    }
    v->addWidget(pcImmagini);
    edC = new framework::ui::TqxCurrencyEdit(this);
    edC->setObjectName("edC");
    edC->SetDisplayFormat(",0");
    edC->SetDecimalPlaces(0);
    edC->SetMinValue(0);
    auto *fc = new QFormLayout;
    fc->addRow("C [W/m³]", edC);
    v->addLayout(fc);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("OK");
    buttons->button(QDialogButtonBox::Cancel)->setText("Annulla");
    v->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(cbMateriale, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { cbMaterialePropertiesEditValueChanged(); });
    connect(cbDescrizione, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { cbDescrizionePropertiesEditValueChanged(); });
    connect(cbMozzo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this] { cbMozzoPropertiesEditValueChanged(); });
    cbMaterialePropertiesEditValueChanged();
}

bool TfrmCalcolaCContabilizzazione::Execute() { return exec() == QDialog::Accepted; }

int TfrmCalcolaCContabilizzazione::GetC() const { return ArrotondaC(db::VarToFloatZero(edC->CurrentValue())); }

void TfrmCalcolaCContabilizzazione::UpdateC()
{
    edC->SetEditValue(Variant(ValoreC(cbMateriale->currentIndex(), cbDescrizione->currentIndex(),
                                  cbMozzo->currentText().toStdString())));
}

void TfrmCalcolaCContabilizzazione::cbMaterialePropertiesEditValueChanged()
{
    const int material = cbMateriale->currentIndex();
    const bool description = material != 1;
    const bool hub = material == 0;
    lblDescrizione->setEnabled(description);
    cbDescrizione->setEnabled(description);
    lblMozzo->setEnabled(hub);
    cbMozzo->setEnabled(hub);
    if (material >= 0) pcImmagini->setCurrentIndex(material);
    {
        const QSignalBlocker block(cbDescrizione);
        cbDescrizione->clear();
        for (const std::string &d : DescrizioniC(material)) cbDescrizione->addItem(QString::fromStdString(d));
        // The only description of its material is chosen for the user.
        cbDescrizione->setCurrentIndex(material == 1 ? 0 : -1);
    }
    {
        const QSignalBlocker block(cbMozzo);
        cbMozzo->clear();
        if (hub)
            for (const std::string &m : MozziC(0, 0)) cbMozzo->addItem(QString::fromStdString(m));
        cbMozzo->setCurrentIndex(-1);
    }
    UpdateC();
}

void TfrmCalcolaCContabilizzazione::cbDescrizionePropertiesEditValueChanged()
{
    if (cbMozzo->isEnabled()) {
        const QSignalBlocker block(cbMozzo);
        cbMozzo->clear();
        for (const std::string &m : MozziC(0, cbDescrizione->currentIndex())) cbMozzo->addItem(QString::fromStdString(m));
        cbMozzo->setCurrentIndex(-1);
    }
    UpdateC();
}

void TfrmCalcolaCContabilizzazione::cbMozzoPropertiesEditValueChanged() { UpdateC(); }

} // namespace kelvo::accounting::ui
