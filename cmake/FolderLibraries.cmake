# One library per folder of src/, with the folders it depends on written down. Folders are
# declared bottom-up, and a folder may depend only on folders declared before it, so the arrows
# point one way; the build checks that every include of a folder stays within what it declares.

set(TESSALY_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)
# The checks' stamps; made here, since not every generator makes the folders of a command's outputs.
set(TESSALY_FOLDER_CHECKS ${CMAKE_BINARY_DIR}/folder-checks)
file(MAKE_DIRECTORY ${TESSALY_FOLDER_CHECKS})

# tessaly_declare_folder(folder [DEPENDS folder...])
# Records what src/<folder>/ may use and checks its includes at build time: the target
# tessaly_<folder>_includes, which the folder's libraries depend on.
function(tessaly_declare_folder folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS")
    set(allowed ${arg_DEPENDS})
    foreach(dependency IN LISTS arg_DEPENDS)
        get_property(known GLOBAL PROPERTY TESSALY_FOLDER_${dependency} SET)
        if(NOT known)
            message(FATAL_ERROR "${folder}/ depends on ${dependency}/, which is not declared "
                "below it")
        endif()
        get_property(below GLOBAL PROPERTY TESSALY_FOLDER_${dependency})
        list(APPEND allowed ${below})
    endforeach()
    list(REMOVE_DUPLICATES allowed)
    set_property(GLOBAL PROPERTY TESSALY_FOLDER_${folder} ${folder} ${allowed})

    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${TESSALY_SOURCE_ROOT}/${folder}/*.cpp
        ${TESSALY_SOURCE_ROOT}/${folder}/*.h)
    set(stamp ${TESSALY_FOLDER_CHECKS}/${folder}.stamp)
    add_custom_command(OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${TESSALY_SOURCE_ROOT} -DFOLDER=${folder}
            "-DALLOWED=${allowed}" "-DFILES=${files}" -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
        DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
        COMMENT "Checking the includes of ${folder}/"
        VERBATIM)
    add_custom_target(tessaly_${folder}_includes ALL DEPENDS ${stamp})
endfunction()

# tessaly_folder_library(folder [DEPENDS folder...] [LIBRARIES lib...] [EXCLUDE file...])
# Declares the folder and builds src/<folder>/*.cpp, but the EXCLUDE files, as the library
# tessaly_<folder>; files ending in Win32.cpp only in the Windows builds. A folder without sources
# to build becomes an interface library. LIBRARIES are outside libraries (Windows' own).
function(tessaly_folder_library folder)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS;LIBRARIES;EXCLUDE")
    tessaly_declare_folder(${folder} DEPENDS ${arg_DEPENDS})

    file(GLOB sources CONFIGURE_DEPENDS ${TESSALY_SOURCE_ROOT}/${folder}/*.cpp)
    foreach(excluded IN LISTS arg_EXCLUDE)
        list(REMOVE_ITEM sources ${TESSALY_SOURCE_ROOT}/${folder}/${excluded})
    endforeach()
    if(NOT WIN32)
        list(FILTER sources EXCLUDE REGEX "Win32\\.cpp$")
    endif()

    # Only libraries are linked: a folder of resources is compiled into each program whole.
    set(dependencies "")
    foreach(dependency IN LISTS arg_DEPENDS)
        set(library tessaly_${dependency})
        if(TARGET ${library})
            get_target_property(type ${library} TYPE)
            if(NOT type STREQUAL "OBJECT_LIBRARY")
                list(APPEND dependencies ${library})
            endif()
        endif()
    endforeach()

    set(target tessaly_${folder})
    if(sources)
        add_library(${target} STATIC ${sources})
        target_include_directories(${target} PUBLIC ${TESSALY_SOURCE_ROOT})
        target_link_libraries(${target} PUBLIC ${dependencies} ${arg_LIBRARIES})
    else()
        add_library(${target} INTERFACE)
        target_include_directories(${target} INTERFACE ${TESSALY_SOURCE_ROOT})
        target_link_libraries(${target} INTERFACE ${dependencies} ${arg_LIBRARIES})
    endif()
    add_dependencies(${target} tessaly_${folder}_includes)
endfunction()
