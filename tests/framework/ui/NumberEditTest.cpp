// The numeric editor of the forms (bounds, formats, formulas typed in it),
// the edit rows of the formula manager, and the formula error dialog.
#include "UiTestMain.h"

#include "framework/ui/Dialogs.h"
#include "framework/ui/NumberEdit.h"
#include "framework/ui/dlgParseError.h"
#include "framework/ui/qxEdit.h"
#include "lib/formula/FormuleManager.h"
#include "lib/formula/dlgParseError.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace kelvo;
using namespace kelvo::formula;
using namespace kelvo::framework::ui;

namespace {

// Types the text into the editor and confirms it as leaving it would.
Variant TypedValue(TqxCurrencyEdit &edit, const QString &text)
{
    edit.setText(text);
    edit.ValidateEdit();
    return edit.EditValue();
}

// Records what the formula layer would show.
struct ParseErrors {
    ParseErrors()
    {
        SetParseErrorHook([this](const std::string &text) { shown << QString::fromStdString(text); });
    }
    ~ParseErrors() { SetParseErrorHook(nullptr); }
    QStringList shown;
};

// Records the message boxes the editor shows.
struct Told {
    Told()
    {
        previous = SetMessageHandler([this](const TMessageRequest &r) {
            shown << r.Text;
            return QMessageBox::Ok;
        });
    }
    ~Told() { SetMessageHandler(previous); }
    QStringList shown;
    TMessageHandler previous;
};

} // namespace

class NumberEditTest : public QObject {
    Q_OBJECT
private slots:
    void typedValuesAreBoundedWithoutMessage()
    {
        struct Case {
            const char *label;
            Variant min, max;
            QString typed;
            Variant expected;
        };
        const Variant null = Variant::Null();
        const Case cases[] = {
            {"negative to min 0", Variant(0.0), null, "-5", Variant(0.0)},
            {"above max", null, Variant(1000.0), "1200", Variant(1000.0)},
            {"below max", null, Variant(1000.0), "999", Variant(999.0)},
            {"no bounds", null, null, "-1200", Variant(-1200.0)},
            {"equal bounds", Variant(5.0), Variant(5.0), "1", Variant(5.0)},
            {"equal bounds above", Variant(5.0), Variant(5.0), "9", Variant(5.0)},
            {"min 10 max 1: min first", Variant(10.0), Variant(1.0), "3", Variant(10.0)},
            {"decimal comma", null, null, "3,25", Variant(3.25)},
        };
        for (const Case &c : cases) {
            TqxCurrencyEdit edit;
            if (!c.min.IsNull()) edit.SetMinValue(c.min.AsFloat());
            if (!c.max.IsNull()) edit.SetMaxValue(c.max.AsFloat());
            QVERIFY2(TypedValue(edit, c.typed) == c.expected, c.label);
        }
    }

    void refusedTextIsToldAndTheValueShownAgain()
    {
        ParseErrors errors;
        Told boxes;
        QStringList &told = boxes.shown;
        TqxCurrencyEdit edit;
        edit.SetEditValue(Variant(4.0));
        // Text that is no number: the value stays and shows again, with a word.
        QVERIFY(TypedValue(edit, "abc") == Variant(4.0));
        QCOMPARE(edit.text(), edit.DisplayText());
        QCOMPARE(told, QStringList{"\"abc\" non è un numero valido."});
        QVERIFY(errors.shown.isEmpty());
        // A number the field cannot take, by the field's own rule.
        edit.CheckValue = [](double v) { return v < 0 ? std::string("Conduttività non valida.") : std::string(); };
        told.clear();
        QVERIFY(!(edit.setText("-0,035"), edit.ValidateEdit()));
        QVERIFY(edit.EditValue() == Variant(4.0));
        QCOMPARE(edit.text(), edit.DisplayText());
        QCOMPARE(told, QStringList{"Conduttività non valida."});
        QVERIFY(TypedValue(edit, "0,035") == Variant(0.035));
        QCOMPARE(told.size(), 1);
        edit.CheckValue = nullptr;
        // Empty means no value, unless the editor wants one.
        QVERIFY(TypedValue(edit, "").IsNull());
        edit.SetEditValue(Variant(4.0));
        edit.SetNullable(false);
        QVERIFY(TypedValue(edit, " ") == Variant(4.0));
    }

