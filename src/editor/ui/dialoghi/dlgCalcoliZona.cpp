#include "dlgCalcoliZona.h"

#include "editor/ui/PulsantiDialogo.h"
#include "framework/ui/qxEdit.h"
#include "lib/db/DataSet.h"
#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

namespace kelvo::editor::ui {

using framework::ui::TqxCurrencyEdit;

namespace {

TqxCurrencyEdit *EditNumero(QWidget *parent, const char *nome, int decimali, std::optional<double> min = std::nullopt,
                            std::optional<double> max = std::nullopt)
{
    auto *e = new TqxCurrencyEdit(parent);
    e->setObjectName(QString::fromUtf8(nome));
    e->SetDecimalPlaces(decimali);
    e->SetNullable(true);
    if (min) e->SetMinValue(*min);
    if (max) e->SetMaxValue(*max);
    e->setMinimumWidth(100);
    return e;
}

QLineEdit *Risultato(QWidget *parent, const char *nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromUtf8(nome));
    e->setReadOnly(true);
    e->setMinimumWidth(100);
    return e;
}

double ValoreEdit(const TqxCurrencyEdit *e)
{
    const Variant v = e->CurrentValue();
    return v.IsNullOrEmpty() ? 0.0 : v.AsFloat();
}

// The number with the decimals given and the Italian separator.
QString TestoDecimali(double v, int decimali)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimali, v);
    return QString::fromUtf8(buf).replace('.', ',');
}

void OgniModifica(TqxCurrencyEdit *e, QObject *ctx, const std::function<void()> &f)
{
    QObject::connect(e, &QLineEdit::textChanged, ctx, f);
    QObject::connect(e, &TqxCurrencyEdit::EditValueChanged, ctx, f);
}

} // namespace

// --- hot-water volume ---------------------------------------------------------------

TCalcolaVolumeAcquaForm::TCalcolaVolumeAcquaForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Volume richiesto acqua calda sanitaria"));
    auto *l = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    cbAttivita = new QComboBox(this);
    cbAttivita->setObjectName(QStringLiteral("cbAttivita"));
    edFabbisogno = EditNumero(this, "edFabbisogno", 1, 0.0);
    edUnita = EditNumero(this, "edUnita", 0, 0.0, 1000.0);
    edVolume = Risultato(this, "edVolume");
    lblUnita = new QLabel(this);
    lblSuggerimento = new QLabel(QStringLiteral("ⓘ"), this);
    lblSuggerimento->setObjectName(QStringLiteral("lblSuggerimento"));
    lblSuggerimento->setToolTip(QStringLiteral("<b>Numero di coperti. </b><br>Questo valore può essere determinato "
                                               "moltiplicando l'occupazione convenzionale per 1,5."));
    f->addRow(QStringLiteral("Tipo di attività"), cbAttivita);
    f->addRow(QStringLiteral("Fabbisogno giornaliero specifico [l/g]"), edFabbisogno);
    auto *riga = new QHBoxLayout;
    riga->addWidget(edUnita);
    riga->addWidget(lblSuggerimento);
    riga->addStretch(1);
    f->addRow(lblUnita, riga);
    f->addRow(QStringLiteral("Volume richiesto ACS [l/g]"), edVolume);
    l->addLayout(f);
    Pulsanti = PulsantiOKAnnulla(this);
    l->addWidget(Pulsanti);
    connect(cbAttivita, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0 && i < static_cast<int>(attivita_.size())) edFabbisogno->SetEditValue(Variant(attivita_[i].Fabbisogno));
        Ricalcola();
    });
    OgniModifica(edFabbisogno, this, [this] { Ricalcola(); });
    OgniModifica(edUnita, this, [this] { Ricalcola(); });
}

bool TCalcolaVolumeAcquaForm::Prepara(db::TDataSet &Zona, bool FabbisognoModificabile)
{
    const Variant classe = Zona.FieldByName("Classificazione").Value();
    attivita_ = AttivitaACS(classe);
    if (attivita_.empty()) return false;
    cbAttivita->blockSignals(true);
    cbAttivita->clear();
    for (const auto &a : attivita_) cbAttivita->addItem(QString::fromStdString(a.Nome));
    const Variant tipo = Zona.FieldByName("TipologiaAttivita").Value();
    const int t = tipo.IsNullOrEmpty() ? -1 : tipo.AsInteger();
    cbAttivita->setCurrentIndex(t >= 0 && t < cbAttivita->count() ? t : -1);
    cbAttivita->blockSignals(false);
    edFabbisogno->SetEditValue(cbAttivita->currentIndex() >= 0 ? Variant(attivita_[cbAttivita->currentIndex()].Fabbisogno)
                                                               : Variant::Null());
    edFabbisogno->setReadOnly(!FabbisognoModificabile);
    edUnita->SetEditValue(Zona.FieldByName("NumeroUnita").Value());
    lblUnita->setText(QString::fromStdString(DidascaliaUnitaACS(classe)));
    lblSuggerimento->setVisible(SuggerimentoCoperti(classe));
    Ricalcola();
    return true;
}

