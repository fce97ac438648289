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
# source yet is an interface library, so headers-only modules work the same way.
function(quillory_library name)
    cmake_parse_arguments(L "" "" "DIRS;DEPS" ${ARGN})
    set(srcs "")
    foreach(dir IN LISTS L_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
        list(APPEND srcs ${found})
    endforeach()
    if(srcs)
        add_library(${name} STATIC ${srcs})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} PUBLIC ${L_DEPS})
        quillory_warnings(${name})
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        target_link_libraries(${name} INTERFACE ${L_DEPS})
    endif()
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
    target_compile_definitions(${name} PRIVATE QUILLORY_SOURCE_ASSETS="${PROJECT_SOURCE_DIR}/assets")
    quillory_warnings(${name})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                         PROPERTIES TIMEOUT 300)
endfunction()
