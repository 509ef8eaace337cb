// The resources agree with one another: every key hint a menu text shows has its row in
// accelerator table 145 sending that item's command, every row of the table belongs to
// an item whose text shows its key, the language texts name items of menu 140, and no
// template or menu gives one number to two controls or items.
#include <gtest/gtest.h>

#include <QKeySequence>
#include <QString>
#include <set>
#include <string>
#include <vector>

#include "resources/accelerators_145.h"
#include "resources/dialog_102.h"
#include "resources/dialog_141.h"
#include "resources/dialog_142.h"
#include "resources/dialog_143.h"
#include "resources/dialog_144.h"
#include "resources/dialog_146.h"
#include "resources/dialog_147.h"
#include "resources/dialog_148.h"
#include "resources/dialog_149.h"
#include "resources/dialog_153.h"
#include "resources/menu_140.h"
#include "resources/resource_ids.h"
#include "ui/accelerators.h"
#include "ui/dialog_template.h"
#include "ui/menu.h"

namespace {

// The system's own keys: shown in a hint, handled by the window manager, not the table.
const std::set<std::string> kSystemKeys = {"Alt + F4"};

struct Hint {
    int command;
    std::string keys;  // "Ctrl + R", "F5"
};

// Every key hint of the menu: the texts as built and both languages' texts.
std::vector<Hint> MenuHints()
{
    std::vector<Hint> hints;
    auto add = [&hints](int command, const char* text) {
        if (command == 0 || text == nullptr) return;
        const std::string s(text);
        const size_t tab = s.find('\t');
        if (tab != std::string::npos) hints.push_back({command, s.substr(tab + 1)});
    };
    for (const ui::MenuItemRow& row : kMenu140.items) add(row.command, row.text);
    for (const ui::MenuTextRow& row : kMenu140Texts) {
        add(row.command, row.japanese);
        add(row.command, row.english);
    }
    return hints;
}

// "Ctrl + R" as the key and modifiers of an accelerator row.
QKeyCombination KeyOfHint(const std::string& keys)
{
    const QKeySequence sequence =
        QKeySequence::fromString(QString::fromStdString(keys).remove(QLatin1Char(' ')));
    return sequence.isEmpty() ? QKeyCombination() : sequence[0];
}

QKeyCombination KeyOfRow(const ui::AcceleratorRow& row)
{
    Qt::KeyboardModifiers modifiers;
    if (row.modifiers & ui::kAccelControl) modifiers |= Qt::ControlModifier;
    if (row.modifiers & ui::kAccelShift) modifiers |= Qt::ShiftModifier;
    if (row.modifiers & ui::kAccelAlt) modifiers |= Qt::AltModifier;
    return QKeyCombination(modifiers, Qt::Key(row.key));
}

bool InMenu(int command)
{
    for (const ui::MenuItemRow& row : kMenu140.items) {
        if (row.command == command) return true;
    }
    return false;
}

TEST(ResourceIds, EveryKeyHintOfTheMenuHasItsAccelerator)
{
    const std::vector<Hint> hints = MenuHints();
    ASSERT_FALSE(hints.empty());
    for (const Hint& hint : hints) {
        SCOPED_TRACE(hint.command);
        SCOPED_TRACE(hint.keys);
        if (kSystemKeys.count(hint.keys)) continue;
        const QKeyCombination key = KeyOfHint(hint.keys);
        ASSERT_NE(key, QKeyCombination()) << "a hint that names no key";
        int sends = 0;
        for (const ui::AcceleratorRow& row : kAccelerators145) {
            if (KeyOfRow(row) == key) {
                ++sends;
                EXPECT_EQ(row.command, hint.command);
            }
        }
        EXPECT_EQ(sends, 1);
    }
}

TEST(ResourceIds, EveryAcceleratorSendsAnItemWhoseTextShowsItsKey)
{
    const std::vector<Hint> hints = MenuHints();
    std::set<int> commands;
    for (const ui::AcceleratorRow& row : kAccelerators145) {
        SCOPED_TRACE(row.command);
        EXPECT_TRUE(InMenu(row.command));
        EXPECT_TRUE(commands.insert(row.command).second) << "two keys for one command";
        bool shown = false;
        for (const Hint& hint : hints) {
            if (hint.command == row.command && KeyOfHint(hint.keys) == KeyOfRow(row)) shown = true;
        }
        EXPECT_TRUE(shown);
    }
}

TEST(ResourceIds, LanguageTextsNameItemsOfTheMenu)
{
    for (const ui::MenuTextRow& row : kMenu140Texts) {
        SCOPED_TRACE(row.english);
        if (row.command == 0) {
            EXPECT_GE(row.position, 0);
            EXPECT_LT(row.position, static_cast<int>(kMenu140.titles.size()));
        } else {
            EXPECT_EQ(row.position, -1);
            EXPECT_TRUE(InMenu(row.command));
        }
    }
}

TEST(ResourceIds, MenuCommandsAreDistinct)
{
    std::set<int> seen;
    for (const ui::MenuItemRow& row : kMenu140.items) {
        if (row.command == 0) continue;  // separators
        EXPECT_TRUE(seen.insert(row.command).second) << row.command;
    }
    EXPECT_EQ(kMenu140.id, IDR_MAIN_MENU);
}

struct TemplateCase {
    const char* name;
    const ui::DialogTemplate* dialog;
    int id;
};

// clang-format off
const TemplateCase kTemplates[] = {
    {"Main",          &kDialog102, IDD_MAIN},
    {"Customize",     &kDialog141, IDD_CUSTOMIZE},
    {"FeatureFlags",  &kDialog142, IDD_FEATURE_FLAGS},
    {"Cpuid",         &kDialog143, IDD_CPUID},
    {"Multiplier",    &kDialog144, IDD_MULTIPLIER},
    {"Bios",          &kDialog146, IDD_BIOS},
    {"Transmeta",     &kDialog147, IDD_TRANSMETA},
    {"SerialNumber",  &kDialog148, IDD_SERIAL_NUMBER},
    {"RealTimeClock", &kDialog149, IDD_REAL_TIME_CLOCK},
    {"About",         &kDialog153, IDD_ABOUT},
};
// clang-format on

TEST(ResourceIds, EachTemplateGivesANumberToOneControlOnly)
{
    std::set<int> templateIds;
    for (const TemplateCase& c : kTemplates) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.dialog->id, c.id);
        EXPECT_TRUE(templateIds.insert(c.dialog->id).second);
        std::set<int> seen;
        for (const ui::ControlTemplate& control : c.dialog->controls) {
            if (control.id == ui::kIdStatic) continue;
            EXPECT_TRUE(seen.insert(control.id).second) << control.id;
        }
    }
}

}  // namespace
