# Defines Threads::Threads, pixtune_highway (headers only) and tinyxml2::tinyxml2.

find_package(Threads REQUIRED)
add_library(pixtune_highway INTERFACE)

if(NOT CMAKE_CROSSCOMPILING)
    find_path(PIXTUNE_HIGHWAY_INCLUDE_DIR hwy/highway.h REQUIRED)
    target_include_directories(pixtune_highway SYSTEM INTERFACE ${PIXTUNE_HIGHWAY_INCLUDE_DIR})
    find_package(tinyxml2 REQUIRED)
    return()
endif()

# The build machine's Highway serves, but the cross compiler must not see the headers beside it.
find_path(PIXTUNE_HIGHWAY_INCLUDE_DIR hwy/highway.h PATHS /usr/include /usr/local/include REQUIRED)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/highway)
file(CREATE_LINK ${PIXTUNE_HIGHWAY_INCLUDE_DIR}/hwy ${PROJECT_BINARY_DIR}/highway/hwy SYMBOLIC)
target_include_directories(pixtune_highway SYSTEM INTERFACE ${PROJECT_BINARY_DIR}/highway)

# Debian has no MinGW build of tinyxml2, so its source package is compiled here.
set(tinyxml2_source ${PROJECT_BINARY_DIR}/tinyxml2)
if(NOT EXISTS ${tinyxml2_source}/tinyxml2.cpp)
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/fetch-source tinyxml2 ${tinyxml2_source}
                    COMMAND_ERROR_IS_FATAL ANY)
endif()
add_library(tinyxml2 STATIC ${tinyxml2_source}/tinyxml2.cpp)
add_library(tinyxml2::tinyxml2 ALIAS tinyxml2)
target_include_directories(tinyxml2 SYSTEM PUBLIC ${tinyxml2_source})
target_compile_options(tinyxml2 PRIVATE -w)
