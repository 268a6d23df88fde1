// The numeric and date editors' rules: bounds by their flags, validation of
// typed text, dates typed in their forms, the spin editor's properties and
// the registry of editor properties.
#include "framework/qxEditRules.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kelvo;
using namespace kelvo::framework;

namespace {

// A null pointer leaves that side unassigned, which is different from a bound of 0:
// Bounds(nullptr, "1000") has no lower limit at all.
TqxEditBounds Bounds(const char *min, const char *max)
{
    TqxEditBounds b;
    if (min) b.SetMinValue(std::stod(min));
    if (max) b.SetMaxValue(std::stod(max));
    return b;
}

// The value the editor posts after validation (a text left alone reads as typed).
Variant Validated(const std::string &typed, const TqxEditBounds &b)
{
    // A clamped value comes back as a number, but the validator may also hand back the typed text.
    // Converting that text here lets a case compare one number whichever way it went.
    const Variant shown = ValidateNumericDisplayValue(Variant(typed), b).DisplayValue;
    return shown.IsText() ? TypedTextToEditValue(shown.AsString()) : shown;
}

} // namespace

TEST(qxEditBounds, OnlyAssignedFlagsCountNeverTheValues)
{
    TqxEditBounds b;
    EXPECT_FALSE(b.IsAnyBoundDefined());
    // Values set through the flags: MinValue 0 assigned keeps the default 0.
    b.SetAssignedValues({true, false});
    EXPECT_TRUE(b.IsLowerBoundDefined());
    EXPECT_FALSE(b.IsUpperBoundDefined());
    EXPECT_TRUE(b.IsAnyBoundDefined());
    // Both assigned with Max below Min still count (the platform would not).
    TqxEditBounds c;
    c.SetMinValue(10);
    c.SetMaxValue(5);
    EXPECT_TRUE(c.IsLowerBoundDefined() && c.IsUpperBoundDefined());
    // Clearing drops the flag and keeps the stored 10, so code must ask IsLowerBoundDefined and
    // not look at the value.
    c.ClearMinValue();
    EXPECT_FALSE(c.IsLowerBoundDefined());
    EXPECT_EQ(c.MinValue(), 10);
}

TEST(qxEditValidation, TypedNumbersAreClampedToAssignedBounds)
{
    TqxEditBounds min0;
    min0.SetAssignedValues({true, false});
    // Neither assigned although Max > Min: the values must be ignored.
    TqxEditBounds unassigned = Bounds("1", "5");
    unassigned.ClearMinValue();
    unassigned.ClearMaxValue();
    // The crossed rows fix the order of the tests. With min 10 and max 5, a 7 is below the minimum
    // and becomes 10, and the maximum is not applied afterwards. An 11 passes the minimum and then
    // drops to 5.
    struct Case {
        const char *label;
        TqxEditBounds bounds;
        std::string typed;
        double expected;
    } cases[] = {
        {"min 0 assigned, -5", min0, "-5", 0},
        {"min 0 assigned, 3", min0, "3", 3},
        {"max 1000, 1200", Bounds(nullptr, "1000"), "1200", 1000},
        {"max 1000, 999", Bounds(nullptr, "1000"), "999", 999},
        {"unassigned, 100", unassigned, "100", 100},
        {"unassigned, -100", unassigned, "-100", -100},
        {"min = max, below", Bounds("7", "7"), "-3", 7},
        {"min = max, above", Bounds("7", "7"), "12", 7},
        {"min = max, equal", Bounds("7", "7"), "7", 7},
        {"lower bound wins when crossed", Bounds("10", "5"), "7", 10},
        {"max crossed below min", Bounds("10", "5"), "11", 5},
        {"decimal comma", Bounds("0", "1"), "0,5", 0.5},
        {"thousands with decimals", Bounds(nullptr, "999999.999"), "1.234.567,5", 999999.999},
    };
    for (const auto &c : cases) {
        const Variant v = Validated(c.typed, c.bounds);
        SCOPED_TRACE(c.label);
        // The assertion leaves the whole test at the first value that is no number, so later rows
        // do not run. The trace names the row that failed.
        ASSERT_TRUE(v.IsNumeric()) << v.AsString();
        EXPECT_DOUBLE_EQ(v.AsFloat(), c.expected);
    }
}

