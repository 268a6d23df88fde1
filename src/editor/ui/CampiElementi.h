#pragma once
// The editors the building element pages share: a formula text bound to its
// field with the value it gives shown read-only beside it, read-only
// numbers, choice lists, and the rows that put a caption, an editor and its
// unit side by side.

#include "framework/ui/framePageBase.h"

#include <initializer_list>
#include <string>
#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework::ui {
class TqxDBCurrencyEdit;
}

namespace kelvo::editor::ui {

// The formula text of Campo: shown with the program's decimal separator,
// stored with ".". A text that is not a valid formula shows the formula
// error when the editor is left, and keeps the record from being written
// (the edit is aborted, the record stays in edit) until it is mended.
QLineEdit *CampoFormula(framework::ui::TPageBase &Page, const std::string &Campo);
// A number of the field shown read-only in the format (",0.000").
framework::ui::TqxDBCurrencyEdit *ValoreSolaLettura(framework::ui::TPageBase &Page, const std::string &Campo,
                                                    const QString &Formato = QStringLiteral(",0.000"));
// A read-only number that the page computes.
QLineEdit *ValoreCalcolato(const char *Nome);
void MostraValore(QLineEdit *Editor, const Variant &Valore, int Decimali = 3);
// A choice list whose item data are the field's values.
QComboBox *Scelta(const char *Nome, std::initializer_list<std::pair<int, const char *>> Voci);
// An editor with its unit (and its help tip) on one row.
QWidget *ConUnita(QWidget *Campo, const char *Unita, const char *Titolo = nullptr, const char *Testo = nullptr);
// The document of the page's owner (the building window), or nullptr.
document::TDocument *DocumentoDellaPagina(QObject *Owner);

} // namespace kelvo::editor::ui
