#pragma once
// The editing control the word-processor window, the text pages and the
// dialogs use: the editor's accelerators, the options and A4 page of a new
// window, a zoom that follows the control's size, and the table, spacing,
// list and picture queries.

#include "wordprocessor/TEUtils.h"
#include "wordprocessor/ui/TerSpellControl.h"

namespace kelvo::wp {

class TTESpellEditControlEx : public TCustomTESpellEditControl, public TTEInfoControl {
    Q_OBJECT
public:
    // What the format info objects use of the control.
    ter::TTerWindow *InfoWindow() const override { return TerWindow(); }
    void InfoBeginUpdate() override { BeginUpdate(); }
    void InfoEndUpdate(bool repaint) override { EndUpdate(repaint); }
    void InfoUpdateModified() override { UpdateModified(); }
    int InfoPixelsToTwips(int pixels) const override { return PixelsToTwips(pixels); }

    enum ZoomModeKind : uint8_t { ZoomWholePage = 0, ZoomPageWidth = 1, ZoomFixed = 2 };

    explicit TTESpellEditControlEx(QWidget *parent = nullptr);
    ~TTESpellEditControlEx() override;

    uint8_t ZoomMode() const { return zoomMode_; }
    int ZoomPercent() const { return zoomPercent_; }
    void SetZoomMode(uint8_t mode);      // 0 whole page, 1 page width
    void SetZoomPercent(int percent);

    void InsertTable(int rows, int cols, int border1, int border2, int marginH, int marginV);
    void SetSpaceBefore(int points);
    void SetSpaceAfter(int points);
    void SetLineSpacing(int percent);
    int CursorPosition() const;
    void GetListInfo(int &listId, int &level) const;
    int PictureAtCursor() const;
    int SelectCurrentTable();

signals:
    void zoomChanged();

protected:
    void InitTerWindow(HTerWnd w) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void FitZoom(bool wholePage);
    void SetZoom(uint8_t mode, int percent);
    void ApplyZoom(uint8_t mode, int percent);
    int TableOfRow(int row) const;

    uint8_t zoomMode_ = ZoomFixed;
    int zoomPercent_ = 100;
    uint8_t pendingMode_ = ZoomWholePage;
    int pendingPercent_ = 100;
    bool pending_ = true;
};

} // namespace kelvo::wp
