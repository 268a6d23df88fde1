#include "editor/ui/VaiAlControllo.h"

#include <QAbstractItemView>
#include <QMetaObject>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cctype>

namespace kelvo::editor::ui {

namespace {

// "Bands[n]": the column n; -1 for any other name.
int Banda(const std::string &name)
{
    static const std::string prefix = "Bands[";
    if (name.size() < prefix.size() + 2 || name.compare(0, prefix.size(), prefix) != 0 || name.back() != ']') return -1;
    const std::string n = name.substr(prefix.size(), name.size() - prefix.size() - 1);
    for (char c : n)
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    return std::stoi(n);
}

std::string AltroNomeGriglia(const std::string &name)
{
    static const std::string view = "View";
    if (name.size() > view.size() && name.compare(name.size() - view.size(), view.size(), view) == 0)
        return name.substr(0, name.size() - view.size());
    return name + view;
}

const char *const kNomiVerifica = "kelvoNomiVerifica";

// Whether only tabs stand between the page and the control: a control of a
// page the host does not show (another generator kind's details) is not it.
bool Raggiungibile(QWidget *Page, QWidget *w)
{
    for (QWidget *a = w; a && a != Page; a = a->parentWidget()) {
        if (!a->isHidden()) continue;
        QWidget *p = a->parentWidget();
        if (!qobject_cast<QStackedWidget *>(p) || !qobject_cast<QTabWidget *>(p->parentWidget())) return false;
    }
    return true;
}

// The control of that name the user can be brought to, else the first one;
// without one of that name, the control that answers to it among its other names.
template <class W>
QWidget *Trova(QWidget *Page, QWidget *scope, const QString &name)
{
    const QList<W *> all = scope->findChildren<W *>(name);
    for (W *w : all)
        if (Raggiungibile(Page, w)) return w;
    if (!all.isEmpty()) return all.first();
    // The checks may write a name in another case than the control's.
    W *altro = nullptr;
    for (W *w : scope->findChildren<W *>())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            if (Raggiungibile(Page, w)) return w;
            if (!altro) altro = w;
        }
    if (altro) return altro;
    for (W *w : scope->findChildren<W *>())
        if (w->property(kNomiVerifica).toStringList().contains(name, Qt::CaseInsensitive)) return w;
    return nullptr;
}

void MostraSchede(QWidget *Page, QWidget *w)
{
    for (; w && w != Page; w = w->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            tabs->setCurrentWidget(w);
}

} // namespace

QWidget *VaiAlControllo(QWidget *Page, const std::string &Path)
{
    if (!Page || Path.empty()) return nullptr;
    std::string components = Path, field;
    if (auto bar = Path.find('|'); bar != std::string::npos) {
        components = Path.substr(0, bar);
        field = Path.substr(bar + 1);
    }
    if (!field.empty() && std::all_of(field.begin(), field.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        const QString primo = QString::fromStdString(components.substr(0, components.find('.')));
        if (Page->metaObject()->indexOfMethod("MostraIndiceVerifica(QString,int)") >= 0)
            QMetaObject::invokeMethod(Page, "MostraIndiceVerifica", Q_ARG(QString, primo), Q_ARG(int, std::stoi(field)));
        field.clear();
    }
    QWidget *found = nullptr, *scope = Page;
    int column = -1;
    size_t start = 0;
    while (!components.empty() && start <= components.size()) {
        const size_t dot = components.find('.', start);
        const std::string name = components.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!name.empty()) {
            const int band = Banda(name);
            if (band >= 0 && qobject_cast<QAbstractItemView *>(found)) {
                column = band;
            } else {
                QWidget *w = Trova<QWidget>(Page, scope, QString::fromStdString(name));
                // A grid and its view are one control here: "GridCarico" and
                // "GridCaricoView" name the same grid.
                if (!w) w = Trova<QAbstractItemView>(Page, scope, QString::fromStdString(AltroNomeGriglia(name)));
                if (!w) return nullptr;
                found = scope = w;
            }
        }
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    if (!field.empty())
        if (QWidget *w = Trova<QWidget>(Page, found ? found : Page, QString::fromStdString(field))) found = w;
    if (!found) return nullptr;
    MostraSchede(Page, found);
    if (auto *grid = qobject_cast<QAbstractItemView *>(found); grid && column >= 0 && grid->model()) {
        // The band's cell in the current row (the first row when none is current).
        const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
        // Bands are counted over the columns the user sees.
        auto *table = qobject_cast<QTableView *>(grid);
        int c = -1;
        for (int i = 0, visible = -1; i < grid->model()->columnCount(); ++i) {
            if (table && table->isColumnHidden(i)) continue;
            if (++visible == column) {
                c = i;
                break;
            }
        }
        if (c >= 0 && row < grid->model()->rowCount()) grid->setCurrentIndex(grid->model()->index(row, c));
    }
    // A group or a tab control takes no focus itself: its first control does.
    QWidget *target = found;
    if (target->focusPolicy() == Qt::NoFocus)
        for (QWidget *c : found->findChildren<QWidget *>())
            if ((c->focusPolicy() & Qt::TabFocus) && c->isEnabled() && c->isVisibleTo(Page)) {
                target = c;
                break;
            }
    if (target->focusPolicy() != Qt::NoFocus) target->setFocus();
    return found;
}

void NomiVerifica(QWidget *Control, std::initializer_list<const char *> Names)
{
    QStringList nomi = Control->property(kNomiVerifica).toStringList();
    for (const char *n : Names) nomi << QString::fromUtf8(n);
    Control->setProperty(kNomiVerifica, nomi);
}

} // namespace kelvo::editor::ui
