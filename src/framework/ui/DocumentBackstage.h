#pragma once
// What the document window's backstage shows of paths, without a window:
// folders as the user reads them, and the pictures of its galleries.

#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>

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

// The gallery pictures: "document" (a written page) and "emptydocument" (a
// blank one); a null image for any other name.
QImage ProgramPicture(const QString &name);

// Opens a file or address with the user's program for it; False when
// nothing could. A handler (a test's) answers instead when installed;
// answers the previous one.
using TShellOpenHandler = std::function<bool(const QUrl &)>;
TShellOpenHandler SetShellOpenHandler(TShellOpenHandler handler);
bool ShellOpen(const QUrl &url);

} // namespace kelvo::framework::ui
