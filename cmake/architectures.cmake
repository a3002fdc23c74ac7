# The Debian architectures the programs are cross-built for, as
# cmake/CrossPresets.json lists them, so that CI and tools/release take
# the list from there:
#   cmake -P cmake/architectures.cmake
#     one line for each configure preset that inherits debian-cross,
#     named as Debian names the architecture: "NAME TRIPLET QEMU";
#   cmake -DPACKAGES=ON -P cmake/architectures.cmake
#     the architectures packaged, one a line: the deb-NAME presets.
file(READ ${CMAKE_CURRENT_LIST_DIR}/CrossPresets.json presets)
string(JSON count LENGTH "${presets}" configurePresets)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  string(JSON preset GET "${presets}" configurePresets ${index})
  string(JSON name GET "${preset}" name)
  string(JSON parent ERROR_VARIABLE no_parent GET "${preset}" inherits)
  if(PACKAGES)
    if(name MATCHES "^deb-(.+)$")
      set(line ${CMAKE_MATCH_1})
    else()
      continue()
    endif()
  elseif(parent STREQUAL "debian-cross")
    string(JSON triplet GET "${preset}" cacheVariables DEBIAN_TRIPLET)
    string(JSON qemu GET "${preset}" cacheVariables QEMU_NAME)
    set(line "${name} ${triplet} ${qemu}")
  else()
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${line}")
endforeach()
