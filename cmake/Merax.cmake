# One library per source folder: every .cpp/.h below it belongs to the target,
# so adding a file never means editing a shared list.
function(merax_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_library(merax_${name} STATIC ${_src})
  target_include_directories(merax_${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  target_link_libraries(merax_${name} PUBLIC ${ARG_DEPS})
endfunction()

# One test executable per test folder, built from its *_test.cpp files and the
# shared test support (main with an offscreen QApplication, throw-away databases).
function(merax_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  if(NOT _src)
    return()
  endif()
  file(GLOB_RECURSE _hdr CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  add_executable(test_${name} ${_src} ${_hdr})
  target_link_libraries(test_${name} PRIVATE merax_testsupport ${ARG_DEPS})
  add_dependencies(test_${name} merax_db_templates)
  target_compile_definitions(test_${name} PRIVATE
    MERAX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  gtest_discover_tests(test_${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MERAX_DB_TEMPLATES=${PROJECT_BINARY_DIR}/db")
endfunction()
