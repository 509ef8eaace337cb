// Intel naming: name, platform, process rule and the side values each processor line
// carries, from the detected signature, brand id, caches and decoded register values.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "cpu_context.h"
#include "naming.h"

namespace {

// Detected values the naming reads; the defaults are those of a freshly reset context.
struct Input {
    // Each field starts at -1 when its value is unknown. Rows such as CoppermineUnknownL2 and
    // NorthwoodUnknownL2Unnamed leave l2 at -1 to reach the naming taken without a cache size.
    int family = -1;
    int model = -1;
    int stepping = -1;
    int type = -1;
    // The rows expect -1 to name like 0. NorthwoodWithoutExtendedFamily and Pentium4Northwood
    // differ only here and expect the same texts. The nonzero values 1, 2 and 16 all lead the rows
    // to an Itanium 2 name.
    int familyEx = -1;
    // Default brand 0 is also set explicitly by MobileCeleronNorthwood, where it selects the
    // mobile Celeron name.
    int brand = 0;
    int l2 = -1;
    int l3 = -1;
    // In the family 15 rows, 2 or more logical processors select an HT name, and 1 or 0 do not.
    int logical = 0;
    // Raw feature bits. Only the family 15 model 3 rows give them a value, to test kTm2Bit.
    uint32_t ecx = 0;
    int platformId = 0;
    // The mobile Northwood rows split at 125.0. At 125.0 and 133.3 they expect "Mobile Pentium 4",
    // and at 124.9 or the unset -1.0 they expect "Mobile Pentium 4-M".
    double origSystemClock = -1.0;
    // L1 sizes already decoded from the cache leaves before naming runs.
    int l1I = -1;
    int l1D = -1;
    // l1U is the single shared L1 that the family 4 rows check. The family 5 and 6 rows check the
    // separate l1I and l1D instead.
    int l1U = -1;
};

// Expected strings, filled in order by aggregate initialisation. A row that gives only a name
// therefore requires an empty platform and process rule, and {} requires all three empty.
struct Texts {
    const char* fullName = "";
    const char* platform = "";
    const char* rule = "";
};

// Values a row may set besides the texts; the defaults are the reset values.
struct Sides {
    // Expected side values. A field a row leaves out must stay at its reset value after naming, so
    // Model13Unnamed, for example, requires ratioClass 0, halfSpeedL2 0 and variableClock 0.
    int ratioClass = 0;
    int halfSpeedL2 = 0;
    int variableClock = 0;
    // -1 requires NameIntel to leave that L1 size as it was loaded. Any other value is the size
    // naming must write, or keep when the input already held it.
    int l1I = -1;
    int l1D = -1;
    int l1U = -1;
};

// One table row: the inputs to load, then the texts and side values expected after a single
// NameIntel call.
struct Case {
    // The label becomes the test name through CaseName, so it must be a plain identifier and
    // unique within its table.
    const char* label;
    Input in;
    Texts texts;
    Sides sides;
};

// Copies a row's inputs into a context so that NameIntel sees only the row's values on top of a
// reset state.
void Load(CpuContext& ctx, const Input& in)
{
    // Reset runs before any copy, so its defaults cannot overwrite the row's values. Every field
    // the Input struct does not hold keeps its reset value.
    ctx.Reset(1);
    // The vendor code is set after the reset, and every row in this suite runs with the same code.
    ctx.vendorCode = 1;
    ctx.family = in.family;
    ctx.model = in.model;
    ctx.stepping = in.stepping;
    ctx.cpuType = in.type;
    ctx.familyEx = in.familyEx;
    ctx.brandId = in.brand;
    ctx.l2Cache = in.l2;
    ctx.l3Cache = in.l3;
    ctx.logicalCount = in.logical;
    ctx.featureEcx = in.ecx;
    ctx.platformId = in.platformId;
    ctx.origSystemClock = in.origSystemClock;
    // The decoded L1 sizes are loaded too. This lets rows tell apart the models whose naming
    // replaces them, such as I486DXReplacesDecodedL1 turning 16 into 8, from those that keep them,
    // such as I486Model10KeepsDecodedL1.
    ctx.l1ICache = in.l1I;
    ctx.l1DCache = in.l1D;
    ctx.l1UnifiedCache = in.l1U;
}

// Checks all nine outputs with EXPECT rather than ASSERT, so one failing row reports every
// mismatched field instead of stopping at the first.
void ExpectNamed(const CpuContext& ctx, const Texts& texts, const Sides& out)
{
    // STREQ compares the characters, so the check holds whatever storage the context uses for its
    // text fields.
    EXPECT_STREQ(ctx.fullName, texts.fullName);
    EXPECT_STREQ(ctx.platform, texts.platform);
    EXPECT_STREQ(ctx.processRule, texts.rule);
    EXPECT_EQ(ctx.ratioClass, out.ratioClass);
    EXPECT_EQ(ctx.halfSpeedL2, out.halfSpeedL2);
    EXPECT_EQ(ctx.variableClock, out.variableClock);
    // The L1 fields are checked in the same way as the other outputs, so a path that wrongly
    // writes or clears a size fails here.
    EXPECT_EQ(ctx.l1ICache, out.l1I);
    EXPECT_EQ(ctx.l1DCache, out.l1D);
    EXPECT_EQ(ctx.l1UnifiedCache, out.l1U);
}

// Value-parameterised fixture. Each Case in the tables below becomes its own test through the
// INSTANTIATE_TEST_SUITE_P lines.
class IntelNaming : public ::testing::TestWithParam<Case> {};

TEST_P(IntelNaming, NamesProcessor)
{
    const Case& c = GetParam();
    // Value-initialised first, so that fields neither Reset nor Load touch hold zero rather than
    // leftover memory.
    CpuContext ctx{};
    Load(ctx, c.in);
    // One naming pass over the loaded values. The IntelNamingPasses tests cover repeated passes.
    NameIntel(ctx);
    ExpectNamed(ctx, c.texts, c.sides);
}

// Gives each generated test the row's label in place of its index, so a failure names the
// processor line that broke.
std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.label;
}

