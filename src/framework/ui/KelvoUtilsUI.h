#pragma once
// The program helpers that need windows: the document a control works on,
// the ribbon of a document's window, committing a pending edit before a
// command runs, enabling groups of buttons, the data-check window of a
// document, and the warning about pictures too large to store.

#include <QString>

#include <functional>
#include <initializer_list>

class QAction;
class QObject;
class QTableView;
class QWidget;

namespace kelvo::framework {
class TDocumentBase;
}

namespace kelvo::framework::ui {

class TqxRibbon;

// Following the parents from the component itself, the document of the first
// document window met; nullptr when there is none (main form, archive
// windows).
TDocumentBase *GetDocumentOfComponent(QObject *Component);
// The ribbon of the open window that shows the document; nullptr when none.
TqxRibbon *GetDocumentBarManager(const TDocumentBase *Document);
// Tells the active control of the document's window that it is left, so
// that a control with a pending edit posts it; the inner editor of a spin
// box or combo box passes this on to the box.
void CommitActiveEdit(const TDocumentBase *Document);
// The same for the control that holds the keyboard focus, in any window.
void CommitFocusedEdit();

void SetButtonsEnabled(std::initializer_list<QAction *> Buttons, bool Enabled);
void SetButtonsEnabled(std::initializer_list<QWidget *> Buttons, bool Enabled);

// The class of a data-check window.
struct TVerificaDatiFormClass {
    const char *ClassName;
    QWidget *(*Create)(TDocumentBase &document, QWidget *parent);
};
// The data checks register their two window classes and how a document is
// known to follow the Liguria method.
void RegisterVerificaDatiFormClasses(const TVerificaDatiFormClass *Standard, const TVerificaDatiFormClass *Liguria,
                                     std::function<bool(const TDocumentBase &)> IsMetodoLiguria);
// The Liguria class for a document of that method, else the standard one;
// nullptr until the classes are registered.
const TVerificaDatiFormClass *GetVerificaDatiFormClass(const TDocumentBase &Document);

// Warns (OK button only) when the picture file is larger than 3072 kB; the
// caller goes on either way. Answers whether it warned.
bool WarnIfImageTooLarge(const QString &FileName, QWidget *Parent = nullptr);

// Widens the window, never beyond its screen's free area, so that every
// column of the table shows whole; a window already wide enough stays.
void WidenToShowColumns(QWidget &Window, QTableView &Table);

} // namespace kelvo::framework::ui
