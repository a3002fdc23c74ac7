# Cross-compile with zig c++ for x86_64-linux-musl; see zig.cmake.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZIG_TARGET x86_64-linux-musl)
include(${CMAKE_CURRENT_LIST_DIR}/zig.cmake)

# Linked statically: the programs run on any Linux of this processor.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