TEST(qxEditValidation, TextThatIsNoNumberStaysAsTypedWithoutError)
{
    const TqxEditBounds b = Bounds("0", "10");
    // Some of these begin like a number, such as "1e" or "1,2,3x". The whole text has to be
    // readable, so no leading part is taken and clamped.
    for (const char *typed : {"abc", "1,2,3x", "--5", "1e"}) {
        const TqxValidation r = ValidateNumericDisplayValue(Variant(typed), b);
        EXPECT_FALSE(r.Error) << typed;
        EXPECT_TRUE(r.ErrorText.empty());
        ASSERT_TRUE(r.DisplayValue.IsText()) << typed;
        // The text comes back character for character, and neither bound replaces it.
        EXPECT_EQ(r.DisplayValue.AsString(), typed);
    }
    // An empty text is no value: nothing to clamp.
    EXPECT_TRUE(ValidateNumericDisplayValue(Variant(""), b).DisplayValue.IsText());
}

TEST(qxEditValidation, FormHandlerRunsFirstAndMayRejectOrChange)
{
    const TqxEditBounds b = Bounds(nullptr, "100");
    // The handler's new value is what gets clamped.
    TqxValidation r = ValidateNumericDisplayValue(Variant("5"), b, [](Variant &v, std::string &, bool &) {
        v = Variant("500");
    });
    EXPECT_DOUBLE_EQ(r.DisplayValue.AsFloat(), 100);
    // The handler reports a refusal through its reference parameters, and both the flag and its
    // message must reach the result unchanged.
    r = ValidateNumericDisplayValue(Variant("5"), b, [](Variant &, std::string &text, bool &error) {
        error = true;
        text = "Valore non ammesso";
    });
    EXPECT_TRUE(r.Error);
    EXPECT_EQ(r.ErrorText, "Valore non ammesso");
}

TEST(qxEditValidation, NumbersAsTyped)
{
    // A dot is read by context: "1.5" is one and a half, while in "1.000.000" and "1.000,5" the
    // dots group thousands. "inf" and "nan" need refusing on purpose, since the C library's strtod
    // accepts them.
    struct Case {
        const char *typed;
        bool ok;
        double value;
    } cases[] = {
        {"12", true, 12},       {" 12 ", true, 12},     {"+3", true, 3},     {"-0,25", true, -0.25},
        {"1.5", true, 1.5},     {"1.000,5", true, 1000.5}, {"1.000.000", true, 1e6}, {"", false, 0},
        {"++3", false, 0},      {"1,2,3", false, 0},    {"inf", false, 0},   {"nan", false, 0},
        {"12 3", false, 0},
    };
    for (const auto &c : cases) {
        // The start value matches no expected result, so a conversion that reports success without
        // storing a number is noticed.
        double v = -99;
        EXPECT_EQ(TextToNumber(c.typed, v), c.ok) << c.typed;
        // After a failure only the return value is checked, so callers should not rely on what v
        // then holds.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.typed;
        }
    }
}

