#pragma once
// The prints of the envelope archives, as the windows ask for them: the
// archive windows' "Stampa" (index or sheets of the structures and windows
// archives) and the windows page's "Stampa scheda". Each answers the report
// module to hand to the preview.

#include "framework/PrintBase.h"
#include "lib/util/Variant.h"

#include <memory>
#include <string>

namespace kelvo::db {
class TADOConnection;
}

namespace kelvo::archives {

// Kinds of the structures archive (TipoArchivio).
inline constexpr int kArchivioPareti = 1, kArchivioSolai = 2, kArchivioPorte = 3;

// The print class of the structures archive of that kind, and of the windows archive.
const framework::TArchivePrintClass &StampaArchivioStruttureClass(int TipoArchivio);
const framework::TArchivePrintClass &StampaArchivioFinestreClass();

// The structures archive of a kind: ArchiveKind 0 base, 1 user; Detail for
// one sheet per structure; WholeArchive prints the archive of the kind,
// else the subtree of Selected. Title: the archive title, capital initial.
std::unique_ptr<framework::TPrintBase> NewStampaArchivioStrutture(int TipoArchivio, int ArchiveKind,
                                                                  db::TADOConnection &Connection, bool Detail,
                                                                  bool WholeArchive, const Variant &Selected,
                                                                  const std::string &Title);
// The windows archive, in the same way.
std::unique_ptr<framework::TPrintBase> NewStampaArchivioFinestre(int ArchiveKind, db::TADOConnection &Connection,
                                                                 bool Detail, bool WholeArchive,
                                                                 const Variant &Selected, const std::string &Title);
// The data sheet of one window of the project ("Stampa scheda finestra").
std::unique_ptr<framework::TPrintBase> NewStampaFinestra(framework::TDocumentBase &Document, int WindowID);

} // namespace kelvo::archives
