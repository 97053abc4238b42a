# Every dependency is a Debian package (scripts/setup installs them). A package is looked for here
# only once a target of ours links it, and the test and benchmark packages only when the tests
# (ML_BUILD_TESTS) or the benchmarks (ML_BUILD_BENCH) are built, so the game builds without them.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(box2d REQUIRED)
find_package(SQLite3 REQUIRED)
# SQLite's static archive where there is one: every start loads one shared library fewer. Every
# target of ours takes SQLite through this one imported target, so a process never holds two
# copies of it (two copies in one process break each other's file locks).
find_library(ML_SQLITE3_ARCHIVE NAMES libsqlite3.a)
if(ML_SQLITE3_ARCHIVE)
  set_target_properties(SQLite::SQLite3 PROPERTIES
    IMPORTED_LOCATION "${ML_SQLITE3_ARCHIVE}"
    INTERFACE_LINK_LIBRARIES "Threads::Threads;${CMAKE_DL_LIBS};m")
endif()
find_package(CURL REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
find_package(OpenSSL REQUIRED)  # the message layer's MD5 digest (EVP)
find_package(pugixml REQUIRED)  # the more-games document (XML, read with a path selection)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
# The game loads SDL_mixer by this name when it opens a sound device (engine/audio/MixerLibrary.h).
set(ML_SDL2_MIXER_LIBRARY "libSDL2_mixer-2.0.so.0" CACHE STRING "SDL_mixer's file name for dlopen")
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
# Decoding downloaded pictures (the more-games icons) into the renderer's pixels.
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
# ... loaded by this name when the first picture is decoded (engine/render/ImageDecode.cpp).
set(ML_SDL2_IMAGE_LIBRARY "libSDL2_image-2.0.so.0" CACHE STRING "SDL2_image's file name for dlopen")
# The Ogg Vorbis encoder of tools/soundgen, which also writes the audio tests' sound files.
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)

if(ML_BUILD_TESTS)
  find_package(GTest REQUIRED)  # GoogleTest and GoogleMock
  # The HTTP tests' loopback servers and the self-signed certificate they serve.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
if(ML_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
