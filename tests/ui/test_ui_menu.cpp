// Menu 140 built from its template, operations by command id and position, the
// two languages, and accelerator table 145 on the main window.
#include "resources/accelerators_145.h"
#include "resources/dialog_102.h"
#include "resources/menu_140.h"
#include "resources/resource_ids.h"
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
    {"Featrure Flags (&F)", "CPUID Information (&C)", "Details (&D)", "BIOS Information (&B)",
     "Real Time Clock (&R)\tCtrl + R", "QueryPerformanceFrequency (Q)", "-",
     "AMD K7/K8 Multiplier (&K)\tCtrl + K", "Transmeta Information (&T)",
     "Intel Processor Serial Number (&P)", "Read registers as administrator... (&A)", "-",
     "Hide Original Clock && Multiplier (&H)"},
    {"about (&a)", "-", "ReadMe", "Kestrix.txt", "Corvane.txt", "License", "-",
     "Support CPU List (html)", "-", "Arvelle (Web)"},
    {"Japanese (&J)", "English (&E)"},
};

// clang-format off
const int kAllCommands[] = {
    ID_FILE_CUSTOMIZE, ID_FILE_SAVE_TEXT, ID_FILE_SAVE_IMAGE, ID_FILE_EXIT,
    ID_EDIT_REFRESH, ID_EDIT_COPY, ID_EDIT_PREVIEW, ID_EDIT_QUICK_SAVE_IMAGE,
    ID_FUNCTION_FEATURE_FLAGS, ID_FUNCTION_CPUID, ID_FUNCTION_DETAILS, ID_FUNCTION_BIOS,
    ID_FUNCTION_REAL_TIME_CLOCK,
    ID_FUNCTION_PERFORMANCE_FREQUENCY, ID_FUNCTION_AMD_MULTIPLIER, ID_FUNCTION_TRANSMETA,
    ID_FUNCTION_SERIAL_NUMBER, ID_FUNCTION_READ_REGISTERS, ID_FUNCTION_HIDE_ORIGINAL,
    ID_HELP_ABOUT, ID_HELP_README, ID_HELP_KESTRIX_TEXT, ID_HELP_CORVANE_TEXT, ID_HELP_LICENSE,
    ID_HELP_SUPPORT_CPU_LIST, ID_HELP_WEB,
    ID_LANGUAGE_JAPANESE, ID_LANGUAGE_ENGLISH,
};
// The commands whose items the template starts grayed. The tests use it twice: to predict each
// item's starting enabled state, and to ungray these items before pressing their keys.
const int kGrayedAtStart[] = {ID_FUNCTION_REAL_TIME_CLOCK, ID_FUNCTION_AMD_MULTIPLIER,
                              ID_FUNCTION_TRANSMETA, ID_FUNCTION_SERIAL_NUMBER,
                              ID_FUNCTION_READ_REGISTERS};
// clang-format on

bool grayedAtStart(int command)
{
    // Linear search over the table. For example, ID_FUNCTION_TRANSMETA gives true and ID_EDIT_COPY
    // gives false.
    return std::find(std::begin(kGrayedAtStart), std::end(kGrayedAtStart), command) !=
           std::end(kGrayedAtStart);
}

// Each test gets a fresh window and a fresh menu built from kMenu140, so checks, grays and
// rewritten texts never carry from one test into the next.
class MainMenu : public testing::Test {
protected:
    QWidget window;
    // Declared after window so the window already exists when its address is passed here, and is
    // destroyed after the menu.
    ui::Menu menu{kMenu140, &window};
};

