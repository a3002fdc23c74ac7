/*
 * expected_output.h - the output of each program's plain run (standard
 * input /dev/null, standard output a pipe), which the cases hold the
 * program's other runs against.
 */
#ifndef EXPECTED_OUTPUT_H
#define EXPECTED_OUTPUT_H

#include <string>

/* The output of a plain run, made once per test process and shared by the tests that read it. */
const std::string &output_of(const std::string &name);

#endif
