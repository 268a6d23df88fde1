// Crashes on purpose after installing the crash reporter:
//   test_crash_child <folder> segv|throw

#include "framework/ui/CrashReporter.h"

#include <cstring>
#include <stdexcept>

extern "C" __attribute__((noinline, visibility("default"))) void KelvoCrashChildFault(int *target)
{
    *target = 42;
}

// Read at run time, so that the compiler cannot see the null.
int *volatile faultTarget = nullptr;

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    kelvo::framework::ui::InstallCrashReporter(argv[1], "Programma di prova");
    if (std::strcmp(argv[2], "segv") == 0)
        KelvoCrashChildFault(faultTarget);
    if (std::strcmp(argv[2], "throw") == 0)
        throw std::runtime_error("guasto di prova");
    return 0;
}
