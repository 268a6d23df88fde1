#include "framework/ui/dlgAppConf.h"

#include "framework/AppConf.h"
#include "framework/MapSettings.h"
#include "lib/util/Exceptions.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvo::framework::ui {

TAppConfForm::TAppConfForm(QWidget *owner) : TAppConfFormBase(owner)
{
    QVBoxLayout *page = AdvancedLayout();
    // Before the closing stretch of the page.
    const int at = page->count() - 1;
    auto *box = new QVBoxLayout;
    panAPE = AddSection(box);
    cbShowLogo = new QCheckBox("Stampa logo regionale");
    box->addWidget(cbShowLogo);
    panTermoigrometrica = AddSection(box);
    cbSplitHighResistance = new QCheckBox(QString::fromUtf8("Dividi strato con resistenza superiore a 0,25 m²K/W"));
    box->addWidget(cbSplitHighResistance);
    panMappa = AddSection(box);
    auto *map = new QFormLayout;
    edChiaveMappa = new QLineEdit;
    edChiaveMappa->setObjectName("edChiaveMappa");
    edChiaveMappa->setEchoMode(QLineEdit::Password);
    btnChiaveMappaProgramma = new QPushButton("Usa la chiave del programma");
    map->addRow("Chiave del servizio:", edChiaveMappa);
    auto *programKey = new QHBoxLayout;
    programKey->addWidget(btnChiaveMappaProgramma);
    programKey->addStretch(1);
    map->addRow(QString(), programKey);
    edIndirizzoTile = new QLineEdit;
    edIndirizzoTile->setObjectName("edIndirizzoTile");
    edIndirizzoTile->setToolTip(QString::fromUtf8(
        "Indirizzo https delle immagini, con {quadkey} oppure {x}, {y}, {z}; {view}, {subdomain}, {key}"));
    map->addRow("Indirizzo immagini della mappa:", edIndirizzoTile);
    edIndirizzoRicerca = new QLineEdit;
    edIndirizzoRicerca->setObjectName("edIndirizzoRicerca");
    edIndirizzoRicerca->setToolTip(QString::fromUtf8("Indirizzo https della ricerca, con {query} e {key}"));
    map->addRow(QString::fromUtf8("Indirizzo ricerca località:"), edIndirizzoRicerca);
    box->addLayout(map);
    page->insertLayout(at, box);
    for (QCheckBox *check : {cbShowLogo, cbSplitHighResistance})
        connect(check, &QCheckBox::toggled, this, [this] { MarkModified(); });
    for (QLineEdit *edit : {edChiaveMappa, edIndirizzoTile, edIndirizzoRicerca})
        connect(edit, &QLineEdit::textEdited, this, [this] { MarkModified(); });
    connect(btnChiaveMappaProgramma, &QPushButton::clicked, this, [this] {
        forgetMapKey_ = true;
        edChiaveMappa->clear();
        edChiaveMappa->setPlaceholderText(QString::fromUtf8(AppConfTexts::MapKeyDefault));
        btnChiaveMappaProgramma->setEnabled(false);
        MarkModified();
    });
    SetPanelCaptions();
}

void TAppConfForm::ReadSettings()
{
    TAppConf &conf = GetAppConf();
    cbShowLogo->setChecked(conf.GetShowLogoAPE());
    cbSplitHighResistance->setChecked(conf.GetSplitHighResistance());
    const TMapAddresses addresses = ReadMapAddresses(conf.GetIniFile());
    edIndirizzoTile->setText(QString::fromStdString(addresses.TileAddress));
    edIndirizzoRicerca->setText(QString::fromStdString(addresses.LocationAddress));
    forgetMapKey_ = false;
    UpdateMapKey();
    TAppConfFormBase::ReadSettings();
}

void TAppConfForm::UpdateMapKey()
{
    edChiaveMappa->clear();
    const bool keyring = GetServiceKeyStore().Available();
    const bool own = HasOwnMapKey(GetAppConf().GetIniFile());
    edChiaveMappa->setEnabled(keyring);
    edChiaveMappa->setPlaceholderText(QString::fromUtf8(
        !keyring ? AppConfTexts::MapKeyNoKeyring : own ? AppConfTexts::MapKeyOwn : AppConfTexts::MapKeyDefault));
    edChiaveMappa->setToolTip(keyring ? QString() : QString::fromUtf8(AppConfTexts::MapKeyNoKeyringTip));
    btnChiaveMappaProgramma->setEnabled(own);
}

void TAppConfForm::WriteSettings()
{
    TAppConf &conf = GetAppConf();
    // A refused address stops the writing before anything is written.
    WriteMapAddresses(conf.GetIniFile(),
                      {edIndirizzoTile->text().toStdString(), edIndirizzoRicerca->text().toStdString()});
    conf.SetShowLogoAPE(cbShowLogo->isChecked());
    conf.SetSplitHighResistance(cbSplitHighResistance->isChecked());
    const std::string key = edChiaveMappa->text().trimmed().toStdString();
    edChiaveMappa->clear();
    bool keyRefused = false;
    if (!key.empty())
        keyRefused = !StoreMapKey(conf.GetIniFile(), key);
    else if (forgetMapKey_)
        ForgetMapKey(conf.GetIniFile());
    forgetMapKey_ = false;
    UpdateMapKey();
    TAppConfFormBase::WriteSettings();
    if (keyRefused)
        throw EWarning(AppConfTexts::MapKeyNotStored);
}

void TAppConfForm::SetPanelCaptions()
{
    TAppConfFormBase::SetPanelCaptions();
    // Called by the base's constructor too, before these panels exist.
    if (panAPE == nullptr)
        return;
    panAPE->setText("  Attestato di prestazione energetica");
    panTermoigrometrica->setText("  Verifica termoigrometrica");
    panMappa->setText("  Mappa delle coordinate GIS");
}

} // namespace kelvo::framework::ui
