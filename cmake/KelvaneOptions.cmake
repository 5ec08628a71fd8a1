# Compile options shared by every target of the project.
add_library(kelvane_options INTERFACE)
target_compile_features(kelvane_options INTERFACE cxx_std_20)
# Warnings that point at real faults. Qt, GoogleTest and Google Benchmark
# come in as system headers, so only the project's own code answers for
# them. KELVANE_WERROR (the test command's builds) makes every warning an
# error; builds for running and packaging leave it off, so that a newer
# compiler's new warning never stops a user.
target_compile_options(kelvane_options INTERFACE
  -Wall -Wextra -Wpedantic
  -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-qual -Wformat=2 -Wimplicit-fallthrough
  $<$<BOOL:${KELVANE_WERROR}>:-Werror>)
target_compile_definitions(kelvane_options INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CONTEXTLESS_CONNECT
  QT_NO_KEYWORDS)
target_include_directories(kelvane_options INTERFACE ${PROJECT_SOURCE_DIR})

if(KELVANE_SANITIZE)
  set(_kelvane_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_compile_options(kelvane_options INTERFACE ${_kelvane_san})
  target_link_options(kelvane_options INTERFACE ${_kelvane_san})
endif()

# A fuzz build instruments everything for libFuzzer's coverage and runs
# under AddressSanitizer and UndefinedBehaviorSanitizer; only the fuzz
# programs themselves link libFuzzer's main (tests/fuzz).
if(KELVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "KELVANE_FUZZ needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  target_compile_options(kelvane_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(kelvane_options INTERFACE -fsanitize=address,undefined)
endif()

# kelvane_core_library(name SOURCES ...) — a static library of the Qt-free
# core. It must never see a Qt include path: a stray #include <QString>
# fails to compile here, which is the point.
function(kelvane_core_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC kelvane_options ${ARG_DEPENDS})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
endfunction()