bool TCalcolaVolumeAcquaForm::Execute(db::TDataSet &Zona, bool FabbisognoModificabile)
{
    if (!Prepara(Zona, FabbisognoModificabile)) return false;
    return exec() == QDialog::Accepted;
}

void TCalcolaVolumeAcquaForm::Ricalcola()
{
    volume_ = VolumeACS(ValoreEdit(edFabbisogno), ValoreEdit(edUnita));
    edVolume->setText(TestoDecimali(volume_, 1));
}

int TCalcolaVolumeAcquaForm::GetTipologiaAttivita() const { return cbAttivita->currentIndex(); }

int TCalcolaVolumeAcquaForm::GetNumeroUnita() const
{
    return static_cast<int>(std::lround(ValoreEdit(edUnita)));
}

// --- summer terminal power -------------------------------------------------------------

TCalcolaPotenzaEstiva::TCalcolaPotenzaEstiva(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Calcola potenza estiva"));
    auto *l = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    edTotale = Risultato(this, "edTotale");
    edNumero = EditNumero(this, "edNumero", 0, 0.0);
    edP = Risultato(this, "edP");
    f->addRow(QStringLiteral("Potenza termica estiva [W]"), edTotale);
    f->addRow(QStringLiteral("Numero unità terminali"), edNumero);
    f->addRow(QStringLiteral("Potenza termica unitaria [W]"), edP);
    l->addLayout(f);
    Pulsanti = PulsantiOKAnnulla(this);
    l->addWidget(Pulsanti);
    OgniModifica(edNumero, this, [this] { Ricalcola(); });
}

void TCalcolaPotenzaEstiva::Prepara(db::TDataSet &Sistema, db::TADOConnection &Connection)
{
    totale_ = PotenzaEstivaZona(Connection, Sistema.FieldByName("ParentID").Value());
    edTotale->setText(TestoDecimali(totale_, 0));
    edNumero->SetEditValue(Sistema.FieldByName("NumTerm").Value());
    Ricalcola();
}

bool TCalcolaPotenzaEstiva::Execute(db::TDataSet &Sistema, db::TADOConnection &Connection)
{
    Prepara(Sistema, Connection);
    return exec() == QDialog::Accepted;
}

int TCalcolaPotenzaEstiva::GetNumTerm() const { return static_cast<int>(std::lround(ValoreEdit(edNumero))); }

void TCalcolaPotenzaEstiva::Ricalcola()
{
    p_ = PotenzaUnitaria(totale_, GetNumTerm());
    edP->setText(TestoDecimali(p_, 0));
}

// --- vapour flow ------------------------------------------------------------------------

TCalcolaGwvForm::TCalcolaGwvForm(db::TADOConnection *Archivio, QWidget *parent) : QDialog(parent), archivio_(Archivio)
{
    setWindowTitle(QStringLiteral("Calcola portata massica di vapore d'acqua"));
    auto *l = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    edClassificazione = Risultato(this, "edClassificazione");
    edClassificazione->setMinimumWidth(320);
    cbDestinazione = new QComboBox(this);
    cbDestinazione->setObjectName(QStringLiteral("cbDestinazione"));
    edGwv = Risultato(this, "edGwv");
    f->addRow(QStringLiteral("Classificazione"), edClassificazione);
    f->addRow(QStringLiteral("Destinazione d'uso"), cbDestinazione);
    f->addRow(QStringLiteral("Portata massica di vapore d'acqua [g/h]"), edGwv);
    l->addLayout(f);
    l->addWidget(PulsantiOKAnnulla(this));
    connect(cbDestinazione, &QComboBox::currentIndexChanged, this, [this] {
        const QVariant v = cbDestinazione->currentData();
        edGwv->setText(v.isValid() ? TestoDecimali(v.toDouble(), 0) : QString());
    });
}

