// kestrix-fuzz-seeds: writes the small seed corpora of the fuzz targets.
//
//   kestrix-fuzz-seeds FOLDER    writes FOLDER/<target>/<name> for every target
//
// The seeds are real-shaped examples of each input: dumps in the three text formats with
// the extension lines, settings files, argument vectors, BIOS dates and small pictures of
// every layout the loaders know. They are checked in under fuzz/seeds; run this again
// after changing it.
#include <png.h>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "display/image_buffer.h"
#include "platform/cpu_dump.h"

namespace fs = std::filesystem;

namespace {

// The root folder every seed is written under; main sets it from the command line before any
// writer runs.
fs::path g_out;
// Counts every Put call, including those whose write failed.
int g_written = 0;
// Cleared by any failure (a write, a dump that does not parse, Qt refusing a format, the GIF
// check); main turns it into exit status 1.
bool g_ok = true;

// Creates <root>/<target> as needed and replaces the file with exactly the given bytes; taking a
// string_view with its size keeps embedded NUL bytes.
void Put(const std::string& target, const std::string& name, std::string_view bytes)
{
    const fs::path folder = g_out / target;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Failing to open the file also leaves the stream bad, so both opening and writing failures
    // are caught by this one check.
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", (folder / name).c_str());
        g_ok = false;
    }
    ++g_written;
}

// ---- dumps ------------------------------------------------------------------------------

struct Regs {
    uint32_t eax, ebx, ecx, edx;
};

// memcpy keeps the four characters in memory order, so on a little-endian host the first character
// becomes the lowest byte of the word, the order CPUID registers hold text in.
uint32_t Chars(const char* four)
{
    uint32_t v = 0;
    std::memcpy(&v, four, 4);
    return v;
}

// Leaf 0 of a vendor: the highest leaf and the twelve characters in EBX, EDX, ECX.
Regs VendorLeaf(uint32_t maxLeaf, const char* vendor12)
{
    // The register order is EBX, EDX, ECX, so characters 4-7 go to EDX and 8-11 to ECX:
    // "GenuineIntel" gives EBX "Genu", EDX "ineI", ECX "ntel".
    return {maxLeaf, Chars(vendor12), Chars(vendor12 + 8), Chars(vendor12 + 4)};
}

// Leaves 0x80000002-4 (or the vendor's own base + 2) of a brand string.
std::array<Regs, 3> BrandLeaves(const std::string& brand)
{
    char text[48] = {};
    // Brands longer than 48 bytes are cut, shorter ones are padded with zero bytes: a 23-character
    // brand fills bytes 0-22, so the second leaf ends in zeros and the third is all zeros.
    std::memcpy(text, brand.data(), brand.size() < 48 ? brand.size() : 48);
    std::array<Regs, 3> out{};
    for (int i = 0; i < 3; ++i) {
        uint32_t w[4];
        // Each leaf takes the next 16 bytes as EAX, EBX, ECX, EDX in that order.
        std::memcpy(w, text + 16 * i, 16);
        out[size_t(i)] = {w[0], w[1], w[2], w[3]};
    }
    return out;
}

// The command-line tool's form: indented, lowercase hex, with leaf and sub-leaf on every line and
// LF endings.
std::string ToolLine(uint32_t leaf, uint32_t subleaf, Regs r)
{
    char line[128];
    std::snprintf(line, sizeof line,
                  "   0x%08x 0x%02x: eax=0x%08x ebx=0x%08x ecx=0x%08x edx=0x%08x\n", leaf, subleaf,
                  r.eax, r.ebx, r.ecx, r.edx);
    return line;
}

// A negative sub-leaf leaves out the "[SL xx]" suffix; lines end in CRLF.
std::string AidaLine(uint32_t leaf, Regs r, int subleaf = -1)
{
    char line[128];
    if (subleaf < 0)
        std::snprintf(line, sizeof line, "CPUID %08X: %08X-%08X-%08X-%08X\r\n", leaf, r.eax, r.ebx,
                      r.ecx, r.edx);
    else
        std::snprintf(line, sizeof line, "CPUID %08X: %08X-%08X-%08X-%08X [SL %02X]\r\n", leaf,
                      r.eax, r.ebx, r.ecx, r.edx, unsigned(subleaf));
    return line;
}

