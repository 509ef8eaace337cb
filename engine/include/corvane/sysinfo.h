// Corvane engine interface: the one header shared by the engine and its callers.
//
// The engine object answers numbered properties through exactly four virtual
// operations whose slot order is part of the binary contract:
//   GetText, GetString, GetInteger, SetInteger.
// Text buffers belong to the caller and must hold at least 65 bytes (callers
// pass 256). Nothing else crosses the library boundary.
#pragma once

#include <cstdint>

#if defined(__GNUC__)
#define CORVANE_EXPORT __attribute__((visibility("default")))
#else
#define CORVANE_EXPORT
#endif

class SysInfo {
public:
    virtual const char* GetText(uint32_t id, char* buffer) = 0;
    virtual int GetString(uint32_t id, char* buffer) = 0;
    virtual int GetInteger(uint32_t id, int* out) = 0;
    virtual int SetInteger(uint32_t id, int value) = 0;

protected:
    // Not virtual: the object is destroyed through DestroySysInfo only, and a
    // virtual destructor would add slots to the operation table.
    ~SysInfo() = default;
};

extern "C" {
typedef SysInfo* (*CreateSysInfoFn)();
typedef void (*DestroySysInfoFn)(SysInfo*);

CORVANE_EXPORT SysInfo* CreateSysInfo();
CORVANE_EXPORT void DestroySysInfo(SysInfo* info);
}

inline constexpr const char kCreateSysInfoName[] = "CreateSysInfo";
inline constexpr const char kDestroySysInfoName[] = "DestroySysInfo";
inline constexpr const char kCorvaneLibraryName[] = "libCorvane.so";

// Smallest caller buffer the engine relies on.
inline constexpr int kSysInfoMinBuffer = 65;

// Engine identification (GetString only, answered without a context).
inline constexpr uint32_t SI_ENGINE_BUILD = 1;
inline constexpr uint32_t SI_ENGINE_DATE = 2;
inline constexpr uint32_t SI_ENGINE_AUTHOR = 3;
// Driver status (GetInteger only).
inline constexpr uint32_t SI_DRIVER_STATUS = 16;
// Clock on request. SetInteger(SI_DEFER_CLOCK, 1): from now on a select identifies the
// processor and leaves the clock measurement (and the ratio registers and the naming
// that follow it) pending; GetInteger(SI_MEASURE_CLOCK) runs what is pending (*out 1)
// or nothing (*out 0). The values then equal those of an undeferred select. Without
// it, or after SetInteger(SI_DEFER_CLOCK, 0), a select measures at once.
inline constexpr uint32_t SI_DEFER_CLOCK = 0x20;
inline constexpr uint32_t SI_MEASURE_CLOCK = 0x21;
// Select logical processor n (0..31): SI_SELECT_CPU + n, GetInteger only.
inline constexpr uint32_t SI_SELECT_CPU = 0x1100;
inline constexpr uint32_t SI_SELECT_CPU_LAST = 0x111F;
// Select logical processor n by its number, for processors from 32 up (the ids
// above end at 31): SetInteger(SI_SELECT_CPU_NUMBER, n), SetInteger only. It runs
// the same detection as SI_SELECT_CPU + n, pinned to processor n, and answers 0.
// Where the thread cannot be pinned there (n negative, beyond the system's processors,
// offline, or outside what this process may use) the select is refused: -1, and every
// property answers its unknown value until the next select that succeeds. The select
// ids never refuse: they detect where the thread runs. Works for 0..31 as well.
inline constexpr uint32_t SI_SELECT_CPU_NUMBER = 0x2100;

