# Cross-compile with zig's C++ compiler (zig c++, clang with its own copies
# of each target's C library and of libc++), for the target ZIG_TARGET
# that the including toolchain file sets: the macOS ones are built and
# linked here to prove the build, the musl one also runs here.  zig must be
# on PATH; the version checked is the one .ci/lib.sh names (zig_version).
find_program(ZIG_EXECUTABLE zig REQUIRED)
set(CMAKE_CXX_COMPILER ${ZIG_EXECUTABLE} c++ -target ${ZIG_TARGET})
# GoogleTest's build enables C as well.
set(CMAKE_C_COMPILER ${ZIG_EXECUTABLE} cc -target ${ZIG_TARGET})
set(CMAKE_CXX_ARCHIVE_CREATE "${ZIG_EXECUTABLE} ar qc <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "${ZIG_EXECUTABLE} ar q <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_FINISH "${ZIG_EXECUTABLE} ranlib <TARGET>")
foreach(step CREATE APPEND FINISH)
  set(CMAKE_C_ARCHIVE_${step} ${CMAKE_CXX_ARCHIVE_${step}})
endforeach()

# Nothing of the host's is the target's: no library, header or package of
# this machine is looked for (GoogleTest is then built from its source).
set(CMAKE_FIND_ROOT_PATH ${CMAKE_CURRENT_LIST_DIR}/no-host-files)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(CMAKE_SYSTEM_NAME STREQUAL Darwin)
  # CMake's rules for Apple's clang pass -v to the linker when they look
  # at the compiler, which zig's linker refuses: drop that flag.
  set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/zig-darwin-rules.cmake)
  # They also ask for install_name_tool, which only the install of a
  # shared library or framework uses; these builds make none and install
  # nothing, so any program that is there serves.
  find_program(CMAKE_INSTALL_NAME_TOOL NAMES install_name_tool llvm-install-name-tool llvm-install-name-tool-14 true
               REQUIRED)
endif()
