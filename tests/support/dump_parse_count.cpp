// Linked into the test builds of the programs (with the counting parser): the
// process's count of dump parses, told on standard error when the program ends.
#include <cstdio>

extern "C" __attribute__((visibility("default"))) unsigned kestrix_dump_parses;
unsigned kestrix_dump_parses = 0;

namespace {

struct Teller {
    ~Teller() { std::fprintf(stderr, "dump parses: %u\n", kestrix_dump_parses); }
};
const Teller g_teller;

}  // namespace
