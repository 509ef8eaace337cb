// Menu 140 built from its template, operations by command id and position, the
// two languages, and accelerator table 145 on the main window.
#include "resources/accelerators_145.h"
#include "resources/dialog_102.h"
#include "resources/menu_140.h"
#include "ui/accelerators.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The drop-down menus as the menu is described; "-" is a separator.
const std::vector<std::vector<QString>> kItems{
    {"Customize (&C)", "Save Text (&T)", "Save Image (&I)", "Exit (&E)"},
    {"Refresh (&R)", "Copy (&C)", "Preview (&P)", "Quick Save Image (&I)"},
    {"Featrure Flags (&F)", "CPUID Information (&C)", "BIOS Information (&B)",
     "Real Time Clock (&R)\tCtrl + R", "QueryPerformanceFrequency (Q)", "-",
     "AMD K7/K8 Multiplier (&K)\tCtrl + K", "Transmeta Information (&T)",
     "Intel Processor Serial Number (&P)", "-", "Hide Original Clock && Multiplier (&H)"},
    {"about (&a)", "-", "ReadMe", "Kestrix.txt", "Corvane.txt", "License", "-",
     "Support CPU List (html)", "-", "Arvelle (Web)"},
    {"Japanese (&J)", "English (&E)"},
};

const int kAllCommands[] = {32781, 32793, 32792, 32771, 32783, 32772, 32795, 32799, 32785,
                            32786, 32800, 32802, 32789, 32788, 32796, 32801, 32791, 32803,
                            32787, 32777, 32776, 32784, 32790, 32780, 32774, 32775};
const int kGrayedAtStart[] = {32802, 32788, 32796, 32801};

bool grayedAtStart(int command)
{
    return std::find(std::begin(kGrayedAtStart), std::end(kGrayedAtStart), command) !=
           std::end(kGrayedAtStart);
}

class MainMenu : public testing::Test {
protected:
    QWidget window;
    ui::Menu menu{kMenu140, &window};
};

TEST_F(MainMenu, TitlesAndItemsAreBuiltInOrder)
{
    EXPECT_EQ(menu.id(), 140);
    const QStringList titles{"File (&F)", "Edit (&E)", "Function (&G)", "Help (&H)",
                             "Language (&L)"};
    ASSERT_EQ(menu.titleCount(), titles.size());
    for (int position = 0; position < titles.size(); ++position) {
        SCOPED_TRACE(position);
        EXPECT_EQ(menu.title(position), titles[position]);
        const QList<QAction*> actions = menu.popup(position)->actions();
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(kItems[position].size()));
        for (int i = 0; i < actions.size(); ++i) {
            const QString& expected = kItems[position][i];
            if (expected == "-") {
                EXPECT_TRUE(actions[i]->isSeparator());
            } else {
                EXPECT_EQ(actions[i]->text(), expected);
            }
        }
    }
    EXPECT_EQ(menu.title(5), "");
    EXPECT_FALSE(menu.setTitle(5, "none"));
}

TEST_F(MainMenu, OnlyTheFourToolItemsStartGrayedAndNothingChecked)
{
    for (int command : kAllCommands) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(menu.contains(command));
        EXPECT_EQ(menu.isEnabled(command), !grayedAtStart(command));
        EXPECT_FALSE(menu.isChecked(command));
    }
}

TEST_F(MainMenu, MnemonicsAndKeyHintsReadAsOnWindows)
{
    // "&&" is a literal ampersand; the mnemonic is the letter after the single "&".
    EXPECT_EQ(QKeySequence::mnemonic(menu.text(32791)), QKeySequence(Qt::ALT | Qt::Key_H));
    EXPECT_EQ(QKeySequence::mnemonic(menu.title(2)), QKeySequence(Qt::ALT | Qt::Key_G));
    EXPECT_EQ(QKeySequence::mnemonic("QueryPerformanceFrequency (Q)"), QKeySequence());
    // The key hint after the tab is shown in the hint column, not as part of the name:
    // an item with a hint is wider than the same name without it.
    QMenu* tools = menu.popup(2);
    const int withHint = tools->sizeHint().width();
    menu.setText(32802, "Real Time Clock (&R)");
    menu.setText(32788, "AMD K7/K8 Multiplier (&K)");
    EXPECT_LT(tools->sizeHint().width(), withHint);
    EXPECT_EQ(menu.action(32802)->shortcut(), QKeySequence());  // keys belong to the table
}

