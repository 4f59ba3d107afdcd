# cmake --install build --prefix DIR:
#   DIR/lib/velmora/diary, Norvello.chm    the program and its help file, side by side
#                                          (the program opens the help from its own folder)
#   DIR/bin/velmora-diary                  a link to the program
#   DIR/share/applications/velmora-diary.desktop
#   DIR/share/icons/hicolor/*/apps/velmora-diary.{svg,png}
#   DIR/share/dbus-1/services/Velmora.Application.service
#                                          how the session bus starts it for a client
# The desktop entry and the service file name the installed paths, so they
# are written at install time, when the prefix is known.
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

install(CODE "
  set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  set(program \"\${CMAKE_INSTALL_PREFIX}/${VELMORA_PROGRAM_DIR}/diary\")
  file(MAKE_DIRECTORY \"\${root}/bin\" \"\${root}/share/applications\" \"\${root}/share/dbus-1/services\")
  file(CREATE_LINK \"../${VELMORA_PROGRAM_DIR}/diary\" \"\${root}/bin/velmora-diary\" SYMBOLIC)
  # Paths with spaces are quoted: the entry's Exec in double quotes, the
  # bus's Exec in single quotes, as each reader splits its line.
  set(exec \"\${program}\")
  set(busExec \"\${program}\")
  if(program MATCHES \"[ \\t]\")
    set(exec \"\\\"\${program}\\\"\")
    set(busExec \"'\${program}'\")
  endif()
  set(VELMORA_EXEC \"\${exec}\")
  set(VELMORA_TRYEXEC \"\${program}\")
  configure_file(\"${CMAKE_SOURCE_DIR}/install/velmora-diary.desktop.in\"
                 \"\${root}/share/applications/velmora-diary.desktop\" @ONLY)
  file(WRITE \"\${root}/share/dbus-1/services/Velmora.Application.service\"
       \"[D-BUS Service]\\nName=Velmora.Application\\nExec=\${busExec} -Automation\\n\")
  message(STATUS \"Installing: \${root}/share/applications/velmora-diary.desktop, \${root}/share/dbus-1/services/Velmora.Application.service\")
")
