#pragma once
// Routines of the editing control that need no display: conversions shared by
// the document-format info classes and the dialogs, the fitted-zoom formula,
// the screen-to-twips conversion and the editor's accelerator table.

#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <optional>
#include <vector>

namespace kelvo::wp {

// Centimetres of a length in twips, rounded to 0-3 decimals (ties to even); other
// decimals leave the value unrounded.
double TwipsToCm(int twips, int decimals);
// Null stays Null; otherwise TwipsToCm of the value (Null or unconvertible counts 0)
// as a floating-point variant.
QVariant TwipsVariantToCm(const QVariant &v, int decimals);
// Keeps in dest only the values common with source: an element of dest that is not
// Null and differs from the same element of source becomes Null.
void MergeVariantArrays(QVariantList &dest, const QVariantList &source, int count);
// 0 → 2, 1 → 1, anything else → 0.
int TriStateToTer(uint8_t b);

// MulDiv: a × b / c rounded half away from zero; 0 when c is 0.
int MulDiv(int a, int b, int c);
// Screen pixels to twips at the device's resolution; a resolution of 0 or less
// (an offscreen or misconfigured screen) counts as 96 dots per inch.
int PixelsToTwips(int pixels, int dpi);

// The fitted zoom: the percentage that shows the page's width (or the whole page)
// in a client area, limited to 20-500. No value for a page of size 0: the zoom
// stays as it is.
std::optional<int> FitZoomPercent(int clientWidth, int clientHeight, int scrollBarWidth, int pageWidthTwips,
                                  int pageHeightTwips, bool wholePage);

// One accelerator: a key (Qt::Key), its modifiers (Qt::KeyboardModifiers of Shift
// and Ctrl only) and the command it runs.
struct Accelerator {
    int key;
    int modifiers;
    int command;
};
// The editor's 42 accelerators in table order.
const std::vector<Accelerator> &EditorAccelerators();
// The command of a key and its modifiers (Shift, Ctrl; others ignored); of two
// entries for the same keys the first wins. -1 when the key has none.
int AcceleratorCommand(int key, int modifiers);

} // namespace kelvo::wp
