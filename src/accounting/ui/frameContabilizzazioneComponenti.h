#pragma once
// The radiator-type, valve and metering-component pages of the accounting
// window: the archive's pages on the document's own tables.

#include "editor/ui/impianti/frameContabilizzazione.h"

namespace kelvo::accounting::ui {

class TContabilizzazioneRadiatoreFrame : public editor::ui::TCorpoScaldanteFrame {
    Q_OBJECT
public:
    explicit TContabilizzazioneRadiatoreFrame(QWidget *owner = nullptr);
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
};

// Bound with the valve first and the document's valve positions second.
class TContabilizzazioneValvolaFrame : public editor::ui::TValvolaFrame {
    Q_OBJECT
public:
    explicit TContabilizzazioneValvolaFrame(QWidget *owner = nullptr);
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    bool ActivatePage(bool newlyCreated) override;
};

class TContabilizzazioneComponenteFrame : public editor::ui::TComponenteFrame {
    Q_OBJECT
public:
    explicit TContabilizzazioneComponenteFrame(QWidget *owner = nullptr);
    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
};

} // namespace kelvo::accounting::ui
