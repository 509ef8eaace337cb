// Which table row named the processor, or that its brand string alone did, or that
// nothing did: the answer of SI_NAME_SOURCE. A naming routine notes the row it picks;
// detection notes the routine, the brand string and the processors nothing named.
#pragma once

#include <cstddef>
#include <cstdio>

#include "cpu_context.h"

inline constexpr char kNameSourceBrand[] = "brand string";
inline constexpr char kNameSourceNone[] = "none";

// "table <table> row <n>"; n counts the table's rows from 1 in their order, 0 when
// only the table is known.
inline void NoteNameTable(CpuContext& ctx, const char* table, int row)
{
    if (row > 0)
        std::snprintf(ctx.nameSource, sizeof ctx.nameSource, "table %s row %d", table, row);
    else
        std::snprintf(ctx.nameSource, sizeof ctx.nameSource, "table %s", table);
}

// The row `row` of the array `rows` (any contiguous table with data()).
template <typename Rows, typename Row>
void NoteNameRow(CpuContext& ctx, const char* table, const Rows& rows, const Row* row)
{
    NoteNameTable(ctx, table, static_cast<int>(row - rows.data()) + 1);
}

inline void NoteNameFromBrand(CpuContext& ctx)
{
    SetText(ctx.nameSource, kNameSourceBrand);
}
