#pragma once
// The pages of the plant data and of the accounting data: a dwelling unit's
// radiator, the thermoregulation data and results, the general and forecast
// accounting and a season's final accounting.

namespace kelvo::framework::ui {
class TTreeForm;
}

namespace kelvo::accounting::ui {

void RegistraPagineDatiContabilizzazione(framework::ui::TTreeForm &tree);

} // namespace kelvo::accounting::ui
