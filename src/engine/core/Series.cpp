/*
 * Keeps the value series of the monthly calculation and moves them to XML through a node tree
 * (SaveToXML) or a text writer (WriteXML), and back through a stream reader (ReadXML). The
 * fixed-length series share the templates at the top, told apart by a function that gives the name
 * of element i. A matrix of months hands each month's element to the series it owns, and the
 * row-and-column matrix does the same with its cells, which it makes on demand. Fixed series are
 * read by element name, lists and matrix cells by position.
 */
#include "engine/core/Series.h"

#include <array>
#include <cmath>
#include <functional>
#include <cstdio>
#include <limits>

namespace kelvo::engine {

namespace {

// Month m stands at m - 1: "mar" is month 3, at index 2. The names are part of the XML format: if
// one is changed, a monthly series no longer finds that element in existing data and loads the
// month as 0.
const std::string kMonthNames[12] = {"gen", "feb", "mar", "apr", "mag", "giu",
                                     "lug", "ago", "set", "ott", "nov", "dic"};

// "h01", "h02", ...
std::string HourName(int i)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "h%.2d", i);
    return buf;
}

// The names are built once, on the first call, so later calls just return a reference into the
// list. i must be 1 to 24 and is not checked here; the callers pass loop counters bounded by a
// series' Count, 24 or 6.
const std::string &HourElementName(int i)
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (int h = 1; h <= 24; ++h) v.push_back(HourName(h));
        return v;
    }();
    return names[size_t(i - 1)];
}

// Fixed-length series: every value always written, a missing element read as 0.
template <class Values, class NameFn>
void SaveFloats(const IXMLNodePtr &Node, const Values &v, NameFn name)
{
    for (int i = 1; i <= Values::Count; ++i) SetXMLNodeFloat(GetOrCreateChildNode(Node, name(i)), v[i]);
}

// Streams the same elements, in the same order, as SaveFloats puts in a node. They go inside
// whatever element the caller has begun, so each Begin needs its End before the next value.
template <class Values, class NameFn>
void WriteFloats(TXMLTextWriter &W, const Values &v, NameFn name)
{
    for (int i = 1; i <= Values::Count; ++i) {
        W.Begin(name(i));
        WriteXMLFloat(W, v[i]);
        W.End();
    }
}

// Calls Read(i) for each child element named name(i), the first of each name
// only; the names are tried from the one after the last found, the order
// they are written in.
template <int Count, class NameFn, class ReadFn>
void ReadNamed(TXMLStreamReader &R, NameFn name, ReadFn Read)
{
    // One slot more than Count, so that the 1-based i can index it directly; slot 0 is not used.
    std::array<bool, Count + 1> seen{};
    int next = 0;
    TXMLChildren children(R);
    while (children.Next())
        for (int k = 0; k < Count; ++k) {
            // next is the number of the name last found. After "mar" (i = 3) it is 3, so k = 0
            // tries i = 4, "apr", at once; after "dic" it is 12 % 12 = 0 and the search starts
            // again at "gen". Elements in written order match at the first try, while an unknown
            // name fails all Count tries and is passed over.
            const int i = (next + k) % Count + 1;
            if (R.Is(name(i))) {
                if (!seen[size_t(i)]) Read(i);
                seen[size_t(i)] = true;
                next = i % Count;
                break;
            }
        }
}

template <class Values, class NameFn>
void LoadFloats(TXMLStreamReader &R, Values &v, NameFn name)
{
    // Must come before the read, which touches only the elements present; otherwise a missing one
    // would keep its earlier value.
    v.Fill(0);
    ReadNamed<Values::Count>(R, name, [&](int i) {
        // Fetched in a statement of its own so that Text() runs before Name(): C++ does not fix
        // the order in which call arguments are evaluated.
        const std::string t = R.Text();
        v[i] = XMLTextAsFloat(R.Name(), t);
    });
}

// A series argument that must be there.
const IUNIDoubleCollectionPtr &Given(const IUNIDoubleCollectionPtr &s)
{
    // Handing the pointer back lets the callers check and dereference it in one expression.
    Assert(s != nullptr, "UNIEngine.Series", "monthly series argument is nil");
    return s;
}

} // namespace

