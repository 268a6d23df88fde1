#pragma once
// The word-processor window: a ribbon window hosting the editing control,
// which merges its "MODIFICA" and "INSERISCI" tabs (and the contexts of
// tables and pictures) into the ribbon of the window that owns it, shows
// page, line, column and zoom in the owner's status bar, and turns the
// ribbon commands into calls of the word-processing engine. Text pages embed
// it and move rich text between a memo field and the editor. Texts are
// stored as RTF; a memo that holds plain text, or the HTML an earlier Linux
// build stored, is read as its text.

#include "framework/ui/frmRibbon.h"

#include <QImage>
#include <QString>

#include <array>
#include <functional>
#include <memory>

#include "lib/ter/TerApi.h"

class QComboBox;
class QIODevice;
class QMenu;
class QSlider;
class QSpinBox;
class QTimer;

namespace kelvo::framework {
class TqxFieldManager;
}

namespace kelvo::framework::ui {
class TqxRibbonColorPickerPopup;
class TqxSpinEdit;
}

namespace kelvo::db {
class TField;
}

namespace kelvo::wp {

class TTESpellEditControlEx;
class TTEImage;
class TTETable;
class TWPSearch;
class TWPTableGallery;

class TWordProcessorForm : public framework::ui::TRibbonForm {
    Q_OBJECT
public:
    static constexpr int kMinZoom = 20;
    static constexpr int kMaxZoom = 500;

    // Tags of the edit tab's toolbars: the read-only one and the zoom one.
    static constexpr int kReadOnlyBarTag = 1;
    static constexpr int kZoomBarTag = 2;
    // Tag of the insert tab's "Campi" toolbar, found by it in the host's copy.
    static constexpr int kFieldsBarTag = 3;

    // Refresh groups of UpdateRibbonState.
    enum RibbonGroup : unsigned {
        rgUndo = 1, rgClipboard = 2, rgCharacter = 4, rgParagraph = 8, rgTable = 16, rgImage = 32, rgFields = 64,
        rgAll = 127
    };

    // The window, merged into the ribbon found up the owner chain; nullptr
    // (after the warning) when the word-processing engine is missing.
    static TWordProcessorForm *New(QWidget *owner);
    ~TWordProcessorForm() override;

    // Creates the control's engine window and prepares the window (once).
    void InitEditor();
    TTESpellEditControlEx *Editor() const { return editor_; }
    // The engine window the library's entry points take; none before InitEditor.
    ter::HTerWnd GetEditorHandle() const;

    void LoadFromField(const db::TField &field);
    // Stores the text as RTF; a dataset being browsed is edited and posted
    // (and cancelled again when that fails).
    void SaveToField(db::TField &field);
    // Loads rich text (or plain text); an empty stream empties the control.
    bool LoadFromStream(QIODevice &stream);
    bool SaveToStream(QIODevice &stream);
    bool LoadFromFile(const QString &fileName);
    bool SaveToFile(const QString &fileName);
    // The text as plain text, paragraphs ended by "\r\n" but the last.
    QString PlainText() const;
    bool IsModified() const;
    void ResetModified();
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const;
    bool GetReadOnly() const { return IsReadOnly(); }
    void ClearText();
    void SetEditorVisible(bool value);

    // Ribbon.
    void MergeRibbon() override;
    void MergeStatusBar(int offset) override;
    void TabChanged(framework::ui::TqxRibbonTab *tab) override;
    void SyncColorScheme() override;
    bool IsContextVisible(framework::ui::TqxRibbonContext *context) override;
    void UpdateRibbonControls() override;
    void UpdateRibbonState(unsigned flags);
    void UpdateReadOnlyLayout();
    int ActiveContext() const { return activeContext_; }
    void SetActiveContext(int value);
    framework::ui::TqxRibbonTab *MergedTab(int index) const { return mergedTabs_[size_t(index)]; }
    uint32_t PageColor() const { return pageColor_; }

    // Commands (as the ribbon runs them).
    void DoCommand(framework::ui::TqxBarItem *button);
    void FontNameChanged(const QString &name);
    void FontSizeChanged(const QString &text);
    void FontSizeStep(bool up);
    // The colour picker of a colour button: shows the button's colour when
    // it opens and applies a choice at once.
    framework::ui::TqxRibbonColorPickerPopup *ColourDropDown(framework::ui::TqxBarItem *Item, bool Enhanced,
                                                           bool AutoColour, std::function<uint32_t()> Current,
                                                           std::function<void(uint32_t)> Apply);
    framework::ui::TqxRibbonColorPickerPopup *FontColorPopup = nullptr, *FontBkgColorPopup = nullptr,
                                             *BackgroundColorPopup = nullptr, *BorderColorPopup = nullptr;
    void FontColorClick(uint32_t colour);
    void FontBkColorClick(uint32_t colour);
    void BackgroundColorClick(uint32_t colour);
    void BorderClick(framework::ui::TqxBarItem *sender);
    void BorderColorClick(uint32_t colour);
    void BulletItemClick(int kind);
    void LineSpacingItemClick(int tag);
    void SpaceClick(framework::ui::TqxBarItem *sender);
    void PrepareListMenu(bool numbering);
    // "Paragrafo..." (the line-spacing list focused for the spacing options).
    void ParagraphDialog(bool lineSpacing);
    void SetZoomPercent(int percent);
    void btnLoadClick();
    void btnSaveClick();
    void btnInsertRtfClick();
    // Opens the search dialog on a tab (0 find, 1 replace, 2 go to).
    void btnSearchClick(int tab);
    // F3: the next match, or the dialog.
    void FindAgain();
    TWPSearch *SearchForm() const { return searchForm_; }

