#include "corvane/sysinfo.h"

SysInfo* CreateSysInfo() { return nullptr; }
void DestroySysInfo(SysInfo*) {}
