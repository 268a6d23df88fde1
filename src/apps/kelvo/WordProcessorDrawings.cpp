#include "wordprocessor/WordProcessorDrawings.h"

#include "layout/KelvoBackground.h"
#include "layout/KelvoBackgroundImport.h"
#include "lib/util/Exceptions.h"

namespace kelvo::wp {

TDrawingLines ReadDrawingLines(const std::string &path)
{
    layout::model::TBackground background;
    try {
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

void RegisterDrawingReader() { SetDrawingReader(&ReadDrawingLines); }

} // namespace kelvo::wp
