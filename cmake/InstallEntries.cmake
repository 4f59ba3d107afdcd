# Run by `cmake --install`: writes the files that name the installed program,
# now that the prefix is known. Set before it runs: VELMORA_PROGRAM_DIR (the
# program's folder under the prefix) and VELMORA_SOURCE_DIR.
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(program "${CMAKE_INSTALL_PREFIX}/${VELMORA_PROGRAM_DIR}/diary")
file(MAKE_DIRECTORY "${root}/bin" "${root}/share/applications" "${root}/share/dbus-1/services")
file(CREATE_LINK "../${VELMORA_PROGRAM_DIR}/diary" "${root}/bin/velmora-diary" SYMBOLIC)

# Both files read a backslash as an escape, so each is written twice; their
# Exec lines are then split at spaces, each with its own quotes.
function(key_file_escaped text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(plain TRUE)
if(NOT program MATCHES "^[A-Za-z0-9/._+,:@=-]+$")
  set(plain FALSE)
endif()

# The desktop entry: double quotes, inside which \ " ` $ take a backslash;
# a percent sign is doubled.
set(exec "${program}")
if(NOT plain)
  string(REGEX REPLACE "([\\\\\"`$])" "\\\\\\1" exec "${program}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")
key_file_escaped("${exec}" VELMORA_EXEC)
key_file_escaped("${program}" VELMORA_TRYEXEC)
configure_file("${VELMORA_SOURCE_DIR}/install/velmora-diary.desktop.in"
               "${root}/share/applications/velmora-diary.desktop" @ONLY)

# The bus's service file: single quotes, a quote inside written '\''.
set(busExec "${program}")
if(NOT plain)
  string(REPLACE "'" "'\\''" busExec "${program}")
  set(busExec "'${busExec}'")
endif()
key_file_escaped("${busExec}" busExec)
file(WRITE "${root}/share/dbus-1/services/Velmora.Application.service"
     "[D-BUS Service]\nName=Velmora.Application\nExec=${busExec} -Automation\n")
message(STATUS "Installing: ${root}/share/applications/velmora-diary.desktop")
message(STATUS "Installing: ${root}/share/dbus-1/services/Velmora.Application.service")
