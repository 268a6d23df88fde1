#pragma once
// The building window's page of the floor-plan node: it embeds the layout
// editor and ties its saving and reverting to the tree record's edit cycle,
// so that "Conferma modifiche" and "Annulla modifiche" save or discard the
// drawing like any other page.

#include "framework/ui/framePageBase.h"
#include "layout/ui/frmEdificioLayout.h"

#include <QPointer>

#include <memory>

class QLabel;

namespace kelvo::document {
class TDocument;
}

namespace kelvo::editor::ui {

class TEdificioLayoutFrame : public framework::ui::TPageBase {
    Q_OBJECT
public:
    explicit TEdificioLayoutFrame(QWidget *owner = nullptr);
    ~TEdificioLayoutFrame() override;

    void BindData(const std::vector<db::TDataSet *> &dataSets, bool editable) override;
    QList<QWidget *> GetReadOnlyExceptions() override;

    layout::ui::TEdificioLayoutForm *Editor() const { return editor_; }
    // The problem that keeps the page disabled, empty when it works.
    QString Problem() const;
    // Loads the layout of the tree's current node into the editor when the
    // node changed.
    void CaricaLayout();
    // Follows a calculation or data-check message to the layout object its
    // reference names ("identity|field|n"); false when it names none.
    bool LocateObject(const std::string &reference);

protected:
    void showEvent(QShowEvent *event) override;

private:
    class TLink;
    void EditaDataSet();
    void Disable(const QString &problem);
    db::TDataSet *Albero() const;

    document::TDocument *document_ = nullptr;
    QPointer<layout::ui::TEdificioLayoutForm> editor_;
    QLabel *lblProblema_ = nullptr;
    std::unique_ptr<TLink> link_;
    int lastID_ = -1;
    bool armed_ = false;
};

void RegistraPaginaLayout();

} // namespace kelvo::editor::ui
