// Engine XML and error list throughput:
//   kelvo_bench_xml FILE      loads the engine file FILE, writes it through the
//                             DOM and as a stream, saves it, and gives MB/s
//   kelvo_bench_xml flusso FILE K  loads FILE and writes it as a stream K times
//   kelvo_bench_xml errori N  records N distinct calculation errors, each twice
//   kelvo_bench_xml lettura FILE  loads FILE only, with the peak resident memory
//   kelvo_bench_xml compressione FILE...  packs the files into a zip at each
//                             deflate level 1..6: time, size, and the check read back

#include "engine/core/Errors.h"
#include "framework/ByteStreams.h"
#include "framework/ZipFile.h"
#include "engine/plants/Generatori.h"
#include "engine/root/Main.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

using namespace kelvo;
using namespace kelvo::engine;
namespace fs = std::filesystem;

namespace {

double Ora()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int Xml(const std::string &file)
{
    RegisterGeneratori();
    const double mb = double(fs::file_size(file)) / 1e6;
    auto engine = std::make_shared<TUNIEngine>();
    double t0 = Ora();
    engine->Load(file);
    double t1 = Ora();
    const std::string dom = engine->GetXMLDOM();
    double t2 = Ora();
    const std::string stream = engine->GetXMLStream();
    double t3 = Ora();
    const std::string copia = file + ".bench.xml";
    engine->Save(copia);
    double t4 = Ora();
    auto leggi = [](const std::string &f) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    const bool comeIlFile = leggi(copia) == leggi(file);
    fs::remove(copia);
    std::printf("file MB=%.1f\n", mb);
    std::printf("lettura s=%.2f MB/s=%.1f\n", t1 - t0, mb / (t1 - t0));
    std::printf("scrittura DOM s=%.2f MB/s=%.1f\n", t2 - t1, mb / (t2 - t1));
    std::printf("scrittura flusso s=%.2f MB/s=%.1f\n", t3 - t2, mb / (t3 - t2));
    std::printf("salvataggio s=%.2f MB/s=%.1f\n", t4 - t3, mb / (t4 - t3));
    std::printf("stessi byte=%s, uguale al file letto=%s\n", dom == stream ? "si" : "NO", comeIlFile ? "si" : "NO");
    return dom == stream ? 0 : 1;
}

// Writing alone, repeated, for a profiler.
int Flusso(const std::string &file, int volte)
{
    RegisterGeneratori();
    auto engine = std::make_shared<TUNIEngine>();
    engine->Load(file);
    const double mb = double(fs::file_size(file)) / 1e6;
    for (int i = 0; i < volte; ++i) {
        double t0 = Ora();
        const size_t n = engine->GetXMLStream().size();
        double t1 = Ora();
        std::printf("scrittura flusso s=%.2f MB/s=%.1f byte=%zu\n", t1 - t0, mb / (t1 - t0), n);
    }
    return 0;
}

int Lettura(const std::string &file)
{
    RegisterGeneratori();
    const double mb = double(fs::file_size(file)) / 1e6;
    auto engine = std::make_shared<TUNIEngine>();
    double t0 = Ora();
    engine->Load(file);
    double t1 = Ora();
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf("lettura s=%.2f MB/s=%.1f picco MB=%.0f\n", t1 - t0, mb / (t1 - t0), u.ru_maxrss / 1024.0);
    return 0;
}

// The result files packed as saving a document packs them, at each level.
int Compressione(const std::vector<std::string> &files)
{
    double mb = 0;
    for (const std::string &f : files) mb += double(fs::file_size(f)) / 1e6;
    const std::string zip = fs::temp_directory_path() / "kelvo_bench_compressione.zip";
    int rc = 0;
    for (int livello = 1; livello <= 6; ++livello) {
        double t0 = Ora();
        {
            framework::TZipCompressor z(zip);
            z.SetLevel(livello);
            for (const std::string &f : files) z.AddFile(f);
            z.Close();
        }
        double t1 = Ora();
        // Read back as saving a document checks it: every entry's size and CRC.
        bool uguali = true;
        try {
            framework::TZipDecompressor z(zip);
            for (int i = 0; i < z.GetCount(); ++i) {
                framework::TDiscardStream sink;
                z.ExtractToStream(i, sink);
                uguali = uguali && sink.Size() == int64_t(fs::file_size(files[size_t(i)]));
            }
        } catch (const std::exception &) {
            uguali = false;
        }
        double t2 = Ora();
        std::printf("livello %d: scrittura s=%.2f MB/s=%.1f zip MB=%.1f (%.1f%%) lettura s=%.2f stessi byte=%s\n", livello,
                    t1 - t0, mb / (t1 - t0), double(fs::file_size(zip)) / 1e6, 100 * double(fs::file_size(zip)) / 1e6 / mb,
                    t2 - t1, uguali ? "si" : "NO");
        if (!uguali) rc = 1;
    }
    fs::remove(zip);
    return rc;
}

int Errori(int n)
{
    auto engine = std::make_shared<TUNIEngine>();
    double t0 = Ora();
    for (int i = 0; i < n; ++i)
        for (int volta = 0; volta < 2; ++volta)
            AddUNIError(engine, TUNIErrorLevel::ueErrorLevelCritical, -35 - (i % 2), i / 2, i, 0);
    double t1 = Ora();
    std::printf("errori=%d s=%.3f\n", engine->GetErrors()->GetCount(), t1 - t0);
    return engine->GetErrors()->GetCount() == n ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    try {
        const std::string modo = argc > 1 ? argv[1] : "";
        if (modo == "errori" && argc == 3) return Errori(std::atoi(argv[2]));
        if (modo == "lettura" && argc == 3) return Lettura(fs::absolute(argv[2]).string());
        if (modo == "compressione" && argc >= 3) return Compressione(std::vector<std::string>(argv + 2, argv + argc));
        if (modo == "flusso" && argc == 4) return Flusso(fs::absolute(argv[2]).string(), std::atoi(argv[3]));
        if (argc == 2) return Xml(fs::absolute(argv[1]).string());
        std::cerr << "uso: kelvo_bench_xml FILE | errori N\n";
        return 2;
    } catch (const std::exception &e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
}
