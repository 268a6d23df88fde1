#pragma once
// The installer's support library: the PDF printer queue on CUPS and the
// checks of what the PDF output and the spelling need. Every export answers
// 1 or 0 and never throws.
//
// The queue "Tessaril_Printer" (CUPS names hold no blanks), described
// "Tessaril Printer", runs on cups-pdf (Debian's printer-driver-cups-pdf):
// its PPD and its backend. The server is CUPS's usual one (CUPS_SERVER
// chooses another); TESSARIL_CUPS_PPD_DIR, TESSARIL_CUPS_BACKEND_DIR,
// TESSARIL_HUNSPELL_DIR and KELVO_COMMON_FILES_DIR replace the system's
// folders (tests).

#include <cstdint>

extern "C" {
// The folder of the printer's driver files (the cups-pdf PPD); at most
// *size - 1 characters and a NUL; *size receives the length written.
__attribute__((visibility("default"))) void PathPrinterDriver(char *buffer, uint32_t *size);
// 1 when the driver (PPD and backend) is in place.
__attribute__((visibility("default"))) int InstallPrinterDriver();
// 1 when the queue exists afterwards (an existing one is kept).
__attribute__((visibility("default"))) int InstallPrinter();
// 1 when the queue, its backend and the PDF converter folder exist.
__attribute__((visibility("default"))) int CheckPostscript();
// 1 when the Italian dictionary is where the spelling looks for it.
__attribute__((visibility("default"))) int CheckDictionary();
}
