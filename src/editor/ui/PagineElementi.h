#pragma once
// The pages of the building's elements for their tree kinds: buildings,
// dwelling units, storage tanks, thermal bridges, unheated zones,
// structures and doors, rooms and the elements of a room.

namespace kelvo::editor::ui {

void RegistraPagineElementi();

} // namespace kelvo::editor::ui
