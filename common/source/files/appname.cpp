// The app name and the write folder that it names.
#include "files/filepaths.h"
#include "zyr.h"

namespace zyr {

void SetAppName(const char* name) {
  if (!name || !*name) {
    Error("Failed to set app name, must have a length greater than 0.");
    return;
  }
  ZYRString appName;
  SanitisePathLevel(appName, name, "/\\.:", "");
  ChangePathState([&](PathState& state) { state.appName.SetStr(appName); });
  PlatformUpdateWritePath();
  SetFolder("");
  MakeFolder("media");
  SetFolder("media");
  SetFileListChanged();
}

// The folder is taken as given; one too long for the folder buffers is refused, never cut.
void SetWritePath(const char* path) {
  if (!path || !*path) {
    const ZYRString appName = GetPathState().appName;
    SetAppName(appName.GetStr());
    return;
  }
  ZYRString folder;
  folder.SetStr(path);
  if (folder.GetNumBytes() > kMaxFolderBytes) {
    folder.Prepend("Failed to create write path: ");
    Error(folder.GetStr());
    return;
  }
  ChangePathState([&](PathState& state) { state.writeFolder.SetStr(folder); });
  SetFileListChanged();
}

}  // namespace zyr
