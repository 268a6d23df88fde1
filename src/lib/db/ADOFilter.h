#pragma once
// Filter expressions of the ADO datasets and the Jet-like value comparisons
// shared by filtering, sorting and locating.
//
// Syntax: clauses "Field op value" joined by AND, OR, NOT and parentheses;
// op is =, <>, <, >, <=, >= or LIKE; a field is a name or [a name]; a value
// is 'text' ('' for a quote), a number, True, False, #date# or Null
// ("Field = Null" means the field is Null, "Field <> Null" that it is not).
// LIKE takes % or * for any run of characters. Text compares ignoring case.

#include "lib/db/SqliteDatabase.h"
#include "lib/util/Variant.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::db {

// Jet-like ordering: Null (and unassigned) first, numbers by value, text by
// the database's collation (case ignored, accents counted); <0, 0, >0.
int CompareJetValues(const Variant &a, const Variant &b);
// Equality ignoring case for text; Null equals only Null.
bool SameJetValue(const Variant &a, const Variant &b);
// LIKE with % and * for any run of characters, ignoring case.
bool JetLikeMatch(const std::string &text, const std::string &pattern);

class TADOFilter {
public:
    struct Column {
        int index;
        FieldType type;
    };
    // Resolves a field name to its column; answers false for an unknown name.
    using Resolver = std::function<bool(const std::string &name, Column &column)>;

    // Parses the text; a syntax error or an unknown field raises
    // EDatabaseError with an Italian message naming the filter.
    TADOFilter(const std::string &text, const Resolver &resolve);
    ~TADOFilter();
    TADOFilter(const TADOFilter &) = delete;
    TADOFilter &operator=(const TADOFilter &) = delete;

    // True for an empty text.
    bool Empty() const { return root_ == nullptr; }
    bool Matches(const std::vector<Variant> &row) const;

    struct Node;

private:
    std::unique_ptr<Node> root_;
};

} // namespace kelvo::db
