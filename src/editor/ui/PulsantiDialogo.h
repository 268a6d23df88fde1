#pragma once
// The "OK" and "Annulla" buttons of the editor's small dialogs, wired to
// accept and reject.

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace kelvo::editor::ui {

inline QDialogButtonBox *PulsantiOKAnnulla(QDialog *Dialogo)
{
    auto *b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Dialogo);
    b->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    QObject::connect(b, &QDialogButtonBox::accepted, Dialogo, &QDialog::accept);
    QObject::connect(b, &QDialogButtonBox::rejected, Dialogo, &QDialog::reject);
    return b;
}

} // namespace kelvo::editor::ui
