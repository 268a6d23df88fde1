// A double click on a data-check row of a thermal zone lands on the field at
// fault: every control the zone checks address is found on the zone page (its
// tabs, the distribution and ventilation frames inside it), brought to the
// front and given the focus.

#include "FinestraEdificioProva.h"
#include "UiTestMain.h"

#include "document/TreeKinds.h"
#include "editor/ui/VaiAlControllo.h"
#include "editor/ui/zone/frameEdificioZona.h"
#include "framework/ui/Dialogs.h"
#include "lib/db/DataSet.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <map>

using namespace kelvo;
using namespace kelvo::editor::ui;
using kelvo::editor::ui::testing::ProgrammaConDati;

namespace {

// The name the address ends on: the control itself, or the grid of a band.
QString NomeAtteso(const std::string &indirizzo)
{
    QString p = QString::fromStdString(indirizzo.substr(0, indirizzo.find('|')));
    QStringList parti = p.split('.');
    if (parti.size() > 1 && parti.back().startsWith("Bands[")) parti.removeLast();
    return parti.back();
}

} // namespace

class VaiAlControlloZonaTest : public QObject {
    Q_OBJECT
private slots:
    void everyZoneRowLandsOnItsField()
    {
        ProgrammaConDati programma;
        testing::FinestraEdificio d;
        QVERIFY(d.form);
        // The audit tab shows with an energy audit.
        d.doc->DatiGenerali.Edit();
        d.doc->DatiGenerali.FieldByName("TipoCalcolo").SetValue(Variant(1));
        d.doc->DatiGenerali.Post();
        d.form->TreeForm()->DBTree.FullExpand();
        d.form->TreeForm()->Tree->ApplyState();
        QVERIFY(d.Focus(document::tree::kZonaTermica));
        auto *pagina = d.PaginaCorrente<TEdificioZonaFrame>();
        QVERIFY(pagina);
        d.window->activateWindow();
        // The addresses of the zone's rows: envelope, hot water and its limit,
        // audit, ventilation, and each service's emission, regulation and
        // distribution ("|n" the heating subsystem).
        const char *indirizzi[] = {
            "edArea", "edVolume", "ceMillesimi", "cbProduzioneACS", "ceVolumeAcqua", "GridCentrale",
            "cePostiLetto", "cbEPacsParam", "ceEPacsNum", "ceEPacsNum2", "ceEPacsGiorni",
            "edTempInvernale", "edTempEstiva", "edTempInvernaleMin3", "edTempEstivaMin3", "edTempMediaInvernaleMin3",
            "edTempMediaEstivaMin3", "edTempInvernaleMax3", "edTempEstivaMax3", "edFrazioneOreInvernale",
            "edFrazioneOreEstivo", "edFattoreRiduzione", "edNumeroPersone", "edCoefficiente", "edContributo",
            "GridApparecchiatura.Bands[0]", "GridApparecchiatura.Bands[1]", "GridApparecchiatura.Bands[2]",
            "GridCaricoView.Bands[2]", "GridCarico.Bands[3]", "GridCarico.Bands[1]", "GridOre",
            "GridLampada.Bands[1]", "GridLampada.Bands[2]", "cbClasse", "edVolumeRichiesto", "GridPeriodo",
            "GridPeriodoImpianto",
            "VentilazioneFrame.edPortataMinNaturale", "VentilazioneFrame.edFvet", "VentilazioneFrame.edCoeffEspVentoe",
            "VentilazioneFrame.edCoeffEspVentof", "VentilazioneFrame.edFCve", "VentilazioneFrame.edn50",
            "VentilazioneFrame.cbDirezioneFlussoVent", "VentilazioneFrame.edTImmissioneAriaInvernale",
            "VentilazioneFrame.edTImmissioneAriaEstiva", "VentilazioneFrame.edqvenight", "VentilazioneFrame.edEtaV",
            "VentilazioneFrame.ednSegnato",
            "edREmiss|0", "ceP|0", "ceNumTerm|0", "edFattoreCorrettivoEtaE|0", "ceRReg|0",
            "FrameDistrRisc.gbDistribuzioneAria|0", "FrameDistrRisc.ceTf|0", "FrameDistrRisc.ceTr|0",
            "FrameDistrRisc.edPortata|0", "FrameDistrRisc.gbDistribuzioneAcqua|0", "FrameDistrRisc.ceRDis|0",
            "FrameDistrACS.gbDistribuzioneAcqua", "FrameDistrACS.ceRDis",
            "edREmissRaff", "cePRaff", "ceNumTermRaff", "ceRRegRaff", "FrameDistrRaff.gbDistribuzioneAria",
            "FrameDistrRaff.ceTf", "FrameDistrRaff.ceTr", "FrameDistrRaff.edPortata",
            "FrameDistrRaff.gbDistribuzioneAcqua", "FrameDistrRaff.ceRDis",
        };
        // One control standing for several names: the set-point of every
        // operating mode.
        const std::map<std::string, QString> condivisi = {
            {"edTempInvernaleMin3", "edTempInvernale"}, {"edTempInvernaleMax3", "edTempInvernale"},
            {"edTempEstivaMin3", "edTempEstiva"},       {"edTempEstivaMax3", "edTempEstiva"},
        };
        QStringList mancanti;
        for (const char *indirizzo : indirizzi) {
            QWidget *w = VaiAlControllo(pagina, indirizzo);
            // A grid answers to its name with or without "View".
            QString atteso = NomeAtteso(indirizzo);
            if (auto c = condivisi.find(atteso.toStdString()); c != condivisi.end()) atteso = c->second;
            if (!w || (w->objectName() != atteso && w->objectName() + "View" != atteso)) {
                mancanti << QString(indirizzo) + " -> " + (w ? w->objectName() : QString("nothing"));
                continue;
            }
            // Its tabs came to the front: it shows where it can, and has the focus.
            for (QWidget *p = w; p && p != pagina; p = p->parentWidget())
                if (auto *schede = qobject_cast<QTabWidget *>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr);
                    schede && schede->indexOf(p) >= 0 && schede->isTabVisible(schede->indexOf(p)) &&
                    schede->currentWidget() != p)
                    mancanti << QString(indirizzo) + ": its tab stays behind";
            if (w->focusPolicy() != Qt::NoFocus && w->isVisible() && !w->hasFocus())
                mancanti << QString(indirizzo) + ": no focus";
        }
        for (const QString &m : mancanti) qWarning("%s", qPrintable(m));
        QVERIFY2(mancanti.isEmpty(), qPrintable(mancanti.join("\n")));
    }

    // "|n" on a heating subsystem's control shows the n-th subsystem; an
    // index past them changes nothing (and never adds one).
    void aRowOfTheSecondHeatingSubsystemShowsIt()
    {
        ProgrammaConDati programma;
        testing::FinestraEdificio d;
        QVERIFY(d.form);
        const framework::ui::TMessageHandler prima =
            framework::ui::SetMessageHandler([](const framework::ui::TMessageRequest &r) {
                return r.Buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
            });
        d.form->TreeForm()->DBTree.FullExpand();
        d.form->TreeForm()->Tree->ApplyState();
        QVERIFY(d.Focus(document::tree::kZonaTermica));
        auto *pagina = d.PaginaCorrente<TEdificioZonaFrame>();
        QVERIFY(pagina);
        QTabBar *sistemi = pagina->PanelSistemi[0];
        // "Aggiungi" makes the second heating subsystem.
        sistemi->setCurrentIndex(sistemi->count() - 1);
        framework::ui::test::TestProgram::Settle();
        pagina = d.PaginaCorrente<TEdificioZonaFrame>();
        QVERIFY(pagina);
        sistemi = pagina->PanelSistemi[0];
        QCOMPARE(sistemi->count(), 3);
        db::TDataSet &s = d.doc->Zone_Sistemi;
        sistemi->setCurrentIndex(0);
        framework::ui::test::TestProgram::Settle();
        const int primo = s.FieldByName("ID").AsInteger();
        const struct {
            const char *Indirizzo;
            int Scheda;
            bool Secondo;
        } casi[] = {{"ceNumTerm|1", 1, true},         {"edREmiss|0", 0, false},
                    {"FrameDistrRisc.ceTf|1", 1, true}, {"ceRReg|5", 1, true}};
        for (const auto &c : casi) {
            QVERIFY2(VaiAlControllo(pagina, c.Indirizzo), c.Indirizzo);
            framework::ui::test::TestProgram::Settle();
            QCOMPARE(sistemi->count(), 3);
            QCOMPARE(sistemi->currentIndex(), c.Scheda);
            QCOMPARE(s.FieldByName("ID").AsInteger() != primo, c.Secondo);
        }
        framework::ui::SetMessageHandler(prima);
    }
};

KELVO_UI_TEST(VaiAlControlloZonaTest);

#include "VaiAlControlloZonaTest.moc"
