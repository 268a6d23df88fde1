// Sending a document to the support for the Lombardy service: the sender
// address, customer code and proxy rules, and the post itself to a server on
// 127.0.0.1 with a certificate made here and trusted through the CA setting.

#include "InvioLombardiaProva.h"

#include "certificates/lombardia/InvioFileLombardia.h"
#include "certificates/ValidazioneSchema.h"
#include "lib/util/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

using namespace kelvo;
using namespace kelvo::certificates::lombardia;
using namespace kelvo::test::net;

namespace {

const std::string kSchemaInfo = std::string(KELVO_SOURCE_DIR) + "/data/xsd/cened-info.xsd";

// The names in a zip, in order, and one entry's text, read by Python's zipfile.
constexpr const char *kLomZipReader = R"PY(
import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
if len(sys.argv) > 2:
    sys.stdout.write(z.read(sys.argv[2]).decode('utf-8'))
else:
    print('\n'.join(z.namelist()))
)PY";

} // namespace

class InvioFileLombardia : public ::testing::Test {
public:
    void SetUp() override
    {
        cert = MakeCertificate(folder);
        if (!cert.Made()) GTEST_SKIP() << "openssl is not installed";
        python = PythonWith("ssl");
        if (python.empty()) GTEST_SKIP() << "python3 is missing";
        received = folder.File("received");
        fs::create_directories(received);
        temp = folder.File("tmp");
        fs::create_directories(temp);
        const char *old = std::getenv("TMPDIR");
        oldTmp = old ? old : "";
        hadTmp = old != nullptr;
        ::setenv("TMPDIR", temp.c_str(), 1);
        WriteFileContent(folder.File("server.py"), kLomUploadServer);
        WriteFileContent(folder.File("zipreader.py"), kLomZipReader);
        if (!server.Start({python, folder.File("server.py"), received, cert.Cert, cert.Key}))
            GTEST_SKIP() << "python3 cannot run the test HTTPS server";
        documento = folder.File("Casa Rossi.kdoc");
        WriteFileContent(documento, "il documento");
        impostazioni.Indirizzo = Indirizzo(kPercorsoInvioCened);
        impostazioni.MailSupporto = "supporto@example.it";
        impostazioni.CodiceCliente = 42;
        impostazioni.CABundle = cert.Cert;
        richiesta.File = documento;
        richiesta.NomeDocumento = "/home/utente/Documenti/Casa Rossi.kdoc";
        richiesta.Mail = "tecnico@example.it";
        richiesta.Descrizione = "Prima riga\nseconda riga";
        richiesta.Versione = "3.0.1.7";
    }
    void TearDown() override
    {
        if (hadTmp)
            ::setenv("TMPDIR", oldTmp.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    std::string Indirizzo(const std::string &path) const
    {
        return "https://127.0.0.1:" + std::to_string(server.Port()) + path;
    }
    std::string Python(const std::string &args) const
    {
        const std::string out = folder.File("out.txt");
        if (std::system((python + " " + args + " > '" + out + "'").c_str()) != 0) return "(errore)";
        return ReadFile(out);
    }
    // The transfer error, or "" when the send went through.
    std::string Errore()
    {
        try {
            InviaFile(impostazioni, richiesta, eventi);
        } catch (const EWarning &e) {
            return e.what();
        }
        return "";
    }
    bool NienteRicevuto() const { return !fs::exists(received + "/parts.txt"); }
    bool TemporaneiRimossi() const { return fs::is_empty(temp); }

    TTempFolder folder;
    TTestCertificate cert;
    std::string python, received, temp, documento, oldTmp;
    bool hadTmp = false;
    TServerProcess server;
    TImpostazioniInvio impostazioni;
    TRichiestaInvio richiesta;
    TEventiInvio eventi;
};

TEST(InvioFileLombardiaRegole, SenderAddresses)
{
    struct {
        const char *indirizzo;
        const char *errore;  // nullptr: accepted
    } casi[] = {
        {"a@b.cd", nullptr},
        {"mario.rossi@studio.example.it", nullptr},
        {"a@b.c", "Formato e-mail non valido"},
        {"@b.cd", "Formato e-mail non valido"},
        {"ab.cd", "Formato e-mail non valido"},
        {"a@.cd", "Formato e-mail non valido"},
        {"", "Formato e-mail non valido"},
        {"SUPPORTO@EXAMPLE.IT", "Indirizzo e-mail non valido. Inserire il proprio indirizzo e-mail"},
    };
    for (const auto &c : casi) {
        std::string errore;
        try {
            ValidateSenderMail(c.indirizzo, "supporto@example.it");
        } catch (const EWarning &e) {
            errore = e.what();
        }
        EXPECT_EQ(errore, c.errore ? c.errore : "") << c.indirizzo;
    }
}

TEST(InvioFileLombardiaRegole, CustomerCodesAndProxies)
{
    EXPECT_EQ(FormatCodiceCliente(42), "000042");
    EXPECT_EQ(FormatCodiceCliente(0), "000000");
    EXPECT_EQ(FormatCodiceCliente(123456), "123456");
    EXPECT_EQ(FormatCodiceCliente(1234567), "1234567");
    EXPECT_EQ(FormatCodiceCliente(-1), "------");

    struct {
        const char *testo;
        const char *server;  // nullptr: no proxy
        long porta;
    } proxy[] = {
        {"http=p:8080;https=q:443", "p", 8080},
        {"https=q:443;http=p:8080", "p", 8080},
        {"p", "p", 80},
        {"p:3128", "p", 3128},
        {"p:abc", "p", 80},
        {"https=q", nullptr, 0},
        {"", nullptr, 0},
        {"ftp=f:21;https=q:443", nullptr, 0},
    };
    for (const auto &c : proxy) {
        const auto r = ParseProxyServer(c.testo);
        ASSERT_EQ(r.has_value(), c.server != nullptr) << c.testo;
        if (r) {
            EXPECT_EQ(r->Server, c.server) << c.testo;
            EXPECT_EQ(r->Porta, c.porta) << c.testo;
        }
    }
}

TEST(InvioFileLombardiaRegole, TheHeaderFollowsItsSchema)
{
    for (const char *codice : {"000042", "1234567", "------"}) {
        const std::string xml = BuildInfoXml(codice, "3.0", "a@b.cd", "uno\ndue");
        EXPECT_EQ(certificates::ErroriSchema(xml, kSchemaInfo), std::vector<std::string> {}) << xml;
        EXPECT_NE(xml.find(std::string("<codiceCliente>") + codice + "</codiceCliente>"), std::string::npos) << xml;
    }
    EXPECT_FALSE(certificates::ErroriSchema(BuildInfoXml("42", "3.0", "a@b.cd", ""), kSchemaInfo).empty());
}

TEST_F(InvioFileLombardia, TheServerReceivesTheZipWithTheDocumentThenTheHeader)
{
    for (int codice : {42, 1234567, -1}) {
        impostazioni.CodiceCliente = codice;
        ASSERT_EQ(Errore(), "");
        EXPECT_TRUE(TemporaneiRimossi());
        const std::string parts = ReadFile(received + "/parts.txt");
        ASSERT_EQ(std::count(parts.begin(), parts.end(), '\n'), 1) << parts;
        EXPECT_EQ(parts.substr(0, 6), "File1|");
        EXPECT_NE(parts.find(".zip|application/octet-stream"), std::string::npos) << parts;
        EXPECT_EQ(parts[6], '{') << parts;
        const std::string zip = received + "/received.bin";
        EXPECT_EQ(Python("'" + folder.File("zipreader.py") + "' '" + zip + "'"), "Casa Rossi.kdoc\ninfo.xml\n");
        EXPECT_EQ(Python("'" + folder.File("zipreader.py") + "' '" + zip + "' 'Casa Rossi.kdoc'"), "il documento");
        const std::string info = Python("'" + folder.File("zipreader.py") + "' '" + zip + "' info.xml");
        EXPECT_EQ(certificates::ErroriSchema(info, kSchemaInfo), std::vector<std::string> {}) << info;
        EXPECT_NE(info.find("<codiceCliente>" + FormatCodiceCliente(codice) + "</codiceCliente>"), std::string::npos)
            << info;
        EXPECT_NE(info.find("<eMail>tecnico@example.it</eMail>"), std::string::npos);
        EXPECT_NE(info.find("Prima riga&#13;\nseconda riga"), std::string::npos) << info;
        fs::remove(received + "/parts.txt");
    }
}

TEST_F(InvioFileLombardia, FailuresSendNothingAndLeaveNoZip)
{
    const std::string prefisso = "Errore durante il trasferimento: ";
    struct {
        const char *caso;
        std::function<void(InvioFileLombardia &)> prepara;
    } casi[] = {
        {"certificate not trusted", [](InvioFileLombardia &t) { t.impostazioni.CABundle.clear(); }},
        {"plain http", [](InvioFileLombardia &t) {
             t.impostazioni.Indirizzo = "http://127.0.0.1:" + std::to_string(t.server.Port()) + kPercorsoInvioCened;
         }},
        {"no endpoint set", [](InvioFileLombardia &t) { t.impostazioni.Indirizzo.clear(); }},
        {"server error", [](InvioFileLombardia &t) { t.impostazioni.Indirizzo = t.Indirizzo("/fail"); }},
    };
    const TImpostazioniInvio iniziali = impostazioni;
    for (const auto &c : casi) {
        impostazioni = iniziali;
        c.prepara(*this);
        const std::string e = Errore();
        EXPECT_EQ(e.substr(0, prefisso.size()), prefisso) << c.caso << ": " << e;
        EXPECT_GT(e.size(), prefisso.size()) << c.caso;
        EXPECT_TRUE(NienteRicevuto()) << c.caso;
        EXPECT_TRUE(TemporaneiRimossi()) << c.caso;
    }
    // A malformed sender stops before the zip is made.
    impostazioni = iniziali;
    richiesta.Mail = "a@b.c";
    EXPECT_EQ(Errore(), "Formato e-mail non valido");
    EXPECT_TRUE(TemporaneiRimossi());
}

TEST_F(InvioFileLombardia, ACancelDuringASlowTransferIsATransferError)
{
    // Bytes that do not compress: the zip stays as large as the document.
    std::mt19937 random(3);
    std::string dati(6 << 20, '\0');
    for (char &c : dati) c = char(random());
    WriteFileContent(documento, dati);
    impostazioni.Indirizzo = Indirizzo("/slow");
    int64_t inviati = 0;
    eventi.OnProgresso = [&](int64_t sent, int64_t) { inviati = sent; };
    eventi.OnAnnulla = [&] { return inviati > 0; };
    const std::string e = Errore();
    EXPECT_EQ(e.rfind("Errore durante il trasferimento: ", 0), 0u) << e;
    EXPECT_TRUE(NienteRicevuto());
    EXPECT_TRUE(TemporaneiRimossi());
}