    void valuesShowInTheirFormat()
    {
        struct Case {
            QString format;
            double value;
            QString shown;
        };
        const Case cases[] = {
            {",0.00", 1234.5, "1.234,50"},
            {",0.000", -1234567.891, "-1.234.567,891"},
            {",0.000", -0.0001, "0,000"},
            {"0.0##", 2.5, "2,5"},
            {"0.0##", 2.12351, "2,124"},
            {"0.0##", 3, "3,0"},
            {"0", 7.25, "7"},
            {",0", 1234567, "1.234.567"},
            {",0.", 12.6, "13"},
            // A half goes away from zero, as the value reads: exact halves,
            // halves a double holds only nearly, a carry into the units.
            {"0.0", 320.25, "320,3"},
            {"0.0", -0.25, "-0,3"},
            {"0", 0.5, "1"},
            {"0.00", 2.675, "2,68"},
            {"0.00", 1.005, "1,01"},
            {",0.0##", 999.9995, "1.000,0"},
            {"0.0", 0.04999, "0,0"},
        };
        for (const Case &c : cases)
            QCOMPARE(FormatFloat(TDisplayFormat::Parse(c.format), c.value), c.shown);

        TqxCurrencyEdit edit;
        QCOMPARE(edit.DisplayText(), QString());
        edit.SetUseNullString(true);
        edit.SetNullString("---");
        QCOMPARE(edit.text(), QString("---"));
        edit.SetEditValue(Variant(1234.5));
        QCOMPARE(edit.text(), QString("1.234,50"));  // two decimals by default
        edit.SetDecimalPlaces(1);
        QCOMPARE(edit.text(), QString("1.234,5"));
        QCOMPARE(edit.EditText(), QString("1234,5"));
        // A formula's result is edited in the field's decimals; the value stays whole.
        edit.SetAcceptFormula(true);
        edit.SetDecimalPlaces(3);
        edit.setText("4/3");
        QVERIFY(edit.ValidateEdit());
        QCOMPARE(edit.EditText(), QString("1,333"));
        QCOMPARE(edit.EditValue().AsFloat(), 4.0 / 3.0);
        QVERIFY(edit.ValidateEdit());  // the text shown is not read back
        QCOMPARE(edit.EditValue().AsFloat(), 4.0 / 3.0);
        edit.SetUseDisplayFormatWhenEditing(false);
        QCOMPARE(edit.EditText(), QString("1,33333333333333"));
        // Every number the windows show, in one format.
        QCOMPARE(FormatFixed(2.5, 2), QString("2,50"));
        QCOMPARE(FormatFixed(-0.04, 1), QString("0,0"));
        QCOMPARE(FormatFixed(1234.5, 1, true), QString("1.234,5"));
        QCOMPARE(FormatFixed(320.25, 1), QString("320,3"));  // a half away from zero, as always shown
        QCOMPARE(FormatFixed(2.675, 2), QString("2,68"));
        QCOMPARE(FormatFixed(-1234567.0, 0, true), QString("-1.234.567"));
    }

    void typedNumbersAreRead()
    {
        struct Case {
            QString text;
            bool ok;
            double value;
        };
        const Case cases[] = {
            {"3,5", true, 3.5},      {"3.5", true, 3.5},       {"1.234,5", true, 1234.5},
            {"1.234.567", true, 1234567}, {"-2", true, -2},   {"+2", true, 2},
            {"1E3", true, 1000},     {" 4 ", true, 4},         {"abc", false, 0},
            {"2*3", false, 0},       {"", false, 0},           {"3,5,1", false, 0},
        };
        for (const Case &c : cases) {
            double v = 0;
            QCOMPARE(ParseTypedNumber(c.text, v), c.ok);
            if (c.ok) QCOMPARE(v, c.value);
        }
    }

