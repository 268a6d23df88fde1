/*
 * Sets up what Estalon's tests need and puts it back afterwards. TInterscambio collects lines
 * through chained calls, Testo() fills in the dwelling counts left open, and Scrivi() puts the
 * bytes on disk for the reader. TCartella, TMessaggi and TVariabile act in their constructors and
 * undo it in their destructors. TTabelleFinte answers look-ups through the TTabelleMetodo
 * interface, while CreaDatabaseCompleto fills a real database file. The message handler and the
 * environment are shared by the whole process, so objects that replace the same one must end in
 * the reverse order of their creation.
 */
#pragma once
// Fixtures of Estalon's tests: a folder of their own, interchange files
// written line by line, a stand-in for the method tables that records every
// look-up, and method-table databases built from the shipped schema.

#include "apps/estalon/dmArchivi.h"
#include "apps/estalon/Messaggi.h"
#include "apps/estalon/StrutturaDati.h"
#include "lib/db/SqliteDatabase.h"
#include "paths/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace estalon_test {

namespace fs = std::filesystem;
using namespace kelvo::estalon;

// A file that cannot be opened gives an empty string, with no error: the iterators meet the end of
// the stream at once.
inline std::string LeggiFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces what the file held, so a test can write the same path again for its next case. The
// stream closes on return, which flushes the bytes before a reader opens the path.
inline void ScriviFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The lines of a text, without their ends.
inline std::vector<std::string> DividiRighe(const std::string &testo, const std::string &fine = "\r\n")
{
    std::vector<std::string> righe;
    size_t inizio = 0;
    // With CR LF, a text of "a", an empty line and "b" gives three entries, the middle one empty.
    // A text that ends with a line end adds no empty entry after it, because inizio then equals
    // the size; a last piece without its end is still kept. fine must not be empty, or inizio
    // would never move.
    while (inizio < testo.size()) {
        const size_t f = testo.find(fine, inizio);
        if (f == std::string::npos) {
            righe.push_back(testo.substr(inizio));
            break;
        }
        righe.push_back(testo.substr(inizio, f - inizio));
        inizio = f + fine.size();
    }
    return righe;
}

