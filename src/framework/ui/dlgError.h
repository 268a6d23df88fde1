#pragma once
// The branding pictures: logo, splash, about-box pictures and the window
// background. They are read once at start-up from a branding file beside the
// program when there is one, else from the program's own resources, so that a
// reseller can replace them without rebuilding the program.
//
// A branding file is any file of the program folder whose name begins with
// "brand": the first one, in name order, that loads. It is either
//  - a shared library exporting
//      extern "C" int KelvoBrandResource(const char *name,
//                                         const unsigned char **data,
//                                         unsigned long *size);
//    answering non-zero with the bytes of the named picture; or
//  - a Qt binary resource file (".rcc") holding the pictures at its root
//    under their names ("LOGO", "SPLASH", ...).
// A loaded library stays loaded until the process ends.

#include "framework/GraphicClass.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace kelvo::framework::ui {

// The picture kinds told by a picture's first two bytes.
using framework::GraphicClassFromStream;
using framework::TGraphicClass;

// A loaded branding file.
class TBrandLibrary {
public:
    virtual ~TBrandLibrary() = default;
    virtual QString FileName() const = 0;
    // The bytes of the named picture; False when the file has none.
    virtual bool Resource(const QString &name, QByteArray &data) const = 0;
};

// The names of the pictures, in loading order.
inline constexpr const char *BrandPictureNames[] = {"LOGO", "SPLASH", "ABOUT", "ABOUT_TOP", "BACKGROUND"};

// Finds the branding file and loads the five pictures (again when called again).
void LoadBrandResources();
// One picture: from the library (none: from the program), falling back to
// the program's own; a null image when neither has it or its data is no
// picture that loads.
QImage LoadBrandGraphic(const TBrandLibrary *library, const QString &name);
// The loaded picture of that name (null when none).
QImage BrandGraphic(const QString &name);
// The branding file the pictures came from (nullptr: the program's own).
const TBrandLibrary *BrandLibrary();
void FreeBrandResources();

} // namespace kelvo::framework::ui