    void formulasTypedInTheEditor()
    {
        ParseErrors errors;
        TqxCurrencyEdit edit;
        edit.SetAcceptFormula(true);
        edit.SetMaxValue(100);
        QVERIFY(TypedValue(edit, "3,5*4+2") == Variant(16.0));
        QVERIFY(TypedValue(edit, "2*3^2") == Variant(18.0));
        QVERIFY(TypedValue(edit, "SQRT(16)*1000") == Variant(100.0));  // bounded too
        QVERIFY(errors.shown.isEmpty());

        // A formula that does not evaluate: the error dialog, the value stays.
        QVERIFY(TypedValue(edit, "2+") == Variant(100.0));
        QCOMPARE(errors.shown.size(), 1);
        QVERIFY(errors.shown[0].startsWith("errore di sintassi al carattere # 3"));
        QVERIFY(TypedValue(edit, "1/0") == Variant(100.0));
        QCOMPARE(errors.shown.size(), 2);
        QCOMPARE(errors.shown[1], QString("Errore di calcolo."));
        QCOMPARE(edit.text(), edit.DisplayText());

        // Without formulas the same text is just not a number, and is told so.
        Told boxes;
        edit.SetAcceptFormula(false);
        QVERIFY(TypedValue(edit, "2+2") == Variant(100.0));
        QCOMPARE(errors.shown.size(), 2);
        QCOMPARE(boxes.shown, QStringList{"\"2+2\" non è un numero valido."});
    }

    // A field read at its table's limits takes a value beyond them at the
    // limit and says so, with the value used; a named field's refusals
    // begin with its name. Unnamed and untold, the bound is taken silently.
    void aValueBeyondTheBoundsIsToldWithTheValueUsed()
    {
        Told boxes;
        TqxCurrencyEdit edit;
        edit.SetDecimalPlaces(1);
        edit.SetMinValue(10);
        edit.SetMaxValue(20);
        QVERIFY(TypedValue(edit, "-5") == Variant(10.0));
        QVERIFY(boxes.shown.isEmpty());
        edit.TellBounded = true;
        edit.FieldCaption = "SM1";
        struct Caso {
            QString typed;
            double used;
            QString told;
        } casi[] = {
            {"-5", 10, "SM1: -5,0 è fuori dai limiti della tabella (da 10,0 a 20,0): si usa 10,0."},
            {"500", 20, "SM1: 500,0 è fuori dai limiti della tabella (da 10,0 a 20,0): si usa 20,0."},
            {"15", 15, ""},
            {"20", 20, ""},
        };
        for (const Caso &c : casi) {
            boxes.shown.clear();
            QVERIFY(TypedValue(edit, c.typed) == Variant(c.used));
            QCOMPARE(boxes.shown, c.told.isEmpty() ? QStringList {} : QStringList {c.told});
        }
        boxes.shown.clear();
        QVERIFY(TypedValue(edit, "2+2") == Variant(20.0));
        QCOMPARE(boxes.shown, QStringList {"SM1: \"2+2\" non è un numero valido."});
    }

    void typingReportsEachChange()
    {
        TqxCurrencyEdit edit;
        edit.SetAcceptFormula(true);
        std::vector<Variant> seen;
        edit.OnChange = [&] { seen.push_back(edit.CurrentValue()); };
        edit.show();
        edit.setFocus();
        QTest::keyClicks(&edit, "2*4");
        QCOMPARE(seen.size(), size_t(3));
        QVERIFY(seen[0] == Variant(2.0));
        QVERIFY(seen[1] == Variant::Null());  // "2*" is no value yet: the edit value
        QVERIFY(seen[2] == Variant(8.0));
        QVERIFY(edit.EditValue().IsNull());  // not confirmed yet
        QSignalSpy changed(&edit, &TqxCurrencyEdit::EditValueChanged);
        QTest::keyClick(&edit, Qt::Key_Return);
        QVERIFY(edit.EditValue() == Variant(8.0));
        QCOMPARE(changed.count(), 1);
        // Showing the same value again is no change.
        edit.SetEditValue(Variant(8.0));
        QCOMPARE(changed.count(), 1);
    }

