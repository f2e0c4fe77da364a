# Fuzz targets for the parsers of outside data.
#
#   dm_add_fuzz_target(NAME SOURCES a.cpp [b.cpp ...] LIBS lib [lib ...]
#                      [CORPUS dir] [REGRESSIONS dir])
#
# NAME's source defines LLVMFuzzerTestOneInput. Its seed corpus lives in
# tests/fuzz/corpus/NAME/ and every input that once made it fail in
# tests/fuzz/regressions/NAME/, unless CORPUS and REGRESSIONS name other folders. Each
# target gives two programs:
#   fuzz_NAME_replay  built by any compiler; runs every seed and every kept failure once and
#                     is the CTest test fuzz_NAME (so the normal and the sanitizer builds
#                     both prove that old failures stay fixed);
#   fuzz_NAME         the libFuzzer program, built only with DM_FUZZ=ON (clang; see
#                     scripts/fuzz.sh), which also instruments every library it links.
# The custom target dm_fuzz builds every libFuzzer program; fuzz-targets.txt in the build
# folder lists each target with its two folders for scripts/fuzz.sh.
option(DM_FUZZ "Build the libFuzzer programs (needs clang)" OFF)

set(DM_FUZZ_DIR "${CMAKE_SOURCE_DIR}/tests/fuzz")
set(DM_FUZZ_LIST "${CMAKE_BINARY_DIR}/fuzz-targets.txt")
file(WRITE "${DM_FUZZ_LIST}" "")

if(DM_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "DM_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  # Coverage for libFuzzer in every library, under the address and undefined-behaviour
  # sanitizers. clang 14 cannot check function pointers across our coroutine code.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  if(NOT TARGET dm_fuzz)
    add_custom_target(dm_fuzz)
  endif()
endif()

function(dm_add_fuzz_target name)
  cmake_parse_arguments(FUZZ "" "CORPUS;REGRESSIONS" "SOURCES;LIBS" ${ARGN})
  if(NOT FUZZ_CORPUS)
    set(FUZZ_CORPUS "${DM_FUZZ_DIR}/corpus/${name}")
  endif()
  if(NOT FUZZ_REGRESSIONS)
    set(FUZZ_REGRESSIONS "${DM_FUZZ_DIR}/regressions/${name}")
  endif()
  set(cases "${FUZZ_CORPUS}" "${FUZZ_REGRESSIONS}")
  file(APPEND "${DM_FUZZ_LIST}" "${name} ${FUZZ_CORPUS} ${FUZZ_REGRESSIONS}\n")

  add_executable(fuzz_${name}_replay ${FUZZ_SOURCES} "${DM_FUZZ_DIR}/support/ReplayMain.cpp")
  target_include_directories(fuzz_${name}_replay PRIVATE "${CMAKE_SOURCE_DIR}/src" "${DM_FUZZ_DIR}")
  target_link_libraries(fuzz_${name}_replay PRIVATE ${FUZZ_LIBS})
  target_compile_definitions(fuzz_${name}_replay PRIVATE DM_ASSETS_DIR="${DM_ASSETS_DIR}")
  if(DM_BUILD_TESTS)
    add_test(NAME fuzz_${name} COMMAND fuzz_${name}_replay ${cases})
    set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  endif()

  if(DM_FUZZ)
    add_executable(fuzz_${name} ${FUZZ_SOURCES})
    target_include_directories(fuzz_${name} PRIVATE "${CMAKE_SOURCE_DIR}/src" "${DM_FUZZ_DIR}")
    target_link_libraries(fuzz_${name} PRIVATE ${FUZZ_LIBS})
    target_compile_definitions(fuzz_${name} PRIVATE DM_ASSETS_DIR="${DM_ASSETS_DIR}")
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(dm_fuzz fuzz_${name})
  endif()
endfunction()
