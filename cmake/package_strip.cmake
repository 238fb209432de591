# CPack runs this after its staging install, before it makes the package:
# the programs are stripped as Debian's dh_strip strips executables, of
# their symbols and of the compiler's .comment and .note sections.
file(GLOB dromlex_programs "${CPACK_TEMPORARY_DIRECTORY}/usr/bin/*")
foreach(program ${dromlex_programs})
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${program}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "strip ${program}: ${status}")
  endif()
endforeach()
