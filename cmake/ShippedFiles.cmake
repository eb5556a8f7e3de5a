# A shipped data file that the user may edit where it is laid (the knowledge files): it is laid where
# none is yet, or where the one there is still the one shipped last, whose copy `shipped` keeps to
# tell; an edited one is kept. Used by the configure of a build folder and by an install, whose
# script runs under no policies of its own.
cmake_policy(VERSION 3.25)

# TRUE in `out` when the file laid may be replaced by the one shipped now.
function(zep_shipped_file_replaceable out laid shipped)
    set(replace TRUE)
    if(EXISTS ${laid})
        set(replace FALSE)
        if(EXISTS ${shipped})
            file(SHA256 ${laid} laid_hash)
            file(SHA256 ${shipped} shipped_hash)
            if(laid_hash STREQUAL shipped_hash)
                set(replace TRUE)
            endif()
        endif()
    endif()
    set(${out} ${replace} PARENT_SCOPE)
endfunction()

# At a configure, into the build folder.
function(zep_lay_shipped_file source laid shipped)
    zep_shipped_file_replaceable(replace ${laid} ${shipped})
    if(replace)
        get_filename_component(folder ${laid} DIRECTORY)
        file(MAKE_DIRECTORY ${folder})
        file(COPY_FILE ${source} ${laid} ONLY_IF_DIFFERENT)
    endif()
    get_filename_component(folder ${shipped} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(COPY_FILE ${source} ${shipped} ONLY_IF_DIFFERENT)
endfunction()

# At an install, into `folder` with its copy in `shippedFolder` (both under DESTDIR, where that is
# set), readable by all whatever the mode of the source. Only what is laid goes into the manifest: an
# uninstall by it leaves an edited file where it is.
function(zep_install_shipped_file source folder shippedFolder)
    get_filename_component(name ${source} NAME)
    get_filename_component(laid "$ENV{DESTDIR}${folder}/${name}" ABSOLUTE)
    get_filename_component(shipped "$ENV{DESTDIR}${shippedFolder}/${name}" ABSOLUTE)
    zep_shipped_file_replaceable(replace ${laid} ${shipped})
    set(readable PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    if(replace)
        file(INSTALL ${source} DESTINATION ${folder} ${readable})
    else()
        message(STATUS "Kept as edited: ${laid}")
    endif()
    file(INSTALL ${source} DESTINATION ${shippedFolder} ${readable})
    set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} PARENT_SCOPE)
endfunction()

# Makes each folder of `top` (under DESTDIR, where that is set) and those above it that are missing,
# open to all: the folders an install makes otherwise take the umask. Folders already there keep
# their modes.
function(zep_make_open_folders top)
    foreach(folder IN LISTS ARGN)
        get_filename_component(folder "$ENV{DESTDIR}${top}/${folder}" ABSOLUTE)
        set(missing)
        while(NOT IS_DIRECTORY ${folder})
            list(PREPEND missing ${folder})
            get_filename_component(folder ${folder} DIRECTORY)
        endwhile()
        foreach(made IN LISTS missing)
            file(MAKE_DIRECTORY ${made})
            file(CHMOD ${made} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                 GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
        endforeach()
    endforeach()
endfunction()

# Lays into the program folder `folder` (under DESTDIR, where that is set) the file that names it,
# where it will be: written first to `scratch`, readable by all whatever the umask.
function(zep_install_folder_marker folder scratch)
    file(WRITE ${scratch}/installed-folder "${folder}\n")
    file(INSTALL ${scratch}/installed-folder DESTINATION ${folder}
         PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    set(CMAKE_INSTALL_MANIFEST_FILES ${CMAKE_INSTALL_MANIFEST_FILES} PARENT_SCOPE)
endfunction()
