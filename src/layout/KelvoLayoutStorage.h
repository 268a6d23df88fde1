#pragma once
// The layout of a project document: the model read from and stored in the
// document's Disegno_DatiGenerali row, served to the document through the
// abstract interface of LayoutModel.h.

#include "layout/KelvoLayoutXML.h"
#include "document/LayoutModel.h"

#include <memory>

namespace kelvo::document {
class TDocument;
}

namespace kelvo::layout {

class TLayoutStorage : public TKelvoLayoutStorage {
public:
    explicit TLayoutStorage(document::TDocument &doc);
    ~TLayoutStorage() override;

    TKelvoManager &Manager() override;
    void Load() override;
    // Refused with a warning while the stored text could not be read, so
    // that the stored layout is not replaced by the default floor.
    void Save() override;
    void LoadFromStream(std::istream &stream) override;

    model::TKelvoManager &Model();
    const model::TLayoutLoadReport &LastLoadReport() const;
    // The model's copies of project data brought up to date (rooms left
    // without zone are added to the load report); a floor copy.
    void UpdateFromDocument();
    model::TKelvoFloor *CopyFloor(model::TKelvoFloor *floor, bool linkRooms);
    // Clears the model and the refusal of a stored text that could not be read.
    void ClearModel();
    document::TDocument &GetDocument();
    // The thickness (m) of a structure of the project, 0 when unknown.
    double GetStructureThickness(int id);
    // The Piemonte method before the 2015 rules (the window page's street front).
    bool IsPiemontePre2015();
    // Ground exchanges are computed analytically under the project's method.
    bool IsCalcoloAnaliticoTerreno();

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

// The layout library's start-up: registers the floor-plan shape classes and
// makes every document build its layout storage over the model; main and
// the tests call it once.
void RegisterLayoutStorage();

} // namespace kelvo::layout
