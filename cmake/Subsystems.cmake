# Adds each listed folder that has a CMakeLists.txt, in the given order
# (lower layers first, so later folders can link the targets of earlier ones).
# BLOCKTOWER_ONLY (a list of folders, e.g. "platform/engine") limits the build to those.
set(BLOCKTOWER_ONLY "" CACHE STRING "Build only these subsystem folders (empty: all)")

function(blocktower_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(BLOCKTOWER_ONLY AND NOT dir IN_LIST BLOCKTOWER_ONLY)
      continue()
    endif()
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# blocktower_test(NAME name SOURCES ... LIBS ...): one GoogleTest executable, run by ctest.
function(blocktower_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main blocktower_warnings)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "ALSOFT_DRIVERS=null;BLOCKTOWER_CONTENT_DIR=${BLOCKTOWER_CONTENT_DIR}")
  if(T_LABELS)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()
