#pragma once
// The update manager's language at run time: the translation of the chosen
// culture installed, the choice dialog "Select Language", and the
// announcement of a choice to the suite's other programs.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QListWidget;
class QPushButton;
class QTranslator;

namespace kelvo::framework::ui {
class TSingleInstance;
}

namespace kelvo::upgrade::ui {

class TSelectLanguageDialog : public QDialog {
    Q_OBJECT
public:
    TSelectLanguageDialog(const QString &prompt, const QStringList &cultures, const QString &culture,
                          QWidget *parent = nullptr);
    QString Selected() const;
    QListWidget *List() const { return list_; }

private:
    void UpdateOk();
    QListWidget *list_ = nullptr;
    QPushButton *ok_ = nullptr;
};

class TLanguageModule {
public:
    static TLanguageModule &Instance();
    // At start: the culture of "LangID" when its file is there.
    void Load();
    QString Culture() const { return culture_; }
    // "IT" without a culture.
    QString GetLNGISO() const;
    // The choice (forced: always asked); true when a culture is in force.
    // Ask replaces the dialog (tests): the cultures and the preselected one
    // in, the chosen one or empty out.
    bool ChangeLanguage(bool forced, QWidget *parent);
    std::function<QString(const QStringList &, const QString &)> Ask;
    // Another program's choice: reload when "LangID" is set and its file is
    // there.
    void LanguageChanged();
    // The instance whose peers hear of a choice.
    kelvo::framework::ui::TSingleInstance *Instance_ = nullptr;
    // Whether the language file exists.
    bool HasLanguageFile() const;

private:
    bool Install(const QString &culture);
    QString culture_;
    std::unique_ptr<QTranslator> translator_;
};

} // namespace kelvo::upgrade::ui
