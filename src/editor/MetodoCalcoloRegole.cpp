#include "editor/MetodoCalcoloRegole.h"

#include "engine/core/Main.h"

namespace kelvo::editor {

engine::IUNIEnginePtr TSondaMetodoCalcolo::Engine(document::TDocument &Document)
{
    const Variant v = Document.DatiGenerali.Active() ? Document.DatiGenerali.FieldByName("MetodoCalcolo").Value() : Variant();
    const int metodo = v.IsNullOrEmpty() ? 0 : v.AsInteger();
    if (!engine_ || metodo != metodo_) {
        engine_ = Document.NewEngine();
        metodo_ = metodo;
    }
    return engine_;
}

int TipoInterventoAmmesso(int Attuale, const std::function<bool(int)> &Ammesso)
{
    if (Ammesso(Attuale)) return Attuale;
    for (int t = Attuale - 1; t >= 0; --t)
        if (Ammesso(t)) return t;
    return 0;
}

double DataApplicazioneValida(double Data, double Minima) { return Data < Minima ? Minima : Data; }

void ConvertiDaCADATabelle(document::TDocument &Document)
{
    if (!Document.LayoutStorage()) return;
    Document.BeginUpdate();
    try {
        if (Document.HasCalcResults(0)) Document.ResetCalculation();
        Document.SyncRoomsFromLayout([] {}, false);
        Document.ResetLayout();
    } catch (...) {
        Document.EndUpdate();
        throw;
    }
    Document.EndUpdate();
}

} // namespace kelvo::editor
