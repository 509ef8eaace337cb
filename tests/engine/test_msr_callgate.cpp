// The call-gate path against a simulated global descriptor table.
#include <cstdint>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "callgate.h"

namespace {

// The base address the simulated table register reports, and the two routine addresses FarCall
// recognises in a gate; a called gate holding any other address fails the test.
constexpr uint32_t kTableBase = 0xC0001000;
constexpr uint32_t kReadRoutine = 0xC0123456;
constexpr uint32_t kWriteRoutine = 0x0040ABCD;

// A descriptor table in memory whose far calls run the routine the gate points at.
class SimulatedTable final : public DescriptorTable {
public:
    // Slot 0 is the null descriptor; slot i (i >= 1) gets access byte access[i - 1] and
    // non-zero filler elsewhere, so only the access byte can mark a slot free.
    SimulatedTable(uint16_t limit, const std::vector<uint8_t>& access) : limit_(limit)
    {
        // One slot per 8 bytes up to the inclusive limit: 0x3F gives 8 slots (0-7), 0x17 gives 3,
        // and 0x00 gives only the null slot.
        slots.resize(limit / 8 + 1);
        for (size_t i = 1; i < slots.size(); ++i) {
            slots[i] = Descriptor{0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xCF, 0x00};
            // Slots past the given access bytes get 0x93.
            slots[i][5] = i - 1 < access.size() ? access[i - 1] : 0x93;
        }
    }

    void ReadTableRegister(uint16_t* limit, uint32_t* base) override
    {
        *limit = limit_;
        *base = kTableBase;
    }
    Descriptor ReadDescriptor(uint32_t address) override { return slots.at(Slot(address)); }
    void WriteDescriptor(uint32_t address, const Descriptor& bytes) override
    {
        writes.push_back(address);
        slots.at(Slot(address)) = bytes;
    }
    void FarCall(uint16_t selector, uint32_t index, uint32_t* lo, uint32_t* hi) override
    {
        // Dropping the selector's low three bits gives the slot: 0x13 >> 3 = 2.
        const Descriptor gate = slots.at(selector >> 3);
        calls.push_back({selector, gate});
        // The routine address is rebuilt from bytes 0-1 (low half) and 6-7 (high half); gate bytes
        // 56 34 .. .. .. .. 12 C0 give 0xC0123456. The uint32_t cast keeps 0xC0 << 24 from being
        // shifted as an int.
        const uint32_t routine = gate[0] | gate[1] << 8 | gate[6] << 16 | uint32_t{gate[7]} << 24;
        if (routine == kReadRoutine) {
            *lo = static_cast<uint32_t>(registers[index]);
            *hi = static_cast<uint32_t>(registers[index] >> 32);
        } else if (routine == kWriteRoutine) {
            registers[index] = uint64_t{*hi} << 32 | *lo;
        } else {
            ADD_FAILURE() << "far call into nowhere: " << std::hex << routine;
        }
    }

    struct Call {
        uint16_t selector;
        Descriptor gate;  // the slot's bytes at the time of the call
    };
    std::vector<Descriptor> slots;
    // Addresses of every WriteDescriptor call, in order.
    std::vector<uint32_t> writes;
    std::vector<Call> calls;
    std::map<uint32_t, uint64_t> registers;

private:
    size_t Slot(uint32_t address) const
    {
        // Descriptor addresses must be 8-byte-aligned offsets from kTableBase.
        EXPECT_EQ((address - kTableBase) % 8, 0u) << "unaligned descriptor address";
        return (address - kTableBase) / 8;
    }

