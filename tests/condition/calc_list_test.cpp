// The calculation list page inside its dialog: edits reach the caller's after-information on
// OK only, rows go through the clipboard and back, and the constants dialog writes its file.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "condition/calc_expr_dlg.h"
#include "condition/calc_list_page.h"
#include "condition/const_dlgs.h"
#include "editor_fixture.h"
#include "platform/gui/clipboard.h"
#include "platform/gui/controls.h"
#include "platform/message_box.h"
#include "support/temp_dir.h"

namespace {

// strncpy writes no terminator when the text fills the field. The last byte is therefore left out
// of the copy and keeps what the record was created with.
ArithmeticInfo Line(const std::string& result, const char* op, const std::string& formula) {
    ArithmeticInfo line;
    std::strncpy(line.result, result.c_str(), sizeof line.result - 1);
    std::strncpy(line.assignOp, op, sizeof line.assignOp - 1);
    std::strncpy(line.formula, formula.c_str(), sizeof line.formula - 1);
    std::strcpy(line.name, "名前");
    std::strcpy(line.unit, "m/s²");
    return line;
}

// The count followed by the raw records, so two lists are equal only if bytes behind a text's
// terminator agree too. Without an array the result is the count alone.
std::string Bytes(const AfterInfo& after) {
    std::string bytes(reinterpret_cast<const char*>(&after.numOfArithmetic), sizeof after.numOfArithmetic);
    if (after.pArithmeticInfo)
        bytes.append(reinterpret_cast<const char*>(after.pArithmeticInfo),
                     sizeof(ArithmeticInfo) * static_cast<std::size_t>(after.numOfArithmetic));
    return bytes;
}

// Each Run builds a new list dialog on the given after-information, so nothing passes from one run
// to the next except what OK stored there and what is on the clipboard.
class CalcList : public ::testing::Test {
protected:
    void SetUp() override {
        edtest::RegisterEditor();
        edtest::BuildCondition(cond, 1, {{24, 4}});
    }
    // Runs the list dialog on `after`, `act` on its page, then OK or Cancel.
    // The inner dialogs are answered by `responder` (the test's), when given.
    INT_PTR Run(AfterInfo& after, const std::function<void(CCalcListPage&)>& act, int button = IDOK,
                plat::ScopedDialogResponder* responder = nullptr) {
        // Without a responder from the test a private one is made, which lives until the dialog
        // has returned. With one, the list dialog is registered beside the test's inner dialogs,
        // so a single responder answers the nested runs.
        std::unique_ptr<plat::ScopedDialogResponder> own;
        if (!responder) {
            own = std::make_unique<plat::ScopedDialogResponder>();
            responder = own.get();
        }
        responder->On(kCalcListDlgId, [&](CDialog& d) {
            act(static_cast<CCalcListDlg&>(d).GetPage());
            plat::PressDialogButton(d, button);
        });
        CCalcListDlg dialog("実行");
        dialog.SetLxCondition(&cond, &after);
        return dialog.DoModal();
    }
    // Ctrl counts as pressed until the function returns, which covers the handling of the key. The
    // letter is passed as the key code, so it has to be upper case: the virtual-key codes of
    // letters are their capital ASCII values.
    static void Key(CCalcListPage& page, char key) {
        plat::ScopedKeyState control(VK_CONTROL);
        plat::DispatchQueuedMessage(page.GetList().GetSafeHwnd(), WM_KEYDOWN, key, 0);
    }
    LxMeasCond cond;
};

TEST_F(CalcList, RowsCopiedFromOneConditionPasteIntoAnotherAsTheSameRows) {
    std::vector<ArithmeticInfo> lines;
    for (int i = 1; i <= 30; ++i)
        lines.push_back(Line("vc" + std::to_string(i), "=", "ch1 * " + std::to_string(i) + " + sin(ch2)"));
    AfterInfo from;
    ReplaceArithmeticLines(from, lines.data(), 30);
    // Copying has to work without OK: the dialog is cancelled, and the clipboard text must still
    // be there afterwards.
    ASSERT_EQ(Run(
                  from, [](CCalcListPage& page) { Key(page, 'C'); }, IDCANCEL),
              IDCANCEL);
    std::string copied;
    ASSERT_TRUE(plat::GetClipboardText(&copied));
    // Makes sure that the thirty rows form a text of more than 1023 bytes, so the paste below is
    // tried on a long clipboard text.
    ASSERT_GT(copied.size(), 1023u);

    AfterInfo to;
    // Something for the paste to replace: Ctrl+V puts the copied rows in place of the old ones, so
    // vc99 must be gone once OK is pressed.
    const std::vector<ArithmeticInfo> kept = {Line("vc99", "=", "1")};
    ReplaceArithmeticLines(to, kept.data(), 1);
    const std::string before = Bytes(to);
    // Cancel after a paste leaves the caller's lines byte for byte.
    Run(
        to, [](CCalcListPage& page) { Key(page, 'V'); }, IDCANCEL);
    EXPECT_EQ(Bytes(to), before);
    ASSERT_EQ(Run(to,
                  [](CCalcListPage& page) {
                      Key(page, 'V');
                      // The last of the 30 pasted rows is selected, counted from 0.
                      EXPECT_EQ(page.GetList().GetNextItem(-1, LVNI_SELECTED), 29);
                  }),
              IDOK);
    EXPECT_EQ(Bytes(to), Bytes(from));

    // Ctrl+A appends; a text that is not the list's is ignored; an empty clipboard changes nothing.
    Run(to, [](CCalcListPage& page) { Key(page, 'A'); });
    // The 30 rows already there plus the same 30 again from the clipboard.
    EXPECT_EQ(to.numOfArithmetic, 60);
    // The first text is a well-formed row without the header line, which is what marks a text as
    // the list's own.
    for (const char* text : {"vc1\t=\tch1\n", ""}) {
        plat::SetClipboardText(text);
        Run(to, [](CCalcListPage& page) { Key(page, 'V'); });
        EXPECT_EQ(to.numOfArithmetic, 60) << text;
    }
    // A pasted field longer than its record field is cut on a character boundary.
    plat::SetClipboardText(std::string(kCalcListHeader) + "\t\n" + "vc1\t=\t" + std::string(99, 'x') +
                           "式\tn\n");
    Run(to, [](CCalcListPage& page) { Key(page, 'V'); });
    ASSERT_EQ(to.numOfArithmetic, 1);
    EXPECT_EQ(std::string(to.pArithmeticInfo[0].formula), std::string(99, 'x'));
    EXPECT_STREQ(to.pArithmeticInfo[0].name, "n");
    EXPECT_STREQ(to.pArithmeticInfo[0].unit, "");
}

TEST_F(CalcList, FormulaLinesAreEditedInPlaceAndCancelledAdditionsGoAgain) {
    AfterInfo after;
    // The program's function names are upper case, so "filter" is no function, and editing the
    // line opens the expression dialog.
    const std::vector<ArithmeticInfo> lines = {Line("vc1", "filter", "ch1"), Line("vc2", "=", "ch2")};
    ReplaceArithmeticLines(after, lines.data(), 2);
    plat::ScopedDialogResponder expr;
    int exprRuns = 0;
    expr.On(kCalcExprDlgId, [&](CDialog& d) {
        ++exprRuns;
        // Returning without pressing a button ends the expression dialog as cancelled. The second
        // run, started by the edit command, types a formula and presses OK.
        if (exprRuns == 1) return;  // cancelled addition
        d.SetDlgItemText(kExprFormulaEdit, "ch1 * 3");
        plat::PressDialogButton(d, IDOK);
    });
    Run(
        after,
        [&](CCalcListPage& page) {
            page.SendMessage(WM_COMMAND, MAKEWPARAM(kCalcAddFormula, BN_CLICKED), 0);
            // The new row must be taken out again when its dialog is cancelled; the selection then
            // goes to the last remaining row.
            EXPECT_EQ(page.GetLines().size(), 2u);
            EXPECT_EQ(page.GetList().GetNextItem(-1, LVNI_SELECTED), 1);
            // A lower-case function name is a formula line: the expression dialog, and "=" after.
            page.GetList().ClickItem(0);
            page.SendMessage(WM_COMMAND, MAKEWPARAM(kCalcEdit, BN_CLICKED), 0);
            EXPECT_EQ(page.GetList().GetNextItem(-1, LVNI_SELECTED), 0);
            page.GetList().ClickItem(1);
            // Row 1 is the last one, so its index no longer exists after the deletion and the
            // selection has to move up to row 0.
            page.SendMessage(WM_COMMAND, MAKEWPARAM(kCalcDelete, BN_CLICKED), 0);
            EXPECT_EQ(page.GetList().GetNextItem(-1, LVNI_SELECTED), 0);  // the new last row
        },
        IDOK, &expr);
    // What is left is the edited first line: operator and formula are new, while the name the
    // dialog was not given stays as it was.
    ASSERT_EQ(after.numOfArithmetic, 1);
    EXPECT_STREQ(after.pArithmeticInfo[0].assignOp, "=");
    EXPECT_STREQ(after.pArithmeticInfo[0].formula, "ch1 * 3");
    EXPECT_STREQ(after.pArithmeticInfo[0].name, "名前");
}

TEST_F(CalcList, AConstantAddedThroughTheListLandsInTheConstantsFile) {
    // Supplies the folder in which the constants file is written. It is created first so that it
    // still exists when the file is read at the end.
    mvxtest::ProgramFolder program;
    plat::ScopedDialogResponder dialogs;
    dialogs.On(kConstListDlgId, [](CDialog& d) {
        // Returns once the dialog opened by the add command has closed, so the new constant is
        // already in the list when OK is pressed.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(kConstAdd, BN_CLICKED), 0);
        plat::PressDialogButton(d, IDOK);
    });
    int tries = 0;
    dialogs.On(kConstDlgId, [&](CDialog& d) {
        // An empty name could not be read back: refused, the dialog stays.
        plat::ScopedMessageBoxResponder boxes;
        // The first OK is pressed with no name entered. The one message box is answered by the
        // local responder, and the dialog must stay open for the second attempt.
        plat::PressDialogButton(d, IDOK);
        EXPECT_EQ(boxes.boxes().size(), 1u);
        ++tries;
        d.SetDlgItemText(kConstNameEdit, "g");
        d.SetDlgItemText(kConstValueEdit, "9.80665");
        plat::PressDialogButton(d, IDOK);
    });
    AfterInfo after;
    Run(
        after,
        [](CCalcListPage& page) { page.SendMessage(WM_COMMAND, MAKEWPARAM(kCalcConstants, BN_CLICKED), 0); },
        IDOK, &dialogs);
    // The handler ran once, so the refusal kept the same dialog open instead of closing and
    // reopening it.
    EXPECT_EQ(tries, 1);
    // The file gets its line when the constants list is closed with OK. 9.80665 has six
    // significant digits, so the short number form is exact.
    EXPECT_EQ(mvxtest::ReadBytes(program.dir.File("MvxConstVal.txt")), "g,9.80665\r\n");
}

}  // namespace