const std::string &XMLMonthName(int Month)
{
    // kMonthNames is a plain array without bounds checks, so 0 or 13 has to be stopped here.
    if (Month < 1 || Month > 12) throw EListError::IndexOutOfBounds(Month);
    return kMonthNames[Month - 1];
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNIDoubleCollection) {}

// Source must be given, unlike in Assign, which leaves the values alone when Source does not offer
// the series interface.
void TUNIDoubleCollection::AssignValues(const IUNIDoubleCollectionPtr &Source)
{
    FValues = Given(Source)->GetValues();
}

// The other series' values are copied out first, so a series can be added to itself: each month
// doubles.
void TUNIDoubleCollection::Add(const IUNIDoubleCollectionPtr &Other)
{
    TUNIMonthValues o = Given(Other)->GetValues();
    for (int m = 1; m <= 12; ++m) FValues[m] += o[m];
}

// Subtracting a series from itself gives 0 for finite months, but NaN for an infinite one, since
// INF - INF is NaN.
void TUNIDoubleCollection::Subtract(const IUNIDoubleCollectionPtr &Other)
{
    TUNIMonthValues o = Given(Other)->GetValues();
    for (int m = 1; m <= 12; ++m) FValues[m] -= o[m];
}

// Eleven months of 1 and one NaN give 11 here, where SumAll gives NaN. Only NaN is skipped: an
// infinite month still makes the total infinite, and +INF with -INF makes it NaN.
double TUNIDoubleCollection::Sum() const
{
    double s = 0;
    for (int m = 1; m <= 12; ++m)
        if (!std::isnan(FValues[m])) s += FValues[m];
    return s;
}

double TUNIDoubleCollection::SumAll() const
{
    double s = 0;
    for (int m = 1; m <= 12; ++m) s += FValues[m];
    return s;
}

double TUNIDoubleCollection::Max() const
{
    // Starting from -INF rather than 0 keeps the result right for negative series: -5 and -2 give
    // -2.
    double r = -std::numeric_limits<double>::infinity();
    for (int m = 1; m <= 12; ++m)
        if (!std::isnan(FValues[m]) && FValues[m] > r) r = FValues[m];
    return r;
}

void TUNIDoubleCollection::SaveToXML(const IXMLNodePtr &Node) { SaveFloats(Node, FValues, XMLMonthName); }

void TUNIDoubleCollection::WriteXML(TXMLTextWriter &Writer) { WriteFloats(Writer, FValues, XMLMonthName); }

void TUNIDoubleCollection::ReadXML(TXMLStreamReader &Reader) { LoadFloats(Reader, FValues, XMLMonthName); }

void TUNIDoubleCollection::Assign(const IInterfacePtr &Source)
{
    if (auto s = Supports<IUNIDoubleCollection>(Source)) FValues = s->GetValues();
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNIIntegerCollection) {}

// Follows the layout of the double series, with integer conversion of each value. Existing month
// elements are reused, so saving again to the same node overwrites them.
void TUNIIntegerCollection::SaveToXML(const IXMLNodePtr &Node)
{
    for (int m = 1; m <= 12; ++m) SetXMLNodeInteger(GetOrCreateChildNode(Node, XMLMonthName(m)), FValues[m]);
}

void TUNIIntegerCollection::WriteXML(TXMLTextWriter &Writer)
{
    for (int m = 1; m <= 12; ++m) {
        Writer.Begin(XMLMonthName(m));
        WriteXMLInteger(Writer, FValues[m]);
        Writer.End();
    }
}

void TUNIIntegerCollection::ReadXML(TXMLStreamReader &Reader)
{
    // As in LoadFloats, the zeros stand for months that have no element.
    FValues.Fill(0);
    ReadNamed<12>(Reader, XMLMonthName, [&](int m) {
        const std::string t = Reader.Text();
        FValues[m] = XMLTextAsInteger(Reader.Name(), t);
    });
}

void TUNIIntegerCollection::Assign(const IInterfacePtr &Source)
{
    if (auto s = Supports<IUNIIntegerCollection>(Source)) FValues = s->GetValues();
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNIHourCollection) {}

void TUNIHourCollection::SaveToXML(const IXMLNodePtr &Node) { SaveFloats(Node, FValues, HourElementName); }