TEST_F(MainMenu, TitlesAndItemsAreBuiltInOrder)
{
    EXPECT_EQ(menu.id(), IDR_MAIN_MENU);
    const QStringList titles{"File (&F)", "Edit (&E)", "Function (&G)", "Help (&H)",
                             "Language (&L)"};
    // The count must match before popups are fetched by position. Otherwise a short menu would
    // index past its last title.
    ASSERT_EQ(menu.titleCount(), titles.size());
    for (int position = 0; position < titles.size(); ++position) {
        SCOPED_TRACE(position);
        EXPECT_EQ(menu.title(position), titles[position]);
        // The drop-down list includes separators as actions, so it lines up one to one with the
        // entries of kItems.
        const QList<QAction*> actions = menu.popup(position)->actions();
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(kItems[position].size()));
        for (int i = 0; i < actions.size(); ++i) {
            const QString& expected = kItems[position][i];
            // For a "-" entry only the separator flag is checked, not any text.
            if (expected == "-") {
                EXPECT_TRUE(actions[i]->isSeparator());
            } else {
                EXPECT_EQ(actions[i]->text(), expected);
            }
        }
    }
    // Position 5 is one past the last title. Reading it gives an empty string, and writing it is
    // refused with false.
    EXPECT_EQ(menu.title(5), "");
    EXPECT_FALSE(menu.setTitle(5, "none"));
}

TEST_F(MainMenu, OnlyTheFourToolItemsStartGrayedAndNothingChecked)
{
    for (int command : kAllCommands) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(menu.contains(command));
        // An item is enabled exactly when its command is absent from kGrayedAtStart. No item
        // starts checked.
        EXPECT_EQ(menu.isEnabled(command), !grayedAtStart(command));
        EXPECT_FALSE(menu.isChecked(command));
    }
}

TEST_F(MainMenu, MnemonicsAndKeyHintsReadAsOnWindows)
{
    // "&&" is a literal ampersand; the mnemonic is the letter after the single "&".
    EXPECT_EQ(QKeySequence::mnemonic(menu.text(ID_FUNCTION_HIDE_ORIGINAL)),
              QKeySequence(Qt::ALT | Qt::Key_H));
    // Title 2 is "Function (&G)", so its mnemonic is Alt+G.
    EXPECT_EQ(QKeySequence::mnemonic(menu.title(2)), QKeySequence(Qt::ALT | Qt::Key_G));
    // "(Q)" has no ampersand, so the text shows a letter but gives no mnemonic key.
    EXPECT_EQ(QKeySequence::mnemonic("QueryPerformanceFrequency (Q)"), QKeySequence());
    // The key hint after the tab is shown in the hint column, not as part of the name:
    // an item with a hint is wider than the same name without it.
    QMenu* tools = menu.popup(2);
    // Measured while both the Ctrl + R and Ctrl + K hints are still in the texts.
    const int withHint = tools->sizeHint().width();
    // Dropping the tab and hint from both items must narrow the popup, which shows that the hint
    // column took extra width.
    menu.setText(ID_FUNCTION_REAL_TIME_CLOCK, "Real Time Clock (&R)");
    menu.setText(ID_FUNCTION_AMD_MULTIPLIER, "AMD K7/K8 Multiplier (&K)");
    EXPECT_LT(tools->sizeHint().width(), withHint);
    // The hint text does not become a shortcut on the action. Ctrl+R reaches the command only
    // through the accelerator table, as the KeyedWindow tests show.
    EXPECT_EQ(menu.action(ID_FUNCTION_REAL_TIME_CLOCK)->shortcut(),
              QKeySequence());  // keys belong to the table
}

