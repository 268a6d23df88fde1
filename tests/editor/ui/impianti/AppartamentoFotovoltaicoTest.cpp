// The two-room flat typed through the pages, calculated, then given a
// photovoltaic field on the roof as a new user adds one: an electric plant,
// its photovoltaic generator typed on the electric generator pages, the
// thermal plant linked to it on its page; calculated again, the field's
// production reaches the flat's results and lowers its non-renewable
// primary energy.

#include "../AppartamentoProva.h"
#include "UiTestMain.h"

#include "editor/EdificioRisultati.h"
#include "editor/ui/impianti/frameEdificioGeneratoreFV.h"
#include "editor/ui/impianti/frameGeneratoreEnergiaElettrica.h"
#include "engine/plants/CentraliElettriche.h"

#include <cmath>

using namespace kelvo;
using namespace kelvo::editor::ui;
using kelvo::editor::ui::testing::Appartamento;
using kelvo::editor::ui::testing::CalcolaAppartamento;
using kelvo::editor::ui::testing::Digita;
using kelvo::editor::ui::testing::DigitaAppartamento;
using kelvo::editor::ui::testing::MostraScheda;
using kelvo::editor::ui::testing::ProgrammaAppartamento;
using kelvo::editor::ui::testing::Scegli;

namespace {

double Anno(const engine::IUNIDoubleCollectionPtr &mesi)
{
    double somma = 0;
    for (int m = 1; m <= 12; ++m) somma += mesi->GetValue(m);
    return somma;
}

} // namespace

class AppartamentoFotovoltaicoTest : public QObject {
    Q_OBJECT
private slots:
    void aPhotovoltaicFieldTypedThroughThePagesReachesTheResults()
    {
        try {
            Percorso();
        } catch (const std::exception &e) {
            QFAIL(e.what());
        }
    }

private:
    void Percorso()
    {
        ProgrammaAppartamento programma;
        RegistraPagineGeneratoriElettrici();
        Appartamento d;
        DigitaAppartamento(d);
        if (QTest::currentTestFailed()) return;
        CalcolaAppartamento(d);
        if (QTest::currentTestFailed()) return;
        const double senza = editor::RigheCertificazioni(*d.doc, d.doc->GetEngine()).at(0).EPgl;

        // An electric plant with a monocrystalline field of 20 m² facing south, tilted 30°.
        QVERIFY(d.Focus(document::tree::kCentraliElettriche));
        const int elettrica = d.Menu("btnNuovaCentraleElettrica", "Centrale elettrica");
        QVERIFY(elettrica > 0);
        QVERIFY(d.FocusID(elettrica));
        const int campo = d.Menu("btnNuovoGeneratoreFV", "Campo fotovoltaico");
        QVERIFY(campo > 0);
        auto *host = qobject_cast<TGeneratoreEnergiaElettricaFrameBase *>(d.Pagina());
        QVERIFY2(host, d.Pagina() ? d.Pagina()->metaObject()->className() : "no page");
        auto *fv = qobject_cast<TEdificioGeneratoreFVFrame *>(host->MultiPage->CurrentPage());
        QVERIFY(fv);
        Scegli(fv->cbTipoCalcoloPotenza, 0);
        Scegli(fv->cbTipoCelle, 1);
        Digita(fv->ceAreaCaptante, "20");
        Scegli(fv->cbMetodoCalcolo, 0);
        MostraScheda(fv->ceInclinazione);
        Digita(fv->ceInclinazione, "30");
        Digita(fv->ceOrientamento, "0");
        Scegli(fv->cbIntegrazione, 2);
        MostraScheda(fv->GridAlbedo);
        for (int m = 0; m < 12; ++m) fv->GridAlbedo->item(0, m)->setData(Qt::EditRole, 0.2);
        d.Conferma();
        const double picco = d.Valore("SELECT Potenza FROM GeneratoriElettrici WHERE ID = ?", campo).AsFloat();
        QVERIFY2(picco > 0, qPrintable(d.messaggi.join("|")));
        QCOMPARE(d.Valore("SELECT solInclinazione FROM GeneratoriElettrici WHERE ID = ?", campo).AsFloat(), 30.0);

        // The flat's thermal plant draws on it: "Centrali elettriche" on the plant page.
        QVERIFY(d.Focus(document::tree::kCentraleTermica));
        const int centrale = d.form->FocusedID();
        auto *impianto = qobject_cast<TEdificioCentraleTermicaFrame *>(d.Pagina());
        QVERIFY(impianto);
        impianto->PageControl1->setCurrentWidget(impianto->tabCentraliElettriche);
        framework::ui::test::TestProgram::Settle();
        impianto->ScegliCentraleElettrica = [elettrica](const std::vector<std::pair<int, std::string>> &centrali) {
            for (const auto &[id, nome] : centrali)
                if (id == elettrica) return id;
            return 0;
        };
        impianto->btnImportaCentraleElettrica->click();
        framework::ui::test::TestProgram::Settle();
        QCOMPARE(impianto->edCentraleElettrica->text(), QString("Centrale elettrica"));
        d.Conferma();
        QCOMPARE(d.Valore("SELECT ID_FV FROM CentraliTermiche WHERE ID = ?", centrale).AsInteger(), elettrica);

        CalcolaAppartamento(d);
        if (QTest::currentTestFailed()) return;
        const engine::IUNIEnginePtr motore = d.doc->GetEngine();
        QCOMPARE(motore->GetCentraliElettriche()->GetCount(), 1);
        const engine::IUNICentraleElettricaPtr prodotta = motore->GetCentraliElettriche()->GetItem(0);
        // Some 1,000 to 1,600 kWh a year for each peak kW in the Po valley.
        const double produzione = Anno(prodotta->GetQelprod());
        QVERIFY2(produzione > 900 * picco && produzione < 1700 * picco,
                 qPrintable(QString("%1 kWh from %2 kWp").arg(produzione).arg(picco)));
        // What the plant's auxiliaries draw is covered in part by the field.
        QVERIFY2(Anno(prodotta->GetQelused()) > 0, qPrintable(QString::number(Anno(prodotta->GetQelused()))));
        const double con = editor::RigheCertificazioni(*d.doc, motore).at(0).EPgl;
        QVERIFY2(con < senza, qPrintable(QString("EPgl,nren %1 with the field, %2 without").arg(con).arg(senza)));
        qInfo("PV %.0f kWh from %.2f kWp; EPgl,nren %.1f -> %.1f", produzione, picco, senza, con);
    }
};

KELVO_UI_TEST(AppartamentoFotovoltaicoTest);

#include "AppartamentoFotovoltaicoTest.moc"
