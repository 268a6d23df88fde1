#include "layout/ui/dlgLocaleDatiEstivo.h"

#include "archives/ui/dlgImportValue.h"
#include "document/dmDocument.h"
#include "layout/KelvoRoomRules.h"
#include "layout/ui/LayoutDialogEdits.h"
#include "lib/db/DataSet.h"
#include "lib/util/Exceptions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvo::layout::ui {

using framework::ui::TqxCurrencyEdit;

namespace {

constexpr const char *kUsaDatiZona = "UsaDatiZona";

void AddRow(QGridLayout *grid, int row, const char *caption, QWidget *edit, const char *unit,
            QWidget *extra = nullptr)
{
    grid->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0);
    grid->addWidget(edit, row, 1);
    if (unit)
        grid->addWidget(new QLabel(QString::fromUtf8(unit)), row, 2);
    if (extra)
        grid->addWidget(extra, row, 3);
}

} // namespace

TLocaleDatiEstivoForm::TLocaleDatiEstivoForm(document::TDocument *document, QWidget *parent)
    : QDialog(parent), FDocument(document)
{
    setObjectName("LocaleDatiEstivoForm");
    setWindowTitle("Dati calcolo carichi estivi locale");
    auto *root = new QVBoxLayout(this);

    edPiano = MakeNumberEdit(this, "edPiano", 0);
    edQuotaPiano = MakeNumberEdit(this, "edQuotaPiano", 2);
    edAltezzaPiano = MakeNumberEdit(this, "edAltezzaPiano", 2);
    edCaricoSensPersone = MakeNumberEdit(this, "edCaricoSensPersone", 2);
    edCaricoLatPersone = MakeNumberEdit(this, "edCaricoLatPersone", 2);
    edNumeroPersone = MakeNumberEdit(this, "edNumeroPersone", 0);
    edCaricoSensApparecchiature = MakeNumberEdit(this, "edCaricoSensApparecchiature", 2);
    edCaricoLatApparecchiature = MakeNumberEdit(this, "edCaricoLatApparecchiature", 2);
    edNApparecchiature = MakeNumberEdit(this, "edNApparecchiature", 0);
    edCaricoMotori = MakeNumberEdit(this, "edCaricoMotori", 2);
    edNLampade = MakeNumberEdit(this, "edNLampade", 0);
    edPLampada = MakeNumberEdit(this, "edPLampada", 2);
    FEdits = {{"Piano", edPiano},
              {"QuotaPiano", edQuotaPiano},
              {"AltezzaPiano", edAltezzaPiano},
              {"CaricoSensibilePersone", edCaricoSensPersone},
              {"CaricoLatentePersone", edCaricoLatPersone},
              {"NumPersone", edNumeroPersone},
              {"CaricoSensibileApparecchiature", edCaricoSensApparecchiature},
              {"CaricoLatenteApparecchiature", edCaricoLatApparecchiature},
              {"NumApparecchiature", edNApparecchiature},
              {"CaricoMotori", edCaricoMotori},
              {"NumLampade", edNLampade},
              {"PotenzaLampada", edPLampada}};

    auto *posizione = new QGroupBox("Posizionamento", this);
    auto *gp = new QGridLayout(posizione);
    AddRow(gp, 0, "Piano di riferimento:", edPiano, nullptr);
    AddRow(gp, 1, "Quota piano:", edQuotaPiano, "m");
    AddRow(gp, 2, "Altezza piano:", edAltezzaPiano, "m");
    root->addWidget(posizione);

    cbZona = new QCheckBox("Utilizza i dati di zona per il locale", this);
    cbZona->setObjectName("cbZona");
    root->addWidget(cbZona);

    pnlDati = new QWidget(this);
    pnlDati->setObjectName("pnlDati");
    auto *dati = new QVBoxLayout(pnlDati);
    dati->setContentsMargins(0, 0, 0, 0);
    auto *persone = new QGroupBox("Persone", pnlDati);
    auto *gpe = new QGridLayout(persone);
    btnCalcolaCaricoSensibile = new QToolButton(persone);
    btnCalcolaCaricoSensibile->setObjectName("btnCalcolaCaricoSensibile");
    btnCalcolaCaricoSensibile->setText("...");
    btnCalcolaCaricoSensibile->setToolTip("Carico sensibile per persona");
    btnCalcolaCaricoLatente = new QToolButton(persone);
    btnCalcolaCaricoLatente->setObjectName("btnCalcolaCaricoLatente");
    btnCalcolaCaricoLatente->setText("...");
    btnCalcolaCaricoLatente->setToolTip("Carico latente per persona");
    AddRow(gpe, 0, "Carico sensibile:", edCaricoSensPersone, "W/persona", btnCalcolaCaricoSensibile);
    AddRow(gpe, 1, "Carico latente:", edCaricoLatPersone, "W/persona", btnCalcolaCaricoLatente);
    AddRow(gpe, 2, "Numero persone:", edNumeroPersone, nullptr);
    dati->addWidget(persone);
    auto *apparecchiature = new QGroupBox("Apparecchiature", pnlDati);
    auto *ga = new QGridLayout(apparecchiature);
    AddRow(ga, 0, "Carico sensibile:", edCaricoSensApparecchiature, "W/m²");
    AddRow(ga, 1, "Carico latente:", edCaricoLatApparecchiature, "W/m²");
    AddRow(ga, 2, "Numero motori elettrici:", edNApparecchiature, nullptr);
    AddRow(ga, 3, "Potenza unitaria:", edCaricoMotori, "W");
    dati->addWidget(apparecchiature);
    auto *illuminazione = new QGroupBox("Illuminazione", pnlDati);
    auto *gi = new QGridLayout(illuminazione);
    AddRow(gi, 0, "Numero lampade:", edNLampade, nullptr);
    AddRow(gi, 1, "Potenza unitaria:", edPLampada, "W");
    dati->addWidget(illuminazione);
    root->addWidget(pnlDati);
    root->addStretch();

    auto *buttons = new QDialogButtonBox(this);
    btnOk = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    btnOk->setObjectName("btnOk");
    btnCancel = buttons->addButton("Annulla", QDialogButtonBox::RejectRole);
    btnCancel->setObjectName("btnCancel");
    root->addWidget(buttons);

    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbZona, &QCheckBox::stateChanged, this, [this] { ZonaChanged(); });
    connect(btnCalcolaCaricoSensibile, &QToolButton::clicked, this, [this] { Guarded(this, [this] { PickLoad(true); }); });
    connect(btnCalcolaCaricoLatente, &QToolButton::clicked, this, [this] { Guarded(this, [this] { PickLoad(false); }); });
    ZonaChanged();
}

