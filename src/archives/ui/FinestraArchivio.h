#pragma once
// What the fuels, generators and storage archive windows share beyond their
// base: the tree's pictures (root, folders, items of one kind), the kind of
// a new row (a category under the root, an item elsewhere), and how the
// window opens: its ribbon groups lay their commands in one row, so the
// groups that choose the source, edit and import keep all their commands in
// sight (the others fold into their overflow button), and the window takes
// the width they need within the screen.

#include "framework/ui/frmArchiveBase.h"
#include "framework/ui/frmDocumentBase.h"
#include "framework/ui/frmMain.h"
#include "lib/util/Exceptions.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <vector>

namespace kelvo::archives::ui {

// The work area's program archive of a source: the base (0) or the user's (1).
inline framework::TArchiveKelvo &ArchivioProgramma(int source)
{
    framework::TDocsManager &m = framework::ui::GetDocsManager();
    framework::TArchiveKelvo *a = source == framework::asBase ? m.GetBaseArchiveKelvo() : m.GetUserArchiveKelvo();
    if (!a) throw EWarning("L'archivio del programma non è disponibile.");
    return *a;
}

// 0 the root, 1 a category or export folder, 2 an item of the kind.
inline int ImmagineNodo(const framework::TDBVirtualNode *node, int itemKind)
{
    if (!node) return -1;
    if (node->NodeType == 1) return 0;
    if (node->NodeType == 2 || node->NodeType == 3) return 1;
    return node->NodeType == itemKind ? 2 : -1;
}

inline void ImpostaImmagini(framework::ui::TArchiveFormBase &window, int itemKind)
{
    QStyle *style = QApplication::style();
    window.Tree->Model().Images = {style->standardIcon(QStyle::SP_DriveHDIcon), style->standardIcon(QStyle::SP_DirIcon),
                                   style->standardIcon(QStyle::SP_FileIcon)};
    window.Tree->Model().OnGetImageIndex = [itemKind](framework::TDBVirtualNode *node, int &imageIndex) {
        imageIndex = ImmagineNodo(node, itemKind);
    };
}

// The kind of a new row under parent: a category under the root, else the item's.
inline int TipoNuovaRiga(const framework::TDBVirtualNode *parent, int itemKind)
{
    return parent && !parent->IsHiddenRoot() && parent->NodeType == 1 ? 2 : itemKind;
}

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

// The "new by kind" items of a generators window's menu, one per caption:
// the N-th (from 1) is "btnNuovoTipoN" and creates an item of kind N.
inline std::vector<QAction *> VociNuovoPerTipo(QWidget &window, QMenu &menu,
                                                const std::vector<const char *> &captions,
                                                const std::function<void(int)> &nuovo)
{
    std::vector<QAction *> voci;
    for (size_t i = 0; i < captions.size(); ++i) {
        const int tipo = int(i) + 1;
        QAction *a = menu.addAction(QString::fromUtf8(captions[i]));
        a->setObjectName(QStringLiteral("btnNuovoTipo%1").arg(tipo));
        QObject::connect(a, &QAction::triggered, &window,
                         [&window, nuovo, tipo] { framework::ui::GuardAction([nuovo, tipo] { nuovo(tipo); }, &window); });
        voci.push_back(a);
    }
    return voci;
}

// After ShowImport: the import window as wide as its ribbon needs, at the
// bottom right corner of the work area of its screen, wholly on it.
inline void FitImportWindow(framework::ui::TArchiveFormBase &window)
{
    QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // The frame is known once the window manager has framed the window; until
    // then the frame of the window it opens over stands for it.
    QMargins frame(window.geometry().left() - window.frameGeometry().left(),
                   window.geometry().top() - window.frameGeometry().top(),
                   window.frameGeometry().right() - window.geometry().right(),
                   window.frameGeometry().bottom() - window.geometry().bottom());
    if (frame.isNull())
        if (QWidget *over = window.parentWidget() ? window.parentWidget()->window() : QApplication::activeWindow())
            frame = QMargins(over->geometry().left() - over->frameGeometry().left(),
                             over->geometry().top() - over->frameGeometry().top(),
                             over->frameGeometry().right() - over->geometry().right(),
                             over->frameGeometry().bottom() - over->geometry().bottom());
    const QSize wanted(std::max(window.width(), window.Ribbon->minimumSizeHint().width() + 24), window.height());
    window.setGeometry(framework::ui::ImportWindowRect(wanted, window.minimumSizeHint().expandedTo(window.minimumSize()), frame,
                                        screen->availableGeometry()));
}

} // namespace kelvo::archives::ui
