#pragma once
// The wizard's two small windows: the backup of the kept packages and the
// program's version.

#include "UpgradeCaptions.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;

namespace kelvo::upgrade::ui {

class TFormBackup : public QDialog {
    Q_OBJECT
public:
    explicit TFormBackup(QWidget *parent = nullptr);
    QListWidget *Files() const { return list_; }
    QLineEdit *Destination() const { return destination_; }
    void StartCopy();
    // Boxes (tests answer them): error, information.
    std::function<void(const QString &)> Error, Info;

protected:
    void changeEvent(QEvent *event) override;

private:
    TUpgradeCaptions captions_;
    QListWidget *list_ = nullptr;
    QLineEdit *destination_ = nullptr;
    QProgressBar *progress_ = nullptr;
};

class TFormAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFormAbout(QWidget *parent = nullptr);
    QString VersionText() const;
    QString NameText() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    TUpgradeCaptions captions_;
    QLabel *version_ = nullptr, *name_ = nullptr;
};

} // namespace kelvo::upgrade::ui
