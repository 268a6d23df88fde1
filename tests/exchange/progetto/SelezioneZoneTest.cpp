// The thermal-zone chooser on the fixture's tree (complex, building, unit,
// zone) with a second zone under the unit: ticking in multiple mode, focus
// and double click in single mode, the default caption.

#include "editor/EdificioProva.h"

#include "exchange/ui/frmSelezioneZone.h"

#include <QPushButton>
#include <QTreeWidget>

namespace kelvo::exchange::ui {
namespace {

class SelezioneZone : public editor::testing::EdificioProva {
protected:
    int secondaZona = 0;

    void SetUp() override
    {
        EdificioProva::SetUp();
        // Ahead of the fixture's zone by position: tree order is by position.
        Esegui("INSERT INTO Tree (ParentID, Posizione, Tipo, Nome) VALUES (?, -5, 125, 'Mansarda')", subalterno);
        secondaZona = Valore("SELECT Max(ID) FROM Tree").AsInteger();
    }

    static QTreeWidgetItem *Nodo(QTreeWidget *tree, int id)
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == id) return *it;
        return nullptr;
    }
};

TEST_F(SelezioneZone, TickingAUnitTicksItsZonesInTreeOrderNeverTheUnit)
{
    TSelezioneZoneForm f;
    f.Prepare(*doc, "Esportazione fabbisogno di energia", true);
    EXPECT_EQ(f.windowTitle(), "Esportazione fabbisogno di energia");
    EXPECT_FALSE(f.OkButton()->isEnabled());
    QTreeWidgetItem *unita = Nodo(f.Tree(), subalterno);
    ASSERT_NE(unita, nullptr);
    unita->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(f.OkButton()->isEnabled());
    EXPECT_EQ(f.GetCheckedZones(), (std::vector<int>{secondaZona, zona}));
    Nodo(f.Tree(), secondaZona)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(f.GetCheckedZones(), (std::vector<int>{zona}));
    Nodo(f.Tree(), zona)->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(f.OkButton()->isEnabled());
}

TEST_F(SelezioneZone, SingleModeTakesOnlyAZoneAndADoubleClickClosesWithIt)
{
    TSelezioneZoneForm f;
    f.Prepare(*doc, "", false);
    EXPECT_EQ(f.windowTitle(), "Selezione zona termica");
    const int edificio = Valore("SELECT ParentID FROM Tree WHERE ID = ?", subalterno).AsInteger();
    f.Tree()->setCurrentItem(Nodo(f.Tree(), edificio));
    EXPECT_FALSE(f.OkButton()->isEnabled());
    EXPECT_EQ(Nodo(f.Tree(), edificio)->data(0, Qt::CheckStateRole), QVariant()) << "no check boxes";
    QTreeWidgetItem *z = Nodo(f.Tree(), zona);
    f.Tree()->setCurrentItem(z);
    EXPECT_TRUE(f.OkButton()->isEnabled());
    emit f.Tree()->itemDoubleClicked(z, 0);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.GetSelectedZoneID().AsInteger(), zona);
}

TEST_F(SelezioneZone, WithoutTheComplexTheTreeIsEmpty)
{
    Esegui("UPDATE Tree SET Tipo = 0 WHERE Tipo = 119");
    TSelezioneZoneForm f;
    f.Prepare(*doc, "", true);
    EXPECT_EQ(f.Tree()->topLevelItemCount(), 0);
    EXPECT_FALSE(f.OkButton()->isEnabled());
}

} // namespace
} // namespace kelvo::exchange::ui
