# corvane_module(NAME DEPENDS ...): the static library of one source folder, aliased
# corvane::NAME. A folder without sources yet becomes an interface library, so later
# work only has to drop files in.
function(corvane_module name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(corvane_${name} STATIC ${sources})
    target_include_directories(corvane_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(corvane_${name} PUBLIC ${ARG_DEPENDS})
  else()
    add_library(corvane_${name} INTERFACE)
    target_include_directories(corvane_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(corvane_${name} INTERFACE ${ARG_DEPENDS})
  endif()
  add_library(corvane::${name} ALIAS corvane_${name})
endfunction()

# corvane_test(FOLDER DEPENDS ... [PROPERTIES ...]): one test program per test folder, every
# *_test.cpp in it; PROPERTIES are added to each of its tests' CTest properties.
function(corvane_test folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS;PROPERTIES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${folder}_tests ${sources})
  target_link_libraries(${folder}_tests PRIVATE ${ARG_DEPENDS} corvane_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${folder}_tests PRIVATE
    CORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    CORVANE_CLI_PATH="$<TARGET_FILE:corvane-cli>")
  add_dependencies(${folder}_tests corvane-cli)
  gtest_discover_tests(${folder}_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 ENVIRONMENT
                       "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/leak_suppressions.txt"
                       ${ARG_PROPERTIES})
endfunction()
