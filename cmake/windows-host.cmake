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
  # Boost's headers are the build host's (/usr/include/boost), but the
  # build host's /usr/include must stay off mingw's path (its C library
  # headers are glibc's): a folder of the build tree holds a link to
  # Boost's folder alone, and is the include folder Boost is found in.
  set(REGSTEP_BOOST_HEADERS /usr/include/boost CACHE PATH "Boost's headers for the cross build")
  set(REGSTEP_BOOST_INCLUDE ${CMAKE_BINARY_DIR}/boost-headers)
  file(MAKE_DIRECTORY ${REGSTEP_BOOST_INCLUDE})
  file(CREATE_LINK ${REGSTEP_BOOST_HEADERS} ${REGSTEP_BOOST_INCLUDE}/boost SYMBOLIC)
endif()