void TUNIHourCollection::WriteXML(TXMLTextWriter &Writer) { WriteFloats(Writer, FValues, HourElementName); }

void TUNIHourCollection::ReadXML(TXMLStreamReader &Reader) { LoadFloats(Reader, FValues, HourElementName); }

void TUNIHourCollection::Assign(const IInterfacePtr &Source)
{
    if (auto s = Supports<IUNIHourCollection>(Source)) FValues = s->GetValues();
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNIIntervalloFShutCollection) {}

// The hour names serve as interval numbers here. Count is 6, so the elements run from h01 to h06,
// and h02 holds the interval 04-08, not the second hour.
void TUNIIntervalloFShutCollection::SaveToXML(const IXMLNodePtr &Node) { SaveFloats(Node, FValues, HourElementName); }

void TUNIIntervalloFShutCollection::WriteXML(TXMLTextWriter &Writer)
{
    WriteFloats(Writer, FValues, HourElementName);
}

void TUNIIntervalloFShutCollection::ReadXML(TXMLStreamReader &Reader)
{
    LoadFloats(Reader, FValues, HourElementName);
}

void TUNIIntervalloFShutCollection::Assign(const IInterfacePtr &Source)
{
    if (auto s = Supports<IUNIIntervalloFShutCollection>(Source)) FValues = s->GetValues();
}

// ---------------------------------------------------------------------------
// Matrices of series: a new month element each save, the month's series inside.

namespace {

// Node should hold no month elements yet: these are appended, not reused, and LoadMonths takes the
// first of each name.
template <class Months>
void SaveMonths(const IXMLNodePtr &Node, const Months &months)
{
    for (int m = 1; m <= 12; ++m) months[m]->SaveToXML(AppendXMLChild(Node, XMLMonthName(m)));
}

template <class Months>
void WriteMonths(TXMLTextWriter &W, const Months &months)
{
    for (int m = 1; m <= 12; ++m) WriteXMLElement(W, XMLMonthName(m), *months[m]);
}

// Nothing is cleared at this level, so a month without an element keeps its series as it was. A
// month that is found is refilled by its own ReadXML, where missing hours or intervals become 0.
template <class Months>
void LoadMonths(TXMLStreamReader &R, Months &months)
{
    ReadNamed<12>(R, XMLMonthName, [&](int m) { months[m]->ReadXML(R); });
}

} // namespace

KELVO_PROPERTIES(TUNIDoubleMatrix) {}

TUNIDoubleMatrix::TUNIDoubleMatrix(IXMLPersistent *AOwner) : TXMLPersistent(AOwner)
{
    // Every month gets its series here, because the other methods dereference FMonths without a
    // null check.
    for (int m = 1; m <= 12; ++m) FMonths[m] = std::make_shared<TUNIHourCollection>();
}

void TUNIDoubleMatrix::Clear()
{
    for (int m = 1; m <= 12; ++m) FMonths[m]->Clear();
}

void TUNIDoubleMatrix::SaveToXML(const IXMLNodePtr &Node) { SaveMonths(Node, FMonths); }

void TUNIDoubleMatrix::WriteXML(TXMLTextWriter &Writer) { WriteMonths(Writer, FMonths); }

void TUNIDoubleMatrix::ReadXML(TXMLStreamReader &Reader) { LoadMonths(Reader, FMonths); }

// Copies values into the existing series instead of replacing the pointers, so a series obtained
// earlier from GetMonth still belongs to this matrix.
void TUNIDoubleMatrix::Assign(const IInterfacePtr &Source)
{
    if (auto s = Supports<IUNIDoubleMatrix>(Source))
        for (int m = 1; m <= 12; ++m) FMonths[m]->Assign(s->GetMonth(m));
}

KELVO_PROPERTIES(TUNIDoubleMatrixRiduzione) {}

TUNIDoubleMatrixRiduzione::TUNIDoubleMatrixRiduzione(IXMLPersistent *AOwner) : TXMLPersistent(AOwner)
{
    for (int m = 1; m <= 12; ++m) FMonths[m] = std::make_shared<TUNIIntervalloFShutCollection>();
}

void TUNIDoubleMatrixRiduzione::Clear()
{
    for (int m = 1; m <= 12; ++m) FMonths[m]->Clear();
}

