// A value box of the main window's template tells why it is empty in its tooltip, and
// shows its own text there once it has one.
#include <gtest/gtest.h>
#include <QLabel>

#include "resources/dialog_102.h"
#include "resources/resource_ids.h"
#include "ui/dialog.h"

namespace {

TEST(ValueBoxEmptyReason, TooltipIsTheReasonWhileEmptyAndTheTextOtherwise)
{
    ui::Dialog dialog{kDialog102};
    QLabel* box = dialog.label(IDC_MULTIPLIER);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(dialog.setText(IDC_MULTIPLIER, ""));  // the template's text is a placeholder

    EXPECT_TRUE(dialog.setEmptyReason(IDC_MULTIPLIER, "not recorded in this dump"));
    EXPECT_EQ(box->toolTip(), "not recorded in this dump");
    ASSERT_TRUE(dialog.setText(IDC_MULTIPLIER, "12.0"));
    EXPECT_EQ(box->toolTip(), "12.0");
    ASSERT_TRUE(dialog.setText(IDC_MULTIPLIER, ""));
    EXPECT_EQ(box->toolTip(), "not recorded in this dump");
    // A reason given while the box holds a text waits until it empties.
    ASSERT_TRUE(dialog.setText(IDC_MULTIPLIER, "12.0"));
    EXPECT_TRUE(dialog.setEmptyReason(IDC_MULTIPLIER, "needs the msr driver: sudo modprobe msr"));
    EXPECT_EQ(box->toolTip(), "12.0");
    ASSERT_TRUE(dialog.setText(IDC_MULTIPLIER, ""));
    EXPECT_EQ(box->toolTip(), "needs the msr driver: sudo modprobe msr");
    // No reason: an empty box has no tooltip, as before.
    EXPECT_TRUE(dialog.setEmptyReason(IDC_MULTIPLIER, ""));
    EXPECT_EQ(box->toolTip(), "");

    // Only value boxes carry a reason: a plain label and an unknown id refuse it.
    EXPECT_FALSE(dialog.setEmptyReason(IDC_L1_LABEL, "x"));
    EXPECT_FALSE(dialog.setEmptyReason(999999, "x"));
}

}  // namespace
