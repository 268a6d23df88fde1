#pragma once
// Pictures that go into a filled template: from blobs of the databases or
// from template functions, whatever their format, as the RTF pictures that
// word processors read. PNG and JPEG go in as they are; bitmaps, GIF and
// icons go in as PNG; metafiles of older archives go in as they are, sized
// from their header; DWG and DXF drawings give no picture.

#include "lib/db/DataSet.h"
#include "lib/rtf/Model.h"
#include "lib/util/Variant.h"

#include <optional>

namespace kelvo::reports::tmpl {

struct TTemplatePicture {
    rtf::PictureKind Kind = rtf::PictureKind::Png;
    Bytes Data;
    // The natural size in pixels at 96 dots per inch (metafiles: their size
    // from the header, converted).
    double PixelWidth = 0, PixelHeight = 0;
    // Metafiles: the size in hundredths of a millimetre, as RTF wants it.
    int MetaWidth = 0, MetaHeight = 0;
    int MetaMapMode = 8;
};

inline constexpr const char *SImageUnknownFormat =
    "L'immagine non può essere caricata poiché è di un formato sconosciuto";

// No picture for an empty stream, one of no known signature, a DWG or DXF
// drawing, or a metafile without its size; a stream whose signature is known
// but whose content cannot be read raises EWarning SImageUnknownFormat.
std::optional<TTemplatePicture> LoadGraphicFromStream(const Bytes &Data);
// The same for the content of a blob field; no picture for any other field.
std::optional<TTemplatePicture> LoadGraphicFromBlobField(const db::TField &Field);

} // namespace kelvo::reports::tmpl