void TUNIDoubleMatrixRiduzione::SaveToXML(const IXMLNodePtr &Node) { SaveMonths(Node, FMonths); }

void TUNIDoubleMatrixRiduzione::WriteXML(TXMLTextWriter &Writer) { WriteMonths(Writer, FMonths); }

void TUNIDoubleMatrixRiduzione::ReadXML(TXMLStreamReader &Reader) { LoadMonths(Reader, FMonths); }

void TUNIDoubleMatrixRiduzione::Assign(const IInterfacePtr &Source)
{
    if (auto s = Supports<IUNIDoubleMatrixRiduzione>(Source))
        for (int m = 1; m <= 12; ++m) FMonths[m]->Assign(s->GetMonth(m));
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNIDoubleList) {}

double TUNIDoubleList::GetItem(int Index) const
{
    // Unlike the fixed series, the list counts from 0. The test is made on the signed index,
    // before the cast, which would turn -1 into a huge position.
    if (Index < 0 || Index >= int(FValues.size())) throw EListError::IndexOutOfBounds(Index);
    return FValues[size_t(Index)];
}

void TUNIDoubleList::SetItem(int Index, double Value)
{
    if (Index < 0 || Index >= int(FValues.size())) throw EListError::IndexOutOfBounds(Index);
    FValues[size_t(Index)] = Value;
}

int TUNIDoubleList::Add(double Value)
{
    FValues.push_back(Value);
    return int(FValues.size()) - 1;
}

void TUNIDoubleList::SaveToXML(const IXMLNodePtr &Node)
{
    // All values share one element name, so each needs a new child; looking up an existing "item"
    // would put them all in the same element.
    for (double v : FValues) SetXMLNodeFloat(AppendXMLChild(Node, "item"), v);
}

void TUNIDoubleList::WriteXML(TXMLTextWriter &Writer)
{
    for (double v : FValues) {
        Writer.Begin("item");
        WriteXMLFloat(Writer, v);
        Writer.End();
    }
}

void TUNIDoubleList::ReadXML(TXMLStreamReader &Reader)
{
    FValues.clear();
    // Every child counts, whatever its kind and name.
    TXMLChildren children(Reader);
    while (children.Next()) {
        const std::string t = Reader.Text();
        FValues.push_back(XMLTextAsFloat(Reader.Name(), t));
    }
}

// Replaces the whole list. A source that is null or of another class leaves it empty, whereas the
// fixed series keep their values in that case.
void TUNIDoubleList::Assign(const IInterfacePtr &Source)
{
    auto *src = dynamic_cast<const TUNIDoubleList *>(Source.get());
    if (src == this) return;  // copying into itself keeps the values
    FValues.clear();
    if (src) FValues = src->FValues;
}

// ---------------------------------------------------------------------------

KELVO_PROPERTIES(TUNIMatrixItem) {}

KELVO_PROPERTIES(TUNIMatrix) {}

// Cells are created with this matrix as their owner. A subclass overrides this to supply its own
// cell class, and EnsureSize calls it for each missing cell.
std::shared_ptr<TUNIMatrixItem> TUNIMatrix::CreateItem()
{
    return std::make_shared<TUNIMatrixItem>(this);
}

// Trims first, then adds rows still empty, then fills every row to the column count. Going from 2
// x 3 to 3 x 2 drops the third cell of both rows, adds a row and creates two cells for it; the
// other four stay the same objects. Negative counts are taken as 0. Trimmed cells are gone:
// growing back makes new ones.
void TUNIMatrix::EnsureSize()
{
    size_t rows = size_t(std::max(GetRowCount(), 0));
    size_t cols = size_t(std::max(GetColCount(), 0));
    if (FRows.size() > rows) FRows.resize(rows);
    for (auto &row : FRows)
        if (row.size() > cols) row.resize(cols);
    while (FRows.size() < rows) FRows.emplace_back();
    for (auto &row : FRows)
        while (row.size() < cols) row.push_back(CreateItem());
}

IUNIMatrixItemPtr TUNIMatrix::GetItem(int Row, int Col)
{
    if (Row < 0 || Row >= GetRowCount() || Col < 0 || Col >= GetColCount())
        throw EUNIException("Matrix indexed out of bounds (" + std::to_string(Row) + ", " + std::to_string(Col) +
                            ")");
    // The counts may have changed since the cells were last fitted, and Cell itself checks
    // nothing.
    EnsureSize();
    return Cell(Row, Col);
}

