#pragma once
// What the archive window tests share: the name dialog answered as a user
// answers it, and the work area's user archive.

#include "AnswerDialog.h"

#include "framework/dmArchiveKelvo.h"
#include "framework/dmDocsManager.h"
#include "framework/ui/dlgInput.h"
#include "framework/ui/frmMain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QString>

namespace kelvo::editor::ui::testing {

// Types the name in the next name dialog and confirms it.
inline void Nome(const QString &text)
{
    framework::ui::test::AnswerDialog([text](QWidget *modal) {
        auto *form = qobject_cast<framework::ui::TInputForm *>(modal);
        if (!form) return;
        form->edValue->setText(text);
        form->btnOk->click();
    });
}

// Types the name in the next name dialog and confirms it; answers its caption.
inline void Nome(QString *caption, const QString &text)
{
    framework::ui::test::AnswerDialog([caption, text](QWidget *modal) {
        auto *form = qobject_cast<framework::ui::TInputForm *>(modal);
        if (!form) return;
        *caption = form->windowTitle();
        form->edValue->setText(text);
        form->btnOk->click();
    });
}

inline framework::TArchiveKelvo &Utente() { return *framework::ui::GetDocsManager().GetUserArchiveKelvo(); }

} // namespace kelvo::editor::ui::testing
