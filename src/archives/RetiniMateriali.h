#pragma once
// The hatch patterns of the material page without the page: a pattern is a
// picture with its fill mode, stored once per database under the CRC-32 of
// the picture as saved (two materials given the same picture share one row),
// with a 64 x 64 preview for the pattern list.

#include "lib/util/Variant.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>
#include <string>

namespace kelvo::db {
class TDataSet;
class TADOConnection;
}

namespace kelvo::archives {

// Fill modes (Materiali_Retini.Tipo).
enum TTipoRiempimento { trAffianca = 1, trAdatta = 2, trSolaio = 3 };

// The picture as it is stored (PNG).
QByteArray ImmagineRetinoSalvata(const QImage &picture);
// 8 upper-case hexadecimal digits.
std::string FormatCRCRetino(uint32_t crc);
// The CRC of the stored picture, formatted.
std::string CRCRetino(const QImage &picture);

// The 64 x 64 preview: the picture reduced to fit 512 pixels; "Affianca"
// repeats it unscaled from the top left, the other modes scale it to fit,
// keeping its proportions, centred.
QImage AnteprimaRetino(const QImage &picture, int tipo);

// The database's pattern of the picture: the row with its CRC is rewritten,
// or one is appended, with the fill mode, the picture and the preview.
// Answers the row's ID. A null picture is refused.
Variant ScriviRetino(db::TDataSet &materialiRetini, const QImage &picture, int tipo);

// Patterns of the database that no material uses.
bool HaRetiniNonUtilizzati(db::TADOConnection &connection);
// Deletes them; answers how many went.
int SvuotaRetiniNonUtilizzati(db::TADOConnection &connection);

} // namespace kelvo::archives
