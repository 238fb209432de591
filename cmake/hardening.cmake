# The hardening that Debian builds its packages with (dpkg-buildflags with
# hardening=+all), on what the programs are made of: every library and
# program of this directory but the tests and the test kit. Stack
# protector, checked string and memory functions, read-only relocations
# bound at start. The sanitizer and fuzz builds go without: their run-time
# checks take the place of these, and the checked functions want an
# optimising build. Included after every target is defined.
if(DROMLEX_SANITIZE OR DROMLEX_FUZZ)
  return()
endif()
get_property(dromlex_targets DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY BUILDSYSTEM_TARGETS)
foreach(target ${dromlex_targets})
  get_target_property(type ${target} TYPE)
  if(target MATCHES "_tests?$|test_kit" OR NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
    continue()
  endif()
  target_compile_options(${target} PRIVATE -fstack-protector-strong -Wformat -Werror=format-security
                                           $<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>)
  if(type STREQUAL EXECUTABLE)
    target_link_options(${target} PRIVATE -Wl,-z,relro -Wl,-z,now)
  endif()
endforeach()