    void leavingTheEditorBoundsAndFormatsIt()
    {
        QWidget form;
        auto *edit = new TqxCurrencyEdit(&form);
        auto *other = new QLineEdit(&form);
        edit->SetMinValue(0);
        edit->SetEditValue(Variant(1234.5));
        form.show();
        QApplication::setActiveWindow(&form);
        edit->setFocus();
        QCOMPARE(edit->text(), QString("1234,50"));  // edited in its decimals, without separators
        edit->selectAll();
        QTest::keyClicks(edit, "-5");
        other->setFocus();
        QVERIFY(edit->EditValue() == Variant(0.0));
        QCOMPARE(edit->text(), QString("0,00"));
    }

    void rowsFollowTheirQuantities()
    {
        QWidget form;
        TFormulaManager manager;
        TVariable *a = manager.AddVariable("A");
        a->SetCaption("Spessore");
        a->SetUnit("cm");
        TFormula *f = manager.AddFormula("F", "{A}*2", false);
        f->SetCaption("Doppio");
        f->SetMaximum(Variant(5.0));
        auto rowA = TNumberEditRow::CreateRow(&form);
        auto rowF = TNumberEditRow::CreateRow(&form);
        TNumberEditRow *ra = rowA.get(), *rf = rowF.get();
        a->SetEdit(std::move(rowA));
        f->SetEdit(std::move(rowF));
        a->SetDecimals(1);

        QCOMPARE(ra->CaptionLabel()->text(), QString("Spessore"));
        QCOMPARE(ra->UnitLabel()->text(), QString("cm"));
        QVERIFY(!ra->Row()->isHidden());  // F depends on A
        QVERIFY(!ra->Edit()->isReadOnly());
        QVERIFY(rf->Edit()->isReadOnly());
        QVERIFY(rf->Edit()->AssignedMaxValue());
        QCOMPARE(rf->Edit()->MaxValue(), 5.0);

        // Typing in A's editor recomputes F into its editor.
        ra->Edit()->setText("2");
        emit ra->Edit()->textEdited("2");
        QVERIFY(a->Value() == Variant(2.0));
        QCOMPARE(rf->Edit()->text(), QString("4,00"));
        QVERIFY(rf->Edit()->toolTip().isEmpty());

        ra->Edit()->setText("3");
        emit ra->Edit()->textEdited("3");
        QCOMPARE(rf->Edit()->text(), QString("6,00"));
        QCOMPARE(f->Status(), uint8_t(1));
        QCOMPARE(rf->Edit()->toolTip(), QString::fromUtf8("Doppio: campo di validità [ - 5]"));
        QCOMPARE(rf->Edit()->palette().color(QPalette::Text), QColor(Qt::red));

        // A formula that cannot be computed shows "---".
        TFormula *g = manager.AddFormula("G", "{A}/0", false);
        g->SetCaption("Rapporto");
        auto rowG = TNumberEditRow::CreateRow(&form);
        TNumberEditRow *rg = rowG.get();
        g->SetEdit(std::move(rowG));
        QCOMPARE(rg->Edit()->text(), QString("---"));
        QCOMPARE(rg->Edit()->toolTip(), QString("Rapporto: non calcolabile"));

        // Freeing the quantities frees their rows.
        QPointer<QWidget> row = ra->Row();
        manager.Numbers().Clear();
        QVERIFY(row.isNull());
    }

    void formulaErrorDialog()
    {
        TParseErrorForm form("errore di sintassi al carattere # 3\n2+\n  ^\n");
        QCOMPARE(form.windowTitle(), QString("Errore formula"));
        QVERIFY(form.Memo1->isReadOnly());
        QVERIFY(form.Memo1->font().fixedPitch());
        QCOMPARE(form.Memo1->toPlainText(), QString("errore di sintassi al carattere # 3\n2+\n  ^\n"));
        QCOMPARE(form.Button1->text(), QString("Chiudi"));
        QVERIFY(form.Button1->isDefault());

        // Installed, the formula layer shows its messages in it and waits.
        InstallParseErrorDialog();
        QString shown;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<TParseErrorForm *>(QApplication::activeModalWidget());
            if (!dialog) return;
            shown = dialog->Memo1->toPlainText();
            dialog->Button1->click();
        });
        ShowParseError("");
        SetParseErrorHook(nullptr);
        QCOMPARE(shown, QString("Errore di calcolo."));
    }
};

KELVO_UI_TEST(NumberEditTest);

#include "NumberEditTest.moc"
