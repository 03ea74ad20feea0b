# Run by `cmake --install`: writes the desktop entry with the path of the installed executable, so
# the application menu starts it whatever the prefix and whether or not its bin/ is on PATH.
# A relative --prefix counts from the folder the install runs in, as cmake --install takes it.
cmake_path(ABSOLUTE_PATH CMAKE_INSTALL_PREFIX BASE_DIRECTORY "$ENV{PWD}" NORMALIZE OUTPUT_VARIABLE prefix)
cmake_path(ABSOLUTE_PATH SOLVANDRA_BINDIR BASE_DIRECTORY "${prefix}" NORMALIZE OUTPUT_VARIABLE bindir)
cmake_path(ABSOLUTE_PATH SOLVANDRA_DATADIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE
  OUTPUT_VARIABLE datadir)
set(executable "${bindir}/solvandra")

# Exec is a command line: a path with anything but plain characters goes in double quotes, with
# the characters special inside them escaped; then the entry's own string escapes apply on top.
if(executable MATCHES "^[A-Za-z0-9/._+-]+$")
  set(SOLVANDRA_EXEC "${executable}")
else()
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" quoted "${executable}")
  set(SOLVANDRA_EXEC "\"${quoted}\"")
  string(REPLACE "\\" "\\\\" SOLVANDRA_EXEC "${SOLVANDRA_EXEC}")
  string(REPLACE "%" "%%" SOLVANDRA_EXEC "${SOLVANDRA_EXEC}")
endif()

configure_file("${SOLVANDRA_DESKTOP_TEMPLATE}" "${SOLVANDRA_DESKTOP_OUTPUT}" @ONLY)
file(INSTALL DESTINATION "${datadir}/applications" TYPE FILE FILES "${SOLVANDRA_DESKTOP_OUTPUT}")
