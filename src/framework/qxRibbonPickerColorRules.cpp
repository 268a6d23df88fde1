#include "framework/qxRibbonPickerColorRules.h"

#include "lib/util/Exceptions.h"

#include <cstdio>

namespace kelvo::framework {

std::string ColorToText(TColor c)
{
    if (c == clNone) return "clNone";
    if (c == clWindowText) return "clWindowText";
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", ColorRed(c), ColorGreen(c), ColorBlue(c));
    return buf;
}

const std::vector<TColorSwatch> &ThemeColors()
{
    static const std::vector<TColorSwatch> colors = {
        {"Bianco", 0xFFFFFF}, {"Nero", 0x000000},           {"Marrone chiaro", 0xEEECE1}, {"Blu scuro", 0x1F497D},
        {"Blu", 0x4F81BD},    {"Rosso", 0xC0504D},          {"Terra bruciata", 0x9BBB59}, {"Viola", 0x8064A2},
        {"Azzurro", 0x4BACC6}, {"Arancione", 0xF79646},
    };
    return colors;
}

namespace {

// Percentages by row: columns 1, 2, 3 and the list columns 4 to 10 share
// (negative: lighter).
constexpr int kShadePercent[5][4] = {
    {5, -50, 10, -80}, {15, -35, 25, -60}, {25, -25, 50, -40}, {35, -15, 75, 25}, {50, -5, 90, 50},
};

constexpr TColor kShades[5][10] = {
    {0xF2F2F2, 0x7F7F7F, 0xDDD9C3, 0xC6D9F0, 0xDBE5F1, 0xF2DCDB, 0xEBF1DD, 0xE5E0EC, 0xDBEEF3, 0xFDEADA},
    {0xD8D8D8, 0x595959, 0xC4BD97, 0x8DB3E2, 0xB8CCE4, 0xE5B9B7, 0xD7E3BC, 0xCCC1D9, 0xB7DDE8, 0xFBD5B5},
    {0xBFBFBF, 0x3F3F3F, 0x938953, 0x548DD4, 0x95B3D7, 0xD99694, 0xC3D69B, 0xB2A2C7, 0x92CDDC, 0xFAC08F},
    {0xA5A5A5, 0x262626, 0x494429, 0x17365D, 0x366092, 0x953734, 0x76923C, 0x5F497A, 0x31859B, 0xE36C09},
    {0x7F7F7F, 0x0C0C0C, 0x1D1B10, 0x0F243E, 0x244061, 0x632423, 0x4F6128, 0x3F3151, 0x205867, 0x974806},
};

} // namespace

std::string ShadeCaption(int Row, int Column)
{
    Assert(Row >= 1 && Row <= 5 && Column >= 1 && Column <= 10, "qxRibbonPickerColor", "sfumatura inesistente");
    const int n = kShadePercent[Row - 1][std::min(Column, 4) - 1];
    const std::string &name = ThemeColors()[size_t(Column - 1)].Caption;
    if (n < 0) return name + ", " + std::to_string(-n) + "% più chiaro";
    return name + ", " + std::to_string(n) + "% più scuro";
}

const std::vector<TColorSwatch> &ThemeShades()
{
    static const std::vector<TColorSwatch> shades = [] {
        std::vector<TColorSwatch> r;
        for (int row = 1; row <= 5; ++row)
            for (int col = 1; col <= 10; ++col) r.push_back({ShadeCaption(row, col), kShades[row - 1][col - 1]});
        return r;
    }();
    return shades;
}

const std::vector<TColorSwatch> &StandardColors(bool EnhancedStyle)
{
    static const std::vector<TColorSwatch> enhanced = {
        {"Rosso scuro", 0xC00000},  {"Rosso", 0xFF0000}, {"Arancione", 0xFFC000}, {"Giallo", 0xFFFF00},
        {"Verde chiaro", 0x92D050}, {"Verde", 0x00B050}, {"Blu chiaro", 0x00B0F0}, {"Blu", 0x0070C0},
        {"Blu scuro", 0x002060},    {"Viola", 0x7030A0},
    };
    static const std::vector<TColorSwatch> plain = {
        {"Giallo", 0xFFFF00},      {"Verde brillante", 0x00FF00}, {"Turchese", 0x00FFFF},
        {"Fucsia", 0xFF00FF},      {"Blu elettrico", 0x0000FF},   {"Rosso", 0xFF0000},
        {"Blu", 0x000080},         {"Verde acqua", 0x008080},     {"Verde", 0x008000},
        {"Viola", 0x800080},       {"Bordeaux", 0x800000},        {"Verde oliva", 0x808000},
        {"Grigio 50%", 0x808080},  {"Grigio 25%", 0xC0C0C0},      {"Nero", 0x000000},
    };
    return EnhancedStyle ? enhanced : plain;
}

TSwatchBorders ShadeBorders(int Index)
{
    const int row = Index / 10;
    return {true, row == 0, true, row == 4};
}

// ---------------------------------------------------------------------------
// The picker

TqxColorPickerModel::TqxColorPickerModel()
{
    groups_[int(TColorGroup::Theme)] = ThemeColors();
    groups_[int(TColorGroup::Shades)] = ThemeShades();
    ApplyVisibility(true);
    ready_ = true;
}

const char *TqxColorPickerModel::GroupHeader(TColorGroup group)
{
    switch (group) {
    case TColorGroup::Theme: return "Colori tema";
    case TColorGroup::Shades: return "";
    case TColorGroup::Standard: return "Colori standard";
    case TColorGroup::Recent: return "Colori recenti";
    }
    return "";
}

bool TqxColorPickerModel::GroupVisible(TColorGroup group) const
{
    switch (group) {
    case TColorGroup::Theme:
    case TColorGroup::Shades: return showTheme_;
    case TColorGroup::Standard: return showStandard_;
    case TColorGroup::Recent: return true;
    }
    return false;
}

bool TqxColorPickerModel::GroupHeaderVisible(TColorGroup group) const
{
    switch (group) {
    case TColorGroup::Theme: return true;
    case TColorGroup::Shades: return false;
    case TColorGroup::Standard: return enhanced_;
    case TColorGroup::Recent: return !groups_[int(TColorGroup::Recent)].empty();
    }
    return false;
}

int TqxColorPickerModel::SwatchSize(int RibbonFontHeight) const
{
    if (!enhanced_) return 26;
    return RibbonFontHeight > 0 ? RibbonFontHeight : 16;
}

void TqxColorPickerModel::ApplyVisibility(bool rebuild)
{
    if (rebuild) {
        groups_[int(TColorGroup::Standard)] = StandardColors(enhanced_);
        selected_ = {};
    }
    if (OnGroupsChanged) OnGroupsChanged();
}

void TqxColorPickerModel::SetEnhancedStyle(bool value)
{
    if (value == enhanced_) return;
    enhanced_ = value;
    showTheme_ = value;
    showMore_ = value;
    showStandard_ = showStandard_ || !enhanced_;
    ApplyVisibility(true);
}

void TqxColorPickerModel::SetShowStandardColor(bool value)
{
    showStandard_ = value || !enhanced_;
    ApplyVisibility(false);
}

void TqxColorPickerModel::SetShowThemeColor(bool value)
{
    showTheme_ = value && enhanced_;
    ApplyVisibility(false);
}

void TqxColorPickerModel::SetShowMoreColor(bool value)
{
    showMore_ = value && enhanced_;
    ApplyVisibility(false);
}

void TqxColorPickerModel::SetShowNoColor(bool value)
{
    showNoColor_ = value;
    ApplyVisibility(false);
    SelectColor(current_, true);
}

void TqxColorPickerModel::SetShowAutoColor(bool value)
{
    showAuto_ = value;
    ApplyVisibility(false);
    SelectColor(current_, true);
}

TColorSelection TqxColorPickerModel::FindColor(TColor color) const
{
    for (int g = 0; g < 4; ++g) {
        if (!GroupVisible(TColorGroup(g))) continue;
        const auto &items = groups_[g];
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].Color == color) return {g, int(i)};
    }
    return {};
}

