#pragma once
// The rich-text editor that can shorten a long text for display and cleans
// pasted tabs, a banded grid view whose cell focus and editing the form can
// steer cell by cell, its table model over grid cells, and a combo box that
// never keeps the Tab key.

#include "framework/qxEditExRules.h"
#include "framework/qxGridTableData.h"

#include <QAbstractTableModel>
#include <QChart>
#include <QChartView>
#include <QPieSeries>
#include <QSet>
#include <QComboBox>
#include <QFont>
#include <QTableView>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <string>

class QTextDocument;

namespace kelvo::framework::ui {

// ---------------------------------------------------------------------------
// Rich edit

struct TqxRichEditProperties {
    // A text longer than TruncateHead + TruncateTail characters is shown
    // with its middle replaced by "... ".
    bool TruncateText = false;
    int TruncateHead = 100;
    int TruncateTail = 50;
    // Plain text instead of rich text.
    bool PlainText = false;
    // Called before the content height is measured: the form may change the
    // text and font used (Record -1 outside a grid).
    std::function<void(int Record, QString &Text, QFont &Font)> OnMeasureText;
};

// Cuts the document's middle as the truncation rule says, keeping the
// formatting of what remains. False when the text stays whole.
bool TruncateDocument(QTextDocument &Document, int Head, int Tail);

class TqxRichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit TqxRichEdit(QWidget *parent = nullptr);

    TqxRichEditProperties &Properties() { return properties_; }

    // The content: rich text (HTML) or plain text by PlainText.
    QString EditValue() const;
    void SetEditValue(const QString &value);

    // The height the content takes at Width pixels (Record for the measuring
    // event), with the frame's margins; 0 for no content.
    int ContentHeight(int Width, int Record = -1) const;
    // The content height last seen while editing; 0 after the editor got the focus.
    int LastContentHeight() const { return lastContentHeight_; }

    // A copy of the content as it is shown outside the editor (truncated
    // when asked), for painting a cell.
    void RenderDisplay(QTextDocument &Target) const;

    // Pasted text holding tabs or the character 1 is cleaned first.
    void insertFromMimeData(const QMimeData *source) override;

signals:
    void EditValueChanged();
    // The content height changed while editing (a growing cell follows it).
    void ContentHeightChanged(int Height);

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    void UpdateContentHeight();
    TqxRichEditProperties properties_;
    int lastContentHeight_ = 0;
};

// ---------------------------------------------------------------------------
// Combo box

// Tab and Shift+Tab always go to the container, also while the list is
// dropped down (which it closes); every other key as usual.
class TqxComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TqxComboBox(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// ---------------------------------------------------------------------------
// Grid views

// The cells of a TGridTableData as a Qt table model: editable, captions as
// column headers; a Null cell shows empty.
class TGridTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TGridTableModel(TGridTableData &data, QObject *parent = nullptr);
    ~TGridTableModel() override;
    TGridTableData &Data() const { return data_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    TGridTableData &data_;
    bool writing_ = false;
};

class TqxGridBandedTableView : public QTableView {
    Q_OBJECT
public:
    explicit TqxGridBandedTableView(QWidget *parent = nullptr);
    ~TqxGridBandedTableView() override;

    // The focus rules and the form's events (CustomCellFocus, CustomCellEdit,
    // OnCanFocusItem, ...). The shape follows the model.
    TqxGridNavigator &Navigator() { return navigator_; }
    // The vertical preview column (-1 for none): its cells are drawn without
    // top and bottom borders, as one strip beside the records; with
    // IgnoreMouseDown its clicks are ignored.
    int VerticalPreview = -1;
    bool IgnoreMouseDown = false;

    // Columns edited in a rich editor whose cell grows with the text typed.
    void SetRichColumn(int Column, bool Rich = true);
    bool IsRichColumn(int Column) const;
    // Whenever an editor's rectangle is computed, the form may change it.
    std::function<void(int Record, int Column, QWidget *Editor, QRect &Rect)> OnGetEditRect;

    using QTableView::edit;
    // A cell editor is open.
    bool IsEditing() const { return state() == EditingState; }
    // Commits the value being typed in a cell editor.
    void PostEditValue();
    // Shows the cells of Data, wiring its commit to PostEditValue.
    void SetGridData(TGridTableData &Data);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class TqxGridDelegate;
    void EditorGrew(QWidget *Editor, int Height);
    void SyncShape();
    QModelIndex ToIndex(const TqxGridCell &cell) const;
    TqxGridNavigator navigator_;
    std::unique_ptr<TGridTableModel> ownModel_;
    TGridTableData *gridData_ = nullptr;
    QSet<int> richColumns_;
};

// ---------------------------------------------------------------------------
// Chart view

// A pie of one column of grid cells, a slice per record with a value (Null
// and non-positive values make no slice), labelled with the caption column's
// text and the value. With the labels outside the pie, the margin kept
// around it is half a label's height plus 4 pixels.
class TqxGridChartView : public QWidget {
    Q_OBJECT
public:
    explicit TqxGridChartView(QWidget *parent = nullptr);
    ~TqxGridChartView() override;

    // Shows Data's ValueColumn; CaptionColumn -1 numbers the records from 1.
    void SetGridData(TGridTableData &Data, int ValueColumn, int CaptionColumn = -1);
    // Labels outside the pie's end (true) or inside the slices.
    void SetLabelsOutside(bool Outside);
    // Reads the cells again.
    void Refresh();

    QChart *Chart() const { return chart_; }
    QPieSeries *Series() const { return series_; }
    // The margin kept around the pie, in pixels.
    int LabelMargin() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ApplyMargin();
    QChartView *view_ = nullptr;
    QChart *chart_ = nullptr;
    QPieSeries *series_ = nullptr;
    TGridTableData *data_ = nullptr;
    int valueColumn_ = 0, captionColumn_ = -1;
    bool outside_ = true;
};

// ---------------------------------------------------------------------------
// Registry of grid view classes, so grid levels can name them.

using TGridViewFactory = std::function<QWidget *(QWidget *Parent)>;
void RegisterGridViewClass(const std::string &Name, TGridViewFactory Factory);
void UnregisterGridViewClass(const std::string &Name);
bool IsGridViewClassRegistered(const std::string &Name);
// Null when the name is not registered.
QWidget *CreateGridView(const std::string &Name, QWidget *Parent = nullptr);
// Enters "qxBanded Table" and "qxChart" once; FinalizeQxEditEx removes them.
void InitializeQxEditEx();
void FinalizeQxEditEx();

} // namespace kelvo::framework::ui
