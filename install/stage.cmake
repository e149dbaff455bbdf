# Stages the distribution folder and writes the installer's script source.
# cmake -P stage.cmake with -DDIST= -DEDITOR= -DQLNTOOL= -DSTRIP= -DRES= -DHELP= -DOUT=
#   DIST     the distribution folder
#   EDITOR   the built editor program
#   QLNTOOL  the chart tool (empty when it is not built)
#   STRIP    the strip program (may be empty)
#   RES      resources/install of the source tree
#   HELP     the help file
#   OUT      the generated C++ source holding the script
file(MAKE_DIRECTORY ${DIST})
file(COPY_FILE ${EDITOR} ${DIST}/quillon ONLY_IF_DIFFERENT)
if(STRIP)
  execute_process(COMMAND ${STRIP} ${DIST}/quillon RESULT_VARIABLE rc)
endif()

set(files quillon QUILLON.PRF DEFAULT.QLN SAMPLE.QLN SAMPLE.TXT)
# The charts come from the chart tool when it is built: new charts for the
# preferences and the default chart, the sample outline converted for the
# sample chart. Without it, placeholders are staged.
set(chart_QUILLON.PRF new)
set(chart_DEFAULT.QLN new)
set(chart_SAMPLE.QLN convert ${RES}/dist/SAMPLE.TXT)
foreach(chart QUILLON.PRF DEFAULT.QLN SAMPLE.QLN)
  set(made FALSE)
  if(QLNTOOL AND EXISTS ${QLNTOOL})
    set(temp ${DIST}/stage-${chart}.qln)
    file(REMOVE ${temp})
    execute_process(COMMAND ${QLNTOOL} ${chart_${chart}} ${temp} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
    if(rc EQUAL 0 AND EXISTS ${temp})
      file(RENAME ${temp} ${DIST}/${chart})
      set(made TRUE)
    endif()
    file(REMOVE ${temp})
  endif()
  if(NOT made)
    file(COPY_FILE ${RES}/dist/placeholders/${chart} ${DIST}/${chart})
  endif()
endforeach()
foreach(f SAMPLE.TXT README.TXT quillon-0.png quillon-1.png)
  file(COPY_FILE ${RES}/dist/${f} ${DIST}/${f} ONLY_IF_DIFFERENT)
endforeach()
if(NOT HELP OR NOT EXISTS ${HELP})
  message(FATAL_ERROR "The help file ${HELP} is missing")
endif()
file(COPY_FILE ${HELP} ${DIST}/QUILLON.HLP ONLY_IF_DIFFERENT)
list(APPEND files QUILLON.HLP)
list(APPEND files quillon-0.png quillon-1.png)
# The chart tool goes along: the file managers' thumbnails of charts are its pictures.
if(QLNTOOL AND EXISTS ${QLNTOOL})
  file(COPY_FILE ${QLNTOOL} ${DIST}/qlntool ONLY_IF_DIFFERENT)
  if(STRIP)
    execute_process(COMMAND ${STRIP} ${DIST}/qlntool RESULT_VARIABLE rc)
  endif()
  list(APPEND files qlntool)
endif()

set(EXACT_BYTES 0)
set(FILE_LINES "")
list(LENGTH files NUM_FILES)
foreach(f ${files})
  file(SIZE ${DIST}/${f} size)
  math(EXPR EXACT_BYTES "${EXACT_BYTES} + ${size}")
  string(APPEND FILE_LINES " ${f}\n")
endforeach()
if(EXACT_BYTES GREATER 4294967295)
  message(FATAL_ERROR "The distribution is larger than the script can count")
endif()
math(EXPR NEED_BYTES "${EXACT_BYTES} + ${EXACT_BYTES} / 2")
if(NEED_BYTES GREATER 4294967295)
  set(NEED_BYTES 4294967295)
endif()

include(${RES}/../../install/scriptsource.cmake)
qln_write_script_source(${RES}/install.script.in ${OUT})
