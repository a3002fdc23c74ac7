# Run by CPack once it has made the .deb (CPACK_POST_BUILD_SCRIPTS): write
# its ar archive again, so that the package's bytes depend on its files
# alone, not on the umask or the file system of the build.  CPack takes
# two things from the machine:
#
#   - each member's mode, from the member's file as CPack wrote it, which
#     follows the umask (rw-rw-r-- under 002, rw------- under 077); here
#     every member is rw-r--r--, as dpkg-deb writes them;
#   - Installed-Size, the sum of the byte sizes of the staged files and
#     folders, and a folder's own size is the file system's (4 KiB on
#     ext4, a few bytes on tmpfs); here it is worked out as dpkg-gencontrol
#     works it out, from the files of the package's data member: each
#     file's or link's size in KiB, rounded up, and 1 for each folder, the
#     top one too.
#
# The members keep their order, their names, their owner (0) and their
# time (SOURCE_DATE_EPOCH, which CPack's project config file sets); the
# data member keeps its bytes, and the control member its two files
# (mode 0644, owner root, the same time), with the one line changed; a
# control member with other files is refused, not packed without them.
# The control member is packed again by GNU tar, whose owner, mode and
# time are set here, and gzip -9n, which stores no name and no time.
find_program(TAR_EXECUTABLE tar REQUIRED)
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(time $ENV{SOURCE_DATE_EPOCH})
if(NOT time MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"${time}\" where the .deb is written again; CPack's project config file sets it")
endif()

# installed_size(FOLDER OUT): the package's Installed-Size, in KiB, from
# the files of its data member unpacked in FOLDER, as dpkg-gencontrol
# counts them.  An install makes files, links and folders only; it makes
# no hard links, which dpkg-gencontrol would count once.
function(installed_size folder out)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true ${folder}/*)
  set(kib 1) # the top folder
  foreach(entry IN LISTS entries)
    if(IS_SYMLINK ${entry})
      # A link's size is that of the path it holds.
      file(READ_SYMLINK ${entry} target)
      string(LENGTH "${target}" bytes)
      math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
    elseif(IS_DIRECTORY ${entry})
      math(EXPR kib "${kib} + 1")
    else()
      file(SIZE ${entry} bytes)
      math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
    endif()
  endforeach()
  set(${out} ${kib} PARENT_SCOPE)
endfunction()

# ar_field(VALUE WIDTH OUT): VALUE padded with blanks to WIDTH, as the
# fields of an ar header are.
function(ar_field value width out)
  string(LENGTH "${value}" length)
  if(length GREATER width)
    message(FATAL_ERROR "\"${value}\" is longer than an ar header's field of ${width}")
  endif()
  math(EXPR blanks "${width} - ${length}")
  string(REPEAT " " ${blanks} padding)
  set(${out} "${value}${padding}" PARENT_SCOPE)
endfunction()

# ar_member(FOLDER NAME PARTS): write into FOLDER the header of the member
# NAME, a file in FOLDER, and its padding to an even length where it needs
# one; append the files that make the member in the archive to the list
# named PARTS.
function(ar_member folder name parts_list)
  set(parts ${${parts_list}})
  file(SIZE ${folder}/${name} size)
  ar_field(${name} 16 name_field)
  ar_field(${time} 12 time_field)
  ar_field(0 6 owner_field)
  ar_field(100644 8 mode_field)
  ar_field(${size} 10 size_field)
  file(WRITE ${folder}/${name}.header
       "${name_field}${time_field}${owner_field}${owner_field}${mode_field}${size_field}`\n")
  list(APPEND parts ${folder}/${name}.header ${folder}/${name})
  math(EXPR odd "${size} % 2")
  if(odd)
    file(WRITE ${folder}/${name}.padding "\n")
    list(APPEND parts ${folder}/${name}.padding)
  endif()
  set(${parts_list} ${parts} PARENT_SCOPE)
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  set(work ${CPACK_TOPLEVEL_DIRECTORY}/deb-archive)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work}/members ${work}/control ${work}/data)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${package}
                  WORKING_DIRECTORY ${work}/members COMMAND_ERROR_IS_FATAL ANY)
  set(members debian-binary control.tar.gz data.tar.gz)
  file(GLOB found RELATIVE ${work}/members ${work}/members/*)
  list(SORT found)
  set(expected ${members})
  list(SORT expected)
  if(NOT found STREQUAL expected)
    message(FATAL_ERROR "${package} holds the members \"${found}\", not \"${members}\"")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${work}/members/control.tar.gz
                  WORKING_DIRECTORY ${work}/control COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${work}/members/data.tar.gz
                  WORKING_DIRECTORY ${work}/data COMMAND_ERROR_IS_FATAL ANY)

  installed_size(${work}/data kib)
  file(READ ${work}/control/control control)
  string(REGEX MATCHALL "(^|\n)Installed-Size: [0-9]+\n" lines "${control}")
  list(LENGTH lines count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${package}'s control file has ${count} Installed-Size lines, not one:\n${control}")
  endif()
  string(REGEX REPLACE "(^|\n)Installed-Size: [0-9]+\n" "\\1Installed-Size: ${kib}\n" control "${control}")
  file(WRITE ${work}/control/control "${control}")

  # The control member's files in CPack's order, md5sums first: these
  # two and no others, for a maintainer script would be lost.
  file(GLOB control_files RELATIVE ${work}/control ${work}/control/*)
  list(SORT control_files)
  if(NOT control_files STREQUAL "control;md5sums")
    message(FATAL_ERROR "${package}'s control member holds ${control_files}, not control and md5sums alone")
  endif()
  execute_process(COMMAND ${TAR_EXECUTABLE} --format=gnu --owner=root:0 --group=root:0 --mode=0644
                          --mtime=@${time} -cf - ./md5sums ./control
                  COMMAND ${GZIP_EXECUTABLE} -9n
                  WORKING_DIRECTORY ${work}/control
                  OUTPUT_FILE ${work}/members/control.tar.gz
                  RESULTS_VARIABLE results)
  if(NOT results MATCHES "^0;0$")
    message(FATAL_ERROR "tar | gzip of the control member failed: ${results}")
  endif()

  file(WRITE ${work}/magic "!<arch>\n")
  set(parts ${work}/magic)
  foreach(member IN LISTS members)
    ar_member(${work}/members ${member} parts)
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${parts}
                  OUTPUT_FILE ${package}.part COMMAND_ERROR_IS_FATAL ANY)
  file(RENAME ${package}.part ${package})
  file(REMOVE_RECURSE ${work})
endforeach()
