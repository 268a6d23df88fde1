#include "editor/SoggettiRegole.h"

#include "lib/db/GenUtilsData.h"
#include "lib/util/Exceptions.h"
#include "lib/util/GenUtils.h"
#include "lib/util/StrUtils.h"

namespace kelvo::editor {

std::string EsportaSoggetto(db::TDataSet &Soggetti, const std::string &Nominativo)
{
    const std::string nome = Trim(Nominativo);
    if (nome.empty()) throw EWarning(kNominativoMancante);
    std::string cognome, proprio;
    SplitAtFirstSpace(nome, cognome, proprio);
    const int cartella = db::FindOrAddTreeNode(Soggetti, Variant(-1), kCartellaEsportati, 3);
    const int lunghezza = Soggetti.FieldByName("Nome").Size();
    const std::string univoco = db::UniqueName(Soggetti, Variant(cartella), nome, "", lunghezza > 0 ? lunghezza : 255);
    const int posizione = db::MaxChildPosition(Variant(cartella), Soggetti) + 1;
    Soggetti.Append();
    try {
        Soggetti.FieldByName("ParentID").SetValue(Variant(cartella));
        Soggetti.FieldByName("Nome").SetAsString(univoco);
        Soggetti.FieldByName("RagioneSociale").SetAsString(univoco);
        Soggetti.FieldByName("CognomeSoggetto").SetAsString(cognome);
        Soggetti.FieldByName("NomeSoggetto").SetAsString(proprio);
        Soggetti.FieldByName("Tipo").SetValue(Variant(8));
        Soggetti.FieldByName("Posizione").SetValue(Variant(posizione));
        Soggetti.Post();
    } catch (...) {
        Soggetti.Cancel();
        throw;
    }
    return univoco;
}

const std::vector<std::string> &Qualifiche()
{
    static const std::vector<std::string> ruoli = {"Committente", "Progettista", "Impresa", "Certificatore"};
    return ruoli;
}

bool HaQualifica(const db::TDataSet *Soggetto, const std::string &Ruolo)
{
    if (!Soggetto || !Soggetto->Active()) return false;
    const db::TField *f = Soggetto->FindField("Qualifica");
    return f && !f->IsNull() && SameText(f->AsString(), Ruolo);
}

TPannelliSoggetto PannelliSoggetto(bool IsCertificatore, bool IsCommittente, bool IsImpresa)
{
    return {IsCertificatore, !IsCommittente && !IsImpresa};
}

const std::vector<TTipoCertificatore> &TipiCertificatore()
{
    // Two columns filled downwards: public body and energy manager on the
    // left, technician and company on the right.
    static const std::vector<TTipoCertificatore> tipi = {
        {1, "Ente/Organismo pubblico"}, {3, "Energy Manager"}, {2, "Tecnico abilitato"}, {4, "Organismo/Società"}};
    return tipi;
}

} // namespace kelvo::editor
