/*
 * text.h - compare a program's text with the expected one, and tell in a
 * few lines where they differ.
 */
#ifndef TEXT_H
#define TEXT_H

#include <gtest/gtest.h>
#include <string>
#include <vector>

/*
 * actual == expected, told in a few lines however long the texts are: on a
 * difference, the line and column where it first is, that line on both
 * sides (a window of it around the difference, control characters
 * escaped), and both lengths.  Comparing long texts with EXPECT_EQ would
 * have GoogleTest print both and build a line diff of them, which for the
 * longest outputs takes gigabytes.
 */
testing::AssertionResult same_text(const std::string &actual, const std::string &expected);

/* Split text into lines at "\n"; a last line without newline is kept. */
std::vector<std::string> split_lines(const std::string &text);

bool ends_with(const std::string &text, const std::string &end);

#endif
