#pragma once
// The property pages of the layout editor: the base that merges the
// properties of the selected shapes and writes edits back into all of them,
// the wall pages' common part with the page of straight walls, and the
// pages of roofs, doors and thermal bridges.

#include "framework/ui/MultiPage.h"
#include "layout/KelvoEditorRules.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QGridLayout;
class QStandardItem;
class QStandardItemModel;
class QTableView;
class QTimer;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace kelvo::framework::ui {
class TqxCurrencyEdit;
}
namespace kelvo::document {
class TDocument;
}
namespace kelvo::archives::ui {
class TScreenTipHolder;
}

namespace kelvo::layout {
class TLayoutStorage;
class TCADRoof;
}

namespace kelvo::layout::ui {

class TEdificioLayoutForm;
struct TShadingGroup;

// The page classes of the editor's page host, in page-index order.
std::vector<const framework::ui::TFramedPageClass *> LayoutPageClasses();

// Commits the value being typed in the focused control of the window that
// holds control, whatever its kind, before a calculator opens over it and
// before the layout is saved.
void CommitFormEdit(QWidget *control);

class TDatiLayoutBase : public framework::ui::TFramedPage {
    Q_OBJECT
public:
    // The owner is the editor's page host, inside the editor window.
    explicit TDatiLayoutBase(QWidget *owner);

    bool ActivatePage(bool newlyCreated) override;
    // Focuses the control named path (index is the caller's); pages open a
    // calculator for a "prefix.control" path.
    virtual void FocusField(const std::string &path, int index);

    void BeginUpdate() { FLock.BeginUpdate(); }
    void EndUpdate() { FLock.EndUpdate(); }
    bool IsUpdating() const { return FLock.IsUpdating(); }
    void DoModified();
    // The change handler of most editors: typing marks the layout modified.
    void ValueChanged() { DoModified(); }

    TEdificioLayoutForm *Editor() const { return FEditor; }
    TLayoutStorage *Storage() const;
    document::TDocument &GetDocument() const;
    int GetShapeCount() const { return int(Props.Shapes().size()); }
    bool IsMultiple() const { return GetShapeCount() > 1; }

    TPropList Props;
    QWidget *pnlTitle;
    QLabel *lblTitle;

protected:
    void SetTitle(const QString &title);

private:
    TEdificioLayoutForm *FEditor = nullptr;
    TUpdateLock FLock;
};

// What the two wall pages share: structure, colour, shading, the adjacent
// zone of an internal wall, ground exchange, façade and the geometry group
// that each page completes.
class TDatiLayoutPareteBase : public TDatiLayoutBase {
    Q_OBJECT
public:
    explicit TDatiLayoutPareteBase(QWidget *owner, bool withFf1);
    ~TDatiLayoutPareteBase() override;
    bool ActivatePage(bool newlyCreated) override;
    void FocusField(const std::string &path, int index) override;
    // The geometry of the selection: emptied for several walls.
    virtual void ShowGeometry(bool multiple);

    QComboBox *cbStruttura, *cbColore, *cbTipoZona;
    QLabel *lblColore, *lblz;
    framework::ui::TqxCurrencyEdit *edU, *edFh, *edFo, *edFf, *edFf1, *edProfFo, *edDistFo, *edProfFf, *edDistFf;
    framework::ui::TqxCurrencyEdit *edLunghezza, *edArea, *edPercUnderground, *edz;
    QLineEdit *edFacciata;
    QToolButton *btnCalcolaFsh, *btnCalcolaFso, *btnCalcolaFsf, *btnCalcolaFsf1;
    QGroupBox *gbFattoriRiduzione, *grbDatiGeometrici, *gbEdificioAdiacente, *gbTerreno, *gbFacciata;
    QWidget *pnlDistanzaAggetti, *pnlAggettoFf1;

    // Opens the calculator of a shading angle: 0 obstruction, 1 overhang,
    // 2 side fin, 3 the second side fin.
    void RunCalculator(int which, const QString &focusName);

protected:
    // The geometry group's grid: rows 0 and 1 hold length and area.
    QGridLayout *GeometryGrid() const { return FGeometry; }
    void UpdateVisibility();

private:
    void FillStructures();
    void FillZones();
    void StructureChanged();
    void ShowStructureU();
    std::unique_ptr<TShadingGroup> FShading;
    QGridLayout *FGeometry = nullptr;
    QLabel *FLabelUnitZ = nullptr;
};

// The page of straight walls.
class TDatiLayoutParete : public TDatiLayoutPareteBase {
    Q_OBJECT
public:
    explicit TDatiLayoutParete(QWidget *owner);
    bool ActivatePage(bool newlyCreated) override;
    void ShowGeometry(bool multiple) override;

    framework::ui::TqxCurrencyEdit *edLeft, *edTop, *edRight, *edBottom;

private:
    void PositionChanged(framework::ui::TqxCurrencyEdit *edit);
};

// The page of roofs: structure, colour, reflectance, summer roof type and,
// for one roof, the grid of its vertices with the three fixed heights.
class TDatiLayoutTetto : public TDatiLayoutBase {
    Q_OBJECT
public:
    explicit TDatiLayoutTetto(QWidget *owner);
    bool ActivatePage(bool newlyCreated) override;
    // The rows of the selected roof's vertices (none for several roofs).
    void FillVertices();
    // Shades of the cells: the vertex column always, a height that cannot be typed too.
    bool IsCellDarkened(int row, int column) const;

    QComboBox *cbStruttura, *cbColore, *cbTipoTetto;
    framework::ui::TqxCurrencyEdit *edU, *edRiflettanza;
    QTableView *GridVertici;
    QStandardItemModel *GridVerticiModel;
    QGroupBox *gbEstivo;
    QTimer *Timer1;
    archives::ui::TScreenTipHolder *sthDatiGeometri;

    enum { colVertice, colx, coly, colAltezza, colFisso };

private:
    TCADRoof *FirstRoof() const;
    void CellChanged(QStandardItem *item);
    void ShowRow(int row);
    void ShowStructureU();
};

// The page of doors.
class TDatiLayoutPorta : public TDatiLayoutBase {
    Q_OBJECT
public:
    explicit TDatiLayoutPorta(QWidget *owner);
    bool ActivatePage(bool newlyCreated) override;

    framework::ui::TqxCurrencyEdit *edLarghezza, *edAltezza, *edArea, *edU;
    QComboBox *cbStruttura, *cbColore;
    QLabel *lblColore;

private:
    void UpdateArea();
    void ShowStructureU();
};

// The page of thermal bridges, with the evaluation of the bridge correction.
class TDatiLayoutPonteTermico : public TDatiLayoutBase {
    Q_OBJECT
public:
    explicit TDatiLayoutPonteTermico(QWidget *owner);
    bool ActivatePage(bool newlyCreated) override;

    framework::ui::TqxCurrencyEdit *edLunghezza, *edPsi, *edLf, *edU, *edUf;
    QComboBox *cbStruttura;
    QGroupBox *GroupBox2;
    QLineEdit *Risultato;
    QToolButton *btnClear;
    archives::ui::TScreenTipHolder *sthValutazione;

private:
    void ShowPsi();
    void UpdateCorrection();
    void Evaluate();
};

} // namespace kelvo::layout::ui
