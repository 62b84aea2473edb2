# Builds the distribution folder from the program's folder: setup.exe, the install.ini it follows
# (its file list made from PROGRAM_FILES, so it names exactly what the build put there), the
# licence, the uninstall INI and the program's files; then a zip of the folder.
#   cmake -DPROGRAM_DIR=... -DPROGRAM_FILES=... -DSETUP=... -DPACKAGING=... -DDIST=... -DZIP=...
#         -P MakeDistribution.cmake
file(STRINGS "${PROGRAM_FILES}" files)
file(REMOVE_RECURSE "${DIST}")
file(MAKE_DIRECTORY "${DIST}")

set(FILE_LIST "")
foreach(name IN LISTS files)
    if(NOT EXISTS "${PROGRAM_DIR}/${name}")
        message(FATAL_ERROR "The program's folder lacks ${name}: build the target tessaly first.")
    endif()
    cmake_path(GET name PARENT_PATH folder)
    file(COPY "${PROGRAM_DIR}/${name}" DESTINATION "${DIST}/${folder}")
    string(REPLACE "/" "\\" windows_name "${name}")
    string(APPEND FILE_LIST "${windows_name}=${windows_name}\n")
endforeach()
list(LENGTH files NUM_FILES)
configure_file("${PACKAGING}/install.ini.in" "${DIST}/install.ini" @ONLY NEWLINE_STYLE CRLF)
configure_file("${PACKAGING}/license.txt" "${DIST}/license.txt" COPYONLY)
configure_file("${PACKAGING}/tessaly-uninstall.ini" "${DIST}/tessaly-uninstall.ini" COPYONLY)
file(COPY "${SETUP}" DESTINATION "${DIST}")

file(GLOB entries RELATIVE "${DIST}" "${DIST}/*")
file(REMOVE "${ZIP}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${ZIP}" --format=zip ${entries}
    WORKING_DIRECTORY "${DIST}" COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "Distribution: ${DIST} (zipped: ${ZIP})")
