# Shared build rules: warnings as errors on our own code, one test program per folder.

function(project_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# project_library(<name> SOURCES <files...> [PUBLIC_LIBS <libs...>])
function(project_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()  # a module folder whose first sources are still to come
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  project_warnings(${name})
endfunction()

# project_tests(<label> SOURCES <files...> LIBS <libs...>): one GoogleTest program per folder,
# each test registered with CTest under the folder's label.
function(project_tests label)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  string(REPLACE "/" "_" exe "test_${label}")
  add_executable(${exe} ${ARG_SOURCES})
  target_link_libraries(${exe} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  project_warnings(${exe})
  include(GoogleTest)
  gtest_discover_tests(${exe}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    # Tools under test keep what they cache (navigation meshes) in the build tree, not the user's folder.
    PROPERTIES LABELS ${label} ENVIRONMENT "XDG_CACHE_HOME=${PROJECT_BINARY_DIR}/test-cache"
    DISCOVERY_TIMEOUT 60)
endfunction()

# project_executable(<name> SOURCES <files...> LIBS <libs...>)
function(project_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  project_warnings(${name})
endfunction()
