# The source tarball, NAME-VERSION.tar.gz in the build folder, with the
# top folder NAME-VERSION/: the files the last commit tracks, as git
# archive writes them, gzipped with -9n (no name, no time), so that two
# clones of one commit give the same bytes.  Uncommitted changes are not
# in it.  git archive fills in cmake/commit-time (export-subst), from
# which a build of the tarball takes the commit's time without git.
#
# Included from CMakeLists.txt it adds the target "dist" (the dist
# preset's build step); the target runs this file as a script.
if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(dist_name ${PROJECT_NAME}-${PROJECT_VERSION})
  add_custom_target(dist
    COMMAND ${CMAKE_COMMAND} -D source=${PROJECT_SOURCE_DIR} -D name=${dist_name}
            -D tarball=${PROJECT_BINARY_DIR}/${dist_name}.tar.gz
            -P ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Making the source tarball ${dist_name}.tar.gz"
    VERBATIM)
  return()
endif()

find_program(GIT_EXECUTABLE git)
find_program(GZIP_EXECUTABLE gzip REQUIRED)
if(GIT_EXECUTABLE)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --verify --quiet HEAD
                  WORKING_DIRECTORY ${source} OUTPUT_QUIET ERROR_QUIET
                  RESULT_VARIABLE not_a_checkout)
endif()
if(NOT GIT_EXECUTABLE OR not_a_checkout)
  message(FATAL_ERROR "The source tarball is made from a git checkout, with git: ${source} is none, or git is missing")
endif()

execute_process(COMMAND ${GIT_EXECUTABLE} status --porcelain --untracked-files=no
                WORKING_DIRECTORY ${source} OUTPUT_VARIABLE changed
                COMMAND_ERROR_IS_FATAL ANY)
if(changed)
  message(WARNING "The tarball holds the last commit; these changes are not in it:\n${changed}")
endif()

# The settings that would change the bytes are fixed: files rw-r--r--
# (rwxr-xr-x where executable) whatever git's tar.umask, and line ends
# as committed whatever core.autocrlf.
execute_process(COMMAND ${GIT_EXECUTABLE} -c tar.umask=0022 -c core.autocrlf=false -c core.eol=lf
                        archive --format=tar --prefix=${name}/ HEAD
                COMMAND ${GZIP_EXECUTABLE} -9n
                WORKING_DIRECTORY ${source}
                OUTPUT_FILE ${tarball}.part
                RESULTS_VARIABLE results)
if(NOT results MATCHES "^0;0$")
  file(REMOVE ${tarball}.part)
  message(FATAL_ERROR "git archive | gzip failed: ${results}")
endif()
file(RENAME ${tarball}.part ${tarball})
message(STATUS "Source tarball: ${tarball}")
