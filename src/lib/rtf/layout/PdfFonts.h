#pragma once
// Qt's PDF writer embeds only the glyphs a document uses, and tags the subset
// in the font descriptor ("QABCDE+Carlito"), but names the font itself
// without the tag: readers then take the subset for a whole font (pdffonts
// says "sub no") and may look for the missing glyphs in a font of the same
// name on the reader's machine. These give each font the descriptor's name.

#include <QByteArray>
#include <QString>

namespace kelvo::rtf::layout {

// The PDF with every font named as its embedded subset; the same bytes when
// the file is not laid out as Qt writes it (one cross-reference table, no
// object streams) or when nothing needs the name.
QByteArray NameFontSubsets(const QByteArray &Pdf);

// The same on a file, replaced only when complete; false when it could not
// be read or written (the file is then as it was).
bool NameFontSubsetsInFile(const QString &FileName);

} // namespace kelvo::rtf::layout
