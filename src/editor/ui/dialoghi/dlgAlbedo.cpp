#include "dlgAlbedo.h"

#include "editor/ui/PulsantiDialogo.h"
#include "engine/core/Utils.h"
#include "framework/dmArchiveBase.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmMain.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvo::editor::ui {

using namespace framework::ui;

TfrmAlbedo::TfrmAlbedo(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Albedo"));
    setObjectName(QStringLiteral("frmAlbedo"));
    auto *l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Valore di albedo da assegnare a tutti i mesi:")));
    auto *f = new QFormLayout;
    ceAlbedo = new TqxCurrencyEdit(this);
    ceAlbedo->setObjectName(QStringLiteral("ceAlbedo"));
    ceAlbedo->SetDecimalPlaces(2);
    ceAlbedo->SetMinValue(0);
    ceAlbedo->SetMaxValue(1);
    ceAlbedo->setMaximumWidth(120);
    f->addRow(QStringLiteral("Albedo"), ceAlbedo);
    cbSuperficie = new QComboBox(this);
    cbSuperficie->setObjectName(QStringLiteral("cbSuperficie"));
    cbSuperficie->setMinimumWidth(320);
    f->addRow(QStringLiteral("Superficie"), cbSuperficie);
    l->addLayout(f);
    l->addWidget(PulsantiOKAnnulla(this));
    connect(cbSuperficie, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
        const QVariant v = cbSuperficie->itemData(i);
        if (v.isValid()) ceAlbedo->SetEditValue(Variant(v.toDouble()));
    });
}

void TfrmAlbedo::Prepara()
{
    cbSuperficie->clear();
    framework::TArchiveBase *dati = GetDocsManager().GetArchiveData();
    if (dati) {
        auto q = db::NewSQLQuery(dati->Connection, "SELECT Descrizione, Valore FROM Albedo ORDER BY ID");
        q->Open();
        for (q->First(); !q->Eof(); q->Next()) {
            const Variant v = q->FieldByName("Valore").Value();
            if (v.IsNullOrEmpty()) continue;
            cbSuperficie->addItem(QStringLiteral("%1 (%2)")
                                      .arg(QString::fromStdString(q->FieldByName("Descrizione").AsString()))
                                      .arg(framework::ui::FormatFixed(v.AsFloat(), 2)),
                                  v.AsFloat());
        }
    }
    // An empty list is no choice at all.
    cbSuperficie->setEnabled(cbSuperficie->count() > 0);
    cbSuperficie->setCurrentIndex(-1);
}

bool TfrmAlbedo::Execute()
{
    Prepara();
    for (;;) {
        if (exec() != QDialog::Accepted) return false;
        try {
            GetAlbedo();
            return true;
        } catch (const EWarning &e) {
            MessageDlg(QString::fromStdString(e.what()), TMsgDlgType::Warning, QMessageBox::Ok, this);
        }
    }
}

std::array<double, 12> TfrmAlbedo::GetAlbedo()
{
    // Out of bounds is refused, never brought within them.
    const Variant digitato = ceAlbedo->CurrentValue();
    if (!digitato.IsNullOrEmpty() && (digitato.AsFloat() < 0 || digitato.AsFloat() > 1))
        throw EWarning("Il valore di albedo deve essere compreso tra 0 e 1");
    if (!ceAlbedo->ValidateEdit()) throw EWarning("Il valore di albedo deve essere compreso tra 0 e 1");
    const Variant v = ceAlbedo->EditValue();
    if (v.IsNullOrEmpty()) throw EWarning("Valore di albedo non inserito");
    const double a = engine::RoundToDigits(2, v.AsFloat());
    if (a < 0 || a > 1) throw EWarning("Il valore di albedo deve essere compreso tra 0 e 1");
    std::array<double, 12> r;
    r.fill(a);
    return r;
}

} // namespace kelvo::editor::ui
