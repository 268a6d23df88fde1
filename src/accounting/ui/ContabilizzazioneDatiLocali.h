#pragma once
// Helpers of the accounting data pages: the period date editors, which
// refuse a date before the first accepted one and post at once.

#include "accounting/ContabilizzazioneStagioni.h"
#include "editor/ui/CampiPagina.h"
#include "framework/qxEditRules.h"
#include "framework/ui/framePageBase.h"
#include "framework/ui/qxEdit.h"

#include <cmath>

namespace kelvo::accounting::ui::dati_locali {

// TDateTime counts days from 30 December 1899, Julian day 2415019.
inline bool DataAmmessa(TDateTime d) { return DataPeriodoAmmessa(2415019LL + (long long)std::floor(d)); }

inline framework::ui::TqxDateEdit *CampoDataPeriodo(framework::ui::TPageBase &Page, const std::string &Campo)
{
    framework::ui::TqxDateEdit *e = editor::ui::CampoData(Page, Campo);
    // A date before the first accepted one is refused: the former one stays.
    e->Properties().OnValidate = [](Variant &Display, std::string &ErrorText, bool &Error) {
        TDateTime d = 0;
        const bool letta = Display.IsText() ? framework::TextToDate(Display.AsString(), d)
                                            : (Display.IsNumeric() && ((d = Display.AsFloat()), true));
        if (letta && !DataAmmessa(d)) {
            Error = true;
            ErrorText = "Data non ammessa: il periodo non può iniziare prima del 02/10/2014";
        }
    };
    QObject::connect(e, &framework::ui::TqxDateEdit::EditValueChanged, &Page, [&Page] {
        db::TDataSet *ds = Page.DataSource.DataSet();
        if (ds && (ds->State() == db::dsEdit || ds->State() == db::dsInsert)) ds->Post();
    });
    return e;
}

} // namespace kelvo::accounting::ui::dati_locali
