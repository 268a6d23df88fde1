// Build-time tool: the rows of table Intercapedini of the technical archive,
// computed with the program's own air-layer formulas.
//
//   MakeIntercapedini <output.sql>

#include "archives/Intercapedini.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "uso: MakeIntercapedini <output.sql>\n";
        return 2;
    }
    const std::string output = argv[1], temp = output + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << kelvo::archives::IntercapediniSql();
        if (!out) {
            std::cerr << "Impossibile scrivere \"" << temp << "\"\n";
            return 1;
        }
    }
    if (std::rename(temp.c_str(), output.c_str()) != 0) {
        std::cerr << "Impossibile scrivere \"" << output << "\"\n";
        return 1;
    }
    return 0;
}
