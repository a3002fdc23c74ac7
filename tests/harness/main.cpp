/*
 * main.cpp - run the cases, or, as --save-output-of NAME, save a program's
 * plain-run output for them (see expected_output.h).
 */
#include "expected_output.h"

#include <cstring>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
	if (argc == 3 && std::strcmp(argv[1], "--save-output-of") == 0)
		return save_output_of(argv[2]);
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
