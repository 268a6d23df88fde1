#include "framework/ui/MultiPage.h"

#include "lib/util/Exceptions.h"

#include <QResizeEvent>

namespace kelvo::framework::ui {

TFramedPage::TFramedPage(QWidget *owner) : QScrollArea(owner), content_(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(content_);
    setAutoFillBackground(false);
    hide();
}

TFramedPage::~TFramedPage() = default;

void TFramedPage::SetName(const QString &name)
{
    QObject *owner = parent();
    auto taken = [&](const QString &candidate) {
        if (!owner) return false;
        for (QObject *o : owner->children())
            if (o != this && o->objectName() == candidate) return true;
        return false;
    };
    QString chosen = name;
    for (int n = 1; !name.isEmpty() && taken(chosen); ++n) chosen = QStringLiteral("%1_%2").arg(name).arg(n);
    setObjectName(chosen);
}

bool TFramedPage::ActivatePage(bool) { return true; }

bool TFramedPage::CanLeavePage() { return true; }

void TFramedPage::ReleasePage()
{
    if (released_) return;
    released_ = true;
    hide();
    deleteLater();
}

TMultiPage::TMultiPage(QWidget *parent) : QFrame(parent) {}

TMultiPage::~TMultiPage() = default;

int TMultiPage::AddPageClass(const TFramedPageClass *pageClass)
{
    classes_.push_back(pageClass);
    return int(classes_.size()) - 1;
}

void TMultiPage::SetPageClass(int index, const TFramedPageClass *pageClass)
{
    if (classes_.at(size_t(index)) == pageClass) return;
    if (index == pageIndex_) throw Exception("Non è possibile sostituire la pagina corrente");
    classes_[size_t(index)] = pageClass;
}

int TMultiPage::IndexOfPageClass(const TFramedPageClass *pageClass) const
{
    for (size_t i = 0; i < classes_.size(); ++i)
        if (classes_[i] == pageClass) return int(i);
    return -1;
}

int TMultiPage::FrameInset() const
{
    return BorderWidth + (BevelInner != bvNone ? 1 : 0) + (BevelOuter != bvNone ? 1 : 0);
}

QRect TMultiPage::PageRect() const
{
    int b = FrameInset();
    return QRect(b, b, width() - 2 * b, height() - 2 * b);
}

void TMultiPage::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (current_) current_->setGeometry(PageRect());
}

void TMultiPage::SetPageIndex(int index)
{
    if (index >= PageClassCount()) return;
    if (index < 0) index = -1;
    if (!AlwaysRecreate &&
        (index == pageIndex_ || (index >= 0 && pageIndex_ >= 0 && classes_[size_t(index)] == classes_[size_t(pageIndex_)]))) {
        pageIndex_ = index;
        if (current_) current_->ActivatePage(false);
        return;
    }
    bool allow = true;
    if (OnChanging) OnChanging(*this, allow);
    if (!allow) return;
    if (current_ && !current_->CanLeavePage()) return;

    TFramedPage *page = nullptr;
    const TFramedPageClass *cls = index >= 0 ? classes_[size_t(index)] : nullptr;
    if (!cls) {
        pageIndex_ = -1;
    } else {
        page = cls->Create(this);
        page->class_ = cls;
        page->setGeometry(PageRect());
        try {
            if (OnCreatePage) OnCreatePage(*this, *page);
        } catch (...) {
            page->ReleasePage();
            throw;
        }
        bool shown = false;
        try {
            shown = page->ActivatePage(true);
        } catch (...) {
            page->ReleasePage();
            throw;
        }
        if (!shown) {
            page->ReleasePage();
            return;
        }
        page->show();
        pageIndex_ = index;
    }
    if (current_) current_->ReleasePage();
    current_ = page;
    if (OnChange) OnChange(*this);
}

} // namespace kelvo::framework::ui
