#include "framework/ui/dlgError.h"

#include "framework/PathUtils.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLibrary>
#include <QMap>
#include <QResource>

#include <memory>
#include <vector>

// The program's own pictures live in a static library: pull them in.
static void InitProgramBrandResources() { Q_INIT_RESOURCE(branding); }

namespace kelvo::framework::ui {

namespace {

using TBrandResourceFunction = int (*)(const char *, const unsigned char **, unsigned long *);

class TSharedBrandLibrary : public TBrandLibrary {
public:
    TSharedBrandLibrary(const QString &fileName, TBrandResourceFunction function)
        : fileName_(fileName), function_(function)
    {
    }
    QString FileName() const override { return fileName_; }
    bool Resource(const QString &name, QByteArray &data) const override
    {
        if (!function_)
            return false;
        const unsigned char *bytes = nullptr;
        unsigned long size = 0;
        const QByteArray key = name.toLatin1();
        if (!function_(key.constData(), &bytes, &size) || !bytes)
            return false;
        data = QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(size));
        return true;
    }

private:
    QString fileName_;
    TBrandResourceFunction function_;
};

class TResourceBrandFile : public TBrandLibrary {
public:
    TResourceBrandFile(const QString &fileName, const QString &root) : fileName_(fileName), root_(root) {}
    QString FileName() const override { return fileName_; }
    bool Resource(const QString &name, QByteArray &data) const override
    {
        QFile file(":" + root_ + "/" + name);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        data = file.readAll();
        return true;
    }

private:
    QString fileName_;
    QString root_;
};

// Loaded branding files are never unloaded.
std::vector<std::unique_ptr<TBrandLibrary>> &LoadedLibraries()
{
    static std::vector<std::unique_ptr<TBrandLibrary>> libraries;
    return libraries;
}

const TBrandLibrary *currentLibrary = nullptr;

QMap<QString, QImage> &Pictures()
{
    static QMap<QString, QImage> pictures;
    return pictures;
}

bool ProgramResource(const QString &name, QByteArray &data)
{
    InitProgramBrandResources();
    QFile file(":/branding/" + name);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    data = file.readAll();
    return true;
}

const TBrandLibrary *FindBrandLibrary()
{
    const QDir folder(QString::fromStdString(TPathUtils::ApplicationFolder()));
    const QStringList names = folder.entryList({"brand*"}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString &name : names) {
        const QString path = folder.absoluteFilePath(name);
        for (const auto &loaded : LoadedLibraries())
            if (loaded->FileName() == path)
                return loaded.get();
        if (name.endsWith(".rcc", Qt::CaseInsensitive)) {
            const QString root = QString("/brandfile%1").arg(LoadedLibraries().size());
            if (QResource::registerResource(path, root)) {
                LoadedLibraries().push_back(std::make_unique<TResourceBrandFile>(path, root));
                return LoadedLibraries().back().get();
            }
            continue;
        }
        QLibrary library(path);
        if (!library.load())
            continue;
        auto function = reinterpret_cast<TBrandResourceFunction>(library.resolve("KelvoBrandResource"));
        LoadedLibraries().push_back(std::make_unique<TSharedBrandLibrary>(path, function));
        return LoadedLibraries().back().get();
    }
    return nullptr;
}

const char *ImageFormat(TGraphicClass cls)
{
    switch (cls) {
    case TGraphicClass::Bitmap:
        return "BMP";
    case TGraphicClass::Jpeg:
        return "JPEG";
    case TGraphicClass::Png:
        return "PNG";
    case TGraphicClass::Gif:
        return "GIF";
    case TGraphicClass::Icon:
        return "ICO";
    default:
        return nullptr;  // metafiles and drawings are not pictures of this loader
    }
}

} // namespace

QImage LoadBrandGraphic(const TBrandLibrary *library, const QString &name)
{
    QByteArray data;
    bool found = library ? library->Resource(name, data) : ProgramResource(name, data);
    if (!found && library)
        found = ProgramResource(name, data);
    if (!found)
        return QImage();
    const char *format = ImageFormat(GraphicClassFromStream(data));
    if (!format)
        return QImage();
    QImage picture;
    if (!picture.loadFromData(data, format))
        return QImage();
    return picture;
}

void LoadBrandResources()
{
    currentLibrary = FindBrandLibrary();
    Pictures().clear();
    for (const char *name : BrandPictureNames)
        Pictures().insert(name, LoadBrandGraphic(currentLibrary, name));
}

QImage BrandGraphic(const QString &name) { return Pictures().value(name); }

const TBrandLibrary *BrandLibrary() { return currentLibrary; }

void FreeBrandResources()
{
    Pictures().clear();
    currentLibrary = nullptr;
}

} // namespace kelvo::framework::ui
