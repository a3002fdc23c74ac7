# add_program(NAME): one console program from NAME/NAME.cpp, linked with the
# console frame and installed to bin/.
function(add_program name)
  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE console)
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
