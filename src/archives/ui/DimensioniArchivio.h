#pragma once
// The size an archive window opens with: its ribbon groups lay their
// commands in one row, so the window takes the width they need (within the
// screen) and the page beside the tree has room.

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace kelvo::archives::ui {

inline void ResizeArchiveWindow(QWidget &window)
{
    int width = 1680, height = 780;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        width = std::min(width, area.width() - 20);
        height = std::min(height, area.height() - 40);
    }
    window.resize(width, height);
}

} // namespace kelvo::archives::ui
