#pragma once
// Printing of the engine's documents through QPrinter: the same pages the view
// shows, to a printer or a PDF file, and the print preview.

#include <QString>

#include "lib/ter/TerApi.h"

class QWidget;

namespace kelvo::wp {

// Installs TerPrint3 and TerPrintPreview on QPrinter (once; the program calls it at start-up).
void InstallTerPrinting();
// Prints pages from..to (1-based, 0 for all) to a PDF file; a temporary file replaces
// the target only when the whole document was written.
bool PrintTerToPdf(ter::HTerWnd w, const QString &fileName, int from = 0, int to = 0);
// Substitutes the fonts drawn in their place: "Calibri" by Carlito, "Tahoma" by DejaVu Sans.
void InstallFontSubstitutions();

} // namespace kelvo::wp
