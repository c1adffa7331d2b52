# Fails while a hash or set anywhere in the sources is keyed by a plain QUuid: Qt hashes an id
# by a few of its bytes, so crafted ids share one bucket (UuidHash and UuidSet hash them all).
#
# usage: cmake -DSOURCE_DIR=... -P ids-hashed-whole.cmake
file(GLOB_RECURSE sources "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp"
                          "${SOURCE_DIR}/tools/*.h" "${SOURCE_DIR}/tools/*.cpp")
set(found "")
foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "Q(Multi)?(Hash|Set)<[ \t]*QUuid[ \t]*[,>]")
    foreach(line IN LISTS lines)
        file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
        string(STRIP "${line}" line)
        string(APPEND found "\n  ${name}: ${line}")
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "Keyed by plain QUuid (use UuidHash or UuidSet):${found}")
endif()
