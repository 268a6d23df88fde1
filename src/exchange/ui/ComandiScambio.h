#pragma once
// The data-exchange commands of the document window.

class QWidget;

namespace kelvo::document {
class TDocument;
}

namespace kelvo::exchange::ui {

// Asks for the zones and copies their energy needs; confirms when copied.
// Raises EWarning without calculation.
void EsportaFabbisogno(document::TDocument &Document, QWidget *Parent);

} // namespace kelvo::exchange::ui