// Bit 8 of featureEcx. In the family 15 model 3 rows it selects the mobile Prescott names. The
// 0x441Du value in the desktop rows has this bit clear.
constexpr uint32_t kTm2Bit = 1u << 8;

// clang-format off
const Case kOtherFamilyCases[] = {
    {"I386",                  {.family = 3},  {"386"},              {}},
    {"ItaniumMerced",         {.family = 7},  {"Itanium (Merced)"}, {}},
    {"FamilyZeroUnknown",     {.family = 0},  {"Unknown CPU"},      {}},
    {"FamilyTwoUnknown",      {.family = 2},  {"Unknown CPU"},      {}},
    {"FamilyEightUnknown",    {.family = 8},  {"Unknown CPU"},      {}},
    {"FamilyFourteenUnknown", {.family = 14}, {"Unknown CPU"},      {}},
};

// The family 4 rows expect no platform or rule. Models 0 to 5 and 7 to 9 set l1U to 8 even over a
// decoded 16. Models 6, 10 and 15 name a plain "486" and leave l1U as loaded.
const Case kFamily4Cases[] = {
    {"I486DXModel0",              {.family = 4, .model = 0},             {"486DX"},     {.l1U = 8}},
    {"I486DXModel1",              {.family = 4, .model = 1},             {"486DX"},     {.l1U = 8}},
    {"I486DXReplacesDecodedL1",   {.family = 4, .model = 0, .l1U = 16},  {"486DX"},     {.l1U = 8}},
    {"I486SX",                    {.family = 4, .model = 2},             {"486SX"},     {.l1U = 8}},
    {"I486DX2",                   {.family = 4, .model = 3},             {"486DX2"},    {.l1U = 8}},
    {"I486SL",                    {.family = 4, .model = 4},             {"486SL"},     {.l1U = 8}},
    {"I486SX2",                   {.family = 4, .model = 5},             {"486SX2"},    {.l1U = 8}},
    {"I486Model6LeavesL1",        {.family = 4, .model = 6},             {"486"},       {}},
    {"I486DX2WriteBack",          {.family = 4, .model = 7},             {"486DX2 WB"}, {.l1U = 8}},
    {"I486DX4",                   {.family = 4, .model = 8},             {"486DX4"},    {.l1U = 8}},
    {"I486DX4WriteBack",          {.family = 4, .model = 9},             {"486DX4 WB"}, {.l1U = 8}},
    {"I486Model10KeepsDecodedL1", {.family = 4, .model = 10, .l1U = 16}, {"486"},       {.l1U = 16}},
    {"I486Model15",               {.family = 4, .model = 15},            {"486"},       {}},
};

