// Steps the page tests share: answering an expected box, checking that an
// action without a selection asks for one, finding a row by its caption.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tests/gui/Driver.h"

namespace gui {

inline void expectBox(ProgramUnderTest& program, const char* caption, const std::string& text, int button)
{
    const MessageBoxInfo box = program.waitForMessageBox(caption);
    ASSERT_TRUE(box.window) << "no \"" << caption << "\" box for: " << text;
    EXPECT_EQ(box.text, text);
    program.answer(box, button);
}

// Each command, and a double-click below the rows, asks for a selection and does nothing else.
inline void expectEachAsksForASelection(ProgramUnderTest& program, int listId, std::initializer_list<int> commands)
{
    ASSERT_EQ(program.selectedRow(listId), -1);
    for (int id : commands) {
        program.command(id);
        expectBox(program, "Error", "Please Select an Item !", IDOK);
    }
    program.doubleClickEmptySpace(listId);
    expectBox(program, "Error", "Please Select an Item !", IDOK);
    program.sync();
}

// The program stays quiet: no box of any kind turns up.
inline void expectNoBox(ProgramUnderTest& program)
{
    program.sync();
    EXPECT_FALSE(program.waitForMessageBox("", 1500).window);
}

// The first row whose caption is Caption, or -1.
inline int rowOf(ProgramUnderTest& program, int listId, const std::string& caption)
{
    const auto rows = program.rows(listId);
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i][0] == caption) return static_cast<int>(i);
    return -1;
}

} // namespace gui
