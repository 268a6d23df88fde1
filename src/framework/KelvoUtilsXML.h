#pragma once
// Small tables of numbers kept as XML in one memo field of a record, and
// their round trip with a grid: column values, row values, rows, a matrix
// with a header per column, and a two-axis matrix of value pairs.
//
// The memo holds the document's bytes as written (declaration first, utf-8
// unless changed), each byte carried as one Windows-1252 character, as the
// program has always stored them: an "è" is kept as "Ã¨" in the field.
//
// Grid conventions: column 0 holds the row labels or axis values, value
// columns are 1 and up; in the matrix forms record 0 holds each value
// column's header value and data records are 1 and up. A cell is a double or
// Null; an empty XML value is Null.

#include "framework/qxGridTableData.h"
#include "lib/db/DataSet.h"
#include "lib/xml/XMLDocument.h"

#include <memory>
#include <string>
#include <vector>

namespace kelvo::framework {

// Windows-1252 bytes to UTF-8 text and back. The five bytes the code page
// leaves undefined travel as the control characters of the same value, so
// every byte survives the round trip.
std::string AnsiBytesToText(const std::string &bytes);
// False when a character has no byte in the code page.
bool TryTextToAnsiBytes(const std::string &text, std::string &bytes);

// --- documents in fields

// A new document loaded from the field (empty for a Null field); the caller
// owns it. A failure passes on.
std::unique_ptr<TXMLDocument> LoadXMLFromField(db::TDataSet &DataSet, const std::string &FieldName);
// Nothing when Doc is null; otherwise the document into the field, the
// dataset put into edit first; not posted.
void SaveXMLToField(TXMLDocument *Doc, db::TDataSet &DataSet, const std::string &FieldName);

// --- values

// Null when the value's text form is empty, else the value as a double.
Variant VarToDoubleOrNull(const Variant &Value);
// Null for an empty text, else the node's number (0 for a text that is none).
Variant XMLValueToVariant(const IXMLNodePtr &Node);

// A new value column at the end: HeaderValue in its cell of record 0 (a
// record 0 is added to an empty grid), the width, no horizontal sizing.
int AddGridValueColumn(TGridTableData &View, int Width, const TGridGetPropertiesEvent &OnGetProperties,
                       double HeaderValue);

// --- grids and value lists

void LoadGridColumnValues(TGridTableData &View, const IXMLNodePtr &List);
void SaveGridColumnValues(TGridTableData &View, const IXMLNodePtr &List);
void LoadGridRowValues(TGridTableData &View, const IXMLNodePtr &List);
void SaveGridRowValues(TGridTableData &View, const IXMLNodePtr &List, const std::string &ItemName);
void LoadGridRowsValues(TGridTableData &View, const IXMLNodePtr &List);
// Names has one entry per column of the view.
void SaveGridRowsValues(TGridTableData &View, const IXMLNodePtr &List, const std::vector<std::string> &Names);
// The data records must exist already.
void LoadGridHeaderedMatrix(TGridTableData &View, const IXMLNodePtr &List, const std::string &HeaderName, int Width,
                            const TGridGetPropertiesEvent &OnGetProperties);
// Names has one entry per data record.
void SaveGridHeaderedMatrix(TGridTableData &View, const IXMLNodePtr &List, const std::string &ItemName,
                            const std::vector<std::string> &Names, const std::string &HeaderName);
void LoadGridTwoAxisMatrix(TGridTableData &View, const IXMLNodePtr &RowsList, const IXMLNodePtr &ColumnsList,
                           const TGridGetPropertiesEvent &OnGetProperties, const std::string &ValueName,
                           const IXMLNodePtr &DataList);
void SaveGridTwoAxisMatrix(TGridTableData &View, TGridTableData &View2, const IXMLNodePtr &Root,
                           const std::string &RowsName, const std::string &ColumnsName, const std::string &DataName,
                           const std::string &ValueName1, const std::string &ValueName2);

} // namespace kelvo::framework
