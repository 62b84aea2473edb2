# Fails when a file of a folder includes a header of a folder it does not depend on. Run at build
# time for each folder library (see tessaly_folder_library), so that a wrong arrow fails the build.
# Arguments: SOURCE_ROOT (src), FOLDER, ALLOWED (the folders it may use, ';'-separated), FILES,
# STAMP (written when every include is allowed).
cmake_minimum_required(VERSION 3.25)
set(violations "")
foreach(file IN LISTS FILES)
    get_filename_component(directory "${file}" DIRECTORY)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
        # Relative to the including file first, then to the source root, as the compiler looks.
        get_filename_component(candidate "${included}" ABSOLUTE BASE_DIR "${directory}")
        if(NOT EXISTS "${candidate}")
            get_filename_component(candidate "${included}" ABSOLUTE BASE_DIR "${SOURCE_ROOT}")
        endif()
        if(NOT EXISTS "${candidate}")
            continue()
        endif()
        file(RELATIVE_PATH relative "${SOURCE_ROOT}" "${candidate}")
        string(REGEX MATCH "^[^/]+" target "${relative}")
        if(target STREQUAL FOLDER OR target IN_LIST ALLOWED)
            continue()
        endif()
        file(RELATIVE_PATH shown "${SOURCE_ROOT}" "${file}")
        list(APPEND violations "  ${shown}: \"${included}\" (${target}/)")
    endforeach()
endforeach()
if(violations)
    list(JOIN violations "\n" listed)
    list(JOIN ALLOWED ", " allowed)
    message(FATAL_ERROR "${FOLDER}/ may use only ${allowed}; these includes reach elsewhere:\n"
        "${listed}\nDeclare the dependency in CMakeLists.txt if it points downward, or move the "
        "code.")
endif()
file(TOUCH "${STAMP}")
