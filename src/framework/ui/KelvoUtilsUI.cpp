#include "framework/ui/KelvoUtilsUI.h"

#include "framework/KelvoUtils.h"
#include "framework/ui/Dialogs.h"
#include "framework/ui/frmDocumentBase.h"

#include <algorithm>

#include <QAbstractSpinBox>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QHeaderView>
#include <QLayout>
#include <QTableView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

namespace kelvo::framework::ui {

namespace {

struct TVerificaDatiRegistry {
    const TVerificaDatiFormClass *Standard = nullptr;
    const TVerificaDatiFormClass *Liguria = nullptr;
    std::function<bool(const TDocumentBase &)> IsMetodoLiguria;
};

TVerificaDatiRegistry &VerificaDati()
{
    static TVerificaDatiRegistry registry;
    return registry;
}

// The editor a control belongs to: the box around the inner line edit of a
// spin box or combo box, else the control itself.
QWidget *EditorOf(QWidget *control)
{
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        QWidget *parent = edit->parentWidget();
        if (qobject_cast<QAbstractSpinBox *>(parent)) return parent;
        if (auto *combo = qobject_cast<QComboBox *>(parent); combo && combo->lineEdit() == edit) return combo;
    }
    return control;
}

void SendExit(QWidget *control)
{
    if (!control) return;
    QFocusEvent exit(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(EditorOf(control), &exit);
}

} // namespace

TDocumentBase *GetDocumentOfComponent(QObject *Component)
{
    TDocumentFormBase *window = OwningDocumentForm(Component);
    return window ? window->Document() : nullptr;
}

TqxRibbon *GetDocumentBarManager(const TDocumentBase *Document)
{
    TDocumentFormBase *window = DocumentFormOfDocument(Document);
    return window ? window->Ribbon : nullptr;
}

void CommitActiveEdit(const TDocumentBase *Document)
{
    if (TDocumentFormBase *window = DocumentFormOfDocument(Document)) SendExit(window->focusWidget());
}

void CommitFocusedEdit() { SendExit(QApplication::focusWidget()); }

void SetButtonsEnabled(std::initializer_list<QAction *> Buttons, bool Enabled)
{
    for (QAction *b : Buttons)
        if (b) b->setEnabled(Enabled);
}

void SetButtonsEnabled(std::initializer_list<QWidget *> Buttons, bool Enabled)
{
    for (QWidget *b : Buttons)
        if (b) b->setEnabled(Enabled);
}

void RegisterVerificaDatiFormClasses(const TVerificaDatiFormClass *Standard, const TVerificaDatiFormClass *Liguria,
                                     std::function<bool(const TDocumentBase &)> IsMetodoLiguria)
{
    VerificaDati() = {Standard, Liguria, std::move(IsMetodoLiguria)};
}

const TVerificaDatiFormClass *GetVerificaDatiFormClass(const TDocumentBase &Document)
{
    const TVerificaDatiRegistry &r = VerificaDati();
    if (r.Liguria && r.IsMetodoLiguria && r.IsMetodoLiguria(Document)) return r.Liguria;
    return r.Standard;
}

bool WarnIfImageTooLarge(const QString &FileName, QWidget *Parent)
{
    const std::string text = ImageTooLargeText(FileName.toStdString());
    if (text.empty()) return false;
    MessageDlg(QString::fromStdString(text), TMsgDlgType::Warning, QMessageBox::Ok, Parent);
    return true;
}

void WidenToShowColumns(QWidget &Window, QTableView &Table)
{
    if (QLayout *l = Window.layout()) l->activate();
    // What the window holds beside the columns: what its layout keeps around
    // the table, the table's frame, its row header and room for the vertical
    // scroll bar (a hidden window's viewport has no size yet).
    int accanto = Window.width() - Table.width() + 2 * Table.frameWidth();
    if (Table.verticalHeader()->isVisibleTo(&Table)) accanto += Table.verticalHeader()->sizeHint().width();
    if (Table.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        accanto += Table.verticalScrollBar()->sizeHint().width();
    int larghezza = accanto + Table.horizontalHeader()->length();
    if (const QScreen *screen = Window.screen() ? Window.screen() : QGuiApplication::primaryScreen())
        larghezza = std::min(larghezza, screen->availableGeometry().width());
    if (larghezza > Window.width()) Window.resize(larghezza, Window.height());
}

} // namespace kelvo::framework::ui