TEST_F(MainMenu, StatesAndTextsChangeByCommandId)
{
    EXPECT_TRUE(menu.enable(32802, true));
    EXPECT_TRUE(menu.isEnabled(32802));
    EXPECT_TRUE(menu.enable(32785, false));
    EXPECT_FALSE(menu.isEnabled(32785));
    EXPECT_TRUE(menu.check(32791, true));
    EXPECT_TRUE(menu.isChecked(32791));
    EXPECT_TRUE(menu.check(32791, false));
    EXPECT_FALSE(menu.isChecked(32791));
    EXPECT_TRUE(menu.setText(32789, "QPF"));
    EXPECT_EQ(menu.text(32789), "QPF");

    // Rewriting an item clears its check mark and enables it.
    menu.check(32791, true);
    menu.enable(32785, false);
    EXPECT_TRUE(menu.modifyItem(32791, "Hide"));
    EXPECT_TRUE(menu.modifyItem(32785, "Flags"));
    EXPECT_FALSE(menu.isChecked(32791));
    EXPECT_TRUE(menu.isEnabled(32785));
    // A plain text change keeps the state.
    menu.check(32791, true);
    menu.setText(32791, "Hide again");
    EXPECT_TRUE(menu.isChecked(32791));

    for (bool result : {menu.enable(1, true), menu.check(1, true), menu.setText(1, "x"),
                        menu.modifyItem(1, "x"), menu.trigger(1)}) {
        EXPECT_FALSE(result);
    }
}

TEST_F(MainMenu, PickingSendsTheCommandUnlessGrayedAndKeepsTheCheckMark)
{
    std::vector<int> sent;
    menu.setCommandHandler([&](int id) { sent.push_back(id); });
    menu.check(32791, true);
    EXPECT_TRUE(menu.trigger(32791));
    EXPECT_TRUE(menu.isChecked(32791));  // the owner decides about the mark
    EXPECT_FALSE(menu.trigger(32788));   // grayed
    menu.action(32783)->trigger();       // as the user picks it
    EXPECT_EQ(sent, (std::vector<int>{32791, 32783}));
}

struct LanguageText {
    int position;  // -1: by command
    int command;
    const char* text;
};

// clang-format off
const LanguageText kJapanese[] = {
    { 0,     0, "ファイル (&F)"},
    { 1,     0, "編集 (&P)"},
    { 2,     0, "拡張機能 (&G)"},
    { 3,     0, "ヘルプ (&H)"},
    { 4,     0, "Language (&L)"},
    {-1, 32791, "オリジナルクロックと倍率を表示しない (&H)\tCtrl + H"},
    {-1, 32781, "カスタマイズ (&C)"},
    {-1, 32771, "終了 (&E)\tAlt + F4"},
    {-1, 32772, "コピー (&C)\tCtrl + C"},
    {-1, 32795, "プレビュー (&P)\tCtrl + P"},
    {-1, 32793, "テキスト保存 (&T)"},
    {-1, 32792, "画像保存 (&I)"},
    {-1, 32783, "リフレッシュ (&R)\tF5"},
    {-1, 32799, "クイック画像保存 (&Q)\tCtrl + Q"},
    {-1, 32784, "ライセンス"},
    {-1, 32803, "Kestrix について..."},
    {-1, 32785, "Featrure Flags (&F)"},
    {-1, 32787, "ReadMe"},
    {-1, 32774, "Japanese (&J)"},
};
const LanguageText kEnglish[] = {
    { 0,     0, "File (&F)"},
    { 1,     0, "Edit (&P)"},
    { 2,     0, "Function (&G)"},
    { 3,     0, "Help (&H)"},
    { 4,     0, "Language (&L)"},
    {-1, 32791, "Hide Original Clock && Multiplier (&H)\tCtrl + H"},
    {-1, 32781, "Customize (&C)"},
    {-1, 32771, "Exit (&E)\tAlt + F4"},
    {-1, 32772, "Copy (&C)\tCtrl + C"},
    {-1, 32795, "Preview (&P)\tCtrl + P"},
    {-1, 32793, "Save Text (&T)"},
    {-1, 32792, "Save Image (&I)"},
    {-1, 32783, "Refresh (&R)\tF5"},
    {-1, 32799, "Quick Save Image (&Q)\tCtrl + Q"},
    {-1, 32784, "License"},
    {-1, 32803, "About Kestrix..."},
    {-1, 32802, "Real Time Clock (&R)\tCtrl + R"},
    {-1, 32780, "Arvelle (Web)"},
};
// clang-format on

