#include "editor/ui/CampiPagina.h"

#include "wordprocessor/ui/frameTesto.h"
#include "framework/ui/cxSpellRichEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace kelvo::editor::ui {

using framework::ui::TFieldBinding;
using framework::ui::TPageBase;

namespace {

// Numbers and dates: typing puts the record into edit; the typed text is
// taken (formulas evaluated, bounds applied) when the editor is left, on
// Enter and just before the record is written.
template <class Editor>
void Collega(TPageBase &Page, Editor *editor, const std::string &Campo)
{
    auto &b = Page.AddBinding(std::make_unique<TFieldBinding>(
        Page.DataSource, editor, Campo,
        [editor] {
            editor->ValidateEdit();
            return editor->EditValue();
        },
        [editor](const Variant &v) { editor->SetEditValue(v); }));
    QObject::connect(editor, &QLineEdit::textEdited, editor, [&b] { b.UserChanged(); });
    QObject::connect(editor, &Editor::EditValueChanged, editor, [&b] {
        b.UserChanged();
        b.Commit();
    });
}

} // namespace

framework::ui::TqxCurrencyEdit *CampoNumero(TPageBase &Page, const std::string &Campo, const QString &Formato,
                                            std::optional<double> Minimo, std::optional<double> Massimo)
{
    auto *e = new framework::ui::TqxCurrencyEdit(&Page);
    e->setObjectName(QString::fromStdString("ce" + Campo));
    e->SetDisplayFormat(Formato);
    e->SetAcceptFormula(true);
    if (Minimo) e->SetMinValue(*Minimo);
    if (Massimo) e->SetMaxValue(*Massimo);
    e->setMaximumWidth(120);
    Collega(Page, e, Campo);
    return e;
}

framework::ui::TqxDateEdit *CampoData(TPageBase &Page, const std::string &Campo)
{
    auto *e = new framework::ui::TqxDateEdit(&Page);
    e->setObjectName(QString::fromStdString("de" + Campo));
    e->setMaximumWidth(120);
    Collega(Page, e, Campo);
    return e;
}

QTextEdit *CampoTesto(TPageBase &Page, const std::string &Campo)
{
    auto *e = new QTextEdit(&Page);
    e->setObjectName(QString::fromStdString("re" + Campo));
    e->setAcceptRichText(true);
    e->setTabChangesFocus(true);
    auto &b = Page.AddBinding(std::make_unique<TFieldBinding>(
        Page.DataSource, e, Campo,
        [e]() -> Variant {
            if (framework::ui::TTestoFrame::IsEmptyText(e->toPlainText())) return Variant::Null();
            return Variant(e->toHtml().toStdString());
        },
        [e](const Variant &v) {
            const QString testo = v.IsNullOrEmpty() ? QString() : QString::fromStdString(v.AsString());
            if (Qt::mightBeRichText(testo))
                e->setHtml(testo);
            else
                e->setPlainText(testo);
        }));
    QObject::connect(e, &QTextEdit::textChanged, e, [&b] { b.UserChanged(); });
    return e;
}

QTextEdit *CampoTestoOrtografia(TPageBase &Page, const std::string &Campo)
{
    auto *e = new wp::TcxSpellRichEdit(&Page);
    e->setObjectName(QString::fromStdString("re" + Campo));
    e->setTabChangesFocus(true);
    auto &b = Page.AddBinding(std::make_unique<TFieldBinding>(
        Page.DataSource, e, Campo,
        [e]() -> Variant {
            if (framework::ui::TTestoFrame::IsEmptyText(e->toPlainText())) return Variant::Null();
            return Variant(e->RtfValue());
        },
        [e](const Variant &v) { e->SetRtfValue(v.IsNullOrEmpty() ? std::string() : v.AsString()); }));
    QObject::connect(e, &QTextEdit::textChanged, e, [&b] { b.UserChanged(); });
    return e;
}

QWidget *RigaCampo(QWidget *Editor, const QString &Unita, QWidget *Bottone)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Editor);
    if (!Unita.isEmpty()) h->addWidget(new QLabel(Unita));
    if (Bottone) h->addWidget(Bottone);
    h->addStretch();
    return w;
}

QPushButton *BottoneCalcolo(const char *Nome, const QString &Suggerimento)
{
    auto *b = new QPushButton(QStringLiteral("..."));
    b->setObjectName(QString::fromLatin1(Nome));
    b->setToolTip(Suggerimento);
    b->setMaximumWidth(32);
    return b;
}

} // namespace kelvo::editor::ui
