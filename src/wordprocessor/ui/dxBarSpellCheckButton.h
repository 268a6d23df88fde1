#pragma once
// The ribbon's "Controllo ortografia" button: an interactive spelling check of
// the editor that has the focus in the button's window, a word-processing
// control or a plain or rich edit. Every 150 ms it is down while a check runs
// and enabled when a spell checker exists and there is something to check; a
// click while a check runs only brings its dialog to the front.

#include <QAction>
#include <QIcon>
#include <QTimer>

#include <functional>

#include "lib/spell/TerSpellEngine.h"

class QWidget;

namespace kelvo::wp {

// What the button knows of a candidate editor.
struct TSpellTargetInfo {
    bool exists = false;
    bool wordProcessor = false;  // an editing control
    bool edit = false;           // a plain or rich edit
    bool enabled = true;
    bool readOnly = false;
};
enum class TSpellTargetChoice { None, Active, LastNotified };
// The editor to check: the window's active control when it is a writable editing control
// or an enabled, writable edit; with no active control, the editing control that last sent
// an engine notification, unless read-only. Nothing without a link or a window.
TSpellTargetChoice ChooseSpellTarget(bool hasLink, bool hasForm, const TSpellTargetInfo &active,
                                     const TSpellTargetInfo &lastNotified);
struct TSpellButtonState {
    bool enabled = false;
    bool down = false;
};
TSpellButtonState SpellButtonStateFor(bool checkerExists, bool checkRunning, bool hasTarget);

// The interactive check of a plain or rich edit (QLineEdit, QTextEdit, QPlainTextEdit) from
// its start to its end; beforeChange runs before each correction. False when ended by "Annulla".
bool CheckEditSpelling(QWidget *edit, ISpellChecker &spell, const TTESpellDialog &dialog,
                       const std::function<void()> &beforeChange);
// Whether an edit counts as read-only for the check (a control without the notion is writable).
bool IsEditReadOnly(const QWidget *edit);
bool IsSpellEdit(const QWidget *widget);

class TdxBarSpellCheckButton : public QAction {
    Q_OBJECT
public:
    explicit TdxBarSpellCheckButton(QObject *owner, const QString &caption = QStringLiteral("Controllo ortografia"));
    ~TdxBarSpellCheckButton() override;

    // The checker of the edits; the application's unless another is set.
    void SetSpell(ISpellChecker *spell) { spell_ = spell; }
    ISpellChecker *Spell() const;
    // The dialog of a check of an edit: the program's unless another is set.
    void SetSpellDialog(TTESpellDialog dialog) { dialog_ = std::move(dialog); }

    // The editor a click would check now (null: none).
    QWidget *TargetEditor() const;
    void UpdateState();
    void Click();
    const QTimer &StateTimer() const { return timer_; }
    // The edit being checked (null when none).
    QWidget *CheckedEdit() const { return checked_; }

    // The pictures "spellcheck16" and "spellcheck32".
    static QIcon Glyph();

private:
    QWidget *Form() const;
    QTimer timer_;
    ISpellChecker *spell_ = nullptr;
    TTESpellDialog dialog_;
    QWidget *checked_ = nullptr;
    bool clicking_ = false;
};

} // namespace kelvo::wp