// Checks against the rows actually held, not GetRowCount, and does not size the matrix. Whole rows
// are swapped, so the cell objects survive and only their positions change.
void TUNIMatrix::ExchangeRows(int Row1, int Row2)
{
    for (int r : {Row1, Row2})
        if (r < 0 || r >= int(FRows.size())) throw EListError::IndexOutOfBounds(r);
    std::swap(FRows[size_t(Row1)], FRows[size_t(Row2)]);
}

void TUNIMatrix::ExchangeCols(int Col1, int Col2)
{
    // All rows are checked before any is touched, so a refused column leaves the matrix as it was.
    for (auto &row : FRows)
        for (int c : {Col1, Col2})
            if (c < 0 || c >= int(row.size())) throw EListError::IndexOutOfBounds(c);
    for (auto &row : FRows) std::swap(row[size_t(Col1)], row[size_t(Col2)]);
}

void TUNIMatrix::SaveToXML(const IXMLNodePtr &Node)
{
    // The properties go out before "data", because ReadXML sizes the matrix from them when it
    // meets that element.
    TXMLPersistent::SaveToXML(Node);
    IXMLNodePtr data = AppendXMLChild(Node, "data");
    EnsureSize();
    for (const auto &row : FRows) {
        IXMLNodePtr r = AppendXMLChild(data, "row");
        for (const auto &cell : row) cell->SaveToXML(AppendXMLChild(r, "col"));
    }
}

void TUNIMatrix::WriteXML(TXMLTextWriter &Writer)
{
    TXMLPersistent::WriteXML(Writer);
    Writer.Begin("data");
    // Creates the cells nobody has asked for yet, so that the output has the full number of rows
    // and columns.
    EnsureSize();
    for (const auto &row : FRows) {
        Writer.Begin("row");
        for (const auto &cell : row) WriteXMLElement(Writer, "col", *cell);
        Writer.End();
    }
    Writer.End();
}

void TUNIMatrix::ReadXML(TXMLStreamReader &Reader)
{
    // The cells follow the properties that size the matrix.
    bool data = false;
    // Takes the first "data" element only. It captures locals by reference, so it may be used only
    // while ReadXML runs.
    const std::function<void(TXMLStreamReader &)> cells = [&](TXMLStreamReader &R) {
        if (data || !R.Is("data")) return;
        data = true;
        EnsureSize();
        // Rows and columns go by position; a child of another name keeps its place.
        TXMLChildren rows(R);
        // Extra rows and columns are ignored. With three rows and the children "row", "x", "row",
        // the elements fill rows 0 and 2, and row 1 keeps its cells unchanged.
        for (size_t i = 0; rows.Next() && i < FRows.size(); ++i) {
            if (R.Kind() != kelvo::TXMLReadKind::Element || R.Name() != "row") continue;
            TXMLChildren cols(R);
            for (size_t j = 0; cols.Next() && j < FRows[i].size(); ++j)
                if (R.Kind() == kelvo::TXMLReadKind::Element && R.Name() == "col") Cell(int(i), int(j))->ReadXML(R);
        }
    };
    ReadProperties(Reader, &cells);
    // Without a "data" element the cells must still be fitted to the counts just read.
    if (!data) EnsureSize();
}

void TUNIMatrix::Assign(const IInterfacePtr &Source)
{
    // Comes first, so that counts resting on copied properties are up to date before the cells are
    // fitted.
    TXMLPersistent::Assign(Source);
    auto *src = dynamic_cast<TUNIMatrix *>(Source.get());
    if (!src || src == this) return;
    // Assigning a 3 x 4 matrix to one that stays 2 x 5 copies 2 x 4 cells; the fifth column keeps
    // its contents. Reading the source through GetItem also creates any cells it has not made yet.
    EnsureSize();
    // The cells both matrices have.
    int rows = std::min(int(FRows.size()), src->GetRowCount());
    int cols = std::min(GetColCount(), src->GetColCount());
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols && j < int(FRows[size_t(i)].size()); ++j) Cell(i, j)->Assign(src->GetItem(i, j));
}

} // namespace kelvo::engine
