# qln_write_script_source(template out): the script, with @NEED_BYTES@,
# @EXACT_BYTES@, @NUM_FILES@ and @FILE_LINES@ filled in, as a C++ source
# defining INST_SCRIPT_TEXT (lines end with CR LF). The file is rewritten only
# when it changes.
function(qln_write_script_source template out)
  file(READ ${template} text)
  string(CONFIGURE "${text}" text @ONLY)
  string(REPLACE "\n" "\r\n" text "${text}")
  set(src "// Generated from resources/install/install.script.in.\n")
  string(APPEND src "#include \"install/scripttext.h\"\n\n")
  string(APPEND src "const char INST_SCRIPT_TEXT[] = R\"QLNSCRIPT(${text})QLNSCRIPT\";\n")
  string(APPEND src "const size_t INST_SCRIPT_LENGTH = sizeof INST_SCRIPT_TEXT - 1;\n")
  set(old "")
  if(EXISTS ${out})
    file(READ ${out} old)
  endif()
  if(NOT old STREQUAL src)
    file(WRITE ${out} "${src}")
  endif()
endfunction()
