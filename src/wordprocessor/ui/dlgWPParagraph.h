#pragma once
// "Paragrafo": alignment, indents, spacing and line spacing of the selected
// paragraphs, and on a second page their tab stops and the default tab
// width. Only what the user set is written back.

#include <QDialog>

#include "wordprocessor/WordProcessorRules.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QButtonGroup;

namespace kelvo::framework::ui {
class TqxSpinEdit;
}

namespace kelvo::wp {

class TTESpellEditControlEx;

class TWPParagraph : public QDialog {
    Q_OBJECT
public:
    explicit TWPParagraph(QWidget *owner = nullptr);

    // Shows the dialog modally; true when closed with OK (the changes are
    // then written).
    bool Execute(TTESpellEditControlEx *control, QWidget *focusControl = nullptr);
    // What Execute does before the dialog shows.
    void Prepare(TTESpellEditControlEx *control, QWidget *focusControl = nullptr);
    // Writes the page shown into the control.
    void ApplyChanges();
    bool TabsPage() const;

    QComboBox *cbAlign, *cbIndent, *cbLineSpacingType;
    framework::ui::TqxSpinEdit *edLeftIdent, *edRightIdent, *edFirstIdent, *edSpaceBefore, *edSpaceAfter,
        *edLineSpacingValue, *edTabPos, *edDefTabPos;
    QLabel *lblUMLineSpacingValue, *lblDeletedTabs;
    QListWidget *lbTabs;
    QButtonGroup *gbAlignment, *gbChar;
    QPushButton *btnTabs, *btnOK, *btnCancel, *btnSetTab, *btnDeleteTab, *btnDeleteAllTabs;
    TWPTabs Tabs;

    void btnTabsClick();
    void btnSetTabClick();
    void btnDeleteTabClick();
    void btnDeleteAllTabsClick();
    void UpdateLineSpacingControls();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void LoadFromControl();
    void UpdateTabList(int index, bool byObject);
    void lbTabsClick();
    void UpdateTabButtons();
    void LineSpacingValueChanged();

    TTESpellEditControlEx *control_ = nullptr;
    QWidget *focusControl_ = nullptr;
    QStackedWidget *pages_;
    double multiple_ = 1.0;
    int points_ = 12;
    bool changesEnabled_ = true;
};

} // namespace kelvo::wp
