#include "AttestatoQualificazioneEmiliaRomagnaDati.h"

#include "certificates/emiliaromagna/AttestatoQualificazioneEmiliaRomagna.h"
#include "certificates/emiliaromagna/dmArchiveEmiliaRomagna2015.h"
#include "document/dmDocument.h"
#include "framework/KelvoUtils.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/StrUtils.h"

namespace kelvo::certificates::emiliaromagna {

namespace aqeerdati_detail {

std::string TestoAQEDati(const Variant &v) { return v.IsNullOrEmpty() ? std::string() : v.AsString(); }

std::string CampoSoggettoAQEDati(const db::TDataSet &D, const char *Nome)
{
    return D.Active() && !D.IsEmpty() && D.FindField(Nome) ? Trim(TestoAQEDati(D.FieldByName(Nome).Value())) : std::string();
}

constexpr const char *kColonneLegge10AQE[] = {"VentilazioneDescrizione", "ImpiantiIlluminazione", "DescrizioneFERHWC",
                                              "DescrizioneBACS"};

}  // namespace aqeerdati_detail

using namespace aqeerdati_detail;

TAttestatoQualificazioneEmiliaRomagnaDati::TAttestatoQualificazioneEmiliaRomagnaDati(document::TDocument &Document,
                                                                                   TArchiveEmiliaRomagna2015 *Archivio)
    : TAttestatoPrestazioneEnergetica(Document, false), FArchivio(Archivio)
{
}

void TAttestatoQualificazioneEmiliaRomagnaDati::ImportSubjectIntoCertificate(const std::string &Colonna,
                                                                            const std::string &Cognome,
                                                                            const std::string &Nome,
                                                                            const db::TDataSet &Soggetto)
{
    const std::string fine = "Cognome";
    if (Colonna.size() <= 2 + fine.size() || Colonna.rfind("AB", 0) != 0 ||
        Colonna.compare(Colonna.size() - fine.size(), fine.size(), fine) != 0)
        throw EAssertionFailed("Colonna del soggetto non prevista: " + Colonna);
    const std::string base = Colonna.substr(2, Colonna.size() - 2 - fine.size());
    EditCertificazioni();
    if (!InEdit(Certificazioni)) Certificazioni.Edit();
    const auto set = [&](const std::string &c, const std::string &v) {
        if (Certificazioni.FindField(c)) Certificazioni.FieldByName(c).SetValue(v.empty() ? Variant::Null() : Variant(v));
    };
    set(Colonna, Trim(Cognome));
    set("AB" + base + "Nome", Trim(Nome));
    set("Indirizzo" + base,
        framework::FormatAddressWithProvince(CampoSoggettoAQEDati(Soggetto, "Comune"), CampoSoggettoAQEDati(Soggetto, "Provincia"),
                                             CampoSoggettoAQEDati(Soggetto, "Indirizzo"),
                                             CampoSoggettoAQEDati(Soggetto, "Civico"), ""));
    set("Telefono" + base, CampoSoggettoAQEDati(Soggetto, "Telefono"));
    set("Email" + base, CampoSoggettoAQEDati(Soggetto, "Mail"));
}

std::string TAttestatoQualificazioneEmiliaRomagnaDati::Legge10(const std::string &Colonna) const
{
    const auto it = FLegge10.find(Colonna);
    if (it != FLegge10.end()) return it->second;
    // The column names are this class's own list, never outside input.
    for (const char *c : kColonneLegge10AQE)
        if (Colonna == c)
            return TestoAQEDati(db::LookupValue(Document.Connection,
                                                std::string("SELECT ") + c + " FROM Certificazioni_Legge10 WHERE ID = ?",
                                                Variant(CertificationID())));
    throw EAssertionFailed("Colonna non prevista: " + Colonna);
}

void TAttestatoQualificazioneEmiliaRomagnaDati::SetLegge10(const std::string &Colonna, const std::string &Testo)
{
    if (Legge10(Colonna) == Testo) return;
    FLegge10[Colonna] = Testo;
    EditCertificazioni();
}

void TAttestatoQualificazioneEmiliaRomagnaDati::SaveData()
{
    if (!FLegge10.empty()) {
        db::TQXConnection &c = Document.Connection;
        // The document keeps one record per certification; an older one may lack it.
        if (db::LookupValue(c, "SELECT ID FROM Certificazioni_Legge10 WHERE ID = ?", Variant(CertificationID())).IsNullOrEmpty())
            db::ExecSQLParams(c, "INSERT INTO Certificazioni_Legge10 (ID) VALUES (?)", Variant(CertificationID()));
        for (const auto &[colonna, testo] : FLegge10)
            for (const char *nome : kColonneLegge10AQE)
                if (colonna == nome)
                    db::ExecSQLParams(c, std::string("UPDATE Certificazioni_Legge10 SET ") + nome + " = ? WHERE ID = ?",
                                      Variant::Array({testo.empty() ? Variant::Null() : Variant(testo),
                                                      Variant(CertificationID())}));
        FLegge10.clear();
    }
    TAttestatoPrestazioneEnergetica::SaveData();
}

std::vector<std::pair<int, std::string>> TAttestatoQualificazioneEmiliaRomagnaDati::TitoliAbilitativi() const
{
    std::vector<std::pair<int, std::string>> r;
    if (!FArchivio) return r;
    auto q = db::NewSQLQuery(FArchivio->Connection, "SELECT IDTitoloAbilitativo, TitoloAbilitativo FROM TitoloAbilitativo "
                                                    "WHERE fAttivo <> 0 ORDER BY IDTitoloAbilitativo");
    q->Open();
    for (q->First(); !q->Eof(); q->Next())
        r.emplace_back(int(q->FieldByName("IDTitoloAbilitativo").AsInteger()),
                       TestoAQEDati(q->FieldByName("TitoloAbilitativo").Value()));
    return r;
}

std::vector<std::pair<int, std::string>> TAttestatoQualificazioneEmiliaRomagnaDati::MetodiCalcolo() const
{
    std::vector<std::pair<int, std::string>> r;
    if (!FArchivio) return r;
    for (const auto &[id, testo] : FArchivio->Elenco("TipoMetodologiaCalcolo", "ID", "Descrizione"))
        if (!id.IsNullOrEmpty()) r.emplace_back(int(id.AsInteger()), testo);
    return r;
}

bool TAttestatoQualificazioneEmiliaRomagnaDati::NumeroTitoloVisibile() const
{
    const Variant v = Certificazioni.FindField("ERTitoloAbilitativo") ? Certificazioni.FieldByName("ERTitoloAbilitativo").Value()
                                                                      : Variant::Null();
    return v.IsNullOrEmpty() || v.AsInteger() != kTitoloAbilitativoSenzaNumeroER;
}

}  // namespace kelvo::certificates::emiliaromagna
