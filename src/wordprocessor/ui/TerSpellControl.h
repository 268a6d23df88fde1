#pragma once
// The editing control: one engine window shown as A4-like pages on a scroll
// area, with the update brackets, the engine's notifications, the edit popup
// menu, the read-only state and page colours, the modified flag, loading and
// saving, live spelling on the application's spell checker, and the fields
// of a field manager shown by name or by value, kept whole and merged.

#include <QAbstractScrollArea>
#include <QColor>
#include <QIODevice>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTextDocument>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/qxFieldManager.h"

#include "lib/rtf/layout/PageLayout.h"
#include "lib/spell/TerSpellEngine.h"
#include "lib/ter/TerApi.h"

namespace kelvo::wp {

using ter::HTerWnd;

// The interactive spelling checks running in the program (the scope of one marks it
// running) and the dialog shown for the one asking now.
struct TSpellCheckRun {
    TSpellCheckRun();
    ~TSpellCheckRun();
    TSpellCheckRun(const TSpellCheckRun &) = delete;
    TSpellCheckRun &operator=(const TSpellCheckRun &) = delete;
    static bool Running();
    static QWidget *Dialog();
    // A dialog of the check's own (the program's registers itself).
    static void SetDialog(QWidget *dialog);
};
// The program's dialog of the interactive check, placed at under (screen): the word in
// its line, the suggestions, "Ignora", "Ignora tutto", "Aggiungi", "Cambia", "Annulla".
TTESpellAnswer AskSpelling(QWidget *parent, QPoint under, const TTESpellQuestion &q, std::string &replacement);
// Where that dialog of the given size goes: at under, moved back inside the
// screen's free area when it would stand out of it, so its buttons can be reached.
QPoint SpellDialogPosition(QPoint under, QSize size, const QRect &available);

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

class TCustomTESpellEditControl : public TCustomTEEditControl, public framework::IqxFieldEdit {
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
    // The interactive check of the whole text; the focus comes back to the text after it.
    void CheckSpelling();
    TTESpellEngine &SpellEngine() const { return *spellEngine_; }
    void SetSpell(ISpellChecker *spell) { spellEngine_->SetSpell(spell); }
    // The dialog of the interactive check: the program's own unless another is set.
    void SetSpellDialog(TTESpellDialog dialog) { spellDialog_ = std::move(dialog); }
    // The suggestions popup for the marked word at a point of the view; false (and
    // nothing opened) when no marked word of more than one letter is there.
    bool ShowWordPopup(QPoint viewPoint);
    QMenu *WordPopupMenu() const { return wordPopup_; }
    // Set while the word popup is open and for half a second after it closed.
    bool SpellPopupGuarded() const { return spellPopupGuard_; }

    // The zoom (percent) the view is drawn at.
    int ViewZoom() const;
    // The page rectangles in view coordinates (scrolled), for tests and hit testing.
    std::vector<QRect> PageRects() const;
    // The pages as the view draws them: the printout's paged layout of the document.
    const rtf::layout::PageLayout &PagedLayout() const;
    // Paragraphs the last layout of the pages measured (an edit should cost a few).
    int ParagraphsMeasured() const;
    // A point of a page (twips) in view coordinates.
    QPointF ToView(int page, QPointF twips) const;

    // Fields of a field manager: stored as engine fields named by their code; a field the
    // manager flags as an input field is a text input field, followed (while values are
    // shown) by a block of its rich value when it has one.
    framework::TqxFieldManager *GetFieldManager() const override { return fieldManager_; }
    void SetFieldManager(framework::TqxFieldManager *manager) override;
    // field null: every field.
    virtual void UpdateFields(framework::TqxField *field);
    void FieldChanged(framework::TqxField *field) override { UpdateFields(field); }
    void InsertField(const std::string &code) override;
    bool CanInsertField() const;
    bool CanEditFields() const override { return CanInsertField(); }
    // The document (RTF) with every field replaced by its value; "" without engine
    // window or for an empty document.
    std::string GetMergedText();
    void GetResolvedText(std::string &text) override { text = GetMergedText(); }
    bool ShowFieldValues() const override { return showFieldValues_; }
    // True when the shown state changed. Values are shown only with a manager that can
    // evaluate; the modified state stays as it was.
    bool SetShowFieldValues(bool value, bool resolveAll);
    // Whether the selection may go: it holds each field it touches whole.
    bool CanDeleteSelection();
    // The field at the cursor: kind 6 its code, 7 its shown text.
    std::string GetFieldText(int kind) const;
    // An input field: kind 7 its text, any other its name.
    std::string GetInputFieldText(int id, int kind) const;
    std::string GetCurrentFieldText() const;
    // The rich value block behind input field id (the cursor at the field's start).
    void InsertRtfValue(const std::string &rich, int id, int size, const std::string &fontName,
                        const std::string &fieldText);
    // Deletes from the cursor to the end of the value block of input field id; false (and
    // nothing deleted) when the block's end tag is missing.
    bool RemoveRtfValue(int id);

    static TCustomTESpellEditControl *FindEditControl(HTerWnd w);
    // The control that last sent an engine notification (null when gone).
    static TCustomTESpellEditControl *LastNotified();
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
    void BeforeTerWindowDestroy() override { pages_.reset(); }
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
    // The document may have changed: scroll range and repaint, the pages laid out again
    // (without relayout only if the text changed).
    void ViewChanged(bool relayout = true);

    int setting1_ = 3, setting2_ = 3;
    bool setting3_ = true, setting4_ = true;
    bool readOnly_ = false, modified_ = false;
    QColor readOnlyColor_;
    uint32_t pageColor_ = 0xFFFFFF;
    QMenu *popup_ = nullptr;
    bool defaultPopupMenu_ = true;
    int lastStyle_ = 0;
    framework::TqxFieldManager *fieldManager_ = nullptr;
    bool showFieldValues_ = false;
    bool fieldsRendered_ = false;

private:
    void ResolveField(const std::string &code, std::string &text, bool &isRich, bool &isInput);
    void ChangeFieldText(const std::string &code, const std::string &text, bool isRich);
    void RefreshInputField(int id, const std::string &code, const std::string &value, bool isRich);
    bool destroying_ = false;
    void PopupMenuPopup();
    void PagesChanged();  // the document changed: the pages are laid out again when next needed
    int PositionAt(QPoint viewPoint) const;
    int LineMoveTarget(int id) const;
    QRect CaretRect() const;  // the caret in view coordinates
    double Scale() const;
    bool selecting_ = false;
    // Live spelling: checks the lines the cursor leaves and the lines shown.
    struct SpellHost;
    std::unique_ptr<SpellHost> spellHost_;
    std::unique_ptr<TTESpellEngine> spellEngine_;
    TTESpellDialog spellDialog_;
    QMenu *wordPopup_ = nullptr;
    bool spellPopupGuard_ = false;
    int lastCursorLine_ = -1;
    bool visibleCheckQueued_ = false;
    void CheckCursorLines();
    void QueueVisibleCheck();
    // The pages drawn, laid out again when the document changed.
    mutable std::optional<rtf::layout::PageLayout> pages_;
    mutable bool pagesDirty_ = true;
    bool viewUpdateQueued_ = false;
};

} // namespace kelvo::wp
