#pragma once
// The wait window: the step list with the animation beside the current step
// and a done mark beside each finished one, the progress line and bar, and
// the cancel button. The rules live in TWaitFormBase; this class draws.

#include "framework/WaitDialog.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;
class QFrame;

namespace kelvo::framework::ui {

class TWaitForm : public QDialog, public TWaitFormBase {
    Q_OBJECT
public:
    explicit TWaitForm(QWidget *parent = nullptr);
    ~TWaitForm() override;

    // Makes every TWaitDialog run show this window and keeps the user
    // interface alive while a worker runs.
    static void Install();

    QLabel *StepLabel(int index) const { return labels_.at(size_t(index)); }
    // The done mark beside a step (hidden while the step is not done).
    QLabel *DoneMark(int index) const { return marks_.at(size_t(index)); }
    QLabel *Animation() const { return animation_; }
    QLabel *ProgressLabel() const { return progressLabel_; }
    QProgressBar *ProgressBar() const { return progressBar_; }
    QPushButton *CancelButton() const { return cancelButton_; }
    QFrame *ProgressPanel() const { return progressPanel_; }
    QFrame *CancelPanel() const { return cancelPanel_; }

protected:
    void Shown() override;
    void StepsChanged() override;
    void ProgressChanged() override;
    void HoldFinalState() override;
    void Hidden() override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void Tick();

    std::vector<QLabel *> labels_;
    std::vector<QLabel *> marks_;
    QLabel *animation_;
    QFrame *progressPanel_;
    QLabel *progressLabel_;
    QProgressBar *progressBar_;
    QFrame *cancelPanel_;
    QPushButton *cancelButton_;
    QTimer timer_;
    int frame_ = 0;
    QElapsedTimer sinceStep_;
    std::vector<QPointer<QWidget>> disabled_;
    QPointer<QWidget> previousActive_;
    int lineHeight_ = 13;
};

} // namespace kelvo::framework::ui
