# The time of the source, in seconds since 1970, which the manual pages'
# dates and the packages' file times are made from, so that two builds of
# one commit give the same bytes wherever they are made.  The first that
# is found wins:
#
#   1. SOURCE_DATE_EPOCH in the environment of the configure step;
#   2. cmake/commit-time, as git archive writes it into a source tarball
#      (.gitattributes marks it export-subst: in the checkout it holds the
#      placeholder, in the tarball the commit's time);
#   3. the time of the last commit, from git, where the source folder is
#      the top of a git checkout;
#   4. none: the build's own time, said in a line, and the bytes of the
#      pages and the packages then vary from build to build.
#
# Sets SOURCE_DATE (seconds) and SOURCE_DATE_DAY (YYYY-MM-DD, in UTC).
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  # An empty one, as from $(git log ...) where git is missing, would
  # otherwise leave the build stamping its own time without a word.
  if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is set to \"$ENV{SOURCE_DATE_EPOCH}\", which is not a time in seconds since 1970: set it to one (for the last commit's, git log -1 --format=%ct) or unset it")
  endif()
  set(SOURCE_DATE $ENV{SOURCE_DATE_EPOCH})
  set(source_date_from "SOURCE_DATE_EPOCH")
endif()

if(NOT DEFINED SOURCE_DATE)
  file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/commit-time commit_time LIMIT_COUNT 1)
  if(commit_time MATCHES "^[0-9]+$")
    set(SOURCE_DATE ${commit_time})
    set(source_date_from "the commit, as the source tarball records it")
  endif()
endif()

if(NOT DEFINED SOURCE_DATE)
  find_program(GIT_EXECUTABLE git)
  # Why the last commit's time was not read, for the line below.
  if(NOT GIT_EXECUTABLE AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    set(no_commit_time "a git checkout, but no git program to read its last commit's time")
  elseif(NOT GIT_EXECUTABLE)
    set(no_commit_time "no git program and no .git in the source folder")
  else()
    set(no_commit_time "the source folder is not the top of a git checkout")
  endif()
  if(GIT_EXECUTABLE)
    # Only this project's own checkout counts, not one that an unpacked
    # tarball happens to lie in.
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE checkout_top OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE not_a_checkout ERROR_QUIET)
    if(NOT not_a_checkout)
      file(REAL_PATH "${checkout_top}" checkout_top)
      file(REAL_PATH "${PROJECT_SOURCE_DIR}" source_top)
    endif()
    if(NOT not_a_checkout AND checkout_top STREQUAL source_top)
      execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                      OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                      COMMAND_ERROR_IS_FATAL ANY)
      set(SOURCE_DATE ${commit_time})
      set(source_date_from "the last commit, from git")
    endif()
  endif()
endif()

if(DEFINED SOURCE_DATE)
  # string(TIMESTAMP) formats the time SOURCE_DATE_EPOCH names, where set.
  set(outer_source_date_epoch "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} ${SOURCE_DATE})
  string(TIMESTAMP SOURCE_DATE_DAY "%Y-%m-%d" UTC)
  if(source_date_from STREQUAL "SOURCE_DATE_EPOCH")
    set(ENV{SOURCE_DATE_EPOCH} "${outer_source_date_epoch}")
  else()
    unset(ENV{SOURCE_DATE_EPOCH})
  endif()
  message(STATUS "Source date ${SOURCE_DATE_DAY} (${SOURCE_DATE}), from ${source_date_from}")
else()
  string(TIMESTAMP SOURCE_DATE "%s" UTC)
  string(TIMESTAMP SOURCE_DATE_DAY "%Y-%m-%d" UTC)
  message(STATUS "Source date unknown (no SOURCE_DATE_EPOCH, no tarball's record, ${no_commit_time}): the pages and packages carry the time of this build")
endif()