TEST_F(MainMenu, StatesAndTextsChangeByCommandId)
{
    // Each operation by command id returns true when the menu holds that id.
    EXPECT_TRUE(menu.enable(ID_FUNCTION_REAL_TIME_CLOCK, true));
    EXPECT_TRUE(menu.isEnabled(ID_FUNCTION_REAL_TIME_CLOCK));
    EXPECT_TRUE(menu.enable(ID_FUNCTION_FEATURE_FLAGS, false));
    EXPECT_FALSE(menu.isEnabled(ID_FUNCTION_FEATURE_FLAGS));
    EXPECT_TRUE(menu.check(ID_FUNCTION_HIDE_ORIGINAL, true));
    EXPECT_TRUE(menu.isChecked(ID_FUNCTION_HIDE_ORIGINAL));
    EXPECT_TRUE(menu.check(ID_FUNCTION_HIDE_ORIGINAL, false));
    EXPECT_FALSE(menu.isChecked(ID_FUNCTION_HIDE_ORIGINAL));
    EXPECT_TRUE(menu.setText(ID_FUNCTION_PERFORMANCE_FREQUENCY, "QPF"));
    EXPECT_EQ(menu.text(ID_FUNCTION_PERFORMANCE_FREQUENCY), "QPF");

    // Rewriting an item clears its check mark and enables it.
    menu.check(ID_FUNCTION_HIDE_ORIGINAL, true);
    menu.enable(ID_FUNCTION_FEATURE_FLAGS, false);
    // Unlike setText, modifyItem resets the item's state. The expectations after it show the check
    // mark cleared on one item and the gray lifted on the other.
    EXPECT_TRUE(menu.modifyItem(ID_FUNCTION_HIDE_ORIGINAL, "Hide"));
    EXPECT_TRUE(menu.modifyItem(ID_FUNCTION_FEATURE_FLAGS, "Flags"));
    EXPECT_FALSE(menu.isChecked(ID_FUNCTION_HIDE_ORIGINAL));
    EXPECT_TRUE(menu.isEnabled(ID_FUNCTION_FEATURE_FLAGS));
    // A plain text change keeps the state.
    menu.check(ID_FUNCTION_HIDE_ORIGINAL, true);
    menu.setText(ID_FUNCTION_HIDE_ORIGINAL, "Hide again");
    EXPECT_TRUE(menu.isChecked(ID_FUNCTION_HIDE_ORIGINAL));

    // Id 1 is expected to be absent from the menu, so every operation by id, trigger included,
    // must report false.
    for (bool result : {menu.enable(1, true), menu.check(1, true), menu.setText(1, "x"),
                        menu.modifyItem(1, "x"), menu.trigger(1)}) {
        EXPECT_FALSE(result);
    }
}

TEST_F(MainMenu, PickingSendsTheCommandUnlessGrayedAndKeepsTheCheckMark)
{
    std::vector<int> sent;
    // The handler records ids in arrival order, so the final comparison also checks the order.
    menu.setCommandHandler([&](int id) { sent.push_back(id); });
    menu.check(ID_FUNCTION_HIDE_ORIGINAL, true);
    // Triggering an enabled item calls the handler and returns true. The check mark stays as set.
    EXPECT_TRUE(menu.trigger(ID_FUNCTION_HIDE_ORIGINAL));
    EXPECT_TRUE(menu.isChecked(ID_FUNCTION_HIDE_ORIGINAL));  // the owner decides about the mark
    // A grayed item refuses the trigger and nothing reaches the handler, so this id is missing
    // from sent.
    EXPECT_FALSE(menu.trigger(ID_FUNCTION_AMD_MULTIPLIER));  // grayed
    // Firing the QAction directly takes the same path to the handler, so ID_EDIT_REFRESH arrives
    // second, after the triggered item.
    menu.action(ID_EDIT_REFRESH)->trigger();                 // as the user picks it
    EXPECT_EQ(sent, (std::vector<int>{ID_FUNCTION_HIDE_ORIGINAL, ID_EDIT_REFRESH}));
}

struct LanguageText {
    // A row with a position of 0 or more names a title, and its command is 0.
    int position;  // -1: by command
    int command;
    const char* text;
};

