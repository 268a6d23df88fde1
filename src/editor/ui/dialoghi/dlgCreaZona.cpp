#include "dlgCreaZona.h"

#include "document/dmDocument.h"
#include "editor/CreaZona.h"
#include "framework/ui/frmDocumentBase.h"
#include "lib/db/GenUtilsData.h"
#include "lib/db/QXDatasets.h"
#include "lib/util/Exceptions.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

using namespace framework::ui;

namespace {

constexpr int kEdificio = 120, kSubalterno = 124;
const char *const kNonCalcolate = "<Zone termiche non calcolate>";

void RiempiDaQuery(QComboBox *combo, db::TADOConnection &c, const std::string &sql, const Variant &params)
{
    const QString testo = combo->currentText();
    const QSignalBlocker b(combo);
    combo->clear();
    std::unique_ptr<db::TQXQuery> q = db::NewSQLQuery(c, sql, params);
    q->Open();
    for (; !q->Eof(); q->Next())
        combo->addItem(QString::fromStdString(q->FieldByName("Nome").AsString()), q->FieldByName("ID").AsInteger());
    combo->setEditText(testo);
}

} // namespace

TCreaZonaForm::TCreaZonaForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Creazione zona termica"));
    auto *top = new QVBoxLayout(this);
    pnlEdificio = new QWidget;
    pnlEdificio->setObjectName(QStringLiteral("pnlEdificio"));
    auto *fe = new QFormLayout(pnlEdificio);
    fe->setContentsMargins(0, 0, 0, 0);
    cbEdificio = new QComboBox;
    cbEdificio->setObjectName(QStringLiteral("cbEdificio"));
    cbEdificio->setEditable(true);
    cbEdificio->setInsertPolicy(QComboBox::NoInsert);
    cbEdificio->lineEdit()->setMaxLength(100);
    cbEdificio->setMinimumWidth(320);
    fe->addRow(QStringLiteral("Edificio"), cbEdificio);
    cbSubalterno = new QComboBox;
    cbSubalterno->setObjectName(QStringLiteral("cbSubalterno"));
    cbSubalterno->setEditable(true);
    cbSubalterno->setInsertPolicy(QComboBox::NoInsert);
    cbSubalterno->lineEdit()->setMaxLength(100);
    lblSubalterno = new QLabel(QStringLiteral("Subalterno"));
    fe->addRow(lblSubalterno, cbSubalterno);
    top->addWidget(pnlEdificio);
    pnlZona = new QWidget;
    auto *fz = new QFormLayout(pnlZona);
    fz->setContentsMargins(0, 0, 0, 0);
    cbZona = new QLineEdit;
    cbZona->setObjectName(QStringLiteral("cbZona"));
    cbZona->setMaxLength(100);
    fz->addRow(QStringLiteral("Zona termica"), cbZona);
    top->addWidget(pnlZona);
    auto *buttons = new QDialogButtonBox;
    Button1 = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    auto *annulla = buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    top->addWidget(buttons);
    connect(Button1, &QPushButton::clicked, this, [this] { GuardAction([this] { Button1Click(); }, this); });
    connect(annulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbEdificio, &QComboBox::currentTextChanged, this,
            [this] { GuardAction([this] { cbEdificioPropertiesChange(); }, this); });
}

QVariant TCreaZonaForm::IDDelTesto(const QComboBox *combo)
{
    const int i = combo->findText(combo->currentText().trimmed(), Qt::MatchFixedString);
    return i < 0 ? QVariant() : combo->itemData(i);
}

