#pragma once
// The program "TesraUpgrade": its face chosen, its instances kept to one of
// each per user, the replacement of its own file, and its windows run.

#include "apps/upgrade/Avvio.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace kelvo::upgrade::ui {

// The actions of the start on this system: locks and sockets of the
// user's runtime folder, the helper's replace step, a detached restart
// (TESSARIL_LAUNCHER, when set, is run with the program and its arguments
// in its place).
TStartActions SystemStartActions();

int RunUpgrade(const QStringList &arguments);

// "Mostra archivio news": the maker's news archive page in the desktop's
// browser; where none opens it, tell says so (the address named).
void OpenNewsArchive(const std::function<void(const QString &)> &tell);

} // namespace kelvo::upgrade::ui
