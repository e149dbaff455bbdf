# The installer's script and the distribution folder (target dist): the
# installer, the editor and the files the script lists, with "ExactBytes" and
# "NumFiles" counted from the staged files (the help file among them).
include(${CMAKE_SOURCE_DIR}/install/scriptsource.cmake)

set(QLN_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
set(QLN_SCRIPT_DIR ${CMAKE_BINARY_DIR}/install_script)
set(QLN_SCRIPT_TEMPLATE ${CMAKE_SOURCE_DIR}/resources/install/install.script.in)
set(QLN_HELP_FILE ${CMAKE_BINARY_DIR}/QUILLON.HLP)

# The installer built with the programs carries the script with no sizes.
set(NEED_BYTES 0)
set(EXACT_BYTES 0)
set(NUM_FILES 0)
set(FILE_LINES " quillon\n QUILLON.PRF\n DEFAULT.QLN\n SAMPLE.QLN\n SAMPLE.TXT\n QUILLON.HLP\n quillon-0.png\n quillon-1.png\n qlntool\n")
qln_write_script_source(${QLN_SCRIPT_TEMPLATE} ${QLN_SCRIPT_DIR}/script_build.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QLN_SCRIPT_TEMPLATE})
target_sources(qln_installer PRIVATE ${QLN_SCRIPT_DIR}/script_build.cpp)

# The distribution's installer carries the script of the staged files.
set(qln_qlntool "")
set(qln_stage_deps quillon quillon_help)
if(TARGET qlntool)
  set(qln_qlntool $<TARGET_FILE:qlntool>)
  list(APPEND qln_stage_deps qlntool)
endif()
file(GLOB qln_dist_inputs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/install/dist/*
     ${CMAKE_SOURCE_DIR}/resources/install/dist/placeholders/*)
add_custom_command(
  OUTPUT ${QLN_SCRIPT_DIR}/script_dist.cpp
  COMMAND ${CMAKE_COMMAND} -DDIST=${QLN_DIST_DIR} -DEDITOR=$<TARGET_FILE:quillon>
          -DQLNTOOL=${qln_qlntool} -DSTRIP=${CMAKE_STRIP} -DRES=${CMAKE_SOURCE_DIR}/resources/install
          -DHELP=${QLN_HELP_FILE} -DOUT=${QLN_SCRIPT_DIR}/script_dist.cpp
          -P ${CMAKE_SOURCE_DIR}/install/stage.cmake
  DEPENDS ${qln_stage_deps} ${QLN_SCRIPT_TEMPLATE} ${qln_dist_inputs}
          ${CMAKE_SOURCE_DIR}/install/stage.cmake ${CMAKE_SOURCE_DIR}/install/scriptsource.cmake
  COMMENT "Staging the distribution folder"
  VERBATIM)

add_executable(qln_installer_dist EXCLUDE_FROM_ALL install/main.cpp ${QLN_SCRIPT_DIR}/script_dist.cpp)
target_link_libraries(qln_installer_dist PRIVATE qln_install)
set_target_properties(qln_installer_dist PROPERTIES OUTPUT_NAME install
                      RUNTIME_OUTPUT_DIRECTORY ${QLN_DIST_DIR})
add_custom_target(dist DEPENDS qln_installer_dist)