void expectTexts(const ui::Menu& menu, std::span<const LanguageText> texts)
{
    for (const LanguageText& t : texts) {
        SCOPED_TRACE(t.text);
        if (t.position >= 0) {
            EXPECT_EQ(menu.title(t.position), QString::fromUtf8(t.text));
        } else {
            EXPECT_EQ(menu.text(t.command), QString::fromUtf8(t.text));
        }
    }
}

TEST_F(MainMenu, LanguageTextsRewriteTitlesAndItemsBothWays)
{
    menu.check(32791, true);
    menu.applyTexts(kMenu140Texts, ui::kLanguageJapanese);
    expectTexts(menu, kJapanese);
    // The rewritten items lose their check mark; the grayed ones are never rewritten.
    EXPECT_FALSE(menu.isChecked(32791));
    for (int command : kGrayedAtStart) EXPECT_FALSE(menu.isEnabled(command));

    menu.applyTexts(kMenu140Texts, ui::kLanguageEnglish);
    expectTexts(menu, kEnglish);
    EXPECT_EQ(QKeySequence::mnemonic(menu.title(1)), QKeySequence(Qt::ALT | Qt::Key_P));
    EXPECT_EQ(menu.popup(1)->title(), "Edit (&P)");
}

// The main window with its accelerators, counting the commands that arrive.
class KeyedWindow : public ui::Dialog {
public:
    KeyedWindow() : ui::Dialog(kDialog102) { setAccelerators(kAccelerators145); }
    std::vector<int> commands;

protected:
    bool onCommand(int id, int code) override
    {
        if (code == ui::kClicked) commands.push_back(id);
        return true;
    }
};

struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    int command;  // 0: nothing
};

TEST(Accelerators, KeysOfTheTableSendTheirCommands)
{
    KeyedWindow window;
    window.show();
    for (int command : kGrayedAtStart) window.menu()->enable(command, true);
    // clang-format off
    const KeyCase cases[] = {
        {Qt::Key_C,  Qt::ControlModifier,                    32772},
        {Qt::Key_H,  Qt::ControlModifier,                    32791},
        {Qt::Key_K,  Qt::ControlModifier,                    32788},
        {Qt::Key_P,  Qt::ControlModifier,                    32795},
        {Qt::Key_Q,  Qt::ControlModifier,                    32799},
        {Qt::Key_R,  Qt::ControlModifier,                    32802},
        {Qt::Key_F5, Qt::NoModifier,                         32783},
        {Qt::Key_C,  Qt::NoModifier,                         0},
        {Qt::Key_C,  Qt::ControlModifier | Qt::ShiftModifier, 0},
        {Qt::Key_F5, Qt::ControlModifier,                    0},
        {Qt::Key_T,  Qt::ControlModifier,                    0},
    };
    // clang-format on
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        window.commands.clear();
        // Keys reach the accelerators even while a control has the focus.
        QTest::keyClick(window.comboBox(1462), Qt::Key(c.key), c.modifiers);
        if (c.command) {
            EXPECT_EQ(window.commands, std::vector<int>{c.command});
        } else {
            EXPECT_TRUE(window.commands.empty());
        }
    }
}

TEST(Accelerators, KeyOfAGrayedItemDoesNothing)
{
    KeyedWindow window;
    window.show();
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);  // AMD K7/K8 grayed
    QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);  // Real Time Clock grayed
    EXPECT_TRUE(window.commands.empty());

    window.menu()->enable(32802, true);
    QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
    window.menu()->enable(32802, false);  // as while the clock window is open
    QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(window.commands, std::vector<int>{32802});
}

TEST(Accelerators, KeysInOtherWindowsAreLeftAlone)
{
    KeyedWindow window;
    window.show();
    QWidget other;
    other.show();
    QTest::keyClick(&other, Qt::Key_F5);
    EXPECT_TRUE(window.commands.empty());
}

}  // namespace