// In the family 5 rows, type 1 gives an OverDrive name for models 1 to 4 and 6. Type 2 on model 2
// and type 1 on model 7 still give P54C. The MMX models 4 and 8 set 16 KB L1 halves, and other
// named models set 8. Models 5 and 6 have no rule. Model 9 keeps a decoded L1, and model 15 leaves
// it at -1.
const Case kFamily5Cases[] = {
    {"PentiumP5OverDrive",          {.family = 5, .model = 1, .type = 1},            {"Pentium OverDrive", "", "0.80"},        {.l1I = 8, .l1D = 8}},
    {"PentiumP5",                   {.family = 5, .model = 0, .type = 0},            {"Pentium (P5)", "", "0.80"},             {.l1I = 8, .l1D = 8}},
    {"PentiumP5Model1",             {.family = 5, .model = 1, .type = 0},            {"Pentium (P5)", "", "0.80"},             {.l1I = 8, .l1D = 8}},
    {"PentiumP54COverDrive",        {.family = 5, .model = 2, .type = 1},            {"Pentium OverDrive", "", "0.50"},        {.l1I = 8, .l1D = 8}},
    {"PentiumP54C",                 {.family = 5, .model = 2, .type = 0},            {"Pentium (P54C)", "", "0.50"},           {.l1I = 8, .l1D = 8}},
    {"PentiumP54CDualType",         {.family = 5, .model = 2, .type = 2},            {"Pentium (P54C)", "", "0.50"},           {.l1I = 8, .l1D = 8}},
    {"PentiumOverDriveP24T",        {.family = 5, .model = 3, .type = 1},            {"Pentium OverDrive (P24T)", "", "0.35"}, {.l1I = 8, .l1D = 8}},
    {"PentiumMmxOverDrive",         {.family = 5, .model = 4, .type = 1},            {"Pentium MMX OverDrive", "", "0.28"},    {.l1I = 16, .l1D = 16}},
    {"PentiumMmxP55C",              {.family = 5, .model = 4, .type = 0},            {"Pentium MMX (P55C)", "", "0.28"},       {.l1I = 16, .l1D = 16}},
    {"PentiumOverDriveModel5",      {.family = 5, .model = 5, .type = 0},            {"Pentium OverDrive"},                    {.l1I = 8, .l1D = 8}},
    {"PentiumOverDriveModel6",      {.family = 5, .model = 6, .type = 1},            {"Pentium OverDrive"},                    {.l1I = 8, .l1D = 8}},
    {"PentiumP54CModel7",           {.family = 5, .model = 7, .type = 1},            {"Pentium (P54C)", "", "0.35"},           {.l1I = 8, .l1D = 8}},
    {"PentiumMmxP55",               {.family = 5, .model = 8},                       {"Pentium MMX (P55)", "", "0.25"},        {.l1I = 16, .l1D = 16}},
    {"PentiumModel9KeepsDecodedL1", {.family = 5, .model = 9, .l1I = 32, .l1D = 32}, {"Pentium"},                              {.l1I = 32, .l1D = 32}},
    {"PentiumModel15",              {.family = 5, .model = 15},                      {"Pentium"},                              {}},
};

