#pragma once
// "Trova e sostituisci": the word processor's modeless find, replace and
// go-to dialog over one editing control. A search runs from where it
// started to the end (or the start, searching up), then wraps and goes on
// back to where it started.

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QWidget;

namespace kelvo::wp {

class TTESpellEditControlEx;

class TWPSearch : public QDialog {
    Q_OBJECT
public:
    enum Tab { tabFind = 0, tabReplace = 1, tabGoTo = 2 };

    explicit TWPSearch(QWidget *owner = nullptr);

    // Shows the dialog (modeless) on the tab for the control.
    void ShowFor(TTESpellEditControlEx *control, int tab);
    TTESpellEditControlEx *Control() const { return control_; }

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    bool HasFields = false;

    void ResetSearch(int pos);
    void ResetAtCursor();
    bool ShowOptions() const;
    void SetShowOptions(bool value);
    // The active options, joined by ", ".
    QString OptionsSummary() const;
    int SearchFlags(bool select) const;
    // The tab shown (its kind), and the kinds offered in order.
    int CurrentTab() const;
    QList<int> Tabs() const;

    int StartPos = 0, NextPos = 0, FoundPos = -1;
    bool FirstPass = true;
    QString SearchText;

    // The dialog's controls, by their names.
    QTabBar *TabControl;
    QWidget *pnlSearch, *pnlGoto;
    QComboBox *edSearch, *edReplace, *cbDirection, *lbGoTo;
    QLineEdit *edOption, *edGoTo;
    QLabel *lblSearch, *lblOption, *lblReplace, *lblGoTo;
    QPushButton *btnOption, *btnReplace, *btnReplaceAll, *btnSearch, *btnClose, *btnGoTo, *Button1;
    QGroupBox *gbOption;
    QCheckBox *cbCaseSensitive, *cbWholeWords;

    void btnSearchClick();
    void btnReplaceClick();
    void btnReplaceAllClick();
    void btnGoToClick();

private:
    void FillTabs();
    void TabChanged();
    void UpdateOptions();
    void UpdateButtons();
    void UpdateGoToLabel();
    bool FindNext();
    void AddHistory(QComboBox *combo);
    int Direction() const;  // 0 down, 1 up, 2 all

    TTESpellEditControlEx *control_ = nullptr;
    bool readOnly_ = false;
    bool cancelled_ = false;
};

} // namespace kelvo::wp
