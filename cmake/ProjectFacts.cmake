# Write the project's name, version, programs and short-output programs
# into the build folder as project.sh, lines of NAME=VALUE that a shell
# can source: the CI steps, the release script and the benchmark read
# them from there, so that the top CMakeLists.txt stays the one place
# they are written.
list(JOIN PROGRAMS " " program_words)
list(JOIN SHORT_OUTPUT_PROGRAMS " " short_output_words)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/project.sh CONTENT
"# Written by CMake's configure step from the top CMakeLists.txt.
project=${PROJECT_NAME}
version=${PROJECT_VERSION}
programs=\"${program_words}\"
short_output_programs=\"${short_output_words}\"
")
