#pragma once
// What the thermal-zone chooser shows: the building part of the project tree
// (the complex, its buildings, their dwelling units and their heated zones).

#include "lib/util/Variant.h"

#include <optional>
#include <string>
#include <vector>

namespace kelvo::document {
class TDocument;
}

namespace kelvo::exchange {

struct TNodoSelezioneZone {
    int ID = 0;
    Variant ParentID;
    std::string Nome;
    int Posizione = 0;
    int Tipo = 0;
};

// The tree rows of those four kinds, by parent and position.
std::vector<TNodoSelezioneZone> NodiSelezioneZone(document::TDocument &Document);
// The ID of the complex's node, where the chooser's tree starts.
std::optional<int> RadiceSelezioneZone(const std::vector<TNodoSelezioneZone> &Nodi);
// The children of a node, by position.
std::vector<const TNodoSelezioneZone *> FigliSelezioneZone(const std::vector<TNodoSelezioneZone> &Nodi, int ID);

} // namespace kelvo::exchange
