#include "dlgDatiEdificio.h"

#include "editor/DatiEdificioDialoghi.h"
#include "framework/ui/Dialogs.h"

#include "editor/ui/PulsantiDialogo.h"
#include "editor/ui/impianti/frmArchiveTubazioni.h"
#include "archives/ui/FinestraArchivio.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdio>

namespace kelvo::editor::ui {

namespace {

const char *const kColonneDatiEdificio[] = {"Esposizione",
                                            "Altezza [m]",
                                            "Larghezza edificio adiacente [m]",
                                            "Distanza edificio adiacente (D)\r\n[m]",
                                            "Altezza edificio adiacente (H)\r\n[m]",
                                            "Parametro a edificio adiacente [m]",
                                            "Parametro b edificio adiacente [m]",
                                            "Inclinazione falda (alfa)\r\n[°]"};

// Three decimals with the decimal comma; empty for none.
QString TestoTreDecimali(const Variant &v)
{
    if (v.IsNullOrEmpty()) return {};
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v.AsFloat());
    return QString::fromLatin1(buf).replace('.', ',');
}

Variant ValoreItem(const QTableWidgetItem *item)
{
    if (!item) return Variant::Null();
    QString t = item->text().trimmed();
    if (t.isEmpty()) return Variant::Null();
    bool ok = false;
    const double v = t.replace(',', '.').toDouble(&ok);
    if (!ok) throw EWarning("Valore non valido: \"" + item->text().toStdString() + "\"");
    return Variant(v);
}

} // namespace

TfrmOstruzioniEdificio::TfrmOstruzioniEdificio(document::TDocument &Document, QWidget *parent)
    : QDialog(parent), document_(Document)
{
    setWindowTitle(QStringLiteral("Dati edificio adiacente"));
    auto *l = new QVBoxLayout(this);
    Griglia = new QTableWidget(8, 8, this);
    Griglia->setObjectName(QStringLiteral("Griglia"));
    for (int c = 0; c < 8; ++c)
        Griglia->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(kColonneDatiEdificio[c]).remove('\r')));
    Griglia->verticalHeader()->hide();
    Griglia->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The height is not asked; width, a, b and slope serve the summer-load method only.
    Griglia->setColumnHidden(1, true);
    const bool estivo = document_.HasMetodoCalcoloEstivo();
    for (int c : {2, 5, 6, 7}) Griglia->setColumnHidden(c, !estivo);
    const TOstruzioni o = LeggiOstruzioni(document_.DatiGenerali);
    for (int e = 0; e < 8; ++e) {
        auto *nome = new QTableWidgetItem(QString::fromUtf8(kEsposizioniOstruzioni[e]));
        nome->setFlags(nome->flags() & ~Qt::ItemIsEditable);
        Griglia->setItem(e, 0, nome);
        for (int v = 0; v < 7; ++v) {
            auto *item = new QTableWidgetItem(TestoTreDecimali(o[e][v]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Griglia->setItem(e, v + 1, item);
        }
    }
    l->addWidget(Griglia);
    l->addWidget(PulsantiOKAnnulla(this));
    resize(estivo ? 980 : 560, 340);
}

bool TfrmOstruzioniEdificio::Execute()
{
    while (exec() == QDialog::Accepted) {
        try {
            Conferma();
            return true;
        } catch (const EWarning &e) {
            framework::ui::MessageDlg(QString::fromStdString(e.Message()), framework::ui::TMsgDlgType::Warning,
                                      QMessageBox::Ok, this);
        }
    }
    return false;
}

void TfrmOstruzioniEdificio::Conferma()
{
    TOstruzioni o = LeggiOstruzioni(document_.DatiGenerali);
    for (int e = 0; e < 8; ++e)
        for (int v = 0; v < 7; ++v)
            if (!Griglia->isColumnHidden(v + 1)) o[e][v] = ValoreItem(Griglia->item(e, v + 1));
    ScriviOstruzioni(document_.DatiGenerali, o, !Griglia->isColumnHidden(1));
}

TfrmDatiEstivoEdificio::TfrmDatiEstivoEdificio(db::TDataSet &DatiGenerali, QWidget *parent)
    : QDialog(parent), dati_(DatiGenerali)
{
    setWindowTitle(QStringLiteral("Dati calcolo carichi estivi edificio"));
    auto *l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Profilo orario impianto raffrescamento:"), this));
    auto *g = new QGridLayout;
    const Variant v = dati_.FieldByName("ProfiloImpiantoRaff").Value();
    const std::array<bool, 24> ore = OreProfilo(v.IsNullOrEmpty() ? 0 : v.AsInt64());
    for (int h = 0; h < 24; ++h) {
        g->addWidget(new QLabel(QString::number(h), this), 0, h, Qt::AlignHCenter);
        Ore[size_t(h)] = new QCheckBox(this);
        Ore[size_t(h)]->setChecked(ore[size_t(h)]);
        g->addWidget(Ore[size_t(h)], 1, h, Qt::AlignHCenter);
    }
    l->addLayout(g);
    auto *importa = new QHBoxLayout;
    btnImportaProfilo = new QPushButton(QStringLiteral("Importa profilo da archivio di base"), this);
    btnImportaProfilo->setObjectName(QStringLiteral("btnImportaProfilo"));
    importa->addWidget(btnImportaProfilo);
    importa->addStretch(1);
    l->addLayout(importa);
    connect(btnImportaProfilo, &QPushButton::clicked, this, [this] { btnImportaProfiloClick(); });
    l->addWidget(PulsantiOKAnnulla(this));
}

void TfrmDatiEstivoEdificio::btnImportaProfiloClick()
{
    // A window of the dialog's own, so that it answers while the dialog is modal.
    auto *archivio = new TArchiveProfiliForm(this);
    archivio->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<TfrmDatiEstivoEdificio> dialogo(this);
    QPointer<TArchiveProfiliForm> finestra(archivio);
    archivio->ShowImport(nullptr, [dialogo, finestra](QObject *) {
        Variant maschera;
        if (!dialogo || !finestra || !finestra->ProfiloSelezionato(maschera)) return;
        const std::array<bool, 24> ore = OreProfilo(maschera.IsNullOrEmpty() ? 0 : maschera.AsInt64());
        for (int h = 0; h < 24; ++h) dialogo->Ore[size_t(h)]->setChecked(ore[size_t(h)]);
    });
    archives::ui::FitImportWindow(*archivio);
}

bool TfrmDatiEstivoEdificio::Execute()
{
    if (exec() != QDialog::Accepted) return false;
    Conferma();
    return true;
}

void TfrmDatiEstivoEdificio::Conferma()
{
    std::array<bool, 24> ore{};
    for (int h = 0; h < 24; ++h) ore[size_t(h)] = Ore[size_t(h)]->isChecked();
    if (dati_.State() != db::dsEdit && dati_.State() != db::dsInsert) dati_.Edit();
    dati_.FieldByName("ProfiloImpiantoRaff").SetValue(Variant(ProfiloDaOre(ore)));
}

} // namespace kelvo::editor::ui