    // Fields: a window bound to a field manager offers its fields in the
    // "Campi" group, which stays hidden without one or with an empty menu.
    framework::TqxFieldManager *GetFieldManager() const;
    void SetFieldManager(framework::TqxFieldManager *manager);
    void RebuildFieldMenu();
    // Frees the menu's entries from the last to the first, sub-menus first.
    static void FreeBarItems(QMenu *links);
    virtual void UpdateFieldCommands();
    // "Anteprima risultati": the control shows values as the button says,
    // then the button shows what the control does.
    void btnPreviewFieldsClick();
    void ZoomEntryClick(framework::ui::TqxBarItem *sender);

    // Tables: the model of the table under the cursor (none outside tables
    // and while read-only), kept in step by the table refresh group.
    TTETable *CurrentTable() const { return currentTable_.get(); }
    void UpdateTableSelection();
    void UpdateTableCommands();
    void UpdateActiveContext();
    // The "Tabella" menu opens: the gallery starts tracking the mouse.
    void siTablePopup();
    // A table of rows × columns from the gallery, then the design tab in front.
    void InsertGalleryTable(int rows, int columns);
    void btnCreateTableClick();
    void btnTablePropertyClick();
    void btnCellsPaddingClick();
    void TableCommand(framework::ui::TqxBarItem *sender);
    void CellSizeChanged(bool height);

    // Pictures: the model of the picture at the cursor, as for tables.
    TTEImage *CurrentImage() const { return currentImage_.get(); }
    void UpdateImageSelection();
    void UpdateImageCommands();
    // The page's area inside its margins, twips and cm.
    void GetPrintableSize(int &width, int &height) const;
    void GetPrintableSizeCm(double &width, double &height) const;
    // "Immagine": a picture file chosen in the dialog.
    void btnInsertImageClick();
    // Inserts a picture file (a DXF drawing drawn first, a large raster
    // offered to the resize dialog) fitted to the printable area. Answers
    // the picture's id, 0 when nothing was inserted.
    int InsertPictureFile(const QString &fileName);
    // Inserts an acquired image (offered to the resize dialog when large).
    int InsertAcquiredImage(const QImage &image);
    void btnTwainClick();
    void ImageCommand(framework::ui::TqxBarItem *sender);
    void ImageSizeChanged(bool height);
    void btnImageLayoutClick(bool crop);

    // Called when the control's text becomes modified.
    std::function<void()> OnChange;
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    // Raised whenever the control's modified state flips.
    std::function<void(QObject *sender)> OnModifiedChange;