// Family 6 rows split model 5 by type and l2: 1024 gives Xeon, 512 with type 1 gives OverDrive,
// 512 gives Pentium II, 0 gives Celeron, and any other size gives only the rule. halfSpeedL2
// appears on the 512 KB Slot 1 and OverDrive rows. Model 6 names Dixon only for stepping 10 with
// 256 or 13 with 128. Model 8 uses brand 3, then platformId 1 or 5 for mobile. Model 11 uses
// brand, stepping and l2. Models 13 to 15 stay unnamed at reset values.
const Case kFamily6Cases[] = {
    {"PentiumProModel0",               {.family = 6, .model = 0},                                         {"Pentium Pro (P6)", "Socket 8", "0.35/0.50"},                 {.ratioClass = 1}},
    {"PentiumProModel1",               {.family = 6, .model = 1, .type = 1, .l2 = 256},                   {"Pentium Pro (P6)", "Socket 8", "0.35/0.50"},                 {.ratioClass = 1}},
    {"PentiumProModel2",               {.family = 6, .model = 2},                                         {"Pentium Pro (P6)", "Socket 8", "0.35/0.50"},                 {.ratioClass = 1}},
    {"PentiumMmxOverDriveForP6",       {.family = 6, .model = 3, .type = 1},                              {"Pentium MMX OverDrive", "", "0.25"},                         {.ratioClass = 1}},
    {"PentiumIIKlamath",               {.family = 6, .model = 3, .type = 0, .l2 = 512},                   {"Pentium II (Klamath)", "Slot 1", "0.28"},                    {.ratioClass = 1, .halfSpeedL2 = 1}},
    {"OverDriveModel4",                {.family = 6, .model = 4},                                         {"OverDrive"},                                                 {}},
    {"PentiumIIXeonDeschutes",         {.family = 6, .model = 5, .type = 1, .l2 = 1024},                  {"Pentium II Xeon (Deschutes)", "Slot 2", "0.25"},             {.ratioClass = 1}},
    {"PentiumIIOverDrive",             {.family = 6, .model = 5, .type = 1, .l2 = 512},                   {"Pentium II OverDrive", "", "0.25"},                          {.ratioClass = 1, .halfSpeedL2 = 1}},
    {"PentiumIIDeschutes",             {.family = 6, .model = 5, .type = 0, .l2 = 512},                   {"Pentium II (Deschutes)", "Slot 1", "0.25"},                  {.ratioClass = 1, .halfSpeedL2 = 1}},
    {"CeleronCovington",               {.family = 6, .model = 5, .type = 0, .l2 = 0},                     {"Celeron (Covinton)", "Slot 1", "0.25"},                      {.ratioClass = 1}},
    {"DeschutesOtherL2Unnamed",        {.family = 6, .model = 5, .l2 = 256},                              {"", "", "0.25"},                                              {.ratioClass = 1}},
    {"DeschutesUnknownL2Unnamed",      {.family = 6, .model = 5},                                         {"", "", "0.25"},                                              {.ratioClass = 1}},
    {"MobilePentiumIIDixon",           {.family = 6, .model = 6, .stepping = 10, .l2 = 256},              {"Mobile Pentium II (Dixon)", "Mobile Module", "0.25"},        {.ratioClass = 1}},
    {"MobileCeleronDixon",             {.family = 6, .model = 6, .stepping = 13, .l2 = 128},              {"Mobile Celeron (Dixon-128K)", "Mobile Module", "0.25"},      {.ratioClass = 1}},
    {"DixonSteppingOtherL2",           {.family = 6, .model = 6, .stepping = 13, .l2 = 512},              {"Celeron (Mendocino)", "Socket 370", "0.25"},                 {.ratioClass = 1}},
    {"MendocinoStepping11L2256",       {.family = 6, .model = 6, .stepping = 11, .l2 = 256},              {"Celeron (Mendocino)", "Socket 370", "0.25"},                 {.ratioClass = 1}},
    {"MendocinoStepping12L2128",       {.family = 6, .model = 6, .stepping = 12, .l2 = 128},              {"Celeron (Mendocino)", "Socket 370", "0.25"},                 {.ratioClass = 1}},
    {"CeleronMendocino",               {.family = 6, .model = 6, .stepping = 5, .l2 = 128},               {"Celeron (Mendocino)", "Socket 370", "0.25"},                 {.ratioClass = 1}},
    {"PentiumIIIXeonTanner",           {.family = 6, .model = 7, .brand = 3, .l2 = 1024},                 {"Pentium III Xeon (Tanner)", "Slot 2", "0.25"},               {.ratioClass = 1}},
    {"PentiumIIIKatmai",               {.family = 6, .model = 7, .l2 = 512},                              {"Pentium III (Katmai)", "Slot 1", "0.25"},                    {.ratioClass = 1, .halfSpeedL2 = 1}},
    {"PentiumIIIXeonCascades",         {.family = 6, .model = 8, .brand = 3, .l2 = 256, .platformId = 1}, {"Pentium III Xeon (Cascades)", "", "0.18"},                   {.ratioClass = 3}},
    {"MobilePentiumIIICoppermine",     {.family = 6, .model = 8, .l2 = 256, .platformId = 1},             {"Mobile Pentium III (Coppermine)", "Mobile Module", "0.18"},  {.ratioClass = 3, .variableClock = 1}},
    {"MobileCoppermineId5",            {.family = 6, .model = 8, .brand = 2, .l2 = 256, .platformId = 5}, {"Mobile Pentium III (Coppermine)", "Mobile Module", "0.18"},  {.ratioClass = 3, .variableClock = 1}},
    {"PentiumIIICoppermine",           {.family = 6, .model = 8, .l2 = 256, .platformId = 4},             {"Pentium III (Coppermine)", "Socket 370", "0.18"},            {.ratioClass = 3}},
    {"CoppermineBeforeRegisters",      {.family = 6, .model = 8, .brand = 2, .l2 = 256},                  {"Pentium III (Coppermine)", "Socket 370", "0.18"},            {.ratioClass = 3}},
    {"CoppermineLargeL2Unnamed",       {.family = 6, .model = 8, .l2 = 512, .platformId = 1},             {"", "", "0.18"},                                              {.ratioClass = 3}},
    {"MobileCeleronCoppermine",        {.family = 6, .model = 8, .l2 = 128, .platformId = 1},             {"Mobile Celeron (Coppermine-128K)", "Mobile Module", "0.18"}, {.ratioClass = 3}},
    {"CeleronCoppermine",              {.family = 6, .model = 8, .l2 = 128, .platformId = 2},             {"Celeron (Coppermine-128K)", "Socket 370", "0.18"},           {.ratioClass = 3}},
    {"CoppermineUnknownL2",            {.family = 6, .model = 8},                                         {"Celeron (Coppermine-128K)", "Socket 370", "0.18"},           {.ratioClass = 3}},
    {"CoppermineKeepsDecodedL1",       {.family = 6, .model = 8, .l2 = 256, .l1I = 16, .l1D = 16},        {"Pentium III (Coppermine)", "Socket 370", "0.18"},            {.ratioClass = 3, .l1I = 16, .l1D = 16}},
    {"PentiumMBanias",                 {.family = 6, .model = 9, .l2 = 1024},                             {"Pentium M (Banias)", "Mobile Module", "0.13"},               {.ratioClass = 7, .variableClock = 1}},
    {"MobileCeleronBanias",            {.family = 6, .model = 9, .l2 = 512},                              {"Mobile Celeron (Banias)", "Mobile Module", "0.13"},          {.ratioClass = 7}},
    {"BaniasLargerL2IsCeleron",        {.family = 6, .model = 9, .l2 = 2048},                             {"Mobile Celeron (Banias)", "Mobile Module", "0.13"},          {.ratioClass = 7}},
    {"PentiumIIIXeonCascadesModel10",  {.family = 6, .model = 10, .l2 = 1024},                            {"Pentium III Xeon (Cascades)", "", "0.18"},                   {.ratioClass = 3}},
    {"MobileCeleronTualatin",          {.family = 6, .model = 11, .brand = 7, .l2 = 256},                 {"Mobile Celeron (Tualatin)", "Mobile Module", "0.13"},        {.ratioClass = 4, .variableClock = 1}},
    {"MobilePentiumIIIMTualatin",      {.family = 6, .model = 11, .brand = 6, .l2 = 512},                 {"Mobile Pentium III-M (Tualatin)", "Mobile Module", "0.13"},  {.ratioClass = 4, .variableClock = 1}},
    {"CeleronTualatinBrand3",          {.family = 6, .model = 11, .stepping = 1, .brand = 3, .l2 = 256},  {"Celeron (Tualatin)", "Socket 370", "0.13"},                  {.ratioClass = 4}},
    {"CeleronTualatinBrand3BeforeL2",  {.family = 6, .model = 11, .stepping = 4, .brand = 3, .l2 = 512},  {"Celeron (Tualatin)", "Socket 370", "0.13"},                  {.ratioClass = 4}},
    {"PentiumIIISTualatin",            {.family = 6, .model = 11, .stepping = 0, .brand = 3, .l2 = 512},  {"Pentium III-S (Tualatin)", "Socket 370", "0.13"},            {.ratioClass = 4}},
    {"PentiumIIISTualatinBrand4",      {.family = 6, .model = 11, .stepping = 1, .brand = 4, .l2 = 512},  {"Pentium III-S (Tualatin)", "Socket 370", "0.13"},            {.ratioClass = 4}},
    {"PentiumIIITualatin",             {.family = 6, .model = 11, .stepping = 1, .brand = 4, .l2 = 256},  {"Pentium III (Tualatin)", "Socket 370", "0.13"},              {.ratioClass = 4}},
    {"CeleronTualatin",                {.family = 6, .model = 11, .stepping = 1, .l2 = 256},              {"Celeron (Tualatin)", "Socket 370", "0.13"},                  {.ratioClass = 4}},
    {"CeleronTualatinBrand3Stepping0", {.family = 6, .model = 11, .stepping = 0, .brand = 3, .l2 = 256},  {"Celeron (Tualatin)", "Socket 370", "0.13"},                  {.ratioClass = 4}},
    {"PentiumMDothan",                 {.family = 6, .model = 12, .l2 = 2048},                            {"Pentium M (Dothan)", "Mobile Module", "0.09"},               {.ratioClass = 7, .variableClock = 1}},
    {"Model13Unnamed",                 {.family = 6, .model = 13, .l2 = 2048},                            {},                                                            {}},
    {"Model14Unnamed",                 {.family = 6, .model = 14, .l2 = 2048},                            {},                                                            {}},
    {"Model15Unnamed",                 {.family = 6, .model = 15, .l2 = 4096},                            {},                                                            {}},
};

