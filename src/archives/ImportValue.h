#pragma once
// The value picker without its window: a read-only list of the rows of one
// reference table of the technical archive, the first column "Descrizione",
// then the requested value fields, from which the user takes a row.
//
// The table and filter are written into the statement, so only the program
// names them: the table must be one of the reference tables
// (ImportValueTables), every name in the filter and every value field a
// column of that table, and the filter holds no text that could end or
// extend the statement. Anything else is a programming error
// (EAssertionFailed), never user text run as SQL.

#include "lib/db/QXDatasets.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::archives {

// The reference tables a picker lists.
const std::vector<std::string> &ImportValueTables();

struct TImportValueRequest {
    std::string Caption;      // window caption
    std::string Table;        // one of ImportValueTables, as spelled there
    std::string Filter;       // a condition without WHERE; empty for none
    std::string NameCaption;  // caption of the Descrizione column
    int Decimals = 0;
    std::vector<std::string> ValueCaptions, ValueFields;
};

// The display format of the value columns: "0." and as many zeros as
// decimals ("0.00"); "0" for none.
std::string ImportValueDisplayFormat(int decimals);

class TImportValue {
public:
    explicit TImportValue(db::TADOConnection &archive);

    // The window: shows the request's rows (Query, at the first row) and
    // answers True when closed with OK, the chosen row current. Unset: no
    // row is chosen.
    std::function<bool(TImportValue &)> ShowDialog;

    // Single-value form.
    bool Execute(const std::string &caption, const std::string &table, const std::string &filter,
                 const std::string &nameCaption, int decimals, const std::string &valueCaption,
                 const std::string &valueField);
    // Multi-value form: the captions and the fields have the same, non-zero
    // number of entries.
    bool Execute(const std::string &caption, const std::string &table, const std::string &filter,
                 const std::string &nameCaption, int decimals, const std::vector<std::string> &valueCaptions,
                 const std::vector<std::string> &valueFields);

    // The first value column of the chosen row; the i-th (0-based). 0 for a
    // Null value; read them only after Execute answered True with a row.
    double GetValue() const { return GetValue(0); }
    double GetValue(int index) const;
    // True when Execute ended with a row current.
    bool HasRow() const;

    const TImportValueRequest &Request() const { return request_; }
    // The statement the request ran (after Execute).
    const std::string &Sql() const { return sql_; }
    db::TQXQuery &Query() { return *query_; }

private:
    // Checks the request against the table's columns and answers the statement.
    std::string BuildSql();

    db::TADOConnection &archive_;
    TImportValueRequest request_;
    std::string sql_;
    std::unique_ptr<db::TQXQuery> query_;
};

} // namespace kelvo::archives
