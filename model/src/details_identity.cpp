// The selected processor's identification for the details' JSON and the fleet outputs:
// the signature decoded from leaf 1, the rest as the main window shows it.
#include <cmath>
#include <cstdio>

#include "model/details.h"
#include "model/empty_reason.h"
#include "model/processor_view.h"
#include "model/report_number.h"
#include "model/report_text.h"

namespace {

// Extracts bits hi..lo of value, moved down to bit 0. This works only for fields narrower than 32
// bits, because a full-width field would shift 1u by 32.
constexpr uint32_t Bits(uint32_t value, int hi, int lo)
{
    return (value >> lo) & ((1u << (hi - lo + 1)) - 1);
}

// The first reason found wins: the caller's unread text, then a missing leaf set, then a maximum
// standard leaf below 1. Any reason empties family, model, stepping and signature together.
// Otherwise all four come from EAX of leaf 1.
void FillSignature(const ProcessorLeaves* p, const std::string& unread, Identification* id)
{
    std::string reason = unread;
    if (reason.empty() && !p) reason = EmptyCauseText(EmptyCause::ProcessorUnreadable);
    // p is not dereferenced when null: a null p has already set the reason, so the emptiness check
    // short-circuits before the call.
    if (reason.empty() && p->Get(0).eax < 1) reason = EmptyCauseText(EmptyCause::NotReported);
    if (!reason.empty()) {
        for (DetailNumber* n : {&id->family, &id->model, &id->stepping}) n->reason = reason;
        id->signature.reason = reason;
        return;
    }
    const uint32_t eax = p->Get(1).eax;
    char text[16];
    // Ten characters plus the terminator fit the 16-byte buffer.
    std::snprintf(text, sizeof text, "0x%08X", eax);
    id->signature.value = text;
    const uint32_t family = Bits(eax, 11, 8);
    const uint32_t model = Bits(eax, 7, 4);
    // The extended family adds to family 0xF only; the extended model extends families
    // from 6 up (Intel's 6 and 0xF, AMD's 0xF, Zhaoxin's 7), as the kernel counts them.
    id->family.value = family + (family == 0xF ? Bits(eax, 27, 20) : 0);
    // Example: EAX 0x000906EA gives family 6, base model 0xE and extended model 9, so the model is
    // 0x9E and the stepping is 0xA. With family 5 the extended model bits would be ignored.
    id->model.value = model | (family >= 0x6 ? Bits(eax, 19, 16) << 4 : 0);
    id->stepping.value = Bits(eax, 3, 0);
}

// A missing view gets a fixed text. A view that gives no reason for the control is reported as
// NotReported, so the result is never empty.
std::string WhyEmpty(const ProcessorView* view, int control)
{
    if (!view) return "not identified: the engine was not asked";
    const std::string reason = view->reason(control);
    return reason.empty() ? EmptyCauseText(EmptyCause::NotReported) : reason;
}

DetailText TextOf(const ProcessorView* view, int control)
{
    DetailText t;
    if (view && !view->text(control).empty()) {
        t.value = view->text(control);
    } else {
        t.reason = WhyEmpty(view, control);
    }
    return t;
}

// A figure the window shows as text ("2096.02"); an empty box keeps its reason.
DetailReal FigureOf(const ProcessorView* view, int control)
{
    DetailReal r;
    const double value = view ? ReadNumber(view->text(control)) : 0;
    // Only a positive reading counts as a value. A box that has text but reads as 0 or less is
    // "not measured". Only an empty box, or a missing view, asks for the view's reason.
    if (value > 0) {
        r.value = value;
    } else if (view && !view->text(control).empty()) {
        r.reason = "not measured";
    } else {
        r.reason = WhyEmpty(view, control);
    }
    return r;
}

}  // namespace

// Fills the selected processor's identification: the signature from its leaves and the text fields
// and clock figures from the window's controls. It then merges the flags.
Identification Identify(const ProcessorLeaves* leaves, const std::string& unread,
                        const ProcessorView* view, const std::vector<std::string>& extensions)
{
    Identification id;
    FillSignature(leaves, unread, &id);
    id.name = TextOf(view, IDC_CPU_NAME);
    id.codeName = TextOf(view, IDC_CODE_NAME);
    id.platform = TextOf(view, IDC_PLATFORM);
    id.process = TextOf(view, IDC_PROCESS_RULE);
    // The window shows the process in micrometres. Example: "0.014" reads 0.014, which becomes
    // round(140) / 10 = 14.0 nm. The number is read before " um" is appended to the shown text.
    if (id.process.known()) {
        const double um = ReadNumber(id.process.value);
        id.process.value += " um";
        if (um > 0) {
            id.processNm.value = std::round(um * 10000) / 10;  // to a tenth of a nanometre
        } else {
            // view is non-null here: process can be known only when TextOf found text in a view.
            id.processNm.reason = "not a size: " + view->text(IDC_PROCESS_RULE);
        }
    } else {
        id.processNm.reason = id.process.reason;
    }
    id.clockMhz = FigureOf(view, IDC_CLOCK);
    id.systemClockMhz = FigureOf(view, IDC_SYSTEM_CLOCK);
    id.systemBusMhz = FigureOf(view, IDC_SYSTEM_BUS);
    id.multiplier = FigureOf(view, IDC_MULTIPLIER);
    id.originalClockMhz = FigureOf(view, IDC_ORIGINAL_CLOCK);
    id.originalSystemClockMhz = FigureOf(view, IDC_ORIGINAL_SYSTEM_CLOCK);
    id.originalSystemBusMhz = FigureOf(view, IDC_ORIGINAL_SYSTEM_BUS);
    id.originalMultiplier = FigureOf(view, IDC_ORIGINAL_MULTIPLIER);

    // Flags start with the window's lit features in kReportFeatures order. Decoded extensions
    // follow, each added only if no flag has exactly the same string. Repeats within extensions
    // are therefore also dropped.
    if (view) {
        for (const ReportFeature& feature : kReportFeatures)
            if (view->featureLit(feature.controlId)) id.flags.emplace_back(feature.name);
    }
    for (const std::string& e : extensions) {
        bool named = false;
        for (const std::string& f : id.flags) named = named || f == e;
        if (!named) id.flags.push_back(e);
    }
    return id;
}
