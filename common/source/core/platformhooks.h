// Points where the engine hands over to its platform layer. Other platforms act here; this one
// does nothing but answer the queries.
#pragma once

namespace zyr {

void PlatformPrepare3D();  // the start of every 3D pass
void PlatformFrameHook();  // every Swap
void PlatformStartHook();  // every start-up, after the write folder is built
void PlatformPauseHook();
void PlatformResumeHook();
void PlatformCheckJoysticks();
bool PlatformCanRotate();  // false: the orientation lock returns at once
void PlatformSetOrientations(int portrait, int portrait2, int landscape, int landscape2);
void PlatformShowKeyboard();
void PlatformHideKeyboard();
void PlatformStopTextInput();
bool PlatformUsesNativeTextInput();  // false: edit boxes take the keys themselves
void PlatformEditBoxChanged();
void PlatformEditBoxCursorMoved();
void PlatformWindowActivated();
void PlatformNotificationSet(int notificationID, const char* message, const char* extra);
void PlatformNotificationCancelled(int notificationID);
bool PlatformAdvertAvailable();  // false: adverts skip the native path
// Where another platform's own ad networks act: the no-op advert commands, and, once
// PlatformAdvertAvailable answered true, the banner refresh and the full-screen advert.
void PlatformAdvertNoOp();
void PlatformRefreshNativeAdvert();
void PlatformShowFullscreenAdvert();
int PlatformGetAdvertPortal();  // the ad network's code for this platform
float PlatformGetImageScale();  // the scale images take as they load (0 counts as 1): 1 here
void PlatformFileWritten(const char* path);  // a write-folder file was opened for writing
void PlatformUpdateHook();
// Deletes the notification files whose due time has passed, at most every 5 seconds of engine
// time (and on the first Swap, or when the clock went back).
void PlatformExpireLocalNotifications();

}  // namespace zyr
