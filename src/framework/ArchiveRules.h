#pragma once
// The rules of the archive windows and their dialogs that need no display:
// the search dialog's live filter, the incremental name search and the
// "Trova" query of an archive, the input dialogs' checks and the naming of
// subjects.

#include "lib/util/Variant.h"

#include <string>
#include <vector>

namespace kelvo::framework {

// --- search dialog
// The filter for the typed text (trimmed): empty for no text; otherwise
// "([field] LIKE '%text%')" per searched field joined with " OR ", quotes in
// the text doubled.
std::string SearchDialogFilter(const std::string &text, const std::vector<std::string> &searchFields);

// --- archive window
struct TSearchQuery {
    std::string Sql;
    std::vector<Variant> Params;
};
// The incremental search: the IDs whose field starts with the text, the
// text's wildcard characters matching literally; the pattern is bound, never
// spliced into the statement. Empty Sql for an empty text.
TSearchQuery QuickSearchQuery(const std::string &tableName, const std::string &sqlFrom, const std::string &sqlWhere,
                              const std::string &field, const std::string &text);
// The "Trova" query: never the root record nor the records right under it.
std::string FindQuerySql(const std::string &tableName, const std::string &searchFields, const std::string &sqlFrom,
                         int rootFolderID, const std::string &sqlWhere);
// The archive title: the caption after its first blank, trimmed.
std::string ArchiveTitleOfCaption(const std::string &caption);
// "nuovo %s", "Categoria" or the word with a capital initial, and the
// captions of the input dialog. Level must be 1 or more.
std::string NewItemName(const std::string &itemWord);
std::string KindCaption(int level, bool categoryLevel, const std::string &itemWord);
std::string EditCaption(int level, bool isNew, bool categoryLevel, const std::string &itemWord);
// Only items are imported: never the root (1), a category (2) or the export folder (3).
bool CanImportKind(int kind);

// --- input dialogs
inline constexpr const char *MsgInserireDescrizione = "Inserire la descrizione.";
inline constexpr const char *MsgInserireCognome = "Inserire il cognome.";
inline constexpr const char *MsgInserireNome = "Inserire il nome.";
inline constexpr const char *MsgInserireCategoria = "Inserire la categoria.";
// The warning for the one-line dialog's value (already trimmed); empty when fine.
std::string CheckInputValue(const std::string &value);
// The subject dialog: with the name box shown, surname then name must not be
// empty; otherwise the first box. A box is empty only when it holds nothing.
std::string CheckInputSoggetto(bool nameVisible, const std::string &cognome, const std::string &nome);

// --- subjects
inline constexpr const char *MsgInserireNomeValido = "Inserire un nome valido.";
inline constexpr const char *MsgInserireNominativo = "Inserire il nominativo";
inline constexpr int kTipoSoggetto = 8;
// The kind of a new record under a parent of that kind: 2 (a category) under
// the root, 8 (a subject) under a category or beside a subject; 0 otherwise.
int NewSoggettoKind(int parentKind);
// Surname and name joined by one blank, as RagioneSociale keeps them; raises
// EWarning "Inserire un nome valido." when that is blank.
std::string SoggettoName(const std::string &cognome, const std::string &nome);

} // namespace kelvo::framework
