#include "framework/ui/dlgAppConf.h"

#include "framework/AppConf.h"

#include <QCheckBox>
#include <QLabel>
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
    page->insertLayout(at, box);
    for (QCheckBox *check : {cbShowLogo, cbSplitHighResistance})
        connect(check, &QCheckBox::toggled, this, [this] { MarkModified(); });
    SetPanelCaptions();
}

void TAppConfForm::ReadSettings()
{
    TAppConf &conf = GetAppConf();
    cbShowLogo->setChecked(conf.GetShowLogoAPE());
    cbSplitHighResistance->setChecked(conf.GetSplitHighResistance());
    TAppConfFormBase::ReadSettings();
}

void TAppConfForm::WriteSettings()
{
    TAppConf &conf = GetAppConf();
    conf.SetShowLogoAPE(cbShowLogo->isChecked());
    conf.SetSplitHighResistance(cbSplitHighResistance->isChecked());
    TAppConfFormBase::WriteSettings();
}

void TAppConfForm::SetPanelCaptions()
{
    TAppConfFormBase::SetPanelCaptions();
    // Called by the base's constructor too, before these panels exist.
    if (panAPE == nullptr)
        return;
    panAPE->setText("  Attestato di prestazione energetica");
    panTermoigrometrica->setText("  Verifica termoigrometrica");
}

} // namespace kelvo::framework::ui
