# qln_library(name): static library qln_<name> from <name>/*.cpp (main.cpp excluded).
function(qln_library name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  # The installer's own resources are a library of their own.
  if(name STREQUAL "resources")
    list(FILTER srcs EXCLUDE REGEX "/resources/install/")
  endif()
  file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.h)
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/tools/cmake/empty.cpp)
  endif()
  add_library(qln_${name} STATIC ${srcs} ${hdrs})
  target_include_directories(qln_${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# qln_layer(name BELOW...): the library of a layer, linked to the layers right below it.
function(qln_layer name)
  qln_library(${name})
  foreach(below ${ARGN})
    target_link_libraries(qln_${name} PUBLIC qln_${below})
  endforeach()
endfunction()

# qln_test(name LIBS... [APART SUITES...]): one GoogleTest program from
# tests/<name>/*.cpp. CTest runs the whole program at once with its tests
# shuffled and run twice, so a test that leans on what another test (or its own
# first run) left behind fails; gtest prints the seed of the order it took.
# Each suite named APART runs the same way in a CTest test of its own, so one
# long suite does not set the pace of the whole run. With QLN_TEST_EACH every
# test is a CTest test of its own (for ctest -R on a test name), run twice.
option(QLN_TEST_EACH "One CTest test per GoogleTest test" OFF)
function(qln_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "APART")
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE ${arg_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock qln_testmain)
  set(env "QT_QPA_PLATFORM=offscreen;GTEST_REPEAT=2")
  if(QLN_TEST_EACH)
    gtest_discover_tests(test_${name} PROPERTIES ENVIRONMENT "${env}"
      DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST)
    return()
  endif()
  set(rest "*")
  set(sep "-")
  foreach(suite ${arg_APART})
    add_test(NAME test_${name}.${suite} COMMAND test_${name})
    set_tests_properties(test_${name}.${suite} PROPERTIES
      ENVIRONMENT "${env};GTEST_SHUFFLE=1;GTEST_FILTER=${suite}.*")
    string(APPEND rest "${sep}${suite}.*")
    set(sep ":")
  endforeach()
  add_test(NAME test_${name} COMMAND test_${name})
  set_tests_properties(test_${name} PROPERTIES ENVIRONMENT "${env};GTEST_SHUFFLE=1;GTEST_FILTER=${rest}")
endfunction()

# The installer's resources: resources/install/*.cpp.
function(qln_install_resources)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/install/*.cpp)
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/tools/cmake/empty.cpp)
  endif()
  add_library(qln_install_resources STATIC ${srcs})
  target_include_directories(qln_install_resources PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(qln_install_resources PUBLIC qln_platform)
endfunction()
