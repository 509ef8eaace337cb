// The Feature Flags dialog shows which page is open: that page's button is pressed
// (checked), every other one is not, whether the page was chosen by a click, by the
// keyboard or by clicking the open page's button again.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <string>
#include <vector>

#include "resources/resource_ids.h"
#include "support/dump_text.h"
#include "support/fake_program_context.h"
#include "tools/feature_flags_dialog.h"

namespace {

constexpr int kPageButtons[] = {IDC_PAGE_STANDARD_EDX,   IDC_PAGE_STANDARD_ECX,
                                IDC_PAGE_EXTENDED_EDX,   IDC_PAGE_VIA,
                                IDC_PAGE_TRANSMETA,      IDC_PAGE_STRUCTURED_EBX,
                                IDC_PAGE_STRUCTURED_ECX, IDC_PAGE_STRUCTURED_EDX,
                                IDC_PAGE_EXTENDED_ECX};

std::vector<int> CheckedButtons(CFeatureFlagsDialog& dialog)
{
    std::vector<int> checked;
    for (int id : kPageButtons) {
        QAbstractButton* button = dialog.button(id);
        EXPECT_NE(button, nullptr) << id;
        if (button && button->isChecked()) checked.push_back(id);
    }
    return checked;
}

TEST(FeatureFlagsCurrentPage, OnlyTheOpenPagesButtonIsPressed)
{
    FakeProgramContext ctx(
        DumpText().Vendor("GenuineIntel", 1).Leaf(1, 0x686, 0, 0, 0x0383FBFF).str());
    ReportCpuid cpuid;
    cpuid.present = true;
    cpuid.cpuid = [&ctx](uint32_t leaf, uint32_t subleaf) {
        return ctx.replay().port().Cpuid(leaf, subleaf);
    };
    CFeatureFlagsDialog dialog(ctx, cpuid);
    dialog.show();
    EXPECT_EQ(CheckedButtons(dialog), std::vector<int>{IDC_PAGE_STANDARD_EDX});

    for (int id : kPageButtons) {
        SCOPED_TRACE(id);
        QTest::mouseClick(dialog.button(id), Qt::LeftButton);
        EXPECT_EQ(CheckedButtons(dialog), std::vector<int>{id});
        EXPECT_EQ(CFeatureFlagsDialog::PageButtonId(dialog.page()), id);
        // The open page's button clicked again stays pressed.
        QTest::mouseClick(dialog.button(id), Qt::LeftButton);
        EXPECT_EQ(CheckedButtons(dialog), std::vector<int>{id});
    }

    // Space on a focused page button opens its page too.
    dialog.button(IDC_PAGE_EXTENDED_EDX)->setFocus();
    QTest::keyClick(dialog.button(IDC_PAGE_EXTENDED_EDX), Qt::Key_Space);
    EXPECT_EQ(CheckedButtons(dialog), std::vector<int>{IDC_PAGE_EXTENDED_EDX});
    EXPECT_EQ(dialog.page(), FeaturePage::ExtendedEdx);
    dialog.close();
}

}  // namespace