// Vendor codes (GetInteger SI_VENDOR_CODE) by the 12 characters of CPUID leaf 0:
// 0 unknown, 1 "GenuineIntel", 2 "AuthenticAMD", 3 "GenuineTMx86", 4 "CyrixInstead",
// 5 "CentaurHauls" (IDT, VIA, and Zhaoxin parts that report it), 7 "UMC UMC UMC ",
// 8 "RiseRiseRise", 9 "NexGenDriven", 10 "Compaq FX32!", 11 "Geode By NSC" and
// "Geode by NSC", 12 "  Shanghai  " (Zhaoxin), 13 "HygonGenuine" (Hygon). 6 is unused.
//
// SI_NAME_SOURCE (0x10F0, GetString/GetText) tells how the name was found:
// "table <table> row <n>" (the table and its row, counted from 1), "table <table>"
// (the row not recorded), "brand string" (the brand string alone) or "none" (no
// identification: the name is "Unknown CPU" or empty); empty on a processor without
// CPUID.
//
// Every processor property id, as X(symbol, id). Callers that need the list
// (names for output, walking the ids) expand this instead of repeating it.
// clang-format off
#define CORVANE_PROPERTY_IDS(X) \
    X(SI_FULL_NAME,                0x1001) \
    X(SI_DATA_RATE_TEXT,           0x1002) \
    X(SI_VENDOR_STRING,            0x1003) \
    X(SI_VENDOR_NAME,              0x1004) \
    X(SI_NAME_STRING,              0x1005) \
    X(SI_PLATFORM,                 0x1006) \
    X(SI_CPU_TYPE_TEXT,            0x1007) \
    X(SI_SIGNATURE_TEXT,           0x1008) \
    X(SI_L2_SPEED_TEXT,            0x1009) \
    X(SI_NAME,                     0x100A) \
    X(SI_CODE_NAME,                0x100B) \
    X(SI_CPU_NAME,                 0x100C) \
    X(SI_PROCESS_RULE,             0x100D) \
    X(SI_SERIAL_NUMBER,            0x100E) \
    X(SI_CLOCK,                    0x1020) \
    X(SI_SYSTEM_CLOCK,             0x1021) \
    X(SI_SYSTEM_BUS,               0x1022) \
    X(SI_MULTIPLIER,               0x1023) \
    X(SI_ORG_CLOCK,                0x1024) \
    X(SI_ORG_SYSTEM_CLOCK,         0x1025) \
    X(SI_ORG_SYSTEM_BUS,           0x1026) \
    X(SI_L2_SPEED_RATIO,           0x1027) \
    X(SI_OVER_CLOCK,               0x1028) \
    X(SI_ORG_MULTIPLIER,           0x1029) \
    X(SI_CLOCK_REFRESH,            0x102A) \
    X(SI_MULTIPLIER_REFRESH,       0x102B) \
    X(SI_CPU_COUNT,                0x1030) \
    X(SI_FAMILY,                   0x1031) \
    X(SI_MODEL,                    0x1032) \
    X(SI_STEPPING,                 0x1033) \
    X(SI_FAMILY_EX,                0x1034) \
    X(SI_MODEL_EX,                 0x1035) \
    X(SI_BRAND_ID,                 0x1036) \
    X(SI_FEATURE_EDX,              0x1037) \
    X(SI_EXT_FEATURE_EDX,          0x1038) \
    X(SI_L1_I_CACHE,               0x1039) \
    X(SI_TRACE_CACHE,              0x103A) \
    X(SI_L1_D_CACHE,               0x103B) \
    X(SI_L2_CACHE,                 0x103C) \
    X(SI_L3_CACHE,                 0x103D) \
    X(SI_LOGICAL_COUNT,            0x103E) \
    X(SI_CPU_TYPE,                 0x103F) \
    X(SI_MSR_EAX1,                 0x1040) \
    X(SI_MSR_EAX2,                 0x1041) \
    X(SI_DATA_RATE,                0x1042) \
    X(SI_L1_UNIFIED_CACHE,         0x1043) \
    X(SI_SIGNATURE,                0x1044) \
    X(SI_EXT_SIGNATURE,            0x1045) \
    X(SI_VENDOR_CODE,              0x1046) \
    X(SI_APIC_ID,                  0x1047) \
    X(SI_MSR_EDX1,                 0x1048) \
    X(SI_MSR_EDX2,                 0x1049) \
    X(SI_FEATURE_ECX,              0x104B) \
    X(SI_MMX,                      0x1050) \
    X(SI_MMX_EX,                   0x1051) \
    X(SI_SSE,                      0x1052) \
    X(SI_SSE2,                     0x1053) \
    X(SI_3DNOW,                    0x1054) \
    X(SI_3DNOW_EX,                 0x1055) \
    X(SI_HTT,                      0x1056) \
    X(SI_AMD64,                    0x1057) \
    X(SI_IA64,                     0x1058) \
    X(SI_SSE3,                     0x1059) \
    X(SI_SERIAL_NUMBER_AVAILABLE,  0x105A) \
    X(SI_TM_NAME_STRING,           0x1060) \
    X(SI_LONGRUN_CLOCK,            0x1061) \
    X(SI_TM_NOMINAL_CLOCK,         0x1062) \
    X(SI_LONGRUN_VOLTAGE,          0x1063) \
    X(SI_LONGRUN_PERFORMANCE,      0x1064) \
    X(SI_LONGRUN_GATE_DELAY,       0x1065) \
    X(SI_TM_HARDWARE_VERSION,      0x1066) \
    X(SI_TM_SOFTWARE_VERSION,      0x1067) \
    X(SI_LONGRUN_REFRESH,          0x1068) \
    X(SI_L1_I_WAYS,                0x1080) \
    X(SI_L1_I_LINE,                0x1081) \
    X(SI_L1_D_WAYS,                0x1082) \
    X(SI_L1_D_LINE,                0x1083) \
    X(SI_L2_WAYS,                  0x1084) \
    X(SI_L2_LINE,                  0x1085) \
    X(SI_L3_WAYS,                  0x1086) \
    X(SI_L3_LINE,                  0x1087) \
    X(SI_NAME_SOURCE,              0x10F0) \
    X(SI_FIDVID_READ,              0x1200) \
    X(SI_FIDVID_KIND,              0x1201) \
    X(SI_FID_CURRENT,              0x1211) \
    X(SI_FID_START,                0x1212) \
    X(SI_FID_MAX,                  0x1213) \
    X(SI_MULTIPLIER_CURRENT_TEXT,  0x1214) \
    X(SI_MULTIPLIER_START_TEXT,    0x1215) \
    X(SI_MULTIPLIER_MAX_TEXT,      0x1216) \
    X(SI_FID_SET,                  0x1217) \
    X(SI_VID_CURRENT,              0x1221) \
    X(SI_VID_START,                0x1222) \
    X(SI_VID_MAX,                  0x1223) \
    X(SI_VOLTAGE_CURRENT_TEXT,     0x1224) \
    X(SI_VOLTAGE_START_TEXT,       0x1225) \
    X(SI_VOLTAGE_MAX_TEXT,         0x1226) \
    X(SI_VID_SET,                  0x1227)

#define CORVANE_DECLARE_ID(symbol, value) inline constexpr uint32_t symbol = value;
CORVANE_PROPERTY_IDS(CORVANE_DECLARE_ID)
#undef CORVANE_DECLARE_ID
// clang-format on
