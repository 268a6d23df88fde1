/*
 * Turns paths into readable captions, draws small page pictures in code, computes window
 * rectangles and opens addresses through the desktop. The path functions build on one another: a
 * known folder is matched and replaced by its short name, then the separators are rewritten, and
 * the folder captions reuse that result. Pictures are painted afresh at each call, with the
 * template ones adding a band over the basic page. The only state that changes between calls is
 * the handler that can stand in for the desktop when something is opened.
 */
#include "framework/ui/DocumentBackstage.h"

#include "framework/PathUtils.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>

namespace kelvo::framework::ui {

namespace {

TShellOpenHandler shellOpenHandler;

// Stops at one character, so the root "/" survives; "/a/b//" becomes "/a/b".
QString WithoutTrailing(QString folder)
{
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    return folder;
}

// The folder at the start of the path, as a whole name: the rest, or a null
// string when the path does not start with it.
QString AfterFolder(const QString &path, const QString &folder)
{
    // An empty folder is ruled out here because every string starts with the empty string, and any
    // path would then match.
    const QString f = WithoutTrailing(folder);
    if (f.isEmpty() || !path.startsWith(f))
        return QString();
    // The rest must be empty or begin with a separator, so that folder "/home/u/Doc" does not
    // match "/home/u/Documenti", whose rest would be "umenti".
    const QString rest = path.mid(f.size());
    if (!rest.isEmpty() && !rest.startsWith('/'))
        return QString();
    // Null means no match to DisplayPath, so a path equal to the folder must give an empty string
    // that is not null.
    return rest.isNull() ? QString("") : rest;
}

QImage Page(int width, int height, bool written)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with uninitialised pixels, so it is cleared before painting; the area
    // outside the page stays transparent.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const double fold = width * 0.3;
    QPainterPath page;
    page.moveTo(2, 1);
    page.lineTo(width - 2 - fold, 1);
    page.lineTo(width - 2, 1 + fold);
    page.lineTo(width - 2, height - 1);
    page.lineTo(2, height - 1);
    page.closeSubpath();
    p.setPen(QPen(QColor(120, 130, 145), 1));
    p.setBrush(Qt::white);
    p.drawPath(page);
    QPainterPath corner;
    corner.moveTo(width - 2 - fold, 1);
    corner.lineTo(width - 2 - fold, 1 + fold);
    corner.lineTo(width - 2, 1 + fold);
    p.setBrush(QColor(225, 230, 238));
    p.drawPath(corner);
    // The text lines start at 45% of the height and repeat every eighth of it, stopping 4 pixels
    // from the bottom. At height 40 they fall at 18, 23, 28 and 33, each one pixel thick.
    if (written) {
        p.setPen(QPen(QColor(18, 52, 96), std::max(1, height / 24)));
        for (double y = height * 0.45; y < height - 4; y += height / 8.0)
            p.drawLine(QPointF(width * 0.2, y), QPointF(width * 0.8, y));
    }
    return picture;
}

} // namespace

// The documents folder is tried first, and the desktop only when it does not match. With documents
// in "/home/u/Doc", "/home/u/Doc/Lavori/a" becomes "Documenti » Lavori » a". Up to two leading
// slashes are kept, so "//server/x" becomes "//server » x".
QString DisplayPath(const QString &path, const QString &documentsFolder, const QString &desktopFolder)
{
    QString shown = path;
    QString rest = AfterFolder(path, documentsFolder);
    if (!rest.isNull())
        shown = "Documenti" + rest;
    else if (!(rest = AfterFolder(path, desktopFolder)).isNull())
        shown = "Desktop" + rest;
    // A leading separator (the root, or the double one of a network share) stays.
    int keep = 0;
    while (keep < shown.size() && keep < 2 && shown[keep] == '/')
        ++keep;
    return shown.left(keep) + shown.mid(keep).replace("/", QString::fromUtf8(" » "));
}

