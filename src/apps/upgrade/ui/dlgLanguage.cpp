#include "dlgLanguage.h"

#include "UpgradeImages.h"

#include "apps/upgrade/Cartelle.h"
#include "apps/upgrade/Lingua.h"
#include "framework/ui/SingleInstance.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTranslator>
#include <QVBoxLayout>

namespace kelvo::upgrade::ui {

namespace {

// The culture list draws each flag after its name.
class TLanguageFlagAfterName : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->decorationPosition = QStyleOptionViewItem::Right;
    }
};

} // namespace

TSelectLanguageDialog::TSelectLanguageDialog(const QString &prompt, const QStringList &cultures,
                                             const QString &culture, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle("Select Language");
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(prompt, this);
    label->setWordWrap(true);
    label->setVisible(!prompt.isEmpty());
    layout->addWidget(label);
    list_ = new QListWidget(this);
    list_->setObjectName("Languages");
    list_->setIconSize(QSize(24, 16));
    list_->setItemDelegate(new TLanguageFlagAfterName(list_));
    QStringList sorted = cultures;
    sorted.removeDuplicates();
    sorted.sort();
    for (const QString &c : sorted) {
        const QLocale locale(c);
        auto *item = new QListWidgetItem(locale.nativeLanguageName().isEmpty() ? c : locale.nativeLanguageName() + " (" + c + ")");
        item->setData(Qt::UserRole, c);
        item->setIcon(QIcon(UpgradeFlag(c, QSize(24, 16))));
        const int id = LocaleIdOfCulture(c.toStdString());
        if (id >= 1024 && id <= 2047) {
            QFont font = item->font();
            font.setBold(true);
            item->setFont(font);
        }
        list_->addItem(item);
        if (c == culture)
            list_->setCurrentItem(item);
    }
    if (!list_->currentItem() && list_->count() > 0)
        list_->setCurrentRow(0);
    layout->addWidget(list_);
    auto *buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok_->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] { UpdateOk(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    UpdateOk();
}

QString TSelectLanguageDialog::Selected() const
{
    return list_->currentItem() ? list_->currentItem()->data(Qt::UserRole).toString() : QString();
}

void TSelectLanguageDialog::UpdateOk() { ok_->setEnabled(list_->currentItem() != nullptr); }

TLanguageModule &TLanguageModule::Instance()
{
    static TLanguageModule module;
    return module;
}

bool TLanguageModule::HasLanguageFile() const
{
    return !AvailableCultures(LanguageFolder()).empty();
}

bool TLanguageModule::Install(const QString &culture)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QString::fromStdString(LanguageFileName(culture.toStdString()))))
        return false;
    if (translator_)
        QCoreApplication::removeTranslator(translator_.get());
    translator_ = std::move(translator);
    QCoreApplication::installTranslator(translator_.get());
    culture_ = culture;
    return true;
}

void TLanguageModule::Load()
{
    const int id = ReadUserCulture(TInstallFolders::GlobalConfigFileName());
    const QString culture = QString::fromStdString(CultureOfLocaleId(id));
    if (!culture.isEmpty())
        Install(culture);
}

QString TLanguageModule::GetLNGISO() const { return QString::fromStdString(upgrade::GetLNGISO(culture_.toStdString())); }

bool TLanguageModule::ChangeLanguage(bool forced, QWidget *parent)
{
    std::vector<std::string> cultures;
    for (const std::string &c : AvailableCultures(LanguageFolder()))
        cultures.push_back(c);
    const auto ask = [this, parent](const std::vector<std::string> &list, const std::string &preferred) {
        QStringList names;
        for (const std::string &c : list)
            names << QString::fromStdString(c);
        if (Ask)
            return Ask(names, QString::fromStdString(preferred)).toStdString();
        TSelectLanguageDialog dialog(
            QCoreApplication::translate("Upgrade", "Please select the user interface language from the given list."),
            names, QString::fromStdString(preferred), parent);
        return dialog.exec() == QDialog::Accepted ? dialog.Selected().toStdString() : std::string();
    };
    const std::string chosen = ChooseLanguage(cultures, culture_.toStdString(), forced,
                                              QLocale::system().name().replace('_', '-').toStdString(), ask);
    if (!chosen.empty() && QString::fromStdString(chosen) != culture_ && Install(QString::fromStdString(chosen)) &&
        Instance_)
        Instance_->Broadcast(kelvo::framework::ui::TSingleInstance::Message::LanguageChanged,
                             QString::number(LocaleIdOfCulture(chosen)));
    return !culture_.isEmpty();
}

void TLanguageModule::LanguageChanged()
{
    const QString culture =
        QString::fromStdString(CultureOfLocaleId(ReadUserCulture(TInstallFolders::GlobalConfigFileName())));
    if (!culture.isEmpty() && QFile::exists(QString::fromStdString(LanguageFileName(culture.toStdString()))))
        Install(culture);
}

} // namespace kelvo::upgrade::ui
