/*
 * expected_output.h - the output of each program's plain run (standard
 * input /dev/null, standard output a pipe), which the cases hold the
 * program's other runs against.
 *
 * Under CTest the plain runs are made once per suite run: a setup test
 * per program runs the test binary with --save-output-of NAME, which
 * saves the output in the folder PROGRAM_OUTPUT_FOLDER names, and the
 * cases read it from there.  A saved output serves only the same program
 * file (its path and its bytes), launcher and line endings; one file is
 * kept for each program, path, launcher and line endings, so that suites
 * run side by side against other programs each have their own.  Where
 * PROGRAM_OUTPUT_FOLDER is unset (the test binary run by hand), or no
 * saved output fits, the output is made in the test process.
 */
#ifndef EXPECTED_OUTPUT_H
#define EXPECTED_OUTPUT_H

#include <string>

/* The output of a plain run, made once per test process where none is saved. */
const std::string &output_of(const std::string &name);

/* Make a plain run of name and save its output for output_of; the exit status for main. */
int save_output_of(const std::string &name);

#endif
