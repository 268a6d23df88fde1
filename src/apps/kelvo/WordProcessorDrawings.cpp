#include "apps/kelvo/WordProcessorDrawings.h"

#include "layout/KelvoBackground.h"
#include "layout/KelvoBackgroundImport.h"
#include "lib/util/Exceptions.h"

#include <cstring>

namespace kelvo::wp {

TDrawingLines ReadDrawingLines(const std::string &path)
{
    layout::model::TBackground background;
    try {
        if (layout::model::BackgroundFileKind(path) == layout::model::TBackgroundFileKind::DWG)
            layout::model::LoadBackgroundDwg(path, background);
        else
            layout::model::LoadBackgroundDrawing(path, background);
    } catch (const EWarning &e) {
        // An empty drawing is told apart by the caller, with its own words.
        if (e.Message() == layout::model::kDrawingWithoutLines) return {};
        throw;
    }
    TDrawingLines lines;
    lines.reserve(background.Lines.size());
    for (const layout::model::TBackgroundLine &l : background.Lines) lines.push_back({l.X1, l.Y1, l.X2, l.Y2});
    return lines;
}

QImage ReadMetafilePicture(const std::string &path)
{
    layout::model::TBackground background;
    layout::model::LoadBackgroundMetafile(path, background);
    // The background keeps RGBA rows bottom first, padded to a multiple of 4
    // pixels; the picture is the drawn part, top first.
    const int w = int(background.Width), h = background.PictureHeight;
    const int padded = background.PictureWidth;
    if (w <= 0 || h <= 0 || padded < w || background.Pixels.size() < size_t(padded) * size_t(h) * 4)
        throw EWarning(kUnsupportedPictureFormat);
    QImage image(w, h, QImage::Format_RGBA8888);
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), background.Pixels.data() + size_t(h - 1 - y) * size_t(padded) * 4,
                    size_t(w) * 4);
    return image;
}

void RegisterPictureReaders()
{
    SetDrawingReader(&ReadDrawingLines);
    SetMetafileReader(&ReadMetafilePicture);
}

} // namespace kelvo::wp
