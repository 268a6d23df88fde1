#pragma once
// The editors of the project-data pages bound to their fields: numbers in
// the formula-aware numeric editor ("10*12" gives 120), dates, and rich texts
// kept as HTML (an empty text stores no text at all). A value typed but not
// yet confirmed is read when the record is written, so that confirming the
// page never loses it.

#include "framework/ui/framePageBase.h"
#include "framework/ui/qxEdit.h"

#include <optional>
#include <string>

class QPushButton;
class QTextEdit;
class QWidget;

namespace kelvo::framework::ui {
class TqxDateEdit;
}

namespace kelvo::editor::ui {

// A numeric editor of the field, shown in the format (",0.000"), with the
// bounds given.
framework::ui::TqxCurrencyEdit *CampoNumero(framework::ui::TPageBase &Page, const std::string &Campo,
                                            const QString &Formato, std::optional<double> Minimo = std::nullopt,
                                            std::optional<double> Massimo = std::nullopt);
framework::ui::TqxDateEdit *CampoData(framework::ui::TPageBase &Page, const std::string &Campo);
QTextEdit *CampoTesto(framework::ui::TPageBase &Page, const std::string &Campo);
// A rich text checked for spelling while typed, stored as RTF (HTML of
// earlier builds and plain text are read).
QTextEdit *CampoTestoOrtografia(framework::ui::TPageBase &Page, const std::string &Campo);

// An editor with its unit and, when given, its button beside it.
QWidget *RigaCampo(QWidget *Editor, const QString &Unita, QWidget *Bottone = nullptr);
// The "..." button of a calculator or table beside a field.
QPushButton *BottoneCalcolo(const char *Nome, const QString &Suggerimento);

} // namespace kelvo::editor::ui