    uint16_t limit_;
};

struct SlotCase {
    const char* name;
    uint16_t limit;
    std::vector<uint8_t> access;  // access bytes of slots 1, 2, ...
    uint32_t slot;                // 0: no free slot, nothing may happen
};

// clang-format off
const SlotCase kSlotCases[] = {
    // name                   limit  access bytes of slots 1..                  slot
    {"FirstSlotFree",         0x3F,  {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, 1},
    {"SkipsUsedSlots",        0x3F,  {0x9B, 0x93, 0xFB, 0x00, 0x00, 0x93, 0x93}, 4},
    {"LastScannedSlot",       0x3F,  {0x9B, 0x93, 0xFB, 0xF3, 0x89, 0x00, 0x93}, 6},
    {"ThreeDescriptors",      0x17,  {0x00, 0x00},                               1},
    {"FullTable",             0x3F,  {0x9B, 0x93, 0xFB, 0xF3, 0x89, 0x82, 0x93}, 0},
    {"OnlySlotPastScanFree",  0x3F,  {0x9B, 0x93, 0xFB, 0xF3, 0x89, 0x82, 0x00}, 0},
    {"NullDescriptorOnly",    0x07,  {},                                         0},
    {"TwoDescriptors",        0x0F,  {0x00},                                     0},
    {"EmptyLimit",            0x00,  {},                                         0},
};
// clang-format on

TEST(CallGate, ReadsThroughTheFirstFreeSlot)
{
    // The cases fix the scan: a slot is free when its access byte is 0, and the first free slot
    // from 1 upward is taken. The highest slot is never taken: OnlySlotPastScanFree (slot 7 free)
    // and TwoDescriptors (slot 1 free) both find none.
    for (const SlotCase& c : kSlotCases) {
        SCOPED_TRACE(c.name);
        SimulatedTable table(c.limit, c.access);
        table.registers[0x2A] = 0x0000000112345678ull;
        const std::vector<Descriptor> before = table.slots;
        uint32_t lo = 0xAAAAAAAA, hi = 0xBBBBBBBB;

        const int result = CallGate(table, kReadRoutine, 0x2A, &lo, &hi);

        // With no free slot nothing is written or called, and lo and hi keep their values.
        if (c.slot == 0) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(table.writes.empty());
            EXPECT_TRUE(table.calls.empty());
            EXPECT_EQ(table.slots, before);
            EXPECT_EQ(lo, 0xAAAAAAAAu);  // the places keep their contents
            EXPECT_EQ(hi, 0xBBBBBBBBu);
            continue;
        }
        EXPECT_EQ(result, 1);
        ASSERT_EQ(table.calls.size(), 1u);
        // The selector is the slot index times 8 plus 3; slot 4 gives 0x23.
        EXPECT_EQ(table.calls[0].selector, c.slot * 8 + 3);
        // Bytes 0-1 and 6-7 carry kReadRoutine, split as FarCall decodes it; bytes 2-5 are the
        // same for the read and write routines.
        const Descriptor gate = {0x56, 0x34, 0x28, 0x00, 0x00, 0xEC, 0x12, 0xC0};
        EXPECT_EQ(table.calls[0].gate, gate);
        EXPECT_EQ(lo, 0x12345678u);
        EXPECT_EQ(hi, 0x00000001u);

        // Written twice (gate, then cleared), nowhere else.
        const std::vector<uint32_t> writes = {kTableBase + c.slot * 8, kTableBase + c.slot * 8};
        EXPECT_EQ(table.writes, writes);
        std::vector<Descriptor> after = before;
        // The used slot ends as an all-zero descriptor, not with its earlier filler bytes.
        after[c.slot] = Descriptor{};
        EXPECT_EQ(table.slots, after);
    }
}

TEST(CallGate, WriteRoutineTakesLowAndHighWords)
{
    // Limit 0x1F gives slots 0-3. Slot 1 is in use, so slot 2 is taken and the selector is 2 * 8 +
    // 3 = 0x13.
    SimulatedTable table(0x1F, {0x9B, 0x00, 0x00});
    // For the write routine lo and hi are inputs, stored as (hi << 32) | lo.
    uint32_t lo = 0x00010016, hi = 2000;

    EXPECT_EQ(CallGate(table, kWriteRoutine, 0xC0010041, &lo, &hi), 1);

    EXPECT_EQ(table.registers[0xC0010041], (2000ull << 32) | 0x00010016);
    ASSERT_EQ(table.calls.size(), 1u);
    EXPECT_EQ(table.calls[0].selector, 0x13);
    const Descriptor gate = {0xCD, 0xAB, 0x28, 0x00, 0x00, 0xEC, 0x40, 0x00};
    EXPECT_EQ(table.calls[0].gate, gate);
    EXPECT_EQ(table.slots[2], Descriptor{});
}

}  // namespace