std::string TqxColorPickerModel::SelectedCaption() const
{
    if (selected_.Group < 0) return {};
    return groups_[selected_.Group][size_t(selected_.Index)].Caption;
}

void TqxColorPickerModel::SelectColor(TColor color, bool forced)
{
    struct NotReady {
        bool &ready;
        bool was;
        explicit NotReady(bool &r) : ready(r), was(r) { ready = false; }
        ~NotReady() { ready = was; }
    } guard(ready_);
    autoPressed_ = false;
    noColorPressed_ = false;
    selected_ = {};
    if (color == clWindowText && !showAuto_) color = clNone;
    else if (color == clNone && !showNoColor_) color = clWindowText;
    if (!forced && color == current_) return;
    if (color == clWindowText) {
        autoPressed_ = showAuto_;
    } else if (color == clNone) {
        noColorPressed_ = showNoColor_;
    } else {
        selected_ = FindColor(color);
    }
    current_ = color;
}

void TqxColorPickerModel::Apply(TColor color)
{
    if (!ready_) return;
    current_ = color;
    if (OnApplyToButton) OnApplyToButton(color);
    if (OnColorChanged) OnColorChanged();
}

void TqxColorPickerModel::ChooseSwatch(TColorGroup group, int index)
{
    const auto &items = groups_[int(group)];
    Assert(index >= 0 && index < int(items.size()), "qxRibbonPickerColor", "campione inesistente");
    autoPressed_ = false;
    noColorPressed_ = false;
    selected_ = {int(group), index};
    Apply(items[size_t(index)].Color);
}

void TqxColorPickerModel::ChooseAuto()
{
    selected_ = {};
    noColorPressed_ = false;
    autoPressed_ = true;
    Apply(clWindowText);
}

void TqxColorPickerModel::ChooseNoColor()
{
    selected_ = {};
    autoPressed_ = false;
    noColorPressed_ = true;
    Apply(clNone);
}

void TqxColorPickerModel::ChooseFromDialog(TColor color)
{
    TColorSelection found = FindColor(color);
    if (found.Group < 0) {
        auto &recent = groups_[int(TColorGroup::Recent)];
        char caption[64];
        std::snprintf(caption, sizeof caption, "R: %d; G: %d; B: %d", ColorRed(color), ColorGreen(color),
                      ColorBlue(color));
        recent.push_back({caption, color});
        found = {int(TColorGroup::Recent), int(recent.size()) - 1};
        if (OnGroupsChanged) OnGroupsChanged();
    }
    ChooseSwatch(TColorGroup(found.Group), found.Index);
}

} // namespace kelvo::framework
