# Runs at install time: links PREFIX/bin/quorvix and PREFIX/bin/quorvix-find
# to the programs in the program folder, so that both are on the PATH while
# the program folder stays where Quorvix finds its help file. The links are
# relative, so the installed tree may be moved as a whole. An existing file
# of that name that is no link is left alone.
set(qx_bin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
file(MAKE_DIRECTORY "${qx_bin}")
foreach(qx_name quorvix quorvix-find)
  set(qx_link "${qx_bin}/${qx_name}")
  if(EXISTS "${qx_link}" AND NOT IS_SYMLINK "${qx_link}")
    message(WARNING "${qx_link} exists and is no link: left as it is")
    continue()
  endif()
  file(REMOVE "${qx_link}")
  file(CREATE_LINK "../lib/quorvix/${qx_name}" "${qx_link}" SYMBOLIC)
  # Listed like the installed files, so that the install manifest names the
  # link and the uninstall removes it (as a link).
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${qx_link}")
  message(STATUS "Installing: ${qx_link} -> ../lib/quorvix/${qx_name}")
endforeach()
