#pragma once
// The size-picking gallery of the "Tabella" menu: 10 columns by 8 rows of
// cells under the header "Inserisci tabella". While it tracks the mouse the
// block from the first cell to the one pointed at is selected and the
// header shows its size ("Tabella 3x2": columns, then rows).

#include <QColor>
#include <QWidget>

#include <functional>
#include <vector>

namespace kelvo::wp {

class TWPTableGallery : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumns = 10;
    static constexpr int kRows = 8;
    static constexpr int kCellCount = kColumns * kRows;

    explicit TWPTableGallery(QWidget *parent = nullptr);

    // The column and row (from 0) a cell index stands for.
    static void TableCellOfIndex(int index, int &column, int &row);

    // Tracking starts when the menu opens (every cell unselected) and ends
    // at a mouse-up on a cell.
    bool HotTrack() const { return hotTrack_; }
    void StartTracking();
    // The cell under the mouse changed (-1: none).
    void HotTrackedItemChanged(int index);
    // Mouse-up on a cell: tracking stops; the left button asks for a table.
    void ItemClick(int index, Qt::MouseButton button);

    bool IsSelected(int index) const { return selected_[size_t(index)]; }
    int SelectedCount() const;
    QString HeaderText() const { return header_; }
    // The cell at a point of the widget, -1 outside the cells.
    int IndexAt(const QPoint &at) const;
    QRect CellRect(int index) const;
    // The colours of the header: background and text.
    void SetHeaderColors(const QColor &background, const QColor &text);

    // Rows, then columns of the table to insert.
    std::function<void(int rows, int columns)> OnInsert;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRect HeaderRect() const;

    std::vector<bool> selected_;
    bool hotTrack_ = false;
    int hot_ = -1;
    QString header_;
    QColor headerBack_, headerText_;
};

} // namespace kelvo::wp
