// Tells the follower that loaded this script which window is in front: once when it is loaded,
// then at each activation, with nothing for no window. Written for both script interfaces KWin
// has had: Plasma 6 says windowActivated/activeWindow, Plasma 5 clientActivated/activeClient, and
// Plasma 5 gives resource names as byte arrays, which Qt's engine hands over as ArrayBuffers whose
// string is their UTF-8 text. Kept to ES5 for Plasma 5's older script engine. The follower's bus
// name is put in when the file is written.
(function () {
  var follower = "VORLIX_FOLLOWER_BUS_NAME";
  var path = "/io/github/vorlix/Follow";
  var iface = "io.github.vorlix.Follow";

  function text(value) {
    return value === undefined || value === null ? "" : String(value);
  }

  // Every argument a string, so the call's signature does not depend on how an engine converts
  // numbers.
  function report(window) {
    if (!window) {
      callDBus(follower, path, iface, "Activated", "", "", "", "");
      return;
    }
    callDBus(follower, path, iface, "Activated", text(window.resourceClass), text(window.resourceName),
             text(window.desktopFileName), text(window.pid));
  }

  if (workspace.windowActivated !== undefined) {
    workspace.windowActivated.connect(report);
    report(workspace.activeWindow);
  } else {
    workspace.clientActivated.connect(report);
    report(workspace.activeClient);
  }
})();
