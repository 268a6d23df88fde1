#include "framework/GraphicClass.h"

namespace kelvo::framework {

TGraphicClass GraphicClassFromStream(const uint8_t *data, size_t size)
{
    if (size < 2) return TGraphicClass::None;
    const uint8_t b0 = data[0], b1 = data[1];
    if (b0 == 'B' && b1 == 'M') return TGraphicClass::Bitmap;
    if (b0 == 0xFF && b1 == 0xD8) return TGraphicClass::Jpeg;
    if ((b0 == 0x01 && b1 == 0x00) || (b0 == 0xD7 && b1 == 0xCD)) return TGraphicClass::Metafile;
    if (b0 == 0x89 && b1 == 'P') return TGraphicClass::Png;
    if (b0 == 'G' && b1 == 'I') return TGraphicClass::Gif;
    if (b0 == 'A' && b1 == 'C') return TGraphicClass::Dwg;
    if (b0 == ' ' && b1 == ' ') return TGraphicClass::Dxf;
    if (b0 == 0x00 && b1 == 0x00) return TGraphicClass::Icon;
    return TGraphicClass::None;
}

} // namespace kelvo::framework
