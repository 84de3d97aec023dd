# Installation: the program in bin/, its recording module in lib/zorna/,
# its data in share/zorna/data/ (where an installed program looks for them),
# a desktop entry, icons, the manual page and the AppStream metainfo.
# -DZORNA_GAMES_LAYOUT=ON installs as Debian ships games: the program in
# games/, the module in lib/games/zorna/, the data in share/games/zorna/data/
# (the program looks there too).
#
# The data directory is the build's generated one, installed with whatever
# it holds; it is made here so that it exists before anything is generated.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/data)

option(ZORNA_GAMES_LAYOUT "Install into games/ and share/games/zorna/" OFF)
if(ZORNA_GAMES_LAYOUT)
  set(ZORNA_INSTALL_BINDIR games)
  set(ZORNA_INSTALL_MODULEDIR lib/games/zorna)
  set(ZORNA_INSTALL_DATADIR share/games/zorna)
else()
  set(ZORNA_INSTALL_BINDIR bin)
  set(ZORNA_INSTALL_MODULEDIR lib/zorna)
  set(ZORNA_INSTALL_DATADIR share/zorna)
endif()

# Where the installed program finds its data when it cannot see where it
# is itself (no /proc, as in a chroot): the prefix configured here. The
# tests read it too.
target_compile_definitions(zorna_platform PUBLIC
  ZORNA_INSTALLED_PROGDIR="${CMAKE_INSTALL_PREFIX}/${ZORNA_INSTALL_DATADIR}")

set(ZORNA_PACKAGING ${CMAKE_CURRENT_LIST_DIR}/../packaging)
install(TARGETS zorna RUNTIME DESTINATION ${ZORNA_INSTALL_BINDIR})
install(TARGETS zorna_recorder LIBRARY DESTINATION ${ZORNA_INSTALL_MODULEDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION ${ZORNA_INSTALL_DATADIR}/data)
install(FILES ${ZORNA_PACKAGING}/zorna.desktop DESTINATION share/applications)
install(FILES ${ZORNA_PACKAGING}/org.example.zorna.metainfo.xml DESTINATION share/metainfo)
install(FILES ${ZORNA_PACKAGING}/zorna.6 DESTINATION share/man/man6)
install(FILES ${ZORNA_PACKAGING}/zorna.svg DESTINATION share/icons/hicolor/scalable/apps)

# PNG icons rendered from the SVG, for desktops and software centres that
# want fixed sizes: AUTO makes them when rsvg-convert is there, ON requires
# it (the Debian package), OFF skips them.
set(ZORNA_PNG_ICONS AUTO CACHE STRING "Render the PNG icons with rsvg-convert: AUTO, ON or OFF")
if(NOT ZORNA_PNG_ICONS STREQUAL "OFF")
  find_program(ZORNA_RSVG_CONVERT rsvg-convert)
  if(NOT ZORNA_RSVG_CONVERT AND ZORNA_PNG_ICONS STREQUAL "ON")
    message(FATAL_ERROR "ZORNA_PNG_ICONS=ON needs rsvg-convert (Debian: librsvg2-bin)")
  endif()
endif()
if(ZORNA_RSVG_CONVERT AND NOT ZORNA_PNG_ICONS STREQUAL "OFF")
  set(ZORNA_ICONS "")
  foreach(size 32 48 64 128 256)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/zorna.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${ZORNA_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${ZORNA_PACKAGING}/zorna.svg
      DEPENDS ${ZORNA_PACKAGING}/zorna.svg
      COMMENT "Icon ${size}x${size}")
    list(APPEND ZORNA_ICONS ${png})
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(zorna_icons ALL DEPENDS ${ZORNA_ICONS})
endif()
