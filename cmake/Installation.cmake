# The installation root that `setuptool --install` takes, laid out as the
# installation package leaves it (see docs/installer-helper.md):
#
#   bin/<application>, bin/paramsextractor, bin/inappview, the palette process, bin/setuptool
#   bin/data.db       the shipped filter database, which the programs find beside them
#   bin/data/VelLumo, bin/data/Shaders
#                     the engine's texture and shader folders, which the colour-filter,
#                     black-and-white and analog-effects applications look for under the
#                     installation's "data" folder (empty: the engine draws its textures itself)
#   bin/plugins       the host plug-ins with their utility library, and each
#                     application's palette description <application>.config
#   lib               the project's shared libraries
#   appData           the machine-wide data the install moves into the machine's data folder
#
#   cmake --install build/release --prefix ROOT
#
# The build has no catalogue-host modules (bin/lrplugins) and no sample
# pictures (pictures): the install goes on without them.

# Only what changed is named when a root is laid out again.
set(CMAKE_INSTALL_MESSAGE LAZY)
# The root that builds with tests lay out in their folder (the target
# installation_root), from which the end-to-end test installs.
set(VZ_INSTALLATION_ROOT ${PROJECT_BINARY_DIR}/installation-root)

function(vz_add_installation_rules)
    set(applications analoglumo colorlumo quellapp hdrlumo sharpenout veradoreza silverlumo tamberapp)
    set(programs ${applications} paramsextractor inappview kestrelpalette setuptool)
    set(libraries vel3proto vel4proto Kestrel2Logic)
    if(VZ_SHARED_CORE)
        list(APPEND libraries vz_core)
    endif()
    # Each finds the project's libraries from where it is installed.
    set_target_properties(${programs} PROPERTIES INSTALL_RPATH "$ORIGIN/../lib")
    # The shared core of a sanitized build links the plug-ins' utility library too.
    set_target_properties(${libraries} PROPERTIES INSTALL_RPATH "$ORIGIN:$ORIGIN/../bin/plugins")
    set_target_properties(hostutils PROPERTIES INSTALL_RPATH "$ORIGIN/../../lib")

    install(TARGETS ${programs} RUNTIME DESTINATION bin)
    install(TARGETS ${libraries} LIBRARY DESTINATION lib)
    install(TARGETS VelZuradezudi Vel7HDRMerge ${VEL7_HIDDEN_FILTERS} hostutils LIBRARY DESTINATION bin/plugins)
    install(FILES ${VZ_SEED_DATABASE} DESTINATION bin)
    install(DIRECTORY DESTINATION bin/data/VelLumo)
    install(DIRECTORY DESTINATION bin/data/Shaders)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/res/kestrel2/descriptors/ DESTINATION bin/plugins
            FILES_MATCHING PATTERN "*.config")
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/res/kestrel2/appData/ DESTINATION appData)

    if(VZ_BUILD_TESTS)
        add_custom_target(installation_root
            COMMAND ${CMAKE_COMMAND} --install ${PROJECT_BINARY_DIR} --prefix ${VZ_INSTALLATION_ROOT}
            COMMENT "Laying out the installation root in ${VZ_INSTALLATION_ROOT}" VERBATIM)
        add_dependencies(installation_root ${programs} ${libraries} VelZuradezudi Vel7HDRMerge ${VEL7_HIDDEN_FILTERS}
                         hostutils seed_database)
    endif()
endfunction()
