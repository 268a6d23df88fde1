#pragma once
// The picture kinds stored in blobs and streams, told apart by their first
// two bytes: pictures of the Windows generation carry no format name.

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelvo::framework {

enum class TGraphicClass { None, Bitmap, Jpeg, Metafile, Png, Gif, Dwg, Dxf, Icon };

// "BM" bitmap, FF D8 JPEG, 01 00 or D7 CD metafile, 89 50 PNG, "GI" GIF,
// "AC" DWG drawing, two blanks DXF drawing, two zero bytes icon; None for
// anything else and for fewer than two bytes.
TGraphicClass GraphicClassFromStream(const uint8_t *data, size_t size);
inline TGraphicClass GraphicClassFromStream(const std::vector<uint8_t> &data)
{
    return GraphicClassFromStream(data.data(), data.size());
}
inline TGraphicClass GraphicClassFromStream(const QByteArray &data)
{
    return GraphicClassFromStream(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
}

} // namespace kelvo::framework