// clang-format off
const LanguageText kJapanese[] = {
    { 0, 0,                         "ファイル (&F)"},
    { 1, 0,                         "編集 (&P)"},
    { 2, 0,                         "拡張機能 (&G)"},
    { 3, 0,                         "ヘルプ (&H)"},
    { 4, 0,                         "Language (&L)"},
    {-1, ID_FUNCTION_HIDE_ORIGINAL, "オリジナルクロックと倍率を表示しない (&H)\tCtrl + H"},
    {-1, ID_FILE_CUSTOMIZE,         "カスタマイズ (&C)"},
    {-1, ID_FILE_EXIT,              "終了 (&E)\tAlt + F4"},
    {-1, ID_EDIT_COPY,              "コピー (&C)\tCtrl + C"},
    {-1, ID_EDIT_PREVIEW,           "プレビュー (&P)\tCtrl + P"},
    {-1, ID_FILE_SAVE_TEXT,         "テキスト保存 (&T)"},
    {-1, ID_FILE_SAVE_IMAGE,        "画像保存 (&I)"},
    {-1, ID_EDIT_REFRESH,           "リフレッシュ (&R)\tF5"},
    {-1, ID_EDIT_QUICK_SAVE_IMAGE,  "クイック画像保存 (&Q)\tCtrl + Q"},
    {-1, ID_HELP_LICENSE,           "ライセンス"},
    {-1, ID_HELP_ABOUT,             "Kestrix について..."},
    {-1, ID_FUNCTION_FEATURE_FLAGS, "Featrure Flags (&F)"},
    {-1, ID_HELP_README,            "ReadMe"},
    {-1, ID_LANGUAGE_JAPANESE,      "Japanese (&J)"},
    {-1, ID_FUNCTION_READ_REGISTERS, "管理者としてレジスタを読む... (&A)"},
};
// The expected texts after switching back. These differ from the built menu in places: the Edit
// title's mnemonic becomes P, and hints such as Alt + F4 and F5 appear.
const LanguageText kEnglish[] = {
    { 0, 0,                         "File (&F)"},
    { 1, 0,                         "Edit (&P)"},
    { 2, 0,                         "Function (&G)"},
    { 3, 0,                         "Help (&H)"},
    { 4, 0,                         "Language (&L)"},
    {-1, ID_FUNCTION_HIDE_ORIGINAL, "Hide Original Clock && Multiplier (&H)\tCtrl + H"},
    {-1, ID_FILE_CUSTOMIZE,         "Customize (&C)"},
    {-1, ID_FILE_EXIT,              "Exit (&E)\tAlt + F4"},
    {-1, ID_EDIT_COPY,              "Copy (&C)\tCtrl + C"},
    {-1, ID_EDIT_PREVIEW,           "Preview (&P)\tCtrl + P"},
    {-1, ID_FILE_SAVE_TEXT,         "Save Text (&T)"},
    {-1, ID_FILE_SAVE_IMAGE,        "Save Image (&I)"},
    {-1, ID_EDIT_REFRESH,           "Refresh (&R)\tF5"},
    {-1, ID_EDIT_QUICK_SAVE_IMAGE,  "Quick Save Image (&Q)\tCtrl + Q"},
    {-1, ID_HELP_LICENSE,           "License"},
    {-1, ID_HELP_ABOUT,             "About Kestrix..."},
    {-1, ID_FUNCTION_REAL_TIME_CLOCK, "Real Time Clock (&R)\tCtrl + R"},
    {-1, ID_HELP_WEB,               "Arvelle (Web)"},
    {-1, ID_FUNCTION_READ_REGISTERS, "Read registers as administrator... (&A)"},
};
// clang-format on

void expectTexts(const ui::Menu& menu, std::span<const LanguageText> texts)
{
    for (const LanguageText& t : texts) {
        SCOPED_TRACE(t.text);
        // Titles are read by position and items by command. QString::fromUtf8 turns the literals'
        // UTF-8 bytes into text, so the Japanese rows compare correctly.
        if (t.position >= 0) {
            EXPECT_EQ(menu.title(t.position), QString::fromUtf8(t.text));
        } else {
            EXPECT_EQ(menu.text(t.command), QString::fromUtf8(t.text));
        }
    }
}

TEST_F(MainMenu, LanguageTextsRewriteTitlesAndItemsBothWays)
{
    menu.check(ID_FUNCTION_HIDE_ORIGINAL, true);
    // applyTexts rewrites every title and item named in kMenu140Texts for the chosen language. The
    // check set just before is expected to be lost by the rewrite.
    menu.applyTexts(kMenu140Texts, Language::Japanese);
    expectTexts(menu, kJapanese);
    // The rewritten items lose their check mark; the grayed ones are never rewritten, but
    // for "Read registers as administrator..." (the window sets its state again).
    EXPECT_FALSE(menu.isChecked(ID_FUNCTION_HIDE_ORIGINAL));
    for (int command : kGrayedAtStart) {
        // Its item is among the rewritten ones, so its starting gray is not expected to survive
        // the rewrite.
        if (command == ID_FUNCTION_READ_REGISTERS) continue;
        EXPECT_FALSE(menu.isEnabled(command));
    }

    // Applied directly after Japanese, so the English texts must fully replace the Japanese ones,
    // not just fill gaps.
    menu.applyTexts(kMenu140Texts, Language::English);
    expectTexts(menu, kEnglish);
    EXPECT_EQ(QKeySequence::mnemonic(menu.title(1)), QKeySequence(Qt::ALT | Qt::Key_P));
    // The popup's own title changes too, not only the text in the menu bar.
    EXPECT_EQ(menu.popup(1)->title(), "Edit (&P)");
}

