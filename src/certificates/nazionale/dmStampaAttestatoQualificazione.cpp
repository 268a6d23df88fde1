/*
 * Prints annex A from the open qualification dialog. The constructor checks that printing is
 * allowed and opens the owners query; CreateReport then sets the template variables and runs the
 * template on that one dataset. The dialog is held by reference and read again in FillVariables,
 * so it must outlive this object.
 */
#include "dmStampaAttestatoQualificazione.h"

#include "certificates/nazionale/AttestatoQualificazione.h"
#include "document/dmDocument.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

namespace kelvo::certificates {

TStampaAllegatoA::TStampaAllegatoA(document::TDocument &Document, const TAttestatoQualificazioneForm &Dialogo)
    : TStampaBase(&Document), dialogo_(Dialogo)
{
    // Comes before the query, so a refused print throws with no dataset opened.
    Dialogo.CheckStampa();
    // The Abruzzo model has room for one owner only.
    const char *sql = Document.IsMetodoAbruzzo() ? "SELECT TOP 1 * FROM Proprietari WHERE IDCertificazione = ?"
                                                 : "SELECT * FROM Proprietari WHERE IDCertificazione = ?";
    Proprietari = db::NewSQLQuery(Document.Connection, sql, Variant(Dialogo.CertificationID()));
    Proprietari->SetName("Proprietari");
    Proprietari->Open();
}

TStampaAllegatoA::~TStampaAllegatoA() = default;

void TStampaAllegatoA::FillVariables()
{
    // Every name the template uses is declared, the optional ones empty.
    for (const char *n : {"AnnoCostruzione", "FontiRinnST", "FontiRinnFV"})
        EkRTF1.SetVariable(n, Variant(std::string()));
    EkRTF1.SetVariable("alFocolare", Variant(false));
    EkRTF1.SetVariable("FontiRinnovabili", Variant(false));
    // Comes last, so a value from the dialog replaces the default set above under the same name.
    for (const auto &[nome, valore] : dialogo_.Variabili()) EkRTF1.SetVariable(nome, valore);
}

void TStampaAllegatoA::CreateReport()
{
    FillVariables();
    RunTemplate({Proprietari.get()});
}

} // namespace kelvo::certificates
