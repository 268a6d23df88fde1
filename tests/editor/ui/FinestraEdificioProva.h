#pragma once
// What the building editor's window tests share: the program with Kelvo's
// document window (optionally with the technical archive and climate
// stations it ships) and a new project's window, driven as a user drives
// it: focusing tree nodes, running the tree's menu items.

#include "TestPaths.h"
#include "UiProgramSupport.h"

#include "archives/dmArchiveData.h"
#include "document/dmDocument.h"
#include "editor/ui/frmDocumento.h"
#include "editor/ui/frmEdificio.h"
#include "engine/core/Clima.h"

#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>

#include <deque>
#include <filesystem>

namespace kelvo::editor::ui::testing {

class ProgrammaEdificio : public framework::ui::test::TestProgram {
public:
    ProgrammaEdificio()
    {
        kelvo::document::RegisterDocumentClass();
        RegisterDocumentForm();
        Start();
    }
    ~ProgrammaEdificio()
    {
        Stop();
        framework::ui::SetProgramDocumentFormClass(nullptr);
        engine::SetDataFolder("");
        framework::RegisterProgramFolderArchive(framework::TProgramFolderArchive::Data, nullptr);
    }
    // The technical archive and the climate stations the program ships.
    void WithShippedData()
    {
        const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe");
        const auto data = exe.parent_path().parent_path().parent_path().parent_path() / "data";
        std::filesystem::copy_file(data / "Data.mdb", dir + "/app/Data.mdb");
        std::filesystem::copy_file(std::string(KELVO_SOURCE_DIR) + "/data/DatiClimatici.xml",
                                   dir + "/app/DatiClimatici.xml");
        kelvo::archives::RegisterArchiveData();
        engine::SetDataFolder(dir + "/app");
    }
};

// The program with the technical archive and the climate stations it ships.
struct ProgrammaConDati : ProgrammaEdificio {
    ProgrammaConDati() { WithShippedData(); }
};

// The program with Kelvo's document window and nothing else.
class ProgrammaDocumento : public framework::ui::test::TestProgram {
public:
    ProgrammaDocumento()
    {
        kelvo::document::RegisterDocumentClass();
        RegisterDocumentForm();
        Start();
    }
    ~ProgrammaDocumento()
    {
        Stop();
        framework::ui::SetProgramDocumentFormClass(nullptr);
    }
};

// A new project's window; the names its menu items ask for are taken in order.
struct FinestraEdificio {
    TDocumentForm *window = nullptr;
    TEdificioForm *form = nullptr;
    document::TDocument *doc = nullptr;
    std::deque<QString> names;

    explicit FinestraEdificio(const framework::ui::TNewDocumentHandler &init = {})
    {
        window = qobject_cast<TDocumentForm *>(framework::ui::TDocumentFormBase::NewDocument(init));
        if (!window) return;
        Attach(window);
    }
    // The window of a document opened afterwards.
    void Attach(framework::ui::TDocumentFormBase *w)
    {
        window = qobject_cast<TDocumentForm *>(w);
        form = window ? qobject_cast<TEdificioForm *>(window->ChildForm()) : nullptr;
        doc = window ? dynamic_cast<document::TDocument *>(window->Document()) : nullptr;
        if (form)
            form->AskName = [this](const QString &, QString &name) {
                if (names.empty()) return false;
                name = names.front();
                names.pop_front();
                return true;
            };
        framework::ui::test::TestProgram::Settle();
    }
    framework::TDBVirtualNode *NodeOfKind(int kind) const
    {
        for (framework::TDBVirtualNode *n : form->TreeForm()->DBTree.AllNodes())
            if (n->NodeType == kind) return n;
        return nullptr;
    }
    bool Focus(framework::TDBVirtualNode *node) const
    {
        const bool ok = node && form->Tree()->UserFocus(node);
        framework::ui::test::TestProgram::Settle();
        return ok;
    }
    bool Focus(int kind) const { return Focus(NodeOfKind(kind)); }
    // Runs the item of the tree's context menu for the focused node; the
    // focused node's ID afterwards, 0 when the item is not offered.
    int Menu(const QString &item, const QString &name)
    {
        names.push_back(name);
        for (QAction *a : form->ContextMenu()->actions())
            if (a->objectName() == item) {
                a->trigger();
                framework::ui::test::TestProgram::Settle();
                return form->FocusedID();
            }
        return 0;
    }
    QStringList MenuItems() const
    {
        QStringList r;
        for (QAction *a : form->ContextMenu()->actions())
            if (!a->isSeparator()) r << a->objectName();
        return r;
    }
    // A site (Alessandria, whose climate ships), a building with one
    // dwelling unit, zone and room made from the tree's menu, then the
    // calculate command; True when the document has its engine.
    bool CalcolaProgettoMinimo()
    {
        db::TDataSet &g = doc->DatiGenerali;
        g.Edit();
        // A site 100 m above its capital: its temperatures need the altitude
        // gradient that the shipped data lack, so the result is not valid.
        const std::pair<const char *, Variant> sito[] = {
            {"Comune", Variant("Alessandria")}, {"Provincia", Variant("AL")}, {"Prov1", Variant("AL")},
            {"Prov2", Variant("AL")},           {"Altitudine", Variant(195.0)}, {"Latitudine", Variant(44.91)},
            {"Zona", Variant("E")},             {"GradiGiorno", Variant(2559)}, {"TempEsterna", Variant(-8.0)},
            {"Classificazione", Variant(0)},
        };
        for (const auto &[campo, valore] : sito) g.FieldByName(campo).SetValue(valore);
        g.Post();
        if (!Focus(119)) return false;
        Menu("btnNuovoEdificio", "Palazzina B");
        Menu("btnNuovoSubalterno", "Interno 1");
        Menu("btnNuovaZona", "Zona giorno");
        Menu("btnNuovoLocaleRisc", "Soggiorno");
        window->btnCalcola->trigger();
        for (int i = 0; i < 50 && !doc->HasEngine(); ++i) QTest::qWait(100);
        framework::ui::test::TestProgram::Settle();
        return doc->HasEngine();
    }
    // The page shown, when it is of that class.
    template <class Pagina>
    Pagina *PaginaCorrente() const
    {
        return qobject_cast<Pagina *>(form->TreeForm()->MultiPage->CurrentPage());
    }
};

// Types the text in the editor and confirms it with Enter.
inline void DigitaInvio(QLineEdit *e, const QString &testo)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, testo);
    QTest::keyClick(e, Qt::Key_Return);
}

// Saves the document of the window, closes it and opens the file again.
inline bool Riapri(ProgrammaEdificio &programma, FinestraEdificio &f, const char *nome)
{
    const QString file = QString::fromStdString(programma.Doc(nome));
    f.window->SaveAs(file);
    if (!std::filesystem::exists(file.toStdString())) return false;
    programma.Answers.push_back(QMessageBox::No);
    f.window->CloseDocument();
    framework::ui::test::TestProgram::Settle();
    framework::ui::TDocumentFormBase *riaperto = framework::ui::TDocumentFormBase::OpenDocument(file);
    if (!riaperto) return false;
    f.Attach(riaperto);
    return f.doc != nullptr;
}

} // namespace kelvo::editor::ui::testing
