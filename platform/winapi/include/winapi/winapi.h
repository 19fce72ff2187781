// The Windows services the engine uses, offered on Linux.
#pragma once

#include "winapi_types.h"
#include "winapi_kernel.h"
#include "winapi_crt.h"
#include "winapi_user.h"
#include "winapi_shell.h"
#include "winapi_gdi.h"
#include "winapi_wgl.h"
#include "winapi_wininet.h"
#include "winapi_winsock.h"
#include "winapi_com.h"
#include "winapi_xaudio2.h"
#include "winapi_dshow.h"
#include "winapi_mf.h"
#include "winapi_advapi.h"
#include "winapi_sensors.h"
