#pragma once
// The colour picker of the ribbon without windows: the theme colours with
// their shades, the standard colours, the recent colours; which swatch or
// button a colour selects; what a choice applies; the swatch sizes and
// borders. The drop-down and the colour button in ui/ bind to this.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelvo::framework {

// A colour as 0xRRGGBB, or one of the two special values.
using TColor = uint32_t;
inline constexpr TColor clBlack = 0x000000;
// The automatic colour, painted black.
inline constexpr TColor clWindowText = 0xFF000008;
// No colour.
inline constexpr TColor clNone = 0x1FFFFFFF;

inline constexpr int ColorRed(TColor c) { return int((c >> 16) & 0xFF); }
inline constexpr int ColorGreen(TColor c) { return int((c >> 8) & 0xFF); }
inline constexpr int ColorBlue(TColor c) { return int(c & 0xFF); }
// "#C0504D"; "clNone" and "clWindowText" for the special values.
std::string ColorToText(TColor c);

struct TColorSwatch {
    std::string Caption;
    TColor Color = clBlack;
};

// The ten theme colours, in order ("Bianco" ... "Arancione").
const std::vector<TColorSwatch> &ThemeColors();
// Five rows of ten shades, row by row; column n under theme colour n.
const std::vector<TColorSwatch> &ThemeShades();
// The caption of the shade in row 1 to 5, column 1 to 10: "Nero, 50% più chiaro".
std::string ShadeCaption(int Row, int Column);
// Ten standard colours in enhanced style, fifteen in plain style.
const std::vector<TColorSwatch> &StandardColors(bool EnhancedStyle);

// Borders of a swatch bitmap.
struct TSwatchBorders {
    bool Left = true, Top = true, Right = true, Bottom = true;
    bool operator==(const TSwatchBorders &) const = default;
};
// Every swatch has the full frame except the shades (index from 0, ten per
// row): left and right lines, top in the first row, bottom in the last.
TSwatchBorders ShadeBorders(int Index);

enum class TColorGroup { Theme = 0, Shades = 1, Standard = 2, Recent = 3 };

struct TColorSelection {
    int Group = -1;  // a TColorGroup, -1 for no swatch
    int Index = -1;
    bool operator==(const TColorSelection &) const = default;
};

// The picker's state and rules.
class TqxColorPickerModel {
public:
    TqxColorPickerModel();

    // --- published options
    bool EnhancedStyle() const { return enhanced_; }
    // Also sets ShowThemeColor and ShowMoreColor, and rebuilds the groups.
    void SetEnhancedStyle(bool value);
    bool ShowStandardColor() const { return showStandard_; }
    void SetShowStandardColor(bool value);  // always on in plain style
    bool ShowThemeColor() const { return showTheme_; }
    void SetShowThemeColor(bool value);  // only in enhanced style
    bool ShowMoreColor() const { return showMore_; }
    void SetShowMoreColor(bool value);  // only in enhanced style
    bool ShowNoColor() const { return showNoColor_; }
    void SetShowNoColor(bool value);
    bool ShowAutoColor() const { return showAuto_; }
    void SetShowAutoColor(bool value);

    // --- what the window shows
    const std::vector<TColorSwatch> &Group(TColorGroup group) const { return groups_[int(group)]; }
    bool GroupVisible(TColorGroup group) const;
    bool GroupHeaderVisible(TColorGroup group) const;
    // "Colori tema", "" (shades), "Colori standard", "Colori recenti".
    static const char *GroupHeader(TColorGroup group);
    int Columns() const { return enhanced_ ? 10 : 5; }
    int GroupSpacing() const { return enhanced_ ? 4 : 0; }
    // The ribbon's second font height in enhanced style (16 without a
    // ribbon, RibbonFontHeight 0), 26 pixels in plain style.
    int SwatchSize(int RibbonFontHeight = 0) const;
    // "Altri colori..." begins a new group when "Nessun colore" is shown.
    bool MoreColorBeginsGroup() const { return showNoColor_; }

    // --- selection
    TColor CurrentColor() const { return current_; }
    const TColorSelection &Selected() const { return selected_; }
    bool AutoPressed() const { return autoPressed_; }
    bool NoColorPressed() const { return noColorPressed_; }
    // The caption of the selected swatch, empty when none.
    std::string SelectedCaption() const;
    // The first swatch of that colour in the visible groups and the recent
    // group, in group order.
    TColorSelection FindColor(TColor color) const;

    // By program (no colour applied): presses "Automatico" for the automatic
    // colour, "Nessun colore" for no colour, else selects the swatch.
    void SelectColor(TColor color, bool forced = false);
    // The user's choices; each applies the colour.
    void ChooseSwatch(TColorGroup group, int index);
    void ChooseAuto();
    void ChooseNoColor();
    // A colour confirmed in the colour dialog: its swatch, or a new recent
    // swatch "R: 1; G: 2; B: 3".
    void ChooseFromDialog(TColor color);

    // Applying a colour: the linked button takes it and is clicked, then
    // OnColorChanged fires.
    std::function<void(TColor)> OnApplyToButton;
    std::function<void()> OnColorChanged;
    // After the groups were rebuilt (style change, new recent swatch).
    std::function<void()> OnGroupsChanged;

private:
    void ApplyVisibility(bool rebuild);
    void Apply(TColor color);
    std::vector<TColorSwatch> groups_[4];
    bool enhanced_ = true, showStandard_ = true, showTheme_ = true, showMore_ = true, showNoColor_ = false,
         showAuto_ = true;
    TColor current_ = clWindowText;
    TColorSelection selected_;
    bool autoPressed_ = false, noColorPressed_ = false;
    bool ready_ = false;
};

} // namespace kelvo::framework
