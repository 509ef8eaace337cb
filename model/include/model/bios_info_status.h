// Why the BIOS dialog's fields are empty, in words: the firmware folder the strings
// come from is missing (virtual machines, containers), holds none of them, or keeps
// them readable by root only.
#pragma once

#include <sys/types.h>

#include <string>

// The files the BIOS reading takes its strings from, in `folder`.
inline constexpr const char* kBiosValueFiles[] = {
    "bios_vendor", "bios_version",  "bios_date",  "board_vendor",
    "board_name",  "board_version", "sys_vendor", "product_name",
};

// What keeps strings of `folder` from the user `uid` (the effective user unless
// given): one or more sentences, empty when every string file can be read.
std::string BiosUnreadReason(const std::string& folder);
std::string BiosUnreadReason(const std::string& folder, uid_t uid);
