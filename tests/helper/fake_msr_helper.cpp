// A stand-in for "pkexec kestrix-msr-helper" in the program's tests: the helper's own
// core over a simulated device folder, with this machine's CPUID, writing every request
// it answers to a log.
//   fake_msr_helper DEVICE-FOLDER LOG    serve requests
//   fake_msr_helper --refuse             end as pkexec does when authentication is refused
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "helper/msr_helper_core.h"

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--refuse") == 0) return 126;
    if (argc != 3) {
        std::fprintf(stderr, "usage: fake_msr_helper DEVICE-FOLDER LOG | --refuse\n");
        return 2;
    }
    PinnedCpuidSource cpuid;
    MsrHelperCore core(argv[1], cpuid);
    std::ofstream log(argv[2], std::ios::app);
    std::string line;
    while (std::getline(std::cin, line)) {
        log << line << '\n' << std::flush;
        std::cout << core.Answer(line) << '\n' << std::flush;
    }
    return 0;
}