std::string ReportLine(uint32_t leaf, Regs r)
{
    char line[96];
    std::snprintf(line, sizeof line, "%08X : %08X %08X %08X %08X\r\n", leaf, r.eax, r.ebx, r.ecx,
                  r.edx);
    return line;
}

// The line end is a parameter so CRLF dumps can keep one line ending throughout.
std::string MsrLine(uint32_t index, uint32_t lo, uint32_t hi, const char* end = "\n")
{
    char line[96];
    std::snprintf(line, sizeof line, "   msr 0x%08X: lo=0x%08X hi=0x%08X%s", index, lo, hi, end);
    return line;
}

// Pentium III (Coppermine), `cpuid -r` form, with its serial number.
std::string PentiumIII()
{
    // Starts with a '#' comment line and a "CPU 0:" section header, and ends with a tsc-hz line in
    // the tool's indented form.
    std::string t = "# Pentium III 866 MHz (Coppermine), one processor\nCPU 0:\n";
    t += ToolLine(0, 0, VendorLeaf(3, "GenuineIntel"));
    t += ToolLine(1, 0, {0x00000686, 0x00000002, 0x00000000, 0x0387f9ff});
    t += ToolLine(2, 0, {0x03020101, 0x00000000, 0x00000000, 0x0c040882});
    t += ToolLine(3, 0, {0x00000000, 0x00000000, 0x5e2a0c71, 0x00000686});
    t += "   tsc-hz: 866000000\n";
    return t;
}

// Athlon XP (Thoroughbred), AIDA64 form, with the K7 FID/VID controller.
std::string AthlonXP()
{
    std::string t = "CPUID 00000000: 00000001-68747541-444D4163-69746E65\r\n";
    t += AidaLine(1, {0x00000681, 0x00000000, 0x00000000, 0x0383fbff});
    t += AidaLine(0x80000000, {0x80000008, 0x68747541, 0x444d4163, 0x69746e65});
    t += AidaLine(0x80000001, {0x00000781, 0x00000000, 0x00000000, 0xc1c3fbff});
    const auto brand = BrandLeaves("AMD Athlon(tm) XP 2400+");
    for (uint32_t i = 0; i < 3; ++i) t += AidaLine(0x80000002 + i, brand[i]);
    t += AidaLine(0x80000005, {0x0408ff08, 0xff20ff10, 0x40020140, 0x40020140}, 0);
    t += AidaLine(0x80000006, {0x00000000, 0x41004100, 0x01008140, 0x00000000}, 0);
    t += AidaLine(0x80000007, {0x00000000, 0x00000000, 0x00000000, 0x00000001});
    t += AidaLine(0x80000008, {0x00002022, 0x00000000, 0x00000000, 0x00000000});
    // CRLF is passed here so the MSR line matches the rest of this CRLF dump, as do the trailing
    // tsc-hz and fidvid lines.
    t += MsrLine(0xC0010042, 0x000d120a, 0x000b0b0d, "\r\n");
    t += "tsc-hz: 2000000000\r\nfidvid: k7\r\n";
    return t;
}

// Pentium 4 (Northwood, hyper-threading) as our own report shows it.
std::string PentiumFourReport()
{
    // A banner and key/value lines come before the CPUID table heading, so a parser has to skip
    // text before the first leaf line.
    std::string t =
        "----------------------------------------------------------------\r\n"
        "       CPU Name : Intel Pentium 4 (Northwood)\r\n"
        "         Family : F\r\n"
        "          Clock :  3066.00 MHz\r\n"
        "\r\n"
        "CPUID    :   EAX      EBX      ECX      EDX\r\n";
    t += ReportLine(0, VendorLeaf(2, "GenuineIntel"));
    t += ReportLine(1, {0x00000f29, 0x00020809, 0x00004400, 0xbfebfbff});
    t += ReportLine(2, {0x665b5001, 0x00000000, 0x00000000, 0x007b7040});
    t += ReportLine(0x80000000, {0x80000004, 0x00000000, 0x00000000, 0x00000000});
    // The leading spaces are part of the brand as given, so the packed leaves start with blanks.
    const auto brand = BrandLeaves("              Intel(R) Pentium(R) 4 CPU 3.06GHz");
    for (uint32_t i = 0; i < 3; ++i) t += ReportLine(0x80000002 + i, brand[i]);
    // An MSR heading with no register lines after it.
    t += "\r\nMSR      :\r\n";
    return t;
}

