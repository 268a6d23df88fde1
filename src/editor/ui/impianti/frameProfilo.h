#pragma once
// The page of a usage profile (24 on/off hours kept as the bits of Profilo)
// and the page of a stored text.

#include "framework/ui/framePageBase.h"

class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace kelvo::editor::ui {

class TProfiloFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TProfiloFrame(QWidget *owner = nullptr);
    ~TProfiloFrame() override;
    // The stored bits into the cells (browse state).
    void CaricaOre();
    QTableWidget *ViewProfilo = nullptr;
    QPlainTextEdit *dbreNote = nullptr;

private:
    // The hours are loaded once the dataset browses (not halfway through an edit).
    void CaricaSeInLettura();
    std::unique_ptr<db::TRecordLink> link_;
    bool guard_ = false;
};

class TTestoMemoFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TTestoMemoFrame(QWidget *owner = nullptr);
    QLineEdit *edNome = nullptr;
    QPlainTextEdit *dbreTesto = nullptr;
};

} // namespace kelvo::editor::ui
