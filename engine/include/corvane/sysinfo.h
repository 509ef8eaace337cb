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
// Select logical processor n (0..31): SI_SELECT_CPU + n, GetInteger only.
inline constexpr uint32_t SI_SELECT_CPU = 0x1100;
inline constexpr uint32_t SI_SELECT_CPU_LAST = 0x111F;

// clang-format off
inline constexpr uint32_t SI_FULL_NAME               = 0x1001;
inline constexpr uint32_t SI_DATA_RATE_TEXT          = 0x1002;
inline constexpr uint32_t SI_VENDOR_STRING           = 0x1003;
inline constexpr uint32_t SI_VENDOR_NAME             = 0x1004;
inline constexpr uint32_t SI_NAME_STRING             = 0x1005;
inline constexpr uint32_t SI_PLATFORM                = 0x1006;
inline constexpr uint32_t SI_CPU_TYPE_TEXT           = 0x1007;
inline constexpr uint32_t SI_SIGNATURE_TEXT          = 0x1008;
inline constexpr uint32_t SI_L2_SPEED_TEXT           = 0x1009;
inline constexpr uint32_t SI_NAME                    = 0x100A;
inline constexpr uint32_t SI_CODE_NAME               = 0x100B;
inline constexpr uint32_t SI_CPU_NAME                = 0x100C;
inline constexpr uint32_t SI_PROCESS_RULE            = 0x100D;
inline constexpr uint32_t SI_SERIAL_NUMBER           = 0x100E;
inline constexpr uint32_t SI_CLOCK                   = 0x1020;
inline constexpr uint32_t SI_SYSTEM_CLOCK            = 0x1021;
inline constexpr uint32_t SI_SYSTEM_BUS              = 0x1022;
inline constexpr uint32_t SI_MULTIPLIER              = 0x1023;
inline constexpr uint32_t SI_ORG_CLOCK               = 0x1024;
inline constexpr uint32_t SI_ORG_SYSTEM_CLOCK        = 0x1025;
inline constexpr uint32_t SI_ORG_SYSTEM_BUS          = 0x1026;
inline constexpr uint32_t SI_L2_SPEED_RATIO          = 0x1027;
inline constexpr uint32_t SI_OVER_CLOCK              = 0x1028;
inline constexpr uint32_t SI_ORG_MULTIPLIER          = 0x1029;
inline constexpr uint32_t SI_CLOCK_REFRESH           = 0x102A;
inline constexpr uint32_t SI_MULTIPLIER_REFRESH      = 0x102B;
inline constexpr uint32_t SI_CPU_COUNT               = 0x1030;
inline constexpr uint32_t SI_FAMILY                  = 0x1031;
inline constexpr uint32_t SI_MODEL                   = 0x1032;
inline constexpr uint32_t SI_STEPPING                = 0x1033;
inline constexpr uint32_t SI_FAMILY_EX               = 0x1034;
inline constexpr uint32_t SI_MODEL_EX                = 0x1035;
inline constexpr uint32_t SI_BRAND_ID                = 0x1036;
inline constexpr uint32_t SI_FEATURE_EDX             = 0x1037;
inline constexpr uint32_t SI_EXT_FEATURE_EDX         = 0x1038;
inline constexpr uint32_t SI_L1_I_CACHE              = 0x1039;
inline constexpr uint32_t SI_TRACE_CACHE             = 0x103A;
inline constexpr uint32_t SI_L1_D_CACHE              = 0x103B;
inline constexpr uint32_t SI_L2_CACHE                = 0x103C;
inline constexpr uint32_t SI_L3_CACHE                = 0x103D;
inline constexpr uint32_t SI_LOGICAL_COUNT           = 0x103E;
inline constexpr uint32_t SI_CPU_TYPE                = 0x103F;
inline constexpr uint32_t SI_MSR_EAX1                = 0x1040;
inline constexpr uint32_t SI_MSR_EAX2                = 0x1041;
inline constexpr uint32_t SI_DATA_RATE               = 0x1042;
inline constexpr uint32_t SI_L1_UNIFIED_CACHE        = 0x1043;
inline constexpr uint32_t SI_SIGNATURE               = 0x1044;
inline constexpr uint32_t SI_EXT_SIGNATURE           = 0x1045;
inline constexpr uint32_t SI_VENDOR_CODE             = 0x1046;
inline constexpr uint32_t SI_APIC_ID                 = 0x1047;
inline constexpr uint32_t SI_MSR_EDX1                = 0x1048;
inline constexpr uint32_t SI_MSR_EDX2                = 0x1049;
inline constexpr uint32_t SI_FEATURE_ECX             = 0x104B;
inline constexpr uint32_t SI_MMX                     = 0x1050;
inline constexpr uint32_t SI_MMX_EX                  = 0x1051;
inline constexpr uint32_t SI_SSE                     = 0x1052;
inline constexpr uint32_t SI_SSE2                    = 0x1053;
inline constexpr uint32_t SI_3DNOW                   = 0x1054;
inline constexpr uint32_t SI_3DNOW_EX                = 0x1055;
inline constexpr uint32_t SI_HTT                     = 0x1056;
inline constexpr uint32_t SI_AMD64                   = 0x1057;
inline constexpr uint32_t SI_IA64                    = 0x1058;
inline constexpr uint32_t SI_SSE3                    = 0x1059;
inline constexpr uint32_t SI_SERIAL_NUMBER_AVAILABLE = 0x105A;
inline constexpr uint32_t SI_TM_NAME_STRING          = 0x1060;
inline constexpr uint32_t SI_LONGRUN_CLOCK           = 0x1061;
inline constexpr uint32_t SI_TM_NOMINAL_CLOCK        = 0x1062;
inline constexpr uint32_t SI_LONGRUN_VOLTAGE         = 0x1063;
inline constexpr uint32_t SI_LONGRUN_PERFORMANCE     = 0x1064;
inline constexpr uint32_t SI_LONGRUN_GATE_DELAY      = 0x1065;
inline constexpr uint32_t SI_TM_HARDWARE_VERSION     = 0x1066;
inline constexpr uint32_t SI_TM_SOFTWARE_VERSION     = 0x1067;
inline constexpr uint32_t SI_LONGRUN_REFRESH         = 0x1068;
inline constexpr uint32_t SI_L1_I_WAYS               = 0x1080;
inline constexpr uint32_t SI_L1_I_LINE               = 0x1081;
inline constexpr uint32_t SI_L1_D_WAYS               = 0x1082;
inline constexpr uint32_t SI_L1_D_LINE               = 0x1083;
inline constexpr uint32_t SI_L2_WAYS                 = 0x1084;
inline constexpr uint32_t SI_L2_LINE                 = 0x1085;
inline constexpr uint32_t SI_L3_WAYS                 = 0x1086;
inline constexpr uint32_t SI_L3_LINE                 = 0x1087;
inline constexpr uint32_t SI_FIDVID_READ             = 0x1200;
inline constexpr uint32_t SI_FIDVID_KIND             = 0x1201;
inline constexpr uint32_t SI_FID_CURRENT             = 0x1211;
inline constexpr uint32_t SI_FID_START               = 0x1212;
inline constexpr uint32_t SI_FID_MAX                 = 0x1213;
inline constexpr uint32_t SI_MULTIPLIER_CURRENT_TEXT = 0x1214;
inline constexpr uint32_t SI_MULTIPLIER_START_TEXT   = 0x1215;
inline constexpr uint32_t SI_MULTIPLIER_MAX_TEXT     = 0x1216;
inline constexpr uint32_t SI_FID_SET                 = 0x1217;
inline constexpr uint32_t SI_VID_CURRENT             = 0x1221;
inline constexpr uint32_t SI_VID_START               = 0x1222;
inline constexpr uint32_t SI_VID_MAX                 = 0x1223;
inline constexpr uint32_t SI_VOLTAGE_CURRENT_TEXT    = 0x1224;
inline constexpr uint32_t SI_VOLTAGE_START_TEXT      = 0x1225;
inline constexpr uint32_t SI_VOLTAGE_MAX_TEXT        = 0x1226;
inline constexpr uint32_t SI_VID_SET                 = 0x1227;
// clang-format on
