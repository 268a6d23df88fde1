// Build-time tool: makes a database file from SQL text.
//
//   MakeDatabase <output.mdb> <script.sql>...
//
// The scripts run on a connection prepared as the program prepares its own
// (Jet functions and the text collation), so that a schema may use them. The
// file is built under a temporary name and renamed at the end: a failed build
// leaves no half-made database for the next step to pick up.

#include "lib/db/SqliteDatabase.h"
#include "lib/util/Exceptions.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::cerr << "uso: MakeDatabase <database> <script.sql>...\n";
        return 2;
    }
    const std::string output = argv[1];
    const std::string temp = output + ".part";
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    try {
        {
            kelvo::db::SqliteDatabase db;
            db.Open(temp, false, true);
            for (int i = 2; i < argc; ++i) {
                std::ifstream in(argv[i], std::ios::binary);
                if (!in) throw kelvo::EInOutError(std::string("Impossibile leggere \"") + argv[i] + "\"");
                std::ostringstream sql;
                sql << in.rdbuf();
                db.ExecuteNative("BEGIN");
                db.ExecuteNative(sql.str());
                db.ExecuteNative("COMMIT");
            }
            db.ExecuteNative("VACUUM");
        }
        std::filesystem::rename(temp, output);
    } catch (const std::exception &e) {
        std::filesystem::remove(temp, ec);
        std::cerr << output << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