// Two Opteron processors (K8), `cpuid -r` form, with the K8 FID/VID controller.
std::string OpteronPair()
{
    std::string t;
    // The two sections are the same except for leaf 1 EBX, whose top byte carries the section
    // number: 0x00000800 for CPU 0 and 0x01000800 for CPU 1.
    for (int cpu = 0; cpu < 2; ++cpu) {
        t += "CPU " + std::to_string(cpu) + ":\n";
        t += ToolLine(0, 0, VendorLeaf(1, "AuthenticAMD"));
        t += ToolLine(1, 0, {0x00000f51, 0x00000800u | uint32_t(cpu) << 24, 0, 0x078bfbff});
        t += ToolLine(0x80000000, 0, {0x80000018, 0x68747541, 0x444d4163, 0x69746e65});
        t += ToolLine(0x80000001, 0, {0x00000f51, 0x00000d17, 0x00000000, 0xe1d3fbff});
        const auto brand = BrandLeaves("AMD Opteron(tm) Processor 244");
        for (uint32_t i = 0; i < 3; ++i) t += ToolLine(0x80000002 + i, 0, brand[i]);
        t += ToolLine(0x80000005, 0, {0xff08ff08, 0xff20ff20, 0x40020140, 0x40020140});
        t += ToolLine(0x80000006, 0, {0x00000000, 0x42004200, 0x04008140, 0x00000000});
        t += ToolLine(0x80000007, 0, {0x00000000, 0x00000000, 0x00000000, 0x0000000f});
        t += ToolLine(0x80000008, 0, {0x00003028, 0x00000000, 0x00000000, 0x00000000});
        t += MsrLine(0xC0010042, 0x0c0c0c0c, 0x00020202);
        t += "   tsc-hz: 1800000000\n   fidvid: k8\n";
    }
    return t;
}

// Transmeta Crusoe with its own leaves (LongRun data).
std::string Crusoe()
{
    std::string t = "CPU 0:\n";
    t += ToolLine(0, 0, VendorLeaf(1, "GenuineTMx86"));
    t += ToolLine(1, 0, {0x00000543, 0x00000000, 0x00000000, 0x0080893f});
    t += ToolLine(0x80000000, 0, {0x80000006, 0x00000000, 0x00000000, 0x00000000});
    t += ToolLine(0x80000001, 0, {0x00000543, 0x00000000, 0x00000000, 0x0080893f});
    const auto brand = BrandLeaves("Transmeta(tm) Crusoe(tm) Processor TM5800");
    for (uint32_t i = 0; i < 3; ++i) t += ToolLine(0x80000002 + i, 0, brand[i]);
    // The text is laid out EBX, EDX, ECX as in VendorLeaf, so the fragments are given here in EBX,
    // ECX, EDX order with the middle pair swapped.
    t += ToolLine(0x80860000, 0, {0x80860007, Chars("Tran"), Chars("etaC"), Chars("smet")});
    t += ToolLine(0x80860001, 0, {0x00000543, 0x04000000, 0x20010000, 0x00000007});
    t += ToolLine(0x80860002, 0, {0x00000000, 0x20010000, 0x04000000, 0x00000000});
    // BrandLeaves is reused to pack a second 48-byte text into three more leaves of this range.
    const auto info = BrandLeaves("20010730 15:53 official release 4.2.4#2");
    for (uint32_t i = 0; i < 3; ++i) t += ToolLine(0x80860003 + i, 0, info[i]);
    t += ToolLine(0x80860006, 0, {0x00000000, 0x00000000, 0x00000000, 0x00000000});
    t += ToolLine(0x80860007, 0, {0x00000320, 0x0000044c, 0x00000064, 0x00000007});
    t += "   tsc-hz: 800000000\n";
    return t;
}

