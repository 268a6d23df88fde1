#include "wordprocessor/ui/dlgWPNumbering.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/qxFieldManager.h"
#include "framework/ui/qxEdit.h"
#include "framework/ui/qxFieldTextEdit.h"
#include "lib/util/Variant.h"
#include "wordprocessor/TEUtils.h"
#include "wordprocessor/WordProcessorRules.h"
#include "wordprocessor/ui/TEUtils.h"

namespace kelvo::wp {

namespace {
QString ListTr(const char *text) { return QCoreApplication::translate("TWPNumberingForm", text); }
constexpr uint8_t kNoRestart = 1u << 3;
} // namespace

TWPNumberingForm::TWPNumberingForm(QWidget *owner) : QDialog(owner)
{
    setWindowTitle(ListTr("Definisci formato elenco"));
    auto *box = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *levelColumn = new QVBoxLayout;
    levelColumn->addWidget(new QLabel(ListTr("Selezionare il livello da modificare"), this));
    lbLevel = new QListWidget(this);
    for (int i = 1; i <= 9; ++i) lbLevel->addItem(QString::number(i));
    lbLevel->setFixedWidth(48);
    levelColumn->addWidget(lbLevel);
    top->addLayout(levelColumn);
    imgLevel = new QLabel(this);
    imgLevel->setMinimumSize(300, 200);
    imgLevel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgLevel->installEventFilter(this);
    top->addWidget(imgLevel, 1);
    box->addLayout(top);

    auto *group = new QGroupBox(ListTr("Formato numero"), this);
    auto *grid = new QGridLayout(group);
    grid->addWidget(new QLabel(ListTr("Immettere la formattazione per il numero"), group), 0, 0, 1, 2);
    edFormat = new framework::ui::TqxFieldTextEdit(group);
    grid->addWidget(edFormat, 1, 0);
    auto *fontButton = new QPushButton(ListTr("Carattere..."), group);
    fontButton->setAutoDefault(false);
    grid->addWidget(fontButton, 1, 1);
    grid->addWidget(new QLabel(ListTr("Stile del numero per questo livello"), group), 2, 0);
    grid->addWidget(new QLabel(ListTr("Includi numero di livello da"), group), 2, 1);
    cbNumType = new QComboBox(group);
    cbNumType->addItems({ListTr("(nessuno)"), "1, 2, 3, ...", "I, II, III, ...", "i, ii, iii, ...", "A, B, C, ...",
                         "a, b, c, ...", "01, 02, 03, ...", ListTr("(elenco puntato)")});
    cbStartLevel = new QComboBox(group);
    grid->addWidget(cbNumType, 3, 0);
    grid->addWidget(cbStartLevel, 3, 1);
    grid->addWidget(new QLabel(ListTr("Comincia da"), group), 4, 0);
    grid->addWidget(new QLabel(ListTr("Numero seguito da"), group), 4, 1);
    edStartAt = new framework::ui::TqxSpinEdit(group);
    edStartAt->SetValueType(framework::TcxSpinEditValueType::vtInt);
    edStartAt->SetMinValue(1);
    edStartAt->SetMaxValue(99999);
    edStartAt->SetMaxLength(5);
    edStartAt->SetNullable(true);
    cbCharAfter = new QComboBox(group);
    cbCharAfter->addItems({ListTr("Carattere di tabulazione"), ListTr("Spazio"), ListTr("Niente")});
    grid->addWidget(edStartAt, 5, 0);
    grid->addWidget(cbCharAfter, 5, 1);
    cbReset = new QCheckBox(ListTr("Ricominciare la numerazione quando il livello precedente cambia"), group);
    grid->addWidget(cbReset, 6, 0, 1, 2);
    box->addWidget(group);

    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(ListTr("OK"), this);
    auto *cancel = new QPushButton(ListTr("Annulla"), this);
    ok->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    box->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    connect(lbLevel, &QListWidget::currentRowChanged, this, [this](int row) {
        if (updateCount_ == 0 && row >= 0) ShowLevel(row);
    });
    connect(cbStartLevel, &QComboBox::activated, this, [this] { cbStartLevelClick(); });
    connect(edFormat, &framework::ui::TqxFieldTextEdit::EditValueChanged, this, [this] { LevelChanged(edFormat); });
    connect(cbNumType, &QComboBox::currentIndexChanged, this, [this] { LevelChanged(cbNumType); });
    connect(edStartAt, &framework::ui::TqxSpinEdit::EditValueChanged, this, [this] { LevelChanged(edStartAt); });
    connect(cbCharAfter, &QComboBox::currentIndexChanged, this, [this] { LevelChanged(cbCharAfter); });
    connect(cbReset, &QCheckBox::toggled, this, [this] { LevelChanged(cbReset); });
    connect(fontButton, &QPushButton::clicked, this, [this] {
        if (!levels_ || CurrentLevel() < 0) return;
        TTENumberingInfo &level = levels_->Level(CurrentLevel());
        TTECharacterInfo::FontData data;
        level.Font->AssignToFont(data);
        QFont font(QString::fromStdString(data.name), data.size > 0 ? data.size : 10);
        font.setBold(data.bold);
        font.setItalic(data.italic);
        font.setUnderline(data.underline);
        font.setStrikeOut(data.strikeout);
        bool ok = false;
        font = QFontDialog::getFont(&ok, font, this);
        if (!ok) return;
        data.name = font.family().toStdString();
        data.size = font.pointSize();
        data.bold = font.bold();
        data.italic = font.italic();
        data.underline = font.underline();
        data.strikeout = font.strikeOut();
        level.Font->LoadFromFont(data);
        DrawPreview();
    });
}

TWPNumberingForm::~TWPNumberingForm() { Finish(); }

void TWPNumberingForm::Finish()
{
    edFormat->SetFieldManager(nullptr);
    manager_.reset();
    levels_.reset();
    levelRects_.clear();
}

bool TWPNumberingForm::Prepare(TTESpellEditControlEx *control)
{
    Finish();
    control_ = control;
    int listId = 0, level = 0;
    control->GetListInfo(listId, level);
    if (listId == 0) return false;
    manager_ = std::make_unique<framework::TqxFieldManager>();
    edFormat->SetFieldManager(manager_.get());
    for (int i = 1; i <= 9; ++i) {
        framework::TqxField *field =
            manager_->AddField(QString("@L%1").arg(i).toStdString(), QString("L%1").arg(i).toStdString());
        field->OnGetValue = [this](framework::TqxFieldManager &, framework::TqxField &f) {
            const int index = f.Name().size() > 2 ? f.Name()[2] - '1' : 0;
            TTENumberingInfo &info = levels_->Level(std::clamp(index, 0, 8));
            f.Value = NumberText(info.NumberKind, info.StartAt).toStdString();
            f.Kind = framework::TqxField::KindText;
        };
    }
    levels_ = std::make_unique<TTENumberingInfos>(control, listId);
    levels_->Read();
    ShowLevel(0);
    return true;
}

bool TWPNumberingForm::Execute(TTESpellEditControlEx *control)
{
    if (!Prepare(control)) return false;
    const bool ok = exec() == QDialog::Accepted;
    if (ok) ApplyLevels();
    Finish();
    return ok;
}

void TWPNumberingForm::ApplyLevels()
{
    if (levels_) levels_->Apply();
}

int TWPNumberingForm::CurrentLevel() const { return lbLevel->currentRow(); }

void TWPNumberingForm::ShowLevel(int index)
{
    if (!levels_ || index < 0 || index > 8) return;
    ++updateCount_;
    TTENumberingInfo &level = levels_->Level(index);
    lbLevel->setCurrentRow(index);
    cbNumType->setCurrentIndex(level.NumberKind);
    edStartAt->SetValue(level.StartAt);
    edFormat->SetEditValue(FormatToFields(QString::fromStdString(level.LevelText)));
    cbCharAfter->setCurrentIndex(level.CharAfter);
    FillStartLevels();
    cbReset->setEnabled(index > 0);
    cbReset->setChecked(index > 0 && !(level.Options & kNoRestart));
    --updateCount_;
    DrawPreview();
}

void TWPNumberingForm::FillStartLevels()
{
    cbStartLevel->clear();
    for (int i = 0; i < CurrentLevel(); ++i) cbStartLevel->addItem(ListTr("Livello ") + QString::number(i + 1), i);
    cbStartLevel->setCurrentIndex(-1);
    cbStartLevel->setEnabled(cbStartLevel->count() > 0);
}

void TWPNumberingForm::cbStartLevelClick()
{
    if (cbStartLevel->currentIndex() < 0) return;
    const int from = cbStartLevel->currentData().toInt();
    edFormat->SetEditValue(StartLevelFormat(from + 1, CurrentLevel() + 1));
}

void TWPNumberingForm::LevelChanged(QObject *sender)
{
    const int index = CurrentLevel();
    if (!levels_ || index < 0 || updateCount_ > 0) return;
    TTENumberingInfo &level = levels_->Level(index);
    ++updateCount_;
    if (sender != cbCharAfter) {
        if (framework::TqxField *f = manager_->FindField(QString("@L%1").arg(index + 1).toStdString())) f->Validate();
        const Variant start = edStartAt->EditValue();
        level.SetStartAt(start.IsNullOrEmpty() ? 0 : int(start.AsFloat()));
        level.SetNumberKind(uint8_t(std::max(0, cbNumType->currentIndex())));
        const QString text = edFormat->EditValue();
        level.SetLevelText(FieldsToFormat(text).toStdString());
        edFormat->SetEditValue(text);
    }
    level.SetCharAfter(uint8_t(std::max(0, cbCharAfter->currentIndex())));
    if (index > 0) level.SetOptions(cbReset->isChecked() ? (level.Options & ~kNoRestart) : (level.Options | kNoRestart));
    --updateCount_;
    if (sender != cbReset) DrawPreview();
}

QString TWPNumberingForm::FormatToDisplay(const QString &text) const
{
    QString shown = FormatToFields(text);
    for (int i = 1; i <= 9; ++i) {
        const QString reference = LevelFieldReference(i);
        if (shown.contains(reference)) {
            const TTENumberingInfo &info = levels_->Level(i - 1);
            shown.replace(reference, NumberText(info.NumberKind, info.StartAt));
        }
    }
    return shown;
}

void TWPNumberingForm::DrawPreview()
{
    if (!levels_) return;
    const int width = std::max(imgLevel->width(), 300);
    QImage image(width, 9 * 40 + 20, QImage::Format_RGB32);
    image.fill(palette().color(QPalette::Base));
    QPainter p(&image);
    levelRects_.clear();
    int y = 10;
    for (int i = 0; i < 9; ++i) {
        const TTENumberingInfo &level = levels_->Level(i);
        TTECharacterInfo::FontData data;
        level.Font->AssignToFont(data);
        QFont font(data.name.empty() ? QApplication::font().family() : QString::fromStdString(data.name));
        font.setPointSize(10);
        font.setBold(data.bold);
        font.setItalic(data.italic);
        p.setFont(font);
        const QFontMetrics fm(font);
        const QString text = FormatToDisplay(QString::fromStdString(level.LevelText));
        int x = i * 20 + 10;
        const int top = y;
        int h = fm.height();
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(x, y + fm.ascent(), text);
        x += level.CharAfter == 0 ? fm.horizontalAdvance(text) + 20
             : level.CharAfter == 1 ? fm.horizontalAdvance(text + ' ')
                                    : fm.horizontalAdvance(text);
        const bool current = i == CurrentLevel();
        p.setPen(QPen(current ? palette().color(QPalette::WindowText) : QColor(128, 128, 128), 3));
        p.drawLine(x, y + h / 2, width - 10, y + h / 2);
        if (current) {
            p.drawLine(x, y + h + h / 2, width - 10, y + h + h / 2);
            h *= 2;
        }
        y += h;
        levelRects_.append(QRect(0, top, width, y - top));
    }
    p.end();
    imgLevel->setPixmap(QPixmap::fromImage(image.copy(0, 0, width, y + 10)));
}

bool TWPNumberingForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == imgLevel && event->type() == QEvent::MouseButtonRelease) {
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        for (int i = 0; i < levelRects_.size(); ++i)
            if (levelRects_[i].contains(at)) {
                ShowLevel(i);
                break;
            }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kelvo::wp
