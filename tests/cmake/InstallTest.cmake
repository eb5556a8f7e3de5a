# An install puts the program folder together in <prefix>/lib/zep: the binary, the help pages and the
# knowledge files, with a link to the binary in <prefix>/bin; an install over an earlier one keeps a
# knowledge file edited there and brings the others up to the shipped ones.
# A staged install on a machine that has the program at the prefix lays every shipped file in the stage
# and leaves the program at the prefix as it is.
#   cmake -DSOURCE=<source tree> -DBUILD=<build folder> -DPREFIX=<scratch prefix> -DSTAGE=<scratch stage>
#         -P <this>
cmake_minimum_required(VERSION 3.25)
set(program ${PREFIX}/lib/zep)
set(shipped ${SOURCE}/resources/knowledge)
file(REMOVE_RECURSE ${PREFIX} ${STAGE})

# An install into the prefix itself, or with DESTDIR=<stage> given, into the stage; what it printed in
# `printed`.
function(install_zep)
    set(destination --unset=DESTDIR)
    if(ARGN)
        set(destination DESTDIR=${ARGN})
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${destination} ${CMAKE_COMMAND} --install ${BUILD} --prefix
                            ${PREFIX}
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE errors TIMEOUT 240)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the install failed (${result}): ${errors}")
    endif()
    set(printed "${out}" PARENT_SCOPE)
endfunction()

# Each file below `top` by its path, with its contents' hash.
function(fingerprint out top)
    file(GLOB_RECURSE files ${top}/*)
    set(print)
    foreach(path IN LISTS files)
        file(SHA256 ${path} hash)
        list(APPEND print "${path} ${hash}")
    endforeach()
    set(${out} "${print}" PARENT_SCOPE)
endfunction()

function(expect_same file source why)
    if(NOT EXISTS ${file})
        message(SEND_ERROR "${file} is missing: ${why}")
        return()
    endif()
    file(SHA256 ${file} got)
    file(SHA256 ${source} wanted)
    if(NOT got STREQUAL wanted)
        message(SEND_ERROR "${file} is not ${source}: ${why}")
    endif()
endfunction()

install_zep()
file(STRINGS ${BUILD}/install_manifest.txt firstListed)

# The program folder is the binary's own, which the link leads to.
if(NOT IS_SYMLINK ${PREFIX}/bin/zep)
    message(SEND_ERROR "${PREFIX}/bin/zep is no link")
endif()
file(REAL_PATH ${PREFIX}/bin/zep binary)
file(REAL_PATH ${program}/zep wanted)
if(NOT binary STREQUAL wanted)
    message(SEND_ERROR "${PREFIX}/bin/zep leads to ${binary}, not to ${wanted}")
endif()
expect_same(${program}/zep ${BUILD}/zep "the program")
# The folder names itself as installed, where it is: the program keeps no user's settings in it.
function(expect_named_installed marker)
    if(NOT EXISTS ${marker})
        message(SEND_ERROR "${marker} is missing: the program would take the folder for a user's own")
        return()
    endif()
    file(READ ${marker} named)
    if(NOT named STREQUAL "${program}\n")
        message(SEND_ERROR "${marker} names \"${named}\", not ${program}")
    endif()
endfunction()
expect_named_installed(${program}/installed-folder)
execute_process(COMMAND test -x ${program}/zep RESULT_VARIABLE notExecutable)
if(notExecutable)
    message(SEND_ERROR "${program}/zep cannot be run")
endif()
file(GLOB pages ${SOURCE}/resources/help/*)
foreach(page IN LISTS pages)
    get_filename_component(name ${page} NAME)
    expect_same(${program}/help/${name} ${page} "every help page, the top one \"top.htm\" among them")
endforeach()
file(GLOB knowledge ${shipped}/*)
foreach(data IN LISTS knowledge)
    get_filename_component(name ${data} NAME)
    expect_same(${program}/${name} ${data} "every knowledge file")
endforeach()

# An entry the root user added in the Knowledge Base editor, a file still as an older install laid
# it, and one removed.
file(APPEND ${program}/PATTERN.DB "DmPsGMPs007|\r\n")
file(READ ${program}/PATTERN.DB edited)
file(WRITE ${program}/RESOLUT.DB "0|\r\n")
file(WRITE ${PREFIX}/share/zep/shipped/RESOLUT.DB "0|\r\n")
file(REMOVE ${program}/NOTE.DB)
install_zep()
file(READ ${program}/PATTERN.DB kept)
if(NOT kept STREQUAL edited)
    message(SEND_ERROR "${program}/PATTERN.DB, edited, was not kept")
endif()
expect_same(${program}/RESOLUT.DB ${shipped}/RESOLUT.DB "a file as an older install laid it is brought up")
expect_same(${program}/NOTE.DB ${shipped}/NOTE.DB "a missing file is laid again")

# What was installed is listed, so that it can be removed again; a file kept as edited was not put
# there by the install, and an uninstall by the list leaves it.
foreach(installed IN ITEMS ${PREFIX}/bin/zep ${program}/zep ${program}/help/top.htm ${program}/PATTERN.DB
                           ${program}/installed-folder ${PREFIX}/share/zep/shipped/PATTERN.DB)
    if(NOT installed IN_LIST firstListed)
        message(SEND_ERROR "${installed} is not in the first install's list")
    endif()
endforeach()
file(STRINGS ${BUILD}/install_manifest.txt listed)
foreach(installed IN ITEMS ${PREFIX}/bin/zep ${program}/zep ${program}/RESOLUT.DB ${program}/NOTE.DB
                           ${PREFIX}/share/zep/shipped/PATTERN.DB)
    if(NOT installed IN_LIST listed)
        message(SEND_ERROR "${installed} is not in the list of the install over the first")
    endif()
endforeach()
if(${program}/PATTERN.DB IN_LIST listed)
    message(SEND_ERROR "${program}/PATTERN.DB, kept as edited, is in the install's list")
endif()

# A package made on this machine, where the program is installed at the prefix with a file edited
# there: what the stage holds decides what is kept, so the stage gets every shipped file.
fingerprint(installed ${PREFIX})
install_zep(${STAGE})
fingerprint(installedAfter ${PREFIX})
if(NOT installed STREQUAL installedAfter)
    message(SEND_ERROR "the staged install changed the program installed at ${PREFIX}")
endif()
if(printed MATCHES "Kept as edited")
    message(SEND_ERROR "the staged install kept files of its stage as edited:\n${printed}")
endif()
expect_named_installed(${STAGE}${program}/installed-folder)
foreach(data IN LISTS knowledge)
    get_filename_component(name ${data} NAME)
    expect_same(${STAGE}${program}/${name} ${data} "the stage gets every knowledge file")
    expect_same(${STAGE}${PREFIX}/share/zep/shipped/${name} ${data} "the stage keeps every shipped copy")
endforeach()
file(REMOVE_RECURSE ${STAGE})
