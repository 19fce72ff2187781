// wininet: the connection state.
#pragma once

#include "winapi_types.h"

namespace winapi {

inline constexpr DWORD INTERNET_CONNECTION_LAN = 0x02;

// TRUE, with INTERNET_CONNECTION_LAN, while a network interface other than the loopback is up
// and running; FALSE with flags 0 otherwise. reserved must be 0.
BOOL InternetGetConnectedState(DWORD* flags, DWORD reserved);

}  // namespace winapi
