# Every library comes from Debian 12 packages; scripts/setup.sh installs them.
find_package(PkgConfig REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(Threads REQUIRED)
# The desktop window asks the X server for the size a window really got (full screen
# without a window manager).
find_package(X11 REQUIRED)
find_package(Bullet MODULE REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
find_package(SQLite3 REQUIRED)

add_library(dm_bullet INTERFACE)
target_include_directories(dm_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(dm_bullet INTERFACE ${BULLET_LIBRARIES})

if(DM_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(DM_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
