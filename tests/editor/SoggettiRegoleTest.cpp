// Exporting a project's subject to the user's subjects archive.

#include "EdificioProva.h"

#include "editor/SoggettiRegole.h"
#include "framework/dmArchiveSoggetti.h"
#include "lib/util/Exceptions.h"

namespace kelvo::editor {
namespace {

using testing::EdificioProva;

class EsportazioneSoggetti : public EdificioProva {};

TEST_F(EsportazioneSoggetti, TheFirstWordIsTheSurnameAndASecondExportGetsANumber)
{
    framework::TArchiveSoggetti *archivio = manager->GetUserArchiveSoggetti();
    ASSERT_NE(archivio, nullptr);
    db::TDataSet &t = archivio->tblSoggetti;
    if (!t.Active()) t.Open();
    EXPECT_EQ(EsportaSoggetto(t, "Rossi Mario Luigi"), "Rossi Mario Luigi");
    EXPECT_EQ(t.FieldByName("CognomeSoggetto").AsString(), "Rossi");
    EXPECT_EQ(t.FieldByName("NomeSoggetto").AsString(), "Mario Luigi");
    EXPECT_EQ(t.FieldByName("Tipo").AsInteger(), 8);
    const Variant cartella = t.FieldByName("ParentID").Value();
    EXPECT_EQ(EsportaSoggetto(t, "Rossi Mario Luigi"), "Rossi Mario Luigi [1]");
    EXPECT_EQ(t.FieldByName("ParentID").Value().AsInteger(), cartella.AsInteger()) << "same folder";
    EXPECT_EQ(t.FieldByName("Posizione").AsInteger(), 2);
}

TEST_F(EsportazioneSoggetti, AnEmptyNameIsRefusedWithAWarning)
{
    framework::TArchiveSoggetti *archivio = manager->GetUserArchiveSoggetti();
    ASSERT_NE(archivio, nullptr);
    db::TDataSet &t = archivio->tblSoggetti;
    if (!t.Active()) t.Open();
    try {
        EsportaSoggetto(t, "   ");
        FAIL() << "an empty name must not be exported";
    } catch (const EWarning &e) {
        EXPECT_STREQ(e.what(), kNominativoMancante);
    }
}

} // namespace
} // namespace kelvo::editor
