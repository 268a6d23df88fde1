#pragma once
// How an archive window opens: its ribbon groups lay their commands in one
// row, so the groups that choose the source, edit and import keep all their
// commands in sight (the others fold into their overflow button), and the
// window takes the width they need within the screen.

#include "framework/ui/frmArchiveBase.h"

#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>

#include <algorithm>

namespace kelvo::archives::ui {

inline void PrepareArchiveWindow(framework::ui::TArchiveFormBase &window, int width = 1680, int height = 780)
{
    for (framework::ui::TqxRibbonGroup *g : {window.barSelect, window.barEdit, window.barImport})
        g->Bar()->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        width = std::min(width, area.width() - 20);
        height = std::min(height, area.height() - 40);
    }
    window.resize(width, height);
}

// After ShowImport: the import window as wide as its ribbon needs, in the
// screen's lower right corner.
inline void FitImportWindow(framework::ui::TArchiveFormBase &window)
{
    const int width = std::max(window.width(), window.Ribbon->minimumSizeHint().width() + 24);
    window.resize(width, window.height());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window.move(std::max(area.left(), area.right() - window.frameGeometry().width() + 1),
                    std::max(area.top(), area.bottom() - window.frameGeometry().height() + 1));
    }
}

} // namespace kelvo::archives::ui
