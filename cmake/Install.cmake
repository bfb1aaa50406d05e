# What an installation holds on a free desktop (`cmake --install`, and the
# Debian package made from it by scripts/package.sh): the program, its desktop
# entry, its icon in the hicolor theme, its AppStream metainfo, its man page,
# its translations, the licence and the changelog.
include(GNUInstallDirs)

set(desktop_src ${PROJECT_SOURCE_DIR}/resources/desktop)
set(desktop_out ${PROJECT_BINARY_DIR}/desktop)
file(MAKE_DIRECTORY ${desktop_out})

configure_file(${desktop_src}/${TINQUOR_APP_ID}.metainfo.xml.in
               ${desktop_out}/${TINQUOR_APP_ID}.metainfo.xml @ONLY)
configure_file(${desktop_src}/tinquor.1.in ${desktop_out}/tinquor.1 @ONLY)

# The icon's PNG sizes are drawn from its SVG by the build.
find_program(TINQUOR_RSVG_CONVERT rsvg-convert)
if(NOT TINQUOR_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert is needed to draw the icon's PNG sizes (Debian package librsvg2-bin)")
endif()
set(icon_svg ${desktop_src}/${TINQUOR_APP_ID}.svg)
set(icon_pngs)
foreach(size 16 24 32 48 64 128 256)
  set(png ${desktop_out}/icons/${size}x${size}/${TINQUOR_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${desktop_out}/icons/${size}x${size}
    COMMAND ${TINQUOR_RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${icon_svg}
    DEPENDS ${icon_svg}
    COMMENT "Drawing the ${size} x ${size} icon"
    VERBATIM)
  list(APPEND icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Man pages are installed compressed, as distributions keep them.
find_program(TINQUOR_GZIP gzip REQUIRED)
set(man_gz ${desktop_out}/tinquor.1.gz)
add_custom_command(OUTPUT ${man_gz}
  COMMAND ${TINQUOR_GZIP} -9nc ${desktop_out}/tinquor.1 > ${man_gz}
  DEPENDS ${desktop_out}/tinquor.1
  COMMENT "Compressing the man page")
add_custom_target(tinquor_desktop_files ALL DEPENDS ${icon_pngs} ${man_gz})

install(TARGETS tinquor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${desktop_src}/${TINQUOR_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${desktop_out}/${TINQUOR_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TINQUOR_QM_FILES} DESTINATION ${TINQUOR_TRANSLATIONS_DIR})
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tinquor)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${doc_dir} RENAME copyright)
install(FILES ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION ${doc_dir})

# The Debian package (scripts/package.sh): its dependencies are computed
# from the program's libraries, plus the pieces Qt loads at run time.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tinquor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tinquor developers")
set(CPACK_PACKAGE_CONTACT "The Tinquor developers <tinquor@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pick the exact colour of anything on the screen")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Tinquor is a small colour picker for people who need the exact colour of"
  "something on their screen, to paste it into a web page or a program. One"
  "always-on-top window follows the pixel under the pointer and shows it as a"
  "magnified swatch, a zoomed view with a crosshair, an RGB editor, readouts"
  "as HTML, a colour constant, decimal RGB and HSV, and colour-space pickers."
  "A full-screen eyedropper picks the exact pixel on any monitor, and the menu"
  "copies the colour as text."
  ""
  "It follows the pointer on X11, and on GNOME and KDE Wayland desktops"
  "through a screen cast approved once; elsewhere it picks through the"
  "desktop's own colour picker.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/tinquor/tinquor")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's X11 platform plugin is loaded, not linked; the Wayland one and the
# desktop portal serve Wayland desktops.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Qt's own translations give its standard buttons the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-desktop-portal, qt6-translations-l10n")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
