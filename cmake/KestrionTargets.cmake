# Helpers shared by every folder: one static library per source folder, one Qt Test
# executable per test file, the same warnings and sanitizer flags everywhere.

function(kestrion_target_defaults target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(KESTRION_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(KESTRION_SANITIZE)
        target_compile_options(${target} PRIVATE
            -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()

# kestrion_library(NAME SOURCES ... [PUBLIC_LIBS ...])
function(kestrion_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS})
    kestrion_target_defaults(${name})
endfunction()

# The configuration of every test's session bus. Its only service folder is an empty one of
# the build, so that no program of the host (a desktop's notification daemon, say) can be
# started on a test's bus, whatever the machine has installed.
set(KESTRION_TEST_BUS_TEMPLATE ${PROJECT_SOURCE_DIR}/tests/support/test-bus.conf.in)
set(KESTRION_TEST_SERVICE_DIR ${PROJECT_BINARY_DIR}/tests/bus-services)
set(KESTRION_TEST_BUS_CONFIG ${PROJECT_BINARY_DIR}/tests/test-bus.conf)
file(MAKE_DIRECTORY ${KESTRION_TEST_SERVICE_DIR})
configure_file(${KESTRION_TEST_BUS_TEMPLATE} ${KESTRION_TEST_BUS_CONFIG} @ONLY)

# The environment of every test: the offscreen platform, the sanitizer's suppressions and, for
# the scripts that start buses of their own, the bus configuration.
set(KESTRION_TEST_ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp"
    "KESTRION_TEST_BUS_CONFIG=${KESTRION_TEST_BUS_CONFIG}")

# kestrion_test(NAME SOURCES ... [LIBS ...] [LABELS ...])
# Every test runs on the offscreen platform and on a session bus of its own, so that tests
# running in parallel never meet each other's fake desktop services.
function(kestrion_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${name} PRIVATE
        KESTRION_TEST_BUS_CONFIG="${KESTRION_TEST_BUS_CONFIG}"
        KESTRION_TEST_BUS_TEMPLATE="${KESTRION_TEST_BUS_TEMPLATE}")
    kestrion_target_defaults(${name})
    add_test(NAME ${name}
        COMMAND dbus-run-session --config-file=${KESTRION_TEST_BUS_CONFIG} -- $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${KESTRION_TEST_ENVIRONMENT}" LABELS "${ARG_LABELS}")
endfunction()

# kestrion_test_screens(NAME FILE)
# The test NAME on the screens that FILE describes (the offscreen platform's own JSON, see
# tests/support/screens/) rather than on that platform's one screen of 800 × 800.
function(kestrion_test_screens name file)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT_MODIFICATION
        "QT_QPA_PLATFORM=set:offscreen:configfile=${file}")
endfunction()

# kestrion_test_at_scales(NAME SCALES SCALE... [FUNCTIONS FUNCTION...])
# The test NAME run once more at each Qt scale factor (QT_SCALE_FACTOR), as NAME@SCALE, on the
# same screens, for what turns on the screen's size in Qt's pixels or on device pixels; only the
# FUNCTIONs named, when some are. The factor is fixed when the application starts: a run each.
function(kestrion_test_at_scales name)
    cmake_parse_arguments(ARG "" "" "SCALES;FUNCTIONS" ${ARGN})
    get_test_property(${name} ENVIRONMENT_MODIFICATION screens)
    foreach(scale ${ARG_SCALES})
        add_test(NAME ${name}@${scale}
            COMMAND dbus-run-session --config-file=${KESTRION_TEST_BUS_CONFIG} -- $<TARGET_FILE:${name}>
                    ${ARG_FUNCTIONS})
        set_tests_properties(${name}@${scale} PROPERTIES
            ENVIRONMENT "${KESTRION_TEST_ENVIRONMENT};QT_SCALE_FACTOR=${scale}")
        if(screens)
            set_tests_properties(${name}@${scale} PROPERTIES ENVIRONMENT_MODIFICATION "${screens}")
        endif()
    endforeach()
endfunction()

# kestrion_script_test(NAME SCRIPT TIMEOUT SECONDS ARGS ...)
# A test script of the current folder run with ARGS, in the tests' environment; the scripts
# that need a session bus start their own from its configuration.
function(kestrion_script_test name script)
    cmake_parse_arguments(ARG "" "TIMEOUT" "ARGS" ${ARGN})
    add_test(NAME ${name} COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/${script} ${ARG_ARGS})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${KESTRION_TEST_ENVIRONMENT}")
endfunction()

# kestrion_folder_library(NAME [PUBLIC_LIBS ...])
# A library of every .cpp below the current folder, so that adding a file needs no edit here.
# A subfolder with a CMakeLists.txt of its own is a target of its own and is left out.
function(kestrion_folder_library name)
    cmake_parse_arguments(ARG "" "" "PUBLIC_LIBS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    file(GLOB_RECURSE own_targets CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
    foreach(own_target ${own_targets})
        get_filename_component(own_folder ${own_target} DIRECTORY)
        list(FILTER sources EXCLUDE REGEX "^${own_folder}/")
    endforeach()
    kestrion_library(${name} SOURCES ${sources} PUBLIC_LIBS ${ARG_PUBLIC_LIBS})
endfunction()

# kestrion_folder_tests([LIBS ...])
# One test executable per tst_*.cpp file of the current folder.
function(kestrion_folder_tests)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
    foreach(source ${test_sources})
        get_filename_component(test_name ${source} NAME_WE)
        kestrion_test(${test_name} SOURCES ${source} LIBS ${ARG_LIBS})
    endforeach()
endfunction()

# kestrion_openbox_test(TEST [FUNCTION...])
# The Qt Test TEST run once more, as TEST_openbox, under a real window manager (openbox on a
# private X server), where its desktop cases run instead of skipping; only the FUNCTIONs named.
function(kestrion_openbox_test name)
    add_test(NAME ${name}_openbox
        COMMAND ${PROJECT_SOURCE_DIR}/tests/app/openbox-session.sh $<TARGET_FILE:${name}> ${ARGN})
    set_tests_properties(${name}_openbox PROPERTIES TIMEOUT 120 ENVIRONMENT "${KESTRION_TEST_ENVIRONMENT}")
endfunction()
