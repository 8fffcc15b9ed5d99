# The package: the header, the library, find_package(Pixtune) and pkg-config.
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Pixtune)

install(FILES include/Pixtune.h TYPE INCLUDE)
install(TARGETS Pixtune EXPORT Pixtune INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The starting point of a camera's "ZtISPConfig.xml".
install(FILES resources/DefaultTree.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/pixtune)

# Both descriptions find the prefix from where they lie, so an installed tree can be moved.
configure_package_config_file(cmake/PixtuneConfig.cmake.in PixtuneConfig.cmake
    INSTALL_DESTINATION ${package_dir}
    PATH_VARS CMAKE_INSTALL_DATADIR)
write_basic_package_version_file(PixtuneConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(EXPORT Pixtune NAMESPACE Pixtune:: FILE PixtuneTargets.cmake DESTINATION ${package_dir})
install(FILES ${PROJECT_BINARY_DIR}/PixtuneConfig.cmake ${PROJECT_BINARY_DIR}/PixtuneConfigVersion.cmake
        DESTINATION ${package_dir})

cmake_path(RELATIVE_PATH CMAKE_INSTALL_PREFIX BASE_DIRECTORY ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig
           OUTPUT_VARIABLE prefix_from_pkgconfig)
configure_file(cmake/pixtune.pc.in pixtune.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/pixtune.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