// The main window with its accelerators, counting the commands that arrive.
class KeyedWindow : public ui::Dialog {
public:
    // The accelerator table is installed in the constructor, so every test window handles keys
    // from its first show.
    KeyedWindow() : ui::Dialog(kDialog102) { setAccelerators(kAccelerators145); }
    std::vector<int> commands;

protected:
    // Only notifications with code kClicked are recorded, which is the code these tests expect
    // accelerator keys to deliver. Returning true reports the command as handled.
    bool onCommand(int id, int code) override
    {
        if (code == ui::kClicked) commands.push_back(id);
        return true;
    }
};

struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    // A row whose command is 0 expects the key to send nothing.
    int command;  // 0: nothing
};

TEST(Accelerators, KeysOfTheTableSendTheirCommands)
{
    KeyedWindow window;
    window.show();
    // The grayed items are enabled first; otherwise Ctrl+K and Ctrl+R would be dropped, as the
    // next test shows.
    for (int command : kGrayedAtStart) window.menu()->enable(command, true);
    // clang-format off
    const KeyCase cases[] = {
        {Qt::Key_C,  Qt::ControlModifier,                    ID_EDIT_COPY},
        {Qt::Key_H,  Qt::ControlModifier,                    ID_FUNCTION_HIDE_ORIGINAL},
        {Qt::Key_K,  Qt::ControlModifier,                    ID_FUNCTION_AMD_MULTIPLIER},
        {Qt::Key_P,  Qt::ControlModifier,                    ID_EDIT_PREVIEW},
        {Qt::Key_Q,  Qt::ControlModifier,                    ID_EDIT_QUICK_SAVE_IMAGE},
        {Qt::Key_R,  Qt::ControlModifier,                    ID_FUNCTION_REAL_TIME_CLOCK},
        {Qt::Key_F5, Qt::NoModifier,                         ID_EDIT_REFRESH},
        {Qt::Key_C,  Qt::NoModifier,                         0},
        {Qt::Key_C,  Qt::ControlModifier | Qt::ShiftModifier, 0},
        {Qt::Key_F5, Qt::ControlModifier,                    0},
        {Qt::Key_T,  Qt::ControlModifier,                    0},
    };
    // clang-format on
    for (const KeyCase& c : cases) {
        // Traces each case by its readable key name, for example "Ctrl+C".
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        // Cleared for each key, so each case sees only the commands its own key sent.
        window.commands.clear();
        // Keys reach the accelerators even while a control has the focus.
        QTest::keyClick(window.comboBox(IDC_CPU_LIST), Qt::Key(c.key), c.modifiers);
        // The cases that expect nothing are a missing modifier, an extra Shift, Ctrl on F5, and
        // Ctrl+T, which no row is expected to hold.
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
    // Fresh window, so both items still carry their starting gray.
    QTest::keyClick(&window, Qt::Key_K, Qt::ControlModifier);  // AMD K7/K8 grayed
    QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);  // Real Time Clock grayed
    EXPECT_TRUE(window.commands.empty());

    window.menu()->enable(ID_FUNCTION_REAL_TIME_CLOCK, true);
    QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
    window.menu()->enable(ID_FUNCTION_REAL_TIME_CLOCK, false);  // as while the clock window is open
    QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
    // Only the press made between enabling and graying again counts, which yields exactly one
    // command.
    EXPECT_EQ(window.commands, std::vector<int>{ID_FUNCTION_REAL_TIME_CLOCK});
}

TEST(Accelerators, KeysInOtherWindowsAreLeftAlone)
{
    KeyedWindow window;
    window.show();
    QWidget other;
    other.show();
    // other is a separate top-level window, so F5 sent there must not reach this window's table.
    QTest::keyClick(&other, Qt::Key_F5);
    EXPECT_TRUE(window.commands.empty());
}

}  // namespace
