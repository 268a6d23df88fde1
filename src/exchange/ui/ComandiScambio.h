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

// Copies the layout document (the floor plan when the project is drawn with
// it) and the plant document; each confirms when copied.
void EsportaLayout(document::TDocument &Document, QWidget *Parent);
void EsportaImpianti(document::TDocument &Document, QWidget *Parent);
// Copies the environmental document and confirms; the caller has checked the
// calculation and settled pending edits.
void EsportaDatiAmbientali(document::TDocument &Document, QWidget *Parent);

// Pastes the production on the clipboard under the node as new generators
// and confirms; answers the first new generator's ID. What goes wrong raises
// and nothing is changed.
int IncollaSolareTermico(document::TDocument &Document, int ParentID, QWidget *Parent);
int IncollaFotovoltaico(document::TDocument &Document, int ParentID, QWidget *Parent);

} // namespace kelvo::exchange::ui
