#include "framework/KelvoUtilsXML.h"

#include "lib/util/StrUtils.h"

#include <sstream>

namespace kelvo::framework {

namespace {

// Code points of the bytes 0x80 to 0x9F; 0 where the code page defines none.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

bool CodePointToAnsi(char32_t cp, unsigned char &byte)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        byte = static_cast<unsigned char>(cp);
        return true;
    }
    for (int i = 0; i < 32; ++i) {
        const char32_t mapped = kCp1252High[i] ? kCp1252High[i] : char32_t(0x80 + i);
        if (mapped == cp) {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

void DeleteChildren(const IXMLNodePtr &node)
{
    while (node->GetChildCount() > 0) node->GetChild(0)->Delete();
}

// A grid cell into a value element: Null (empty text form) as the empty
// text, anything else as a number.
void WriteCell(const IXMLNodePtr &node, const Variant &cell)
{
    const Variant v = VarToDoubleOrNull(cell);
    if (v.IsNull()) node->SetAsVariant(Variant::Null());
    else node->SetAsFloat(v.AsFloat());
}

} // namespace

std::string AnsiBytesToText(const std::string &bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        char32_t cp = b;
        if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80]) cp = kCp1252High[b - 0x80];
        Utf8Append(out, cp);
    }
    return out;
}

bool TryTextToAnsiBytes(const std::string &text, std::string &bytes)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        unsigned char b = 0;
        if (!CodePointToAnsi(Utf8Next(text, i), b)) return false;
        out += char(b);
    }
    bytes = std::move(out);
    return true;
}

// ---------------------------------------------------------------------------
// Documents in fields

std::unique_ptr<TXMLDocument> LoadXMLFromField(db::TDataSet &DataSet, const std::string &FieldName)
{
    auto doc = std::make_unique<TXMLDocument>();
    db::TField &field = DataSet.FieldByName(FieldName);
    if (field.IsNull()) return doc;
    const std::string text = field.AsString();
    std::string bytes;
    // A memo written by something else than this routine may hold characters
    // the code page has no byte for: its text is then taken as it stands.
    if (!TryTextToAnsiBytes(text, bytes)) bytes = text;
    doc->LoadFromVariant(Variant(Bytes(bytes.begin(), bytes.end())));
    return doc;
}

void SaveXMLToField(TXMLDocument *Doc, db::TDataSet &DataSet, const std::string &FieldName)
{
    if (!Doc) return;
    std::ostringstream out;
    Doc->SaveToStream(out);
    db::TField &field = DataSet.FieldByName(FieldName);
    if (DataSet.State() != db::dsEdit && DataSet.State() != db::dsInsert)
        DataSet.Edit();
    field.SetAsString(AnsiBytesToText(out.str()));
}

// ---------------------------------------------------------------------------
// Values

Variant VarToDoubleOrNull(const Variant &Value)
{
    if (Value.IsNullOrEmpty() || Value.AsString().empty()) return Variant::Null();
    return Variant(Value.AsFloat());
}

Variant XMLValueToVariant(const IXMLNodePtr &Node)
{
    if (Node->GetText().empty()) return Variant::Null();
    return Variant(Node->GetAsFloat());
}

int AddGridValueColumn(TGridTableData &View, int Width, const TGridGetPropertiesEvent &OnGetProperties,
                       double HeaderValue)
{
    const int c = View.CreateColumn();
    if (View.RecordCount() == 0) View.AppendRecord();
    View.SetValue(0, c, Variant(HeaderValue));
    TGridColumnData &column = View.Column(c);
    column.Width = Width;
    column.HorzSizing = false;
    column.OnGetProperties = OnGetProperties;
    return c;
}

// ---------------------------------------------------------------------------
// Grids and value lists

namespace {

struct UpdateScope {
    TGridTableData &view;
    explicit UpdateScope(TGridTableData &v) : view(v) { view.BeginUpdate(); }
    ~UpdateScope() { view.EndUpdate(); }
};

void RemoveValueColumns(TGridTableData &View)
{
    while (View.ColumnCount() > 1) View.DeleteColumn(View.ColumnCount() - 1);
}

} // namespace

void LoadGridColumnValues(TGridTableData &View, const IXMLNodePtr &List)
{
    UpdateScope update(View);
    const int items = List->GetChildCount();
    for (int i = 0; i < View.RecordCount(); ++i)
        View.SetValue(i, 1, i < items ? XMLValueToVariant(List->GetChild(i)) : Variant::Null());
}

void SaveGridColumnValues(TGridTableData &View, const IXMLNodePtr &List)
{
    // Like every other save: a value still being typed is not lost.
    View.PostEditValue();
    DeleteChildren(List);
    for (int i = 0; i < View.RecordCount(); ++i) WriteCell(List->AddChild("item"), View.Value(i, 1));
}

void LoadGridRowValues(TGridTableData &View, const IXMLNodePtr &List)
{
    UpdateScope update(View);
    if (View.RecordCount() == 0) return;
    const int items = List->GetChildCount();
    for (int i = 0; i + 1 < View.ColumnCount(); ++i)
        View.SetValue(0, i + 1, i < items ? XMLValueToVariant(List->GetChild(i)) : Variant::Null());
}

void SaveGridRowValues(TGridTableData &View, const IXMLNodePtr &List, const std::string &ItemName)
{
    View.PostEditValue();
    DeleteChildren(List);
    if (View.RecordCount() == 0) return;
    for (int c = 1; c < View.ColumnCount(); ++c) WriteCell(List->AddChild(ItemName), View.Value(0, c));
}

