# check_case(<check script> <tree> <want>): runs a source check on a tree;
# want is "pass", or the text its failure must show. A case that goes the
# other way is added to `failures`; `cases` counts them all.
function(check_case check tree want)
  math(EXPR n "${cases} + 1")
  set(cases ${n} PARENT_SCOPE)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${check}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \t\r\n]+" " " said "${out} ${err}")
  set(f "${failures}")
  if(want STREQUAL "pass")
    if(NOT rc EQUAL 0)
      list(APPEND f "case ${n} should pass: ${said}")
    endif()
  else()
    string(FIND "${said}" "${want}" at)
    if(rc EQUAL 0)
      list(APPEND f "case ${n} should fail with '${want}'")
    elseif(at LESS 0)
      list(APPEND f "case ${n} should say '${want}': ${said}")
    endif()
  endif()
  set(failures "${f}" PARENT_SCOPE)
endfunction()

# Fails the script when a case went wrong.
function(check_cases_done what)
  if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "${what} cases failed:\n  ${text}")
  endif()
  message(STATUS "${what}: ${cases} cases as expected")
endfunction()

set(failures "")
set(cases 0)