// Core 2 (Conroe) with the deterministic cache leaf's sub-leaves, AIDA64 form.
std::string Conroe()
{
    std::string t;
    t += AidaLine(0, VendorLeaf(10, "GenuineIntel"));
    t += AidaLine(1, {0x000006f6, 0x00020800, 0x0000e3bd, 0xbfebfbff});
    t += AidaLine(2, {0x05b0b101, 0x005657f0, 0x00000000, 0x2cb43049});
    // Sub-leaves 0 to 3 of leaf 4; the all-zero sub-leaf 3 has cache type 0, which ends the list.
    t += AidaLine(4, {0x04000121, 0x01c0003f, 0x0000003f, 0x00000001}, 0);
    t += AidaLine(4, {0x04000122, 0x01c0003f, 0x0000003f, 0x00000001}, 1);
    t += AidaLine(4, {0x04004143, 0x03c0003f, 0x00000fff, 0x00000001}, 2);
    t += AidaLine(4, {0x00000000, 0x00000000, 0x00000000, 0x00000000}, 3);
    t += AidaLine(0x80000000, {0x80000008, 0, 0, 0});
    t += AidaLine(0x80000001, {0x00000000, 0x00000000, 0x00000001, 0x20100000});
    const auto brand = BrandLeaves("Intel(R) Core(TM)2 CPU          6600  @ 2.40GHz");
    for (uint32_t i = 0; i < 3; ++i) t += AidaLine(0x80000002 + i, brand[i]);
    t += AidaLine(0x80000006, {0x00000000, 0x00000000, 0x10008040, 0x00000000});
    return t;
}

// A 486 without CPUID: a section with nothing in it.
std::string NoCpuid()
{
    // A section header with no leaf lines under it.
    return "# i486DX2, no CPUID instruction\nCPU 0:\n";
}

void WriteDumps()
{
    // Each text is built once here and written unchanged to both targets.
    const std::pair<const char*, std::string> dumps[] = {
        {"pentium3-coppermine.txt", PentiumIII()},
        {"athlonxp-thoroughbred.txt", AthlonXP()},
        {"pentium4-report.txt", PentiumFourReport()},
        {"opteron-pair.txt", OpteronPair()},
        {"crusoe.txt", Crusoe()},
        {"conroe-aida.txt", Conroe()},
        {"i486-no-cpuid.txt", NoCpuid()},
    };
    for (const auto& [name, text] : dumps) {
        CpuDump dump;
        DumpError error;
        // Every dump is checked with the real parser first; one that fails is reported and fails
        // the run, but its seed is still written.
        if (!ParseCpuDump(text, name, &dump, &error)) {
            std::fprintf(stderr, "seed dump does not parse: %s\n", error.Text().c_str());
            g_ok = false;
        }
        Put("dump_parse", name, text);
        Put("dump_engine", name, text);
    }
}

// ---- settings, switches, BIOS dates ----------------------------------------------------

void WriteProfiles()
{
    // A full settings section with CRLF line ends and a final newline.
    Put("profile", "kestrix.ini",
        "[Setting]\r\nLanguage=en\r\nGray=0\r\nBackgroundImage=/home/user/back.png\r\n"
        "TextColor=255\r\nLcdOn=65535\r\nLcdOff=4210752\r\nLcdGrid=0\r\nIntervalTime=1000\r\n"
        "MethodType=1\r\nTopMost=1\r\n");
    // A UTF-8 byte order mark, a comment, LF ends, quoted and spaced values, an empty value,
    // another section and the setting section repeated with different letter case.
    Put("profile", "bom-lf-quotes.ini",
        "\xEF\xBB\xBF; settings\n[setting]\n  language = \"jp\" \n\nTextColor=\n"
        "[Other]\nkey='a b'\n\n\n[SETTING]\nLanguage=en\n");
    // Keys before any section, padded section and key names, a line without '=', an unclosed
    // section, an empty key name and no newline at the end.
    Put("profile", "loose-lines.ini",
        "orphan=1\r\n[ Setting ]\r\n\tIntervalTime =\t-250 \r\nnot a key\r\n[broken\r\n"
        "=empty name\r\nLcdOn=16777215");
    // A section header and nothing else, without a newline.
    Put("profile", "section-only.ini", "[Setting]");
}

