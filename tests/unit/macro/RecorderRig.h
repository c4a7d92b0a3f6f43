#pragma once

#include "MacroTestFiles.h"
#include "form/Bindings.h"
#include "form/ControlTable.h"
#include "form/Skins.h"
#include "input/KeyCapture.h"
#include "macro/MacroPage.h"
#include "macro/MacroRecorder.h"
#include "support/FakeHost.h"
#include "support/FakeWatchLibrary.h"

#include <string>
#include <vector>

namespace vorlix::test {

// A Macro page with one empty macro "m" listed and selected.
struct MacroPageRig {
  MacroPageRig() {
    skins.SetFolder("skins", "png");
    skins.SetFileExists([](const std::string&) { return true; });
    page.SetMacroFolder(folder.dir.Path().string(), std::string(kTestKey));
    folder.files.SaveMacroContent("m", {});
    page.FillMacroList(folder.files.ListMacroFiles());
    controls.SetItemIndex("macro_list", 0);
  }

  // The page's content without its header line.
  std::vector<std::string> Lines() const {
    return {page.mmo_macro_content.begin() + (page.mmo_macro_content.empty() ? 0 : 1),
            page.mmo_macro_content.end()};
  }

  MacroFolder folder;
  ControlTable controls;
  Bindings bindings;
  Skins skins;
  FakeHost host;
  MacroPage page{{controls, bindings, skins, host}};
};

// The page with its recorder attached to a key capture that reads `source`; the watcher library
// stamps its messages with the host's clock.
struct RecorderRig : MacroPageRig {
  explicit RecorderRig(KeySource& source) : capture(source, host, library, library.WindowFactory()) {
    library.clock = [this] { return host.now; };
    recorder.Attach(capture);
  }

  FakeWatchLibrary library;
  KeyCapture capture;
  MacroRecorder recorder{page, host};
};

} // namespace vorlix::test
