#include "framework/ArchiveRules.h"

#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"
#include "lib/util/StrUtils.h"

namespace kelvo::framework {

namespace {
std::string DoubleQuotes(const std::string &s)
{
    std::string out;
    for (char c : s) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out;
}
std::string ReplaceSemicolons(const std::string &s)
{
    std::string out = s;
    for (char &c : out)
        if (c == ';') c = ',';
    return out;
}
} // namespace

std::string SearchDialogFilter(const std::string &text, const std::vector<std::string> &searchFields)
{
    std::string t = Trim(text);
    if (t.empty()) return {};
    std::string pattern = "'%" + DoubleQuotes(t) + "%'";
    std::string out;
    for (const std::string &f : searchFields) {
        if (!out.empty()) out += " OR ";
        out += "([" + f + "] LIKE " + pattern + ")";
    }
    return out;
}

TSearchQuery QuickSearchQuery(const std::string &tableName, const std::string &sqlFrom, const std::string &sqlWhere,
                              const std::string &field, const std::string &text)
{
    TSearchQuery q;
    if (text.empty()) return q;
    std::string condition = sqlWhere.empty() ? std::string() : "(" + sqlWhere + ") AND ";
    condition += "(" + field + " LIKE ?)";
    q.Sql = "SELECT " + tableName + ".ID FROM " + sqlFrom + " WHERE (" + condition + ") ORDER BY " + field;
    q.Params.push_back(Variant(EscapeLikeText(text) + "%"));
    return q;
}

std::string FindQuerySql(const std::string &tableName, const std::string &searchFields, const std::string &sqlFrom,
                         int rootFolderID, const std::string &sqlWhere)
{
    std::string sql = "SELECT " + tableName + ".ID, " + ReplaceSemicolons(searchFields) + " " + "FROM " + sqlFrom + " " +
                      "WHERE (ParentID IS NOT NULL) AND (ParentID <> " + std::to_string(rootFolderID) + ")";
    if (!sqlWhere.empty()) sql += "AND (" + sqlWhere + ")";
    return sql;
}

std::string ArchiveTitleOfCaption(const std::string &caption)
{
    size_t blank = caption.find(' ');
    return blank == std::string::npos ? std::string() : Trim(caption.substr(blank + 1));
}

std::string NewItemName(const std::string &itemWord) { return "nuovo " + itemWord; }

std::string KindCaption(int level, bool categoryLevel, const std::string &itemWord)
{
    Assert(level >= 1, "frmArchiveBase", "level of the item");
    if (categoryLevel) return "Categoria";
    return Utf8Upper(Utf8Copy(itemWord, 1, 1)) + Utf8Copy(itemWord, 2, Utf8Length(itemWord));
}

std::string EditCaption(int level, bool isNew, bool categoryLevel, const std::string &itemWord)
{
    Assert(level >= 1, "frmArchiveBase", "level of the item");
    if (isNew) return categoryLevel ? "Inserimento nuova categoria" : "Inserimento " + NewItemName(itemWord);
    return categoryLevel ? "Modifica categoria" : "Modifica " + itemWord;
}

bool CanImportKind(int kind) { return kind != 1 && kind != 2 && kind != 3; }

std::string CheckInputValue(const std::string &value) { return value.empty() ? MsgInserireDescrizione : ""; }

std::string CheckInputSoggetto(bool nameVisible, const std::string &cognome, const std::string &nome)
{
    if (nameVisible) {
        if (cognome.empty()) return MsgInserireCognome;
        if (nome.empty()) return MsgInserireNome;
        return {};
    }
    return cognome.empty() ? MsgInserireCategoria : "";
}

int NewSoggettoKind(int parentKind)
{
    if (parentKind == 1) return 2;
    if (parentKind == 2 || parentKind == kTipoSoggetto) return kTipoSoggetto;
    return 0;
}

std::string SoggettoName(const std::string &cognome, const std::string &nome)
{
    std::string name = cognome + " " + nome;
    if (Trim(name).empty()) throw EWarning(MsgInserireNomeValido);
    return name;
}

} // namespace kelvo::framework
