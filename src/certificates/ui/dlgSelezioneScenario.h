#pragma once
// The small dialog in which the user picks one of the document's improvement
// scenarios; it answers that scenario's result element of the certification.

#include "lib/xml/XMLDocument.h"

#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QPushButton;

namespace kelvo::document {
class TDocument;
}

namespace kelvo::certificates::ui {

class TSelezioneScenarioForm : public QDialog {
    Q_OBJECT
public:
    explicit TSelezioneScenarioForm(QWidget *parent = nullptr);

    // Scenario: the chosen scenario's result element in xml (which must live
    // as long as the caller uses it), or nullptr when the user cancelled.
    // The warnings of the scenario rules (EWarning) reach the caller: those
    // about the calculation, the file and the scenario list before the
    // dialog shows, those about the results after OK.
    void Execute(document::TDocument &document, const std::string &certificationID, TXMLDocument &xml,
                 bool diagnosi, IXMLNodePtr &scenario);

    QLabel *Label1;
    QComboBox *cbScenari;
    QPushButton *Button1;
    QPushButton *Button2;
};

} // namespace kelvo::certificates::ui
