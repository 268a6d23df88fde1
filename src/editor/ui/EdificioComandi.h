#pragma once
// Puts the calculate and output commands of the building editor and the
// certification page into the building window: its command hooks and its
// page registry. Called once at program start.

namespace kelvo::editor::ui {

void CollegaComandiEdificio();

} // namespace kelvo::editor::ui
