# Build for macOS on Apple silicon with zig, whose clang ships macOS's headers and link stubs.
# Only built here: no Mac runs the tests.
set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_SYSTEM_PROCESSOR arm64)
set(zig_target aarch64-macos)
include(${CMAKE_CURRENT_LIST_DIR}/zig.cmake)
