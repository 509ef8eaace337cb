// The Transmeta information dialog over a replayed Crusoe: one LongRun read at
// opening and one per Refresh, the eight texts with their labels and units.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <cstring>
#include <memory>
#include <string>

#include "resources/resource_ids.h"
#include "support/dump_text.h"
#include "support/fake_program_context.h"
#include "tools/transmeta_dialog.h"

namespace {

// This is the LongRun leaf. Whether the dump holds it depends on maxLeaf, and its reads are
// counted by CrusoeContext.
constexpr uint32_t kLongRunLeaf = 0x80860007;

// Leaves 0x80860003-0x80860006 holding `name` (NUL-padded to 64 bytes).
DumpText& TransmetaName(DumpText& dump, const std::string& name)
{
    // The zeroed buffer NUL-pads a short name. A longer name is cut at 64 bytes, so the memcpy
    // never overruns.
    char buf[64] = {};
    std::memcpy(buf, name.data(), std::min<size_t>(name.size(), 64));
    for (uint32_t i = 0; i < 4; ++i) {
        uint32_t r[4];
        // Each leaf takes 16 bytes as four 32-bit words, in memory order, into the four registers.
        std::memcpy(r, buf + 16 * i, 16);
        dump.Leaf(0x80860003 + i, r[0], r[1], r[2], r[3]);
    }
    return dump;
}

// A Crusoe TM5800 whose Transmeta range ends at `maxLeaf`.
std::string Crusoe(uint32_t maxLeaf)
{
    DumpText dump;
    dump.Vendor("GenuineTMx86", 1)
        .Leaf(1, 0x543, 0, 0, 0x0080893F)
        .Leaf(0x80000000, 0x80000006, 0, 0, 0)
        .Leaf(0x80000001, 0x543, 0, 0, 0x0081813F)
        .Brand("Transmeta(tm) Crusoe(tm) Processor TM5800")
        .Leaf(0x80000005, 0, 0, 0x40040120, 0x40040120)
        .Leaf(0x80000006, 0, 0, 0x02004120, 0)
        .Leaf(0x80860000, maxLeaf, 0, 0, 0)
        .Leaf(0x80860001, 0x543, 0x01020304, 933, 0x0000000F)
        .Leaf(0x80860002, 0, 0x04020100, 20030312, 0);
    // The name carries leading blanks, and the dialog tests expect it shown without them.
    TransmetaName(dump, "  Transmeta(tm) Crusoe(tm) Processor TM5800");
    // The LongRun leaf is present only when maxLeaf reaches it. Its eax here is replaced on every
    // read by the onCpuid hook.
    if (maxLeaf >= kLongRunLeaf) dump.Leaf(kLongRunLeaf, 667, 1300, 100, 50);
    return dump.TscHz(933e6).str();
}

// A program context over the replayed processor, except that every read of the
// LongRun leaf is counted and answers a clock that grows by one MHz per read.
class CrusoeContext : public FakeProgramContext {
public:
    explicit CrusoeContext(const std::string& dumpText) : FakeProgramContext(dumpText)
    {
        // The hook counts each read of the LongRun leaf and answers eax = 600 + count, so the nth
        // read shows 600 + n MHz. Other leaves pass through unchanged.
        replay().port().onCpuid = [this](uint32_t leaf, uint32_t, CpuidRegs r) {
            if (leaf == kLongRunLeaf) r.eax = 600 + static_cast<uint32_t>(++reads_);
            return r;
        };
        // Selecting the processor here makes detection's single read happen in the constructor, so
        // every test starts at a count of 1 when the leaf exists.
        replay().Select(0);  // detection reads once
    }
    int longRunReads() const { return reads_; }

private:
    int reads_ = 0;
};

constexpr int kClock = IDC_TM_CLOCK;
constexpr int kNominal = IDC_TM_NOMINAL_CLOCK;
constexpr int kVoltage = IDC_TM_VOLTAGE;
constexpr int kPerformance = IDC_TM_PERFORMANCE;
constexpr int kGateDelay = IDC_TM_GATE_DELAY;
constexpr int kSoftware = IDC_TM_SOFTWARE_VERSION;
constexpr int kHardware = IDC_TM_HARDWARE_VERSION;
constexpr int kName = IDC_TM_NAME_STRING;
constexpr int kRefresh = IDC_TM_REFRESH;

// An ASSERT failure here returns only from this helper, not from the calling test.
void ClickRefresh(CTransmetaDialog& dlg)
{
    QAbstractButton* button = dlg.button(kRefresh);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

TEST(TransmetaDialog, OpeningRefreshesOnceAndEachClickOnceMore)
{
    CrusoeContext ctx(Crusoe(0x80860007));
    ASSERT_EQ(ctx.longRunReads(), 1);  // the detection's own read

    CTransmetaDialog dlg(ctx, ctx.mainWindow());
    // Constructing the dialog does not read LongRun; only showing it does.
    EXPECT_EQ(ctx.longRunReads(), 1) << "nothing is read before the window opens";
    dlg.show();
    EXPECT_EQ(ctx.longRunReads(), 2);
    // This is 602 because the dialog's read is the second one, after detection's.
    EXPECT_EQ(dlg.text(kClock), "602");

    for (int click = 1; click <= 3; ++click) {
        SCOPED_TRACE(click);
        ClickRefresh(dlg);
        EXPECT_EQ(ctx.longRunReads(), 2 + click);
        EXPECT_EQ(dlg.text(kClock), QString::number(602 + click));
    }
    dlg.close();
    // Closing the dialog makes no further read.
    EXPECT_EQ(ctx.longRunReads(), 5);
}

struct ValueCase {
    int id;
    const char* text;
    const char* label;
    const char* unit;  // empty: no unit
};

// The label left of a value control and the unit right of it, on its row.
struct Beside {
    QString left;
    QString right;
};

// Among static labels whose vertical centre falls within the value control's rows, this picks the
// nearest one wholly to the left and the nearest one wholly to the right. A side stays empty when
// no label qualifies.
Beside LabelsBeside(const ui::Dialog& dlg, int id)
{
    const QRect value = dlg.control(id)->geometry();
    Beside beside;
    int leftGap = INT_MAX;
    int rightGap = INT_MAX;
    for (int i = 0; i < dlg.controlCount(); ++i) {
        QWidget* w = dlg.controlAt(i);
        // The template's controls are assumed to follow the same order as the dialog's controls,
        // so row i describes controlAt(i).
        const ui::ControlTemplate* row = dlg.dialogTemplate().controls.data() + i;
        if (row->id != ui::kIdStatic) continue;
        auto* label = qobject_cast<QLabel*>(w);
        if (!label) continue;
        const QRect r = label->geometry();
        const int centre = r.center().y();
        // Labels on another row are skipped even when they are horizontally adjacent.
        if (centre < value.top() || centre > value.bottom()) continue;
        if (r.right() < value.left() && value.left() - r.right() < leftGap) {
            leftGap = value.left() - r.right();
            beside.left = label->text();
        }
        if (r.left() > value.right() && r.left() - value.right() < rightGap) {
            rightGap = r.left() - value.right();
            beside.right = label->text();
        }
    }
    return beside;
}

// Every value is checked for its text, for the labels on its row, for fitting inside its control,
// and for its alignment.
TEST(TransmetaDialog, CrusoeShowsEveryTextBesideItsLabelAndUnit)
{
    CrusoeContext ctx(Crusoe(0x80860007));
    CTransmetaDialog dlg(ctx, ctx.mainWindow());
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Transmeta Information");
    EXPECT_EQ(dlg.text(kRefresh), "Refresh");

    // clang-format off
    const ValueCase cases[] = {
        {kClock,       "602",                                      "Clock",               "MHz"},
        {kNominal,     "933",                                      "Nominal Clock",       "MHz"},
        {kVoltage,     "1300",                                     "Current Voltage",     "mV"},
        {kPerformance, "100",                                      "Current Performance", "%"},
        {kGateDelay,   "50",                                       "Current Gate Delay",  "fs"},
        {kSoftware,    "4.2.1-0-20030312",                         "Software Version",    ""},
        {kHardware,    "1.2-3.4",                                  "Hardware Version",    ""},
        {kName,        "Transmeta(tm) Crusoe(tm) Processor TM5800", "Name String",         ""},
    };
    // clang-format on
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(dlg.text(c.id).toStdString(), c.text);
        const Beside beside = LabelsBeside(dlg, c.id);
        EXPECT_EQ(beside.left.toStdString(), c.label);
        EXPECT_EQ(beside.right.toStdString(), c.unit);
        auto* value = qobject_cast<QLabel*>(dlg.control(c.id));
        ASSERT_NE(value, nullptr);
        // The text must fit the control's content width, so it is not clipped.
        EXPECT_LE(value->fontMetrics().horizontalAdvance(value->text()),
                  value->contentsRect().width());
        // Values with a unit are right-aligned; text-only values are centred.
        const bool number = !std::string(c.unit).empty();
        EXPECT_EQ(value->alignment() & Qt::AlignHorizontal_Mask,
                  number ? Qt::AlignRight : Qt::AlignHCenter);
    }
    dlg.close();
}

// With the range ending at 0x80860006, the four LongRun fields stay empty while the other four
// still come from the earlier leaves.
TEST(TransmetaDialog, WithoutTheLongRunLeafOnlyItsFourFieldsStayEmpty)
{
    CrusoeContext ctx(Crusoe(0x80860006));
    CTransmetaDialog dlg(ctx, ctx.mainWindow());
    dlg.show();
    // A count of 0 shows that neither detection nor the dialog tried to read the missing leaf.
    EXPECT_EQ(ctx.longRunReads(), 0);
    for (int id : {kClock, kVoltage, kPerformance, kGateDelay}) {
        EXPECT_EQ(dlg.text(id), "") << id;
    }
    EXPECT_EQ(dlg.text(kNominal), "933");
    EXPECT_EQ(dlg.text(kHardware), "1.2-3.4");
    EXPECT_EQ(dlg.text(kSoftware), "4.2.1-0-20030312");
    EXPECT_EQ(dlg.text(kName), "Transmeta(tm) Crusoe(tm) Processor TM5800");
    dlg.close();
}

// A processor without the Transmeta range leaves all eight fields empty, so any placeholder text
// from the template must be cleared.
TEST(TransmetaDialog, AProcessorWithoutTheTransmetaRangeShowsNothing)
{
    FakeProgramContext ctx(
        DumpText().Vendor("GenuineIntel", 1).Leaf(1, 0x683, 0, 0, 0x0383FBFF).TscHz(933e6).str());
    CTransmetaDialog dlg(ctx, ctx.mainWindow());
    dlg.show();
    for (int id :
         {kClock, kNominal, kVoltage, kPerformance, kGateDelay, kSoftware, kHardware, kName}) {
        EXPECT_EQ(dlg.text(id), "") << id << " kept its placeholder or a value";
    }
    dlg.close();
}

}  // namespace
