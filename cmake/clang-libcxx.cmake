# Clang with LLVM's C++ library, libc++, as macOS and FreeBSD use it (Debian: clang and
# libc++-14-dev). The flags are added to the compiler's own defaults, not put in their place.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_FLAGS_INIT -stdlib=libc++)
set(CMAKE_EXE_LINKER_FLAGS_INIT -stdlib=libc++)
