#pragma once
// The municipality picker of the climate-data page: the municipalities of
// the climatic-data archive whose name holds the typed text; a double click
// or "OK" chooses one.

#include "editor/DatiClimaticiRegole.h"

#include <QDialog>

#include <optional>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kelvo::editor::ui {

class TSceltaComuneForm : public QDialog {
    Q_OBJECT
public:
    explicit TSceltaComuneForm(document::TDocument &Document, QWidget *parent = nullptr);

    // The chosen municipality, none when none is chosen.
    std::optional<TComuneArchivio> ComuneScelto() const;
    void Cerca(const QString &Testo);

    QLineEdit *edCerca = nullptr;
    QListWidget *Elenco = nullptr;
    QPushButton *btnOK = nullptr;

private:
    document::TDocument &document_;
    std::vector<TComuneArchivio> trovati_;
};

} // namespace kelvo::editor::ui
