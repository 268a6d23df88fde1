// The Liguria certificate dialog on the small test building, offscreen: what
// it hides and relabels, the three measures with their Liguria columns, the
// one marked for use, and that opening stores nothing until "Applica".
#include "TestPaths.h"
#include "editor/EdificioProva.h"

#include "certificates/liguria/ui/dlgAttestatoPrestazioneEnergeticaLiguria.h"
#include "editor/EdificioOutput.h"
#include "engine/envelope/KelvoEngine.h"
#include "framework/KelvoUtils.h"
#include "framework/ui/Dialogs.h"
#include "lib/db/GenUtilsData.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTest>

namespace kelvo::certificates::ui {
namespace {

using framework::ui::TMessageRequest;

constexpr const char *kLigCoperturaDlg = "Coibentazione della copertura";
constexpr const char *kLigGeneratoreDlg = "Sostituzione generatore di calore";
constexpr const char *kLigParetiDlg = "Coibentazione delle strutture opache verticali rivolte verso l'esterno";
constexpr const char *kLigSolareDlg = "Installazione impianto solare termico";

class AttestatoLiguriaDialog : public editor::testing::EdificioProva {
public:
    std::vector<TMessageRequest> messages;
    framework::ui::TMessageHandler previous;
    void SetUp() override
    {
        EdificioProva::SetUp();
        Generali({{"DataApplicazione", editor::testing::kData2014}, {"MetodoCalcolo", 5}});
        previous = framework::ui::SetMessageHandler([this](const TMessageRequest &r) {
            messages.push_back(r);
            return QMessageBox::No;
        });
        std::string x = "<Document><Interventi>";
        for (const char *n : {kLigCoperturaDlg, kLigGeneratoreDlg, kLigParetiDlg, kLigSolareDlg})
            x += "<Intervento><Tipo>" + std::to_string(engine::IndiceIntervento(n)) + "</Tipo><Nome>" + n +
                 "</Nome><Emissioni>1.5</Emissioni></Intervento>";
        memo = x + "</Interventi></Document>";
        Esegui("UPDATE Certificazioni SET Interventi = ? WHERE ID = ?", Variant::Array({Variant(memo), Variant(certificazione)}));
        doc->Certificazioni.Requery();
        doc->Certificazioni.Locate("ID", certificazione);
    }
    void TearDown() override
    {
        framework::ui::SetMessageHandler(previous);
        EdificioProva::TearDown();
    }
    std::string Memorizzato()
    {
        return Valore("SELECT Interventi FROM Certificazioni WHERE ID = ?", certificazione).AsString();
    }
    static QString Nome(QTableWidget *g, int r)
    {
        auto *c = qobject_cast<QComboBox *>(g->cellWidget(r, 0));
        return c ? c->currentText() : QString();
    }
    static QCheckBox *Utilizza(QTableWidget *g, int r) { return qobject_cast<QCheckBox *>(g->cellWidget(r, 9)); }
    std::string memo;
};

TEST_F(AttestatoLiguriaDialog, TheLayoutIsNarrowedToTheRegionsData)
{
    TAttestatoPrestazioneEnergeticaLiguriaForm d;
    d.Prepare(*doc, true);
    d.show();
    EXPECT_TRUE(d.btnStampa->isHidden());
    EXPECT_TRUE(d.cbValidita->isHidden());
    EXPECT_TRUE(d.cbAttoNotorio->isHidden());
    EXPECT_EQ(d.cbRichiesta->count(), kMotiviLiguria);
    EXPECT_EQ(d.cbRichiesta->findText("Ristrutturazione importante"), -1);
    for (int i = 0; i < d.Pages->count(); ++i)
        EXPECT_EQ(d.Pages->isTabVisible(i), d.Pages->tabText(i) != "Soggetti") << d.Pages->tabText(i).toStdString();
    for (QGroupBox *g : d.gbImpianti) EXPECT_TRUE(g->isHidden());
    EXPECT_TRUE(d.btnToggleCertificatori->isHidden());
    bool numero = false;
    for (QLabel *l : d.findChildren<QLabel *>()) {
        EXPECT_NE(l->text(), "Ordine/Iscrizione");
        numero = numero || l->text() == "Numero";
    }
    EXPECT_TRUE(numero);
    ASSERT_TRUE(d.cbTipologiaCostruttiva && d.cbTipologiaEdilizia);
    EXPECT_EQ(d.cbTipologiaCostruttiva->count(), 3);
    EXPECT_EQ(d.cbTipologiaEdilizia->count(), 9);
    EXPECT_EQ(d.cbTipologiaEdilizia->itemData(8).toInt(), 9);
    EXPECT_EQ(d.GridInterventiLiguria->rowCount(), kRigheLiguria);
    EXPECT_EQ(d.GridInterventiLiguria->columnCount(), 10);
    QTableWidget *g = d.GridInterventiLiguria;
    EXPECT_EQ(g->horizontalHeaderItem(4)->text().replace('\n', ' '), QString::fromUtf8("Emissioni CO2 [t/anno]"));
    EXPECT_EQ(g->horizontalHeaderItem(9)->text(), "Utilizza");
    // Nothing cut: every heading line fits its column, and the achievable
    // row's name its own.
    d.show();
    for (int i = 0; i < d.Pages->count(); ++i)
        if (d.Pages->tabText(i) == "Raccomandazioni") d.Pages->setCurrentIndex(i);
    QCoreApplication::processEvents();
    const QFontMetrics fm = g->horizontalHeader()->fontMetrics();
    for (int c = 0; c < g->columnCount(); ++c)
        for (const QString &line : g->horizontalHeaderItem(c)->text().split('\n'))
            EXPECT_LE(fm.horizontalAdvance(line), g->columnWidth(c) - 6) << line.toStdString();
    // The measures' list shows whole names, wider than their cell.
    auto *combo = qobject_cast<QComboBox *>(g->cellWidget(0, 0));
    ASSERT_TRUE(combo);
    for (int i = 0; i < combo->count(); ++i)
        EXPECT_LE(combo->view()->fontMetrics().horizontalAdvance(combo->itemText(i)), combo->view()->minimumWidth())
            << combo->itemText(i).toStdString();
    const QTableWidgetItem *per = d.GridPERLiguria->item(0, 0);
    ASSERT_TRUE(per);
    const QRect needed = d.GridPERLiguria->fontMetrics().boundingRect(
        QRect(0, 0, d.GridPERLiguria->columnWidth(0) - 6, 1000), Qt::TextWordWrap, per->text());
    EXPECT_LE(needed.width(), d.GridPERLiguria->columnWidth(0) - 6);
    EXPECT_LE(needed.height(), d.GridPERLiguria->rowHeight(0)) << d.GridPERLiguria->columnWidth(0);
}

TEST_F(AttestatoLiguriaDialog, OpeningPrunesTheViewAndApplicaStoresIt)
{
    {
        TAttestatoPrestazioneEnergeticaLiguriaForm d;
        d.Prepare(*doc, true);
        d.show();
        EXPECT_EQ(Nome(d.GridInterventiLiguria, 0), kLigCoperturaDlg);
        EXPECT_EQ(Nome(d.GridInterventiLiguria, 1), kLigGeneratoreDlg);
        EXPECT_EQ(Nome(d.GridInterventiLiguria, 2), kLigSolareDlg);
        // One decimal, in the program's number format.
        EXPECT_EQ(d.GridInterventiLiguria->item(0, 4)->text().replace(',', '.'), "1.5");
        EXPECT_EQ(Memorizzato(), memo);
        // Closed without "Applica": the stored text as it was, no question.
        QTest::mouseClick(d.btnAnnulla, Qt::LeftButton);
        EXPECT_TRUE(messages.empty());
    }
    EXPECT_EQ(Memorizzato(), memo);

    TAttestatoPrestazioneEnergeticaLiguriaForm d;
    d.Prepare(*doc, true);
    d.show();
    EXPECT_TRUE(d.btnApplica->isEnabled());
    QTest::mouseClick(d.btnApplica, Qt::LeftButton);
    const std::string stored = Memorizzato();
    EXPECT_EQ(stored.find(kLigParetiDlg), std::string::npos) << stored;
    EXPECT_NE(stored.find(kLigSolareDlg), std::string::npos) << stored;
}

TEST_F(AttestatoLiguriaDialog, MarkingAMeasureForUseClearsTheOthers)
{
    TAttestatoPrestazioneEnergeticaLiguriaForm d;
    d.Prepare(*doc, true);
    d.show();
    for (int r = 0; r < kRigheLiguria; ++r) EXPECT_FALSE(Utilizza(d.GridInterventiLiguria, r)->isChecked());
    Utilizza(d.GridInterventiLiguria, 0)->click();
    Utilizza(d.GridInterventiLiguria, 1)->click();
    EXPECT_FALSE(Utilizza(d.GridInterventiLiguria, 0)->isChecked());
    EXPECT_TRUE(Utilizza(d.GridInterventiLiguria, 1)->isChecked());
    EXPECT_FALSE(Utilizza(d.GridInterventiLiguria, 2)->isChecked());
    EXPECT_TRUE(d.ModelloLiguria()->Righe[1].Utilizza.AsBoolean());
    Utilizza(d.GridInterventiLiguria, 1)->click();
    for (int r = 0; r < kRigheLiguria; ++r) EXPECT_FALSE(Utilizza(d.GridInterventiLiguria, r)->isChecked()) << r;
    EXPECT_TRUE(d.btnApplica->isEnabled());
    // A typed value reaches the model; a text that is no number is refused.
    d.GridInterventiLiguria->item(0, 1)->setText("82.5");
    EXPECT_DOUBLE_EQ(d.ModelloLiguria()->Valore(0, 0).AsFloat(), 82.5);
    d.GridInterventiLiguria->item(1, 5)->setText(QString("12") + QChar(framework::KelvoFormatSettings().ThousandSeparator) + "500");
    EXPECT_DOUBLE_EQ(d.ModelloLiguria()->Valore(1, 4).AsFloat(), 12500);
    d.GridPERLiguria->item(0, 4)->setText("abc");
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(d.ModelloLiguria()->Valore(-1, 3).IsNull());
    EXPECT_TRUE(d.GridPERLiguria->item(0, 4)->text().isEmpty());
}

TEST_F(AttestatoLiguriaDialog, TheCertificationPageFindsTheDialogRegistered)
{
    RegistraAttestatoLiguria();
    EXPECT_TRUE(editor::DestinazioneRegistrata("TAttestatoPrestazioneEnergeticaLiguriaForm"));
}

} // namespace
} // namespace kelvo::certificates::ui
