# Cross-compile for one of Debian's architectures with Debian's cross
# compiler for it (package g++-TRIPLET), the architecture named by its GNU
# triplet in the cache variable DEBIAN_TRIPLET, which each architecture's
# preset sets (aarch64-linux-gnu for arm64, arm-linux-gnueabihf for armhf,
# and so on).  The cross compiler's C library is in /usr/TRIPLET.
#
# The programs run here under qemu-user (package qemu-user-static), as
# QEMU_NAME, also set by the preset (qemu-aarch64-static, ...), with
# /usr/TRIPLET as the root where it finds the loader and the C library:
# that is CMAKE_CROSSCOMPILING_EMULATOR, from which the build writes the
# script "emulator" in its folder (see cmake/Program.cmake).
set(CMAKE_SYSTEM_NAME Linux)

if(NOT DEBIAN_TRIPLET OR NOT QEMU_NAME)
  message(FATAL_ERROR "A Debian cross build needs DEBIAN_TRIPLET (such as arm-linux-gnueabihf) and QEMU_NAME (such as qemu-arm-static); the presets set them")
endif()
# try_compile's projects read this file again: hand them the two settings.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DEBIAN_TRIPLET QEMU_NAME)

string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${DEBIAN_TRIPLET})
set(CMAKE_CXX_COMPILER ${DEBIAN_TRIPLET}-g++)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_NAME} -L /usr/${DEBIAN_TRIPLET})

set(CMAKE_FIND_ROOT_PATH /usr/${DEBIAN_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
