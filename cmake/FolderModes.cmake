# Run by CPack once the install into its staging folder is done, before it
# packs the files (CPACK_PRE_BUILD_SCRIPTS): make every folder rwxr-xr-x.
# The install makes folders with the mode the umask of the build leaves,
# and the package would carry it: built under umask 077, the .deb would
# install /usr/share/doc/arithmetic-recreations readable by root alone,
# and two builds under two umasks would differ.  The files' own modes are
# set by the install rules.
file(CHMOD_RECURSE ${CPACK_TEMPORARY_DIRECTORY}
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
