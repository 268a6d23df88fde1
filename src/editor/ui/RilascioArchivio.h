#pragma once
// A grid (or a page) that takes an element dragged from the archive window
// shown as the import window, as that window's import action takes it: on a
// grid the row under the cursor is highlighted while dragging and becomes the
// current row on the drop, so the element joins the grid after it. Anything
// else dragged there (text, a node of another tree, a window closed
// meanwhile) is refused.

#include <functional>

#include <QObject>
#include <QPointer>

class QMimeData;
class QTableWidget;
class QWidget;

namespace kelvo::framework::ui {
class TArchiveFormBase;
}

namespace kelvo::editor::ui {

class TRilascioArchivio : public QObject {
    Q_OBJECT
public:
    // Accetta: whether the archive window (the current one, its tree the
    // drag's source, a node focused) offers what the grid takes now;
    // Importa: the import action, after the row under the drop is focused.
    TRilascioArchivio(QTableWidget *Grid, std::function<bool(framework::ui::TArchiveFormBase &)> Accetta,
                      std::function<void(framework::ui::TArchiveFormBase &)> Importa);
    // The same over a whole widget without rows (a page).
    TRilascioArchivio(QWidget *Destinazione, std::function<bool(framework::ui::TArchiveFormBase &)> Accetta,
                      std::function<void(framework::ui::TArchiveFormBase &)> Importa);

    // The archive window the dragged data come from, when the grid takes them.
    framework::ui::TArchiveFormBase *Sorgente(const QMimeData *Dati) const;
    // The row under the drag, or -1.
    int RigaTrascinamento() const { return riga_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Evidenzia(int Riga);
    int RigaSotto(const QPoint &Punto) const;

    QPointer<QWidget> destinazione_;  // the widget that gets the drag events
    QPointer<QTableWidget> grid_;     // none for a page
    std::function<bool(framework::ui::TArchiveFormBase &)> accetta_;
    std::function<void(framework::ui::TArchiveFormBase &)> importa_;
    int riga_ = -1;
};

} // namespace kelvo::editor::ui