void TLocaleDatiEstivoForm::SetValue(const std::string &name, const Variant &value)
{
    if (name == kUsaDatiZona) {
        // Rooms that differ show the third state; only a change decides for them all.
        cbZona->setTristate(value.IsNullOrEmpty());
        cbZona->setCheckState(value.IsNullOrEmpty() ? Qt::PartiallyChecked
                                                    : (value.AsBoolean() ? Qt::Checked : Qt::Unchecked));
        ZonaChanged();
        return;
    }
    auto it = FEdits.find(name);
    Assert(it != FEdits.end(), "Projects\\Kelvo\\dlgLocaleDatiEstivo", "unknown summer value");
    it->second->SetEditValue(value.IsNullOrEmpty() ? Variant::Null() : value);
}

Variant TLocaleDatiEstivoForm::EditValue(const std::string &name) const
{
    if (name == kUsaDatiZona)
        return cbZona->checkState() == Qt::PartiallyChecked ? Variant::Null() : Variant(cbZona->isChecked());
    auto it = FEdits.find(name);
    if (it == FEdits.end())
        return Variant::Null();
    const Variant v = it->second->EditValue();
    if (v.IsNullOrEmpty())
        return Variant::Null();
    // The counts are integers, as their fields are.
    return it->second->DecimalPlaces() == 0 ? Variant(int(v.AsFloat() + (v.AsFloat() < 0 ? -0.5 : 0.5)))
                                            : Variant(v.AsFloat());
}

Variant TLocaleDatiEstivoForm::GetValue(const std::string &name) const
{
    auto it = FResults.find(name);
    return it == FResults.end() ? Variant::Null() : it->second;
}

bool TLocaleDatiEstivoForm::Execute(const QString &focusName)
{
    FFocusName = focusName;
    FResults.clear();
    return exec() == QDialog::Accepted;
}

bool TLocaleDatiEstivoForm::ExecuteDataSet(db::TDataSet &dataSet, const QString &focusName)
{
    for (const char *name : kRoomSummerFields) {
        const Variant v = dataSet.FieldByName(name).Value();
        if (std::string(name) == kUsaDatiZona)
            SetValue(name, Variant(!v.IsNullOrEmpty() && v.AsBoolean()));
        else
            SetValue(name, v);
    }
    return Execute(focusName);
}

void TLocaleDatiEstivoForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (FFocusName.isEmpty())
        return;
    if (auto *w = findChild<QWidget *>(FFocusName); w && w->isVisible() && w->isEnabled() &&
                                                      w->focusPolicy() != Qt::NoFocus)
        w->setFocus();
}

void TLocaleDatiEstivoForm::btnOkClick()
{
    // A value being typed counts.
    for (auto &[name, edit] : FEdits)
        if (edit->hasFocus())
            edit->ValidateEdit();
    for (const char *name : kRoomSummerFields)
        FResults[name] = EditValue(name);
    accept();
}

void TLocaleDatiEstivoForm::ZonaChanged()
{
    pnlDati->setVisible(cbZona->checkState() == Qt::Unchecked);
    adjustSize();
}

void TLocaleDatiEstivoForm::PickLoad(bool sensible)
{
    if (!FDocument)
        throw EWarning(document::kNoTechnicalArchive);
    archives::ui::TImportValueForm pick(FDocument->TechnicalArchive(), this);
    if (!pick.Execute(sensible ? "Carico sensibile per persona" : "Carico latente per persona", "CarichiEstivi", "",
                      "Nome", 1, "Valore [W]", sensible ? "Sensibile" : "Latente"))
        return;
    (sensible ? edCaricoSensPersone : edCaricoLatPersone)->SetEditValue(Variant(pick.GetValue()));
}

} // namespace kelvo::layout::ui
