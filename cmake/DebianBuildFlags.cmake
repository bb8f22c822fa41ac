# Debian's build flags (dpkg-buildflags) for the compiler and the linker, with every
# hardening feature on unless DEB_BUILD_MAINT_OPTIONS says otherwise: fortified string
# and memory functions, stack protector, format checks, read-only relocations bound at
# load time. The packaged program is built with them, so every build folder that can
# make the package uses them. A Debug build keeps its -O0, with which fortification
# cannot work, and so goes without them.
#   -DPLUMTAK_DEBIAN_BUILDFLAGS=OFF builds with the compiler's defaults only.
option(PLUMTAK_DEBIAN_BUILDFLAGS "Compile and link with the flags of dpkg-buildflags" ON)

if(NOT PLUMTAK_DEBIAN_BUILDFLAGS OR CMAKE_BUILD_TYPE STREQUAL "Debug")
    return()
endif()
find_program(PLUMTAK_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT PLUMTAK_DPKG_BUILDFLAGS)
    message(WARNING "dpkg-buildflags is missing (package dpkg-dev): building without "
                    "Debian's hardening flags; the Debian package needs them")
    return()
endif()

if(DEFINED ENV{DEB_BUILD_MAINT_OPTIONS})
    set(plumtak_maint_options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
else()
    set(plumtak_maint_options "hardening=+all")
endif()

function(plumtak_dpkg_buildflag name out)
    # Run from the source folder: the prefix map it gives makes the paths in the
    # program relative to it, the same on every machine.
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${plumtak_maint_options}"
                ${PLUMTAK_DPKG_BUILDFLAGS} --get ${name}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        OUTPUT_VARIABLE value
        OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${name} failed")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

plumtak_dpkg_buildflag(CPPFLAGS plumtak_cppflags)
plumtak_dpkg_buildflag(CXXFLAGS plumtak_cxxflags)
plumtak_dpkg_buildflag(LDFLAGS plumtak_ldflags)

# Before anything the user gave, so that a flag set by hand still wins.
set(CMAKE_CXX_FLAGS "${plumtak_cppflags} ${plumtak_cxxflags} ${CMAKE_CXX_FLAGS}")
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS "${plumtak_ldflags} ${CMAKE_${kind}_LINKER_FLAGS}")
endforeach()
message(STATUS "Debian build flags: ${plumtak_cppflags} ${plumtak_cxxflags} ${plumtak_ldflags}")
