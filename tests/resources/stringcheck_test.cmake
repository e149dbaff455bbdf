# The string check on small trees: a table and names that agree pass; an
# unnamed string, a name without a string, a number given twice and a bare
# message number in the code each fail and are named.
#   cmake -DCHECK=<stringcheck.cmake> -DWORK=<scratch folder> -P stringcheck_test.cmake
cmake_policy(SET CMP0007 NEW)

set(good_table "{1000, \"Quillon\"},\n{3021, \"Not enough memory.\"},\n{2001, \"Creates a new chart\"},\n{4829, \"Letter\"},\n{4830, \"Legal\"},\n")
set(good_ids "enum : int { IDM_NEW = 2001 }\;\nenum : int {\n    IDS_APPNAME = 1000,\n    IDS_ERR_MEMORY = 3021,\n    IDS_PAPER_FIRST = 4829,\n    IDS_PAPER_LAST = 4830,\n    IDS_REDO_OFFSET = 50,\n}\;\n")
set(good_code "// 3021 in a comment is fine\nint f() { return IDS_ERR_MEMORY\; }\nint g() { return 30210\; }\n")

set(failures "")
set(count 0)

# check_case(<table> <ids> <code> <want>): want is "pass" or the text the failure shows.
function(check_case table ids code want)
  math(EXPR n "${count} + 1")
  set(count ${n} PARENT_SCOPE)
  set(tree ${WORK}/stringcheck_case_${n})
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/resources/strings.cpp "const RES_StringEntry RES_EditorStrings[] = {\n${table}}\;\n")
  file(WRITE ${tree}/resources/ids.h "${ids}")
  file(WRITE ${tree}/store/code.cpp "${code}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${CHECK}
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
      list(APPEND f "case ${n} should fail")
    elseif(at LESS 0)
      list(APPEND f "case ${n} should say '${want}': ${said}")
    endif()
  endif()
  set(failures "${f}" PARENT_SCOPE)
  file(REMOVE_RECURSE ${tree})
endfunction()

check_case("${good_table}" "${good_ids}" "${good_code}" "pass")
check_case("${good_table}{1021, \"Note\"},\n" "${good_ids}" "${good_code}"
           "string 1021 of the table has no name")
check_case("${good_table}" "${good_ids}enum : int { IDS_NOTE = 1021 }\;\n" "${good_code}"
           "IDS_NOTE (1021) names no string of the table")
check_case("${good_table}{3021, \"Again\"},\n" "${good_ids}" "${good_code}" "string 3021 is in the table twice")
check_case("${good_table}" "${good_ids}" "int h() { return 3021\; }\n" "store/code.cpp: 'int h() { return 3021")
check_case("${good_table}" "${good_ids}" "int h(int e) { return e == 1 ? 3044 : e\; }\n" "writes a message number")

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "string check cases failed:\n  ${text}")
endif()
message(STATUS "string check: ${count} cases as expected")
