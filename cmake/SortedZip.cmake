# Run by CPack once it has made the zip (CPACK_POST_BUILD_SCRIPTS): write
# the zip again so that its bytes depend on the files alone.  CPack's own
# zip takes the entries in the order the file system lists them, which
# differs from one file system to another, and writes their times in the
# local time zone.  Here Info-ZIP's zip is given the entries sorted, in
# UTC, and with -X, which leaves out the owner and the extra time fields.
# Every entry carries the time SOURCE_DATE_EPOCH names, which CPack's
# project config file sets to the source's time where it was not set.
find_program(ZIP_EXECUTABLE zip)
if(NOT ZIP_EXECUTABLE)
  message(FATAL_ERROR "The Windows zip is made with Info-ZIP's zip (Debian package zip), which was not found")
endif()
find_program(TOUCH_EXECUTABLE touch REQUIRED)

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  file(GLOB_RECURSE entries LIST_DIRECTORIES false RELATIVE ${CPACK_TOPLEVEL_DIRECTORY}
       ${CPACK_TEMPORARY_DIRECTORY}/*)
  list(SORT entries)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND ${TOUCH_EXECUTABLE} -d @$ENV{SOURCE_DATE_EPOCH} ${entries}
                    WORKING_DIRECTORY ${CPACK_TOPLEVEL_DIRECTORY}
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
  file(REMOVE ${package})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0
                          ${ZIP_EXECUTABLE} -X -D -q -9 ${package} ${entries}
                  WORKING_DIRECTORY ${CPACK_TOPLEVEL_DIRECTORY}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
