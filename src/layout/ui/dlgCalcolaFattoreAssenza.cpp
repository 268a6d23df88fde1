#include "layout/ui/dlgCalcolaFattoreAssenza.h"

#include "document/dmDocument.h"
#include "layout/ui/LayoutDialogEdits.h"
#include "lib/db/DataSet.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::layout::ui {

TCalcolaFattoreAssenzaForm::TCalcolaFattoreAssenzaForm(document::TDocument &document, QWidget *parent)
    : QDialog(parent), FDocument(document)
{
    setObjectName("CalcolaFattoreAssenzaForm");
    setWindowTitle("Calcola fattore di assenza");
    auto *root = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    ClasseCombo = new QComboBox(this);
    ClasseCombo->setObjectName("ClasseCombo");
    ClasseCombo->setEnabled(false);  // the zone's own classification, shown only
    cbTipoAmbiente = new QComboBox(this);
    cbTipoAmbiente->setObjectName("cbTipoAmbiente");
    edFA = MakeNumberEdit(this, "edFA", 1, 0.0, 1.0);
    edFA->SetDisplayFormat("0.0");
    edFA->setReadOnly(true);
    form->addRow("Classificazione zona termica", ClasseCombo);
    form->addRow("Tipologia ambiente", cbTipoAmbiente);
    form->addRow("Fattore di assenza", edFA);
    root->addLayout(form);
    lblProblema = new QLabel(this);
    lblProblema->setObjectName("lblProblema");
    lblProblema->setVisible(false);
    root->addWidget(lblProblema);
    auto *buttons = new QDialogButtonBox(this);
    OKButton = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    OKButton->setObjectName("OKButton");
    CancelButton = buttons->addButton("Annulla", QDialogButtonBox::RejectRole);
    CancelButton->setObjectName("CancelButton");
    root->addWidget(buttons);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbTipoAmbiente, &QComboBox::currentIndexChanged, this, [this] { TipoAmbienteChanged(); });
    setMinimumWidth(480);
}

void TCalcolaFattoreAssenzaForm::Prepare(db::TDataSet &zone)
{
    ClasseCombo->clear();
    cbTipoAmbiente->clear();
    edFA->SetEditValue(Variant::Null());
    lblProblema->setVisible(false);
    const Variant classe = zone.FieldByName("Classificazione").Value();
    try {
        db::TADOConnection &archive = FDocument.TechnicalArchive();
        auto classi = db::NewSQLQuery(archive, "SELECT ID, Classificazione, Descrizione FROM Classificazioni ORDER BY ID");
        classi->Open();
        for (classi->First(); !classi->Eof(); classi->Next())
            ClasseCombo->addItem(QString::fromStdString(classi->FieldByName("Classificazione").AsString() + " - " +
                                                        classi->FieldByName("Descrizione").AsString()),
                                 classi->FieldByName("ID").AsInteger());
        ClasseCombo->setCurrentIndex(classe.IsNullOrEmpty() ? -1 : ClasseCombo->findData(classe.AsInteger()));
        // A zone without classification matches no row.
        auto rows = db::NewSQLQuery(archive, "SELECT * FROM FattoreAssenza WHERE Classificazione = ? ORDER BY Tipologia",
                                    classe.IsNullOrEmpty() ? Variant::Null() : classe);
        rows->Open();
        for (rows->First(); !rows->Eof(); rows->Next()) {
            std::string text = rows->FieldByName("Descrizione").AsString();
            if (text.empty())
                text = "Tipologia " + rows->FieldByName("Tipologia").AsString();
            cbTipoAmbiente->addItem(QString::fromStdString(text),
                                    QVariantList{rows->FieldByName("ID").AsInteger(), rows->FieldByName("FA").AsFloat()});
        }
    } catch (const EWarning &w) {
        // Without the technical archive the lists stay empty.
        lblProblema->setText(QString::fromStdString(w.what()));
        lblProblema->setVisible(true);
    }
    cbTipoAmbiente->setCurrentIndex(-1);
}

bool TCalcolaFattoreAssenzaForm::Execute(db::TDataSet &zone)
{
    Prepare(zone);
    return exec() == QDialog::Accepted;
}

void TCalcolaFattoreAssenzaForm::TipoAmbienteChanged()
{
    const QVariantList row = cbTipoAmbiente->currentData().toList();
    edFA->SetEditValue(row.size() == 2 ? Variant(row[1].toDouble()) : Variant::Null());
}

double TCalcolaFattoreAssenzaForm::GetFattoreAssenza() const
{
    const Variant v = edFA->EditValue();
    return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

} // namespace kelvo::layout::ui
