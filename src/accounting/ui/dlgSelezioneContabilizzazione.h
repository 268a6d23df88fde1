#pragma once
// The two choosers of the accounting prints: the dwelling unit of the
// installed-power sheet ("Selezione subalterni", with "Stampa tutti i
// subalterni") and the season of the final statement ("Selezione stagioni").
// Each lists the tree's nodes of its kind, all at the first level, in the
// order of their place in the tree.

#include "lib/util/Variant.h"

#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace kelvo::document {
class TDocument;
}

namespace kelvo::accounting::ui {

inline constexpr int kTipoNodoSubalterno = 217;
inline constexpr int kTipoNodoStagione = 226;

struct TNodoSelezione {
    int ID = 0;
    std::string Nome;
};
// The accounting tree's nodes of that kind, ordered by their parent node,
// then by their position under it.
std::vector<TNodoSelezione> NodiSelezioneContabilizzazione(document::TDocument &Documento, int Tipo);

class TSelezioneNodoContabilizzazioneForm : public QDialog {
    Q_OBJECT
public:
    TSelezioneNodoContabilizzazioneForm(const QString &caption, const QString &prompt,
                                        const std::vector<TNodoSelezione> &nodi, int tipo, QWidget *parent);
    QLabel *lblPrompt;
    QTreeWidget *Albero;
    QPushButton *btnOK, *btnAnnulla;
    // The ID of the current node; Null when none is.
    Variant Corrente() const;
};

class TSelezioneSubalterniContabilizzazioneForm : public TSelezioneNodoContabilizzazioneForm {
    Q_OBJECT
public:
    TSelezioneSubalterniContabilizzazioneForm(const std::vector<TNodoSelezione> &nodi, QWidget *parent = nullptr);
    QCheckBox *cbTutti;
    // EWarning "Nessun subalterno definito" without units. On OK: 0 with
    // "Stampa tutti i subalterni" ticked, else the chosen unit (ID left as
    // it was when none is chosen); False for Annulla.
    static bool Execute(document::TDocument &Documento, Variant &ID, QWidget *parent = nullptr);
};

class TSelezioneStagioneContabilizzazioneForm : public TSelezioneNodoContabilizzazioneForm {
    Q_OBJECT
public:
    TSelezioneStagioneContabilizzazioneForm(const std::vector<TNodoSelezione> &nodi, QWidget *parent = nullptr);
    // EWarning "Nessuna stagione definita" without seasons. On OK the
    // current season, the first listed unless another was chosen.
    static bool Execute(document::TDocument &Documento, Variant &ID, QWidget *parent = nullptr);
};

} // namespace kelvo::accounting::ui
