# The distribution's hardening for the builds that ship: stack protector,
# _FORTIFY_SOURCE, full RELRO with immediate binding, stack clash
# protection, as Debian's own
# packages get them from dpkg-buildflags (all of its hardening features
# on). Only the flags that harden are taken: the build type keeps its own
# optimisation and debug settings. Sanitizer and fuzz builds, and builds
# for another system, go without; so does a machine without dpkg.
option(KELVANE_HARDENING "Build with the distribution's hardening flags (dpkg-buildflags)" ON)

function(kelvane_hardening_flags out kind)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${KELVANE_DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE _flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _status)
  set(_kept "")
  if(_status EQUAL 0)
    separate_arguments(_flags UNIX_COMMAND "${_flags}")
    foreach(_flag IN LISTS _flags)
      if(NOT _flag MATCHES "^(-O|-g|-ffile-prefix-map=|-fdebug-prefix-map=)")
        list(APPEND _kept ${_flag})
      endif()
    endforeach()
  endif()
  set(${out} ${_kept} PARENT_SCOPE)
endfunction()

find_program(KELVANE_DPKG_BUILDFLAGS dpkg-buildflags)
string(TOUPPER "${CMAKE_BUILD_TYPE}" _kelvane_build_type)
if(KELVANE_HARDENING AND KELVANE_DPKG_BUILDFLAGS AND NOT CMAKE_CROSSCOMPILING
   AND NOT KELVANE_SANITIZE AND NOT KELVANE_FUZZ
   AND _kelvane_build_type MATCHES "^(RELEASE|RELWITHDEBINFO|MINSIZEREL)$")
  kelvane_hardening_flags(_kelvane_cpp CPPFLAGS)
  kelvane_hardening_flags(_kelvane_cxx CXXFLAGS)
  kelvane_hardening_flags(_kelvane_ld LDFLAGS)
  # Stack clash protection, which this dpkg's defaults leave out on amd64.
  # Control-flow protection (-fcf-protection) is not taken: it only counts
  # when every object of the program carries it, and Debian 12's C library
  # start files do not.
  include(CheckCXXCompilerFlag)
  foreach(_flag IN ITEMS -fstack-clash-protection)
    string(MAKE_C_IDENTIFIER "KELVANE_HAS${_flag}" _have)
    check_cxx_compiler_flag(${_flag} ${_have})
    if(${_have})
      list(APPEND _kelvane_cxx ${_flag})
    endif()
  endforeach()
  target_compile_options(kelvane_options INTERFACE ${_kelvane_cpp} ${_kelvane_cxx})
  target_link_options(kelvane_options INTERFACE ${_kelvane_ld})
  message(STATUS "Hardening: ${_kelvane_cpp} ${_kelvane_cxx} ${_kelvane_ld}")
  set(KELVANE_HARDENED ON)
endif()
