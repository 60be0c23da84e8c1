# A Windows build: a static regstep.exe, and, when cross-built, every test
# program run under Wine through the generated wine-run script (also the
# command gtest's test discovery uses).
add_link_options(-static)

if(CMAKE_CROSSCOMPILING)
  set(REGSTEP_WINE /usr/lib/wine/wine64 CACHE FILEPATH "Wine loader that runs the tests")
  set(REGSTEP_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${CMAKE_BINARY_DIR}/wine-run
    @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
endif()
