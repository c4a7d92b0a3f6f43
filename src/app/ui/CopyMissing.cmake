# cmake -DSOURCE=<assets> -DBUNDLE=<bundle> -P CopyMissing.cmake
# Makes the bundle's run-time folders and copies each first-run file that is not there yet; a file
# already in the bundle is the user's and is never replaced.
foreach(dir configure data Macro)
  file(MAKE_DIRECTORY ${BUNDLE}/${dir})
  if(IS_DIRECTORY ${SOURCE}/${dir})
    file(GLOB_RECURSE files RELATIVE ${SOURCE}/${dir} ${SOURCE}/${dir}/*)
    foreach(f ${files})
      if(f MATCHES "(^|/)\\.gitkeep$")
        continue()
      endif()
      if(NOT EXISTS ${BUNDLE}/${dir}/${f})
        get_filename_component(sub ${BUNDLE}/${dir}/${f} DIRECTORY)
        file(MAKE_DIRECTORY ${sub})
        file(COPY_FILE ${SOURCE}/${dir}/${f} ${BUNDLE}/${dir}/${f})
      endif()
    endforeach()
  endif()
endforeach()