    // The ribbon's commands and edits, by their names.
    framework::ui::TqxBarItem *btnLoad, *btnSave, *btnUndo, *btnRedo;
    framework::ui::TqxBarItem *btnPaste, *btnCut, *btnCopy;
    framework::ui::TqxBarItem *btnDeleteFormat, *btnBold, *btnItalic, *btnUnderline, *btnStrikeout, *btnSupscr,
        *btnSubscr, *btnFontSizeUp, *btnFontSizeDown, *cbFontColor, *cbFontBkgColor;
    framework::ui::TqxBarItem *btnBullet, *btnNumbering, *btnRightIdent, *btnLeftIdent, *btnLeftAlign,
        *btnRightAlign, *btnCenterAlign, *btnJustifyAlign, *btnShowMarker, *btnIncListLevel, *btnDecListLevel,
        *btnEditList, *btnLineSpacing, *btnSpaceBefore, *btnSpaceAfter, *cbBackgroundColor, *cbBorders;
    framework::ui::TqxBarItem *btnBorderBottom, *btnBorderTop, *btnBorderLeft, *btnBorderRight, *btnBorderNone,
        *btnBorderAll, *btnBorderColor;
    framework::ui::TqxBarItem *btnGo, *btnInsertRtf, *btnParagrafo, *btnLineSpacingOption;
    framework::ui::TqxBarItem *btnFind, *btnReplace, *btnSelectAll, *btnFindRO, *btnSelectAllRO, *btnCopyRO;
    framework::ui::TqxBarItem *btnZoom, *btnZoom200, *btnZoom100, *btnZoom75, *btnZoomWidth, *btnZoomPage;
    framework::ui::TqxBarItem *btnInsertPageBreak, *btnShowGridLines;
    // Insert tab: fields.
    framework::ui::TqxBarItem *btnAddFields, *btnPreviewFields;
    QMenu *FieldMenu;
    framework::ui::TqxRibbonGroup *BarCampi;
    // Insert tab: tables and pictures.
    framework::ui::TqxBarItem *siTable, *btnCreateTable, *btnInsertImage, *btnTwain;
    TWPTableGallery *TableGallery;
    QMenu *TablePopupMenu;
    // Table design tab.
    framework::ui::TqxBarItem *siSelectTable, *btnSelectColumn, *btnSelectRow, *btnSelectTable, *btnTableProperty,
        *btnTableHeader, *siDeleteTable, *btnDeleteColumns, *btnDeleteRows, *btnDeleteTable, *siTableInsertCol,
        *btnInsertColBefore, *btnInsertColAfter, *siTableInsertRow, *btnInsertRowBefore, *btnInsertRowAfter,
        *btnMergeCells, *btnSplitCell, *btnAlignCellTop, *btnAlignCellVCenter, *btnAlignCellBottom, *btnCellsPadding;
    framework::ui::TqxSpinEdit *edCellHeight, *edCellWidth;
    // Picture format tab.
    framework::ui::TqxBarItem *btnTextWrap, *btnTextWrapInline, *btnTextWrapSquare, *btnTextWrapTopBottom,
        *btnTextWrapBehind, *btnTextWrapFront, *btnImageLayout, *btnImageLayout2, *btnAlignImageTop,
        *btnAlignImageVCenter, *btnAlignImageBottom, *btnImageCrop;
    framework::ui::TqxSpinEdit *edImageHeight, *edImageWidth;
    QComboBox *cbFontName, *cbFontSize;
    QSpinBox *edZoom;
    QSlider *tbZoom;
    QTimer *ZoomTimer;
    QMenu *LineSpacingPopupMenu, *BorderPopupMenu, *ListPopupMenu, *NumberingPopupMenu, *ZoomMenu, *ContextPopup;
    QList<framework::ui::TqxBarItem *> LineSpacingItems, BulletItems, NumberingItems;
    // The captions of the bullet and numbering galleries in the list menu.
    QAction *rgiBullets = nullptr, *rgiNumbering = nullptr;
    framework::ui::TqxSkinStatusBar *StatusBar;
    framework::ui::TqxRibbonTab *RibbonHome, *RibbonInsert, *RibbonProjectTable, *RibbonProjectImage;
    uint32_t FontColor, FontBkgColor, BackgroundColor, BorderColor;

protected:
    explicit TWordProcessorForm(QWidget *owner = nullptr);
    friend class framework::ui::TRibbonForm;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Hooks for a window that offers fields; the window itself adds none.
    // The destructor detaches the manager without calling them.
    virtual void FillFieldMenu(framework::TqxFieldManager *, QMenu *) {}
    virtual void FieldManagerAttached() {}
    virtual void FieldManagerDetaching() {}
    // Passed as "re-evaluate every field" when the preview is switched.
    virtual bool GetFieldPreviewMode() const { return false; }

private:
    void LoadBytes(const std::string &bytes);
    void ResetDefaultFormat();
    void SetDefaultMargins();
    void DocumentLoaded();
    void EditorNotify(int kind, int value);
    void EditorZoomChanged();
    void UpdateUndoCommands();
    void UpdateClipboardCommands();
    void UpdateCharacterCommands();
    void UpdateParagraphCommands();
    void UpdateBorderButtons(uint32_t flags);
    void UpdateAlignmentButtons(const QVariant &alignment, bool enabled = true);
    bool MergedTabShown(int index) const;
    void CreateTableAndPictureCommands();
    int OfferResample(const QByteArray &bytes, const QImage *image);
    int FitInsertedPicture(int id, int widthTwips, int heightTwips);
    void EnableByCommand(framework::ui::TqxBarItem *button);
    void DownByCommand(framework::ui::TqxBarItem *button);
    void WriteBorders();
    bool EditTabActive() const;
    // The insert tab the user sees: the host's copy once merged, else the window's own.
    framework::ui::TqxRibbonTab *ShownInsertTab() const;
    void StartZoomTimer(int value);

    TTESpellEditControlEx *editor_;
    std::array<framework::ui::TqxRibbonTab *, 3> mergedTabs_ {};
    int activeContext_ = 0;
    uint32_t pageColor_ = 0xF9F9F9;
    bool initialized_ = false;
    bool destroying_ = false;
    int zoomTag_ = 100;
    TWPSearch *searchForm_ = nullptr;
    std::unique_ptr<TTETable> currentTable_;
    std::unique_ptr<TTEImage> currentImage_;
    QImage lastResampled_;
};

} // namespace kelvo::wp