void WriteSwitches()
{
    using namespace std::string_view_literals;
    // The sv literals keep their embedded NULs; a plain char pointer would stop at the first one.
    // Each seed is one byte followed by NUL-separated arguments.
    Put("switches", "save-and-end", "\x04/usr/bin/Kestrix\0/P2\0/S\0/E"sv);
    Put("switches", "fid-vid", "\x02Kestrix\0-f12\0-v3\0-q\0-r"sv);
    Put("switches", "dump-report", "\x01./Kestrix\0--cpu-dump\0dumps/p3.txt\0--report"sv);
    Put("switches", "bad-options", "\x08/pkg/Kestrix\0--help=x\0--bogus\0/P0\0/p9\0/F-1\0/V+7"sv);
    // Here the first byte is itself NUL, which only the sv form can carry.
    Put("switches", "empty-dump", "\x00Kestrix\0--cpu-dump=\0--version\0/P4294967297"sv);
}

void WriteBiosDates()
{
    const std::pair<const char*, const char*> dates[] = {
        {"smbios-four-digit", "03/15/2003"},
        {"smbios-two-digit", "12/31/99"},
        {"smbios-short", " 1/2/80 "},
        {"management", "20031122000000.000000+000"},
        {"management-1903", "19030405000000.000000+000"},
    };
    // These const char* values end at their terminator, so no NUL is written.
    for (const auto& [name, text] : dates) Put("bios_date", name, text);
}

// ---- pictures ---------------------------------------------------------------------------

struct PngLayout {
    const char* name;
    // Passed to png_set_IHDR as given; depth is bits per sample.
    int width, height, depth, colorType;
    bool interlaced;
    // Adds a tRNS chunk: alpha values for a palette image, a key colour otherwise.
    bool transparency;
};

// Appends libpng's output to the std::string registered as the I/O pointer.
void PngWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// Output goes to memory, so there is nothing to flush.
void PngFlush(png_structp) {}

