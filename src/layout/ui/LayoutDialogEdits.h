#pragma once
// Small builders the room page and its dialogs share: a right-aligned
// numeric edit with its decimals and bounds, and a button handler whose
// failure is shown in a box instead of escaping the event loop.

#include "framework/ui/Dialogs.h"
#include "framework/ui/qxEdit.h"

#include <QWidget>

#include <exception>
#include <optional>
#include <utility>

namespace kelvo::layout::ui {

inline framework::ui::TqxCurrencyEdit *MakeNumberEdit(QWidget *parent, const char *name, int decimals,
                                                      std::optional<double> min = 0.0,
                                                      std::optional<double> max = std::nullopt)
{
    auto *e = new framework::ui::TqxCurrencyEdit(parent);
    e->setObjectName(name);
    e->SetDecimalPlaces(decimals);
    e->SetNullable(true);
    e->setAlignment(Qt::AlignRight);
    if (min)
        e->SetMinValue(*min);
    if (max)
        e->SetMaxValue(*max);
    return e;
}

template <class F>
void Guarded(QWidget *owner, F &&action)
{
    try {
        std::forward<F>(action)();
    } catch (...) {
        framework::ui::ShowApplicationException(std::current_exception(), owner);
    }
}

} // namespace kelvo::layout::ui