TEST(qxEditDates, TypedDateForms)
{
    // The day is passed in, so the test does not depend on the clock. It supplies the year for
    // "2/10", which becomes 2 October 2026.
    const TDateTime today = EncodeDate(2026, 12, 16);
    // Day comes before month, and the two are not swapped to rescue a text: "10/13/2015" fails
    // rather than becoming 13 October. A leading four-digit year switches to year, month, day.
    // Both separators must be the same, so "2/10-2014" fails. Rows that fail carry zeros, which
    // are not read.
    struct Case {
        const char *typed;
        bool ok;
        int y, m, d;
    } cases[] = {
        {"02/10/2014", true, 2014, 10, 2},
        {"2/10/2014", true, 2014, 10, 2},
        {"2-10-2014", true, 2014, 10, 2},
        {"2.10.2014", true, 2014, 10, 2},
        {"2/10/14", true, 2014, 10, 2},
        {"2/10/80", true, 1980, 10, 2},
        {"2/10", true, 2026, 10, 2},
        {"2014-10-02", true, 2014, 10, 2},
        {"29/02/2024", true, 2024, 2, 29},
        {"29/02/2023", false, 0, 0, 0},
        {"32/01/2015", false, 0, 0, 0},
        {"10/13/2015", false, 0, 0, 0},
        {"32/13/2015", false, 0, 0, 0},
        {"0/1/2015", false, 0, 0, 0},
        {"ieri", false, 0, 0, 0},
        {"2/10/2014x", false, 0, 0, 0},
        {"2/10-2014", false, 0, 0, 0},
    };
    for (const auto &c : cases) {
        TDateTime v = 0;
        EXPECT_EQ(TextToDate(c.typed, v, today), c.ok) << c.typed;
        if (c.ok) {
            // Exact comparison is fine here because a date without time is a whole number of days.
            EXPECT_EQ(v, EncodeDate(c.y, c.m, c.d)) << c.typed;
        }
    }
    TDateTime v = 0;
    ASSERT_TRUE(TextToDate("2/10/2014 13:45", v, today));
    // The time is the fraction of a day added to the date: 13:45 is 13.75 / 24, about 0.573.
    EXPECT_DOUBLE_EQ(v, EncodeDate(2014, 10, 2) + EncodeTime(13, 45, 0, 0));
    // An impossible time fails the whole text, although its date part is readable.
    EXPECT_FALSE(TextToDate("2/10/2014 25:00", v, today));
    EXPECT_EQ(DateToText(EncodeDate(2014, 10, 2)), "02/10/2014");
    // Without a kind only the date is written. With ckDateTime the time follows, each part padded
    // to two digits.
    EXPECT_EQ(DateToText(EncodeDate(2014, 10, 2) + EncodeTime(8, 5, 9, 0), TcxCalendarKind::ckDateTime),
              "02/10/2014 08:05:09");
}