void LoadGridRowsValues(TGridTableData &View, const IXMLNodePtr &List)
{
    UpdateScope update(View);
    View.ClearRecords();
    for (int i = 0; i < List->GetChildCount(); ++i) {
        const IXMLNodePtr item = List->GetChild(i);
        const int r = View.AppendRecord();
        for (int j = 0; j < item->GetChildCount() && j < View.ColumnCount(); ++j)
            View.SetValue(r, j, XMLValueToVariant(item->GetChild(j)));
    }
}

void SaveGridRowsValues(TGridTableData &View, const IXMLNodePtr &List, const std::vector<std::string> &Names)
{
    Assert(int(Names.size()) >= View.ColumnCount(), "KelvoUtils", "un nome per ogni colonna");
    View.PostEditValue();
    DeleteChildren(List);
    for (int r = 0; r < View.RecordCount(); ++r) {
        const IXMLNodePtr item = List->AddChild("item");
        for (int c = 0; c < View.ColumnCount(); ++c) WriteCell(item->GetChild(Names[size_t(c)]), View.Value(r, c));
    }
}

void LoadGridHeaderedMatrix(TGridTableData &View, const IXMLNodePtr &List, const std::string &HeaderName, int Width,
                            const TGridGetPropertiesEvent &OnGetProperties)
{
    UpdateScope update(View);
    RemoveValueColumns(View);
    for (int i = 0; i < List->GetChildCount(); ++i) {
        const IXMLNodePtr item = List->GetChild(i);
        const int c = AddGridValueColumn(View, Width, OnGetProperties, item->GetChild(HeaderName)->GetAsFloat());
        for (int k = 1; k < item->GetChildCount() && k < View.RecordCount(); ++k)
            View.SetValue(k, c, XMLValueToVariant(item->GetChild(k)));
    }
}

void SaveGridHeaderedMatrix(TGridTableData &View, const IXMLNodePtr &List, const std::string &ItemName,
                            const std::vector<std::string> &Names, const std::string &HeaderName)
{
    Assert(int(Names.size()) >= View.RecordCount() - 1, "KelvoUtils", "un nome per ogni riga");
    View.PostEditValue();
    DeleteChildren(List);
    if (View.RecordCount() == 0) return;
    for (int c = 1; c < View.ColumnCount(); ++c) {
        const IXMLNodePtr item = List->AddChild(ItemName);
        WriteCell(item->GetChild(HeaderName), View.Value(0, c));
        for (int r = 1; r < View.RecordCount(); ++r) WriteCell(item->GetChild(Names[size_t(r - 1)]), View.Value(r, c));
    }
}

void LoadGridTwoAxisMatrix(TGridTableData &View, const IXMLNodePtr &RowsList, const IXMLNodePtr &ColumnsList,
                           const TGridGetPropertiesEvent &OnGetProperties, const std::string &ValueName,
                           const IXMLNodePtr &DataList)
{
    UpdateScope update(View);
    RemoveValueColumns(View);
    if (View.RecordCount() == 0) View.AppendRecord();
    while (View.RecordCount() > 1) View.DeleteRecord(View.RecordCount() - 1);
    for (int i = 0; i < ColumnsList->GetChildCount(); ++i)
        AddGridValueColumn(View, 52, OnGetProperties, ColumnsList->GetChild(i)->GetAsFloat());
    for (int i = 0; i < RowsList->GetChildCount(); ++i) {
        const int r = View.AppendRecord();
        View.SetValue(r, 0, XMLValueToVariant(RowsList->GetChild(i)));
    }
    for (int j = 0; j < DataList->GetChildCount(); ++j) {
        View.EndRecordEdit();
        const IXMLNodePtr row = DataList->GetChild(j);
        if (j + 1 >= View.RecordCount()) break;
        for (int k = 0; k < row->GetChildCount() && k + 1 < View.ColumnCount(); ++k)
            View.SetValue(j + 1, k + 1, XMLValueToVariant(row->GetChild(k)->GetChild(ValueName)));
    }
}

void SaveGridTwoAxisMatrix(TGridTableData &View, TGridTableData &View2, const IXMLNodePtr &Root,
                           const std::string &RowsName, const std::string &ColumnsName, const std::string &DataName,
                           const std::string &ValueName1, const std::string &ValueName2)
{
    View.PostEditValue();
    DeleteChildren(Root);
    const IXMLNodePtr data = Root->AddChild(DataName);
    if (View.RecordCount() == 0) return;
    for (int c = 1; c < View.ColumnCount(); ++c) WriteCell(Root->GetChild(ColumnsName)->AddChild("item"), View.Value(0, c));
    for (int r = 1; r < View.RecordCount(); ++r) {
        WriteCell(Root->GetChild(RowsName)->AddChild("item"), View.Value(r, 0));
        const IXMLNodePtr row = data->AddChild("row");
        for (int c = 1; c < View.ColumnCount(); ++c) {
            const IXMLNodePtr col = row->AddChild("col");
            WriteCell(col->AddChild(ValueName1), View.Value(r, c));
            const bool inView2 = r < View2.RecordCount() && c < View2.ColumnCount();
            WriteCell(col->AddChild(ValueName2), inView2 ? View2.Value(r, c) : Variant::Null());
        }
    }
}

} // namespace kelvo::framework