QString DisplayPath(const QString &path)
{
    const QString documents =
        QFileInfo(QString::fromStdString(TPathUtils::UserDocumentsFolder())).absolutePath();  // without "Tessaril"
    return DisplayPath(path, documents, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

TFolderItemText FolderItemText(const QString &path)
{
    const QString folder = WithoutTrailing(path);
    const int slash = folder.lastIndexOf('/');
    // "/srv" has its only slash at 0 and becomes a caption without a description, while
    // "/srv/lavori" gives "lavori" and "/srv » lavori".
    if (slash <= 0 || slash == folder.size() - 1)
        return {DisplayPath(path), QString()};
    return {folder.mid(slash + 1), DisplayPath(folder)};
}

namespace {

// A new document's page marked with its template: a coloured band carrying
// a short name of the region (or of the module).
QImage TemplatePage(const QString &mark, const QColor &colour)
{
    QImage picture = Page(64, 80, true);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF band(6, 44, 52, 22);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(band, 3, 3);
    QFont font = p.font();
    font.setBold(true);
    // A mark of four letters, such as "CONT", gets the smaller size to fit the 52 pixel band.
    font.setPixelSize(mark.size() > 3 ? 11 : 13);
    p.setFont(font);
    // The pen was switched off for the band and has to be set again, or the text would not be
    // drawn.
    p.setPen(Qt::white);
    p.drawText(band, Qt::AlignCenter, mark);
    return picture;
}

} // namespace

QImage ProgramPicture(const QString &name)
{
    if (name == "document")
        return Page(32, 40, true);
    if (name == "emptydocument")
        return Page(64, 80, false);
    static const struct {
        const char *name, *mark;
        QRgb colour;
    } templates[] = {
        {"new_italia", "IT", 0x2e7d32},        {"new_lombardia", "LOM", 0x1565c0},
        {"new_emiliaromagna", "ER", 0xc62828}, {"new_piemonte", "PIE", 0xad1457},
        {"new_liguria", "LIG", 0x00838f},      {"new_trento", "TN", 0x6a1b9a},
        {"new_roma", "RM", 0x8d6e00},          {"new_veneto", "VEN", 0xd84315},
        {"new_abruzzo", "ABR", 0x283593},      {"new_valledaosta", "VDA", 0x4e342e},
        {"new_contabilizzazione", "CONT", 0x37474f},
    };
    // Template names match in any letter case, unlike the two page names above. QColor ignores the
    // alpha of a QRgb, so the six-digit colours come out opaque.
    for (const auto &t : templates)
        if (name.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return TemplatePage(QString::fromLatin1(t.mark), QColor(t.colour));
    return QImage();
}

TShellOpenHandler SetShellOpenHandler(TShellOpenHandler handler)
{
    TShellOpenHandler previous = std::move(shellOpenHandler);
    shellOpenHandler = std::move(handler);
    return previous;
}

// Five windows over 1200 by 900 give one full-width window in the top row, then two rows of two
// windows 600 wide, each row 300 high. Dividing what is left, not the total, lets the last window
// and the last row absorb the rounding: three windows across 100 pixels would be 33, 33 and 34
// wide.
std::vector<QRect> TileRects(const QRect &workArea, int count)
{
    std::vector<QRect> rects;
    if (count <= 0)
        return rects;
    int top = workArea.top(), heightLeft = workArea.height();
    for (int r = 2; r >= 0; --r) {
        const int inRow = count / 3 + (r < count % 3 ? 1 : 0);
        if (inRow == 0)
            continue;
        const int h = heightLeft / (r + 1);
        int left = workArea.left(), widthLeft = workArea.width();
        for (int k = inRow; k > 0; --k) {
            const int w = widthLeft / k;
            rects.emplace_back(left, top, w, h);
            left += w;
            widthLeft -= w;
        }
        top += h;
        heightLeft -= h;
    }
    return rects;
}

std::pair<QRect, QRect> SideBySideRects(const QRect &workArea)
{
    // QRect's right edge is left + width - 1, and a rectangle built from two points includes both.
    // For an area 1920 wide starting at 0, middle is 959: the first window covers 0 to 959 and the
    // second 959 to 1919, sharing that column.
    const int middle = workArea.right() / 2;
    return {QRect(QPoint(workArea.left(), workArea.top()), QPoint(middle, workArea.bottom())),
            QRect(QPoint(middle, workArea.top()), workArea.bottomRight())};
}

TMaintenanceTexts MaintenanceTexts(TMaintenanceMode mode)
{
    switch (mode) {
    case TMaintenanceMode::Send:
        return {"Invia il documento corrente per e-mail", "Seleziona il documento da inviare per e-mail"};
    case TMaintenanceMode::Versions:
        return {"Gestisci le copie di backup del documento corrente",
                "Seleziona il documento di cui gestire le copie di backup"};
    case TMaintenanceMode::Restructure:
        break;
    }
    return {"Ristruttura il documento corrente", "Seleziona il documento da ristrutturare"};
}

bool ShellOpen(const QUrl &url)
{
    // An installed handler decides the result alone, and the desktop is not asked even when it
    // answers false.
    if (shellOpenHandler)
        return shellOpenHandler(url);
    return QDesktopServices::openUrl(url);
}

} // namespace kelvo::framework::ui