std::string MakePng(const PngLayout& s)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any error; the result is then an empty string, which Put still
    // writes as an empty seed.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    png_set_IHDR(png, info, png_uint_32(s.width), png_uint_32(s.height), s.depth, s.colorType,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    std::vector<png_color> palette;
    if (s.colorType == PNG_COLOR_TYPE_PALETTE) {
        // The palette has 2 to the depth entries, 16 for depth 4; the values wrap through
        // png_byte, so entry 7 gets red 280 - 256 = 24 and entry 15 gets green 255 - 300 + 256 =
        // 211.
        for (int i = 0; i < (1 << s.depth); ++i)
            palette.push_back({png_byte(i * 40), png_byte(255 - i * 20), png_byte(i * 7)});
        // Set before png_write_info so the PLTE chunk comes before the image data.
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    }
    // For a palette image entry 0 is fully transparent and entry 1 half; for gray the key is 1,
    // for RGB it is red 10 with green and blue 0.
    png_byte alpha[2] = {0, 128};
    png_color_16 key{};
    key.gray = 1;
    key.red = 10;
    if (s.transparency) {
        if (s.colorType == PNG_COLOR_TYPE_PALETTE)
            png_set_tRNS(png, info, alpha, 2, nullptr);
        else
            png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    // Taken after png_write_info so it follows the header: width 4 RGB at 8 bits gives 12 bytes,
    // width 9 gray at 1 bit gives 2 and width 3 RGBA at 16 bits gives 24.
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_byte> rows(rowBytes * size_t(s.height));
    // Filler bytes i * 37 + 11, wrapping at 256, so rows differ and every byte value is valid for
    // every layout.
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = png_byte(i * 37 + 11);
    std::vector<png_bytep> table;
    for (int y = 0; y < s.height; ++y) table.push_back(rows.data() + rowBytes * size_t(y));
    // png_write_image writes all Adam7 passes itself when the layout is interlaced.
    png_write_image(png, table.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Little-endian, as BMP headers are.
void PutU16(std::string& out, uint32_t v)
{
    out += char(v & 0xFF);
    out += char((v >> 8) & 0xFF);
}

void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out += char((v >> (8 * i)) & 0xFF);
}

// A BMP with a 40-byte header, `colors` palette entries and the given pixel bytes.
std::string MakeBmp(int width, int height, int bits, uint32_t compression, uint32_t colors,
                    const std::string& pixels)
{
    // 14-byte file header, 40-byte info header, then 4 bytes per palette entry: 256 colours put
    // the pixels at 1078.
    const uint32_t offset = 14 + 40 + 4 * colors;
    std::string out = "BM";
    PutU32(out, offset + uint32_t(pixels.size()));
    PutU32(out, 0);
    PutU32(out, offset);
    PutU32(out, 40);
    // A negative height is written as its two's complement, so -3 becomes 0xFFFFFFFD, a top-down
    // bitmap.
    PutU32(out, uint32_t(width));
    PutU32(out, uint32_t(height));
    PutU16(out, 1);
    PutU16(out, uint32_t(bits));
    PutU32(out, compression);
    // The pixel byte count is written as the image size, and for RLE it is the encoded length.
    PutU32(out, uint32_t(pixels.size()));
    PutU32(out, 2835);
    PutU32(out, 2835);
    PutU32(out, colors);
    // Zero "important colours".
    PutU32(out, 0);
    // Each entry is a blue, green, red and a zero byte, stepping by 0x302010 per index and masked
    // to 24 bits.
    for (uint32_t i = 0; i < colors; ++i) PutU32(out, (i * 0x302010u) & 0xFFFFFF);
    return out + pixels;
}

// Rows of `stride` bytes with a simple pattern.
std::string Pattern(int rows, int stride)
{
    std::string out;
    for (int i = 0; i < rows * stride; ++i) out += char((i * 29 + 3) & 0xFF);
    return out;
}

std::string ReadBack(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A picture saved by our own writers, read back as bytes.
std::string SavedByBuffer(int width, int height, int bits, bool png)
{
    // A buffer that cannot be created gives an empty string, which Put writes as an empty seed.
    CImageBuffer image;
    if (!image.Create(width, height, bits)) return {};
    // Every byte up to the stride is filled, padding included.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < image.Stride(); ++x)
            image.Pixels()[size_t(y) * image.Stride() + size_t(x)] = uint8_t(x * 13 + y * 71);
    // The temporary file sits in the output root, outside every target folder, and is removed
    // after it is read.
    const QString path = QString::fromStdString((g_out / "saved.tmp").string());
    const bool saved = png ? image.SavePng(path) : image.SaveBmp(path);
    // A refused save gives an empty string without clearing g_ok.
    std::string bytes = saved ? ReadBack(path) : std::string();
    fs::remove(path.toStdString());
    return bytes;
}

// A picture written by Qt's writer for `format`.
std::string SavedByQt(const char* format, QImage::Format pixels)
{
    // A 7x5 colour picture is drawn first and then converted, so every format starts from the same
    // pixels.
    QImage image(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 36, y * 60, 200 - x * y));
    image = image.convertToFormat(pixels);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 60 is passed for every format; it only affects formats that use it.
    if (!image.save(&buffer, format, 60)) {
        std::fprintf(stderr, "Qt cannot write %s\n", format);
        g_ok = false;
    }
    return bytes.toStdString();
}

void WritePictures()
{
    const PngLayout pngs[] = {
        {"rgb8.png", 4, 3, 8, PNG_COLOR_TYPE_RGB, false, false},
        {"palette4-trns.png", 5, 2, 4, PNG_COLOR_TYPE_PALETTE, false, true},
        {"gray1.png", 9, 3, 1, PNG_COLOR_TYPE_GRAY, false, false},
        {"rgba16-interlaced.png", 3, 3, 16, PNG_COLOR_TYPE_RGB_ALPHA, true, false},
        {"gray-alpha8.png", 6, 1, 8, PNG_COLOR_TYPE_GRAY_ALPHA, false, false},
        {"rgb8-key.png", 2, 2, 8, PNG_COLOR_TYPE_RGB, false, true},
    };
    // Each layout is written as encoded; if encoding failed the file is empty.
    for (const PngLayout& s : pngs) Put("image_png", s.name, MakePng(s));
    Put("image_png", "saved-24.png", SavedByBuffer(5, 4, 24, true));

    Put("image_bmp", "saved-24.bmp", SavedByBuffer(5, 3, 24, false));
    Put("image_bmp", "saved-32-bitfields.bmp", SavedByBuffer(3, 2, 32, false));
    Put("image_bmp", "saved-16-bitfields.bmp", SavedByBuffer(3, 3, 16, false));
    Put("image_bmp", "mono.bmp", MakeBmp(10, 2, 1, 0, 2, Pattern(2, 4)));
    // The negative height makes this bitmap top-down.
    Put("image_bmp", "four-bit-top-down.bmp", MakeBmp(5, -3, 4, 0, 16, Pattern(3, 4)));
    Put("image_bmp", "eight-bit.bmp", MakeBmp(3, 2, 8, 0, 256, Pattern(2, 4)));
    // Run-length 8: a run, a literal, end of line, a move, end of bitmap.
    using namespace std::string_literals;
    Put("image_bmp", "rle8.bmp",
        MakeBmp(4, 2, 8, 1, 4,
                "\x02\x01\x00\x03\x02\x03\x01\x00\x00\x00\x00\x02\x01\x00\x00\x01"s));

    Put("image_picture", "photo.jpg", SavedByQt("jpg", QImage::Format_RGB32));
    Put("image_picture", "grey.jpg", SavedByQt("jpg", QImage::Format_Grayscale8));
    Put("image_picture", "icon.ico", SavedByQt("ico", QImage::Format_ARGB32));
    Put("image_picture", "pixmap.xpm", SavedByQt("xpm", QImage::Format_Indexed8));
    Put("image_picture", "portable.ppm", SavedByQt("ppm", QImage::Format_RGB32));
    Put("image_picture", "bitmap.bmp", SavedByBuffer(4, 4, 24, false));
    Put("image_picture", "refused.png", SavedByBuffer(2, 2, 24, true));
    // A 2x2 GIF: a global table of two colours, one frame, LZW minimum code size 2, the
    // pixels 0 1 / 1 0 as the codes clear 0 1 1 0 end.
    const std::string gif =
        "GIF89a\x02\x00\x02\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff"
        ",\x00\x00\x00\x00\x02\x00\x02\x00\x00\x02\x03\x44\x02\x05\x00;"s;
    // Qt must decode the hand-made GIF to a 2x2 picture; otherwise the run fails, though the seed
    // is still written.
    if (QImage::fromData(QByteArray::fromStdString(gif), "gif").size() != QSize(2, 2)) {
        std::fprintf(stderr, "the GIF seed does not load\n");
        g_ok = false;
    }
    Put("image_picture", "tiny.gif", gif);
}

}  // namespace

int main(int argc, char** argv)
{
    // Exit status 2 is kept for wrong usage, apart from the 1 for failed seeds.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    // Set before QGuiApplication is created so image formats work without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt sees only the program name, so the folder argument is never read as a Qt option.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    g_out = argv[1];
    WriteDumps();
    WriteProfiles();
    WriteSwitches();
    WriteBiosDates();
    WritePictures();
    std::printf("%d seed files written under %s\n", g_written, g_out.c_str());
    // Files are written even when some checks failed; only the status reports it.
    return g_ok ? 0 : 1;
}
