#pragma once
// Pages and the panel that shows one at a time. The panel holds a list of
// page classes, not live pages: asked for an index it creates the page of
// that class, lets the old page refuse to be left and the new one refuse to
// be shown, and frees the page it replaces once the current event is over.

#include <QFrame>
#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <vector>

namespace kelvo::framework::ui {

class TFramedPage;
class TMultiPage;

// The class of a page: its name and how to create one under an owner.
struct TFramedPageClass {
    const char *ClassName;
    TFramedPage *(*Create)(QWidget *owner);
};

template <class T>
const TFramedPageClass *PageClassOf()
{
    static const TFramedPageClass cls {T::staticMetaObject.className(),
                                       [](QWidget *owner) -> TFramedPage * { return new T(owner); }};
    return &cls;
}

// A page: a panel of controls filling its host, scrolling when larger.
// Descendants put their controls into Content().
class TFramedPage : public QScrollArea {
    Q_OBJECT
public:
    explicit TFramedPage(QWidget *owner = nullptr);
    ~TFramedPage() override;

    QWidget *Content() const { return content_; }
    const TFramedPageClass *PageClass() const { return class_; }

    // Takes the name, or the first free "<name>_<n>" when the owner already
    // has a component of that name.
    void SetName(const QString &name);
    // About to be shown: NewlyCreated is false when the host shows the same
    // page again for another node. False on a new page cancels the change.
    virtual bool ActivatePage(bool newlyCreated);
    // False keeps this page current.
    virtual bool CanLeavePage();
    // Frees the page once the current event is over, so that a page may ask
    // for its own replacement from one of its own handlers.
    void ReleasePage();
    bool Released() const { return released_; }

private:
    friend class TMultiPage;
    QWidget *content_;
    const TFramedPageClass *class_ = nullptr;
    bool released_ = false;
};

class TMultiPage : public QFrame {
    Q_OBJECT
public:
    enum TBevel { bvNone, bvLowered, bvRaised };

    explicit TMultiPage(QWidget *parent = nullptr);
    ~TMultiPage() override;

    TFramedPage *CurrentPage() const { return current_; }
    int PageIndex() const { return pageIndex_; }
    int PageClassCount() const { return int(classes_.size()); }
    const TFramedPageClass *PageClass(int index) const { return classes_.at(size_t(index)); }
    int AddPageClass(const TFramedPageClass *pageClass);
    // Refuses (Exception "Non è possibile sostituire la pagina corrente") to
    // replace the class of the page shown.
    void SetPageClass(int index, const TFramedPageClass *pageClass);
    int IndexOfPageClass(const TFramedPageClass *pageClass) const;
    // Shows the page of the class at index; a negative index removes the page.
    void SetPageIndex(int index);

    bool AlwaysRecreate = true;
    // The frame around the pages: its width plus one per bevel that is not none.
    int BorderWidth = 0;
    TBevel BevelInner = bvNone, BevelOuter = bvNone;
    int FrameInset() const;

    std::function<void(TMultiPage &, bool &allowChange)> OnChanging;
    std::function<void(TMultiPage &)> OnChange;
    std::function<void(TMultiPage &, TFramedPage &page)> OnCreatePage;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QRect PageRect() const;
    std::vector<const TFramedPageClass *> classes_;
    QPointer<TFramedPage> current_;
    int pageIndex_ = -1;
};

} // namespace kelvo::framework::ui
