#pragma once
// What the document window's backstage shows of paths, without a window:
// folders as the user reads them, the pictures of its galleries, and where
// the window commands put the windows.

#include <QImage>
#include <QRect>
#include <QString>
#include <QUrl>

#include <functional>
#include <utility>
#include <vector>

namespace kelvo::framework::ui {

// A leading documents folder becomes "Documenti" and a leading desktop
// folder "Desktop" (the whole folder name, however it ends); then every
// separator but a leading one becomes " » ".
QString DisplayPath(const QString &path, const QString &documentsFolder, const QString &desktopFolder);
// DisplayPath with the user's own documents and desktop folders.
QString DisplayPath(const QString &path);

// A recent folder's caption and description: the last name and the whole
// path shown, or the whole path alone when it has no folder part.
struct TFolderItemText {
    QString Caption, Description;
};
TFolderItemText FolderItemText(const QString &path);

// The gallery pictures: "document" (a written page), "emptydocument" (a
// blank one) and the new-document templates ("new_italia", "new_lombardia",
// ...: a page marked with the region); a null image for any other name.
QImage ProgramPicture(const QString &name);

// Opens a file or address with the user's program for it; False when
// nothing could. A handler (a test's) answers instead when installed;
// answers the previous one.
using TShellOpenHandler = std::function<bool(const QUrl &)>;
TShellOpenHandler SetShellOpenHandler(TShellOpenHandler handler);
bool ShellOpen(const QUrl &url);

// "Disponi tutto": the rectangles of n windows over the work area, in the
// order the windows are placed. Three rows from the top, numbered 2, 1, 0:
// row r holds n div 3 windows, one more when r < n mod 3; an empty row takes
// no height, a row takes (height not yet used) div (r + 1), and each window
// of a row (width not yet used) div (windows still to place in it).
std::vector<QRect> TileRects(const QRect &workArea, int count);
// "Affianca": this window from the left edge to x = right edge div 2, the
// other from there to the right edge.
std::pair<QRect, QRect> SideBySideRects(const QRect &workArea);

// The maintenance commands of the backstage and the descriptions of their
// two menu items ("Documento corrente", "Seleziona documento").
enum class TMaintenanceMode { Send, Versions, Restructure };
struct TMaintenanceTexts {
    QString CurrentDocument, SelectDocument;
};
TMaintenanceTexts MaintenanceTexts(TMaintenanceMode mode);

} // namespace kelvo::framework::ui
