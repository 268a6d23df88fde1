/*
 * Docks a child form in a document window's client area and ties shared ribbon items to its
 * handlers. Each binding keeps the token returned when its handler was set, which lets removal
 * tell that handler from one set later by another owner. The bindings live in a member of the
 * child, so they are undone when the child is destroyed.
 */
#include "framework/ui/frmChildBase.h"

#include "framework/ui/frmDocumentBase.h"

#include <QVBoxLayout>

namespace kelvo::framework::ui {

TItemEvents::~TItemEvents()
{
    while (!items_.empty())
        Remove(0);
}

void TItemEvents::Add(TqxBarItem *item, std::function<void()> handler, QObject *form)
{
    Binding binding;
    binding.Item = item;
    binding.Form = form;
    binding.Token = item->SetOnClick(std::move(handler));
    items_.push_back(binding);
}

void TItemEvents::Remove(int index)
{
    // Copied, because the erase ends the element's life before its item is examined.
    const Binding binding = items_.at(size_t(index));
    items_.erase(items_.begin() + index);
    if (binding.Item && binding.Item->ClickToken() == binding.Token) {
        binding.Item->ClearOnClick();
        binding.Item->setEnabled(false);
    }
}

TChildFormBase::TChildFormBase(TDocumentFormBase &window) : QWidget(window.ClientHost()), window_(window)
{
    setWindowFlags(Qt::Widget);
    if (QLayout *layout = window.ClientHost()->layout())
        layout->addWidget(this);
    setGeometry(window.ClientHost()->rect());
}

TChildFormBase::~TChildFormBase() = default;

void TChildFormBase::BindItemClick(TqxBarItem *item, std::function<void()> handler, QObject *form)
{
    events_.Add(item, std::move(handler), form);
}

void TChildFormBase::BindAndEnableItem(TqxBarItem *item, std::function<void()> handler, QObject *form)
{
    BindItemClick(item, std::move(handler), form);
    item->setEnabled(true);
}

} // namespace kelvo::framework::ui
