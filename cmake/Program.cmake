# add_program(NAME): one console program from NAME/NAME.cpp, linked with the
# console frame and installed to the programs' folder, CMAKE_INSTALL_BINDIR
# (bin/ by default; the deb preset puts the programs in games/, the
# windows preset beside the licence and README at the top).  Except on
# Windows, its manual page goes to share/man/man6, gzipped: man/NAME.6.in
# with its .TH line filled in at configure time, the project's version and
# the source's date (cmake/SourceDate.cmake), into the build's man/NAME.6.
#
# A program is linked with --as-needed where the linker takes it, so that
# it records only the shared libraries it calls: clang++ otherwise names
# libstdc++, libm and libgcc_s in programs that use none of them, and
# each start of the program loads all three.
include(CheckLinkerFlag)
check_linker_flag(CXX "LINKER:--as-needed" LINKER_HAS_AS_NEEDED)

function(add_program name)
  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE console project_warnings)
  if(LINKER_HAS_AS_NEEDED)
    target_link_options(${name} PRIVATE LINKER:--as-needed)
  endif()
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(NOT WIN32)
    configure_file(${PROJECT_SOURCE_DIR}/man/${name}.6.in ${PROJECT_BINARY_DIR}/man/${name}.6 @ONLY)
    install_gzipped(${PROJECT_BINARY_DIR}/man/${name}.6 ${CMAKE_INSTALL_MANDIR}/man6)
  endif()
endfunction()

# install_gzipped(FILE DESTINATION): install FILE as FILE.gz, compressed at
# build time with gzip -9n, which stores neither the file's name nor its
# time, so that the bytes depend on the contents alone.
function(install_gzipped source destination)
  find_program(GZIP_EXECUTABLE gzip REQUIRED)
  get_filename_component(name ${source} NAME)
  set(copy ${PROJECT_BINARY_DIR}/gzipped/${name})
  add_custom_command(OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND ${GZIP_EXECUTABLE} -9nf ${copy}
    DEPENDS ${source}
    COMMENT "Compressing ${name}"
    VERBATIM)
  add_custom_target(gzip-${name} ALL DEPENDS ${copy}.gz)
  install(FILES ${copy}.gz DESTINATION ${destination})
endfunction()

# A cross build whose programs run here under an emulator (the toolchain
# file's CMAKE_CROSSCOMPILING_EMULATOR, as cmake/debian-cross.cmake sets
# it) writes the script "emulator" in its folder: "build-ARCH/emulator
# PROGRAM [ARGUMENT...]" runs one of its programs here.  The test presets
# and CI run the programs through it.
if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
  list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " emulator)
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/emulator
       CONTENT "#!/bin/sh\n# Runs a program of this build: made by CMake from its toolchain file.\nexec ${emulator} \"$@\"\n")
  file(CHMOD ${PROJECT_BINARY_DIR}/emulator
       PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()
