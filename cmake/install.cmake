# Installation on a Linux desktop (cmake --install): the program, its menu
# entry, icons, AppStream metainfo, manual page and sample lists, laid out by
# GNUInstallDirs. A Debian package installs the program as a game
# (-DCMAKE_INSTALL_BINDIR=games).
set(ORDFANGE_SCREENSHOT_URL "" CACHE STRING
    "Web folder where docs/ordfange.png and docs/about.png are published, for the AppStream metainfo")

install(TARGETS ordfange RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(desktop_dir "${PROJECT_SOURCE_DIR}/desktop")
set(generated_dir "${PROJECT_BINARY_DIR}/desktop")

# The menu entry starts the game in the player's own folder of lists. Its
# full path works whether or not the games folder is on PATH.
set(ORDFANGE_DESKTOP_EXEC "${CMAKE_INSTALL_FULL_BINDIR}/ordfange")
configure_file("${desktop_dir}/dk.ordfange.ordfange.desktop.in" "${generated_dir}/dk.ordfange.ordfange.desktop" @ONLY)
install(FILES "${generated_dir}/dk.ordfange.ordfange.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

set(TEMPLATE "${desktop_dir}/dk.ordfange.ordfange.metainfo.xml.in")
set(OUTPUT "${generated_dir}/dk.ordfange.ordfange.metainfo.xml")
set(SCREENSHOT_URL "${ORDFANGE_SCREENSHOT_URL}")
include("${CMAKE_CURRENT_LIST_DIR}/metainfo.cmake")
install(FILES "${generated_dir}/dk.ordfange.ordfange.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Drawn by resources/draw_pictures.cpp at every size.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

configure_file("${desktop_dir}/ordfange.6.in" "${generated_dir}/ordfange.6" @ONLY)
install(FILES "${generated_dir}/ordfange.6" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
configure_file("${desktop_dir}/ordfange.da.6.in" "${generated_dir}/da/ordfange.6" @ONLY)
install(FILES "${generated_dir}/da/ordfange.6" DESTINATION ${CMAKE_INSTALL_MANDIR}/da/man6)

install(FILES ${PROJECT_SOURCE_DIR}/ordlister/Byer.txt ${PROJECT_SOURCE_DIR}/ordlister/Frugt.txt
              ${PROJECT_SOURCE_DIR}/ordlister/Lande.txt
        DESTINATION ${CMAKE_INSTALL_DATADIR}/ordfange/ordlister)
