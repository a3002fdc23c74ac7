# add_program(NAME): one console program from NAME/NAME.cpp, linked with the
# console frame; installed to bin/, with its manual page man/NAME.6 in
# share/man/man6.
function(add_program name)
  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE console)
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/man/${name}.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endfunction()