// Family 15 rows give any nonzero familyEx an Itanium 2 name. On models 0 and 1, brand 11 and 14
// give Xeon names, and brand 10 or 128 KB L2 gives Celeron. For brand 8, model 1 selects Socket
// 478 and model 0 Socket 423. On model 2, l3 2048 with brand 12 gives Xeon MP, and with brand 9 it
// gives Extreme Edition. Brand 11 gives Xeon, and brands 14 and 15 give mobile names. Model 3
// relies on kTm2Bit, logical count and l2. Models 4, 6 and 15 are "Unknown CPU" with reset values.
const Case kFamily15Cases[] = {
    {"Itanium2Madison",                {.family = 15, .model = 2, .familyEx = 2, .brand = 9, .l2 = 512},                                          {"Itanium 2 (Madison)"},                                        {}},
    {"Itanium2MadisonLater",           {.family = 15, .model = 0, .familyEx = 16},                                                                {"Itanium 2 (Madison)"},                                        {}},
    {"Itanium2McKinley",               {.family = 15, .model = 0, .familyEx = 1, .brand = 11},                                                    {"Itanium 2 (McKinley)"},                                       {}},
    {"XeonMPFosterMP",                 {.family = 15, .model = 1, .familyEx = 0, .brand = 11, .l2 = 256},                                         {"Xeon MP (Foster MP)", "Socket 603", "0.18"},                  {.ratioClass = 5}},
    {"XeonFoster",                     {.family = 15, .model = 0, .familyEx = 0, .brand = 14, .l2 = 256},                                         {"Xeon (Foster)", "Socket 603", "0.18"},                        {.ratioClass = 5}},
    {"CeleronWillamette",              {.family = 15, .model = 1, .familyEx = 0, .brand = 10, .l2 = 128},                                         {"Celeron (Willamette-128K)", "Socket 478", "0.18"},            {.ratioClass = 5}},
    {"CeleronWillametteModel0",        {.family = 15, .model = 0, .familyEx = 0, .l2 = 128},                                                      {"Celeron (Willamette-128K)", "Socket 478", "0.18"},            {.ratioClass = 5}},
    {"Pentium4WillametteSocket478",    {.family = 15, .model = 1, .familyEx = 0, .brand = 8, .l2 = 256},                                          {"Pentium 4 (Willamette)", "Socket 478", "0.18"},               {.ratioClass = 5}},
    {"Pentium4WillametteSocket423",    {.family = 15, .model = 0, .familyEx = 0, .brand = 8, .l2 = 256},                                          {"Pentium 4 (Willamette)", "Socket 423", "0.18"},               {.ratioClass = 5}},
    {"XeonMPGallatin",                 {.family = 15, .model = 2, .familyEx = 0, .brand = 12, .l2 = 512, .l3 = 2048},                             {"Xeon MP (Gallatin)", "Socket 603/604", "0.13"},               {.ratioClass = 6}},
    {"XeonPrestonia",                  {.family = 15, .model = 2, .familyEx = 0, .brand = 11, .l2 = 512, .logical = 2},                           {"Xeon (Prestonia)", "Socket 603/604", "0.13"},                 {.ratioClass = 6}},
    {"Pentium4ExtremeEdition",         {.family = 15, .model = 2, .familyEx = 0, .brand = 9, .l2 = 512, .l3 = 2048, .logical = 2},                {"Pentium 4 Extreme Edition (Gallatin)", "Socket 478", "0.13"}, {.ratioClass = 6}},
    {"Pentium4Northwood",              {.family = 15, .model = 2, .familyEx = 0, .brand = 9, .l2 = 512, .l3 = 0, .logical = 1},                   {"Pentium 4 (Northwood)", "Socket 478", "0.13"},                {.ratioClass = 6}},
    {"NorthwoodWithoutExtendedFamily", {.family = 15, .model = 2, .brand = 9, .l2 = 512, .l3 = 0, .logical = 1},                                  {"Pentium 4 (Northwood)", "Socket 478", "0.13"},                {.ratioClass = 6}},
    {"Pentium4HTNorthwood",            {.family = 15, .model = 2, .familyEx = 0, .brand = 9, .l2 = 512, .l3 = 0, .logical = 2},                   {"Pentium 4 HT (Northwood)", "Socket 478", "0.13"},             {.ratioClass = 6}},
    {"Pentium4HTNorthwoodFourLogical", {.family = 15, .model = 2, .familyEx = 0, .brand = 9, .l2 = 256, .logical = 4},                            {"Pentium 4 HT (Northwood)", "Socket 478", "0.13"},             {.ratioClass = 6}},
    {"MobilePentium4HTNorthwood",      {.family = 15, .model = 2, .familyEx = 0, .brand = 14, .l2 = 512, .logical = 2},                           {"Mobile Pentium 4 HT (Northwood)", "Mobile Module", "0.13"},   {.ratioClass = 6, .variableClock = 1}},
    {"MobilePentium4Northwood",        {.family = 15, .model = 2, .familyEx = 0, .brand = 15, .l2 = 512, .logical = 1, .origSystemClock = 133.3}, {"Mobile Pentium 4 (Northwood)", "Mobile Module", "0.13"},      {.ratioClass = 6, .variableClock = 1}},
    {"MobileNorthwoodBusAt125",        {.family = 15, .model = 2, .familyEx = 0, .brand = 14, .l2 = 512, .origSystemClock = 125.0},               {"Mobile Pentium 4 (Northwood)", "Mobile Module", "0.13"},      {.ratioClass = 6, .variableClock = 1}},
    {"MobileNorthwoodBusBelow125",     {.family = 15, .model = 2, .familyEx = 0, .brand = 14, .l2 = 512, .origSystemClock = 124.9},               {"Mobile Pentium 4-M (Northwood)", "Mobile Module", "0.13"},    {.ratioClass = 6, .variableClock = 1}},
    {"MobilePentium4MFirstPass",       {.family = 15, .model = 2, .familyEx = 0, .brand = 15, .l2 = 512, .logical = 1},                           {"Mobile Pentium 4-M (Northwood)", "Mobile Module", "0.13"},    {.ratioClass = 6, .variableClock = 1}},
    {"DesktopNorthwoodFastBus",        {.family = 15, .model = 2, .familyEx = 0, .brand = 9, .l2 = 512, .origSystemClock = 133.3},                {"Pentium 4 (Northwood)", "Socket 478", "0.13"},                {.ratioClass = 6}},
    {"MobileCeleronNorthwood",         {.family = 15, .model = 2, .familyEx = 0, .brand = 0, .l2 = 256},                                          {"Mobile Celeron (Northwood-256K)", "Mobile Module", "0.13"},   {.ratioClass = 6}},
    {"CeleronNorthwood",               {.family = 15, .model = 2, .familyEx = 0, .brand = 10, .l2 = 128},                                         {"Celeron (Northwood-128K)", "Socket 478", "0.13"},             {.ratioClass = 6}},
    {"NorthwoodOtherL2Unnamed",        {.family = 15, .model = 2, .familyEx = 0, .brand = 9, .l2 = 1024},                                         {"", "", "0.13"},                                               {.ratioClass = 6}},
    {"NorthwoodUnknownL2Unnamed",      {.family = 15, .model = 2, .familyEx = 0},                                                                 {"", "", "0.13"},                                               {.ratioClass = 6}},
    {"MobilePentium4HTPrescott",       {.family = 15, .model = 3, .familyEx = 0, .l2 = 1024, .logical = 2, .ecx = kTm2Bit | 0x1u},                {"Mobile Pentium 4 HT (Prescott)", "Mobile Module", "0.09"},    {.ratioClass = 6}},
    {"MobilePentium4Prescott",         {.family = 15, .model = 3, .familyEx = 0, .l2 = 1024, .logical = 1, .ecx = kTm2Bit},                       {"Mobile Pentium 4 (Prescott)", "Mobile Module", "0.09"},       {.ratioClass = 6}},
    {"MobilePrescottSmallL2",          {.family = 15, .model = 3, .familyEx = 0, .l2 = 256, .ecx = kTm2Bit},                                      {"Mobile Pentium 4 (Prescott)", "Mobile Module", "0.09"},       {.ratioClass = 6}},
    {"CeleronPrescott",                {.family = 15, .model = 3, .familyEx = 0, .l2 = 256, .logical = 2, .ecx = 0x441Du},                        {"Celeron (Prescott-256K)", "Socket 478/775", "0.09"},          {.ratioClass = 6}},
    {"Pentium4HTPrescott",             {.family = 15, .model = 3, .familyEx = 0, .l2 = 1024, .logical = 2, .ecx = 0x441Du},                       {"Pentium 4 HT (Prescott)", "Socket 478/775", "0.09"},          {.ratioClass = 6}},
    {"Pentium4Prescott",               {.family = 15, .model = 3, .familyEx = 0, .l2 = 1024, .logical = 1},                                       {"Pentium 4 (Prescott)", "Socket 478/775", "0.09"},             {.ratioClass = 6}},
    {"Model4Unknown",                  {.family = 15, .model = 4, .familyEx = 0, .brand = 9, .l2 = 1024, .logical = 2},                           {"Unknown CPU"},                                                {}},
    {"Model6Unknown",                  {.family = 15, .model = 6, .familyEx = 0, .l2 = 2048},                                                     {"Unknown CPU"},                                                {}},
    {"Model15Unknown",                 {.family = 15, .model = 15, .familyEx = 0},                                                                {"Unknown CPU"},                                                {}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(OtherFamilies, IntelNaming, ::testing::ValuesIn(kOtherFamilyCases),
                         CaseName);
// Each instantiation prefixes its table's test names, so a row shows up as, for example,
// Family4/IntelNaming.NamesProcessor/I486DX and can be filtered by family.
INSTANTIATE_TEST_SUITE_P(Family4, IntelNaming, ::testing::ValuesIn(kFamily4Cases), CaseName);
INSTANTIATE_TEST_SUITE_P(Family5, IntelNaming, ::testing::ValuesIn(kFamily5Cases), CaseName);
INSTANTIATE_TEST_SUITE_P(Family6, IntelNaming, ::testing::ValuesIn(kFamily6Cases), CaseName);
INSTANTIATE_TEST_SUITE_P(Family15, IntelNaming, ::testing::ValuesIn(kFamily15Cases), CaseName);

// A repeated naming pass must not keep any text of the previous name.
TEST(IntelNamingPasses, ClearsTextsOfEarlierName)
{
    // Only the expected name is recorded, because every input here must end with an empty platform
    // and rule.
    struct Rename {
        Input in;
        const char* fullName;
    };
    // Each input reaches a naming path that sets no platform or rule: an unnamed family 6 model,
    // an Itanium, a plain Pentium and an unknown family. Any text left in those fields can only
    // come from the pre-filled values.
    const Rename cases[] = {
        {{.family = 6, .model = 13}, ""},
        {{.family = 15, .model = 2, .familyEx = 2}, "Itanium 2 (Madison)"},
        {{.family = 5, .model = 9}, "Pentium"},
        {{.family = 9}, "Unknown CPU"},
    };
    for (const Rename& c : cases) {
        // Tags failures with the expected name. The first case's trace is empty, but its position
        // in the loop still identifies it.
        SCOPED_TRACE(c.fullName);
        CpuContext ctx{};
        Load(ctx, c.in);
        // Pre-fills each text with one of the longest strings the tables use. A pass that wrote a
        // shorter text over it without clearing, or wrote nothing, would leave characters behind.
        SetText(ctx.fullName, "Pentium 4 Extreme Edition (Gallatin)");
        SetText(ctx.platform, "Socket 603/604");
        SetText(ctx.processRule, "0.35/0.50");
        // A single pass must leave each text exactly equal to the expected string, not merely
        // starting with it.
        NameIntel(ctx);
        EXPECT_STREQ(ctx.fullName, c.fullName);
        // Both the platform and the rule are expected empty for every input, including the one
        // that does get a name.
        EXPECT_STREQ(ctx.platform, "");
        EXPECT_STREQ(ctx.processRule, "");
    }
}

// The second pass sees the platform id and the original system clock that the
// register decoding produced after the first; its result replaces the first one.
TEST(IntelNamingPasses, SecondPassUsesDecodedPlatformId)
{
    // The loaded row has platformId 0, the reset value, so the first pass names the desktop
    // Coppermine that CoppermineBeforeRegisters also expects.
    CpuContext ctx{};
    Load(ctx, {.family = 6, .model = 8, .stepping = 6, .l2 = 256});
    NameIntel(ctx);
    // The first result is checked in full, so the second check shows a change made by the new
    // platform id alone.
    ExpectNamed(ctx, {"Pentium III (Coppermine)", "Socket 370", "0.18"}, {.ratioClass = 3});

    // Only the platform id changes, and the first pass's texts stay in the context. The second
    // pass must replace them, not append to them or keep them.
    ctx.platformId = 3;
    // With platformId 3 the same model and l2 now expect the mobile name, and variableClock is set
    // to 1 in the same pass.
    NameIntel(ctx);
    ExpectNamed(ctx, {"Mobile Pentium III (Coppermine)", "Mobile Module", "0.18"},
                {.ratioClass = 3, .variableClock = 1});
}

TEST(IntelNamingPasses, SecondPassUsesOriginalSystemClock)
{
    // origSystemClock stays at -1.0, so this brand 15 row first names a Pentium 4-M, like
    // MobilePentium4MFirstPass.
    CpuContext ctx{};
    Load(ctx, {.family = 15, .model = 2, .familyEx = 0, .brand = 15, .l2 = 512, .logical = 1});
    NameIntel(ctx);
    ExpectNamed(ctx, {"Mobile Pentium 4-M (Northwood)", "Mobile Module", "0.13"},
                {.ratioClass = 6, .variableClock = 1});

    // 133.3 is at or above the 125.0 split the table rows use, so the next pass expects the name
    // without the -M suffix.
    ctx.origSystemClock = 133.3;
    NameIntel(ctx);
    // Only the name text changes between the passes. The platform, rule, ratioClass and
    // variableClock are expected unchanged.
    ExpectNamed(ctx, {"Mobile Pentium 4 (Northwood)", "Mobile Module", "0.13"},
                {.ratioClass = 6, .variableClock = 1});
}

}  // namespace
