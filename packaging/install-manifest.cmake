# Runs at install time, twice. Before anything is installed (QX_MANIFEST_PHASE
# "before") it notes which of the folders Quorvix installs into are missing
# (QX_INSTALL_FOLDERS, relative to the prefix, parents included). At the end
# ("after") it writes the install manifest into the program folder: every
# file this install put in place with its size and SHA-256, every symbolic
# link it made, and the folders it created, so that the uninstall removes exactly these. A staged install
# (DESTDIR set, as for a distribution package) writes no manifest: the
# package manager removes what it installed.
get_filename_component(qx_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(qx_manifest_rel "lib/quorvix/install-manifest.txt")
set(qx_manifest "${qx_prefix}/${qx_manifest_rel}")

if(QX_MANIFEST_PHASE STREQUAL "before")
  set(QX_CREATED_FOLDERS "")
  if("$ENV{DESTDIR}" STREQUAL "")
    foreach(folder ${QX_INSTALL_FOLDERS})
      if(NOT IS_DIRECTORY "${qx_prefix}/${folder}")
        list(APPEND QX_CREATED_FOLDERS "${folder}")
      endif()
    endforeach()
    # Installing again over an earlier install: what that one created is
    # still the install's own.
    if(EXISTS "${qx_manifest}" AND NOT IS_SYMLINK "${qx_manifest}")
      file(STRINGS "${qx_manifest}" qx_old REGEX "^folder ")
      foreach(line ${qx_old})
        string(SUBSTRING "${line}" 7 -1 folder)
        list(FIND QX_INSTALL_FOLDERS "${folder}" known)
        if(known GREATER -1)
          list(APPEND QX_CREATED_FOLDERS "${folder}")
        endif()
      endforeach()
      list(REMOVE_DUPLICATES QX_CREATED_FOLDERS)
    endif()
  endif()
  return()
endif()

if(NOT "$ENV{DESTDIR}" STREQUAL "")
  return()
endif()

set(qx_text "# Quorvix install manifest: what the install step put in place below its prefix.\n")
string(APPEND qx_text "# The uninstall (quorvix -uninstall) removes exactly these files, if unchanged, and folders, if empty.\n")
string(APPEND qx_text "manifest ${qx_manifest_rel}\n")
set(qx_seen "")
foreach(path ${CMAKE_INSTALL_MANIFEST_FILES})
  get_filename_component(path "${path}" ABSOLUTE)
  string(LENGTH "${qx_prefix}/" qx_length)
  string(SUBSTRING "${path}" 0 ${qx_length} head)
  if(NOT head STREQUAL "${qx_prefix}/" OR (NOT IS_SYMLINK "${path}" AND NOT EXISTS "${path}"))
    continue()
  endif()
  string(SUBSTRING "${path}" ${qx_length} -1 rel)
  list(FIND qx_seen "${rel}" seen)
  if(seen GREATER -1 OR rel STREQUAL qx_manifest_rel)
    continue()
  endif()
  list(APPEND qx_seen "${rel}")
  # A link the install made goes as a link; what it points to is never
  # looked at.
  if(IS_SYMLINK "${path}")
    string(APPEND qx_text "link ${rel}\n")
    continue()
  endif()
  file(SIZE "${path}" size)
  file(SHA256 "${path}" hash)
  string(APPEND qx_text "file ${size} ${hash} ${rel}\n")
endforeach()
foreach(folder ${QX_CREATED_FOLDERS})
  string(APPEND qx_text "folder ${folder}\n")
endforeach()
file(WRITE "${qx_manifest}" "${qx_text}")
message(STATUS "Installing: ${qx_manifest}")
