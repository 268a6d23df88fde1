#pragma once
// Kelvo's options dialog: the framework's, with two options of the energy
// certificate and of the condensation check, and the map provider's
// settings, on the advanced page.

#include "framework/ui/dlgAppConfBase.h"

class QLineEdit;
class QPushButton;

namespace kelvo::framework::ui {

namespace AppConfTexts {
inline constexpr const char *MapKeyNotStored =
    "Impossibile memorizzare la chiave del servizio mappe nel portachiavi del desktop: resta in uso la chiave "
    "precedente.";
inline constexpr const char *MapKeyOwn = "Chiave personale memorizzata";
inline constexpr const char *MapKeyDefault = "Chiave del programma";
inline constexpr const char *MapKeyNoKeyring = "Senza portachiavi del desktop";
inline constexpr const char *MapKeyNoKeyringTip = "Senza portachiavi del desktop la chiave del servizio non si può cambiare";
} // namespace AppConfTexts

class TAppConfForm : public TAppConfFormBase {
    Q_OBJECT
public:
    explicit TAppConfForm(QWidget *owner = nullptr);

    void ReadSettings() override;
    void WriteSettings() override;
    void SetPanelCaptions() override;

    QLabel *panAPE = nullptr, *panTermoigrometrica = nullptr, *panMappa = nullptr;
    QCheckBox *cbShowLogo = nullptr, *cbSplitHighResistance = nullptr;
    // The map's service key goes to the desktop keyring only and is never
    // shown: the field starts empty, and an empty field keeps the key in use.
    // "Usa la chiave del programma" drops the user's own key.
    QLineEdit *edChiaveMappa = nullptr, *edIndirizzoTile = nullptr, *edIndirizzoRicerca = nullptr;
    QPushButton *btnChiaveMappaProgramma = nullptr;

private:
    void UpdateMapKey();
    bool forgetMapKey_ = false;
};

} // namespace kelvo::framework::ui
