// The main window's value boxes as a user meets them: a selected value is copied by
// Ctrl+C, which copies the report when nothing is selected.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>

#include "main_dialog.h"
#include "resources/resource_ids.h"
#include "support/program_rig.h"

namespace {

TEST(MainWindowValues, CtrlCCopiesASelectedValueAndOtherwiseTheReport)
{
    AppRig machine(rig::Northwood());
    auto window = machine.Start();
    window->show();
    QLabel* brand = window->label(IDC_NAME_STRING);
    ASSERT_NE(brand, nullptr);
    const QString text = brand->text();
    ASSERT_EQ(text, "Intel(R) Pentium(R) 4 CPU 2.40GHz");
    EXPECT_EQ(brand->toolTip(), text);

    QApplication::clipboard()->clear();
    brand->setFocus();
    brand->setSelection(0, static_cast<int>(text.size()));
    ASSERT_EQ(brand->selectedText(), text);
    QTest::keyClick(brand, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), text);

    brand->setSelection(0, 0);
    ASSERT_FALSE(brand->hasSelectedText());
    QTest::keyClick(brand, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().contains(text));
    EXPECT_GT(QApplication::clipboard()->text().size(), text.size() * 4);
}

}  // namespace
