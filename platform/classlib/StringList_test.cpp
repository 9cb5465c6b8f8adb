/*
 * Checks the text that TStrings joins from its lines, and its notifications, by recording Text()
 * from inside the handler.
 */
#include "StringList.h"

#include <gtest/gtest.h>

namespace {

TEST(StringList, TextEndsEveryLineWithCrLf) {
    classlib::TStrings lines;
    EXPECT_EQ(lines.Text(), "");
    lines.Add("Update MWPRO Set [Bill_Patient] = True Where");
    // The empty line still gets its own CR LF, hence the two in a row in the joined text.
    lines.Add("");
    lines.Add("[Bill_Patient] is null");
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines[2], "[Bill_Patient] is null");
    EXPECT_EQ(lines.Text(), "Update MWPRO Set [Bill_Patient] = True Where\r\n\r\n[Bill_Patient] is null\r\n");
}

TEST(StringList, TellsOfEachChange) {
    classlib::TStrings lines;
    std::vector<std::string> seen;
    lines.OnChange = [&](classlib::TObject* sender) {
        EXPECT_EQ(sender, &lines);
        seen.push_back(lines.Text());
    };
    // Of these six calls the first and the last find the list empty, so four changes are recorded.
    lines.Clear();
    lines.Add("a");
    lines.Add("b");
    lines.Assign({"c"});
    lines.Clear();
    lines.Clear();
    EXPECT_EQ(seen, (std::vector<std::string>{"a\r\n", "a\r\nb\r\n", "c\r\n", ""}))
        << "clearing an empty list is no change";
}

}  // namespace
