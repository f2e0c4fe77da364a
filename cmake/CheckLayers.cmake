# Fails when a source file reaches across a layer: the runtime (src/engine) includes the
# game, the drivers or the start-up; the portable platform or the service interfaces
# include the desktop platform; the game (src/game) includes the desktop platform, the
# drivers or the start-up; the drivers (src/qa) include the start-up.
# Run as a test: cmake -DSOURCE_DIR=<the source tree> -P CheckLayers.cmake
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers: pass -DSOURCE_DIR=<the source tree>")
endif()

# check_layer(GLOB DIR PATTERN WHY): every .h and .cpp in src/DIR (GLOB: the folder alone;
# GLOB_RECURSE: and its subfolders) must have no #include line matching PATTERN.
function(check_layer mode dir pattern why)
  file(${mode} files "${SOURCE_DIR}/src/${dir}/*.h" "${SOURCE_DIR}/src/${dir}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" hits REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${pattern})")
    foreach(hit ${hits})
      file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
      string(STRIP "${hit}" hit)
      # An error here lets the check go on and list every crossing, and still fails it.
      message(SEND_ERROR "${rel}: ${hit} (${why})")
    endforeach()
  endforeach()
endfunction()

check_layer(GLOB_RECURSE engine "game/|qa/|app/" "the runtime knows no game")
check_layer(GLOB engine/platform "engine/platform/desktop/" "the portable platform serves every platform")
check_layer(GLOB_RECURSE engine/services "engine/platform/desktop/" "the service interfaces serve every platform")
check_layer(GLOB_RECURSE game "engine/platform/desktop/|qa/|app/"
            "the game knows no desktop platform, no driver and no start-up")
check_layer(GLOB_RECURSE qa "app/" "the start-up starts the drivers, not the other way round")

