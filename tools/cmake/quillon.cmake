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

# qln_test(name LIBS...): one GoogleTest program from tests/<name>/*.cpp.
function(qln_test name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${name}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_link_libraries(test_${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock qln_testmain)
  gtest_discover_tests(test_${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QLN_TEST_HOME=${CMAKE_BINARY_DIR}/testhome"
    DISCOVERY_TIMEOUT 60 DISCOVERY_MODE PRE_TEST)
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