void TCalcolaGwvForm::Prepara(db::TDataSet &Zona)
{
    const Variant classe = Zona.FieldByName("Classificazione").Value();
    edClassificazione->clear();
    if (archivio_ && !classe.IsNullOrEmpty()) {
        const Variant r = db::LookupValue(*archivio_, "SELECT Classificazione, Descrizione FROM Classificazioni WHERE ID = ?",
                                          classe);
        if (!r.IsNullOrEmpty())
            edClassificazione->setText(QString::fromStdString(r[0].AsString() + "  " + r[1].AsString()));
    }
    cbDestinazione->clear();
    for (const auto &d : DestinazioniGwv(classe)) cbDestinazione->addItem(QString::fromUtf8(d.Nome), d.Portata);
    cbDestinazione->setCurrentIndex(cbDestinazione->count() > 0 ? 0 : -1);
    if (cbDestinazione->count() == 0) edGwv->clear();
}

bool TCalcolaGwvForm::Execute(db::TDataSet &Zona)
{
    Prepara(Zona);
    return exec() == QDialog::Accepted;
}

Variant TCalcolaGwvForm::GetGwv() const
{
    const QVariant v = cbDestinazione->currentData();
    return v.isValid() ? Variant(v.toDouble()) : Variant::Null();
}

// --- hourly set points ---------------------------------------------------------------------

TfrmDatiDiagnosiTemperatura::TfrmDatiDiagnosiTemperatura(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Dati calcolo temperatura media di set-point"));
    auto *l = new QVBoxLayout(this);
    Griglia = new QTableWidget(1, 24, this);
    Griglia->setObjectName(QStringLiteral("Griglia"));
    QStringList ore;
    for (int h = 0; h < 24; ++h) ore << QString::number(h);
    Griglia->setHorizontalHeaderLabels(ore);
    Griglia->setVerticalHeaderLabels({QStringLiteral("T [°C]")});
    Griglia->horizontalHeader()->setDefaultSectionSize(44);
    Griglia->setMinimumWidth(24 * 44 + 60);
    Griglia->setMaximumHeight(70);
    l->addWidget(Griglia);
    l->addWidget(PulsantiOKAnnulla(this));
    // A value outside the bounds goes back to the nearest bound.
    connect(Griglia, &QTableWidget::cellChanged, this, [this](int r, int c) {
        if (!limiti_) return;
        QTableWidgetItem *it = Griglia->item(r, c);
        if (!it) return;
        bool ok = false;
        const double v = it->text().replace(',', '.').toDouble(&ok);
        if (!ok) return;
        if (v < min_ || v > max_) {
            QSignalBlocker b(Griglia);
            it->setText(TestoDecimali(v < min_ ? min_ : max_, 1));
        }
    });
}

void TfrmDatiDiagnosiTemperatura::Prepara(const std::string &Ore, const Variant &SetPoint)
{
    limiti_ = LimitiSetPoint(SetPoint, min_, max_);
    const auto valori = OreDaTesto(Ore);
    QSignalBlocker b(Griglia);
    for (int h = 0; h < 24; ++h)
        Griglia->setItem(0, h, new QTableWidgetItem(TestoDecimali(valori[h].AsFloat(), 1)));
}

bool TfrmDatiDiagnosiTemperatura::Limiti(double &Minimo, double &Massimo) const
{
    Minimo = min_;
    Massimo = max_;
    return limiti_;
}

void TfrmDatiDiagnosiTemperatura::Leggi()
{
    std::vector<Variant> valori;
    for (int h = 0; h < 24; ++h) {
        QTableWidgetItem *it = Griglia->item(0, h);
        bool ok = false;
        const double v = it ? it->text().replace(',', '.').toDouble(&ok) : 0;
        valori.push_back(ok ? Variant(v) : Variant::Null());
    }
    ore_ = TestoDaOre(valori);
    media_ = MediaOre(valori);
}

bool TfrmDatiDiagnosiTemperatura::Execute(const std::string &Ore, const Variant &SetPoint)
{
    Prepara(Ore, SetPoint);
    if (exec() != QDialog::Accepted) return false;
    Leggi();
    return true;
}

// --- hour fraction, shading, reduction factor, lighting ---------------------------------------------

TfrmCalcolaFrazioneOreFunzionamento::TfrmCalcolaFrazioneOreFunzionamento(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Calcola frazione di ore settimanali "));
    auto *l = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    edGiorni = EditNumero(this, "edGiorni", 0, 0.0, 7.0);
    edOre = EditNumero(this, "edOre", 1, 0.0, 24.0);
    edFrazione = Risultato(this, "edFrazione");
    lblFrazione = new QLabel(QStringLiteral("Frazione"), this);
    f->addRow(QStringLiteral("Num. giorni accensione settimanali"), edGiorni);
    f->addRow(QStringLiteral("Ore accensione giornaliere"), edOre);
    f->addRow(lblFrazione, edFrazione);
    l->addLayout(f);
    l->addWidget(PulsantiOKAnnulla(this));
    OgniModifica(edGiorni, this, [this] { Ricalcola(); });
    OgniModifica(edOre, this, [this] { Ricalcola(); });
}

