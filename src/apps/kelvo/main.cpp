// Kelvo's entry point. Until the program window exists it works from the
// command line: it reports each named database with its tables and rows.

#include "lib/db/SqliteDatabase.h"
#include "lib/util/Exceptions.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    std::printf("Tessaril Kelvo %d.%d\n", 3, 0);
    if (argc < 2) {
        std::printf("Uso: kelvo <database> ...\n");
        return 0;
    }
    int rc = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.empty() || arg[0] == '-' || arg[0] == '/') continue;
        try {
            kelvo::db::SqliteDatabase db;
            db.Open(arg, true, false);
            std::printf("%s\n", arg.c_str());
            for (const std::string &t : db.TableNames()) {
                auto rs = db.Query("SELECT count(*) FROM \"" + t + "\"");
                std::printf("  %s: %s righe\n", t.c_str(), rs.rows.at(0).at(0).AsString().c_str());
            }
        } catch (const kelvo::Exception &e) {
            std::fprintf(stderr, "%s: %s\n", arg.c_str(), e.what());
            rc = 1;
        }
    }
    return rc;
}
