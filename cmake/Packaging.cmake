# What an install holds beside the programs and their pages, and the
# packages CPack makes of it.
#
# On Windows: LICENSE.txt and README.txt, with CRLF line ends, at the top
# of the install; the package is a zip, arithmetic-recreations-VERSION-
# win64.zip (the windows preset's package step), written in a fixed order
# by cmake/SortedZip.cmake.
#
# Elsewhere: the licence in Debian's machine-readable copyright format and
# the Debian changelog, gzipped, in share/doc/arithmetic-recreations; the
# package is a Debian one, arithmetic-recreations_VERSION_ARCH.deb (the deb
# preset's package step), whose description lists each program by the
# NAME line of its manual page, and whose ar archive cmake/DebArchive.cmake
# writes again, with fixed modes and Installed-Size counted from its files.
#
# Every file of either package carries the source's time (SOURCE_DATE,
# from cmake/SourceDate.cmake), so that two builds of one commit give the
# same bytes, from a checkout or from its source tarball; a
# SOURCE_DATE_EPOCH in CPack's own environment wins over it.  Before
# either package is packed, cmake/FolderModes.cmake makes every folder in
# it rwxr-xr-x, whatever the umask of the build.
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "Arithmetic recreations maintainers <maintainers@users.noreply.c-seed-892e1e8f.example>")

set(packaging_dir ${PROJECT_BINARY_DIR}/packaging)
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/FolderModes.cmake)

# CPack reads SOURCE_DATE_EPOCH from its own environment, so the time is
# handed to it in the file it reads at its start.
file(CONFIGURE OUTPUT ${packaging_dir}/SourceDate.cmake CONTENT [=[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} @SOURCE_DATE@)
elseif(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is set to \"$ENV{SOURCE_DATE_EPOCH}\", which is not a time in seconds since 1970")
endif()
]=] @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${packaging_dir}/SourceDate.cmake)

if(WIN32)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${packaging_dir}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/README.txt ${packaging_dir}/README.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${packaging_dir}/LICENSE.txt ${packaging_dir}/README.txt DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  # The zip holds the programs as built, the ones the tests run.
  set(CPACK_STRIP_FILES OFF)
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/SortedZip.cmake)
else()
  # The description: one line per program, its name and what its manual
  # page's NAME line says it does ("partition16 \- list the ...").
  set(CPACK_PACKAGE_DESCRIPTION "Console programs, each one fixed exhaustive search:")
  foreach(program IN LISTS PROGRAMS)
    file(STRINGS ${PROJECT_SOURCE_DIR}/man/${program}.6.in name_line REGEX "^${program} \\\\- ")
    string(REPLACE "${program} \\- " "" does "${name_line}")
    if(NOT name_line OR does MATCHES "\\\\")
      message(FATAL_ERROR "man/${program}.6.in has no NAME line \"${program} \\- WHAT IT DOES\" without other escapes")
    endif()
    string(APPEND CPACK_PACKAGE_DESCRIPTION "\n ${program}: ${does}")
  endforeach()
  # A closing newline, or CPack would strip the last line's indent.
  string(APPEND CPACK_PACKAGE_DESCRIPTION "\n")

  # The copyright file is made from LICENSE: its holders from the
  # copyright line, and its terms, the text after that line, as the
  # format writes a paragraph: each line indented by one blank, an empty
  # line as " .".
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)\n\n(.*[^\n])" licence_found "${licence}")
  if(NOT licence_found)
    message(FATAL_ERROR "LICENSE has no line \"Copyright (c) ...\" followed by the terms")
  endif()
  set(licence_holders "${CMAKE_MATCH_1}")
  string(REPLACE "\n\n" "\n.\n" licence_terms "${CMAKE_MATCH_2}")
  string(REPLACE "\n" "\n " licence_terms " ${licence_terms}")
  file(CONFIGURE OUTPUT ${packaging_dir}/copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}
Upstream-Contact: ${CPACK_PACKAGE_CONTACT}

Files: *
Copyright: ${licence_holders}
License: BSD-2-Clause

License: BSD-2-Clause
${licence_terms}
")
  install(FILES ${packaging_dir}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
  # A version bumped in project() alone would ship a changelog that stops
  # at the one before.
  file(READ ${PROJECT_SOURCE_DIR}/packaging/changelog changelog)
  string(REGEX MATCH "^[^\n]*" changelog_top "${changelog}")
  if(NOT changelog_top MATCHES "^${PROJECT_NAME} \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog opens with \"${changelog_top}\", not an entry for ${PROJECT_NAME} ${PROJECT_VERSION}: add one")
  endif()
  install_gzipped(${PROJECT_SOURCE_DIR}/packaging/changelog ${CMAKE_INSTALL_DOCDIR})

  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebArchive.cmake)
endif()
include(CPack)
