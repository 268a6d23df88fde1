#pragma once
// Helpers shared by Estalon's windows.

#include <QString>

#include <string>

namespace kelvo::estalon::ui {

inline QString Q(const std::string &s) { return QString::fromStdString(s); }

} // namespace kelvo::estalon::ui
