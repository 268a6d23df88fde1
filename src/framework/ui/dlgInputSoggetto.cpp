#include "framework/ui/dlgInputSoggetto.h"

#include "framework/ArchiveRules.h"
#include "framework/ui/dlgInput.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kelvo::framework::ui {

TInputFormSoggetto::TInputFormSoggetto(QWidget *parent) : TInputFormBase(parent)
{
    cbPersonaFisica = new QCheckBox("Persona fisica", this);
    cbPersonaFisica->setChecked(true);
    Body->insertWidget(0, cbPersonaFisica);
    Label1->setText("Cognome");
    edCognome = new QLineEdit(pnlDescrizione);
    pnlDescrizione->layout()->addWidget(edCognome);
    pnlNome = new QWidget(this);
    auto *nl = new QVBoxLayout(pnlNome);
    nl->setContentsMargins(0, 0, 0, 0);
    lblNome = new QLabel("Nome", pnlNome);
    edNome = new QLineEdit(pnlNome);
    edNome->setMaxLength(100);
    nl->addWidget(lblNome);
    nl->addWidget(edNome);
    Body->addWidget(pnlNome);
    connect(cbPersonaFisica, &QCheckBox::toggled, this, [this] { UpdateName(); });
    edCognome->setFocus();
}

void TInputFormSoggetto::UpdateName()
{
    nameVisible_ = itemKind_ && cbPersonaFisica->isChecked();
    pnlNome->setVisible(nameVisible_);
    cbPersonaFisica->setVisible(itemKind_);
}

void TInputFormSoggetto::Prepare(const QString &caption, const QString &prompt, int kind,
                                 const std::vector<Variant> &values, TEditCharCase charCase, int width, int maxLength)
{
    TInputFormBase::Prepare(caption, prompt, kind, values, charCase, width, maxLength);
    SetLineEditCharCase(edCognome, charCase);
    SetLineEditCharCase(edNome, charCase);
    if (maxLength != 0) {
        edCognome->setMaxLength(maxLength);
        edNome->setMaxLength(maxLength);
    }
    itemKind_ = kind > 1;
    auto text = [](const Variant &v) { return v.IsNullOrEmpty() ? QString() : QString::fromStdString(v.AsString()); };
    if (!values.empty()) edCognome->setText(text(values[0]));
    if (values.size() >= 3) {
        edNome->setText(text(values[1]));
        cbPersonaFisica->setChecked(values[2].IsNullOrEmpty() ? false : values[2].AsInteger() != 0);
    }
    UpdateName();
}

QString TInputFormSoggetto::GetValue()
{
    return nameVisible_ ? edCognome->text() + " " + edNome->text() : edCognome->text();
}

QString TInputFormSoggetto::GetCognome() const { return edCognome->text(); }
QString TInputFormSoggetto::GetNome() const { return edNome->text(); }
bool TInputFormSoggetto::IsPersonaFisica() const { return cbPersonaFisica->isChecked(); }

void TInputFormSoggetto::btnOkClick()
{
    QString message = QString::fromStdString(
        CheckInputSoggetto(nameVisible_, edCognome->text().toStdString(), edNome->text().toStdString()));
    if (!message.isEmpty()) {
        Warn(message);
        return;
    }
    accept();
}

} // namespace kelvo::framework::ui
