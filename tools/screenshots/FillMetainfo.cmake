# Puts the built screenshots' elements into the metainfo template in place of @SCREENSHOTS@.
#   cmake -DTEMPLATE=<metainfo.xml.in> -DSCREENSHOTS=<screenshots.xml> -DOUT=<metainfo.xml> -P FillMetainfo.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${TEMPLATE} text)
file(READ ${SCREENSHOTS} SCREENSHOTS)
string(STRIP "${SCREENSHOTS}" SCREENSHOTS)
string(CONFIGURE "${text}" text @ONLY)
file(WRITE ${OUT}.tmp "${text}")
file(RENAME ${OUT}.tmp ${OUT})
