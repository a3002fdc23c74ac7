# Write the project's facts into the build folder as project.sh, from
# cmake/project.sh.in: its name, version and programs, the architectures
# packaged, and the release files' names.  The CI steps, the release
# script and the benchmark read them from there, so that the top
# CMakeLists.txt and the presets stay the one place they are written.
list(JOIN PROGRAMS " " program_words)
execute_process(COMMAND ${CMAKE_COMMAND} -DPACKAGES=ON -P ${CMAKE_CURRENT_LIST_DIR}/architectures.cmake
                OUTPUT_VARIABLE packaged_words OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE architectures_failed)
if(architectures_failed)
  message(FATAL_ERROR "cmake/architectures.cmake failed, so the packaged architectures are unknown")
endif()
string(REPLACE "\n" " " packaged_words "${packaged_words}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/architectures.cmake ${CMAKE_CURRENT_LIST_DIR}/CrossPresets.json)
configure_file(${CMAKE_CURRENT_LIST_DIR}/project.sh.in ${PROJECT_BINARY_DIR}/project.sh @ONLY)
