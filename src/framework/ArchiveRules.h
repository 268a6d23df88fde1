#pragma once
// The rules of the archive windows and their dialogs that need no display:
// the search dialog's live filter, the incremental name search and the
// "Trova" query of an archive, the input dialogs' checks and the naming of
// subjects.

#include "framework/TreeFormRules.h"
#include "lib/util/Variant.h"

#include <array>
#include <functional>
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

// The folder "Elementi esportati" that receives what documents export.
inline constexpr int kTipoEsportati = 3;
// The node or one of its ancestors is such a folder: nothing is added,
// duplicated or dropped there.
bool IsInExportFolder(const TDBVirtualNode *node);

// The three sources an archive window shows.
enum TArchiveSource { asBase = 0, asUser = 1, asDocument = 2 };

// What the commands of an archive window depend on.
struct TArchiveCommandInputs {
    db::TDataSetState State = db::dsInactive;  // of the tree dataset
    int Source = asBase;
    bool Focused = false;          // a node is focused
    bool HasPositionField = false;  // the tree orders siblings by Posizione
    bool ArchiveMovable = false;    // IsArchiveMovable of the focused node
    bool HasNextSibling = false, HasPrevSibling = false;
    bool CanAdd = false, CanDelete = false, CanDuplicate = false, CanRename = false;
    bool Movable = false;    // IsMovableNode of the focused node
    bool CanImport = false;  // CanImportNode of the focused node
};
struct TArchiveCommands {
    bool Confirm = false, Cancel = false;
    bool New = false, Delete = false, Duplicate = false, Rename = false, MoveUp = false, MoveDown = false;
    bool Copy = false, Import = false;
};
// Edits only in the user archive while browsing; "Copia" only from the base
// archive; "Importa" only for a movable item.
TArchiveCommands ArchiveCommands(const TArchiveCommandInputs &in);

// The source bar: hidden with its one button pressed when only one source is
// visible; a pressed button that is hidden gives way to the first visible
// one in the order base, user, document.
struct TSourceBar {
    bool BarVisible = true;
    int Pressed = -1;
};
TSourceBar SourceBarUpdate(const std::array<bool, 3> &visible, int pressed);

// The widths of "Dettagli": with the pages shown the tree keeps what is left
// of the client area beside the page width (at least its minimum, the window
// growing when needed); without them the window is as wide as the tree.
struct TDetailsLayout {
    int TreeWidth = 0;
    int ClientWidth = 0;
};
TDetailsLayout DetailsLayout(bool details, int clientWidth, int treeWidth, int pageWidth, int treeMinWidth,
                             int splitterWidth);

// The name of a new or renamed archive record: as typed when kept as it is,
// else made unique within its parent or in the whole table, excluding the
// record itself when renaming, cut to the name length.
std::string ArchiveRecordName(TTreeFormRules &rules, db::TDataSet &ds, const std::string &name, const Variant &parentID,
                              int excludedID);
// Appends a record under parentID (the next position among its siblings when
// the table has Posizione) named as above; afterInput runs before the post.
// On failure the append is cancelled, the dataset goes back to its record and
// the error goes on. Answers the new ID.
int AppendArchiveRecord(TTreeFormRules &rules, db::TDataSet &ds, const Variant &parentID, const std::string &name,
                        const std::function<void()> &afterInput);
// Renames the dataset's current record the same way.
void RenameArchiveRecord(TTreeFormRules &rules, db::TDataSet &ds, const std::string &name,
                         const std::function<void()> &afterInput);
// "Copia": the focused node of the base archive's tree with its subtree into
// the user archive, under its ancestors found or made there by name (the
// whole archive, for the first top-level node, goes under the user archive's
// root). Folders the rules skip in copies are left out of the chains, and of
// a whole-archive copy their contents go under the root. One transaction on
// the user archive; rolled back whole on failure.
// Answers the ID to show in the user archive.
int CopyIntoUserArchive(TTreeFormRules &rules, TDBVirtualNode *focused, db::TDataSet &baseTable,
                        db::TDataSet &userTable);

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
// A new or renamed record of the subjects window, once its Nome is set: a new
// one becomes a category under the root and a subject elsewhere; a subject
// takes surname, name and kind of person; RagioneSociale is surname, a blank
// and name.
void ApplySoggettoInput(db::TDataSet &ds, int parentKind, bool isNew, const std::string &cognome,
                        const std::string &nome, bool personaFisica);
// Posting a record of the subjects window: a subject's surname and name must
// not both be blank; they become RagioneSociale and, made unique among the
// record's siblings, Nome. A category has only its name, which must not be
// blank. Raises EWarning "Inserire un nome valido." (the record stays in edit).
void PostSoggettoRecord(db::TDataSet &ds, int nameMaxLength);
// The subject page's check on posting an edited (not a new) record: raises
// EWarning "Inserire il nominativo" when RagioneSociale is empty.
void CheckNominativo(db::TDataSet &ds);

} // namespace kelvo::framework
