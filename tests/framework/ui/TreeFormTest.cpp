#include "UiTestMain.h"

#include "framework/ui/frmTreeView.h"
#include "framework/ui/framePageBase.h"

#include "../TreeTableTestSupport.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>

using namespace kelvo;
using namespace kelvo::framework;
using namespace kelvo::framework::ui;

namespace {

class CategoryPage : public TPageBase {
    Q_OBJECT
public:
    explicit CategoryPage(QWidget *owner = nullptr) : TPageBase(owner)
    {
        name = new QLineEdit(Content());
        Bind(name, "Nome");
    }
    QLineEdit *name;
};

class ItemPage : public TPageBase {
    Q_OBJECT
public:
    using TPageBase::TPageBase;
};

class Window : public TTreeForm {
    Q_OBJECT
public:
    explicit Window(db::TDataSet *ds)
    {
        AskSaveForNode = [] { return false; };
        RegisterPage(2, PageClassOf<CategoryPage>());
        RegisterPage(8, PageClassOf<ItemPage>());
        MultiPage->OnCreatePage = [this](TMultiPage &, TFramedPage &page) {
            if (auto *p = qobject_cast<TPageBase *>(&page)) BindPageDataSet(*p, TreeDataSet(), true);
        };
        DataSource.SetDataSet(ds);
    }
};

} // namespace

class TreeFormTest : public QObject {
    Q_OBJECT
private slots:
    void pageFollowsTheKindOfTheFocusedNode()
    {
        kelvo::framework::test::TreeTableDb db {"treeform"};
        int root = db.Add(Variant::Null(), 1, "Radice", 1);
        int muri = db.Add(root, 2, "Muri", 1);
        int mattone = db.Add(muri, 8, "Mattone", 1);
        auto table = db.OpenTable();
        Window w(table.get());
        w.resize(800, 500);
        w.show();
        TDBVirtualTree &tree = w.Tree->Data();
        QVERIFY(tree.FirstTopLevel()->Expanded());  // shown: the first top-level node opens

        QVERIFY(w.Tree->UserFocus(tree.FindNodeByKey(muri)));
        QVERIFY(qobject_cast<CategoryPage *>(w.MultiPage->CurrentPage()));
        auto *page = static_cast<CategoryPage *>(w.MultiPage->CurrentPage());
        QCOMPARE(page->name->text(), QString("Muri"));

        QVERIFY(table->Locate("ID", mattone));
        QVERIFY(qobject_cast<ItemPage *>(w.MultiPage->CurrentPage()));
        QCOMPARE(w.Tree->currentIndex().data().toString(), QString("Mattone"));

        QVERIFY(w.Tree->UserFocus(tree.FindNodeByKey(root)));
        QVERIFY(w.MultiPage->CurrentPage() == nullptr);  // no page for the root's kind
        w.DefaultPageIndex = 0;
        QVERIFY(w.Tree->UserFocus(tree.FindNodeByKey(muri)));
        QVERIFY(w.Tree->UserFocus(tree.FindNodeByKey(root)));
        QVERIFY(qobject_cast<CategoryPage *>(w.MultiPage->CurrentPage()));

        QVERIFY(!w.Tree->UserCollapse(tree.FindNodeByKey(root)));  // a top-level node never collapses
        QVERIFY(w.Tree->isExpanded(w.Tree->Model().IndexOf(tree.FindNodeByKey(root))));

        // Typing on the page and leaving the node posts the edit.
        QVERIFY(w.Tree->UserFocus(tree.FindNodeByKey(muri)));
        page = static_cast<CategoryPage *>(w.MultiPage->CurrentPage());
        QTest::keyClicks(page->name, " portanti");
        QVERIFY(w.IsEditing());
        QVERIFY(w.Tree->UserFocus(tree.FindNodeByKey(mattone)));
        QCOMPARE(QString::fromStdString(db.Value("SELECT Nome FROM Tree WHERE ID = ?", muri).AsString()),
                 QString("Muri portanti"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void registeringAKindAgainReplacesItsClass()
    {
        kelvo::framework::test::TreeTableDb db {"treeform2"};
        db.Add(Variant::Null(), 1, "Radice", 1);
        auto table = db.OpenTable();
        Window w(table.get());
        int count = w.MultiPage->PageClassCount();
        w.RegisterPage(8, PageClassOf<CategoryPage>());
        QCOMPARE(w.MultiPage->PageClassCount(), count);
        w.RegisterPage(9, PageClassOf<CategoryPage>());
        QCOMPARE(w.MultiPage->PageClassCount(), count + 1);  // two kinds, two entries
    }
};

KELVO_UI_TEST(TreeFormTest);
#include "TreeFormTest.moc"
