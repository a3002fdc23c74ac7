# The Debian architectures the programs are cross-built for, as
# cmake/CrossPresets.json lists them, so that CI and tools/release take
# the list from there:
#   cmake -P cmake/architectures.cmake
#     one line for each configure preset that inherits debian-cross,
#     named as Debian names the architecture: "NAME TRIPLET QEMU";
#   cmake -DPACKAGES=ON -P cmake/architectures.cmake
#     the architectures packaged, one a line: the deb-NAME presets.
# Either way it first checks that each architecture's presets are all
# there, beside its configure preset: the build, test and workflow
# presets of its name, and for a deb-NAME preset its build, package and
# workflow presets; one missing stops it with a message naming it.
cmake_minimum_required(VERSION 3.25)
file(READ ${CMAKE_CURRENT_LIST_DIR}/CrossPresets.json presets)

# names(KIND VARIABLE): the names of the presets of KIND ("buildPresets", ...).
function(names kind variable)
  set(found "")
  string(JSON count ERROR_VARIABLE none LENGTH "${presets}" ${kind})
  if(NOT none AND count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
      string(JSON name GET "${presets}" ${kind} ${index} name)
      list(APPEND found ${name})
    endforeach()
  endif()
  set(${variable} ${found} PARENT_SCOPE)
endfunction()
names(buildPresets build_presets)
names(testPresets test_presets)
names(packagePresets package_presets)
names(workflowPresets workflow_presets)

# needs(NAME KIND...): stop unless NAME has a preset of each KIND.
function(needs name)
  foreach(kind IN LISTS ARGN)
    if(NOT name IN_LIST ${kind}_presets)
      message(FATAL_ERROR "cmake/CrossPresets.json: the configure preset ${name} has no ${kind} preset of its name")
    endif()
  endforeach()
endfunction()

set(lines "")
string(JSON count LENGTH "${presets}" configurePresets)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  string(JSON preset GET "${presets}" configurePresets ${index})
  string(JSON name GET "${preset}" name)
  string(JSON parent ERROR_VARIABLE no_parent GET "${preset}" inherits)
  if(name MATCHES "^deb-(.+)$")
    needs(${name} build package workflow)
    if(PACKAGES)
      list(APPEND lines ${CMAKE_MATCH_1})
    endif()
  elseif(parent STREQUAL "debian-cross")
    needs(${name} build test workflow)
    string(JSON triplet GET "${preset}" cacheVariables DEBIAN_TRIPLET)
    string(JSON qemu GET "${preset}" cacheVariables QEMU_NAME)
    if(NOT PACKAGES)
      list(APPEND lines "${name} ${triplet} ${qemu}")
    endif()
  endif()
endforeach()
foreach(line IN LISTS lines)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${line}")
endforeach()
