#pragma once
// The child form a document window shows in its client area, one at a time,
// and the bindings of the document window's shared ribbon commands to the
// child's handlers for as long as the child lives.

#include "framework/ui/qxRibbon.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace kelvo::framework::ui {

class TDocumentFormBase;
class TChildFormBase;

class TItemEvents {
public:
    TItemEvents() = default;
    // Removes every binding, in list order.
    ~TItemEvents();
    TItemEvents(const TItemEvents &) = delete;
    TItemEvents &operator=(const TItemEvents &) = delete;

    // Records the binding and sets the item's click handler.
    void Add(TqxBarItem *item, std::function<void()> handler, QObject *form);
    // When the item still runs the recorded handler: clears it and disables
    // the item. An item rebound meanwhile is left alone.
    void Remove(int index);
    int Count() const { return int(items_.size()); }

private:
    struct Binding {
        QPointer<TqxBarItem> Item;
        quint64 Token = 0;
        QPointer<QObject> Form;
    };
    std::vector<Binding> items_;
};

// The class of a child form: how the document window creates it and tells
// two classes apart.
struct TChildFormClass {
    const char *ClassName;
    TChildFormBase *(*Create)(TDocumentFormBase &window);
};

template <class T>
const TChildFormClass &ChildFormClassOf()
{
    static const TChildFormClass cls {T::staticMetaObject.className(),
                                      [](TDocumentFormBase &window) -> TChildFormBase * { return new T(window); }};
    return cls;
}

class TChildFormBase : public QWidget {
    Q_OBJECT
public:
    // Docked in the document window's client area, filling it, no border.
    explicit TChildFormBase(TDocumentFormBase &window);
    ~TChildFormBase() override;

    TDocumentFormBase &DocumentWindow() const { return window_; }
    const TChildFormClass *Class() const { return class_; }

    virtual void UpdateCommands() {}
    virtual void PostChanges() {}
    virtual void CancelChanges() {}
    virtual bool IsModified() { return false; }
    virtual void Activated() {}
    // The close query: False keeps the child (and its document) open.
    virtual bool CanClose() { return true; }

    void BindItemClick(TqxBarItem *item, std::function<void()> handler, QObject *form);
    void BindAndEnableItem(TqxBarItem *item, std::function<void()> handler, QObject *form);
    template <class T>
    void BindItemClick(TqxBarItem *item, void (T::*handler)(), T *form)
    {
        BindItemClick(item, [form, handler] { (form->*handler)(); }, form);
    }
    template <class T>
    void BindAndEnableItem(TqxBarItem *item, void (T::*handler)(), T *form)
    {
        BindAndEnableItem(item, [form, handler] { (form->*handler)(); }, form);
    }
    TItemEvents &ItemEvents() { return events_; }

private:
    friend class TDocumentFormBase;
    TDocumentFormBase &window_;
    const TChildFormClass *class_ = nullptr;
    TItemEvents events_;
};

} // namespace kelvo::framework::ui
