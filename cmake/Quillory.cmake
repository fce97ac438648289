# Helpers shared by every target of the project.

# Warnings for our own code; third-party headers come in as system headers.
function(quillory_warnings target)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        return()
    endif()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
    if(QUILLORY_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# A library made of every .cpp below the given folders. A library whose folders hold no
# source yet is an interface library, so headers-only modules work the same way. Its users see
# the headers below INCLUDE (the engine's include root when none is given), nothing else.
function(quillory_library name)
    cmake_parse_arguments(L "" "INCLUDE" "DIRS;DEPS" ${ARGN})
    if(NOT L_INCLUDE)
        quillory_engine_include_root(L_INCLUDE)
    endif()
    set(srcs "")
    foreach(dir IN LISTS L_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
        list(APPEND srcs ${found})
    endforeach()
    if(srcs)
        add_library(${name} STATIC ${srcs})
        target_include_directories(${name} PUBLIC ${L_INCLUDE})
        target_link_libraries(${name} PUBLIC ${L_DEPS})
        quillory_warnings(${name})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${L_INCLUDE})
        target_link_libraries(${name} INTERFACE ${L_DEPS})
    endif()
endfunction()

# An include root of its own for one layer: a folder in the build tree that holds links to the
# given folders of the source tree (relative to its top, such as "engine" or "game/data") and
# nothing else, so that an include of any other folder does not compile.
function(quillory_include_root out name)
    set(root ${CMAKE_BINARY_DIR}/include-roots/${name})
    # A build folder configured before may hold links this root no longer has (a whole parent
    # folder where single modules are linked now): drop every link that is not one of these, so
    # nothing stale stays in reach and no new link lands inside the sources.
    file(GLOB_RECURSE old LIST_DIRECTORIES true ${root}/*)
    foreach(entry IN LISTS old)
        file(RELATIVE_PATH rel ${root} ${entry})
        if(IS_SYMLINK ${entry} AND NOT rel IN_LIST ARGN)
            file(REMOVE ${entry})
        endif()
    endforeach()
    foreach(folder IN LISTS ARGN)
        get_filename_component(parent ${root}/${folder} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        if(NOT IS_SYMLINK ${root}/${folder})
            file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
        endif()
    endforeach()
    set(${out} ${root} PARENT_SCOPE)
endfunction()

# The engine's include root: every module folder of engine/ except the SDL back end and the test
# driver, which have roots of their own (include-roots/engine_sdl, include-roots/engine_testing)
# that only their own users see. So the game, which links the engine, cannot include either.
function(quillory_engine_include_root out)
    file(GLOB modules LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/engine/*)
    set(folders "")
    foreach(module IN LISTS modules)
        if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${module} AND NOT module MATCHES "^engine/(sdl|testing)$")
            list(APPEND folders ${module})
        endif()
    endforeach()
    quillory_include_root(root engine ${folders})
    set(${out} ${root} PARENT_SCOPE)
endfunction()

# One GoogleTest executable per folder of tests, registered with CTest.
function(quillory_test name)
    cmake_parse_arguments(T "" "DIR" "DEPS" ${ARGN})
    file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
    if(NOT srcs)
        return()
    endif()
    add_executable(${name} ${srcs})
    target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_definitions(${name} PRIVATE QUILLORY_SOURCE_ASSETS="${PROJECT_SOURCE_DIR}/assets")
    quillory_warnings(${name})
    # The sanitizers make the tests that start and kill the game in child processes several
    # times slower; a loaded machine must not turn that into a time-out.
    set(timeout 300)
    if(QUILLORY_SANITIZE)
        set(timeout 900)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                         PROPERTIES TIMEOUT ${timeout})
endfunction()