void TfrmCalcolaFrazioneOreFunzionamento::Ricalcola()
{
    frazione_ = FrazioneOre(ValoreEdit(edGiorni), ValoreEdit(edOre));
    edFrazione->setText(TestoDecimali(frazione_, 3));
}

bool TfrmCalcolaFrazioneOreFunzionamento::Execute()
{
    edGiorni->SetEditValue(Variant::Null());
    edOre->SetEditValue(Variant::Null());
    Ricalcola();
    return exec() == QDialog::Accepted;
}

TfrmFattoreSchermature::TfrmFattoreSchermature(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Fattore di riduzione schermature"));
    auto *l = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    edFattore = EditNumero(this, "edFattore", 2, 0.0, 1.0);
    f->addRow(QStringLiteral("Fattore di riduzione:"), edFattore);
    l->addLayout(f);
    l->addWidget(PulsantiOKAnnulla(this));
}

bool TfrmFattoreSchermature::Execute()
{
    edFattore->SetEditValue(Variant::Null());
    return exec() == QDialog::Accepted;
}

double TfrmFattoreSchermature::GetFattore() const { return FattoreSchermature(ValoreEdit(edFattore)); }

TfrmCalcolaFattoreRiduzione::TfrmCalcolaFattoreRiduzione(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Calcolo fattore di riduzione"));
    auto *l = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    edOreOccupanti = EditNumero(this, "edOreOccupanti", 0, 0.0, 24.0);
    edOreApparecchiature = EditNumero(this, "edOreApparecchiature", 0, 0.0, 24.0);
    edFattore = Risultato(this, "edFattore");
    f->addRow(QStringLiteral("Ore medie occupazione giornaliere"), edOreOccupanti);
    f->addRow(QStringLiteral("Ore medie accensione giornaliere"), edOreApparecchiature);
    f->addRow(QStringLiteral("Fattore di riduzione"), edFattore);
    l->addLayout(f);
    l->addWidget(PulsantiOKAnnulla(this));
    OgniModifica(edOreOccupanti, this, [this] { Ricalcola(); });
    OgniModifica(edOreApparecchiature, this, [this] { Ricalcola(); });
}

void TfrmCalcolaFattoreRiduzione::Prepara(const Variant &OreOccupanti, const Variant &OreApparecchiature)
{
    edOreOccupanti->SetEditValue(OreOccupanti);
    edOreApparecchiature->SetEditValue(OreApparecchiature);
    Ricalcola();
}

bool TfrmCalcolaFattoreRiduzione::Execute(const Variant &OreOccupanti, const Variant &OreApparecchiature)
{
    Prepara(OreOccupanti, OreApparecchiature);
    return exec() == QDialog::Accepted;
}

void TfrmCalcolaFattoreRiduzione::Ricalcola()
{
    fattore_ = FattoreRiduzione(ValoreEdit(edOreOccupanti), ValoreEdit(edOreApparecchiature));
    edFattore->setText(TestoDecimali(fattore_, 3));
}

int TfrmCalcolaFattoreRiduzione::GetOreOccupanti() const { return OreIlluminazione(ValoreEdit(edOreOccupanti)); }
int TfrmCalcolaFattoreRiduzione::GetOreApparecchiature() const
{
    return OreIlluminazione(ValoreEdit(edOreApparecchiature));
}

TfrmOreMedieIlluminazione::TfrmOreMedieIlluminazione(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Ore medie di accensione giornaliere"));
    auto *l = new QVBoxLayout(this);
    auto *f = new QFormLayout;
    edOre = EditNumero(this, "edOre", 1, 0.0, 24.0);
    f->addRow(QStringLiteral("Ore medie di accensione giornaliere:"), edOre);
    l->addLayout(f);
    l->addWidget(PulsantiOKAnnulla(this));
}

bool TfrmOreMedieIlluminazione::Execute()
{
    edOre->SetEditValue(Variant::Null());
    return exec() == QDialog::Accepted;
}

int TfrmOreMedieIlluminazione::GetOre() const { return OreIlluminazione(ValoreEdit(edOre)); }

} // namespace kelvo::editor::ui
