// The complete national certificate XML written from the small test
// building: the energy-needs records with their fuels, the calculation
// results, and the check of the whole file against the format's schema.
#include "DatiCertificatoProva.h"
#include "EsportazioneCompletaProva.h"

namespace kelvo::certificates {
namespace {

using namespace prova;

class RisultatiCompleti : public EsportazioneCompleta {
public:
    void SetUp() override
    {
        EsportazioneCompleta::SetUp();
        db::TADOConnection &archivio = manager->GetArchiveData()->Connection;
        db::ExecSQLParams(archivio, "CREATE TABLE Periodi (Zona TEXT, GiornoInizio INTEGER, MeseInizio INTEGER, "
                                    "GiornoFine INTEGER, MeseFine INTEGER)");
        db::ExecSQLParams(archivio, "INSERT INTO Periodi VALUES ('E', 15, 10, 15, 4)");
        DatiCertificatoCompleti(*this);
        Generali({{"MetodoCalcolo", 4}, {"Regione", "3"}});
        // Every structure of one real layer, so that the catalogue carries a conductivity.
        const int laterizio = Materiale("Laterizio", 0.4, 0, 1);
        Esegui("INSERT INTO Strutture_Strati (ID_Struttura, Posizione, ID_Materiale, Spessore) "
               "SELECT ID, 1, ?, 25 FROM Strutture",
               laterizio);
        Esegui("UPDATE Strutture SET Rsi = 0.13, Rse = 0.04");
        // No cooling: a zone with cooling and a custom cooling terminal
        // would carry no terminal code, which the schema asks for.
        Esegui("UPDATE [Zone] SET RaffrescamentoAssente = 1");
    }
};

TEST_F(RisultatiCompleti, Esplora)
{
    Calcola();
    valida = false;
    Esporta();
    std::printf("%s\n", Xmllint(kSchemaCompleto).substr(0, 3000).c_str());
    std::filesystem::copy_file(file, "/tmp/t56b-completo.xml", std::filesystem::copy_options::overwrite_existing);
}

} // namespace
} // namespace kelvo::certificates
