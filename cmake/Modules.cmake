# dm_module(NAME DIRS [DEPS ...]): a static library of every .cpp under src/DIR for each
# DIR of the list DIRS (an interface library while they hold headers only). Each runtime
# facility is its own module, built and tested with only the modules it names.
function(dm_module name dirs)
  set(sources "")
  foreach(dir ${dirs})
    file(GLOB_RECURSE dir_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp")
    list(APPEND sources ${dir_sources})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} ${scope} ${ARGN})
  # Headers nearly every file includes, compiled once per module: about a quarter off a
  # full build.
  if(sources)
    target_precompile_headers(${name} PRIVATE <string> <vector> <memory> <functional> <map> <glm/glm.hpp>
                              <glm/gtc/quaternion.hpp>)
  endif()
endfunction()

# dm_test(NAME DIR [LIBS ...]): one GoogleTest executable of every .cpp in tests/DIR.
function(dm_test name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests" "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock)
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> <string> <vector> <memory> <functional> <glm/glm.hpp>)
  target_compile_definitions(${name} PRIVATE
    DM_ASSETS_DIR="${DM_ASSETS_DIR}" DM_GENERATED_ASSETS_DIR="${DM_GENERATED_ASSETS_DIR}"
    DM_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endfunction()

# dm_bench(NAME FILE [LIBS ...]): one Google Benchmark executable.
function(dm_bench name file)
  add_executable(${name} ${file})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE DM_ASSETS_DIR="${DM_ASSETS_DIR}")
endfunction()
