#pragma once
// Conversions shared by the .cpp files of the word-processing engine; not for other folders.

#include <QColor>
#include <QString>

#include <cmath>
#include <string>

#include "lib/rtf/Model.h"

namespace kelvo::ter {

inline QString Q(const std::string &s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }
inline std::string S(const QString &s) { return s.toStdString(); }
inline double Pt(int twips) { return twips / 20.0; }
inline int Twips(double pt) { return int(std::lround(pt * 20.0)); }
inline QColor Color(rtf::Rgb c) { return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)); }

} // namespace kelvo::ter
