# cmake --install build --prefix DIR:
#   DIR/lib/velmora/diary, Norvello.chm    the program and its help file, side by side
#                                          (the program opens the help from its own folder)
#   DIR/bin/velmora-diary                  a link to the program
#   DIR/share/applications/velmora-diary.desktop
#   DIR/share/icons/hicolor/*/apps/velmora-diary.{svg,png}
#   DIR/share/dbus-1/services/Velmora.Application.service
#                                          how the session bus starts it for a client
# The desktop entry and the service file name the installed paths, so they
# are written at install time, when the prefix is known (InstallEntries.cmake).
if(NOT TARGET diary)
  return()
endif()

set(VELMORA_PROGRAM_DIR lib/velmora)
install(TARGETS diary RUNTIME DESTINATION ${VELMORA_PROGRAM_DIR})
get_property(velmora_help_file GLOBAL PROPERTY VELMORA_HELP_FILE)
if(velmora_help_file)
  install(FILES ${velmora_help_file} DESTINATION ${VELMORA_PROGRAM_DIR})
endif()

# The icon: drawn as SVG, rendered to the usual sizes at build time.
set(icon_svg ${CMAKE_SOURCE_DIR}/install/velmora-diary.svg)
install(FILES ${icon_svg} DESTINATION share/icons/hicolor/scalable/apps)
find_program(RSVG_CONVERT rsvg-convert)
if(RSVG_CONVERT)
  set(icon_pngs)
  foreach(size 16 24 32 48 64 128 256)
    set(png ${CMAKE_BINARY_DIR}/icons/${size}/velmora-diary.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${icon_svg} -o ${png}
      DEPENDS ${icon_svg})
    list(APPEND icon_pngs ${png})
    install(FILES ${png} DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(velmora_icons ALL DEPENDS ${icon_pngs})
else()
  message(WARNING "rsvg-convert not found (Debian package librsvg2-bin): only the SVG icon is installed")
endif()

install(CODE "set(VELMORA_PROGRAM_DIR \"${VELMORA_PROGRAM_DIR}\")
set(VELMORA_SOURCE_DIR \"${CMAKE_SOURCE_DIR}\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/InstallEntries.cmake)
