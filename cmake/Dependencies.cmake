find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt CONFIG REQUIRED)
find_package(nlohmann_json CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(CLI11 CONFIG REQUIRED)

# Debian's Bullet CONFIG file is broken; pkg-config works.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

find_path(TWEENY_INCLUDE_DIR tweeny/tweeny.h REQUIRED)
add_library(tweeny INTERFACE)
target_include_directories(tweeny SYSTEM INTERFACE ${TWEENY_INCLUDE_DIR})

pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

# The desktop front end only; the headless build needs none of it.
find_package(SDL2 CONFIG QUIET)
find_package(SDL2_mixer CONFIG QUIET)
find_package(SDL2_ttf CONFIG QUIET)
pkg_check_modules(EPOXY QUIET IMPORTED_TARGET epoxy)
if(SDL2_FOUND AND SDL2_mixer_FOUND AND SDL2_ttf_FOUND AND EPOXY_FOUND)
  set(CP_HAVE_SDL ON)
else()
  set(CP_HAVE_SDL OFF)
  message(STATUS "SDL2, SDL2_mixer, SDL2_ttf or epoxy missing: building the headless game only")
endif()

if(CP_BUILD_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
if(CP_BUILD_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()
