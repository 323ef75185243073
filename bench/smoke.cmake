# One benchmark run once at a small size, as a test: it must end with 0 and print its
# figures, each a line "name: value unit" with a number for its value. What the figures
# say is not judged here.
# cmake -DBENCH=<program> [-DARGS="<arguments>"] -P smoke.cmake
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${BENCH} ${args}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
message("${out}")
if(err)
  message("${err}")
endif()
if(NOT rc STREQUAL "0")
  message(FATAL_ERROR "${BENCH} ended with ${rc}")
endif()
string(REGEX MATCHALL "(^|\n)[A-Za-z0-9_.]+: [^\n]*" lines "${out}")
set(figures 0)
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line MATCHES "^[A-Za-z0-9_.]+: -?[0-9]+(\\.[0-9]+)? [^ ]+$")
    math(EXPR figures "${figures} + 1")
  elseif(line MATCHES "^[A-Za-z0-9_.]+: -?(nan|inf)")
    message(FATAL_ERROR "a figure that is no number: ${line}")
  endif()
endforeach()
if(figures EQUAL 0)
  message(FATAL_ERROR "${BENCH} printed no figure")
endif()
