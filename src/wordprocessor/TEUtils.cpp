#include "wordprocessor/TEUtils.h"

#include <Qt>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kelvo::wp {

double TwipsToCm(int twips, int decimals)
{
    const double cm = twips * 2.54 / 1440.0;
    if (decimals < 0 || decimals > 3)
        return cm;
    const double f = std::pow(10.0, decimals);
    return std::nearbyint(cm * f) / f;  // default rounding mode: ties to even
}

QVariant TwipsVariantToCm(const QVariant &v, int decimals)
{
    if (v.isNull())
        return QVariant();
    bool ok = false;
    const int twips = v.toInt(&ok);
    return QVariant(TwipsToCm(ok ? twips : 0, decimals));
}

void MergeVariantArrays(QVariantList &dest, const QVariantList &source, int count)
{
    for (int i = 0; i < count && i < dest.size(); ++i) {
        if (dest[i].isNull())
            continue;
        if (i >= source.size() || source[i].isNull() || dest[i] != source[i])
            dest[i] = QVariant();
    }
}

int TriStateToTer(uint8_t b)
{
    return b == 0 ? 2 : b == 1 ? 1 : 0;
}

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return 0;
    const long long n = static_cast<long long>(a) * b;
    const long long q = (std::llabs(n) * 2 + std::llabs(c)) / (2 * std::llabs(static_cast<long long>(c)));
    return static_cast<int>(((n < 0) != (c < 0)) ? -q : q);
}

int PixelsToTwips(int pixels, int dpi)
{
    return MulDiv(pixels, 1440, dpi > 0 ? dpi : 96);
}

std::optional<int> FitZoomPercent(int clientWidth, int clientHeight, int scrollBarWidth, int pageWidthTwips,
                                  int pageHeightTwips, bool wholePage)
{
    const int pw = MulDiv(pageWidthTwips, 96, 1440);
    const int ph = MulDiv(pageHeightTwips, 96, 1440);
    if (pw <= 0 || (wholePage && ph <= 0))
        return std::nullopt;
    double scale = double(clientWidth - scrollBarWidth - 180) / pw;
    if (wholePage)
        scale = std::min(scale, double(clientHeight - 90) / ph);
    const int percent = static_cast<int>(std::trunc(scale * 100)) - 1;
    return std::clamp(percent, 20, 500);
}

namespace {
constexpr int S = Qt::ShiftModifier;
constexpr int C = Qt::ControlModifier;
}

const std::vector<Accelerator> &EditorAccelerators()
{
    static const std::vector<Accelerator> table = {
        {Qt::Key_PageUp, 0, 600},       {Qt::Key_PageUp, S, 600},
        {Qt::Key_PageDown, 0, 601},     {Qt::Key_PageDown, S, 601},
        {Qt::Key_Up, 0, 602},           {Qt::Key_Up, S, 602},
        {Qt::Key_Down, 0, 603},         {Qt::Key_Down, S, 603},
        {Qt::Key_Left, 0, 604},         {Qt::Key_Left, S, 604},
        {Qt::Key_Right, 0, 605},        {Qt::Key_Right, S, 605},
        {Qt::Key_Home, 0, 610},         {Qt::Key_Home, S, 610},
        {Qt::Key_End, 0, 611},          {Qt::Key_End, S, 611},
        {Qt::Key_Up, C, 715},           {Qt::Key_Up, S | C, 715},
        {Qt::Key_Down, C, 716},         {Qt::Key_Down, S | C, 716},
        {Qt::Key_PageUp, C, 612},       {Qt::Key_PageUp, S | C, 612},
        {Qt::Key_Home, C, 612},         {Qt::Key_Home, S | C, 612},
        {Qt::Key_PageDown, C, 613},     {Qt::Key_PageDown, S | C, 613},
        {Qt::Key_End, C, 613},          {Qt::Key_End, S | C, 613},
        {Qt::Key_Right, C, 620},        {Qt::Key_Right, S | C, 620},
        {Qt::Key_Left, C, 621},         {Qt::Key_Left, S | C, 621},
        {Qt::Key_PageDown, C, 745},
        {Qt::Key_Delete, C, 817},
        {Qt::Key_Delete, 0, 606},
        {Qt::Key_Tab, C, 609},          {Qt::Key_Tab, S | C, 609},
        {Qt::Key_Tab, C, 614},
        {Qt::Key_Tab, 0, 608},
        {Qt::Key_Insert, 0, 639},
        {Qt::Key_Return, C, 670},
        {Qt::Key_Return, 0, 763},
    };
    return table;
}

int AcceleratorCommand(int key, int modifiers)
{
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    if (key == Qt::Key_Backtab) {  // Shift+Tab arrives as Backtab
        key = Qt::Key_Tab;
        modifiers |= S;
    }
    modifiers &= (S | C);
    for (const Accelerator &a : EditorAccelerators())
        if (a.key == key && a.modifiers == modifiers)
            return a.command;
    return -1;
}

} // namespace kelvo::wp