// A new empty folder, removed with the fixture.
class TCartella {
public:
    TCartella()
    {
        std::string tmpl = (fs::temp_directory_path() / "estalon-test-XXXXXX").string();
        // mkdtemp writes the final name over the six X in place, so it needs a writable,
        // null-terminated copy of the template.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        path_ = ::mkdtemp(buf.data());
    }
    ~TCartella()
    {
        // The error_code overload reports a failed removal through ec; the other one would throw
        // out of a destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string operator/(const std::string &name) const { return path_ + "/" + name; }
    const std::string &Path() const { return path_; }

private:
    std::string path_;
};

// Keeps the message boxes of the calculation.
class TMessaggi {
public:
    TMessaggi()
    {
        // The handler holds this, so the object must stay where it was built until its destructor
        // puts the previous handler back.
        precedente_ = ImpostaGestoreMessaggi([this](TTipoMessaggio tipo, const std::string &testo) {
            Tipi.push_back(tipo);
            Testi.push_back(testo);
        });
    }
    ~TMessaggi() { ImpostaGestoreMessaggi(precedente_); }
    // Filled in step with Testi: entry i of both belongs to the same message, and a test that
    // clears one clears the other.
    std::vector<TTipoMessaggio> Tipi;
    std::vector<std::string> Testi;

private:
    TGestoreMessaggi precedente_;
};

// Sets an environment variable for the life of the object.
class TVariabile {
public:
    TVariabile(const char *nome, const std::string &valore) : nome_(nome)
    {
        // The old value is copied before setenv, which may invalidate the pointer from getenv.
        // c_era_ tells a variable that was set to an empty text from one that was not set, so that
        // the destructor restores the first and removes the second.
        if (const char *v = std::getenv(nome)) prima_ = v, c_era_ = true;
        ::setenv(nome, valore.c_str(), 1);
    }
    ~TVariabile()
    {
        if (c_era_) ::setenv(nome_, prima_.c_str(), 1);
        else ::unsetenv(nome_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char *nome_;
    std::string prima_;
    bool c_era_ = false;
};

// An interchange file as Kelvo writes it; each record's lines by number
// (1-based after the tag), the others with plain values.
class TInterscambio {
public:
    using TRighe = std::map<int, std::string>;

    TInterscambio &Edificio(const TRighe &valori = {})
    {
        righe_.push_back("IEDIFICIO");
        TRighe base = {{12, "32"}, {13, "26"}, {14, "20"}, {15, "-5"}, {21, "50"}, {22, "50"}, {23, "50"},
                       {24, "80"}, {29, "True"}, {34, "25"}, {35, "11"}, {36, "40"}, {38, "0.000"}, {40, "0"},
                       {41, "7"}, {42, "7"}, {45, "0"}, {46, "Regolari"}};
        for (int h = 51; h <= 74; ++h) base[h] = "1";
        for (const auto &[n, v] : valori) base[n] = v;
        // Unless given, the dwellings as counted by Testo().
        if (!valori.count(20)) contati_.push_back(righe_.size() + 19);
        Record(74, base);
        return *this;
    }
    // locali is the number of rooms declared, not added: a test appends the rooms with Ambiente()
    // and may make the two differ.
    TInterscambio &Alloggio(const std::string &nome, int locali = 1)
    {
        righe_.push_back("IALLOGGIO");
        Record(8, {{1, nome}, {2, "1"}, {3, std::to_string(locali)}});
        return *this;
    }
    TInterscambio &Ambiente(const std::string &nome)
    {
        righe_.push_back("IAMBIENTE");
        Record(237, {{1, nome}, {81, "300"}, {234, "1"}, {235, "1"}, {236, "1"}});
        return *this;
    }
    TInterscambio &Parete(const std::string &esposizione = "Esterna", const std::string &orientamento = "Sud",
                          const std::string &tag = "IPARETE")
    {
        righe_.push_back(tag);
        Record(17, {{1, "0.5"}, {2, "300"}, {3, "10"}, {6, "Medio"}, {7, orientamento}, {8, "Parete"},
                    {10, esposizione}});
        return *this;
    }
    TInterscambio &PortaFinestra(const std::string &codice)
    {
        // The one record here without a fixed block of values: its tag is followed by the code
        // alone, two lines in all.
        righe_.push_back("IPORTEFINESTRE");
        righe_.push_back(codice);
        return *this;
    }
    TInterscambio &DatiPortaFinestra(const TRighe &valori = {})
    {
        righe_.push_back("IDATIPORTEFINESTRE");
        TRighe base = {{1, "2"}, {2, "2.8"}, {5, "0.7"}, {7, "F1"}, {14, "Interno"}};
        for (const auto &[n, v] : valori) base[n] = v;
        Record(16, base);
        return *this;
    }
    TInterscambio &Vicino(const std::string &lato)
    {
        righe_.push_back("IDATIEDIFICIOVICINO");
        Record(7, {{1, "10"}, {6, lato}});
        return *this;
    }
    TInterscambio &Riga(const std::string &riga)
    {
        righe_.push_back(riga);
        return *this;
    }
    // Windows-1252 bytes, as given (texts here are ASCII unless a test puts
    // a byte of its own).
    std::string Testo(const char *fineRiga = "\r\n") const
    {
        // Works on a copy, so the object stays unchanged and a test can go on adding records and
        // ask for the text again.
        std::vector<std::string> righe = righe_;
        // A building's dwellings as Kelvo counts them: the dwelling records
        // up to the next building.
        for (size_t riga : contati_) {
            int n = 0;
            for (size_t i = riga + 1; i < righe.size() && righe[i] != "IEDIFICIO"; ++i) n += righe[i] == "IALLOGGIO";
            righe[riga] = std::to_string(n);
        }
        std::string s;
        for (const std::string &r : righe) s += r + fineRiga;
        return s;
    }
    void Scrivi(const std::string &path, const char *fineRiga = "\r\n") const { ScriviFile(path, Testo(fineRiga)); }

private:
    void Record(int n, const TRighe &valori)
    {
        // Writes exactly n lines, whatever valori holds: a missing number becomes "0", and a key
        // outside 1 to n is ignored without notice.
        for (int i = 1; i <= n; ++i) {
            auto it = valori.find(i);
            righe_.push_back(it != valori.end() ? it->second : "0");
        }
    }
    std::vector<std::string> righe_;
    std::vector<size_t> contati_;  // the dwelling counts Testo() fills
};

// The method tables as a test gives them: each look-up is recorded, its
// value comes from the test's function (0 without one).
class TTabelleFinte : public TTabelleMetodo {
public:
    struct TRicerca {
        TTabella Tabella;
        std::vector<TChiave> Chiavi;
        double Chiave(const std::string &colonna) const
        {
            for (const TChiave &c : Chiavi)
                if (c.Colonna == colonna) return c.Valore.AsFloat();
            // Marks the test as failed but does not stop it, so a value must still be returned.
            ADD_FAILURE() << "no key " << colonna;
            return -1;
        }
        std::string Testo(const std::string &colonna) const
        {
            for (const TChiave &c : Chiavi)
                if (c.Colonna == colonna) return c.Valore.AsString();
            ADD_FAILURE() << "no key " << colonna;
            return {};
        }
    };
    std::function<double(const TRicerca &, const std::string &colonna)> Valori;
    std::vector<TRicerca> Ricerche;

    std::vector<double> Cerca(TTabella tabella, const std::vector<std::string> &colonne,
                              const std::vector<TChiave> &chiavi) override
    {
        // Recorded before Valori is called, since Valori receives this very entry. It is a
        // reference into the vector, so Valori must not start another look-up, which could move
        // the entries.
        Ricerche.push_back({tabella, chiavi});
        std::vector<double> v;
        for (const std::string &c : colonne) v.push_back(Valori ? Valori(Ricerche.back(), c) : 0.0);
        return v;
    }
    size_t Conta(TTabella tabella) const
    {
        size_t n = 0;
        for (const TRicerca &r : Ricerche) n += r.Tabella == tabella;
        return n;
    }
};

// A method-table database from the shipped schema with a row for every key
// combination the calculation steps through (months July and August, the
// orientations the tests use), values made from the keys.
inline void CreaDatabaseCompleto(const std::string &path)
{
    kelvo::db::SqliteDatabase db;
    db.Open(path);
    db.ExecuteNative(LeggiFile(std::string(KELVO_SOURCE_DIR) + "/data/estalon/Data.sql"));
    // One transaction around all the inserts, so that SQLite does not commit row by row.
    db.ExecuteNative("BEGIN");
    const char *mesi[] = {"LUGLIO", "AGOSTO"};
    const char *orientamenti[] = {"NORD", "EST", "SUD", "OVEST", "ORIZZ"};
    // Gives 6 latitudes × 2 months × 13 hours = 156 rows in the first table and 6 × 2 × 5 = 60 in
    // the second. The statements name no columns, so the values must follow the column order of
    // the schema.
    for (int lat = 0; lat <= 50; lat += 10)
        for (const char *mese : mesi) {
            for (int ora = 6; ora <= 18; ++ora)
                db.Execute("INSERT INTO AzimutAltezzaTav18 VALUES (?, ?, ?, ?, ?)",
                           {double(lat), ora, mese, 10.0 * ora, double(lat)});
            for (const char *o : orientamenti)
                db.Execute("INSERT INTO IrrMaxTav6 VALUES (?, ?, ?, ?)", {double(lat), mese, o, 400.0 + lat});
        }
    for (int esc = 25; esc <= 65; esc += 5)
        for (const char *mese : mesi)
            db.Execute("INSERT INTO CorrEscTermAnnTav3 VALUES (?, ?, 'SECCA', ?)", {double(esc), mese, -0.1 * esc});
    struct TVetro {
        const char *tabella;
        int prima, ultima;
        std::vector<double> pesi;
    };
    // The hours differ by table, 1 to 24 or 6 to 21, and so do the weights: two of the tables have
    // no 750 row.
    const TVetro vetri[] = {{"CoeffAcc24oreTav8", 1, 24, {150, 500, 750}}, {"CoeffAcc24oreTav7", 1, 24, {150, 500}},
                            {"CoeffAcc16oreTav10", 6, 21, {150, 500, 750}}, {"CoeffAcc16oreTav9", 6, 21, {150, 500}}};
    for (const TVetro &v : vetri)
        for (int ora = v.prima; ora <= v.ultima; ++ora)
            for (double peso : v.pesi)
                db.Execute(std::string("INSERT INTO ") + v.tabella + " VALUES (?, 'SUD', ?, 0.5)", {ora, peso});
    for (int ora = 6; ora <= 17; ++ora)
        for (double peso : {150.0, 500.0, 750.0})
            db.Execute("INSERT INTO CoeffAcc12OreTav11 VALUES (?, 'SUD', ?, 'ESTERNO', 0.5)", {ora, peso});
    for (int ora = 1; ora <= 24; ++ora) {
        for (double peso : {50.0, 100.0, 200.0, 300.0, 400.0})
            db.Execute("INSERT INTO CorrDTeTettoTav20 VALUES ('IRRADIATO', ?, ?, 10)", {peso, ora});
        for (const char *tipo : {"OMBRA", "BAGNATO", "ACQUA"})
            for (double peso : {100.0, 200.0, 300.0})
                db.Execute("INSERT INTO CorrDTeTettoTav20 VALUES (?, ?, ?, 5)", {tipo, peso, ora});
        for (double peso : {100.0, 300.0, 500.0, 700.0})
            db.Execute("INSERT INTO CorrDTeTav19 VALUES ('SUD', ?, ?, 8)", {peso, ora});
    }
    for (double peso : {150.0, 500.0, 750.0})
        for (int ore : {12, 16, 24}) {
            for (double perc : {25.0, 50.0, 75.0})
                db.Execute("INSERT INTO Tav13 VALUES ('BRUSCHE', ?, ?, ?, 2, 0.6)", {peso, perc, ore});
            // Hours come before the weight here, the reverse of Tav13 above, where the weight is
            // first and the hours last.
            db.Execute("INSERT INTO Tav12 VALUES (1, ?, ?, 3, 0.8)", {ore, peso});
        }
    // The steps are uneven, 4 below zero and 2 above it. The last column is a tenth of the first:
    // -16 gives -1.6.
    for (double dt : {-16.0, -12.0, -8.0, -4.0, 0.0, 2.0, 4.0})
        db.Execute("INSERT INTO Tav20A VALUES (?, 11, ?)", {dt, dt / 10});
    db.ExecuteNative("COMMIT");
}

} // namespace estalon_test
