#pragma once
// The editing control: one engine window shown as A4-like pages on a scroll
// area, with the update brackets, the engine's notifications, the edit popup
// menu, the read-only state and page colours, the modified flag, loading and
// saving. The spell engine and the field manager are empty hooks for now:
// without them checks do nothing and fields are not touched.

#include <QAbstractScrollArea>
#include <QColor>
#include <QIODevice>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTextDocument>

#include <memory>
#include <vector>

#include "lib/rtf/layout/PageLayout.h"
#include "wordprocessor/ter/TerApi.h"
#include "wordprocessor/ui/TerViewDocument.h"

namespace kelvo::wp {

using ter::HTerWnd;

class TCustomTEEditControl : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TCustomTEEditControl(QWidget *parent = nullptr);
    ~TCustomTEEditControl() override;

    HTerWnd TerWindow() const { return terWindow_; }

    void BeginUpdate();
    void EndUpdate(bool repaint);
    bool IsRefreshEnabled() const { return updateCount_ == 0; }
    void BeginInternalChange() { ++internalCount_; }
    void EndInternalChange() { if (internalCount_ > 0) --internalCount_; }
    bool InInternalChange() const { return internalCount_ > 0; }

    int CurrentLine() const;
    int CurrentColumn() const;
    bool GetSelection(int &line1, int &col1, bool normalize, int &line2, int &col2) const;
    int PixelsToTwips(int n) const;

    // Creates the engine window (once); the control does it itself when first shown.
    void OpenTerWindow();
    void CloseTerWindow();

protected:
    virtual bool UseStyleFlag400() const { return true; }
    virtual void InitTerWindow(HTerWnd w);
    virtual HTerWnd NewTerWindow(int style) = 0;
    virtual void BeforeTerWindowDestroy() {}
    virtual int GetTerWindowStyle() const { return 1; }
    virtual void UpdateModified() {}

    HTerWnd terWindow_ = nullptr;
    bool pendingRepaint_ = false;
    int updateCount_ = 0;
    int internalCount_ = 0;
    int resX_ = 96, resY_ = 96;
};

class TCustomTESpellEditControl : public TCustomTEEditControl {
    Q_OBJECT
public:
    explicit TCustomTESpellEditControl(QWidget *parent = nullptr);
    ~TCustomTESpellEditControl() override;

    bool ReadOnly() const { return readOnly_; }
    virtual void SetReadOnly(bool value);
    bool Modified() const { return modified_; }
    void SetModified(bool value);
    void ResetModified(bool recheckSpelling);
    QColor ReadOnlyColor() const { return readOnlyColor_; }
    void SetReadOnlyColor(const QColor &value);
    uint32_t PageColor() const { return pageColor_; }
    virtual void SetPageColor(uint32_t rgb);
    bool DefaultPopupMenu() const { return defaultPopupMenu_; }
    void SetDefaultPopupMenu(bool value) { defaultPopupMenu_ = value; }
    QMenu *EditPopupMenu() const { return popup_; }
    // Inserts at the cursor what a drop or the system clipboard brings (RTF documents,
    // pictures and text files; RTF, a picture or text); false while read-only or for nothing usable.
    bool InsertMimeData(const QMimeData &m);
    bool CanInsert(const QMimeData *m) const;

    bool LoadFromStream(QIODevice &stream);
    bool LoadFromFile(const QString &fileName);
    bool SaveToStream(QIODevice &stream);
    bool SaveToFile(const QString &fileName, bool resolveFields);
    void CheckSpelling() {}  // no spell checker yet: nothing to check

    // The zoom (percent) the view is drawn at.
    int ViewZoom() const;
    // The page rectangles in view coordinates (scrolled), for tests and hit testing.
    std::vector<QRect> PageRects() const;
    // The document as the view draws it (same characters at the same positions).
    const QTextDocument &ViewDocument() const { return ViewDoc(); }
    // Whole copies of the document the view has made (each edit should cost none).
    int ViewRebuilds() const { return view_ ? view_->Rebuilds() : 0; }

    static TCustomTESpellEditControl *FindEditControl(HTerWnd w);
    static int TerNotifyCallback(HTerWnd w, int message, int kind, int value);

    // Colour of a read-only page (the button face of the palette).
    static QColor DefaultReadOnlyColor();

signals:
    void modifiedChanged();
    void actionDone(int kind, int value);
    void beforeAction(int kind, int value);
    void editorMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);
    void editorMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);

protected:
    int GetTerWindowStyle() const override;
    HTerWnd NewTerWindow(int style) override;
    void InitTerWindow(HTerWnd w) override;
    void UpdateModified() override;
    void BeforeTerWindowDestroy() override { view_.reset(); }
    virtual void DoBeforeAction(int kind, int value);
    void DoAfterAction(int kind, int value);
    void ApplyPageColor();
    // Runs a command as the keys and the menu do; refreshes the view.
    bool RunCommand(int id, bool extend = false);

    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void inputMethodEvent(QInputMethodEvent *e) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery q) const override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    bool focusNextPrevChild(bool) override { return false; }  // Tab belongs to the text
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    void EnsureCaretVisible();
    void ViewChanged();  // geometry of the document changed: scroll range, repaint

    int setting1_ = 3, setting2_ = 3;
    bool setting3_ = true, setting4_ = true;
    bool readOnly_ = false, modified_ = false;
    QColor readOnlyColor_;
    uint32_t pageColor_ = 0xFFFFFF;
    QMenu *popup_ = nullptr;
    bool defaultPopupMenu_ = true;
    int lastStyle_ = 0;

private:
    void PopupMenuPopup();
    void LayoutDocument();
    QTextDocument &ViewDoc() const;
    void PaintParagraphBorders(QPainter &painter, const QRectF &clip) const;
    void PaintFloatingPictures(QPainter &painter, int page, const QRectF &clip, bool inFront) const;
    int PositionAt(QPoint viewPoint) const;
    int LineMoveTarget(int id) const;
    QRect CaretRect() const;  // the caret in view coordinates
    QPointF DocOrigin(int page) const;
    double Scale() const;
    void PaintHeaders(QPainter &painter, const QRect &page, bool firstPage) const;
    bool selecting_ = false;
    // Headers and footers of the first section as printed (the view's document holds the
    // body only): laid out again when they change.
    struct Headers {
        rtf::Section section;
        std::unique_ptr<rtf::layout::PageLayout> first, other;
    };
    mutable Headers headers_;
    // The document as the view lays it out, kept in step with the engine's.
    std::unique_ptr<TTerViewDocument> view_;
    bool viewUpdateQueued_ = false;
};

} // namespace kelvo::wp
