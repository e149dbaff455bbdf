# The string check on small trees: a table and names that agree pass; an
# unnamed string, a name without a string, a number given twice and a bare
# message number in the code each fail and are named.
#   cmake -DCHECK=<stringcheck.cmake> -DWORK=<scratch folder> -P stringcheck_test.cmake
cmake_policy(SET CMP0007 NEW)

set(good_table "{1000, \"Quillon\"},\n{3021, \"Not enough memory.\"},\n{2001, \"Creates a new chart\"},\n{4829, \"Letter\"},\n{4830, \"Legal\"},\n")
set(good_ids "enum : int { IDM_NEW = 2001 }\;\nenum : int {\n    IDS_APPNAME = 1000,\n    IDS_ERR_MEMORY = 3021,\n    IDS_PAPER_FIRST = 4829,\n    IDS_PAPER_LAST = 4830,\n    IDS_REDO_OFFSET = 50,\n}\;\n")
set(good_code "// 3021 in a comment is fine\nint f() { return IDS_ERR_MEMORY\; }\nint g() { return 30210\; }\n")

include(${CMAKE_CURRENT_LIST_DIR}/../tools/checkcase.cmake)

# string_case(<table> <ids> <code> <want>): the check on a tree of those three files.
function(string_case table ids code want)
  set(tree ${WORK}/stringcheck_case_${cases})
  file(REMOVE_RECURSE ${tree})
  file(WRITE ${tree}/resources/strings.cpp "const RES_StringEntry RES_EditorStrings[] = {\n${table}}\;\n")
  file(WRITE ${tree}/resources/ids.h "${ids}")
  file(WRITE ${tree}/store/code.cpp "${code}")
  check_case(${CHECK} ${tree} "${want}")
  file(REMOVE_RECURSE ${tree})
  set(cases ${cases} PARENT_SCOPE)
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

string_case("${good_table}" "${good_ids}" "${good_code}" "pass")
string_case("${good_table}{1021, \"Note\"},\n" "${good_ids}" "${good_code}"
           "string 1021 of the table has no name")
string_case("${good_table}" "${good_ids}enum : int { IDS_NOTE = 1021 }\;\n" "${good_code}"
           "IDS_NOTE (1021) names no string of the table")
string_case("${good_table}{3021, \"Again\"},\n" "${good_ids}" "${good_code}" "string 3021 is in the table twice")
string_case("${good_table}" "${good_ids}" "int h() { return 3021\; }\n" "store/code.cpp: 'int h() { return 3021")
string_case("${good_table}" "${good_ids}" "int h(int e) { return e == 1 ? 3044 : e\; }\n" "writes a message number")

check_cases_done("string check")
