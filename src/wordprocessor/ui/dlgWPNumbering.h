#pragma once
// "Definisci formato elenco": the nine levels of the list the cursor stands
// in (number style, start value, text around the number with the numbers of
// higher levels, what follows it, restart rule and font), with a preview.

#include <QDialog>
#include <QRect>
#include <QVector>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;

namespace kelvo::framework {
class TqxFieldManager;
}
namespace kelvo::framework::ui {
class TqxFieldTextEdit;
class TqxSpinEdit;
}

namespace kelvo::wp {

class TTESpellEditControlEx;
class TTENumberingInfos;

class TWPNumberingForm : public QDialog {
    Q_OBJECT
public:
    explicit TWPNumberingForm(QWidget *owner = nullptr);
    ~TWPNumberingForm() override;

    // False, showing nothing, when the cursor is in no list; else the
    // dialog runs and OK writes the levels back.
    bool Execute(TTESpellEditControlEx *control);
    // What Execute does before the dialog shows (false outside a list).
    bool Prepare(TTESpellEditControlEx *control);
    // Writes the levels back (OK).
    void ApplyLevels();
    void ShowLevel(int index);
    int CurrentLevel() const;
    TTENumberingInfos *Levels() const { return levels_.get(); }
    const QVector<QRect> &LevelRects() const { return levelRects_; }

    QListWidget *lbLevel;
    QLabel *imgLevel;
    framework::ui::TqxFieldTextEdit *edFormat;
    QComboBox *cbNumType, *cbStartLevel, *cbCharAfter;
    framework::ui::TqxSpinEdit *edStartAt;
    QCheckBox *cbReset;

    void cbStartLevelClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FillStartLevels();
    void LevelChanged(QObject *sender);
    void DrawPreview();
    void Finish();
    QString FormatToDisplay(const QString &text) const;

    TTESpellEditControlEx *control_ = nullptr;
    std::unique_ptr<framework::TqxFieldManager> manager_;
    std::unique_ptr<TTENumberingInfos> levels_;
    QVector<QRect> levelRects_;
    int updateCount_ = 0;
};

} // namespace kelvo::wp
