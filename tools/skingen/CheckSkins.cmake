# Runs skingen into a fresh folder and checks that every picture the program loads is there,
# that skins.txt lists exactly the files written, and that a bad output folder is reported.
# Usage: cmake -DSKINGEN=<skingen> -DOUT=<scratch folder> -P CheckSkins.cmake
cmake_minimum_required(VERSION 3.25)

set(required
  basemap btn_base macro_base dpi_base led_base sys_base
  title_base_1 title_base_2 title_base_3 mode_base_1 mode_base_2 mode_base_3
  macro_btn1_1 macro_btn1_2 macro_btn1_3 macro_btn2_1 macro_btn2_2 macro_btn2_3
  macro_btn3_1 macro_btn3_2 macro_btn3_3 macro_btn4_1 macro_btn4_2 macro_btn4_3
  macro_btn5_1 macro_btn5_2 macro_btn5_3 report_1 report_2
  led_base_1 led_base_2 led_base_3
  10Keys 9Keys 8Keys 7Keys 5Keys 4Keys
  other other_tall mode_conf_base apps_base btn_base_1
  wait_01 wait_02 wait_03 wait_04 wait_05 wait_06 wait_07 wait_08 wait_09 wait_10 wait_11 wait_12)

file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${SKINGEN} ${OUT}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "skingen failed with ${rc}")
endif()

file(STRINGS ${OUT}/skins.txt listed)
foreach(name ${required})
  if(NOT name IN_LIST listed)
    message(FATAL_ERROR "skins.txt does not list ${name}")
  endif()
endforeach()
foreach(name ${listed})
  if(NOT EXISTS ${OUT}/${name}.png)
    message(FATAL_ERROR "skins.txt lists ${name} but ${name}.png was not written")
  endif()
endforeach()
file(GLOB written RELATIVE ${OUT} ${OUT}/*.png)
list(LENGTH written writtenCount)
list(LENGTH listed listedCount)
if(NOT writtenCount EQUAL listedCount)
  message(FATAL_ERROR "${writtenCount} pictures written but ${listedCount} listed")
endif()

# An output path below a plain file cannot be created: skingen must fail and say so.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${SKINGEN} ${OUT}/skins.txt/sub
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "unable to create")
  message(FATAL_ERROR "skingen accepted an impossible output folder (rc ${rc}): ${err}")
endif()
