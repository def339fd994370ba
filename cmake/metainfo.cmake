# Writes the AppStream metainfo from its template. Included by install.cmake,
# or run as a script:
#   cmake -DTEMPLATE=... -DOUTPUT=... -DPROJECT_VERSION=... [-DSCREENSHOT_URL=...] -P metainfo.cmake
# AppStream takes screenshots only as web addresses: with SCREENSHOT_URL, the
# web folder where docs/ordfange.png and docs/about.png are published, the
# metainfo names them; without it, it has none.
set(ORDFANGE_SCREENSHOTS_XML "")
if(SCREENSHOT_URL)
  string(REGEX REPLACE "/+$" "" base "${SCREENSHOT_URL}")
  string(CONCAT ORDFANGE_SCREENSHOTS_XML
    "  <screenshots>\n"
    "    <screenshot type=\"default\">\n"
    "      <caption>A game in progress</caption>\n"
    "      <caption xml:lang=\"da\">Et spil i gang</caption>\n"
    "      <image>${base}/ordfange.png</image>\n"
    "    </screenshot>\n"
    "    <screenshot>\n"
    "      <caption>About the game</caption>\n"
    "      <caption xml:lang=\"da\">Om spillet</caption>\n"
    "      <image>${base}/about.png</image>\n"
    "    </screenshot>\n"
    "  </screenshots>\n")
endif()
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
