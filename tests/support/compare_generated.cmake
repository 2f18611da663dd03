cmake_minimum_required(VERSION 3.22)
# Runs a generator script into a scratch folder and requires its output to be
# byte-identical to the files kept in the source tree.
#   cmake -DPYTHON=... -DGENERATOR=script.py -DEXPECTED=dir -DPATTERNS="*.dat;..." -DWORK=dir [-DARGS="a;b"]
#         -P compare_generated.cmake
# The generator runs as `script.py WORK [ARGS...]`.
# Every generated file must equal its namesake in EXPECTED, and every file of
# EXPECTED matching PATTERNS must have been generated (no stale leftovers).
foreach(var PYTHON GENERATOR EXPECTED PATTERNS WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "compare_generated.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${PYTHON}" "${GENERATOR}" "${WORK}" ${ARGS} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed: ${rc}")
endif()

file(GLOB generated RELATIVE "${WORK}" "${WORK}/*")
if(NOT generated)
  message(FATAL_ERROR "${GENERATOR} wrote nothing into ${WORK}")
endif()
set(failures 0)
foreach(name IN LISTS generated)
  if(NOT EXISTS "${EXPECTED}/${name}")
    message(SEND_ERROR "${name}: generated, but missing from ${EXPECTED}")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/${name}" "${EXPECTED}/${name}"
                  RESULT_VARIABLE differs)
  if(differs)
    message(SEND_ERROR "${name}: ${EXPECTED}/${name} differs from the generator's output; rerun ${GENERATOR}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

set(globs)
foreach(pattern IN LISTS PATTERNS)
  list(APPEND globs "${EXPECTED}/${pattern}")
endforeach()
file(GLOB kept RELATIVE "${EXPECTED}" ${globs})
foreach(name IN LISTS kept)
  if(NOT name IN_LIST generated)
    message(SEND_ERROR "${name}: kept in ${EXPECTED}, but the generator no longer writes it")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

list(LENGTH generated count)
if(failures)
  message(FATAL_ERROR "${failures} of the generated files do not match")
endif()
message(STATUS "${count} generated files match ${EXPECTED}")
