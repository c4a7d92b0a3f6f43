# Installed folders that do not follow the prefix, asked of the system they belong to.
#   VORLIX_UDEV_RULES_DIR  where udev reads rules: udev's own folder, whatever the prefix, since a
#                          rule under /usr/local is never read
#   VORLIX_COMPLETIONS_DIR where bash-completion looks for a command's completion, below the prefix
#   VORLIX_USER_UNIT_DIR   where systemd's user manager looks for units, below the prefix
find_program(PKG_CONFIG_EXECUTABLE pkg-config)

# The value of pkg-config's `variable` of `module`, with the given extra --define-variable options;
# empty when pkg-config or the module is missing.
function(vorlix_pkg_variable out module variable)
  set(value "")
  if(PKG_CONFIG_EXECUTABLE)
    execute_process(COMMAND ${PKG_CONFIG_EXECUTABLE} ${ARGN} --variable=${variable} ${module}
                    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

vorlix_pkg_variable(udev_dir udev udevdir)
if(NOT udev_dir)
  set(udev_dir /usr/lib/udev)
  message(STATUS "udev.pc not found: the udev rule goes to ${udev_dir}/rules.d")
endif()
set(VORLIX_UDEV_RULES_DIR ${udev_dir}/rules.d CACHE PATH "Folder udev reads device rules from")

# bash-completion's folder as it would be below our data folder, kept relative so that
# `cmake --install --prefix` moves it along.
vorlix_pkg_variable(completions_dir bash-completion completionsdir
                    --define-variable=datadir=${CMAKE_INSTALL_FULL_DATADIR})
if(completions_dir MATCHES "^${CMAKE_INSTALL_FULL_DATADIR}/")
  file(RELATIVE_PATH completions_dir ${CMAKE_INSTALL_PREFIX} ${completions_dir})
else()
  set(completions_dir ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endif()
set(VORLIX_COMPLETIONS_DIR ${completions_dir} CACHE PATH "Folder of bash completions, relative to the prefix")

# systemd's user units below the prefix: the user manager reads /usr/lib/systemd/user and
# /usr/local/lib/systemd/user alike.
vorlix_pkg_variable(user_unit_dir systemd systemduserunitdir --define-variable=prefix=${CMAKE_INSTALL_PREFIX})
if(user_unit_dir MATCHES "^${CMAKE_INSTALL_PREFIX}/")
  file(RELATIVE_PATH user_unit_dir ${CMAKE_INSTALL_PREFIX} ${user_unit_dir})
else()
  set(user_unit_dir lib/systemd/user)
endif()
set(VORLIX_USER_UNIT_DIR ${user_unit_dir} CACHE PATH "Folder of systemd user units, relative to the prefix")
