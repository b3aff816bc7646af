# What makes the installed program a desktop application: the desktop entry,
# the icons, the AppStream metainfo, the licence and notice, and the window
# icon compiled into the program. Included after the ruvududor target.

# The day of the release the metainfo names.
set(RVD_RELEASE_DATE "2026-12-28")
# Where the pictures of docs/screenshots are published, for the metainfo.
set(RVD_SCREENSHOTS_URL "https://ruvududor.org/screenshots" CACHE STRING
  "The web folder that holds the files of docs/screenshots")

set(rvd_desktop "${CMAKE_SOURCE_DIR}/desktop")
configure_file("${rvd_desktop}/${RVD_DESKTOP_ID}.metainfo.xml.in"
  "${CMAKE_BINARY_DIR}/desktop/${RVD_DESKTOP_ID}.metainfo.xml" @ONLY)

set(rvd_icon_sizes 16 22 24 32 48 64 128 256)
set(rvd_icon_files)
foreach(size IN LISTS rvd_icon_sizes)
  list(APPEND rvd_icon_files "${rvd_desktop}/icons/${RVD_DESKTOP_ID}-${size}.png")
endforeach()
qt_add_resources(ruvududor rvd_window_icon PREFIX /icons BASE "${rvd_desktop}/icons"
  FILES ${rvd_icon_files})

install(FILES "${rvd_desktop}/${RVD_DESKTOP_ID}.desktop" DESTINATION share/applications)
install(FILES "${CMAKE_BINARY_DIR}/desktop/${RVD_DESKTOP_ID}.metainfo.xml" DESTINATION share/metainfo)
install(FILES "${rvd_desktop}/icons/${RVD_DESKTOP_ID}.svg" DESTINATION share/icons/hicolor/scalable/apps)
foreach(size IN LISTS rvd_icon_sizes)
  install(FILES "${rvd_desktop}/icons/${RVD_DESKTOP_ID}-${size}.png"
    DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME "${RVD_DESKTOP_ID}.png")
endforeach()
install(FILES "${CMAKE_SOURCE_DIR}/LICENSE" "${rvd_desktop}/NOTICE" DESTINATION share/doc/ruvududor)

# The installed program carries no debug information (it is most of its
# size); `cmake --install --strip` does the same.
option(RVD_INSTALL_STRIP "Strip the installed program" ON)
if(RVD_INSTALL_STRIP AND CMAKE_STRIP)
  install(CODE "
    if(NOT CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/ruvududor\")
    endif()")
endif()
