# Loaded after CMake's rules for the compiler (see zig.cmake): on Darwin
# they ask the linker to be verbose too, with -Wl,-v, which zig's linker
# does not take.  The compiler's own -v is enough for what CMake reads.
set(CMAKE_C_VERBOSE_FLAG "-v")
set(CMAKE_CXX_VERBOSE_FLAG "-v")
