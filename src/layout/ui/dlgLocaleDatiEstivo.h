#pragma once
// "Dati calcolo carichi estivi locale": a room's data for the summer
// cooling-load calculation (the floor it stands on and the internal loads of
// people, appliances, motors and lamps). The layout editor's room page fills
// it from the merged properties of the selected rooms; the building
// editor's room page from its room record.

#include "lib/util/Variant.h"

#include <QDialog>
#include <QString>

#include <map>
#include <string>

class QCheckBox;
class QPushButton;
class QToolButton;
class QWidget;

namespace kelvo::db {
class TDataSet;
}
namespace kelvo::document {
class TDocument;
}
namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}

namespace kelvo::layout::ui {

class TLocaleDatiEstivoForm : public QDialog {
    Q_OBJECT
public:
    // The document gives the technical archive of the load pickers (none: the
    // pickers say the archive is not available).
    explicit TLocaleDatiEstivoForm(document::TDocument *document, QWidget *parent = nullptr);

    // The caller writes the values first (SetValue); true on OK.
    bool Execute(const QString &focusName);
    // Reads the thirteen fields of the record into the edits first.
    bool ExecuteDataSet(db::TDataSet &dataSet, const QString &focusName);
    // Writes a value into its edit (a mixed or missing value shows empty).
    void SetValue(const std::string &name, const Variant &value);
    // The result of a value after OK (Null when it was left empty).
    Variant GetValue(const std::string &name) const;
    // The value shown in its edit now.
    Variant EditValue(const std::string &name) const;

    framework::ui::TqxCurrencyEdit *edPiano, *edQuotaPiano, *edAltezzaPiano, *edCaricoSensPersone,
        *edCaricoLatPersone, *edNumeroPersone, *edCaricoSensApparecchiature, *edCaricoLatApparecchiature,
        *edNApparecchiature, *edCaricoMotori, *edNLampade, *edPLampada;
    QCheckBox *cbZona;
    QWidget *pnlDati;
    QToolButton *btnCalcolaCaricoSensibile, *btnCalcolaCaricoLatente;
    QPushButton *btnOk, *btnCancel;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void btnOkClick();
    void ZonaChanged();
    void PickLoad(bool sensible);

    document::TDocument *FDocument;
    std::map<std::string, framework::ui::TqxCurrencyEdit *> FEdits;
    std::map<std::string, Variant> FResults;
    QString FFocusName;
};

} // namespace kelvo::layout::ui