void TCreaZonaForm::Prepara(document::TDocument &documento, int mode)
{
    document_ = &documento;
    applicatoValido_ = false;
    ZonaID = 0;
    if (mode == 2) {
        pnlEdificio->setVisible(false);
        return;
    }
    // The buildings in tree order; in mode 0 the zones left out of the calculation last.
    std::string sql = "SELECT ID, Nome, Posizione AS Ordine FROM Tree WHERE (Tipo = ?)";
    if (mode == 0) sql += std::string(" UNION SELECT 0, '") + kNonCalcolate + "', 2147483647 FROM DatiGenerali";
    sql += " ORDER BY Ordine";
    {
        const QSignalBlocker b(cbEdificio);
        cbEdificio->setEditText(QString());
        RiempiDaQuery(cbEdificio, documento.Connection, sql, Variant::Array({kEdificio}));
        cbEdificio->setCurrentIndex(-1);
        for (int i = 0; i < cbEdificio->count(); ++i)
            if (cbEdificio->itemData(i).toInt() != 0) {
                cbEdificio->setCurrentIndex(i);
                break;
            }
    }
    ApplicaEdificio(IDDelTesto(cbEdificio));
    pnlEdificio->setVisible(true);
}

bool TCreaZonaForm::Execute(document::TDocument &documento, int mode)
{
    Prepara(documento, mode);
    return exec() == QDialog::Accepted;
}

void TCreaZonaForm::cbEdificioPropertiesChange()
{
    if (!document_) return;
    const QVariant id = IDDelTesto(cbEdificio);
    if (applicatoValido_ && id == applicato_) return;
    ApplicaEdificio(id);
}

void TCreaZonaForm::ApplicaEdificio(const QVariant &id)
{
    const bool mostra = !id.isValid() || id.toInt() != 0;
    cbSubalterno->setVisible(mostra);
    lblSubalterno->setVisible(mostra);
    if (mostra) {
        // A new unit name typed by the user stays; an existing one follows the building.
        const QString testo = cbSubalterno->currentText().trimmed();
        const bool sostituisci = testo.isEmpty() || cbSubalterno->findText(testo, Qt::MatchFixedString) >= 0;
        RiempiDaQuery(cbSubalterno, document_->Connection,
                      "SELECT ID, Nome FROM Tree WHERE ((ParentID = ?) AND (Tipo = ?)) ORDER BY Posizione",
                      Variant::Array({id.isValid() ? Variant(id.toInt()) : Variant::Null(), kSubalterno}));
        if (sostituisci) {
            const QSignalBlocker b(cbSubalterno);
            if (cbSubalterno->count() > 0) cbSubalterno->setCurrentIndex(0);
            else cbSubalterno->setEditText(QString());
        }
    }
    applicato_ = id;
    applicatoValido_ = true;
}

void TCreaZonaForm::Button1Click()
{
    setResult(QDialog::Rejected);
    const bool edificio = pnlEdificio->isVisibleTo(this);
    const bool subalterno = edificio && cbSubalterno->isVisibleTo(this);
    if (edificio && cbEdificio->currentText().trimmed().isEmpty()) throw EWarning("Edificio non definito.");
    if (subalterno && cbSubalterno->currentText().trimmed().isEmpty()) throw EWarning("Subalterno non definito.");
    if (cbZona->text().trimmed().isEmpty()) throw EWarning("Zona termica non definita");
    Assert(document_ != nullptr, "dlgCreaZona", "the document");

    TRichiestaZona r;
    const QVariant b = edificio ? IDDelTesto(cbEdificio) : QVariant(0);
    r.Edificio = b.isValid() ? Variant(b.toInt()) : Variant::Null();
    r.NomeEdificio = cbEdificio->currentText().trimmed().toStdString();
    if (subalterno) {
        const QVariant u = b.isValid() ? IDDelTesto(cbSubalterno) : QVariant();
        r.Subalterno = u.isValid() ? Variant(u.toInt()) : Variant::Null();
        r.NomeSubalterno = cbSubalterno->currentText().trimmed().toStdString();
    }
    r.NomeZona = cbZona->text().trimmed().toStdString();
    ZonaID = CreaZonaTermica(*document_, r);
    if (document_->Tree.Active()) db::RequeryDataSet(document_->Tree);
    accept();
}

} // namespace kelvo::editor::ui