TEST(qxEditDates, UnreadableDatesFollowDateOnError)
{
    // The half past nine matters: deToday must drop it for ckDate and keep it for ckDateTime.
    const TDateTime now = EncodeDate(2026, 12, 16) + EncodeTime(9, 30, 0, 0);
    TqxDateEditProperties p;
    EXPECT_EQ(p.DateOnError(), TDateOnError::deNull);
    EXPECT_EQ(p.View(), TcxDateEditView::cavClassic);
    struct Case {
        const char *label;
        TDateOnError onError;
        TcxCalendarKind kind;
        const char *typed;
        double expected;  // NullDate: the editor is cleared
    } cases[] = {
        {"day 32, default", TDateOnError::deNull, TcxCalendarKind::ckDate, "32/01/2015", NullDate},
        {"month 13, default", TDateOnError::deNull, TcxCalendarKind::ckDate, "10/13/2015", NullDate},
        {"no change gives the null date too", TDateOnError::deNoChange, TcxCalendarKind::ckDate, "32/13/2015",
         NullDate},
        {"today", TDateOnError::deToday, TcxCalendarKind::ckDate, "32/13/2015", EncodeDate(2026, 12, 16)},
        {"now with time", TDateOnError::deToday, TcxCalendarKind::ckDateTime, "32/13/2015", now},
        {"empty text stays empty whatever DateOnError", TDateOnError::deToday, TcxCalendarKind::ckDate, "",
         NullDate},
        {"readable date", TDateOnError::deToday, TcxCalendarKind::ckDate, "5/3/2016", EncodeDate(2016, 3, 5)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // One properties object serves all rows, so both settings are assigned each time and
        // nothing carries over from the row before.
        p.SetDateOnError(c.onError);
        p.SetKind(c.kind);
        const TqxValidation r = p.ValidateDisplayValue(Variant(c.typed), now);
        // An unreadable date is replaced, not reported, so the error flag stays clear in every
        // row.
        EXPECT_FALSE(r.Error);
        if (c.expected == NullDate) {
            // A cleared editor holds a null variant, not a date variant that contains NullDate.
            EXPECT_TRUE(r.DisplayValue.IsNull());
        } else {
            ASSERT_EQ(r.DisplayValue.Type(), VarType::DateTime);
            EXPECT_DOUBLE_EQ(r.DisplayValue.AsDateTime(), c.expected);
        }
    }
}

TEST(qxEditDates, DatesAreClampedToAssignedMinAndMaxDate)
{
    TqxDateEditProperties p;
    p.SetMinDate(EncodeDate(2014, 10, 2));
    // MinDate and MinValue are one value with one flag.
    EXPECT_TRUE(p.AssignedValues().MinValue);
    EXPECT_EQ(p.MinValue(), EncodeDate(2014, 10, 2));
    // No current date is passed from here on, and the typed texts carry full years, so the results
    // do not depend on it.
    TqxValidation r = p.ValidateDisplayValue(Variant("1/1/2010"));
    ASSERT_EQ(r.DisplayValue.Type(), VarType::DateTime);
    EXPECT_EQ(r.DisplayValue.AsDateTime(), EncodeDate(2014, 10, 2));
    // MaxDate is not assigned yet, so 2020 passes. The same text is cut to 1 January 2015 once the
    // maximum is set below.
    r = p.ValidateDisplayValue(Variant("1/1/2020"));
    EXPECT_EQ(r.DisplayValue.AsDateTime(), EncodeDate(2020, 1, 1));
    p.SetMaxDate(EncodeDate(2015, 1, 1));
    r = p.ValidateDisplayValue(Variant("1/1/2020"));
    EXPECT_EQ(r.DisplayValue.AsDateTime(), EncodeDate(2015, 1, 1));
    // The empty mask text is never a date, also with bounds.
    p.SetEmptyText("  /  /    ");
    // The mask must be recognised before the bounds apply, or an empty field would turn into
    // MinDate.
    EXPECT_TRUE(p.ValidateDisplayValue(Variant("  /  /    ")).DisplayValue.IsNull());
}

TEST(qxSpinEditProperties, NullableAndNullString)
{
    TqxSpinEditProperties p;
    EXPECT_FALSE(p.Nullable());
    // A null variant and an empty text are treated alike: both invalid by default, both valid once
    // Nullable is set.
    EXPECT_FALSE(p.IsEditValueValid(Variant::Null()));
    EXPECT_FALSE(p.IsEditValueValid(Variant("")));
    EXPECT_EQ(p.DisplayText(Variant::Null()), "");
    p.SetNullable(true);
    p.SetNullString("indefinito");
    EXPECT_TRUE(p.IsEditValueValid(Variant::Null()));
    EXPECT_TRUE(p.IsEditValueValid(Variant("")));
    // The null string only stands in for a missing value on display, and a real value such as 12
    // is shown as a number.
    EXPECT_EQ(p.DisplayText(Variant::Null()), "indefinito");
    EXPECT_EQ(p.DisplayText(Variant(12.0)), "12");
    // Nullable admits an empty value, not any text.
    EXPECT_FALSE(p.IsEditValueValid(Variant("abc")));
}

TEST(qxSpinEditProperties, ChangesNotifyOnlyWhenTheValueChanges)
{
    TqxSpinEditProperties p;
    int notified = 0;
    p.OnChanged = [&] { ++notified; };
    // Both calls assign what a new object already holds, so they must stay silent.
    p.SetNullable(false);
    p.SetNullString("");
    EXPECT_EQ(notified, 0);
    p.SetNullable(true);
    p.SetNullString("---");
    p.SetNullString("---");
    // One for Nullable and one for the first "---"; repeating the same string adds nothing.
    EXPECT_EQ(notified, 2);

    // Assigning from another spin editor's properties: all of it, one notification.
    TqxSpinEditProperties other;
    other.SetNullable(false);
    other.SetNullString("x");
    other.SetMaxValue(50);
    other.SetIncrement(0.5);
    other.SetValueType(TcxSpinEditValueType::vtFloat);
    // Reset so that the count covers Assign alone.
    notified = 0;
    p.Assign(other);
    // Several settings differ, yet Assign reports them together. That the count moves at all shows
    // that p keeps its own handler.
    EXPECT_EQ(notified, 1);
    EXPECT_FALSE(p.Nullable());
    EXPECT_EQ(p.NullString(), "x");
    EXPECT_EQ(p.Increment(), 0.5);
    // The assigned flag travels with the bound; the value 50 alone would have no effect.
    EXPECT_TRUE(p.AssignedValues().MaxValue);

    // From any other properties: the shared part only.
    TqxCurrencyEditProperties currency;
    currency.SetMinValue(-3);
    // A currency editor has no null string to give, so "x" survives while the bound it shares is
    // taken over.
    p.Assign(currency);
    EXPECT_EQ(p.NullString(), "x");
    EXPECT_EQ(p.MinValue(), -3);
}

TEST(qxSpinEditProperties, StepsStayOnTheGridAndWithinBounds)
{
    TqxSpinEditProperties p;
    p.SetValueType(TcxSpinEditValueType::vtFloat);
    p.SetIncrement(0.1);
    p.SetMinValue(0);
    p.SetMaxValue(1);
    double v = 0;
    // Plain addition of 0.1 three times gives 0.30000000000000004 in doubles; the display must
    // still read "0,3", with a decimal comma.
    for (int i = 0; i < 3; ++i) v = p.Stepped(Variant(v), 1);
    EXPECT_EQ(p.DisplayText(Variant(v)), "0,3");
    // 0.95 + 0.1 would be 1.05, so the step stops at the maximum, just as the step down from 0
    // stops at the minimum.
    EXPECT_EQ(p.Stepped(Variant(0.95), 1), 1);
    EXPECT_EQ(p.Stepped(Variant(0.0), -1), 0);
    // A missing value counts as 0 before the step.
    EXPECT_EQ(p.Stepped(Variant::Null(), 1), 0.1);
    TqxSpinEditProperties i;
    i.SetIncrement(6);
    // The increment is added to the current value: 3 goes to 9 and is not pulled to a multiple of
    // 6.
    EXPECT_EQ(i.Stepped(Variant(3.0), 1), 9);
    EXPECT_EQ(i.DisplayText(Variant(2.5)), "2");  // halves to even
    // With the 2.5 above, this shows rounding to the even neighbour: 2.5 goes down to 2 and 3.5
    // goes up to 4.
    EXPECT_EQ(i.Normalized(Variant(3.5)).AsFloat(), 4);
}

TEST(qxEditRegistry, StartUpAndShutdownRegisterOnce)
{
    // The registry is one shared object, so whatever is registered here stays visible to later
    // tests until it is finalized.
    auto &r = TqxEditRegistry::Instance();
    InitializeQxEdit();
    InitializeQxEdit();
    for (const char *name : {"qxCurrencyEdit", "qxSpinEdit", "qxCalcEdit", "qxDateEdit"}) {
        auto p = r.Create(name);
        // Checked before the pointer is used. A failure leaves the test at once, and the
        // FinalizeQxEdit calls below are then not reached.
        ASSERT_TRUE(p) << name;
        EXPECT_EQ(p->ClassName(), name);
    }
    EXPECT_TRUE(r.IsClassRegistered("TqxEditRepositoryCurrencyEdit"));
    // An unknown name yields a null pointer, so callers must test the result of Create.
    EXPECT_EQ(r.Create("cxCurrencyEdit"), nullptr);
    FinalizeQxEdit();
    FinalizeQxEdit();
    EXPECT_FALSE(r.IsRegistered("qxSpinEdit"));
    EXPECT_FALSE(r.IsClassRegistered("TqxEditRepositoryCurrencyEdit"));
    // Registration has to work again after a shutdown, and the last call leaves the registry
    // without these editors.
    InitializeQxEdit();
    EXPECT_TRUE(r.IsRegistered("qxDateEdit"));
    FinalizeQxEdit();
}

TEST(qxEditRepository, CurrencyItemEditsLikeTheEditor)
{
    TqxEditRepositoryCurrencyEdit item;
    // Only the minimum's flag is set, so its default 0 becomes the limit and -5 is raised to 0.
    item.Properties().SetAssignedValues({true, false});
    EXPECT_DOUBLE_EQ(item.Properties().ValidateDisplayValue(Variant("-5")).DisplayValue.AsFloat(), 0);
    auto copy = item.Properties().Clone();
    // The clone must carry the flags as well, or the copied editor would lose its lower limit of
    // 0.
    EXPECT_TRUE(copy->AssignedValues().MinValue);
}
