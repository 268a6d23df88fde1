#pragma once
// The pages of the building window's node kinds: each subsystem registers its
// page class for its kinds at start-up; a kind without a page shows an empty
// page. The pages register here without knowing the window.

#include <functional>
#include <map>

class QWidget;

namespace kelvo::framework::ui {
struct TFramedPageClass;
}

namespace kelvo::editor::ui {

// The registered classes by kind.
inline std::map<int, const framework::ui::TFramedPageClass *> &PagineEdificioRegistrate()
{
    static std::map<int, const framework::ui::TFramedPageClass *> pagine;
    return pagine;
}

inline void RegistraPaginaEdificio(int Tipo, const framework::ui::TFramedPageClass *Classe)
{
    PagineEdificioRegistrate()[Tipo] = Classe;
}

// The page class of a kind; nullptr for none.
inline const framework::ui::TFramedPageClass *PaginaEdificio(int Tipo)
{
    auto it = PagineEdificioRegistrate().find(Tipo);
    return it == PagineEdificioRegistrate().end() ? nullptr : it->second;
}

// The document window's menu of the new elements of the node a page edits,
// shown below one of the page's buttons: the building window that holds the
// page serves it (it installs this when it is made); nothing without one.
using TMenuNuoviElementi = std::function<void(QWidget &Pagina, QWidget &Pulsante)>;
inline TMenuNuoviElementi &MenuNuoviElementi()
{
    static TMenuNuoviElementi menu;
    return menu;
}

} // namespace kelvo::editor::ui
